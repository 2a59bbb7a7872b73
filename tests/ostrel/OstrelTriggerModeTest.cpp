// Trigger mode and state of Ostrel through the exports against the
// stand-ins: the design calls of every transition, the flags of the trigger
// nodes, failed transitions, the software trigger, the queue switch and the
// queue's values.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "tests/ostrel/OstrelSessionSupport.h"
#include "tests/ostrel/TriggerTransitionCells.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {
namespace {

// Parameter ids passed to set() and get(); the trigger mode and trigger state ids are also the
// first two entries of triggerIds.
constexpr std::int32_t FG_AREATRIGGERMODE = 300200;
constexpr std::int32_t FG_TRIGGERSTATE = 300201;
constexpr std::int32_t FG_TRIGGERQUEUE_MODE = 300214;
constexpr std::int32_t FG_TRIGGERQUEUE_FILLLEVEL = 300215;
// The software trigger id is also in triggerIds, so transitions set its flags like the others, but
// expectFlagsOfMode expects its own value for it in the external mode.
constexpr std::int32_t FG_SENDSOFTWARETRIGGER = 8800;
constexpr std::int32_t FG_SOFTWARETRIGGER_IS_BUSY = 110075;
constexpr std::int32_t FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL = 8802;
constexpr std::int32_t FG_TRIGGER_MULTIPLY_PULSES = 300213;
// This id is not in triggerIds; it checks that a mode change leaves the flags of parameters
// outside the list alone.
constexpr std::int32_t FG_TRIGGERIN_BYPASS_SRC = 300243;

// The 27 trigger parameters whose flags a transition sets.
const std::vector<std::int32_t> triggerIds = {300200, 300201, 90,     300203, 300240, 300241, 300242, 300204, 8110,
                                              8116,   8800,   300205, 300206, 300213, 300214, 300216, 300217, 300218,
                                              300219, 300220, 300221, 300222, 300223, 200394, 300232, 300233, 300249};

// Builds a per-port design parameter name, e.g. cam(1, "Downscale_Clear_Mode") gives
// "Device1_Process4_Trigger_TriggerCam1_Downscale_Clear_Mode".
std::string cam(std::int32_t port, const std::string& element) {
  return "Device1_Process4_Trigger_TriggerCam" + std::to_string(port) + "_" + element;
}

// One status word shared by all ports, with no camera index in its name; the getters read it with
// each port's DMA index and use only that port's bit.
const std::string queueStatusName = "Device1_Process4_Trigger_Monitoring_ReadQueueStatus_Status";

// One logged set or get, reduced to the fields the tests compare; the defaulted equality lets
// whole call sequences be compared with EXPECT_EQ.
struct DesignCall {
  std::string access;  // "set" or "get"
  std::string name;
  std::uint64_t value;  // 0 for reads and failed writes
  std::uint32_t dma;
  // Defaults to 0, so expected calls built without a status match successful calls; a failed call
  // carries the injected status here.
  std::int64_t status = 0;
  bool operator==(const DesignCall&) const = default;
};

// Lets gtest print each call readably when a sequence comparison fails.
void PrintTo(const DesignCall& c, std::ostream* os) {
  *os << c.access << " " << c.name << " " << c.value << " (dma " << c.dma << ", status " << c.status << ")";
}

// Walks the velmsim log since the last clear and keeps only typed sets and gets, in call order;
// any other logged function is dropped.
std::vector<DesignCall> designCalls() {
  std::vector<DesignCall> calls;
  for (std::uint32_t i = 0; i < callCount(); ++i) {
    const VelmsimCall& c = call(i);
    if (c.function == VELMSIM_FN_SET_PARAMETER_WITH_TYPE) {
      // Every design write is expected as a 32-bit unsigned value; a wrong type fails the test,
      // but the call is still kept for the sequence comparison.
      EXPECT_EQ(c.type, PARAM_TYPE_UINT32) << c.name;
      calls.push_back({"set", c.name, c.value, c.dma, c.result});
    } else if (c.function == VELMSIM_FN_GET_PARAMETER_WITH_TYPE) {
      // Reads are kept with value 0 whatever they returned, so expected reads can be built with 0.
      calls.push_back({"get", c.name, 0, c.dma, c.result});
    }
  }
  return calls;
}

// The design calls of one step label on a port whose caches hold their start
// values: output sources 0, 6 and 7, frame rate 8 Hz (minimum period count
// 7812490), pulse form generator delays and widths reading 0.
std::vector<DesignCall> callsOfLabel(const std::string& label, std::int32_t port) {
  const auto p = static_cast<std::uint32_t>(port);
  // The set and get helpers take the port number as the DMA index and leave status at 0, so they
  // describe successful calls on that port.
  auto set = [&](const std::string& element, std::uint64_t value) {
    return DesignCall{"set", cam(port, element), value, p};
  };
  auto get = [&](const std::string& element) { return DesignCall{"get", cam(port, element), 0, p}; };
  // The restart shared by R1 and RQ: clear the queue pulse, select the queue enable, read the four
  // pulse form timings, write the period count, enable the pulse form generators, then release the
  // clear; only the queue enable value differs, 0 for R1 and 1 for RQ.
  auto restart = [&](std::uint64_t enableQueue) {
    return std::vector<DesignCall>{set("Generators_ClearQueuePulse_Mode", 1),
                                   set("Generators_EnableQueue_Select", enableQueue),
                                   get("PulseFormGenerators_PulseFormGenerator0_Delay_Delay"),
                                   get("PulseFormGenerators_PulseFormGenerator0_Width_Width"),
                                   get("PulseFormGenerators_PulseFormGenerator1_Delay_Delay"),
                                   get("PulseFormGenerators_PulseFormGenerator1_Width_Width"),
                                   set("Generators_Generator_MinimumPeriod_Number", 7812490),
                                   set("PulseFormGenerators_Enable_Select", 1),
                                   set("Generators_ClearQueuePulse_Mode", 0)};
  };
  // OFF writes select 3 to both outputs; the failed-step test later reads 3 back from both.
  if (label == "OFF") {
    return {set("TriggerOutput_Select0_Select_Select", 3), set("TriggerOutput_Select1_Select_Select", 3)};
  }
  if (label == "R0") {
    return {set("Generators_ClearQueuePulse_Mode", 1)};
  }
  if (label == "R1") {
    return restart(0);
  }
  if (label == "RQ") {
    return restart(1);
  }
  if (label == "TD") {
    return {set("Downscale_Clear_Mode", 2)};
  }
  if (label == "GD") {
    return {set("Generators_ClearDownscale_Mode", 2)};
  }
  // CM's missing-frame reset lives in the monitoring block with the camera index in its name,
  // outside the TriggerCam prefix, so it is spelled out here rather than built with set().
  if (label == "CM") {
    return {
        {"set",
         "Device1_Process4_Trigger_Monitoring_CheckForMissingFrame_Cam" + std::to_string(port) + "_ResetMissing_Mode",
         2, p},
        set("PulseFormGenerators_PulseFormGenerator0_ClearDownscale_Mode", 2),
        set("PulseFormGenerators_PulseFormGenerator1_ClearDownscale_Mode", 2)};
  }
  // RA writes the start sources of the three multiplexers: camera trigger select 0 not inverted,
  // output 0 select 0 inverted, output 1 select 1 inverted.
  if (label == "RA") {
    return {set("TriggerCamera_SelectTriggerCamera_Select_Select", 0),
            set("TriggerCamera_SelectTriggerCamera_Polarity_Invert", 0),
            set("TriggerOutput_Select0_Select_Select", 0),
            set("TriggerOutput_Select0_Polarity_Invert", 1),
            set("TriggerOutput_Select1_Select_Select", 1),
            set("TriggerOutput_Select1_Polarity_Invert", 1)};
  }
  // Each paired label writes 1 for its 1 form and 0 for its 0 form.
  if (label == "X0" || label == "X1") {
    return {set("TriggerMode_SelectExternal_Select", label == "X1" ? 1 : 0)};
  }
  if (label == "SL0" || label == "SL1") {
    return {set("Synchronize_SlaveMode_Select", label == "SL1" ? 1 : 0)};
  }
  if (label == "PE0" || label == "PE1") {
    return {set("PulseFormGenerators_Enable_Select", label == "PE1" ? 1 : 0)};
  }
  // An unknown label throws instead of giving an empty list, so a mistyped label in a cell cannot
  // pass as a transition that writes nothing.
  throw std::invalid_argument("unknown label " + label);
}

// Splits a space-separated string such as "CM R1" and joins each label's calls in order; an empty
// string gives no calls.
std::vector<DesignCall> callsOfLabels(const std::string& labels, std::int32_t port) {
  std::vector<DesignCall> calls;
  std::istringstream words(labels);
  std::string label;
  while (words >> label) {
    const std::vector<DesignCall> step = callsOfLabel(label, port);
    calls.insert(calls.end(), step.begin(), step.end());
  }
  return calls;
}

// Each test starts on a fresh session where every port is in mode 1 with state 2, the start pair
// that enter() and the refusal tests rely on.
class OstrelTriggerMode : public OstrelSessionFixture {
 protected:
  // The node the host sees; tests write its flags to see whether a
  // transition sets them again.
  ParameterNode& hostNode(std::int32_t port, std::int32_t id) { return const_cast<ParameterNode&>(node(port, id)); }
  // Writes the same access value to all 27 trigger nodes; tests write 3 so that a later 7 shows
  // the transition set the flags again.
  void markTriggerFlags(std::int32_t port, std::int32_t access) {
    for (const std::int32_t id : triggerIds) {
      hostNode(port, id).access = access;
    }
  }
  // Every trigger node 7, the software trigger 1 in the external mode.
  void expectFlagsOfMode(std::int32_t port, std::int32_t mode) {
    // Mode 2 is the external mode: only there does the software trigger expect 1; every other id,
    // and the software trigger in other modes, expects 7.
    for (const std::int32_t id : triggerIds) {
      EXPECT_EQ(node(port, id).access, id == FG_SENDSOFTWARETRIGGER && mode == 2 ? 1 : 7) << "id " << id;
    }
  }
  // From the start pair (generator, TS_SYNC_STOP) to (mode, state).
  void enter(std::int32_t port, std::uint32_t mode, std::uint32_t state) {
    // The mode is written before the state; the log is then cleared so only the transition under
    // test is recorded.
    ASSERT_EQ(set(FG_AREATRIGGERMODE, mode, port), FGE_OK);
    ASSERT_EQ(set(FG_TRIGGERSTATE, state, port), FGE_OK);
    velmsim_clearLog();
  }
  // The upper bound of the software trigger's count range: 1 with the queue off and 2040 with it
  // on, as the queue-mode test checks.
  std::uint32_t softwareTriggerMaximum(std::int32_t port) { return node(port, FG_SENDSOFTWARETRIGGER).uintRange.max; }
};

// Trace text for SCOPED_TRACE, so a failing cell names its port, both pairs and its labels.
std::string describe(const TransitionCell& cell, std::int32_t port) {
  std::ostringstream text;
  text << "port " << port << ": mode " << cell.oldMode << " -> " << cell.newMode << ", state " << cell.oldState
       << " -> " << cell.newState << " (" << cell.labels << ")";
  return text.str();
}

TEST_F(OstrelTriggerMode, EveryStateChangeWritesTheStepsOfItsCell) {
  // Port 3 also runs the synchronized-mode cells that port 0 skips.
  for (const std::int32_t port : {0, 3}) {
    for (const TransitionCell& cell : stateChangeCells()) {
      if (port == 0 && cell.oldMode == 3) {
        continue;  // no synchronized mode on port 0
      }
      SCOPED_TRACE(describe(cell, port));
      // Each cell starts from a fresh session so no earlier cell's state or log leaks into it.
      restart();
      enter(port, cell.oldMode, cell.oldState);
      // Flags are set to 3 before the write so expectFlagsOfMode can show that the state change
      // rewrote them.
      markTriggerFlags(port, 3);
      EXPECT_EQ(set(FG_TRIGGERSTATE, cell.newState, port), FGE_OK);
      // The whole log must equal the cell's labels exactly, in order, with no extra call.
      EXPECT_EQ(designCalls(), callsOfLabels(cell.labels, port));
      EXPECT_EQ(get(FG_TRIGGERSTATE, port), static_cast<std::uint32_t>(cell.newState));
      expectFlagsOfMode(port, cell.newMode);
    }
  }
}

TEST_F(OstrelTriggerMode, EveryModeChangeWritesTheStepsOfItsCell) {
  // Port 0 skips every cell that leaves or enters mode 3; port 1 runs all of them.
  for (const std::int32_t port : {0, 1}) {
    for (const TransitionCell& cell : modeChangeCells()) {
      if (port == 0 && (cell.oldMode == 3 || cell.newMode == 3)) {
        continue;
      }
      SCOPED_TRACE(describe(cell, port));
      restart();
      enter(port, cell.oldMode, cell.oldState);
      markTriggerFlags(port, 3);
      EXPECT_EQ(set(FG_AREATRIGGERMODE, cell.newMode, port), FGE_OK);
      EXPECT_EQ(designCalls(), callsOfLabels(cell.labels, port));
      EXPECT_EQ(get(FG_AREATRIGGERMODE, port), static_cast<std::uint32_t>(cell.newMode));
      expectFlagsOfMode(port, cell.newMode);
    }
  }
}

TEST_F(OstrelTriggerMode, RewritingTheCurrentModeOrStateOnlySetsTheFlags) {
  // Port 2 enters the external mode (2) with state 0.
  enter(2, 2, 0);
  // The software trigger is read-only in the external mode; a rewrite sets
  // every flag again, that one to 1.
  markTriggerFlags(2, 3);
  EXPECT_EQ(set(FG_AREATRIGGERMODE, 2, 2), FGE_OK);
  expectFlagsOfMode(2, 2);
  markTriggerFlags(2, 3);
  EXPECT_EQ(set(FG_TRIGGERSTATE, 0, 2), FGE_OK);
  expectFlagsOfMode(2, 2);
  // Neither rewrite produced a design call: writing the current mode or state sets only the flags.
  EXPECT_TRUE(designCalls().empty());
  // Any other mode makes it writable again; parameters off the list keep
  // their own flags.
  hostNode(2, FG_TRIGGERIN_BYPASS_SRC).access = 3;
  EXPECT_EQ(set(FG_AREATRIGGERMODE, 4, 2), FGE_OK);
  EXPECT_EQ(node(2, FG_SENDSOFTWARETRIGGER).access, 7);
  EXPECT_EQ(node(2, FG_TRIGGERIN_BYPASS_SRC).access, 3);
}

TEST_F(OstrelTriggerMode, ModesAndStatesOutsideTheirTablesAreRefused) {
  struct Case {
    std::int32_t id;
    std::uint32_t value;
    std::int32_t port;
    std::int32_t result;
  };
  // Mode 3 is refused only on port 0; modes 0 and 5 and states 3 and 0xFFFFFFFF are refused on the
  // ports tried.
  const Case cases[] = {
      {FG_AREATRIGGERMODE, 3, 0, FGE_OUT_OF_RANGE},
      {FG_AREATRIGGERMODE, 0, 0, FGE_OUT_OF_RANGE},
      {FG_AREATRIGGERMODE, 5, 0, FGE_OUT_OF_RANGE},
      {FG_AREATRIGGERMODE, 0, 3, FGE_OUT_OF_RANGE},
      {FG_AREATRIGGERMODE, 5, 3, FGE_OUT_OF_RANGE},
      {FG_TRIGGERSTATE, 3, 0, FGE_OUT_OF_RANGE},
      {FG_TRIGGERSTATE, 0xFFFFFFFF, 1, FGE_OUT_OF_RANGE},
      {FG_AREATRIGGERMODE, 3, 1, FGE_OK},
      {FG_AREATRIGGERMODE, 3, 2, FGE_OK},
      {FG_AREATRIGGERMODE, 3, 3, FGE_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " value " << c.value << " port " << c.port);
    restart();
    EXPECT_EQ(set(c.id, c.value, c.port), c.result);
    // A refusal leaves the start pair, mode 1 and state 2; the accepted mode-3 cases change only
    // the mode and the state still reads 2.
    EXPECT_EQ(get(FG_AREATRIGGERMODE, c.port), c.result == FGE_OK ? 3u : 1u);
    EXPECT_EQ(get(FG_TRIGGERSTATE, c.port), 2u);
  }
}

TEST_F(OstrelTriggerMode, AFailedStepPutsTheOldModeBackAndLeavesTheStepsBeforeItAndTheFlags) {
  // Generator to software in TS_ACTIVE: OFF TD RQ GD CM RA, the first output
  // setter of RA failing.
  enter(1, 1, 0);
  markTriggerFlags(1, 3);
  // The next call of any kind on this name fails with injectedStatus and is logged with value 0.
  failOnce(VELMSIM_FN_ANY, cam(1, "TriggerCamera_SelectTriggerCamera_Select_Select"));
  EXPECT_EQ(set(FG_AREATRIGGERMODE, 4, 1), injectedStatus);
  EXPECT_EQ(get(FG_AREATRIGGERMODE, 1), 1u);
  // Calls before the failure stay in the log; the failing write comes last, and RA's later writes
  // never happen.
  std::vector<DesignCall> expected = callsOfLabels("OFF TD RQ GD CM", 1);
  expected.push_back({"set", cam(1, "TriggerCamera_SelectTriggerCamera_Select_Select"), 0, 1, injectedStatus});
  EXPECT_EQ(designCalls(), expected);
  // No flag was rewritten: the failed transition leaves every 3 written before it.
  for (const std::int32_t id : triggerIds) {
    EXPECT_EQ(node(1, id).access, 3) << "id " << id;
  }
  // The outputs stay switched off.
  std::uint64_t select = 0;
  // Reads the value the board holds; a return of 0 means the read worked, and 3 is what the OFF
  // step wrote.
  ASSERT_EQ(
      velmsim_designValue(session->board(), cam(1, "TriggerOutput_Select0_Select_Select").c_str(), 1, &select, nullptr),
      0);
  EXPECT_EQ(select, 3u);
  ASSERT_EQ(
      velmsim_designValue(session->board(), cam(1, "TriggerOutput_Select1_Select_Select").c_str(), 1, &select, nullptr),
      0);
  EXPECT_EQ(select, 3u);
}

TEST_F(OstrelTriggerMode, AFailedStepPutsTheOldStateBack) {
  // Generator from TS_SYNC_STOP to TS_ACTIVE: CM R1, the frame rate's write failing.
  markTriggerFlags(0, 3);
  failOnce(VELMSIM_FN_ANY, cam(0, "Generators_Generator_MinimumPeriod_Number"));
  EXPECT_EQ(set(FG_TRIGGERSTATE, 0, 0), injectedStatus);
  // The state reads back 2 and its flag keeps the 3 written before the attempt.
  EXPECT_EQ(get(FG_TRIGGERSTATE, 0), 2u);
  EXPECT_EQ(node(0, FG_TRIGGERSTATE).access, 3);
  // The queue stays held cleared.
  const std::vector<DesignCall> calls = designCalls();
  ASSERT_FALSE(calls.empty());
  // Only the last call is pinned: the failed period write, logged with value 0 and the injected
  // status.
  EXPECT_EQ(calls.back(),
            (DesignCall{"set", cam(0, "Generators_Generator_MinimumPeriod_Number"), 0, 0, injectedStatus}));
}

TEST_F(OstrelTriggerMode, SoftwareTriggerWithTheQueueOffSendsOnePulseWhenNotBusy) {
  // Port 0 in mode 4 with state 0; the queue is off by default.
  enter(0, 4, 0);
  // Maximum reached 1 and queue value 0 mean not busy, so one pulse may be sent.
  preset(cam(0, "Generators_Generator_MaximumReached_Status"), 0, 1);
  preset(cam(0, "Generators_QueueValue_Status"), 0, 0);
  EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 1, 0), FGE_OK);
  // With the queue off both busy reads come first, then a single pulse written as 2.
  const std::vector<DesignCall> expected = {{"get", cam(0, "Generators_Generator_MaximumReached_Status"), 0, 0},
                                            {"get", cam(0, "Generators_QueueValue_Status"), 0, 0},
                                            {"set", cam(0, "TriggerMode_SoftwareTrigger_Mode"), 2, 0}};
  EXPECT_EQ(designCalls(), expected);
  EXPECT_EQ(get(FG_SENDSOFTWARETRIGGER, 0), 1u);

  velmsim_clearLog();
  // With the queue off the count range is 1 to 1, so 0 and 2 are refused before any read or write
  // and the stored count stays 1.
  for (const std::uint32_t refused : {0u, 2u}) {
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, refused, 0), FGE_OUT_OF_RANGE) << refused;
  }
  EXPECT_TRUE(designCalls().empty());
  EXPECT_EQ(get(FG_SENDSOFTWARETRIGGER, 0), 1u);
}

