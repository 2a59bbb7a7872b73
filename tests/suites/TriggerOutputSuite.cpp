// The trigger outputs of every applet with a trigger, through the exports
// against the stand-ins: what each source code writes, sources stored while a
// port is stopped, the restart of pulse generation, statistics and event
// sources, the clears, the board's digital output, the monitoring flags of
// the one status word, the counts read from the hardware, and the start-up
// preparation of every port's outputs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/suites/TriggerSuiteSupport.h"

namespace velm::test {
namespace {

using namespace id;

using TriggerOutputSuite = TriggerSuite;
using DigitalOutputSuite = TriggerSuite;

// A parameter by its id and name, and the design parameter it reaches.
struct NamedParameter {
  std::int32_t id;
  const char* name;
  std::string parameter;
};

std::string placeName(std::int32_t place) {
  return place == 0 ? "FG_CAMERA_ACTION_COMMAND_SOURCE" : "FG_TRIGGEROUT_SELECT" + std::to_string(place - 1);
}

TEST_P(TriggerOutputSuite, EachSourceCodeWritesItsSelectAndInvert) {
  const std::int32_t port = portAt(2);
  const auto dma = static_cast<std::uint32_t>(port);
  for (std::int32_t place = 0; place < placeCount(); ++place) {
    for (const SourceCode& c : trigger().sourceCodes) {
      SCOPED_TRACE(where(port, placeName(place) + " := " + std::to_string(c.code)));
      velmsim_clearLog();
      ASSERT_EQ(set(sourceIdOf(place), c.code, port), FGE_OK);
      const std::vector<DesignCall> expected = {{"set", selectOf(port, place), c.select, dma},
                                                {"set", invertOf(port, place), c.inverted, dma}};
      EXPECT_EQ(designCalls(), expected);
      EXPECT_EQ(get(sourceIdOf(place), port), c.code);
    }
  }
}

TEST_P(TriggerOutputSuite, SourceCodesOutsideTheTableAreRefused) {
  for (std::int32_t place = 0; place < placeCount(); ++place) {
    for (const std::uint32_t code : trigger().refusedSourceCodes) {
      SCOPED_TRACE(where(1, placeName(place) + " := " + std::to_string(code)));
      EXPECT_EQ(set(sourceIdOf(place), code, 1), FGE_OUT_OF_RANGE);
      EXPECT_EQ(get(sourceIdOf(place), 1), trigger().startSources.at(static_cast<std::size_t>(place)));
    }
  }
  EXPECT_TRUE(designCalls().empty()) << where(1, "refused source codes");
}

// The select write is put back to what the board held: the start source's select.
TEST_P(TriggerOutputSuite, FailedInvertWriteKeepsTheStoredSourceAndPutsTheSelectBack) {
  const SourceCode& old = codeRow(trigger().startSources.at(1));
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, invertOf(0, 1));
  EXPECT_EQ(set(triggerOutSelect(0), 5, 0), injectedStatus) << where(0, "FG_TRIGGEROUT_SELECT0");
  EXPECT_EQ(get(triggerOutSelect(0), 0), trigger().startSources.at(1)) << where(0, "FG_TRIGGEROUT_SELECT0");
  const std::vector<DesignCall> expected = {{"set", selectOf(0, 1), codeRow(5).select, 0},
                                            {"set", invertOf(0, 1), 0, 0, injectedStatus},
                                            {"set", selectOf(0, 1), old.select, 0}};
  EXPECT_EQ(designCalls(true), expected) << where(0, "FG_TRIGGEROUT_SELECT0");
  EXPECT_EQ(designValue(selectOf(0, 1), 0), old.select) << where(0, "FG_TRIGGEROUT_SELECT0");
}

// While a port is in TS_ASYNC_STOP its sources are only stored; the trigger
// state machine writes them when the port becomes active.
TEST_P(TriggerOutputSuite, AsyncStoppedPortStoresSourcesUntilActiveAgain) {
  const std::int32_t port = portAt(3);
  const auto dma = static_cast<std::uint32_t>(port);
  ASSERT_EQ(set(FG_TRIGGERSTATE, asyncStop, port), FGE_OK);
  velmsim_clearLog();
  ASSERT_EQ(set(triggerOutSelect(1), 10, port), FGE_OK);
  EXPECT_EQ(get(triggerOutSelect(1), port), 10u) << where(port, "FG_TRIGGEROUT_SELECT1");
  EXPECT_TRUE(designCalls().empty()) << where(port, "FG_TRIGGEROUT_SELECT1");

  ASSERT_EQ(set(FG_TRIGGERSTATE, active, port), FGE_OK);
  const std::vector<DesignCall> writes = setsOf(designCalls());
  const std::vector<DesignCall> reapplied = {{"set", selectOf(port, 2), codeRow(10).select, dma},
                                             {"set", invertOf(port, 2), codeRow(10).inverted, dma}};
  EXPECT_NE(std::search(writes.begin(), writes.end(), reapplied.begin(), reapplied.end()), writes.end())
      << where(port, "FG_TRIGGEROUT_SELECT1");
}

// A stopped port of the generator mode that becomes active clears its
// missing-frame flag and every generator's downscaler, then restarts pulse
// generation: the frame rate's setter (its read-backs and its write) runs
// between the second and the third write of the restart.
TEST_P(TriggerOutputSuite, RestartAppliesTheFrameRateBetweenItsSecondAndThirdWrite) {
  const std::int32_t port = portAt(1);
  const auto dma = static_cast<std::uint32_t>(port);
  ASSERT_EQ(set(FG_TRIGGERSTATE, active, port), FGE_OK);
  std::vector<DesignCall> expected = {
      {"set", block("Monitoring_CheckForMissingFrame_Cam" + std::to_string(port) + "_ResetMissing_Mode"), 2, dma}};
  for (std::int32_t g = 0; g < trigger().generatorCount; ++g) {
    expected.push_back({"set", generator(port, g, "ClearDownscale_Mode"), 2, dma});
  }
  expected.push_back({"set", cam(port, "Generators_ClearQueuePulse_Mode"), 1, dma});
  expected.push_back({"set", cam(port, "Generators_EnableQueue_Select"), 0, dma});
  for (std::int32_t g = 0; g < trigger().generatorCount; ++g) {
    expected.push_back({"get", generator(port, g, "Delay_Delay"), 0, dma});
    expected.push_back({"get", generator(port, g, "Width_Width"), 0, dma});
  }
  // 8 Hz as the trigger block runs it.
  expected.push_back({"set", cam(port, "Generators_Generator_MinimumPeriod_Number"), 7812490, dma});
  expected.push_back({"set", cam(port, "PulseFormGenerators_Enable_Select"), 1, dma});
  expected.push_back({"set", cam(port, "Generators_ClearQueuePulse_Mode"), 0, dma});
  EXPECT_EQ(designCalls(), expected) << where(port, "FG_TRIGGERSTATE");
}

// The writes before the failing one stay: the queue is left held cleared.
TEST_P(TriggerOutputSuite, RestartFailingPartWayKeepsItsEarlierWrites) {
  const std::int32_t port = portAt(2);
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, cam(port, "PulseFormGenerators_Enable_Select"));
  EXPECT_EQ(set(FG_TRIGGERSTATE, active, port), injectedStatus) << where(port, "FG_TRIGGERSTATE");
  EXPECT_EQ(designValue(cam(port, "Generators_ClearQueuePulse_Mode"), port), 1u) << where(port, "FG_TRIGGERSTATE");
  EXPECT_EQ(designValue(cam(port, "Generators_EnableQueue_Select"), port), 0u) << where(port, "FG_TRIGGERSTATE");
  EXPECT_EQ(designValue(cam(port, "Generators_Generator_MinimumPeriod_Number"), port), 7812490u)
      << where(port, "FG_TRIGGERSTATE");
}

