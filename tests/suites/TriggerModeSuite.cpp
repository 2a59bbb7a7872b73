// Trigger mode and state of every applet with a trigger, through the exports
// against the stand-ins: the design calls of every cell of its transition
// tables, the flags of the trigger nodes, failed transitions, the software
// trigger, the queue switch and the queue's values.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/suites/TriggerSuiteSupport.h"

namespace velm::test {
namespace {

using namespace id;

// Helpers for the flag nodes of the trigger parameters and for the profile's transition tables.
class TriggerModeSuite : public TriggerSuite {
 protected:
  // The flag ids the port's tree has nodes of.
  std::vector<std::int32_t> flagIds(std::int32_t port) {
    // Keeps only the profile's flag ids that this port publishes, so no helper reaches for a node
    // the port lacks.
    std::vector<std::int32_t> ids;
    for (const std::int32_t id : trigger().flagIds) {
      if (published(port, id)) {
        ids.push_back(id);
      }
    }
    return ids;
  }
  // Marks each published flag node of the port with a given access, so that a later check can tell
  // whether the object rewrote it.
  void markTriggerFlags(std::int32_t port, std::int32_t access) {
    for (const std::int32_t id : flagIds(port)) {
      hostNode(port, id).access = access;
    }
  }
  // Looks up the access that a flag must have in a mode. Flags with no row for that mode in the
  // read-only table must read 7.
  std::int32_t accessInMode(std::int32_t id, std::int32_t mode) const {
    for (const ModeAccess& row : trigger().readOnlyInMode) {
      if (row.id == id && row.mode == mode) {
        return row.access;
      }
    }
    return 7;
  }
  void expectFlagsOfMode(std::int32_t port, std::int32_t mode) {
    for (const std::int32_t id : flagIds(port)) {
      EXPECT_EQ(node(port, id).access, accessInMode(id, mode)) << where(port, "flags of " + std::to_string(id));
    }
  }
  // Used after failed steps, where the flags must still hold what markTriggerFlags wrote.
  void expectFlags(std::int32_t port, std::int32_t access) {
    for (const std::int32_t id : flagIds(port)) {
      EXPECT_EQ(node(port, id).access, access) << where(port, "flags of " + std::to_string(id));
    }
  }