TEST_F(OstrelTriggerMode, SoftwareTriggerWithTheQueueOnSendsUpToAFullQueue) {
  enter(2, 4, 0);
  // Turning the queue on raises the count maximum to 2040.
  ASSERT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, 2), FGE_OK);
  // A busy generator does not hold pulses back that go into the queue.
  preset(cam(2, "Generators_Generator_MaximumReached_Status"), 2, 0);
  preset(cam(2, "Generators_QueueValue_Status"), 2, 7);
  velmsim_clearLog();
  // A count of 2040 writes 2040 separate pulses, each with value 2.
  EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 2040, 2), FGE_OK);
  const std::vector<DesignCall> pulses(2040, DesignCall{"set", cam(2, "TriggerMode_SoftwareTrigger_Mode"), 2, 2});
  EXPECT_EQ(designCalls(), pulses);
  EXPECT_EQ(get(FG_SENDSOFTWARETRIGGER, 2), 2040u);

  velmsim_clearLog();
  // 2041 is above the maximum and 0 below the minimum; both are refused with no design call and
  // the count stays 2040.
  EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 2041, 2), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 0, 2), FGE_OUT_OF_RANGE);
  EXPECT_TRUE(designCalls().empty());
  EXPECT_EQ(get(FG_SENDSOFTWARETRIGGER, 2), 2040u);
}

