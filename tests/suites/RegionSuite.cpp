// The region of interest and the camera simulator of every applet through
// its exports: each set's status in sequence, what reaches the board, the
// bounds each side publishes for the other, and what the port reads after.

#include <string>
#include <vector>

#include "tests/suites/SuiteSupport.h"

namespace velm::test {
namespace {

// Runs tables of set sequences against the applet; RegionSuite and SimulatorSuite below are both
// aliases of it, so the two tests differ only in which list of the profile they hand to run.
class SequenceSuite : public AppletSuite {
 protected:
  void run(const std::vector<SetSequence>& sequences);
};

using RegionSuite = SequenceSuite;
using SimulatorSuite = SequenceSuite;

// Keeps the hardware calls that begin with "set " or "register ", in their logged order, and drops
// every other line, so a sequence's expected writes need not list the reads around them.
std::vector<std::string> writesOnly(const std::vector<std::string>& calls) {
  std::vector<std::string> writes;
  for (const std::string& line : calls) {
    if (line.starts_with("set ") || line.starts_with("register ")) {
      writes.push_back(line);
    }
  }
  return writes;
}

// Each sequence gets its own started applet. Its earlier sets must succeed, since a failed one
// would leave the steps checking a state the table did not mean.
void SequenceSuite::run(const std::vector<SetSequence>& sequences) {
  for (const SetSequence& sequence : sequences) {
    const std::string what = where(sequence.what);
    StartedApplet& started = start(1);
    for (const auto& [id, value] : sequence.before) {
      ASSERT_EQ(started.set(id, value, sequence.port), FGE_OK) << what << ": earlier set of " << id;
    }
    // Cleared after the earlier sets, so the writes compared at the end are only those of the
    // steps.
    velmsim_clearLog();
    for (const PortLimit& limit : sequence.limitsBefore) {
      EXPECT_EQ(limitOf(started.node(limit.port, limit.id), limit.side), limit.value)
          << what << ": before, " << where(limit.port, limit.name);
    }
    // Filled port by port and, within a port, in the order of otherPortsKeepTheirMaximum, skipping
    // the sequence's own port. With two ports, sequence port 1 and two ids, it holds port 0's
    // first maximum, then its second.
    std::vector<double> othersBefore;
    for (std::int32_t port = 0; port < profile().portCount; ++port) {
      for (const auto& [id, name] : sequence.otherPortsKeepTheirMaximum) {
        if (port != sequence.port) {
          othersBefore.push_back(limitOf(started.node(port, id), Side::maximum));
        }
      }
    }
    for (const SetStep& step : sequence.steps) {
      const std::string at = what + ": " + where(sequence.port, step.name) + " := " + std::to_string(step.value);
      EXPECT_EQ(started.set(step.id, step.value, sequence.port), step.status) << at;
      for (const PortLimit& limit : step.limitsAfter) {
        EXPECT_EQ(limitOf(started.node(limit.port, limit.id), limit.side), limit.value)
            << at << ", then " << where(limit.port, limit.name)
            << (limit.side == Side::minimum ? " minimum" : " maximum");
      }
    }
    // Walks the same nesting as the loop that filled othersBefore, so other++ pairs each maximum
    // with the one read before the steps.
    std::size_t other = 0;
    for (std::int32_t port = 0; port < profile().portCount; ++port) {
      for (const auto& [id, name] : sequence.otherPortsKeepTheirMaximum) {
        if (port != sequence.port) {
          EXPECT_EQ(limitOf(started.node(port, id), Side::maximum), othersBefore[other++])
              << what << ": " << where(port, name) << " maximum";
        }
      }
    }
    if (sequence.checkWrites) {
      EXPECT_EQ(writesOnly(hardwareCalls()), sequence.writes) << what;
    }
    for (const PortValue& expected : sequence.readsAfter) {
      expectValue(started, expected.port, expected, what + ": " + where(expected.port, expected.name));
    }
  }
}

TEST_P(RegionSuite, SetsInSequenceWriteTheirSidesAndPublishTheOthersBounds) { run(profile().regionSequences); }

TEST_P(SimulatorSuite, SetsWriteTheSimulatorsRegistersByCameraFormat) { run(profile().simulatorSequences); }

VELM_SUITE_OVER_PROFILES(SimulatorSuite, [](const AppletProfile& p) { return !p.simulatorSequences.empty(); });
VELM_SUITE_OVER_PROFILES(RegionSuite, [](const AppletProfile& p) { return !p.regionSequences.empty(); });

}  // namespace
}  // namespace velm::test
