// The trigger input of every applet with a trigger, through the exports
// against the stand-ins: debounce, sources and polarity, the input's
// downscale, statistics, pulse multiplication, the queue's event levels, and
// the put-back of multi-write sets that fail part way.

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/suites/TriggerSuiteSupport.h"

namespace velm::test {
namespace {

using namespace id;

using TriggerInputSuite = TriggerSuite;

// The cases imply a step of 0.048 µs rounded to the nearest count: 1.0 / 0.048 = 20.83 gives 21
// steps, read back as 21 × 0.048 = 1.008, and 0.12 / 0.048 = 2.5 rounds up to 3 steps, read back
// as 0.144. The accepted range runs from 2 steps (0.096) to 63 steps (3.024).
TEST_P(TriggerInputSuite, DebounceWritesRoundedStepsAndReadsThemBack) {
  struct Case {
    double microseconds;
    std::uint64_t steps;
    double readBack;
  };
  const Case cases[] = {{0.096, 2, 0.096}, {1.0, 21, 1.008}, {0.12, 3, 0.144}, {3.024, 63, 3.024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(where(0, "FG_TRIGGERIN_DEBOUNCE := " + std::to_string(c.microseconds)));
    EXPECT_EQ(setDouble(FG_TRIGGERIN_DEBOUNCE, c.microseconds), FGE_OK);
    EXPECT_EQ(designValue(debounce(), 0), c.steps);
    EXPECT_DOUBLE_EQ(getDouble(FG_TRIGGERIN_DEBOUNCE), c.readBack);
  }
  // The log is cleared here so that the emptiness check below covers only the refused writes.
  velmsim_clearLog();
  // The range is checked on the microseconds, not on the rounded steps: 0.095 / 0.048 = 1.98 would
  // round to 2 steps yet is refused, and NaN and infinity are refused as well.
  for (const double refused : {0.095, 3.025, nan, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(where(0, "FG_TRIGGERIN_DEBOUNCE := " + std::to_string(refused)));
    EXPECT_EQ(setDouble(FG_TRIGGERIN_DEBOUNCE, refused), FGE_OUT_OF_RANGE);
  }
  EXPECT_TRUE(designCalls().empty()) << where(0, "FG_TRIGGERIN_DEBOUNCE");
  // A refused write leaves the last accepted value in place, which is 3.024 from the final case of
  // the first loop.
  EXPECT_DOUBLE_EQ(getDouble(FG_TRIGGERIN_DEBOUNCE), 3.024) << where(0, "FG_TRIGGERIN_DEBOUNCE");
}

// Every port writes and reads the one design parameter, each with its own
// DMA index; the stand-in keeps a value per DMA index, so what one port wrote
// is not what another port reads here.
TEST_P(TriggerInputSuite, DebounceIsOneDesignParameterForAllPorts) {
  const std::int32_t last = portAt(3);
  ASSERT_EQ(setDouble(FG_TRIGGERIN_DEBOUNCE, 1.0, 0), FGE_OK);
  ASSERT_EQ(setDouble(FG_TRIGGERIN_DEBOUNCE, 2.0, last), FGE_OK);
  // 2.0 / 0.048 = 41.67 rounds to 42 steps, which read back as 42 × 0.048 = 2.016. The get is
  // logged below, so the value comes from the board and not from a cache.
  EXPECT_DOUBLE_EQ(getDouble(FG_TRIGGERIN_DEBOUNCE, last), 2.016) << where(last, "FG_TRIGGERIN_DEBOUNCE");
  const auto dma = static_cast<std::uint32_t>(last);
  // Both writes go to the same debounce() parameter, each carrying the DMA index of its port. Gets
  // appear in the log with the value 0 whatever the board holds.
  const std::vector<DesignCall> expected = {
      {"set", debounce(), 21, 0}, {"set", debounce(), 42, dma}, {"get", debounce(), 0, dma}};
  EXPECT_EQ(designCalls(), expected) << where(last, "FG_TRIGGERIN_DEBOUNCE");
}

TEST_P(TriggerInputSuite, SourcesAndPolarityAcceptTheirTableRows) {
  const std::int32_t port = portAt(2);
  // The highest accepted source is the last row of the profile's source table, so top + 1 is the
  // first value refused.
  const std::uint32_t top = trigger().inputSourceCount - 1;
  // The bypass case uses 5 when the table has that many rows and otherwise the top row, so it
  // always names a row that exists.
  const std::uint32_t bypass = std::min<std::uint32_t>(5, top);
  struct Case {
    std::int32_t id;
    const char* name;
    std::uint32_t value;
    std::int32_t result;
  };
  const Case cases[] = {
      {FG_TRIGGERIN_SRC, "FG_TRIGGERIN_SRC", top, FGE_OK},
      {FG_TRIGGERIN_SRC, "FG_TRIGGERIN_SRC", top + 1, FGE_OUT_OF_RANGE},
      {FG_TRIGGERIN_POLARITY, "FG_TRIGGERIN_POLARITY", 1, FGE_OK},
      {FG_TRIGGERIN_POLARITY, "FG_TRIGGERIN_POLARITY", 2, FGE_OUT_OF_RANGE},
      {FG_TRIGGERIN_BYPASS_SRC, "FG_TRIGGERIN_BYPASS_SRC", bypass, FGE_OK},
      {FG_TRIGGERIN_BYPASS_SRC, "FG_TRIGGERIN_BYPASS_SRC", top + 1, FGE_OUT_OF_RANGE},
  };
  for (const Case& c : cases) {
    // Refused writes must not reach the design, which the call list below confirms by holding only
    // the three accepted values.
    EXPECT_EQ(set(c.id, c.value, port), c.result) << where(port, c.name) << " := " << c.value;
  }
  const auto dma = static_cast<std::uint32_t>(port);
  const std::vector<DesignCall> expected = {
      {"set", cam(port, "InputSelect_Select_Select"), top, dma},
      {"set", cam(port, "InputSelect_Polarity_Invert"), 1, dma},
      {"set", cam(port, "InputSelect_BypassSelect_Select"), bypass, dma},
  };
  EXPECT_EQ(designCalls(), expected) << where(port, "trigger input");
  EXPECT_EQ(get(FG_TRIGGERIN_SRC, port), top) << where(port, "FG_TRIGGERIN_SRC");
  EXPECT_EQ(get(FG_TRIGGERIN_POLARITY, port), 1u) << where(port, "FG_TRIGGERIN_POLARITY");
  EXPECT_EQ(get(FG_TRIGGERIN_BYPASS_SRC, port), bypass) << where(port, "FG_TRIGGERIN_BYPASS_SRC");
  // Port 0's source was never written, so it still reads 0.
  EXPECT_EQ(get(FG_TRIGGERIN_SRC, 0), 0u) << where(0, "FG_TRIGGERIN_SRC");
}

// The phase must stay below the downscale, so each write is checked against the other value
// currently held on the same port.
TEST_P(TriggerInputSuite, InputDownscaleAndPhaseBoundEachOtherOnTheirNodes) {
  const std::int32_t port = portAt(1);
  const std::uint32_t maximum = trigger().inputDownscaleMaximum;
  struct Case {
    std::int32_t id;
    std::uint32_t value;
    std::int32_t result;
  };
  // In sequence, from downscale 1 and phase 0.
  std::vector<Case> cases = {{FG_TRIGGERIN_DOWNSCALE, 0, FGE_OUT_OF_RANGE}};
  // maximum + 1 would wrap to 0 when the maximum is the largest uint32, so that case is added only
  // when it is a distinct value.
  if (maximum < std::numeric_limits<std::uint32_t>::max()) {
    cases.push_back({FG_TRIGGERIN_DOWNSCALE, maximum + 1, FGE_OUT_OF_RANGE});
  }
  // Traced: phase 1 is refused while the downscale is 1. With downscale 8, phase 3 is taken.
  // Downscale 3 is then refused because it does not exceed phase 3, and 4 is the smallest that
  // does. Phase 4 is refused once the downscale is 4.
  cases.insert(cases.end(), {
                                {FG_TRIGGERIN_DOWNSCALE, maximum, FGE_OK},
                                {FG_TRIGGERIN_DOWNSCALE, 1, FGE_OK},
                                {FG_TRIGGERIN_DOWNSCALE_PHASE, 1, FGE_OUT_OF_RANGE},
                                {FG_TRIGGERIN_DOWNSCALE, 8, FGE_OK},
                                {FG_TRIGGERIN_DOWNSCALE_PHASE, 3, FGE_OK},
                                {FG_TRIGGERIN_DOWNSCALE, 3, FGE_OUT_OF_RANGE},
                                {FG_TRIGGERIN_DOWNSCALE, 4, FGE_OK},
                                {FG_TRIGGERIN_DOWNSCALE_PHASE, 4, FGE_OUT_OF_RANGE},
                            });
  for (const Case& c : cases) {
    EXPECT_EQ(set(c.id, c.value, port), c.result)
        << where(port, c.id == FG_TRIGGERIN_DOWNSCALE ? "FG_TRIGGERIN_DOWNSCALE" : "FG_TRIGGERIN_DOWNSCALE_PHASE")
        << " := " << c.value;
  }
  // The node holds 4, the last downscale accepted, even though 3 was refused in between.
  EXPECT_EQ(designValue(cam(port, "Downscale_Downscale_Downscale"), port), 4u) << where(port, "FG_TRIGGERIN_DOWNSCALE");
  // The phase goes to the hardware counted from 1.
  EXPECT_EQ(designValue(cam(port, "Downscale_Downscale_SelectedPulse"), port), 4u)
      << where(port, "FG_TRIGGERIN_DOWNSCALE_PHASE");
  // The node bounds follow the pair: the phase maximum is downscale − 1 = 3 and the downscale
  // minimum is phase + 1 = 4, while the downscale maximum stays at the profile's value.
  expectMaximum(port, FG_TRIGGERIN_DOWNSCALE_PHASE, 3, where(port, "FG_TRIGGERIN_DOWNSCALE_PHASE"));
  expectMinimum(port, FG_TRIGGERIN_DOWNSCALE, 4, where(port, "FG_TRIGGERIN_DOWNSCALE"));
  expectMaximum(port, FG_TRIGGERIN_DOWNSCALE, maximum, where(port, "FG_TRIGGERIN_DOWNSCALE"));
  // Port 0's nodes are untouched.
  expectMinimum(0, FG_TRIGGERIN_DOWNSCALE, 1, where(0, "FG_TRIGGERIN_DOWNSCALE"));
}

// Both clears accept only the value 1. The pulse-count clear writes 2 to its mode node each time,
// while the min/max clear reads its node and then writes the other value.
TEST_P(TriggerInputSuite, StatisticsClearsAreCommands) {
  EXPECT_EQ(set(FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, 0), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, 1), FGE_OK);
  EXPECT_EQ(set(FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, 1), FGE_OK);
  EXPECT_EQ(set(FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, 2), FGE_OUT_OF_RANGE);
  // The min/max clear toggles what it reads: 0 before the first.
  EXPECT_EQ(set(FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, 1), FGE_OK);
  EXPECT_EQ(set(FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, 1), FGE_OK);
  const std::string clearPulses = cam(0, "InputStatistics_ClearPulses_Mode");
  const std::string clearMinMax = cam(0, "InputStatistics_ClearMinMax_Value");
  // Gets are logged with the value 0, so the toggle shows only in the sets: the first set writes 1
  // and the second writes 0, because the second read returned the 1 written before.
  const std::vector<DesignCall> expected = {
      {"set", clearPulses, 2, 0}, {"set", clearPulses, 2, 0}, {"get", clearMinMax, 0, 0},
      {"set", clearMinMax, 1, 0}, {"get", clearMinMax, 0, 0}, {"set", clearMinMax, 0, 0},
  };
  EXPECT_EQ(designCalls(), expected) << where(0, "statistics clears");
  // The pulse-count clear reads back the last value accepted, 1.
  EXPECT_EQ(get(FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR), 1u) << where(0, "FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR");
}

TEST_P(TriggerInputSuite, StatisticsReadTheHardwareOnEveryGet) {
  const std::int32_t port = portAt(3);
  // These presets are what the board reports, and each get below reads its node anew.
  preset(cam(port, "InputStatistics_ReadPulses_Status"), port, 12345);
  preset(cam(port, "InputStatistics_ReadPeriod_Status"), port, 62500);
  preset(cam(port, "InputStatistics_ReadMax_Status"), port, 1);
  EXPECT_EQ(get(FG_TRIGGERIN_STATS_PULSECOUNT, port), 12345u) << where(port, "FG_TRIGGERIN_STATS_PULSECOUNT");
  // A period count of 62500 gives exactly 1000 Hz, so the cases put the frequency at 62 500 000
  // divided by the period.
  EXPECT_EQ(getDouble(FG_TRIGGERIN_STATS_FREQUENCY, port), 1000.0) << where(port, "FG_TRIGGERIN_STATS_FREQUENCY");
  // The lowest frequency is that of the longest period.
  EXPECT_EQ(getDouble(FG_TRIGGERIN_STATS_MINFREQUENCY, port), 62499999.999999993)
      << where(port, "FG_TRIGGERIN_STATS_MINFREQUENCY");
  // No period measured yet: 0 Hz, not infinity.
  EXPECT_EQ(getDouble(FG_TRIGGERIN_STATS_MAXFREQUENCY, port), 0.0) << where(port, "FG_TRIGGERIN_STATS_MAXFREQUENCY");
  // The raw export is called here so that the output pointer can be passed as null, which is
  // refused with FGE_BAD_ARGUMENT.
  AppletSession& session = applet->started();
  const auto dma = static_cast<std::uint32_t>(port);
  EXPECT_EQ(session.exports().getParameterWithType(session.handle(), FG_TRIGGERIN_STATS_FREQUENCY, nullptr, dma,
                                                   PARAM_TYPE_DOUBLE),
            FGE_BAD_ARGUMENT)
      << where(port, "FG_TRIGGERIN_STATS_FREQUENCY");
  // Only the period read is made to fail, and the frequency get must pass the injected status
  // through instead of a value.
  failOnce(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, cam(port, "InputStatistics_ReadPeriod_Status"));
  double unused = 0.0;
  EXPECT_EQ(session.exports().getParameterWithType(session.handle(), FG_TRIGGERIN_STATS_FREQUENCY, &unused, dma,
                                                   PARAM_TYPE_DOUBLE),
            injectedStatus)
      << where(port, "FG_TRIGGERIN_STATS_FREQUENCY");
}

// Pulse multiplication accepts 1 to 65535. Growing from 1 to 5 writes the downscale before the
// selected pulse, and shrinking from 5 to 2 writes the selected pulse first, so the selected pulse
// never exceeds the downscale on the board. Each set ends with a write of 2 to the clear node.
TEST_P(TriggerInputSuite, MultiplyPulsesKeepsTheSelectedPulseWithinTheDownscale) {
  EXPECT_EQ(set(FG_TRIGGER_MULTIPLY_PULSES, 0), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(FG_TRIGGER_MULTIPLY_PULSES, 65536), FGE_OUT_OF_RANGE);
  ASSERT_EQ(set(FG_TRIGGER_MULTIPLY_PULSES, 5), FGE_OK);
  ASSERT_EQ(set(FG_TRIGGER_MULTIPLY_PULSES, 2), FGE_OK);
  const std::string downscale = cam(0, "Generators_Sequence_Downscale");
  const std::string selected = cam(0, "Generators_Sequence_SelectedPulse");
  const std::string clear = cam(0, "Generators_ClearDownscale_Mode");
  const std::vector<DesignCall> expected = {
      {"set", downscale, 5, 0}, {"set", selected, 5, 0},  {"set", clear, 2, 0},
      {"set", selected, 2, 0},  {"set", downscale, 2, 0}, {"set", clear, 2, 0},
  };
  EXPECT_EQ(designCalls(), expected) << where(0, "FG_TRIGGER_MULTIPLY_PULSES");
}

TEST_P(TriggerInputSuite, FailedWriteRestoresTheCachedValueAndPutsBackEarlierWrites) {
  // The third write, the clear, fails. The object still reads the previous 1, and the two writes
  // before the clear are put back to 1.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, cam(0, "Generators_ClearDownscale_Mode"));
  EXPECT_EQ(set(FG_TRIGGER_MULTIPLY_PULSES, 5), injectedStatus) << where(0, "FG_TRIGGER_MULTIPLY_PULSES");
  EXPECT_EQ(get(FG_TRIGGER_MULTIPLY_PULSES), 1u) << where(0, "FG_TRIGGER_MULTIPLY_PULSES");
  EXPECT_EQ(designValue(cam(0, "Generators_Sequence_Downscale"), 0), 1u) << where(0, "FG_TRIGGER_MULTIPLY_PULSES");
  EXPECT_EQ(designValue(cam(0, "Generators_Sequence_SelectedPulse"), 0), 1u) << where(0, "FG_TRIGGER_MULTIPLY_PULSES");
}

// The trigger sets that write more than once, with their nth write failing:
// the writes before it are put back, last first, each to what the board held
// for it with that DMA index, and the object reads the old value. When the
// board refuses every put-back too, the object reads the new value, the last
// one the board took.
TEST_P(TriggerInputSuite, MultiWriteSetsPutBackWhatTheyWroteBeforeAFailure) {
  const std::string downscale = cam(0, "Generators_Sequence_Downscale");
  const std::string selected = cam(0, "Generators_Sequence_SelectedPulse");
  const std::string clear = cam(0, "Generators_ClearDownscale_Mode");
  // The value a board node must hold after the case, for one DMA index.
  struct Held {
    std::string name;
    std::uint32_t dma;
    std::uint64_t value;
  };
  // Growing the multiplication from 2 to 5 writes downscale, selected pulse, then clear, and a
  // failure at write n puts back the n − 1 writes before it in reverse. Failing at write 1
  // therefore logs one write, and failing at write 3 logs five. Shrinking from 5 to 2 writes the
  // selected pulse first, so its put-back writes 5. With refused 2, both put-backs fail and log 0,
  // so the board keeps 5 and the object reads 5.
  struct Case {
    std::string what;
    // Set first, on the set's port.
    std::vector<std::pair<std::int32_t, std::uint32_t>> before;
    std::int32_t id;
    std::int32_t port;
    std::uint32_t value;
    // The set's nth write fails, and so do the `refused` writes after it.
    std::uint32_t failingWrite;
    std::uint32_t refused;
    std::vector<DesignCall> writes;
    std::uint32_t readBack;
    std::vector<Held> board;
  };
  // The failing write is logged with the value 0: the stand-in takes nothing
  // of it.
  std::vector<Case> cases = {
      {"pulse multiplication growing, downscale fails",
       {{FG_TRIGGER_MULTIPLY_PULSES, 2}},
       FG_TRIGGER_MULTIPLY_PULSES,
       0,
       5,
       1,
       0,
       {{"set", downscale, 0, 0}},
       2,
       {{downscale, 0, 2}, {selected, 0, 2}}},
      {"pulse multiplication growing, selected pulse fails",
       {{FG_TRIGGER_MULTIPLY_PULSES, 2}},
       FG_TRIGGER_MULTIPLY_PULSES,
       0,
       5,
       2,
       0,
       {{"set", downscale, 5, 0}, {"set", selected, 0, 0}, {"set", downscale, 2, 0}},
       2,
       {{downscale, 0, 2}, {selected, 0, 2}}},
      {"pulse multiplication growing, clear fails",
       {{FG_TRIGGER_MULTIPLY_PULSES, 2}},
       FG_TRIGGER_MULTIPLY_PULSES,
       0,
       5,
       3,
       0,
       {{"set", downscale, 5, 0},
        {"set", selected, 5, 0},
        {"set", clear, 0, 0},
        {"set", selected, 2, 0},
        {"set", downscale, 2, 0}},
       2,
       {{downscale, 0, 2}, {selected, 0, 2}}},
      {"pulse multiplication shrinking, downscale fails",
       {{FG_TRIGGER_MULTIPLY_PULSES, 5}},
       FG_TRIGGER_MULTIPLY_PULSES,
       0,
       2,
       2,
       0,
       {{"set", selected, 2, 0}, {"set", downscale, 0, 0}, {"set", selected, 5, 0}},
       5,
       {{downscale, 0, 5}, {selected, 0, 5}}},
      {"pulse multiplication, clear and both put-backs refused",
       {{FG_TRIGGER_MULTIPLY_PULSES, 2}},
       FG_TRIGGER_MULTIPLY_PULSES,
       0,
       5,
       3,
       2,
       {{"set", downscale, 5, 0},
        {"set", selected, 5, 0},
        {"set", clear, 0, 0},
        {"set", selected, 0, 0},
        {"set", downscale, 0, 0}},
       5,
       {{downscale, 0, 5}, {selected, 0, 5}}},
  };
  // Output 1 to VCC, the constant level inverted; the start source's select
  // goes back.
  {
    // An output's place is its index plus 1, so output 1 is at place 2. The old row is the start
    // source of place 2: after the failing invert, the select goes back to that row's select and
    // the object reads that source.
    const SourceCode& vcc = codeRow(5);
    const SourceCode& old = codeRow(trigger().startSources.at(2));
    cases.push_back({"output select, invert fails",
                     {},
                     triggerOutSelect(1),
                     0,
                     5,
                     2,
                     0,
                     {{"set", selectOf(0, 2), vcc.select, 0},
                      {"set", invertOf(0, 2), 0, 0},
                      {"set", selectOf(0, 2), old.select, 0}},
                     trigger().startSources.at(2),
                     {{selectOf(0, 2), 0, old.select}, {invertOf(0, 2), 0, old.inverted}}});
  }
  // The digital output cases need two lines, and profiles with fewer lines leave them out.
  const std::vector<DigitalOutputLine>& lines = trigger().digitalOutputLines;
  if (lines.size() >= 2) {
    // The output of the first line, its select and invert on its own port.
    const std::int32_t linePort = lines[0].port;
    const auto dma = static_cast<std::uint32_t>(linePort);
    const std::string select0 = selectOf(lines[0].port, 1 + lines[0].output);
    const std::string invert0 = invertOf(lines[0].port, 1 + lines[0].output);
    const std::string select1 = selectOf(lines[1].port, 1 + lines[1].output);
    const std::string invert1 = invertOf(lines[1].port, 1 + lines[1].output);
    const std::uint64_t level = trigger().constantLevelSelect;
    // The object reads back the start source of the line's output place, even though the board's
    // select goes back to the constant level.
    const std::uint32_t startCode = trigger().startSources.at(static_cast<std::size_t>(1 + lines[0].output));
    const SourceCode& generator1 = codeRow(1);
    // The digital output parked the line's output at the constant level:
    // that is what the select goes back to, not the old code's select.
    cases.push_back({"output select of a digital output line, invert fails",
                     {{FG_DIGIO_OUTPUT, 0}},
                     triggerOutSelect(lines[0].output),
                     linePort,
                     1,
                     2,
                     0,
                     {{"set", select0, generator1.select, dma}, {"set", invert0, 0, dma}, {"set", select0, level, dma}},
                     startCode,
                     {{select0, dma, level}, {invert0, dma, 0}}});
    // From 3 (both lines high) to 0.
    const std::vector<Held> high = {{select0, 0, level}, {invert0, 0, 1}, {select1, 0, level}, {invert1, 0, 1}};
    cases.push_back({"digital output, first line's select fails",
                     {{FG_DIGIO_OUTPUT, 3}},
                     FG_DIGIO_OUTPUT,
                     0,
                     0,
                     1,
                     0,
                     {{"set", select0, 0, 0}},
                     3,
                     high});
    // The select was written with the level it already held, so putting it back writes that same
    // level again.
    cases.push_back({"digital output, first line's invert fails",
                     {{FG_DIGIO_OUTPUT, 3}},
                     FG_DIGIO_OUTPUT,
                     0,
                     0,
                     2,
                     0,
                     {{"set", select0, level, 0}, {"set", invert0, 0, 0}, {"set", select0, level, 0}},
                     3,
                     high});
    cases.push_back({"digital output, second line's select fails",
                     {{FG_DIGIO_OUTPUT, 3}},
                     FG_DIGIO_OUTPUT,
                     0,
                     0,
                     3,
                     0,
                     {{"set", select0, level, 0},
                      {"set", invert0, 0, 0},
                      {"set", select1, 0, 0},
                      {"set", invert0, 1, 0},
                      {"set", select0, level, 0}},
                     3,
                     high});
    // All four writes are logged, with the fourth failing, and the three before it are put back in
    // reverse: select1, then invert0, then select0.
    cases.push_back({"digital output, second line's invert fails",
                     {{FG_DIGIO_OUTPUT, 3}},
                     FG_DIGIO_OUTPUT,
                     0,
                     0,
                     4,
                     0,
                     {{"set", select0, level, 0},
                      {"set", invert0, 0, 0},
                      {"set", select1, level, 0},
                      {"set", invert1, 0, 0},
                      {"set", select1, level, 0},
                      {"set", invert0, 1, 0},
                      {"set", select0, level, 0}},
                     3,
                     high});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(where(c.port, c.what));
    // Each case starts from a restarted object, so that only its own before sets define what the
    // board holds.
    restart();
    for (const auto& [id, value] : c.before) {
      ASSERT_EQ(set(id, value, c.port), FGE_OK);
    }
    velmsim_clearLog();
    // The failure is armed after the before sets, so the nth write counts from the set under test.
    VelmsimFailure writes{};
    writes.function = VELMSIM_FN_SET_PARAMETER_WITH_TYPE;
    writes.nth = c.failingWrite;
    // The failure covers the failing write and the refused put-backs that come straight after it.
    writes.times = 1 + c.refused;
    writes.status = injectedStatus;
    ASSERT_EQ(velmsim_failCall(&writes), 0);
    EXPECT_EQ(set(c.id, c.value, c.port), injectedStatus);
    EXPECT_EQ(designCalls(), c.writes);
    EXPECT_EQ(get(c.id, c.port), c.readBack);
    for (const Held& held : c.board) {
      EXPECT_EQ(designValue(held.name, static_cast<std::int32_t>(held.dma)), held.value)
          << held.name << " (dma " << held.dma << ")";
    }
  }
}

// Each threshold accepts 2 to 2047. The off threshold is set to 2047 and then the on threshold to
// 2, which puts off above on, and both are accepted, so neither is checked against the other.
TEST_P(TriggerInputSuite, QueueEventLevelsAreNotComparedWithEachOther) {
  EXPECT_EQ(set(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, 1), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, 2048), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD, 1), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD, 2048), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD, 2047), FGE_OK);
  EXPECT_EQ(set(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, 2), FGE_OK);
  EXPECT_EQ(designValue(cam(0, "Hysteresis_OnLevel_Number"), 0), 2u)
      << where(0, "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD");
  EXPECT_EQ(designValue(cam(0, "Hysteresis_OffLevel_Number"), 0), 2047u)
      << where(0, "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD");
}

// Runs the suite once for each profile that hasTrigger selects.
VELM_SUITE_OVER_PROFILES(TriggerInputSuite, hasTrigger);

}  // namespace
}  // namespace velm::test
