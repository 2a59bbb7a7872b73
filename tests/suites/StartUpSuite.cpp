// The start-up of every applet through Std_entry against the stand-ins: the
// hardware calls of the defaults in their order, and what every port reads
// back with and without them.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/suites/SuiteSupport.h"

namespace velm::test {
namespace {

using StartUpCallsSuite = AppletSuite;
using StartValuesSuite = AppletSuite;

// The calls after those of a start-up without defaults are the defaults'.
TEST_P(StartUpCallsSuite, TheDefaultsMakeTheirCallsInOrderAfterTheStartUp) {
  // The first start-up runs with flags 1, which skips the defaults. Its call log is the prefix
  // that the start-up with flags 0 must repeat exactly, so whatever follows that prefix counts as
  // the defaults' calls.
  std::vector<std::string> withoutDefaults;
  {
    // The block ends the quiet applet's lifetime before velmsim_reset and the second start-up, so
    // the two applets never share one board.
    StartedApplet quiet(profile().path, 1);
    withoutDefaults = hardwareCalls();
  }
  // Only lines that begin with "register " are counted, and with flags 1 there must be none of
  // them.
  EXPECT_EQ(std::count_if(withoutDefaults.begin(), withoutDefaults.end(),
                          [](const std::string& line) { return line.starts_with("register "); }),
            0)
      << where("with bit 0 of the flags the camera simulator stays untouched");
  if (profile().quietWithoutDefaults) {
    EXPECT_TRUE(withoutDefaults.empty()) << where("start-up without the defaults");
  }
  // Resetting here makes the second log start empty, so its first withoutDefaults.size() entries
  // can be compared one to one with the quiet run.
  velmsim_reset();

  StartedApplet started(profile().path, 0);
  const std::vector<std::string> all = hardwareCalls();
  ASSERT_GE(all.size(), withoutDefaults.size()) << profile().name;
  ASSERT_TRUE(std::equal(withoutDefaults.begin(), withoutDefaults.end(), all.begin()))
      << where("the defaults come last, after the same start-up");
  // For example, with 7 quiet calls and 10 in all, calls 7 to 9 become defaults[0..2] and are
  // checked against defaultsLog().
  const std::vector<std::string> defaults(all.begin() + static_cast<std::ptrdiff_t>(withoutDefaults.size()), all.end());
  const std::vector<std::string> expected = profile().defaultsLog();
  // The sizes are checked on their own. The loop stops at the shorter list, so a length mismatch
  // still reports each differing call without reading past either vector.
  EXPECT_EQ(defaults.size(), expected.size()) << profile().name;
  for (std::size_t i = 0; i < std::min(defaults.size(), expected.size()); ++i) {
    EXPECT_EQ(defaults[i], expected[i]) << where("call " + std::to_string(i) + " of the defaults");
  }
}

TEST_P(StartValuesSuite, EveryPortReadsTheStartValuesAndLimitsBack) {
  // start(0) runs the defaults, and every port must then read back the same values and node
  // limits.
  StartedApplet& started = start(0);
  for (std::int32_t port = 0; port < profile().portCount; ++port) {
    for (const ExpectedValue& expected : profile().startValues) {
      expectValue(started, port, expected, where(port, expected.name));
    }
    for (const ExpectedLimit& expected : profile().startLimits) {
      EXPECT_EQ(limitOf(started.node(port, expected.id), expected.side), expected.value)
          << where(port, expected.name) << (expected.side == Side::minimum ? " minimum" : " maximum");
    }
  }
}

TEST_P(StartValuesSuite, WithoutTheDefaultsEveryPortReadsItsStartValues) {
  StartedApplet& started = start(1);
  for (std::int32_t port = 0; port < profile().portCount; ++port) {
    for (const ExpectedValue& expected : profile().valuesWithoutDefaults) {
      expectValue(started, port, expected, where(port, expected.name));
    }
  }
}

// Only profiles that set a defaultsLog callable get this suite; its bool conversion is the filter.
VELM_SUITE_OVER_PROFILES(StartUpCallsSuite, [](const AppletProfile& p) { return bool(p.defaultsLog); });
VELM_SUITE_OVER_PROFILES(StartValuesSuite, [](const AppletProfile& p) {
  return !p.startValues.empty() && !p.valuesWithoutDefaults.empty();
});

}  // namespace
}  // namespace velm::test
