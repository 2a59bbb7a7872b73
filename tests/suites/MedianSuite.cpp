// The median noise filter of every applet that has one, through its exports:
// FG_MEDIAN on and off, the off switches it writes on the board, and the
// switches it puts back when one of them is refused.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/suites/LutProfile.h"
#include "tests/suites/SuiteSupport.h"
#include "tests/support/ParameterIds.h"

namespace velm::test {
namespace {

class MedianSuite : public AppletSuite {
 protected:
  const MedianProfile& median() const { return *profile().median; }
};

TEST_P(MedianSuite, StartsOffOnEveryPort) {
  StartedApplet& started = start();
  for (std::int32_t port = 0; port < profile().portCount; ++port) {
    EXPECT_EQ(started.get(id::FG_MEDIAN, port), 0u) << where(port, "FG_MEDIAN");
  }
  EXPECT_TRUE(hardwareCalls().empty()) << where("FG_MEDIAN reads");
}

TEST_P(MedianSuite, OnAndOffWriteTheOffSwitchesOfTheirPort) {
  StartedApplet& started = start();
  const std::int32_t port = median().port;
  const std::string at = where(port, "FG_MEDIAN");
  EXPECT_EQ(started.set(id::FG_MEDIAN, 1, port), FGE_OK) << at;
  EXPECT_EQ(hardwareCalls(), median().onWrites) << at << " := 1";
  EXPECT_EQ(started.get(id::FG_MEDIAN, port), 1u) << at;
  velmsim_clearLog();
  EXPECT_EQ(started.set(id::FG_MEDIAN, 0, port), FGE_OK) << at;
  EXPECT_EQ(hardwareCalls(), median().offWrites) << at << " := 0";
  velmsim_clearLog();
  EXPECT_EQ(started.set(id::FG_MEDIAN, 2, port), FGE_OUT_OF_RANGE) << at;
  EXPECT_TRUE(hardwareCalls().empty()) << at << " := 2";
  EXPECT_EQ(started.get(id::FG_MEDIAN, port), 0u) << at;
}

// The caller gets velmsdk5's status, the switches written before the refused
// one are put back and the value stays.
TEST_P(MedianSuite, ARefusedSwitchPutsTheEarlierOnesBack) {
  StartedApplet& started = start();
  const std::int32_t port = median().failingPort;
  const std::string at = where(port, "FG_MEDIAN");
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, median().failing);
  EXPECT_EQ(started.set(id::FG_MEDIAN, 1, port), injectedStatus) << at;
  EXPECT_EQ(hardwareCalls(), median().failedWrites) << at;
  EXPECT_EQ(started.get(id::FG_MEDIAN, port), 0u) << at;
}

VELM_SUITE_OVER_PROFILES(MedianSuite, [](const AppletProfile& p) { return p.median != nullptr; });

}  // namespace
}  // namespace velm::test