  std::string describe(const TransitionCell& cell, std::int32_t port) const {
    std::ostringstream text;
    text << "mode " << cell.oldMode << " -> " << cell.newMode << ", state " << cell.oldState << " -> " << cell.newState
         << " (" << cell.labels << ")";
    return where(port, text.str());
  }
  // Every cell on every port that has its modes, from a fresh object: the
  // set of the mode (or the state) writes the steps of the cell's labels and
  // sets the flags of the new mode.
  void expectCellsWritten(const std::vector<TransitionCell>& cells, std::int32_t id) {
    // Each reachable cell runs on each port, and restart() before every cell keeps the cells
    // independent of one another.
    for (std::int32_t port = 0; port < profile().portCount; ++port) {
      for (const TransitionCell& cell : cells) {
        if (!reaches(cell, port)) {
          continue;
        }
        SCOPED_TRACE(describe(cell, port));
        restart();
        enter(port, static_cast<std::uint32_t>(cell.oldMode), static_cast<std::uint32_t>(cell.oldState));
        // Marking with 3 first means a flag that the set did not rewrite would still read 3, and
        // expectFlagsOfMode would then catch it.
        markTriggerFlags(port, 3);
        // A cell from the state table is driven by writing its new state, and a cell from the mode
        // table by writing its new mode.
        const std::int32_t value = id == FG_TRIGGERSTATE ? cell.newState : cell.newMode;
        EXPECT_EQ(set(id, static_cast<std::uint32_t>(value), port), FGE_OK);
        // callsOfLabels expands the cell's step labels into the exact design calls expected on
        // this port, in order.
        EXPECT_EQ(designCalls(), callsOfLabels(cell.labels, port));
        EXPECT_EQ(get(id, port), static_cast<std::uint32_t>(value));
        expectFlagsOfMode(port, cell.newMode);
      }
    }
  }
  // A cell that starts or ends in the synchronized mode runs only on ports that run synchronized,
  // while other cells run on every port.
  bool reaches(const TransitionCell& cell, std::int32_t port) const {
    return runsSynchronized(port) || (cell.oldMode != static_cast<std::int32_t>(synchronizedMode) &&
                                      cell.newMode != static_cast<std::int32_t>(synchronizedMode));
  }
};

TEST_P(TriggerModeSuite, EveryStateChangeWritesTheStepsOfItsCell) {
  expectCellsWritten(*trigger().stateChangeCells, FG_TRIGGERSTATE);
}

TEST_P(TriggerModeSuite, EveryModeChangeWritesTheStepsOfItsCell) {
  expectCellsWritten(*trigger().modeChangeCells, FG_AREATRIGGERMODE);
}

TEST_P(TriggerModeSuite, RewritingTheCurrentModeOrStateOnlySetsTheFlags) {
  const std::int32_t port = portAt(2);
  enter(port, externalMode, active);
  // A rewrite sets every flag again, those read-only in the mode to theirs.
  markTriggerFlags(port, 3);
  // Writing the mode already held writes nothing to the design but still rewrites the flags.
  EXPECT_EQ(set(FG_AREATRIGGERMODE, externalMode, port), FGE_OK);
  expectFlagsOfMode(port, externalMode);
  markTriggerFlags(port, 3);
  EXPECT_EQ(set(FG_TRIGGERSTATE, active, port), FGE_OK);
  expectFlagsOfMode(port, externalMode);
  // Neither rewrite produced a design call.
  EXPECT_TRUE(designCalls().empty()) << where(port, "rewrites");
  // Any other mode makes them writable again; parameters off the list keep
  // their own flags.
  for (const std::int32_t id : trigger().idsWithOwnFlags) {
    if (published(port, id)) {
      hostNode(port, id).access = 3;
    }
  }
  // Switching to the software mode sets the trigger flags to that mode's access, while the
  // own-flag parameters must keep the 3 marked above.
  EXPECT_EQ(set(FG_AREATRIGGERMODE, softwareMode, port), FGE_OK);
  expectFlagsOfMode(port, softwareMode);
  for (const std::int32_t id : trigger().idsWithOwnFlags) {
    if (published(port, id)) {
      EXPECT_EQ(node(port, id).access, 3) << where(port, "flags of " + std::to_string(id));
    }
  }
}

TEST_P(TriggerModeSuite, ModesAndStatesOutsideTheirTablesAreRefused) {
  struct Case {
    std::int32_t id;
    const char* name;
    std::uint32_t value;
  };
  const Case cases[] = {
      {FG_AREATRIGGERMODE, "FG_AREATRIGGERMODE", synchronizedMode},
      {FG_AREATRIGGERMODE, "FG_AREATRIGGERMODE", 0},
      {FG_AREATRIGGERMODE, "FG_AREATRIGGERMODE", 5},
      {FG_TRIGGERSTATE, "FG_TRIGGERSTATE", 3},
      {FG_TRIGGERSTATE, "FG_TRIGGERSTATE", 0xFFFFFFFF},
  };
  for (std::int32_t port = 0; port < profile().portCount; ++port) {
    for (const Case& c : cases) {
      SCOPED_TRACE(where(port, c.name) + " := " + std::to_string(c.value));
      restart();
      // Only the synchronized mode on a port that runs it is accepted. Modes 0 and 5 and states 3
      // and 0xFFFFFFFF are refused on every port, and after restart every port is left in
      // generator mode and sync stop.
      const bool accepted = c.id == FG_AREATRIGGERMODE && c.value == synchronizedMode && runsSynchronized(port);
      EXPECT_EQ(set(c.id, c.value, port), accepted ? FGE_OK : FGE_OUT_OF_RANGE);
      EXPECT_EQ(get(FG_AREATRIGGERMODE, port), accepted ? synchronizedMode : generatorMode);
      EXPECT_EQ(get(FG_TRIGGERSTATE, port), syncStop);
    }
  }
}

TEST_P(TriggerModeSuite, AFailedStepPutsTheOldModeBackAndLeavesTheStepsBeforeItAndTheFlags) {
  // Generator to software in TS_ACTIVE: OFF TD RQ GD CM RA, the first output
  // setter of RA failing.
  const std::int32_t port = portAt(1);
  enter(port, generatorMode, active);
  markTriggerFlags(port, 3);
  // The failure is set on place 0's select node, the first output setter of RA.
  failOnce(VELMSIM_FN_ANY, selectOf(port, 0));
  EXPECT_EQ(set(FG_AREATRIGGERMODE, softwareMode, port), injectedStatus) << where(port, "FG_AREATRIGGERMODE");
  // Only the cached mode goes back: the steps OFF through CM stay written on the board.
  EXPECT_EQ(get(FG_AREATRIGGERMODE, port), generatorMode) << where(port, "FG_AREATRIGGERMODE");
  std::vector<DesignCall> expected = callsOfLabels("OFF TD RQ GD CM", port);
  expected.push_back({"set", selectOf(port, 0), 0, static_cast<std::uint32_t>(port), injectedStatus});
  // designCalls(true) also lists the failing call, which is logged with the value 0 and the
  // injected status.
  EXPECT_EQ(designCalls(true), expected) << where(port, "FG_AREATRIGGERMODE");
  // A failed change writes no flags, so they still hold the 3 marked above.
  expectFlags(port, 3);
  // The outputs stay switched off.
  for (std::int32_t place = 1; place < placeCount(); ++place) {
    // Place 0 is the setter that failed, and each later place still holds the constant-level
    // select.
    EXPECT_EQ(designValue(selectOf(port, place), port), trigger().constantLevelSelect)
        << where(port, "output " + std::to_string(place - 1));
  }
}

TEST_P(TriggerModeSuite, AFailedStepPutsTheOldStateBack) {
  // Generator from TS_SYNC_STOP to TS_ACTIVE: CM R1, the frame rate's write failing.
  markTriggerFlags(0, 3);
  failOnce(VELMSIM_FN_ANY, cam(0, "Generators_Generator_MinimumPeriod_Number"));
  // The object starts in generator mode and sync stop here, so the failing write is R1's
  // frame-rate write.
  EXPECT_EQ(set(FG_TRIGGERSTATE, active, 0), injectedStatus) << where(0, "FG_TRIGGERSTATE");
  EXPECT_EQ(get(FG_TRIGGERSTATE, 0), syncStop) << where(0, "FG_TRIGGERSTATE");
  EXPECT_EQ(node(0, FG_TRIGGERSTATE).access, 3) << where(0, "FG_TRIGGERSTATE");
  // The queue stays held cleared.
  const std::vector<DesignCall> calls = designCalls(true);
  ASSERT_FALSE(calls.empty()) << where(0, "FG_TRIGGERSTATE");
  // The failed write must be the last logged call, with no step run after it.
  EXPECT_EQ(calls.back(),
            (DesignCall{"set", cam(0, "Generators_Generator_MinimumPeriod_Number"), 0, 0, injectedStatus}))
      << where(0, "FG_TRIGGERSTATE");
}

TEST_P(TriggerModeSuite, SoftwareTriggerWithTheQueueOffSendsOnePulseWhenNotBusy) {
  enter(0, softwareMode, active);
  // With the queue off, a send reads whether the maximum was reached and then the queue value. It
  // sends only when the maximum is reached and the queue is empty, and a pulse is a write of 2.
  preset(cam(0, "Generators_Generator_MaximumReached_Status"), 0, 1);
  preset(cam(0, "Generators_QueueValue_Status"), 0, 0);
  EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 1, 0), FGE_OK) << where(0, "FG_SENDSOFTWARETRIGGER");
  const std::vector<DesignCall> expected = {{"get", cam(0, "Generators_Generator_MaximumReached_Status"), 0, 0},
                                            {"get", cam(0, "Generators_QueueValue_Status"), 0, 0},
                                            {"set", cam(0, "TriggerMode_SoftwareTrigger_Mode"), 2, 0}};
  EXPECT_EQ(designCalls(), expected) << where(0, "FG_SENDSOFTWARETRIGGER");
  EXPECT_EQ(get(FG_SENDSOFTWARETRIGGER, 0), 1u) << where(0, "FG_SENDSOFTWARETRIGGER");