// Both take a pulse form generator of the port.
TEST_P(TriggerOutputSuite, StatisticsSourceAndOutputEventTakeAPulseFormGenerator) {
  const std::int32_t port = portAt(3);
  const auto dma = static_cast<std::uint32_t>(port);
  const auto beyond = static_cast<std::uint32_t>(trigger().generatorCount);
  struct Case {
    std::int32_t id;
    const char* name;
    const char* element;
  };
  const Case cases[] = {
      {FG_TRIGGEROUT_STATS_SOURCE, "FG_TRIGGEROUT_STATS_SOURCE", "OutputStatistics_Select_Select"},
      {FG_TRIGGER_OUTPUT_EVENT_SELECT, "FG_TRIGGER_OUTPUT_EVENT_SELECT", "OutputEvent_Select_Select"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(where(port, c.name));
    velmsim_clearLog();
    ASSERT_EQ(set(c.id, 1, port), FGE_OK);
    ASSERT_EQ(set(c.id, 0, port), FGE_OK);
    EXPECT_EQ(set(c.id, beyond, port), FGE_OUT_OF_RANGE);
    ASSERT_EQ(set(c.id, beyond - 1, port), FGE_OK);
    ASSERT_EQ(set(c.id, 1, port), FGE_OK);
    std::vector<DesignCall> expected = {{"set", cam(port, c.element), 1, dma}, {"set", cam(port, c.element), 0, dma}};
    expected.push_back({"set", cam(port, c.element), beyond - 1, dma});
    expected.push_back({"set", cam(port, c.element), 1, dma});
    EXPECT_EQ(designCalls(), expected);
    EXPECT_EQ(get(c.id, port), 1u);
    EXPECT_EQ(get(c.id, 0), 0u);
  }
}

TEST_P(TriggerOutputSuite, ClearsAcceptOnlyApplyAndPulseTwoEachTime) {
  const NamedParameter cases[] = {
      {FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR, "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR",
       block("Monitoring_ClearOverrideCam1_Mode")},
      {FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR, "FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR",
       cam(1, "OutputStatistics_ClearPulses_Mode")},
      {FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR, "FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR",
       block("Monitoring_ClearMissingFrame_Cam1_Mode")},
  };
  for (const NamedParameter& c : cases) {
    SCOPED_TRACE(where(1, c.name));
    velmsim_clearLog();
    EXPECT_EQ(set(c.id, 0, 1), FGE_OUT_OF_RANGE);
    EXPECT_EQ(set(c.id, 2, 1), FGE_OUT_OF_RANGE);
    ASSERT_EQ(set(c.id, 1, 1), FGE_OK);
    ASSERT_EQ(set(c.id, 1, 1), FGE_OK);
    const std::vector<DesignCall> expected = {{"set", c.parameter, 2, 1}, {"set", c.parameter, 2, 1}};
    EXPECT_EQ(designCalls(), expected);
    EXPECT_EQ(get(c.id, 1), 1u);
  }
}

// Port p owns bits 3p (period exceeded) and 3p + 2 (missing frame) of the
// one status word, which is read with the port's DMA index.
TEST_P(TriggerOutputSuite, MissingFrameFlagIsItsPortsBit) {
  struct Case {
    std::uint64_t word;
    std::uint32_t flags[4];
  };
  const Case cases[] = {
      {0x100, {0, 0, 1, 0}},  // port 2: bit 8
      {0x004, {1, 0, 0, 0}}, {0x020, {0, 1, 0, 0}}, {0x800, {0, 0, 0, 1}},
      {0x924, {1, 1, 1, 1}}, {0x6DB, {0, 0, 0, 0}},  // every other bit of the four ports
  };
  for (const Case& c : cases) {
    for (std::int32_t port = 0; port < profile().portCount; ++port) {
      SCOPED_TRACE(where(port, "FG_MISSING_CAMERA_FRAME_RESPONSE, word " + std::to_string(c.word)));
      const auto dma = static_cast<std::uint32_t>(port);
      preset(queueStatus(), dma, c.word);
      velmsim_clearLog();
      EXPECT_EQ(get(FG_MISSING_CAMERA_FRAME_RESPONSE, port), c.flags[port]);
      EXPECT_EQ(designCalls(), (std::vector<DesignCall>{{"get", queueStatus(), 0, dma}}));
    }
  }
}

// In the generator mode (the start mode) the flag is 0 without a read.
TEST_P(TriggerOutputSuite, ExceededPeriodFlagIsZeroInGeneratorModeWithoutARead) {
  for (std::int32_t port = 0; port < profile().portCount; ++port) {
    preset(queueStatus(), static_cast<std::uint32_t>(port), 0x249);
    EXPECT_EQ(get(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, port), 0u) << where(port, "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS");
  }
  EXPECT_TRUE(designCalls().empty()) << where("FG_TRIGGER_EXCEEDED_PERIOD_LIMITS");
}

TEST_P(TriggerOutputSuite, ExceededPeriodFlagIsItsPortsBitInExternalMode) {
  const std::int32_t port = portAt(2);
  const auto dma = static_cast<std::uint32_t>(port);
  const std::uint64_t own = std::uint64_t{1} << (3 * port);
  ASSERT_EQ(set(FG_AREATRIGGERMODE, externalMode, port), FGE_OK);
  struct Case {
    std::uint64_t word;
    std::uint32_t flag;
  };
  // Its own bit; the port's missing-frame bit; every bit up to the port's but its own; all.
  const Case cases[] = {{own, 1}, {own << 2, 0}, {((own << 3) - 1) & ~own, 0}, {0xFFFFFFFF, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(where(port, "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, word " + std::to_string(c.word)));
    preset(queueStatus(), dma, c.word);
    velmsim_clearLog();
    EXPECT_EQ(get(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, port), c.flag);
    EXPECT_EQ(designCalls(), (std::vector<DesignCall>{{"get", queueStatus(), 0, dma}}));
  }
}

// A synchronized port's flag means nothing: 0 with its bit set.
TEST_P(TriggerOutputSuite, ExceededPeriodFlagIsZeroOnASynchronizedPort) {
  const std::int32_t port = trigger().synchronizedPorts.back();
  ASSERT_EQ(set(FG_AREATRIGGERMODE, synchronizedMode, port), FGE_OK);
  ASSERT_EQ(set(FG_AREATRIGGERMODE, externalMode, 0), FGE_OK);
  for (std::int32_t p = 0; p < profile().portCount; ++p) {
    preset(queueStatus(), static_cast<std::uint32_t>(p), 0xFFF);
  }
  EXPECT_EQ(get(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, 0), 1u) << where(0, "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS");
  EXPECT_EQ(get(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, port), 0u) << where(port, "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS");
}

TEST_P(TriggerOutputSuite, CountsAndInputAreReadIntoTheCallersValue) {
  struct Case {
    std::int32_t id;
    const char* name;
    std::string parameter;
    std::int32_t port;
    std::uint32_t value;
  };
  const Case cases[] = {
      {FG_CAMERA_ACTION_COMMAND_PENDING_COUNT, "FG_CAMERA_ACTION_COMMAND_PENDING_COUNT",
       cam(1, "TriggerCamera_ActionCommand_PendingActionCmdCount"), 1, 17},
      {FG_TRIGGEROUT_STATS_PULSECOUNT, "FG_TRIGGEROUT_STATS_PULSECOUNT",
       cam(portAt(3), "OutputStatistics_ReadPulses_Status"), portAt(3), 4000000000u},
      // One input status for every port; only the DMA index differs.
      {FG_DIGIO_INPUT, "FG_DIGIO_INPUT", inputStatus(), portAt(2), 0xA5},
      {FG_DIGIO_INPUT, "FG_DIGIO_INPUT", inputStatus(), 0, 0x5A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(where(c.port, c.name));
    const auto dma = static_cast<std::uint32_t>(c.port);
    preset(c.parameter, dma, c.value);
    velmsim_clearLog();
    EXPECT_EQ(get(c.id, c.port), c.value);
    EXPECT_EQ(designCalls(), (std::vector<DesignCall>{{"get", c.parameter, 0, dma}}));
  }
}

TEST_P(TriggerOutputSuite, FailedReadsAreReported) {
  const NamedParameter cases[] = {
      {FG_MISSING_CAMERA_FRAME_RESPONSE, "FG_MISSING_CAMERA_FRAME_RESPONSE", queueStatus()},
      {FG_DIGIO_INPUT, "FG_DIGIO_INPUT", inputStatus()},
      {FG_TRIGGEROUT_STATS_PULSECOUNT, "FG_TRIGGEROUT_STATS_PULSECOUNT", cam(1, "OutputStatistics_ReadPulses_Status")},
      {FG_CAMERA_ACTION_COMMAND_PENDING_COUNT, "FG_CAMERA_ACTION_COMMAND_PENDING_COUNT",
       cam(1, "TriggerCamera_ActionCommand_PendingActionCmdCount")},
  };
  for (const NamedParameter& c : cases) {
    failOnce(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, c.parameter);
    std::uint32_t value = 0;
    EXPECT_EQ(get(c.id, 1, value), injectedStatus) << where(1, c.name);
    velmsim_clearFailures();
  }
}

// Start-up, port by port: every output off, the queue held cleared, then the
// stored sources written.
class OutputStartUpSuite : public TriggerSuite {
 protected:
  void SetUp() override { AppletSuite::SetUp(); }

  std::vector<DesignCall> prepared(std::int32_t port) const { return callsOfLabels("OFF R0 RA", port); }
  // Starts the applet without the defaults, the stand-ins' log kept.
  void startKeepingTheLog() { applet = std::make_unique<StartedApplet>(profile().path, 1); }
};

TEST_P(OutputStartUpSuite, PreparesTheOutputsOfEveryPort) {
  startKeepingTheLog();
  std::vector<DesignCall> expected;
  for (std::int32_t port = 0; port < profile().portCount; ++port) {
    const std::vector<DesignCall> calls = prepared(port);
    expected.insert(expected.end(), calls.begin(), calls.end());
  }
  EXPECT_EQ(setsOf(designCalls()), expected) << where("start-up");
}

// The start-up reports nothing; the failed port is left after its failed
// write, the other ports are prepared all the same.
TEST_P(OutputStartUpSuite, FailureOnOnePortLeavesTheOtherPortsPrepared) {
  for (std::int32_t output = 0; output < trigger().outputCount; ++output) {
    SCOPED_TRACE(where(0, "start-up, output " + std::to_string(output) + "'s select failing"));
    applet.reset();
    velmsim_reset();
    failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, selectOf(0, 1 + output));
    startKeepingTheLog();
    std::vector<DesignCall> expected = callsOfLabel("OFF", 0);
    expected.resize(static_cast<std::size_t>(output) + 1);
    expected.back().value = 0;
    expected.back().status = injectedStatus;
    for (std::int32_t port = 1; port < profile().portCount; ++port) {
      const std::vector<DesignCall> calls = prepared(port);
      expected.insert(expected.end(), calls.begin(), calls.end());
    }
    EXPECT_EQ(setsOf(designCalls(true)), expected);
  }
}

TEST_P(DigitalOutputSuite, DrivesItsLinesAtTheConstantLevelWhateverThePort) {
  const std::vector<DigitalOutputLine>& lines = trigger().digitalOutputLines;
  const std::uint64_t level = trigger().constantLevelSelect;
  const std::uint32_t top = (1u << lines.size()) - 1;
  // The writes carry the setting port's DMA index.
  const auto writes = [&](std::uint32_t value, std::int32_t port) {
    std::vector<DesignCall> calls;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::int32_t place = 1 + lines[i].output;
      calls.push_back({"set", selectOf(lines[i].port, place), level, static_cast<std::uint32_t>(port)});
      calls.push_back({"set", invertOf(lines[i].port, place), (value >> i) & 1u, static_cast<std::uint32_t>(port)});
    }
    return calls;
  };
  const std::int32_t other = portAt(2);
  ASSERT_EQ(set(FG_DIGIO_OUTPUT, 2, 0), FGE_OK);
  EXPECT_EQ(designCalls(), writes(2, 0)) << where(0, "FG_DIGIO_OUTPUT");
  EXPECT_EQ(get(FG_DIGIO_OUTPUT, 0), 2u) << where(0, "FG_DIGIO_OUTPUT");
  EXPECT_EQ(get(FG_DIGIO_OUTPUT, other), trigger().digitalOutputStart) << where(other, "FG_DIGIO_OUTPUT");
  // The lines' ports keep their own selections.
  for (const DigitalOutputLine& line : lines) {
    EXPECT_EQ(get(triggerOutSelect(line.output), line.port),
              trigger().startSources.at(static_cast<std::size_t>(1 + line.output)))
        << where(line.port, placeName(1 + line.output));
  }

  velmsim_clearLog();
  ASSERT_EQ(set(FG_DIGIO_OUTPUT, 1, other), FGE_OK);
  EXPECT_EQ(designCalls(), writes(1, other)) << where(other, "FG_DIGIO_OUTPUT");
  EXPECT_EQ(get(FG_DIGIO_OUTPUT, other), 1u) << where(other, "FG_DIGIO_OUTPUT");
  EXPECT_EQ(get(FG_DIGIO_OUTPUT, 0), 2u) << where(0, "FG_DIGIO_OUTPUT");

  velmsim_clearLog();
  EXPECT_EQ(set(FG_DIGIO_OUTPUT, top + 1, 0), FGE_OUT_OF_RANGE) << where(0, "FG_DIGIO_OUTPUT");
  EXPECT_EQ(set(FG_DIGIO_OUTPUT, 0xFFFFFFFFu, 0), FGE_OUT_OF_RANGE) << where(0, "FG_DIGIO_OUTPUT");
  EXPECT_TRUE(designCalls().empty()) << where(0, "FG_DIGIO_OUTPUT");
  EXPECT_EQ(get(FG_DIGIO_OUTPUT, 0), 2u) << where(0, "FG_DIGIO_OUTPUT");
}

// Set on the first line's port with the second line's select failing: the
// first line's writes are put back, last first, to what that port's start-up
// left there with its DMA index, its own start source. The failing write is
// logged with the value 0.
TEST_P(DigitalOutputSuite, FailedWriteKeepsThePortsValue) {
  const std::vector<DigitalOutputLine>& lines = trigger().digitalOutputLines;
  ASSERT_GE(lines.size(), 2u) << where("digital output lines");
  const std::int32_t port = lines[0].port;
  const auto dma = static_cast<std::uint32_t>(port);
  const std::uint64_t level = trigger().constantLevelSelect;
  const SourceCode& own = codeRow(trigger().startSources.at(static_cast<std::size_t>(1 + lines[0].output)));
  const std::string select0 = selectOf(lines[0].port, 1 + lines[0].output);
  const std::string invert0 = invertOf(lines[0].port, 1 + lines[0].output);
  const std::string select1 = selectOf(lines[1].port, 1 + lines[1].output);
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, select1);
  EXPECT_EQ(set(FG_DIGIO_OUTPUT, 0, port), injectedStatus) << where(port, "FG_DIGIO_OUTPUT");
  EXPECT_EQ(get(FG_DIGIO_OUTPUT, port), trigger().digitalOutputStart) << where(port, "FG_DIGIO_OUTPUT");
  const std::vector<DesignCall> expected = {{"set", select0, level, dma},
                                            {"set", invert0, 0, dma},
                                            {"set", select1, 0, dma},
                                            {"set", invert0, own.inverted, dma},
                                            {"set", select0, own.select, dma}};
  EXPECT_EQ(designCalls(), expected) << where(port, "FG_DIGIO_OUTPUT");
}

VELM_SUITE_OVER_PROFILES(TriggerOutputSuite, hasTrigger);
VELM_SUITE_OVER_PROFILES(OutputStartUpSuite, hasTrigger);
VELM_SUITE_OVER_PROFILES(DigitalOutputSuite, [](const AppletProfile& p) {
  return p.trigger != nullptr && p.trigger->digitalOutputLines.size() >= 2;
});

}  // namespace
}  // namespace velm::test