TEST_F(OstrelTriggerMode, SoftwareTriggerRefusalsKeepThePreviousCountAndSendNothing) {
  struct Case {
    const char* what;
    std::uint32_t mode;
    std::uint32_t state;
    std::uint64_t maximumReached;
    std::uint64_t queueValue;
    std::int32_t result;
  };
  // Refusal order: modes 2 and 1 give a mode mismatch, states 2 and 1 a state mismatch, then
  // maximum reached 0 or a non-empty queue give busy.
  const Case cases[] = {
      {"external mode", 2, 0, 1, 0, FGE_TRIGGER_MODE_MISMATCH},
      {"generator mode", 1, 0, 1, 0, FGE_TRIGGER_MODE_MISMATCH},
      {"sync stop", 4, 2, 1, 0, FGE_TRIGGER_STATE_MISMATCH},
      {"async stop", 4, 1, 1, 0, FGE_TRIGGER_STATE_MISMATCH},
      {"maximum not reached", 4, 0, 0, 0, FGE_SOFTWARE_TRIGGER_BUSY},
      {"pulses queued", 4, 0, 1, 3, FGE_SOFTWARE_TRIGGER_BUSY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    // Three pulses sent with the queue on, then the queue off: a count of 1
    // is in range, and a refused one leaves the 3.
    enter(3, 4, 0);
    ASSERT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, 3), FGE_OK);
    ASSERT_EQ(set(FG_SENDSOFTWARETRIGGER, 3, 3), FGE_OK);
    ASSERT_EQ(set(FG_TRIGGERQUEUE_MODE, 0, 3), FGE_OK);
    // The state is written before the mode, so each case ends with its own pair.
    ASSERT_EQ(set(FG_TRIGGERSTATE, c.state, 3), FGE_OK);
    ASSERT_EQ(set(FG_AREATRIGGERMODE, c.mode, 3), FGE_OK);
    preset(cam(3, "Generators_Generator_MaximumReached_Status"), 3, c.maximumReached);
    preset(cam(3, "Generators_QueueValue_Status"), 3, c.queueValue);
    velmsim_clearLog();
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 1, 3), c.result);
    // The count 3 from the earlier burst stays after a refusal, though with the queue off the
    // maximum is 1.
    EXPECT_EQ(get(FG_SENDSOFTWARETRIGGER, 3), 3u);
    // A refusal may read the busy values but writes no pulse.
    for (const DesignCall& sent : designCalls()) {
      EXPECT_EQ(sent.access, "get") << sent.name;
    }
  }
}

