// Sets and gets of Quiran through its exports beyond its profile of the
// generic suites: what velmsdk5 answers and the camera simulator's failing
// writes and frequency.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/quiran/QuiranSupport.h"
#include "velm/ParameterNode.h"

namespace velm::test {
namespace {

using QuiranParameters = QuiranTest;

// velmsdk5's own ids go to it with the caller's DMA index and type, and its
// status comes back as it is.
TEST_F(QuiranParameters, VelmsdksOwnIdsAreForwarded) {
  StartedApplet& applet = start();
  std::uint32_t value = 0;
  EXPECT_EQ(applet.get(id::FG_NR_OF_DMAS, 3, value), FGE_OK);
  const std::vector<VelmsimCall> gets = callsOf(VELMSIM_FN_GET_PARAMETER_WITH_TYPE);
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_EQ(gets[0].id, id::FG_NR_OF_DMAS);
  EXPECT_EQ(gets[0].dma, 3u);

  VelmsimFailure rule{};
  rule.function = VELMSIM_FN_GET_PARAMETER_WITH_TYPE;
  rule.nth = 1;
  rule.times = 1;
  rule.status = -777;
  ASSERT_EQ(velmsim_failCall(&rule), 0);
  EXPECT_EQ(applet.get(id::FG_NR_OF_DMAS, 0, value), -777);
}

// Doubles are read as 8 bytes whatever the type names.
TEST_F(QuiranParameters, TheSimulatorFrequencyReadsAsADoubleUnderAnyType) {
  StartedApplet& applet = start();
  double value = 0.0;
  EXPECT_EQ(applet.started().exports().getParameterWithType(applet.started().handle(), id::FG_GEN_FREQ, &value, 1,
                                                            PARAM_TYPE_UINT64),
            FGE_OK);
  EXPECT_EQ(value, 40.0);
}

TEST_F(QuiranParameters, AFailingLineWidthPutsTheWidthBack) {
  StartedApplet& applet = start();
  failRegisterWriteOnce(reg::lineWidth(0));
  EXPECT_EQ(applet.set(id::FG_GEN_WIDTH, 2000, 0), injectedStatus);
  EXPECT_EQ(hardwareCalls(),
            (std::vector<std::string>{"register CamGenWidth0 := 2000", "register CamGenLineWidth0 := 2004 -> -4711",
                                      "register CamGenWidth0 := 2048"}));
  EXPECT_EQ(applet.get(id::FG_GEN_WIDTH, 0), 1024u);
}

// 40 MHz over 25 counts: 7 on, 16 off; 125 MHz leaves no count off.
TEST_F(QuiranParameters, TheSimulatorFrequencyRefusesWhatItCannotCount) {
  StartedApplet& applet = start();
  EXPECT_EQ(applet.setDouble(id::FG_GEN_FREQ, 40.0, 1), FGE_OK);
  EXPECT_EQ(hardwareCalls(),
            (std::vector<std::string>{"register CamGenActive1 := 7", "register CamGenPassive1 := 16"}));
  EXPECT_EQ(applet.get(id::FG_GEN_ACTIVE, 1), 8u);
  EXPECT_EQ(applet.get(id::FG_GEN_PASSIVE, 1), 17u);
  velmsim_clearLog();
  EXPECT_EQ(applet.setDouble(id::FG_GEN_FREQ, 125.0, 1), FGE_VALUE_NOT_SUPPORTED);
  for (const double frequency : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(applet.setDouble(id::FG_GEN_FREQ, frequency, 1), FGE_OUT_OF_RANGE);
  }
  EXPECT_TRUE(hardwareCalls().empty());
  EXPECT_EQ(applet.getDouble(id::FG_GEN_FREQ, 1), 40.0);
}

}  // namespace
}  // namespace velm::test