  velmsim_clearLog();
  // With the queue off the maximum count is 1, so 2 is refused like 0, and neither refusal reads
  // the board.
  for (const std::uint32_t refused : {0u, 2u}) {
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, refused, 0), FGE_OUT_OF_RANGE)
        << where(0, "FG_SENDSOFTWARETRIGGER") << " := " << refused;
  }
  EXPECT_TRUE(designCalls().empty()) << where(0, "FG_SENDSOFTWARETRIGGER");
  EXPECT_EQ(get(FG_SENDSOFTWARETRIGGER, 0), 1u) << where(0, "FG_SENDSOFTWARETRIGGER");
}

TEST_P(TriggerModeSuite, SoftwareTriggerWithTheQueueOnSendsUpToAFullQueue) {
  const std::int32_t port = portAt(2);
  const auto dma = static_cast<std::uint32_t>(port);
  enter(port, softwareMode, active);
  ASSERT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, port), FGE_OK);
  // A busy generator does not hold pulses back that go into the queue.
  preset(cam(port, "Generators_Generator_MaximumReached_Status"), dma, 0);
  // The queue value of 7 has no effect: with the queue on no status is read at all, and the log
  // holds only sets.
  preset(cam(port, "Generators_QueueValue_Status"), dma, 7);
  velmsim_clearLog();
  EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 2040, port), FGE_OK) << where(port, "FG_SENDSOFTWARETRIGGER");
  // Each pulse is one write of 2, and 2040 is the largest count accepted with the queue on.
  const std::vector<DesignCall> pulses(2040, DesignCall{"set", cam(port, "TriggerMode_SoftwareTrigger_Mode"), 2, dma});
  EXPECT_EQ(designCalls(), pulses) << where(port, "FG_SENDSOFTWARETRIGGER");
  EXPECT_EQ(get(FG_SENDSOFTWARETRIGGER, port), 2040u) << where(port, "FG_SENDSOFTWARETRIGGER");

  velmsim_clearLog();
  EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 2041, port), FGE_OUT_OF_RANGE) << where(port, "FG_SENDSOFTWARETRIGGER");
  EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 0, port), FGE_OUT_OF_RANGE) << where(port, "FG_SENDSOFTWARETRIGGER");
  EXPECT_TRUE(designCalls().empty()) << where(port, "FG_SENDSOFTWARETRIGGER");
  EXPECT_EQ(get(FG_SENDSOFTWARETRIGGER, port), 2040u) << where(port, "FG_SENDSOFTWARETRIGGER");
}