TEST_F(OstrelTriggerMode, SoftwareTriggerBurstFailingPartWayKeepsThePulsesSentAndThePreviousCount) {
  enter(1, 4, 0);
  ASSERT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, 1), FGE_OK);
  // Stores a previous count of 3 before the failing burst.
  ASSERT_EQ(set(FG_SENDSOFTWARETRIGGER, 3, 1), FGE_OK);
  velmsim_clearLog();
  // Here the third pulse write is the one made to fail, so two pulses go out first.
  failOnce(VELMSIM_FN_ANY, cam(1, "TriggerMode_SoftwareTrigger_Mode"), 3);
  EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 5, 1), injectedStatus);
  const std::vector<DesignCall> expected = {
      {"set", cam(1, "TriggerMode_SoftwareTrigger_Mode"), 2, 1},
      {"set", cam(1, "TriggerMode_SoftwareTrigger_Mode"), 2, 1},
      {"set", cam(1, "TriggerMode_SoftwareTrigger_Mode"), 0, 1, injectedStatus},
  };
  // The burst stops at the failed pulse; the two sent stay sent and the rest of the 5 are not
  // tried.
  EXPECT_EQ(designCalls(), expected);
  // The stored count stays at the previous 3, not 2 or 5.
  EXPECT_EQ(get(FG_SENDSOFTWARETRIGGER, 1), 3u);
}

