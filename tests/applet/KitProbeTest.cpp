// The two-port applet on the kit's template and the earlier revision,
// through its exports against the stand-ins: start and stop, its two DMA
// indices, its two configuration sections, start-up values without register
// writes, velmsdk5's own parameters, and a region of 4096 on every side in
// steps of 8 with a width from 16.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "tests/applet/AppletSessionSupport.h"
#include "tests/support/ParameterIds.h"
#include "tests/support/WholeFile.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {
namespace {

using namespace id;

class KitProbe : public ::testing::Test {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override {
    session.reset();
    velmsim_reset();
  }

  void start(std::uint32_t flags) {
    session = std::make_unique<AppletSession>(KIT_PROBE_PATH, flags);
    ASSERT_EQ(session->startError(), FGE_OK);
  }
  std::int32_t set(std::int32_t id, std::uint32_t value, std::uint32_t dma = 0) {
    return session->exports().setParameterWithType(session->handle(), id, &value, dma, PARAM_TYPE_UINT32);
  }
  std::int32_t get(std::int32_t id, std::uint32_t& value, std::uint32_t dma = 0) {
    return session->exports().getParameterWithType(session->handle(), id, &value, dma, PARAM_TYPE_UINT32);
  }
  std::uint32_t valueOf(std::int32_t id, std::uint32_t dma = 0) {
    std::uint32_t value = 0xDEAD;
    EXPECT_EQ(get(id, value, dma), FGE_OK) << id;
    return value;
  }
  std::unique_ptr<AppletSession> session;
};

TEST_F(KitProbe, StartsAndStopsAgainWithNothingLeftOpen) {
  for (int round = 0; round < 2; ++round) {
    start(0);
    EXPECT_NE(session->object(), nullptr);
    EXPECT_EQ(session->exports().freeGrabber(session->handle()), FGE_OK);
    session.reset();
    EXPECT_EQ(velmsim_openImageCount(), 0);
    EXPECT_EQ(velmsim_openSdkHandleCount(), 0);
  }
}

TEST_F(KitProbe, HasTwoPortsDmaOneAnswersAndDmaTwoIsRefused) {
  start(1);
  EXPECT_EQ(set(FG_WIDTH, 512, 1), FGE_OK);
  EXPECT_EQ(valueOf(FG_WIDTH, 1), 512u);
  EXPECT_EQ(valueOf(FG_WIDTH, 0), 1024u);
  std::uint32_t value = 7;
  EXPECT_EQ(get(FG_WIDTH, value, 2), FGE_BAD_ARGUMENT);
  EXPECT_EQ(set(FG_WIDTH, 512, 2), FGE_BAD_ARGUMENT);
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(valueOf(FG_APPLET_VERSION), 2u);
  EXPECT_EQ(valueOf(FG_APPLET_REVISION), 4u);
  EXPECT_EQ(valueOf(FG_APPLET_ID), 0u);
}

TEST_F(KitProbe, AConfigurationHoldsPortsAAndBOnly) {
  start(1);
  TemporaryDirectory directory;
  const std::string path = directory.path() + "/probe.mcf";
  ASSERT_EQ(set(FG_WIDTH, 2048, 1), FGE_OK);
  ASSERT_EQ(session->exports().saveConfig(session->handle(), path.c_str()), FGE_OK);
  std::vector<std::string> sections;
  for (const std::string& line : linesOf(readWholeFile(path))) {
    if (line.starts_with("[Port ")) {
      sections.push_back(line);
    }
  }
  EXPECT_EQ(sections, (std::vector<std::string>{"[Port A]", "[Port B]"}));

  ASSERT_EQ(set(FG_WIDTH, 64, 1), FGE_OK);
  ASSERT_EQ(session->exports().loadConfig(session->handle(), path.c_str()), FGE_OK);
  EXPECT_EQ(valueOf(FG_WIDTH, 1), 2048u);
}

// An applet without registers starts its ports without a register write:
// every start value reaches the board through the design parameters, port 0
// and then port 1.
TEST_F(KitProbe, StartUpValuesWriteNoRegister) {
  velmsim_clearLog();
  start(0);
  EXPECT_TRUE(callsOf(VELMSIM_FN_WRITE_BOARD_REGISTER).empty());
  std::vector<std::string> widths;
  for (const VelmsimCall& written : callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE)) {
    if (std::string(written.name).ends_with("XLength")) {
      widths.push_back(std::string(written.name) + "=" + std::to_string(written.value));
    }
  }
  EXPECT_EQ(widths, (std::vector<std::string>{"Device1_Process0_Buffer_0_DRAM_A_0_XLength=1024",
                                              "Device1_Process1_Buffer_0_DRAM_A_0_XLength=1024"}));
  EXPECT_EQ(valueOf(FG_WIDTH, 1), 1024u);
  EXPECT_EQ(valueOf(FG_TIMEOUT, 1), 1000000u);
}