TEST_P(TriggerModeSuite, SoftwareTriggerRefusalsKeepThePreviousCountAndSendNothing) {
  const std::int32_t port = portAt(3);
  const auto dma = static_cast<std::uint32_t>(port);
  struct Case {
    const char* what;
    std::uint32_t mode;
    std::uint32_t state;
    std::uint64_t maximumReached;
    std::uint64_t queueValue;
    std::int32_t result;
  };
  const Case cases[] = {
      {"external mode", externalMode, active, 1, 0, FGE_TRIGGER_MODE_MISMATCH},
      {"generator mode", generatorMode, active, 1, 0, FGE_TRIGGER_MODE_MISMATCH},
      {"sync stop", softwareMode, syncStop, 1, 0, FGE_TRIGGER_STATE_MISMATCH},
      {"async stop", softwareMode, asyncStop, 1, 0, FGE_TRIGGER_STATE_MISMATCH},
      {"maximum not reached", softwareMode, active, 0, 0, FGE_SOFTWARE_TRIGGER_BUSY},
      {"pulses queued", softwareMode, active, 1, 3, FGE_SOFTWARE_TRIGGER_BUSY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(where(port, std::string("FG_SENDSOFTWARETRIGGER, ") + c.what));
    restart();
    // Three pulses sent with the queue on, then the queue off: a count of 1
    // is in range, and a refused one leaves the 3.
    enter(port, softwareMode, active);
    ASSERT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, port), FGE_OK);
    ASSERT_EQ(set(FG_SENDSOFTWARETRIGGER, 3, port), FGE_OK);
    ASSERT_EQ(set(FG_TRIGGERQUEUE_MODE, 0, port), FGE_OK);
    // The queue is off before the state and mode change, so the send below takes the queue-off
    // path that reads the busy status.
    ASSERT_EQ(set(FG_TRIGGERSTATE, c.state, port), FGE_OK);
    ASSERT_EQ(set(FG_AREATRIGGERMODE, c.mode, port), FGE_OK);
    preset(cam(port, "Generators_Generator_MaximumReached_Status"), dma, c.maximumReached);
    preset(cam(port, "Generators_QueueValue_Status"), dma, c.queueValue);
    velmsim_clearLog();
    // Each case breaks one condition of a sendable trigger. Any set in the log would be a pulse
    // sent despite the refusal, and the count stays 3.
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 1, port), c.result);
    EXPECT_EQ(get(FG_SENDSOFTWARETRIGGER, port), 3u);
    for (const DesignCall& sent : designCalls()) {
      EXPECT_EQ(sent.access, "get") << sent.name;
    }
  }
}

