// The operations on a port's trigger unit over a small layer of the test's
// own: a record per port and design parameters that log in order and fail on
// request. The frame rate's setter is a step of the log, so its place among
// the writes shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "applets/common/TriggerOutputs.h"
#include "framework/ErrorStatus.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"

namespace {

using namespace velm::kit;

// Keys the unit writes through the binding below; each maps to a name in parameterNames, so a log
// entry shows which binding field produced the write.
enum class Parameter {
  select0,
  invert0,
  select1,
  invert1,
  clearQueue,
  enableQueue,
  generatorsEnable,
  selectExternal,
  slaveMode,
  resetMissing,
  clearDownscale0,
  clearDownscale1,
  triggerDownscaleClear,
  generatorDownscaleClear,
};

// Design::write looks names up with at(), which would throw std::out_of_range for an unlisted key,
// so every enumerator must have an entry here.
const std::map<Parameter, std::string> parameterNames = {
    {Parameter::select0, "select0"},
    {Parameter::invert0, "invert0"},
    {Parameter::select1, "select1"},
    {Parameter::invert1, "invert1"},
    {Parameter::clearQueue, "clearQueue"},
    {Parameter::enableQueue, "enableQueue"},
    {Parameter::generatorsEnable, "generatorsEnable"},
    {Parameter::selectExternal, "selectExternal"},
    {Parameter::slaveMode, "slaveMode"},
    {Parameter::resetMissing, "resetMissing"},
    {Parameter::clearDownscale0, "clearDownscale0"},
    {Parameter::clearDownscale1, "clearDownscale1"},
    {Parameter::triggerDownscaleClear, "triggerDownscaleClear"},
    {Parameter::generatorDownscaleClear, "generatorDownscaleClear"},
};

// Default contents of each port's record. With the decodings below, source 6 gives select 0
// inverted 1 and source 7 gives select 1 inverted 1, which is where the last four writes of
// preparedPort0 and preparedPort1 come from. State 2 lets the sources be written.
struct Record {
  std::uint32_t state = 2;
  std::uint32_t source0 = 6;
  std::uint32_t source1 = 7;
};

// A code the tests can recognise when it comes back through codeOf, set apart from the FGE_ codes
// they also expect.
constexpr std::int32_t injected = -4711;

// Records every write and step as text in call order; failures maps a log position to the code
// thrown there.
struct Design {
  std::vector<std::string> log;
  // Fails the write at this position of the log (counted from 0).
  std::map<std::size_t, std::int32_t> failures;

  // Entries read "port name = value", e.g. "1 select1 = 3".
  void write(Parameter parameter, std::int32_t port, std::uint32_t value) {
    step(std::to_string(port) + " " + parameterNames.at(parameter) + " = " + std::to_string(value));
  }
  // The entry is logged before any injected failure is thrown, so a failed write still shows in
  // the log, as AFailedInvertWriteLeavesTheSelect expects.
  void step(const std::string& text) {
    const std::size_t position = log.size();
    log.push_back(text);
    if (const auto failure = failures.find(position); failure != failures.end()) {
      // codeOf recovers the code by catching an int.
      velm::throwError(failure->second);
    }
  }
};

// What TriggerUnit sees of a port: its cached record, the design and the frame-rate setter.
// records has three slots, so only ports 0 to 2 are valid; cache does no bound check.
struct Layer {
  Record records[3];
  Design design;