TEST_F(OstrelTriggerMode, QueueModeWritesOnlyOutsideTheGeneratorModeAndMovesTheSoftwareTriggerMaximum) {
  // Generator mode: stored, nothing written, the maximum follows.
  EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, 0), FGE_OK);
  EXPECT_TRUE(designCalls().empty());
  EXPECT_EQ(get(FG_TRIGGERQUEUE_MODE, 0), 1u);
  EXPECT_EQ(softwareTriggerMaximum(0), 2040u);
  // A later mode change does not write it.
  ASSERT_EQ(set(FG_AREATRIGGERMODE, 2, 0), FGE_OK);
  EXPECT_TRUE(designCalls().empty());

  // External mode: off writes the minimum period, the full value and the enable.
  EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 0, 0), FGE_OK);
  const std::vector<DesignCall> off = {{"set", cam(0, "Generators_Generator_MinimumPeriod_Number"), 10, 0},
                                       {"set", cam(0, "Generators_Queue_QueueFullValue_Number"), 1, 0},
                                       {"set", cam(0, "Generators_Queue_QueueEnabled_Select"), 0, 0}};
  EXPECT_EQ(designCalls(), off);
  EXPECT_EQ(softwareTriggerMaximum(0), 1u);

  // On applies the frame rate again, then a queue of 2040.
  velmsim_clearLog();
  // On reads the four pulse form timings first, writes the period count, then the full value 2040
  // and the enable.
  EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, 0), FGE_OK);
  const std::vector<DesignCall> on = {{"get", cam(0, "PulseFormGenerators_PulseFormGenerator0_Delay_Delay"), 0, 0},
                                      {"get", cam(0, "PulseFormGenerators_PulseFormGenerator0_Width_Width"), 0, 0},
                                      {"get", cam(0, "PulseFormGenerators_PulseFormGenerator1_Delay_Delay"), 0, 0},
                                      {"get", cam(0, "PulseFormGenerators_PulseFormGenerator1_Width_Width"), 0, 0},
                                      {"set", cam(0, "Generators_Generator_MinimumPeriod_Number"), 7812490, 0},
                                      {"set", cam(0, "Generators_Queue_QueueFullValue_Number"), 2040, 0},
                                      {"set", cam(0, "Generators_Queue_QueueEnabled_Select"), 1, 0}};
  EXPECT_EQ(designCalls(), on);
  EXPECT_EQ(softwareTriggerMaximum(0), 2040u);

  velmsim_clearLog();
  // Only 0 and 1 are accepted; 2 is refused with no design call and the stored 1 stays.
  EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 2, 0), FGE_OUT_OF_RANGE);
  EXPECT_TRUE(designCalls().empty());
  EXPECT_EQ(get(FG_TRIGGERQUEUE_MODE, 0), 1u);
}