TEST_P(TriggerModeSuite, SoftwareTriggerBurstFailingPartWayKeepsThePulsesSentAndThePreviousCount) {
  const std::int32_t port = portAt(1);
  const auto dma = static_cast<std::uint32_t>(port);
  enter(port, softwareMode, active);
  ASSERT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, port), FGE_OK);
  ASSERT_EQ(set(FG_SENDSOFTWARETRIGGER, 3, port), FGE_OK);
  velmsim_clearLog();
  const std::string pulse = cam(port, "TriggerMode_SoftwareTrigger_Mode");
  // The third write to the pulse node fails: two pulses go out, the third is logged with 0, and
  // the count stays at the previous 3.
  failOnce(VELMSIM_FN_ANY, pulse, 3);
  EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 5, port), injectedStatus) << where(port, "FG_SENDSOFTWARETRIGGER");
  const std::vector<DesignCall> expected = {
      {"set", pulse, 2, dma}, {"set", pulse, 2, dma}, {"set", pulse, 0, dma, injectedStatus}};
  EXPECT_EQ(designCalls(true), expected) << where(port, "FG_SENDSOFTWARETRIGGER");
  EXPECT_EQ(get(FG_SENDSOFTWARETRIGGER, port), 3u) << where(port, "FG_SENDSOFTWARETRIGGER");
}

