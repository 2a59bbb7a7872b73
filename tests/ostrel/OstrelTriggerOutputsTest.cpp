// Ostrel's trigger outputs, the start-up preparation of the outputs and the
// status values of the image path, through the exports against the
// stand-ins: the design-parameter calls in the SDK's log, the values that
// reach the caller.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "tests/ostrel/OstrelSessionSupport.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {
namespace {

// FG_* ids.
constexpr std::int32_t FG_CAMSTATUS = 2000;
// Parameter ids passed to set() and get(); 200394, 300203, 300232, 300233, 300242 and 300249 are
// also in the trigger test's list of flagged ids.
constexpr std::int32_t FG_CAMSTATUS_EXTENDED = 2050;
constexpr std::int32_t FG_DIGIO_INPUT = 14010;
constexpr std::int32_t FG_DIGIO_OUTPUT = 14020;
constexpr std::int32_t FG_DMASTATUS = 24092;
constexpr std::int32_t FG_FILLLEVEL = 110086;
constexpr std::int32_t FG_OVERFLOW = 110087;
constexpr std::int32_t FG_CAMERA_ACTION_COMMAND_SOURCE = 200394;
constexpr std::int32_t FG_CAMERA_ACTION_COMMAND_PENDING_COUNT = 200395;
constexpr std::int32_t FG_AREATRIGGERMODE = 300200;
constexpr std::int32_t FG_TRIGGERSTATE = 300201;
constexpr std::int32_t FG_TRIGGER_EXCEEDED_PERIOD_LIMITS = 300202;
constexpr std::int32_t FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR = 300203;
constexpr std::int32_t FG_TRIGGEROUT_SELECT0 = 300232;
constexpr std::int32_t FG_TRIGGEROUT_SELECT1 = 300233;
constexpr std::int32_t FG_TRIGGEROUT_STATS_SOURCE = 300236;
constexpr std::int32_t FG_TRIGGEROUT_STATS_PULSECOUNT = 300237;
constexpr std::int32_t FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR = 300238;
constexpr std::int32_t FG_TRIGGER_OUTPUT_EVENT_SELECT = 300242;
constexpr std::int32_t FG_MISSING_CAMERA_FRAME_RESPONSE = 300248;
constexpr std::int32_t FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR = 300249;

// One status word for all ports; each getter picks its port's bit from it.
const std::string queueStatusName = "Device1_Process4_Trigger_Monitoring_ReadQueueStatus_Status";
// One input status for every port; only the DMA index of the read differs.
const std::string inputStatusName = "Device1_Process4_Trigger_TriggerInput_InputStatus_Status";

// E.g. triggerCam(2, "OutputEvent_Select_Select") gives
// "Device1_Process4_Trigger_TriggerCam2_OutputEvent_Select_Select".
std::string triggerCam(std::int32_t port, const std::string& element) {
  return "Device1_Process4_Trigger_TriggerCam" + std::to_string(port) + "_" + element;
}

// Per-port image path names, e.g. process(3, "Buffer_FillLevel") gives
// "Device1_Process3_Buffer_FillLevel".
std::string process(std::int32_t port, const std::string& element) {
  return "Device1_Process" + std::to_string(port) + "_" + element;
}

// One logged call without its status, so failed writes compare by name and value only.
struct SdkCall {
  std::string access;  // "set" or "get"
  std::string name;    // the design parameter's, or the SDK's own id
  std::uint64_t value; // reads: 0
  std::uint32_t dma;
  bool operator==(const SdkCall&) const = default;
};

void PrintTo(const SdkCall& c, std::ostream* os) {
  *os << c.access << " " << c.name << " " << c.value << " (dma " << c.dma << ")";
}

// The parameter calls into the SDK since the log was last cleared; every
// value passes as a four-byte integer.
std::vector<SdkCall> sdkCalls() {
  std::vector<SdkCall> calls;
  for (std::uint32_t i = 0; i < callCount(); ++i) {
    const VelmsimCall& c = call(i);
    // When the logged name is empty, the decimal text of the logged id is used as the name.
    const std::string name = *c.name != '\0' ? c.name : std::to_string(c.id);
    if (c.function == VELMSIM_FN_SET_PARAMETER_WITH_TYPE) {
      EXPECT_EQ(c.type, PARAM_TYPE_UINT32) << name;
      calls.push_back({"set", name, c.value, c.dma});
    } else if (c.function == VELMSIM_FN_GET_PARAMETER_WITH_TYPE) {
      // Reads must be typed as 32-bit unsigned too.
      EXPECT_EQ(c.type, PARAM_TYPE_UINT32) << name;
      calls.push_back({"get", name, 0, c.dma});
    }
  }
  return calls;
}

// Keeps only the writes, in order, for tests that do not pin the reads between them.
std::vector<SdkCall> sets(const std::vector<SdkCall>& calls) {
  std::vector<SdkCall> writes;
  for (const SdkCall& c : calls) {
    if (c.access == "set") {
      writes.push_back(c);
    }
  }
  return writes;
}

using OstrelSession = OstrelSessionFixture;

using OstrelOutputs = OstrelSession;
using OstrelStatusValues = OstrelSession;

// One source multiplexer: its parameter id, select and invert element names, and the code it reads
// back before any write.
struct Multiplexer {
  std::int32_t id;
  const char* select;
  const char* invert;
  std::uint32_t startValue;
};

// Start values 0, 6 and 7 match the sources start-up writes: PULSEGEN0, NOT_PULSEGEN0 and
// NOT_PULSEGEN1.
const Multiplexer multiplexers[] = {
    {FG_CAMERA_ACTION_COMMAND_SOURCE, "TriggerCamera_SelectTriggerCamera_Select_Select",
     "TriggerCamera_SelectTriggerCamera_Polarity_Invert", 0},
    {FG_TRIGGEROUT_SELECT0, "TriggerOutput_Select0_Select_Select", "TriggerOutput_Select0_Polarity_Invert", 6},
    {FG_TRIGGEROUT_SELECT1, "TriggerOutput_Select1_Select_Select", "TriggerOutput_Select1_Polarity_Invert", 7},
};

TEST_F(OstrelOutputs, EachSourceCodeWritesItsSelectAndInvert) {
  struct Code {
    std::uint32_t code;
    std::uint64_t select;
    std::uint64_t invert;
  };
  // Codes 0 and 1 select 0 and 1 plain, 6 and 7 select 0 and 1 inverted, 4 and 5 select 3, 10 and
  // 11 select 2, the odd one of each last pair inverted.
  const Code codes[] = {{0, 0, 0}, {1, 1, 0}, {4, 3, 0},  {5, 3, 1},
                        {6, 0, 1}, {7, 1, 1}, {10, 2, 0}, {11, 2, 1}};
  for (const Multiplexer& m : multiplexers) {
    for (const Code& c : codes) {
      SCOPED_TRACE(std::string(m.select) + " code " + std::to_string(c.code));
      velmsim_clearLog();
      // Every accepted code on port 2 writes the select first, then the invert, with port 2's DMA
      // index.
      ASSERT_EQ(set(m.id, c.code, 2), FGE_OK);
      const std::vector<SdkCall> expected = {{"set", triggerCam(2, m.select), c.select, 2},
                                             {"set", triggerCam(2, m.invert), c.invert, 2}};
      EXPECT_EQ(sdkCalls(), expected);
      // The code itself reads back, not its select or invert value.
      EXPECT_EQ(get(m.id, 2), c.code);
    }
  }
}

// 2, 3, 8 and 9 would be pulse form generators 2 and 3, which Ostrel lacks.
TEST_F(OstrelOutputs, SourceCodesOutsideTheTableAreRefused) {
  for (const Multiplexer& m : multiplexers) {
    // Codes outside the table are refused before any write, and the start source keeps reading
    // back.
    for (const std::uint32_t code : {2u, 3u, 8u, 9u, 12u, 0xFFFFFFFFu}) {
      SCOPED_TRACE(std::string(m.select) + " code " + std::to_string(code));
      EXPECT_EQ(set(m.id, code, 1), FGE_OUT_OF_RANGE);
      EXPECT_EQ(get(m.id, 1), m.startValue);
    }
  }
  EXPECT_TRUE(sdkCalls().empty());
}

// The select write is put back to what the board held: NOT_PULSEGEN0 selects 0.
TEST_F(OstrelOutputs, FailedInvertWriteKeepsTheStoredSourceAndPutsTheSelectBack) {
  // Only the invert write of output 0 on port 0 fails.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, triggerCam(0, "TriggerOutput_Select0_Polarity_Invert"));
  EXPECT_EQ(set(FG_TRIGGEROUT_SELECT0, 5, 0), injectedStatus);
  // The stored source stays at its start, NOT_PULSEGEN0 (6).
  EXPECT_EQ(get(FG_TRIGGEROUT_SELECT0, 0), 6u);
  const std::vector<SdkCall> calls = sdkCalls();
  // Select 3 for code 5, the failed invert, then the select written back to 0.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], (SdkCall{"set", triggerCam(0, "TriggerOutput_Select0_Select_Select"), 3, 0}));
  EXPECT_EQ(calls[1].name, triggerCam(0, "TriggerOutput_Select0_Polarity_Invert"));
  EXPECT_EQ(calls[2], (SdkCall{"set", triggerCam(0, "TriggerOutput_Select0_Select_Select"), 0, 0}));
  EXPECT_EQ(designValue(triggerCam(0, "TriggerOutput_Select0_Select_Select"), 0), 0u);
}

// While a port is in TS_ASYNC_STOP its sources are only stored; the trigger
// state machine writes them when the port becomes active.
TEST_F(OstrelOutputs, AsyncStoppedPortStoresSourcesUntilActiveAgain) {
  // Port 3 goes into TS_ASYNC_STOP (1).
  ASSERT_EQ(set(FG_TRIGGERSTATE, 1, 3), FGE_OK);
  velmsim_clearLog();
  ASSERT_EQ(set(FG_TRIGGEROUT_SELECT1, 10, 3), FGE_OK);
  EXPECT_EQ(get(FG_TRIGGEROUT_SELECT1, 3), 10u);
  EXPECT_TRUE(sdkCalls().empty());

  ASSERT_EQ(set(FG_TRIGGERSTATE, 0, 3), FGE_OK);
  // The reads of the transition are dropped; code 10's writes, select 2 and invert 0, must appear
  // next to each other among the writes.
  const std::vector<SdkCall> writes = sets(sdkCalls());
  const std::vector<SdkCall> reapplied = {{"set", triggerCam(3, "TriggerOutput_Select1_Select_Select"), 2, 3},
                                          {"set", triggerCam(3, "TriggerOutput_Select1_Polarity_Invert"), 0, 3}};
  EXPECT_NE(std::search(writes.begin(), writes.end(), reapplied.begin(), reapplied.end()), writes.end());
}

// A stopped port of the generator mode that becomes active clears its
// missing-frame flag and downscalers, then restarts pulse generation: the
// frame rate's setter (its four read-backs and its write) runs between the
// second and the third write of the restart.
TEST_F(OstrelOutputs, RestartAppliesTheFrameRateBetweenItsSecondAndThirdWrite) {
  // Port 1 goes from the start state TS_SYNC_STOP to TS_ACTIVE in mode 1.
  ASSERT_EQ(set(FG_TRIGGERSTATE, 0, 1), FGE_OK);
  const std::vector<SdkCall> expected = {
      {"set", "Device1_Process4_Trigger_Monitoring_CheckForMissingFrame_Cam1_ResetMissing_Mode", 2, 1},
      {"set", triggerCam(1, "PulseFormGenerators_PulseFormGenerator0_ClearDownscale_Mode"), 2, 1},
      {"set", triggerCam(1, "PulseFormGenerators_PulseFormGenerator1_ClearDownscale_Mode"), 2, 1},
      {"set", triggerCam(1, "Generators_ClearQueuePulse_Mode"), 1, 1},
      {"set", triggerCam(1, "Generators_EnableQueue_Select"), 0, 1},
      {"get", triggerCam(1, "PulseFormGenerators_PulseFormGenerator0_Delay_Delay"), 0, 1},
      {"get", triggerCam(1, "PulseFormGenerators_PulseFormGenerator0_Width_Width"), 0, 1},
      {"get", triggerCam(1, "PulseFormGenerators_PulseFormGenerator1_Delay_Delay"), 0, 1},
      {"get", triggerCam(1, "PulseFormGenerators_PulseFormGenerator1_Width_Width"), 0, 1},
      // 8 Hz as the trigger block runs it.
      {"set", triggerCam(1, "Generators_Generator_MinimumPeriod_Number"), 7812490, 1},
      {"set", triggerCam(1, "PulseFormGenerators_Enable_Select"), 1, 1},
      {"set", triggerCam(1, "Generators_ClearQueuePulse_Mode"), 0, 1},
  };
  EXPECT_EQ(sdkCalls(), expected);
}

// The writes before the failing one stay: the queue is left held cleared.
TEST_F(OstrelOutputs, RestartFailingPartWayKeepsItsEarlierWrites) {
  // The enable write fails, so the release of the clear that follows it is never written.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, triggerCam(2, "PulseFormGenerators_Enable_Select"));
  ASSERT_EQ(set(FG_TRIGGERSTATE, 0, 2), injectedStatus);
  EXPECT_EQ(designValue(triggerCam(2, "Generators_ClearQueuePulse_Mode"), 2), 1u);
  EXPECT_EQ(designValue(triggerCam(2, "Generators_EnableQueue_Select"), 2), 0u);
  EXPECT_EQ(designValue(triggerCam(2, "Generators_Generator_MinimumPeriod_Number"), 2), 7812490u);
}

TEST_F(OstrelOutputs, StatisticsSourceAndOutputEventTakePulseGeneratorZeroOrOne) {
  struct Case {
    std::int32_t id;
    const char* element;
  };
  const Case cases[] = {{FG_TRIGGEROUT_STATS_SOURCE, "OutputStatistics_Select_Select"},
                        {FG_TRIGGER_OUTPUT_EVENT_SELECT, "OutputEvent_Select_Select"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    velmsim_clearLog();
    // Values 0 and 1 each write; 2 is refused with no write; port 0 keeps its 0.
    ASSERT_EQ(set(c.id, 1, 3), FGE_OK);
    ASSERT_EQ(set(c.id, 0, 3), FGE_OK);
    EXPECT_EQ(set(c.id, 2, 3), FGE_OUT_OF_RANGE);
    ASSERT_EQ(set(c.id, 1, 3), FGE_OK);
    const std::vector<SdkCall> expected = {{"set", triggerCam(3, c.element), 1, 3},
                                           {"set", triggerCam(3, c.element), 0, 3},
                                           {"set", triggerCam(3, c.element), 1, 3}};
    EXPECT_EQ(sdkCalls(), expected);
    EXPECT_EQ(get(c.id, 3), 1u);
    EXPECT_EQ(get(c.id, 0), 0u);
  }
}

TEST_F(OstrelOutputs, ClearsAcceptOnlyApplyAndPulseTwoEachTime) {
  struct Case {
    std::int32_t id;
    std::string parameter;
  };
  const Case cases[] = {
      {FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR, "Device1_Process4_Trigger_Monitoring_ClearOverrideCam1_Mode"},
      {FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR, triggerCam(1, "OutputStatistics_ClearPulses_Mode")},
      {FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR, "Device1_Process4_Trigger_Monitoring_ClearMissingFrame_Cam1_Mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    velmsim_clearLog();
    // 0 and 2 are refused with no write; each accepted 1 writes 2 to the parameter, and the id
    // reads back 1.
    EXPECT_EQ(set(c.id, 0, 1), FGE_OUT_OF_RANGE);
    EXPECT_EQ(set(c.id, 2, 1), FGE_OUT_OF_RANGE);
    ASSERT_EQ(set(c.id, 1, 1), FGE_OK);
    ASSERT_EQ(set(c.id, 1, 1), FGE_OK);
    const std::vector<SdkCall> expected = {{"set", c.parameter, 2, 1}, {"set", c.parameter, 2, 1}};
    EXPECT_EQ(sdkCalls(), expected);
    EXPECT_EQ(get(c.id, 1), 1u);
  }
}

// Output 1 of ports 1 and 3 at the constant level, whatever the port set;
// the writes carry the setting port's DMA index.
TEST_F(OstrelOutputs, DigitalOutputDrivesOutputOneOfPortsOneAndThree) {
  // Value 2 from port 0: bit 0 sets port 1's invert (0), bit 1 port 3's (1); both selects go to 3,
  // all written with DMA index 0.
  ASSERT_EQ(set(FG_DIGIO_OUTPUT, 2, 0), FGE_OK);
  std::vector<SdkCall> expected = {{"set", triggerCam(1, "TriggerOutput_Select1_Select_Select"), 3, 0},
                                   {"set", triggerCam(1, "TriggerOutput_Select1_Polarity_Invert"), 0, 0},
                                   {"set", triggerCam(3, "TriggerOutput_Select1_Select_Select"), 3, 0},
                                   {"set", triggerCam(3, "TriggerOutput_Select1_Polarity_Invert"), 1, 0}};
  EXPECT_EQ(sdkCalls(), expected);
  // Each port keeps its own digital output value; port 2 still reads its start value 3.
  EXPECT_EQ(get(FG_DIGIO_OUTPUT, 0), 2u);
  EXPECT_EQ(get(FG_DIGIO_OUTPUT, 2), 3u);
  // Ports 1 and 3 keep their own selections.
  EXPECT_EQ(get(FG_TRIGGEROUT_SELECT1, 1), 7u);
  EXPECT_EQ(get(FG_TRIGGEROUT_SELECT1, 3), 7u);

  velmsim_clearLog();
  ASSERT_EQ(set(FG_DIGIO_OUTPUT, 1, 2), FGE_OK);
  // Value 1 from port 2 swaps the inverts: port 1 inverted, port 3 not.
  expected = {{"set", triggerCam(1, "TriggerOutput_Select1_Select_Select"), 3, 2},
              {"set", triggerCam(1, "TriggerOutput_Select1_Polarity_Invert"), 1, 2},
              {"set", triggerCam(3, "TriggerOutput_Select1_Select_Select"), 3, 2},
              {"set", triggerCam(3, "TriggerOutput_Select1_Polarity_Invert"), 0, 2}};
  EXPECT_EQ(sdkCalls(), expected);
  EXPECT_EQ(get(FG_DIGIO_OUTPUT, 2), 1u);
  EXPECT_EQ(get(FG_DIGIO_OUTPUT, 0), 2u);

  velmsim_clearLog();
  // Only 0 to 3 are accepted; refusals write nothing and the value stays 2.
  EXPECT_EQ(set(FG_DIGIO_OUTPUT, 4, 0), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(FG_DIGIO_OUTPUT, 0xFFFFFFFFu, 0), FGE_OUT_OF_RANGE);
  EXPECT_TRUE(sdkCalls().empty());
  EXPECT_EQ(get(FG_DIGIO_OUTPUT, 0), 2u);
}

TEST_F(OstrelOutputs, FailedDigitalOutputWriteKeepsThePortsValue) {
  // Port 1 writes 0: port 1's select and invert succeed, then port 3's select write fails.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, triggerCam(3, "TriggerOutput_Select1_Select_Select"));
  EXPECT_EQ(set(FG_DIGIO_OUTPUT, 0, 1), injectedStatus);
  // Port 1's value stays at its start 3.
  EXPECT_EQ(get(FG_DIGIO_OUTPUT, 1), 3u);
  // The first line's writes are put back, last first, to what port 1's
  // start-up left there with its DMA index: its own source NOT_PULSEGEN1
  // (select 1, inverted). The failing write is logged with the value 0.
  const std::vector<SdkCall> expected = {{"set", triggerCam(1, "TriggerOutput_Select1_Select_Select"), 3, 1},
                                         {"set", triggerCam(1, "TriggerOutput_Select1_Polarity_Invert"), 0, 1},
                                         {"set", triggerCam(3, "TriggerOutput_Select1_Select_Select"), 0, 1},
                                         {"set", triggerCam(1, "TriggerOutput_Select1_Polarity_Invert"), 1, 1},
                                         {"set", triggerCam(1, "TriggerOutput_Select1_Select_Select"), 1, 1}};
  EXPECT_EQ(sdkCalls(), expected);
}

// Port p owns bits 3p (period exceeded) and 3p + 2 (missing frame) of the
// one status word, which is read with the port's DMA index.
TEST_F(OstrelOutputs, MissingFrameFlagIsItsPortsBit) {
  struct Case {
    std::uint64_t word;
    std::uint32_t flags[4];
  };
  // Port p's missing-frame bit is 3p + 2: 0x004 is bit 2 for port 0, 0x020 bit 5 for port 1, 0x800
  // bit 11 for port 3, and 0x924 sets all four.
  const Case cases[] = {
      {0x100, {0, 0, 1, 0}},  // port 2: bit 8
      {0x004, {1, 0, 0, 0}},
      {0x020, {0, 1, 0, 0}},
      {0x800, {0, 0, 0, 1}},
      {0x924, {1, 1, 1, 1}},
      {0x6DB, {0, 0, 0, 0}},  // every other bit of the four ports
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    for (std::uint32_t port = 0; port < 4; ++port) {
      // The same word is preset for each port so each read goes out with that port's DMA index.
      preset(queueStatusName, port, c.word);
      velmsim_clearLog();
      EXPECT_EQ(get(FG_MISSING_CAMERA_FRAME_RESPONSE, port), c.flags[port]) << "port " << port;
      EXPECT_EQ(sdkCalls(), (std::vector<SdkCall>{{"get", queueStatusName, 0, port}}));
    }
  }
}

// In the generator mode (the start mode) the flag is 0 without a read.
TEST_F(OstrelOutputs, ExceededPeriodFlagIsZeroInGeneratorModeWithoutARead) {
  for (std::uint32_t port = 0; port < 4; ++port) {
    // 0x249 sets bits 0, 3, 6 and 9, the period bit 3p of every port, yet each port reads 0.
    preset(queueStatusName, port, 0x249);
    EXPECT_EQ(get(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, port), 0u) << "port " << port;
  }
  EXPECT_TRUE(sdkCalls().empty());
}

TEST_F(OstrelOutputs, ExceededPeriodFlagIsItsPortsBitInExternalMode) {
  ASSERT_EQ(set(FG_AREATRIGGERMODE, 2, 2), FGE_OK);
  struct Case {
    std::uint64_t word;
    std::uint32_t flag;
  };
  // Port 2's period bit is 6: 0x040 gives 1, while 0x100 (bit 8, its missing-frame bit) and 0x1BF
  // (bit 6 clear) give 0.
  for (const Case& c : {Case{0x040, 1}, Case{0x100, 0}, Case{0x1BF, 0}, Case{0xFFFFFFFF, 1}}) {
    SCOPED_TRACE(c.word);
    preset(queueStatusName, 2, c.word);
    velmsim_clearLog();
    EXPECT_EQ(get(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, 2), c.flag);
    EXPECT_EQ(sdkCalls(), (std::vector<SdkCall>{{"get", queueStatusName, 0, 2}}));
  }
}

TEST_F(OstrelOutputs, CountsAndInputAreReadIntoTheCallersValue) {
  struct Case {
    std::int32_t id;
    std::string parameter;
    std::uint32_t port;
    std::uint32_t value;
  };
  const Case cases[] = {
      {FG_CAMERA_ACTION_COMMAND_PENDING_COUNT, triggerCam(1, "TriggerCamera_ActionCommand_PendingActionCmdCount"), 1,
       17},
      {FG_TRIGGEROUT_STATS_PULSECOUNT, triggerCam(3, "OutputStatistics_ReadPulses_Status"), 3, 4000000000u},
      // One input status for every port; only the DMA index differs.
      {FG_DIGIO_INPUT, inputStatusName, 2, 0xA5},
      {FG_DIGIO_INPUT, inputStatusName, 0, 0x5A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    preset(c.parameter, c.port, c.value);
    velmsim_clearLog();
    // The read value reaches the caller unchanged, including 4000000000, above the signed 32-bit
    // range.
    EXPECT_EQ(get(c.id, c.port), c.value);
    EXPECT_EQ(sdkCalls(), (std::vector<SdkCall>{{"get", c.parameter, 0, c.port}}));
  }
}

TEST_F(OstrelOutputs, FailedReadsAreReported) {
  struct Case {
    std::int32_t id;
    std::string parameter;
  };
  const Case cases[] = {
      {FG_MISSING_CAMERA_FRAME_RESPONSE, queueStatusName},
      {FG_DIGIO_INPUT, inputStatusName},
      {FG_TRIGGEROUT_STATS_PULSECOUNT, triggerCam(1, "OutputStatistics_ReadPulses_Status")},
      {FG_CAMERA_ACTION_COMMAND_PENDING_COUNT, triggerCam(1, "TriggerCamera_ActionCommand_PendingActionCmdCount")},
  };
  // Each read fails on port 1 and its injected status is returned.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    failOnce(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, c.parameter);
    std::uint32_t value = 0;
    EXPECT_EQ(get(c.id, 1, value), injectedStatus);
    // Drops the armed failure so it cannot reach the next case.
    velmsim_clearFailures();
  }
}

TEST_F(OstrelStatusValues, DmaStatusIsTheSdksOwnForThePortsDmaIndex) {
  // FG_DMASTATUS is preset by name and read with port 2's DMA index.
  preset("FG_DMASTATUS", 2, 0x1234);
  EXPECT_EQ(get(FG_DMASTATUS, 2), 0x1234u);
  EXPECT_EQ(sdkCalls(), (std::vector<SdkCall>{{"get", "FG_DMASTATUS", 0, 2}}));
}

TEST_F(OstrelStatusValues, FillLevelAndOverflowAreThePortsBufferValues) {
  preset(process(3, "Buffer_FillLevel"), 3, 61);
  preset(process(3, "Buffer_Overflow"), 3, 1);
  EXPECT_EQ(get(FG_FILLLEVEL, 3), 61u);
  EXPECT_EQ(get(FG_OVERFLOW, 3), 1u);
  // Port 0's overflow was never preset and reads 0.
  EXPECT_EQ(get(FG_OVERFLOW, 0), 0u);
  const std::vector<SdkCall> expected = {{"get", process(3, "Buffer_FillLevel"), 0, 3},
                                         {"get", process(3, "Buffer_Overflow"), 0, 3},
                                         {"get", process(0, "Buffer_Overflow"), 0, 0}};
  EXPECT_EQ(sdkCalls(), expected);

  std::uint32_t value = 0;
  // A failed buffer read returns the injected status.
  failOnce(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, process(1, "Buffer_FillLevel"));
  EXPECT_EQ(get(FG_FILLLEVEL, 1, value), injectedStatus);
}

// Bits 5 to 7 are the applet's own: the overflow value at bit 5 and the
// fill-level class at bits 6 and 7; velmsdk5 answers the rest.
TEST_F(OstrelStatusValues, ExtendedCameraStatusComposesBufferStatus) {
  struct Case {
    std::uint64_t fillLevel;
    std::uint64_t overflow;
    std::uint64_t sdkStatus;
    std::uint32_t expected;
  };
  // Fill below 25 gives 0, 25 to 49 0x40, 50 to 74 0x80, 75 up 0xC0; the overflow value goes in
  // shifted to bit 5; the SDK's bits 5 to 7 are dropped. E.g. fill 50, overflow 1, SDK 0xABCD01E0:
  // 0xABCD0100 | 0x80 | 0x20 = 0xABCD01A0.
  const Case cases[] = {
      {24, 0, 0, 0x00},
      {25, 0, 0, 0x40},
      {49, 0, 0, 0x40},
      {50, 0, 0, 0x80},
      {74, 0, 0, 0x80},
      {75, 0, 0, 0xC0},
      {100, 0, 0, 0xC0},
      {0, 0, 0xFF, 0x1F},
      {0, 1, 0, 0x20},
      {0, 1, 0xE0, 0x20},
      {50, 1, 0xABCD01E0, 0xABCD01A0},
      // The overflow value goes in as read: 2 lands on bit 6.
      {0, 2, 0, 0x40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fill " << c.fillLevel << " overflow " << c.overflow << " sdk "
                                    << c.sdkStatus);
    preset(process(1, "Buffer_FillLevel"), 1, c.fillLevel);
    preset(process(1, "Buffer_Overflow"), 1, c.overflow);
    preset("FG_CAMSTATUS_EXTENDED", 1, c.sdkStatus);
    velmsim_clearLog();
    EXPECT_EQ(get(FG_CAMSTATUS_EXTENDED, 1), c.expected);
    // Every case makes three reads in this order: fill level, overflow, then the SDK's extended
    // status.
    const std::vector<SdkCall> expected = {{"get", process(1, "Buffer_FillLevel"), 0, 1},
                                           {"get", process(1, "Buffer_Overflow"), 0, 1},
                                           {"get", "FG_CAMSTATUS_EXTENDED", 0, 1}};
    EXPECT_EQ(sdkCalls(), expected);
  }
}

TEST_F(OstrelStatusValues, CameraStatusIsBitZeroOfTheExtendedStatus) {
  // 0xFE leaves bit 0 clear, so a full buffer and an overflow, which fill bits 5 to 7, still give
  // 0.
  preset("FG_CAMSTATUS_EXTENDED", 0, 0xFE);
  preset(process(0, "Buffer_FillLevel"), 0, 100);
  preset(process(0, "Buffer_Overflow"), 0, 1);
  EXPECT_EQ(get(FG_CAMSTATUS, 0), 0u);
  preset("FG_CAMSTATUS_EXTENDED", 0, 0x01);
  EXPECT_EQ(get(FG_CAMSTATUS, 0), 1u);
}

// The reads stop at the first failure: velmsdk5 is not asked for 2050.
TEST_F(OstrelStatusValues, FailedFillLevelReadEndsTheExtendedStatus) {
  // The first read of the chain fails; no overflow or SDK read follows.
  failOnce(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, process(2, "Buffer_FillLevel"));
  std::uint32_t value = 0x5A5A5A5A;
  EXPECT_EQ(get(FG_CAMSTATUS_EXTENDED, 2, value), injectedStatus);
  EXPECT_EQ(value, 0xDEADBEEF);
  EXPECT_EQ(sdkCalls(), (std::vector<SdkCall>{{"get", process(2, "Buffer_FillLevel"), 0, 2}}));
}

TEST_F(OstrelStatusValues, NullValueIsRefusedWithoutAnyRead) {
  for (const std::int32_t id : {FG_DMASTATUS, FG_FILLLEVEL, FG_OVERFLOW, FG_CAMSTATUS_EXTENDED, FG_DIGIO_INPUT,
                                FG_MISSING_CAMERA_FRAME_RESPONSE, FG_TRIGGEROUT_STATS_PULSECOUNT}) {
    // Calls the export directly to pass a null value pointer.
    EXPECT_EQ(session->exports().getParameterWithType(session->handle(), id, nullptr, 0, PARAM_TYPE_UINT32),
              FGE_BAD_ARGUMENT)
        << id;
  }
  EXPECT_TRUE(sdkCalls().empty());
}

// Start-up, port by port: both outputs off, the queue held cleared, then the
// stored sources (PULSEGEN0, NOT_PULSEGEN0, NOT_PULSEGEN1) written.
std::vector<SdkCall> preparedOutputs(std::int32_t port) {
  // Nine writes per port in this order; the last six are the sources also written by the trigger
  // test's RA step.
  const auto p = static_cast<std::uint32_t>(port);
  return {{"set", triggerCam(port, "TriggerOutput_Select0_Select_Select"), 3, p},
          {"set", triggerCam(port, "TriggerOutput_Select1_Select_Select"), 3, p},
          {"set", triggerCam(port, "Generators_ClearQueuePulse_Mode"), 1, p},
          {"set", triggerCam(port, "TriggerCamera_SelectTriggerCamera_Select_Select"), 0, p},
          {"set", triggerCam(port, "TriggerCamera_SelectTriggerCamera_Polarity_Invert"), 0, p},
          {"set", triggerCam(port, "TriggerOutput_Select0_Select_Select"), 0, p},
          {"set", triggerCam(port, "TriggerOutput_Select0_Polarity_Invert"), 1, p},
          {"set", triggerCam(port, "TriggerOutput_Select1_Select_Select"), 1, p},
          {"set", triggerCam(port, "TriggerOutput_Select1_Polarity_Invert"), 1, p}};
}

class OstrelOutputStartUp : public ::testing::Test {
 protected:
  // Each test builds its own AppletSession, so velmsim is reset before and after it.
  void SetUp() override { velmsim_reset(); }
  void TearDown() override { velmsim_reset(); }
};

TEST_F(OstrelOutputStartUp, PreparesTheOutputsOfEveryPort) {
  AppletSession session(OSTREL_PATH, 1);
  ASSERT_EQ(session.startError(), FGE_OK);
  std::vector<SdkCall> expected;
  for (std::int32_t port = 0; port < 4; ++port) {
    const std::vector<SdkCall> prepared = preparedOutputs(port);
    expected.insert(expected.end(), prepared.begin(), prepared.end());
  }
  // Only writes are compared, ports 0 to 3 in order.
  EXPECT_EQ(sets(sdkCalls()), expected);
}

// The start-up reports nothing; the failed port is left after its first
// write, the other ports are prepared all the same.
TEST_F(OstrelOutputStartUp, FailureOnOnePortLeavesTheOtherPortsPrepared) {
  // Fails the first start-up write of port 0.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, triggerCam(0, "TriggerOutput_Select0_Select_Select"));
  AppletSession session(OSTREL_PATH, 1);
  // Start-up still reports FGE_OK and yields an object.
  ASSERT_EQ(session.startError(), FGE_OK);
  ASSERT_NE(session.object(), nullptr);
  std::vector<SdkCall> calls = sets(sdkCalls());
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().name, triggerCam(0, "TriggerOutput_Select0_Select_Select"));
  // With port 0's failed write removed, only the full preparation of ports 1 to 3 is left: port 0
  // writes nothing after its failure.
  calls.erase(calls.begin());
  std::vector<SdkCall> expected;
  for (std::int32_t port = 1; port < 4; ++port) {
    const std::vector<SdkCall> prepared = preparedOutputs(port);
    expected.insert(expected.end(), prepared.begin(), prepared.end());
  }
  EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace velm::test