// velmsdk5's own parameters: the timeout is written to its id 600, the
// extended camera status and the DMA status read from 2050 and 24092, each
// with the port as DMA index.
TEST_F(KitProbe, VelmsdkOwnParametersGoToTheirIdsWithThePortAsDma) {
  start(1);
  velmsim_clearLog();
  EXPECT_EQ(set(FG_TIMEOUT, 600, 1), FGE_OK);
  std::vector<VelmsimCall> sets;
  for (std::uint32_t i = 0; i < callCount(); ++i) {
    sets.push_back(call(i));
  }
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_STREQ(sets[0].name, "FG_TIMEOUT");
  // The earlier revision reaches velmsdk5's own parameters untyped.
  EXPECT_EQ(sets[0].function, VELMSIM_FN_SET_PARAMETER);
  EXPECT_EQ(sets[0].id, FG_TIMEOUT);
  EXPECT_EQ(sets[0].value, 600u);
  EXPECT_EQ(sets[0].dma, 1u);

  velmsim_clearLog();
  std::uint32_t status = 0;
  EXPECT_EQ(get(FG_CAMSTATUS_EXTENDED, status, 1), FGE_OK);
  EXPECT_EQ(get(FG_DMASTATUS, status, 1), FGE_OK);
  std::vector<std::int32_t> sdkIds;
  for (std::uint32_t i = 0; i < callCount(); ++i) {
    if (std::string(call(i).name).starts_with("FG_")) {
      sdkIds.push_back(call(i).id);
      EXPECT_EQ(call(i).function, VELMSIM_FN_GET_PARAMETER);
      EXPECT_EQ(call(i).dma, 1u);
    }
  }
  EXPECT_EQ(sdkIds, (std::vector<std::int32_t>{FG_CAMSTATUS_EXTENDED, FG_DMASTATUS}));
}

struct RegionCase {
  std::int32_t id;
  std::uint32_t value;
  std::int32_t result;
};

// Width 16 to 4096 - x offset in steps of 8, x offset up to 4096 - width in
// steps of 8, height from 2, y offset up to 4096 - height without a step;
// the range is tested before the step.
TEST_F(KitProbe, RegionOfFourThousandNinetySixInStepsOfEight) {
  start(0);
  const RegionCase cases[] = {
      {FG_WIDTH, 16, FGE_OK},
      {FG_WIDTH, 4096, FGE_OK},
      {FG_WIDTH, 8, FGE_OUT_OF_RANGE},
      {FG_WIDTH, 4104, FGE_OUT_OF_RANGE},
      {FG_WIDTH, 20, FGE_NOT_MULTIPLE},
      {FG_XOFFSET, 8, FGE_OUT_OF_RANGE},  // width 4096 leaves no room
      {FG_WIDTH, 4000, FGE_OK},
      {FG_XOFFSET, 96, FGE_OK},
      {FG_XOFFSET, 104, FGE_OUT_OF_RANGE},
      {FG_XOFFSET, 12, FGE_NOT_MULTIPLE},
      {FG_WIDTH, 4008, FGE_OUT_OF_RANGE},  // against x offset 96
      {FG_WIDTH, 4000, FGE_OK},
      {FG_HEIGHT, 1, FGE_OUT_OF_RANGE},
      {FG_HEIGHT, 4000, FGE_OK},
      {FG_YOFFSET, 97, FGE_OUT_OF_RANGE},
      {FG_YOFFSET, 3, FGE_OK},
      {FG_YOFFSET, 96, FGE_OK},
      {FG_HEIGHT, 4001, FGE_OUT_OF_RANGE},
  };
  for (const RegionCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " = " + std::to_string(c.value));
    EXPECT_EQ(set(c.id, c.value), c.result);
  }
  EXPECT_EQ(valueOf(FG_WIDTH), 4000u);
  EXPECT_EQ(valueOf(FG_XOFFSET), 96u);
  EXPECT_EQ(valueOf(FG_HEIGHT), 4000u);
  EXPECT_EQ(valueOf(FG_YOFFSET), 96u);
  EXPECT_EQ(valueOf(FG_WIDTH, 1), 1024u);
}

}  // namespace
}  // namespace velm::test