TEST_P(TriggerModeSuite, QueueModeWritesOnlyOutsideTheGeneratorModeAndMovesTheSoftwareTriggerMaximum) {
  const std::string what = where(0, "FG_TRIGGERQUEUE_MODE");
  // Generator mode: stored, nothing written, the maximum follows.
  EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, 0), FGE_OK) << what;
  EXPECT_TRUE(designCalls().empty()) << what;
  EXPECT_EQ(get(FG_TRIGGERQUEUE_MODE, 0), 1u) << what;
  // Turning the queue on gives the software trigger a maximum of 2040 even though nothing is
  // written in generator mode.
  expectMaximum(0, FG_SENDSOFTWARETRIGGER, 2040, what);
  // A later mode change does not write it.
  ASSERT_EQ(set(FG_AREATRIGGERMODE, externalMode, 0), FGE_OK);
  // The stored queue mode is not written on a later mode change.
  EXPECT_TRUE(designCalls().empty()) << what;

  // External mode: off writes the minimum period, the full value and the enable.
  EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 0, 0), FGE_OK) << what;
  // Turning the queue off in external mode writes a minimum period of 10, a queue full value of 1
  // and the disable, and the maximum falls to 1.
  const std::vector<DesignCall> off = {{"set", cam(0, "Generators_Generator_MinimumPeriod_Number"), 10, 0},
                                       {"set", cam(0, "Generators_Queue_QueueFullValue_Number"), 1, 0},
                                       {"set", cam(0, "Generators_Queue_QueueEnabled_Select"), 0, 0}};
  EXPECT_EQ(designCalls(), off) << what;
  expectMaximum(0, FG_SENDSOFTWARETRIGGER, 1, what);

  // On applies the frame rate again, then a queue of 2040.
  velmsim_clearLog();
  EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, 0), FGE_OK) << what;
  std::vector<DesignCall> on;
  // Turning it on first reads the delay and width of each pulse form generator, because the period
  // taken from the frame rate must fit them; the next test shows a misfit being refused.
  for (std::int32_t g = 0; g < trigger().generatorCount; ++g) {
    on.push_back({"get", generator(0, g, "Delay_Delay"), 0, 0});
    on.push_back({"get", generator(0, g, "Width_Width"), 0, 0});
  }
  on.push_back({"set", cam(0, "Generators_Generator_MinimumPeriod_Number"), 7812490, 0});
  on.push_back({"set", cam(0, "Generators_Queue_QueueFullValue_Number"), 2040, 0});
  on.push_back({"set", cam(0, "Generators_Queue_QueueEnabled_Select"), 1, 0});
  EXPECT_EQ(designCalls(), on) << what;
  expectMaximum(0, FG_SENDSOFTWARETRIGGER, 2040, what);

  velmsim_clearLog();
  // 2 is refused without any call, and the mode stays 1.
  EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 2, 0), FGE_OUT_OF_RANGE) << what;
  EXPECT_TRUE(designCalls().empty()) << what;
  EXPECT_EQ(get(FG_TRIGGERQUEUE_MODE, 0), 1u) << what;
}

TEST_P(TriggerModeSuite, AFailedQueueSwitchKeepsTheOldQueueModeAndMaximum) {
  // The port must run synchronized, so that the synchronized mode can be entered and the switch is
  // written to its nodes.
  const std::int32_t port = trigger().synchronizedPorts.back();
  const auto dma = static_cast<std::uint32_t>(port);
  const std::string what = where(port, "FG_TRIGGERQUEUE_MODE");
  enter(port, synchronizedMode, active);
  // The enable is the last write of the switch. When it fails, the mode stays 0 and the maximum
  // stays 1.
  failOnce(VELMSIM_FN_ANY, cam(port, "Generators_Queue_QueueEnabled_Select"));
  EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, port), injectedStatus) << what;
  EXPECT_EQ(get(FG_TRIGGERQUEUE_MODE, port), 0u) << what;
  expectMaximum(port, FG_SENDSOFTWARETRIGGER, 1, what);
  // A frame rate that no longer fits the pulse form generators refuses the switch.
  preset(generator(port, 0, "Width_Width"), dma, 7812500);
  velmsim_clearLog();
  EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, port), FGE_PULSE_TIMING_CONFLICT) << what;
  EXPECT_EQ(get(FG_TRIGGERQUEUE_MODE, port), 0u) << what;
  for (const DesignCall& c : designCalls()) {
    EXPECT_EQ(c.access, "get") << what << ": " << c.name;
  }
}