  Record& cache(std::int32_t port) { return records[port]; }
  Design& hardware() { return design; }
  // Logged as a step so its place among the writes shows, and it can be made to fail like any
  // write.
  void reapplyTriggerFrameRate(std::int32_t port) { design.step(std::to_string(port) + " frame rate"); }
};

using Unit = TriggerUnit<Layer, Record, Parameter>;

// Code 9 decodes but is refused.
constexpr EnumEntry accepted[] = {
    {.displayName = "A", .value = 0, .symbolName = "A"},
    {.displayName = "B", .value = 5, .symbolName = "B"},
    {.displayName = "C", .value = 6, .symbolName = "C"},
    {.displayName = "D", .value = 7, .symbolName = "D"},
};
// Code 9 has a decoding row but is missing from accepted, so it decodes yet writeStoredSource
// refuses it.
constexpr TriggerSourceDecoding decodings[] = {
    {.code = 0, .select = 0, .inverted = 0}, {.code = 5, .select = 3, .inverted = 1},
    {.code = 6, .select = 0, .inverted = 1}, {.code = 7, .select = 1, .inverted = 1},
    {.code = 9, .select = 3, .inverted = 1},
};
// Each entry ties a stored source member of Record to the select and invert parameters written for
// it.
constexpr Unit::Multiplexer multiplexers[] = {
    {.parameterId = 11,
     .source = &Record::source0,
     .selectParameter = Parameter::select0,
     .invertParameter = Parameter::invert0},
    {.parameterId = 12,
     .source = &Record::source1,
     .selectParameter = Parameter::select1,
     .invertParameter = Parameter::invert1},
};
// Disabling writes constantLevelSelect (3) to each of these selects and writes no invert.
constexpr Parameter disabled[] = {Parameter::select0, Parameter::select1};
// Written in this order; the first failure ends the sequence.
constexpr Parameter clears[] = {Parameter::resetMissing, Parameter::clearDownscale0, Parameter::clearDownscale1};

constexpr Unit::Binding unit{
    .acceptedSources = accepted,
    .decodings = decodings,
    .triggerState = &Record::state,
    .multiplexers = multiplexers,
    .disabledOutputs = disabled,
    .constantLevelSelect = 3,
    .clearQueuePulse = Parameter::clearQueue,
    .enableQueue = Parameter::enableQueue,
    .pulseFormGeneratorsEnable = Parameter::generatorsEnable,
    .selectExternal = Parameter::selectExternal,
    .slaveMode = Parameter::slaveMode,
    .missingAndDownscaleClears = clears,
    .triggerDownscaleClear = Parameter::triggerDownscaleClear,
    .generatorDownscaleClear = Parameter::generatorDownscaleClear,
};

// Runs the operation and returns the int it throws, or 0 if it returns normally; exceptions of
// other types pass through.
std::int32_t codeOf(auto&& operation) {
  try {
    operation();
  } catch (int code) {
    return code;
  }
  return 0;
}

using Log = std::vector<std::string>;

// Codes with no row (1, 12 and -1 here) decode to select 0, not inverted, rather than failing.
TEST(TriggerSourceDecoding, CodesWithoutARowSelectInputZeroNotInverted) {
  EXPECT_EQ(decodeTriggerSource(decodings, 7).select, 1u);
  EXPECT_EQ(decodeTriggerSource(decodings, 7).inverted, 1u);
  for (const std::int32_t code : {1, 12, -1}) {
    EXPECT_EQ(decodeTriggerSource(decodings, code).select, 0u) << code;
    EXPECT_EQ(decodeTriggerSource(decodings, code).inverted, 0u) << code;
  }
}

// A stored source written again (the state machine's steps, the start-up).
TEST(TriggerUnit, AStoredSourceIsWrittenSelectThenInvert) {
  Layer layer;
  // Source 5 decodes to select 3, inverted 1.
  layer.records[1].source1 = 5;
  Unit::writeStoredSource(layer, 1, unit, multiplexers[1]);
  EXPECT_EQ(layer.design.log, (Log{"1 select1 = 3", "1 invert1 = 1"}));
}

// Only a loaded file can leave a code the port does not accept.
TEST(TriggerUnit, AStoredSourceTheApplicationRefusesWritesNothing) {
  Layer layer;
  // 9 decodes but is not accepted, and 0xFFFFFFFF neither decodes nor is accepted; both are
  // refused before any write, so the log stays empty.
  for (const std::uint32_t code : {9u, 0xFFFFFFFFu}) {
    layer.records[0].source0 = code;
    EXPECT_EQ(codeOf([&] { Unit::writeStoredSource(layer, 0, unit, multiplexers[0]); }), FGE_OUT_OF_RANGE) << code;
  }
  EXPECT_TRUE(layer.design.log.empty());
}

TEST(TriggerUnit, AFailedInvertWriteLeavesTheSelect) {
  Layer layer;
  layer.records[0].source0 = 5;
  // Position 1 is the invert write; the select at position 0 is already written and stays.
  layer.design.failures[1] = injected;
  EXPECT_EQ(codeOf([&] { Unit::writeStoredSource(layer, 0, unit, multiplexers[0]); }), injected);
  EXPECT_EQ(layer.design.log, (Log{"0 select0 = 3", "0 invert0 = 1"}));
}

// In TS_ASYNC_STOP a source is only stored; enabling the outputs once the
// port runs again writes every stored source.
TEST(TriggerUnit, AsyncStoppedPortWritesItsSourcesWhenEnabledAgain) {
  Layer layer;
  layer.records[2].state = TS_ASYNC_STOP;
  layer.records[2].source1 = 0;
  Unit::setOutputsEnabled(layer, 2, unit, true);
  EXPECT_TRUE(layer.design.log.empty());

  // Once the state is 0 both sources are written: source0 keeps its default 6 (select 0, inverted
  // 1) and source1 is 0 (select 0, not inverted).
  layer.records[2].state = 0;
  Unit::setOutputsEnabled(layer, 2, unit, true);
  EXPECT_EQ(layer.design.log, (Log{"2 select0 = 0", "2 invert0 = 1", "2 select1 = 0", "2 invert1 = 0"}));
}

TEST(TriggerUnit, DisablingParksTheOutputsAtTheConstantLevel) {
  Layer layer;
  // Only the selects of disabledOutputs are written; the inverts keep whatever they held.
  Unit::setOutputsEnabled(layer, 1, unit, false);
  EXPECT_EQ(layer.design.log, (Log{"1 select0 = 3", "1 select1 = 3"}));
}

TEST(TriggerUnit, RestartsWriteTheirStepsWithTheFrameRateBetweenSecondAndThird) {
  struct Case {
    const char* name;
    void (*run)(Layer&);
    Log expected;
  };
  // Holding writes only clearQueue = 1. The restart and the queued restart differ only in the
  // value written to enableQueue (0 or 1).
  const Case cases[] = {
      {"hold", [](Layer& l) { Unit::restartPulseGeneration(l, 1, unit, false); }, {"1 clearQueue = 1"}},
      {"restart",
       [](Layer& l) { Unit::restartPulseGeneration(l, 1, unit, true); },
       {"1 clearQueue = 1", "1 enableQueue = 0", "1 frame rate", "1 generatorsEnable = 1", "1 clearQueue = 0"}},
      {"queued",
       [](Layer& l) { Unit::restartPulseGenerationQueued(l, 1, unit); },
       {"1 clearQueue = 1", "1 enableQueue = 1", "1 frame rate", "1 generatorsEnable = 1", "1 clearQueue = 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layer layer;
    c.run(layer);
    EXPECT_EQ(layer.design.log, c.expected);
  }
}

// A refused frame rate ends the restart: the queue stays held cleared.
TEST(TriggerUnit, RestartEndsAtTheFirstFailureAndKeepsEarlierWrites) {
  Layer layer;
  // Position 2 is the frame-rate step, the third entry of a full restart.
  layer.design.failures[2] = FGE_PULSE_TIMING_CONFLICT;
  EXPECT_EQ(codeOf([&] { Unit::restartPulseGeneration(layer, 0, unit, true); }), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(layer.design.log, (Log{"0 clearQueue = 1", "0 enableQueue = 0", "0 frame rate"}));
}

TEST(TriggerUnit, ClearsAndSwitchesWriteTheirParameters) {
  Layer layer;
  // Each clear and switch writes exactly one parameter, in call order, and the clears of
  // clearMissingAndDownscales come in the order of missingAndDownscaleClears.
  Unit::clearMissingAndDownscales(layer, 2, unit);
  Unit::clearTriggerDownscale(layer, 2, unit);
  Unit::clearGeneratorDownscale(layer, 2, unit);
  Unit::setSelectExternal(layer, 2, unit, true);
  Unit::setSelectExternal(layer, 2, unit, false);
  Unit::setSlaveMode(layer, 2, unit, true);
  Unit::setPulseFormGeneratorsEnable(layer, 2, unit, false);
  EXPECT_EQ(layer.design.log,
            (Log{"2 resetMissing = 2", "2 clearDownscale0 = 2", "2 clearDownscale1 = 2", "2 triggerDownscaleClear = 2",
                 "2 generatorDownscaleClear = 2", "2 selectExternal = 1", "2 selectExternal = 0", "2 slaveMode = 1",
                 "2 generatorsEnable = 0"}));
}

TEST(TriggerUnit, ClearingMissingAndDownscalesStopsAtTheFirstFailure) {
  Layer layer;
  // Position 1 is clearDownscale0, so clearDownscale1 is never written.
  layer.design.failures[1] = injected;
  EXPECT_EQ(codeOf([&] { Unit::clearMissingAndDownscales(layer, 0, unit); }), injected);
  EXPECT_EQ(layer.design.log, (Log{"0 resetMissing = 2", "0 clearDownscale0 = 2"}));
}

// A prepared port: both selects parked at 3, the queue held cleared, then the default sources 6
// and 7 written select-then-invert.
const Log preparedPort0 = {"0 select0 = 3", "0 select1 = 3", "0 clearQueue = 1", "0 select0 = 0",
                           "0 invert0 = 1", "0 select1 = 1", "0 invert1 = 1"};
const Log preparedPort1 = {"1 select0 = 3", "1 select1 = 3", "1 clearQueue = 1", "1 select0 = 0",
                           "1 invert0 = 1", "1 select1 = 1", "1 invert1 = 1"};

TEST(TriggerUnit, StartUpPreparesEveryPortInOrder) {
  Layer layer;
  // Prepares ports 0 and 1 in order; port 2 is left untouched.
  Unit::initOutputs(layer, 2, unit);
  Log expected = preparedPort0;
  expected.insert(expected.end(), preparedPort1.begin(), preparedPort1.end());
  EXPECT_EQ(layer.design.log, expected);
}

// A port whose preparation fails keeps what was written; the next port is
// prepared all the same, and nothing reaches the caller.
TEST(TriggerUnit, StartUpFailureOnOnePortLeavesTheLaterPortsPrepared) {
  Layer layer;
  // The very first write of port 0 fails, so port 0 stops after it. Port 1 is still prepared in
  // full, and initOutputs returns without throwing.
  layer.design.failures[0] = injected;
  Unit::initOutputs(layer, 2, unit);
  Log expected = {"0 select0 = 3"};
  expected.insert(expected.end(), preparedPort1.begin(), preparedPort1.end());
  EXPECT_EQ(layer.design.log, expected);
}

}  // namespace
