// Pellam's own setters through the exports: the Bayer pattern to the Bayer
// filter and then the white balance, and the three gains as doubles, with
// what each refuses and what a failing write leaves.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/pellam/PellamSupport.h"

namespace velm::test {
namespace {

using PellamSetters = PellamTest;

// The design-parameter writes of the log: name, DMA index, value type and
// the value (a double's as written).
struct Write {
  // The full design-parameter name as the simulator logged it; the tests build it with
  // processName.
  std::string name;
  std::uint32_t dma;
  std::int32_t type;
  double value;
  // The status the simulator logged for that write: 0 when taken, injectedStatus for the write
  // failOnce made fail.
  std::int64_t result;
  // The defaulted comparison checks all five fields, the double with plain ==, so an expected list
  // must hold exactly the value written.
  bool operator==(const Write&) const = default;
};

// Gathers every set-with-type call from the simulator's log in log order, so a comparison with an
// expected vector checks both the count and the order of the writes.
std::vector<Write> designWrites() {
  std::vector<Write> writes;
  for (const VelmsimCall& c : callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE)) {
    // Integer values are widened to double so the Bayer writes and the gain writes fit one vector;
    // any uint32 value converts exactly.
    const double value = c.valueKind == VELMSIM_VALUE_DOUBLE ? c.realValue : static_cast<double>(c.value);
    writes.push_back({c.name, c.dma, c.type, value, c.result});
  }
  return writes;
}

std::string bayerFilter(std::int32_t port) { return processName(port, "Bayerfilter_BayerInit"); }
std::string whiteBalance(std::int32_t port) { return processName(port, "White_BayerInit"); }

// Each case starts a fresh applet on port 1: an accepted pattern gives two writes with DMA 1,
// filter first, and a refused one (4 or 0xFFFFFFFF) gives none.
TEST_F(PellamSetters, TheBayerPatternGoesToTheFilterThenTheWhiteBalance) {
  struct Case {
    std::uint32_t value;
    std::int32_t status;
  };
  const Case cases[] = {{3, FGE_OK}, {0, FGE_OK},           {2, FGE_OK},
                        {1, FGE_OK}, {4, FGE_OUT_OF_RANGE}, {0xFFFFFFFF, FGE_OUT_OF_RANGE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    StartedApplet& applet = start();
    EXPECT_EQ(applet.set(id::FG_BAYERINIT, c.value, 1), c.status);
    const std::vector<Write> expected =
        c.status == FGE_OK ? std::vector<Write>{{bayerFilter(1), 1, PARAM_TYPE_UINT32, double(c.value), 0},
                                                {whiteBalance(1), 1, PARAM_TYPE_UINT32, double(c.value), 0}}
                           : std::vector<Write>{};
    EXPECT_EQ(designWrites(), expected);
    // For value 3 the get gives 3; for 4 it gives 2, the pattern the start-up set.
    EXPECT_EQ(applet.get(id::FG_BAYERINIT, 1), c.status == FGE_OK ? c.value : 2u);
    // The other ports keep theirs.
    EXPECT_EQ(applet.get(id::FG_BAYERINIT, 0), 2u);
  }
}

// Each gain on port 2 takes values from 0.0 up to 3.9990234375, the maximum its node publishes;
// 4.0, negatives, NaN and infinity are refused with no write, and the gain keeps its start value
// 1.0.
TEST_F(PellamSetters, EachGainIsADoubleFromZeroBelowFour) {
  struct Gain {
    std::int32_t id;
    const char* coefficient;
  };
  const Gain gains[] = {{id::FG_SCALINGFACTOR_BLUE, "White_BlueCoefficient"},
                        {id::FG_SCALINGFACTOR_GREEN, "White_GreenCoefficient"},
                        {id::FG_SCALINGFACTOR_RED, "White_RedCoefficient"}};
  struct Case {
    double value;
    std::int32_t status;
  };
  const Case cases[] = {{0.0, FGE_OK},
                        {3.9990234375, FGE_OK},
                        {1.5, FGE_OK},
                        {4.0, FGE_OUT_OF_RANGE},
                        {-0.001, FGE_OUT_OF_RANGE},
                        {std::nan(""), FGE_OUT_OF_RANGE},
                        {std::numeric_limits<double>::infinity(), FGE_OUT_OF_RANGE}};
  for (const Gain& gain : gains) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(gain.coefficient) + " " + std::to_string(c.value));
      StartedApplet& applet = start();
      EXPECT_EQ(applet.setDouble(gain.id, c.value, 2), c.status);
      const std::vector<Write> expected =
          c.status == FGE_OK ? std::vector<Write>{{processName(2, gain.coefficient), 2, PARAM_TYPE_DOUBLE, c.value, 0}}
                             : std::vector<Write>{};
      EXPECT_EQ(designWrites(), expected);
      // The double passes through unchanged, so an exact comparison holds, e.g. 1.5 reads back as
      // 1.5.
      EXPECT_EQ(applet.getDouble(gain.id, 2), c.status == FGE_OK ? c.value : 1.0);
    }
  }
}