TEST_F(OstrelTriggerMode, AFailedQueueSwitchKeepsTheOldQueueModeAndMaximum) {
  // Port 3 in mode 3 with state 0 and the queue off.
  enter(3, 3, 0);
  failOnce(VELMSIM_FN_ANY, cam(3, "Generators_Queue_QueueEnabled_Select"));
  // The enable write comes last in the on sequence; when it fails the stored queue mode stays 0
  // and the maximum 1.
  EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, 3), injectedStatus);
  EXPECT_EQ(get(FG_TRIGGERQUEUE_MODE, 3), 0u);
  EXPECT_EQ(softwareTriggerMaximum(3), 1u);
  // A frame rate that no longer fits the pulse form generators refuses the switch.
  const std::string width0 = cam(3, "PulseFormGenerators_PulseFormGenerator0_Width_Width");
  // A width of 7812500 is larger than the period count 7812490 that the switch would write.
  preset(width0, 3, 7812500);
  velmsim_clearLog();
  EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, 3), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(get(FG_TRIGGERQUEUE_MODE, 3), 0u);
  // The conflict is found from the timing reads alone: no write is logged.
  for (const DesignCall& c : designCalls()) {
    EXPECT_EQ(c.access, "get") << c.name;
  }
}

TEST_F(OstrelTriggerMode, QueueFillLevelByModeStateAndHardware) {
  struct Case {
    const char* what;
    std::int32_t port;
    std::uint32_t mode;
    std::uint32_t state;
    std::uint64_t status;
    std::uint64_t queueValue;
    std::uint64_t maximumReached;
    std::uint32_t level;
    std::vector<std::string> reads;  // in order; none for a level without read
  };
  // The full read chain: status word, queue value, then maximum reached.
  const std::vector<std::string> all = {queueStatusName, "Generators_QueueValue_Status",
                                        "Generators_Generator_MaximumReached_Status"};
  const std::vector<std::string> upToQueueValue = {queueStatusName, "Generators_QueueValue_Status"};
  // Modes 1 and 3 and state 1 answer 0 with no read; otherwise the port's queue-full bit 3p + 1
  // (bit 1 on port 0, bit 10 on port 3) gives 2040 after one read; else a non-zero queue value is
  // the level; an empty queue reads maximum reached, 0 giving 1 and 1 giving 0.
  const std::vector<Case> cases = {
      {"generator mode", 0, 1, 0, 0x2, 5, 0, 0, {}},
      {"synchronized mode", 1, 3, 0, 0x10, 5, 0, 0, {}},
      {"async stop", 0, 2, 1, 0x2, 5, 0, 0, {}},
      {"sync stop reads", 0, 2, 2, 0, 5, 0, 5, upToQueueValue},
      {"queue full, port 0 bit 1", 0, 4, 0, 0x2, 5, 0, 2040, {queueStatusName}},
      {"queue full, port 3 bit 10", 3, 2, 0, 0x400, 5, 0, 2040, {queueStatusName}},
      {"other bits of port 3", 3, 2, 0, 0xBFF, 5, 0, 5, upToQueueValue},
      {"queue value", 2, 4, 0, 0, 17, 1, 17, upToQueueValue},
      {"empty, maximum not reached", 2, 4, 0, 0, 0, 0, 1, all},
      {"empty, maximum reached", 2, 4, 0, 0, 0, 1, 0, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    enter(c.port, c.mode, c.state);
    // All three values are preset in every case, so a case that stops early shows the later reads
    // are skipped.
    preset(queueStatusName, c.port, c.status);
    preset(cam(c.port, "Generators_QueueValue_Status"), c.port, c.queueValue);
    preset(cam(c.port, "Generators_Generator_MaximumReached_Status"), c.port, c.maximumReached);
    EXPECT_EQ(get(FG_TRIGGERQUEUE_FILLLEVEL, c.port), c.level);
    std::vector<DesignCall> expected;
    for (const std::string& read : c.reads) {
      // The shared status word keeps its full name; the other reads are per-port elements.
      const std::string name = read == queueStatusName ? read : cam(c.port, read);
      expected.push_back({"get", name, 0, static_cast<std::uint32_t>(c.port)});
    }
    EXPECT_EQ(designCalls(), expected);
  }
}

TEST_F(OstrelTriggerMode, SoftwareTriggerQueueFillLevelCountsMultipliedPulsesInTheSoftwareModeOnly) {
  // Multiplier 4 and queue value 3 on port 1 are set before any mode is entered.
  ASSERT_EQ(set(FG_TRIGGER_MULTIPLY_PULSES, 4, 1), FGE_OK);
  preset(cam(1, "Generators_QueueValue_Status"), 1, 3);
  enter(1, 2, 0);
  // Mode 2 answers 0 with no read.
  EXPECT_EQ(get(FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, 1), 0u);
  EXPECT_TRUE(designCalls().empty());
  ASSERT_EQ(set(FG_AREATRIGGERMODE, 4, 1), FGE_OK);
  // In mode 4 the level is queue value 3 times multiplier 4, giving 12.
  EXPECT_EQ(get(FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, 1), 12u);
  // A full queue of 2040 pulses, each sent 65535 times, still fits.
  ASSERT_EQ(set(FG_TRIGGER_MULTIPLY_PULSES, 65535, 1), FGE_OK);
  // Port 1's queue-full bit is bit 4 (3 × 1 + 1), so 0x10 makes the queue 2040, and 2040 × 65535 =
  // 133691400 still fits in 32 bits.
  preset(queueStatusName, 1, 0x10);
  EXPECT_EQ(get(FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, 1), 133691400u);
}

TEST_F(OstrelTriggerMode, BusyFlagOnlyInTheSoftwareMode) {
  // Preset to 0, which reads as busy in mode 4, yet mode 1 answers 0 with no read.
  preset(cam(0, "Generators_Generator_MaximumReached_Status"), 0, 0);
  enter(0, 1, 0);
  EXPECT_EQ(get(FG_SOFTWARETRIGGER_IS_BUSY, 0), 0u);
  EXPECT_TRUE(designCalls().empty());
  ASSERT_EQ(set(FG_AREATRIGGERMODE, 4, 0), FGE_OK);
  struct Case {
    std::uint64_t maximumReached;
    std::uint64_t queueValue;
    std::uint32_t busy;
  };
  // Busy unless maximum reached is 1 and the queue value 0: only the (1, 0) case reads 0.
  for (const Case& c : {Case{1, 0, 0}, Case{0, 0, 1}, Case{1, 5, 1}, Case{0, 5, 1}}) {
    SCOPED_TRACE(testing::Message() << c.maximumReached << " " << c.queueValue);
    preset(cam(0, "Generators_Generator_MaximumReached_Status"), 0, c.maximumReached);
    preset(cam(0, "Generators_QueueValue_Status"), 0, c.queueValue);
    EXPECT_EQ(get(FG_SOFTWARETRIGGER_IS_BUSY, 0), c.busy);
  }
}

TEST_F(OstrelTriggerMode, FailedReadsOfTheQueueGettersLeaveTheCallersValue) {
  enter(2, 4, 0);
  // The status word read fails for both fill levels and the maximum-reached read for the busy
  // flag.
  for (const std::int32_t id :
       {FG_TRIGGERQUEUE_FILLLEVEL, FG_SOFTWARETRIGGER_IS_BUSY, FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL}) {
    SCOPED_TRACE(id);
    // Drops a failure left unused by the previous id so it cannot hit this one.
    velmsim_clearFailures();
    failOnce(VELMSIM_FN_ANY,
             id == FG_SOFTWARETRIGGER_IS_BUSY ? cam(2, "Generators_Generator_MaximumReached_Status") : queueStatusName);
    // A failed get must leave this preset value in the caller's variable.
    std::uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(get(id, 2, value), injectedStatus);
    EXPECT_EQ(value, 0xDEADBEEFu);
  }
}

TEST_F(OstrelTriggerMode, StoredValuesReadBack) {
  // Port 2 goes to mode 3 and state 1, queue on, with no software trigger sent.
  ASSERT_EQ(set(FG_AREATRIGGERMODE, 3, 2), FGE_OK);
  ASSERT_EQ(set(FG_TRIGGERSTATE, 1, 2), FGE_OK);
  ASSERT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, 2), FGE_OK);
  EXPECT_EQ(get(FG_AREATRIGGERMODE, 2), 3u);
  EXPECT_EQ(get(FG_TRIGGERSTATE, 2), 1u);
  EXPECT_EQ(get(FG_TRIGGERQUEUE_MODE, 2), 1u);
  // The software trigger count starts at 1.
  EXPECT_EQ(get(FG_SENDSOFTWARETRIGGER, 2), 1u);
  // Other ports keep their own.
  EXPECT_EQ(get(FG_AREATRIGGERMODE, 1), 1u);
  EXPECT_EQ(get(FG_TRIGGERSTATE, 1), 2u);
  EXPECT_EQ(get(FG_TRIGGERQUEUE_MODE, 1), 0u);
}

}  // namespace
}  // namespace velm::test