TEST_P(TriggerModeSuite, QueueFillLevelByModeStateAndHardware) {
  struct Case {
    std::string what;
    std::int32_t port;
    std::uint32_t mode;
    std::uint32_t state;
    std::uint64_t status;
    std::uint64_t queueValue;
    std::uint64_t maximumReached;
    std::uint32_t level;
    std::vector<std::string> reads;  // in order; none for a level without read
  };
  const std::int32_t last = portAt(3);
  // Port p's queue-full bit is bit 3p + 1 of the status word.
  const std::uint64_t lastFull = std::uint64_t{1} << (3 * last + 1);
  // queueStatus() is already a full node name, so it is not passed through cam.
  const std::string status = queueStatus();
  const std::vector<std::string> all = {status, "Generators_QueueValue_Status",
                                        "Generators_Generator_MaximumReached_Status"};
  const std::vector<std::string> upToQueueValue = {status, "Generators_QueueValue_Status"};
  // Generator mode, synchronized mode and async stop give 0 without reads. Sync stop reads the
  // status and the queue value. A set full bit gives 2040 from the status alone, and otherwise the
  // level is the queue value. An empty queue reads all three nodes and gives 1 if the maximum is
  // not reached, else 0.
  const std::vector<Case> cases = {
      {"generator mode", 0, generatorMode, active, 0x2, 5, 0, 0, {}},
      {"synchronized mode", 1, synchronizedMode, active, 0x10, 5, 0, 0, {}},
      {"async stop", 0, externalMode, asyncStop, 0x2, 5, 0, 0, {}},
      {"sync stop reads", 0, externalMode, syncStop, 0, 5, 0, 5, upToQueueValue},
      {"queue full, port 0 bit 1", 0, softwareMode, active, 0x2, 5, 0, 2040, {status}},
      {"queue full, last port's bit", last, externalMode, active, lastFull, 5, 0, 2040, {status}},
      {"other bits of the last port", last, externalMode, active, ((lastFull << 2) - 1) & ~lastFull, 5, 0, 5,
       upToQueueValue},
      {"queue value", portAt(2), softwareMode, active, 0, 17, 1, 17, upToQueueValue},
      {"empty, maximum not reached", portAt(2), softwareMode, active, 0, 0, 0, 1, all},
      {"empty, maximum reached", portAt(2), softwareMode, active, 0, 0, 1, 0, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(where(c.port, "FG_TRIGGERQUEUE_FILLLEVEL, " + c.what));
    const auto dma = static_cast<std::uint32_t>(c.port);
    restart();
    enter(c.port, c.mode, c.state);
    preset(status, dma, c.status);
    preset(cam(c.port, "Generators_QueueValue_Status"), dma, c.queueValue);
    preset(cam(c.port, "Generators_Generator_MaximumReached_Status"), dma, c.maximumReached);
    EXPECT_EQ(get(FG_TRIGGERQUEUE_FILLLEVEL, c.port), c.level);
    std::vector<DesignCall> expected;
    for (const std::string& read : c.reads) {
      expected.push_back({"get", read == status ? read : cam(c.port, read), 0, dma});
    }
    EXPECT_EQ(designCalls(), expected);
  }
}

TEST_P(TriggerModeSuite, SoftwareTriggerQueueFillLevelCountsMultipliedPulsesInTheSoftwareModeOnly) {
  const std::string what = where(1, "FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL");
  ASSERT_EQ(set(FG_TRIGGER_MULTIPLY_PULSES, 4, 1), FGE_OK);
  preset(cam(1, "Generators_QueueValue_Status"), 1, 3);
  enter(1, externalMode, active);
  // Outside the software mode the level is 0, and nothing is read.
  EXPECT_EQ(get(FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, 1), 0u) << what;
  EXPECT_TRUE(designCalls().empty()) << what;
  ASSERT_EQ(set(FG_AREATRIGGERMODE, softwareMode, 1), FGE_OK);
  // The queue value 3 times the multiplication 4 gives 12.
  EXPECT_EQ(get(FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, 1), 12u) << what;
  // A full queue of 2040 pulses, each sent 65535 times, still fits.
  ASSERT_EQ(set(FG_TRIGGER_MULTIPLY_PULSES, 65535, 1), FGE_OK);
  // 0x10 is bit 4 = 3 × 1 + 1, port 1's full bit, so the queue counts 2040 pulses, and 2040 ×
  // 65535 = 133691400 still fits in 32 bits.
  preset(queueStatus(), 1, 0x10);
  EXPECT_EQ(get(FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, 1), 133691400u) << what;
}

TEST_P(TriggerModeSuite, BusyFlagOnlyInTheSoftwareMode) {
  const std::string what = where(0, "FG_SOFTWARETRIGGER_IS_BUSY");
  preset(cam(0, "Generators_Generator_MaximumReached_Status"), 0, 0);
  enter(0, generatorMode, active);
  // Outside the software mode the flag reads 0 without reading the board.
  EXPECT_EQ(get(FG_SOFTWARETRIGGER_IS_BUSY, 0), 0u) << what;
  EXPECT_TRUE(designCalls().empty()) << what;
  ASSERT_EQ(set(FG_AREATRIGGERMODE, softwareMode, 0), FGE_OK);
  struct Case {
    std::uint64_t maximumReached;
    std::uint64_t queueValue;
    std::uint32_t busy;
  };
  // The trigger is busy unless the maximum is reached and the queue is empty, so only (1, 0) reads
  // 0.
  for (const Case& c : {Case{1, 0, 0}, Case{0, 0, 1}, Case{1, 5, 1}, Case{0, 5, 1}}) {
    preset(cam(0, "Generators_Generator_MaximumReached_Status"), 0, c.maximumReached);
    preset(cam(0, "Generators_QueueValue_Status"), 0, c.queueValue);
    EXPECT_EQ(get(FG_SOFTWARETRIGGER_IS_BUSY, 0), c.busy)
        << what << ", maximum reached " << c.maximumReached << ", queue " << c.queueValue;
  }
}

TEST_P(TriggerModeSuite, FailedReadsOfTheQueueGettersLeaveTheCallersValue) {
  const std::int32_t port = portAt(2);
  enter(port, softwareMode, active);
  for (const std::int32_t id :
       {FG_TRIGGERQUEUE_FILLLEVEL, FG_SOFTWARETRIGGER_IS_BUSY, FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL}) {
    SCOPED_TRACE(where(port, "get of " + std::to_string(id)));
    // Failures left over from the previous id are cleared, so each get meets only its own failure.
    velmsim_clearFailures();
    // The busy getter is failed on its maximum-reached read, and the other two getters on the
    // queue status word.
    failOnce(VELMSIM_FN_ANY, id == FG_SOFTWARETRIGGER_IS_BUSY ? cam(port, "Generators_Generator_MaximumReached_Status")
                                                              : queueStatus());
    // A sentinel value that the failed get must leave untouched.
    std::uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(get(id, port, value), injectedStatus);
    EXPECT_EQ(value, 0xDEADBEEFu);
  }
}

TEST_P(TriggerModeSuite, StoredValuesReadBack) {
  // Uses portAt(2) when more than one port runs synchronized, and otherwise the last synchronized
  // port.
  const std::int32_t port = trigger().synchronizedPorts.size() > 1 ? portAt(2) : trigger().synchronizedPorts.back();
  // other is port 0 or port 1, whichever differs from port.
  const std::int32_t other = port == 1 ? 0 : 1;
  ASSERT_EQ(set(FG_AREATRIGGERMODE, synchronizedMode, port), FGE_OK);
  ASSERT_EQ(set(FG_TRIGGERSTATE, asyncStop, port), FGE_OK);
  ASSERT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, port), FGE_OK);
  EXPECT_EQ(get(FG_AREATRIGGERMODE, port), synchronizedMode) << where(port, "FG_AREATRIGGERMODE");
  EXPECT_EQ(get(FG_TRIGGERSTATE, port), asyncStop) << where(port, "FG_TRIGGERSTATE");
  EXPECT_EQ(get(FG_TRIGGERQUEUE_MODE, port), 1u) << where(port, "FG_TRIGGERQUEUE_MODE");
  // The software trigger count reads 1 when no trigger has been sent.
  EXPECT_EQ(get(FG_SENDSOFTWARETRIGGER, port), 1u) << where(port, "FG_SENDSOFTWARETRIGGER");
  // Other ports keep their own.
  EXPECT_EQ(get(FG_AREATRIGGERMODE, other), generatorMode) << where(other, "FG_AREATRIGGERMODE");
  EXPECT_EQ(get(FG_TRIGGERSTATE, other), syncStop) << where(other, "FG_TRIGGERSTATE");
  EXPECT_EQ(get(FG_TRIGGERQUEUE_MODE, other), 0u) << where(other, "FG_TRIGGERQUEUE_MODE");
}

VELM_SUITE_OVER_PROFILES(TriggerModeSuite, hasTrigger);

}  // namespace
}  // namespace velm::test