// The set reads eight bytes whatever type the caller names.
TEST_F(PellamSetters, AGainIsReadAsADoubleWhateverTheType) {
  StartedApplet& applet = start();
  double value = 2.25;
  AppletSession& session = applet.started();
  // Passes a double's address while naming PARAM_TYPE_INT32; the applet still takes 2.25 and the
  // get returns it.
  EXPECT_EQ(
      session.exports().setParameterWithType(session.handle(), id::FG_SCALINGFACTOR_RED, &value, 0, PARAM_TYPE_INT32),
      FGE_OK);
  EXPECT_EQ(applet.getDouble(id::FG_SCALINGFACTOR_RED, 0), 2.25);
}

// failOnce makes the next write to the named parameter fail, and the setter returns that injected
// status.
TEST_F(PellamSetters, AFailingWriteKeepsTheOldValueAndPutsBackTheFilter) {
  struct Case {
    const char* what;
    std::string failing;
    std::vector<Write> writes;
  };
  const Case cases[] = {
      {"filter refuses", bayerFilter(3), {{bayerFilter(3), 3, PARAM_TYPE_UINT32, 0, injectedStatus}}},
      // The filter takes the old pattern back.
      {"white balance refuses",
       whiteBalance(3),
       {{bayerFilter(3), 3, PARAM_TYPE_UINT32, 0, 0},
        {whiteBalance(3), 3, PARAM_TYPE_UINT32, 0, injectedStatus},
        {bayerFilter(3), 3, PARAM_TYPE_UINT32, 2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartedApplet& applet = start();
    failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, c.failing);
    // Port 3, value 0: when the white balance refuses, the filter already holds 0, so it is
    // written 2 again (the third logged write), and the get still gives 2.
    EXPECT_EQ(applet.set(id::FG_BAYERINIT, 0, 3), injectedStatus);
    EXPECT_EQ(designWrites(), c.writes);
    EXPECT_EQ(applet.get(id::FG_BAYERINIT, 3), 2u);
  }
  StartedApplet& applet = start();
  // A refused green gain leaves the get at its start value 1.0.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, processName(0, "White_GreenCoefficient"));
  EXPECT_EQ(applet.setDouble(id::FG_SCALINGFACTOR_GREEN, 0.5, 0), injectedStatus);
  EXPECT_EQ(applet.getDouble(id::FG_SCALINGFACTOR_GREEN, 0), 1.0);
}

// The offsets of the region leave the pattern alone.
TEST_F(PellamSetters, TheRegionsOffsetsWriteNoBayerParameter) {
  StartedApplet& applet = start();
  // Offsets 4 and 1 on port 0 produce only the two Buffer writes, with no BayerInit write between
  // them.
  ASSERT_EQ(applet.set(id::FG_XOFFSET, 4, 0), FGE_OK);
  ASSERT_EQ(applet.set(id::FG_YOFFSET, 1, 0), FGE_OK);
  EXPECT_EQ(designWrites(), (std::vector<Write>{{processName(0, "Buffer_XOffset"), 0, PARAM_TYPE_UINT32, 4, 0},
                                                {processName(0, "Buffer_YOffset"), 0, PARAM_TYPE_UINT32, 1, 0}}));
}

}  // namespace
}  // namespace velm::test
