// The trigger input, the frame rate and the pulse form generators of Ostrel
// through the exports against the stand-ins: the values that reach the
// design, their read-backs, the timing checks, the write orders and the
// published limits.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "tests/ostrel/OstrelSessionSupport.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {
namespace {

// FG_* ids.
constexpr std::int32_t FG_TRIGGER_FRAMESPERSECOND = 90;
// Each FG_* id is passed to set, setDouble, get, getDouble or node together with a port. The same
// port number is the DMA index that the resulting design calls carry.
constexpr std::int32_t FG_TRIGGERIN_SRC = 8110;
constexpr std::int32_t FG_TRIGGERIN_POLARITY = 8116;
constexpr std::int32_t FG_TRIGGERIN_DEBOUNCE = 300204;
constexpr std::int32_t FG_TRIGGERIN_DOWNSCALE = 300205;
constexpr std::int32_t FG_TRIGGERIN_DOWNSCALE_PHASE = 300206;
constexpr std::int32_t FG_TRIGGERIN_STATS_PULSECOUNT = 300207;
constexpr std::int32_t FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR = 300208;
constexpr std::int32_t FG_TRIGGERIN_STATS_FREQUENCY = 300209;
constexpr std::int32_t FG_TRIGGERIN_STATS_MINFREQUENCY = 300210;
constexpr std::int32_t FG_TRIGGERIN_STATS_MAXFREQUENCY = 300211;
constexpr std::int32_t FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR = 300212;
constexpr std::int32_t FG_TRIGGER_MULTIPLY_PULSES = 300213;
constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE = 300216;
constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE = 300217;
constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN0_DELAY = 300218;
constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN0_WIDTH = 300219;
constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE = 300220;
constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE = 300221;
constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN1_DELAY = 300222;
constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN1_WIDTH = 300223;
constexpr std::int32_t FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD = 300240;
constexpr std::int32_t FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD = 300241;
constexpr std::int32_t FG_TRIGGERIN_BYPASS_SRC = 300243;

// This is the lowest frame rate these tests accept, and it round-trips through the read-back. The
// slightly lower 0.0145 is refused.
constexpr double lowestRate = 0.01455191522836685;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The name carries no port number, unlike the names from triggerCam. Every port therefore
// addresses this one parameter, told apart only by the DMA index.
const std::string debounceName = "Device1_Process4_Trigger_TriggerInput_Debounce8_Prescale_Period";

// Builds the per-port design name, for example triggerCam(2, "X") gives
// "Device1_Process4_Trigger_TriggerCam2_X". Port 2's calls also carry DMA index 2.
std::string triggerCam(std::int32_t port, const std::string& element) {
  return "Device1_Process4_Trigger_TriggerCam" + std::to_string(port) + "_" + element;
}

// One logged design-parameter access. Comparing whole vectors of these checks the order, names,
// values and DMA indices of the writes in a single assertion.
struct DesignCall {
  std::string access;  // "set" or "get"
  std::string name;
  // For a "get" this is always 0, so expected lists compare only what was written.
  std::uint64_t value;
  std::uint32_t dma;
  bool operator==(const DesignCall&) const = default;
};

// gtest looks up PrintTo by argument-dependent lookup. It uses it to print mismatching DesignCall
// elements instead of raw bytes.
void PrintTo(const DesignCall& c, std::ostream* os) {
  *os << c.access << " " << c.name << " " << c.value << " (dma " << c.dma << ")";
}

// The design-parameter calls since the log was last cleared, values of reads
// left out.
std::vector<DesignCall> designCalls() {
  // Every other velmsim function in the log is skipped. Only typed parameter sets and gets count
  // as design calls.
  std::vector<DesignCall> calls;
  for (std::uint32_t i = 0; i < callCount(); ++i) {
    const VelmsimCall& c = call(i);
    if (c.function == VELMSIM_FN_SET_PARAMETER_WITH_TYPE) {
      // Every write to the design must be typed PARAM_TYPE_UINT32. A set of any other type fails
      // here, naming the parameter.
      EXPECT_EQ(c.type, PARAM_TYPE_UINT32) << c.name;
      calls.push_back({"set", c.name, c.value, c.dma});
    } else if (c.function == VELMSIM_FN_GET_PARAMETER_WITH_TYPE) {
      calls.push_back({"get", c.name, 0, c.dma});
    }
  }
  return calls;
}

using OstrelTrigger = OstrelSessionFixture;

TEST_F(OstrelTrigger, DebounceWritesRoundedStepsAndReadsThemBack) {
  struct Case {
    double microseconds;
    std::uint64_t steps;
    double readBack;
  };
  // The accepted range runs from 0.096 µs (2 steps) to 3.024 µs (63 steps).
  const Case cases[] = {{0.096, 2, 0.096}, {1.0, 21, 1.008}, {0.12, 3, 0.144}, {3.024, 63, 3.024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.microseconds);
    EXPECT_EQ(setDouble(FG_TRIGGERIN_DEBOUNCE, c.microseconds), FGE_OK);
    EXPECT_EQ(designValue(debounceName, 0), c.steps);
    EXPECT_DOUBLE_EQ(getDouble(FG_TRIGGERIN_DEBOUNCE), c.readBack);
  }
  velmsim_clearLog();
  for (const double refused : {0.095, 3.025, nan, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(setDouble(FG_TRIGGERIN_DEBOUNCE, refused), FGE_OUT_OF_RANGE);
  }
  EXPECT_TRUE(designCalls().empty());
  // None of the four refused sets changed the value. It still reads the last accepted 3.024.
  EXPECT_DOUBLE_EQ(getDouble(FG_TRIGGERIN_DEBOUNCE), 3.024);
}

// Every port writes and reads the one design parameter, each with its own
// DMA index; the stand-in keeps a value per DMA index, so what one port wrote
// is not what another port reads here.
TEST_F(OstrelTrigger, DebounceIsOneDesignParameterForAllPorts) {
  // 1.0 µs gives 21 steps and 2.0 µs gives 42 steps, since 2.0 / 0.048 ≈ 41.67. The second value
  // reads back as 42 × 0.048 = 2.016.
  ASSERT_EQ(setDouble(FG_TRIGGERIN_DEBOUNCE, 1.0, 0), FGE_OK);
  ASSERT_EQ(setDouble(FG_TRIGGERIN_DEBOUNCE, 2.0, 3), FGE_OK);
  EXPECT_DOUBLE_EQ(getDouble(FG_TRIGGERIN_DEBOUNCE, 3), 2.016);
  const std::vector<DesignCall> expected = {
      {"set", debounceName, 21, 0}, {"set", debounceName, 42, 3}, {"get", debounceName, 0, 3}};
  EXPECT_EQ(designCalls(), expected);
}

// The largest accepted value is 7 for the source and 1 for the polarity. For the bypass source, 5
// is accepted and 8 is refused. Only the accepted rows appear among the writes.
TEST_F(OstrelTrigger, SourcesAndPolarityAcceptTheirTableRows) {
  struct Case {
    std::int32_t id;
    std::uint32_t value;
    std::int32_t result;
  };
  const Case cases[] = {
      {FG_TRIGGERIN_SRC, 7, FGE_OK},          {FG_TRIGGERIN_SRC, 8, FGE_OUT_OF_RANGE},
      {FG_TRIGGERIN_POLARITY, 1, FGE_OK},     {FG_TRIGGERIN_POLARITY, 2, FGE_OUT_OF_RANGE},
      {FG_TRIGGERIN_BYPASS_SRC, 5, FGE_OK},   {FG_TRIGGERIN_BYPASS_SRC, 8, FGE_OUT_OF_RANGE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(set(c.id, c.value, 2), c.result) << c.id << " := " << c.value;
  }
  const std::vector<DesignCall> expected = {
      {"set", triggerCam(2, "InputSelect_Select_Select"), 7, 2},
      {"set", triggerCam(2, "InputSelect_Polarity_Invert"), 1, 2},
      {"set", triggerCam(2, "InputSelect_BypassSelect_Select"), 5, 2},
  };
  EXPECT_EQ(designCalls(), expected);
  EXPECT_EQ(get(FG_TRIGGERIN_SRC, 2), 7u);
  EXPECT_EQ(get(FG_TRIGGERIN_POLARITY, 2), 1u);
  EXPECT_EQ(get(FG_TRIGGERIN_BYPASS_SRC, 2), 5u);
  // Port 0 was never set and still reads 0. Port 2's writes went only to TriggerCam2 with DMA
  // index 2.
  EXPECT_EQ(get(FG_TRIGGERIN_SRC, 0), 0u);
}

// The phase must stay below the downscale. Each accepted write moves the limits on the other
// node's range.
TEST_F(OstrelTrigger, InputDownscaleAndPhaseBoundEachOtherOnTheirNodes) {
  struct Case {
    std::int32_t id;
    std::uint32_t value;
    std::int32_t result;
  };
  // In sequence on port 1, from downscale 1 and phase 0.
  const Case cases[] = {
      {FG_TRIGGERIN_DOWNSCALE, 0, FGE_OUT_OF_RANGE},
      {FG_TRIGGERIN_DOWNSCALE, 2147483648u, FGE_OUT_OF_RANGE},
      {FG_TRIGGERIN_DOWNSCALE, 2147483647u, FGE_OK},
      {FG_TRIGGERIN_DOWNSCALE, 1, FGE_OK},
      {FG_TRIGGERIN_DOWNSCALE_PHASE, 1, FGE_OUT_OF_RANGE},
      {FG_TRIGGERIN_DOWNSCALE, 8, FGE_OK},
      {FG_TRIGGERIN_DOWNSCALE_PHASE, 3, FGE_OK},
      {FG_TRIGGERIN_DOWNSCALE, 3, FGE_OUT_OF_RANGE},
      {FG_TRIGGERIN_DOWNSCALE, 4, FGE_OK},
      {FG_TRIGGERIN_DOWNSCALE_PHASE, 4, FGE_OUT_OF_RANGE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(set(c.id, c.value, 1), c.result) << c.id << " := " << c.value;
  }
  // After 8, phase 3 and the refused 3, the accepted downscale 4 is what the hardware holds.
  EXPECT_EQ(designValue(triggerCam(1, "Downscale_Downscale_Downscale"), 1), 4u);
  // The phase goes to the hardware counted from 1.
  EXPECT_EQ(designValue(triggerCam(1, "Downscale_Downscale_SelectedPulse"), 1), 4u);
  // The phase's maximum is downscale − 1, which is 4 − 1 = 3. The downscale's minimum is phase +
  // 1, which is 3 + 1 = 4.
  EXPECT_EQ(node(1, FG_TRIGGERIN_DOWNSCALE_PHASE).uintRange.max, 3u);
  EXPECT_EQ(node(1, FG_TRIGGERIN_DOWNSCALE).uintRange.min, 4u);
  // Port 0's nodes are untouched.
  EXPECT_EQ(node(0, FG_TRIGGERIN_DOWNSCALE).uintRange.min, 1u);
}

// Only 1 is accepted by either clear. Each pulse-count clear writes Mode 2 again, even when
// repeated.
TEST_F(OstrelTrigger, StatisticsClearsAreCommands) {
  EXPECT_EQ(set(FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, 0), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, 1), FGE_OK);
  EXPECT_EQ(set(FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, 1), FGE_OK);
  EXPECT_EQ(set(FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, 2), FGE_OUT_OF_RANGE);
  // The min/max clear toggles what it reads: 0 before the first.
  EXPECT_EQ(set(FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, 1), FGE_OK);
  // The first accepted clear read 0 and wrote 1. This second one reads the 1 back and writes 0, so
  // each clear flips the bit the hardware sees.
  EXPECT_EQ(set(FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, 1), FGE_OK);
  const std::string clearPulses = triggerCam(0, "InputStatistics_ClearPulses_Mode");
  const std::string clearMinMax = triggerCam(0, "InputStatistics_ClearMinMax_Value");
  const std::vector<DesignCall> expected = {
      {"set", clearPulses, 2, 0}, {"set", clearPulses, 2, 0}, {"get", clearMinMax, 0, 0},
      {"set", clearMinMax, 1, 0}, {"get", clearMinMax, 0, 0}, {"set", clearMinMax, 0, 0},
  };
  EXPECT_EQ(designCalls(), expected);
  // The pulse-count clear reads back the 1 it was given, not the hardware's Mode value.
  EXPECT_EQ(get(FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR), 1u);
}

// Each statistics get reads its status parameter from the design. Nothing is cached, so a failure
// on that read reaches the caller.
TEST_F(OstrelTrigger, StatisticsReadTheHardwareOnEveryGet) {
  preset(triggerCam(3, "InputStatistics_ReadPulses_Status"), 3, 12345);
  preset(triggerCam(3, "InputStatistics_ReadPeriod_Status"), 3, 62500);
  preset(triggerCam(3, "InputStatistics_ReadMax_Status"), 3, 1);
  EXPECT_EQ(get(FG_TRIGGERIN_STATS_PULSECOUNT, 3), 12345u);
  // A period of 62500 ticks reads as 1000 Hz. That fits a 62.5 MHz count, since 62 500 000 / 62
  // 500 = 1000.
  EXPECT_EQ(getDouble(FG_TRIGGERIN_STATS_FREQUENCY, 3), 1000.0);
  // The lowest frequency is that of the longest period.
  EXPECT_EQ(getDouble(FG_TRIGGERIN_STATS_MINFREQUENCY, 3), 62499999.999999993);
  // No period measured yet: 0 Hz, not infinity.
  EXPECT_EQ(getDouble(FG_TRIGGERIN_STATS_MAXFREQUENCY, 3), 0.0);
  // `unused` only gives the failing call a valid destination. Its value is never checked.
  double unused = 0.0;
  // A null value pointer is refused with FGE_BAD_ARGUMENT before any design read.
  EXPECT_EQ(session->exports().getParameterWithType(session->handle(), FG_TRIGGERIN_STATS_FREQUENCY, nullptr, 3,
                                                    PARAM_TYPE_DOUBLE),
            FGE_BAD_ARGUMENT);
  // The failed period read's status comes back unchanged as the get's result.
  failOnce(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, triggerCam(3, "InputStatistics_ReadPeriod_Status"));
  EXPECT_EQ(session->exports().getParameterWithType(session->handle(), FG_TRIGGERIN_STATS_FREQUENCY, &unused, 3,
                                                    PARAM_TYPE_DOUBLE),
            injectedStatus);
}

// Accepted values run from 1 to 65535. A growing value writes Downscale before SelectedPulse, and
// a shrinking one writes SelectedPulse first. Either way, SelectedPulse never exceeds Downscale
// between the two writes, and both orders end with ClearDownscale Mode 2.
TEST_F(OstrelTrigger, MultiplyPulsesKeepsTheSelectedPulseWithinTheDownscale) {
  EXPECT_EQ(set(FG_TRIGGER_MULTIPLY_PULSES, 0), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(FG_TRIGGER_MULTIPLY_PULSES, 65536), FGE_OUT_OF_RANGE);
  ASSERT_EQ(set(FG_TRIGGER_MULTIPLY_PULSES, 5), FGE_OK);
  ASSERT_EQ(set(FG_TRIGGER_MULTIPLY_PULSES, 2), FGE_OK);
  const std::string downscale = triggerCam(0, "Generators_Sequence_Downscale");
  const std::string selected = triggerCam(0, "Generators_Sequence_SelectedPulse");
  const std::string clear = triggerCam(0, "Generators_ClearDownscale_Mode");
  const std::vector<DesignCall> expected = {
      {"set", downscale, 5, 0}, {"set", selected, 5, 0}, {"set", clear, 2, 0},
      {"set", selected, 2, 0},  {"set", downscale, 2, 0}, {"set", clear, 2, 0},
  };
  EXPECT_EQ(designCalls(), expected);
}

// Going from 1 to 5, the third write (the clear) fails. Downscale and SelectedPulse, already at 5,
// are written back to 1, and the object still reads 1.
TEST_F(OstrelTrigger, FailedWriteRestoresTheCachedValueAndPutsBackEarlierWrites) {
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, triggerCam(0, "Generators_ClearDownscale_Mode"));
  EXPECT_EQ(set(FG_TRIGGER_MULTIPLY_PULSES, 5), injectedStatus);
  EXPECT_EQ(get(FG_TRIGGER_MULTIPLY_PULSES), 1u);
  EXPECT_EQ(designValue(triggerCam(0, "Generators_Sequence_Downscale"), 0), 1u);
  EXPECT_EQ(designValue(triggerCam(0, "Generators_Sequence_SelectedPulse"), 0), 1u);
}

// The trigger sets that write more than once, with their nth write failing:
// the writes before it are put back, last first, each to what the board held
// for it with that DMA index, and the object reads the old value. When the
// board refuses every put-back too, the object reads the new value, the last
// one the board took.
TEST_F(OstrelTrigger, MultiWriteSetsPutBackWhatTheyWroteBeforeAFailure) {
  // Both ids are local to this test. FG_DIGIO_OUTPUT drives output 1 of TriggerCam1 and
  // TriggerCam3 (the "lines"), each through a select and an invert.
  constexpr std::int32_t FG_TRIGGEROUT_SELECT1 = 300233;
  constexpr std::int32_t FG_DIGIO_OUTPUT = 14020;
  const std::string downscale = triggerCam(0, "Generators_Sequence_Downscale");
  const std::string selected = triggerCam(0, "Generators_Sequence_SelectedPulse");
  const std::string clear = triggerCam(0, "Generators_ClearDownscale_Mode");
  const auto select1 = [](std::int32_t port) { return triggerCam(port, "TriggerOutput_Select1_Select_Select"); };
  const auto invert1 = [](std::int32_t port) { return triggerCam(port, "TriggerOutput_Select1_Polarity_Invert"); };
  // An expected design value after the failed set, looked up by name and DMA index.
  struct Held {
    std::string name;
    std::uint32_t dma;
    std::uint64_t value;
  };
  struct Case {
    const char* what;
    // Set first, on the set's port.
    std::vector<std::pair<std::int32_t, std::uint32_t>> before;
    // The set under test, made on `port`.
    std::int32_t id;
    std::uint32_t port;
    std::uint32_t value;
    // The set's nth write fails, and so do the `refused` writes after it.
    std::uint32_t failingWrite;
    std::uint32_t refused;
    // The whole expected log of the failed set: its writes up to the failure, then its put-backs
    // in reverse order.
    std::vector<DesignCall> writes;
    // What get(id, port) returns afterwards. This is the old value unless every put-back was
    // refused.
    std::uint32_t readBack;
    std::vector<Held> board;
  };
  // The failing write is logged with the value 0: the stand-in takes nothing
  // of it.
  const Case cases[] = {
      {"pulse multiplication growing, downscale fails", {{FG_TRIGGER_MULTIPLY_PULSES, 2}},
       FG_TRIGGER_MULTIPLY_PULSES, 0, 5, 1, 0, {{"set", downscale, 0, 0}}, 2, {{downscale, 0, 2}, {selected, 0, 2}}},
      {"pulse multiplication growing, selected pulse fails", {{FG_TRIGGER_MULTIPLY_PULSES, 2}},
       FG_TRIGGER_MULTIPLY_PULSES, 0, 5, 2, 0,
       {{"set", downscale, 5, 0}, {"set", selected, 0, 0}, {"set", downscale, 2, 0}}, 2,
       {{downscale, 0, 2}, {selected, 0, 2}}},
      {"pulse multiplication growing, clear fails", {{FG_TRIGGER_MULTIPLY_PULSES, 2}}, FG_TRIGGER_MULTIPLY_PULSES, 0,
       5, 3, 0,
       {{"set", downscale, 5, 0}, {"set", selected, 5, 0}, {"set", clear, 0, 0}, {"set", selected, 2, 0},
        {"set", downscale, 2, 0}},
       2, {{downscale, 0, 2}, {selected, 0, 2}}},
      {"pulse multiplication shrinking, downscale fails", {{FG_TRIGGER_MULTIPLY_PULSES, 5}},
       FG_TRIGGER_MULTIPLY_PULSES, 0, 2, 2, 0,
       {{"set", selected, 2, 0}, {"set", downscale, 0, 0}, {"set", selected, 5, 0}}, 5,
       {{downscale, 0, 5}, {selected, 0, 5}}},
      {"pulse multiplication, clear and both put-backs refused", {{FG_TRIGGER_MULTIPLY_PULSES, 2}},
       FG_TRIGGER_MULTIPLY_PULSES, 0, 5, 3, 2,
       {{"set", downscale, 5, 0}, {"set", selected, 5, 0}, {"set", clear, 0, 0}, {"set", selected, 0, 0},
        {"set", downscale, 0, 0}},
       5, {{downscale, 0, 5}, {selected, 0, 5}}},
      // VCC is the constant level, inverted; the old NOT_PULSEGEN1 selects 1.
      {"output select, invert fails", {}, FG_TRIGGEROUT_SELECT1, 0, 5, 2, 0,
       {{"set", select1(0), 3, 0}, {"set", invert1(0), 0, 0}, {"set", select1(0), 1, 0}}, 7,
       {{select1(0), 0, 1}, {invert1(0), 0, 1}}},
      // The digital output parked port 1's output 1 at the constant level:
      // that is what the select goes back to, not the old code's select.
      {"output select of a digital output line, invert fails", {{FG_DIGIO_OUTPUT, 0}}, FG_TRIGGEROUT_SELECT1, 1, 1,
       2, 0, {{"set", select1(1), 1, 1}, {"set", invert1(1), 0, 1}, {"set", select1(1), 3, 1}}, 7,
       {{select1(1), 1, 3}, {invert1(1), 1, 0}}},
      // From 3 (both lines high) to 0.
      {"digital output, first line's select fails", {{FG_DIGIO_OUTPUT, 3}}, FG_DIGIO_OUTPUT, 0, 0, 1, 0,
       {{"set", select1(1), 0, 0}}, 3,
       {{select1(1), 0, 3}, {invert1(1), 0, 1}, {select1(3), 0, 3}, {invert1(3), 0, 1}}},
      {"digital output, first line's invert fails", {{FG_DIGIO_OUTPUT, 3}}, FG_DIGIO_OUTPUT, 0, 0, 2, 0,
       {{"set", select1(1), 3, 0}, {"set", invert1(1), 0, 0}, {"set", select1(1), 3, 0}}, 3,
       {{select1(1), 0, 3}, {invert1(1), 0, 1}, {select1(3), 0, 3}, {invert1(3), 0, 1}}},
      {"digital output, second line's select fails", {{FG_DIGIO_OUTPUT, 3}}, FG_DIGIO_OUTPUT, 0, 0, 3, 0,
       {{"set", select1(1), 3, 0}, {"set", invert1(1), 0, 0}, {"set", select1(3), 0, 0}, {"set", invert1(1), 1, 0},
        {"set", select1(1), 3, 0}},
       3, {{select1(1), 0, 3}, {invert1(1), 0, 1}, {select1(3), 0, 3}, {invert1(3), 0, 1}}},
      {"digital output, second line's invert fails", {{FG_DIGIO_OUTPUT, 3}}, FG_DIGIO_OUTPUT, 0, 0, 4, 0,
       {{"set", select1(1), 3, 0}, {"set", invert1(1), 0, 0}, {"set", select1(3), 3, 0}, {"set", invert1(3), 0, 0},
        {"set", select1(3), 3, 0}, {"set", invert1(1), 1, 0}, {"set", select1(1), 3, 0}},
       3, {{select1(1), 0, 3}, {invert1(1), 0, 1}, {select1(3), 0, 3}, {invert1(3), 0, 1}}},
  };
  // For example, the second case grows the pulse multiplication from 2 to 5. Downscale 5 succeeds,
  // SelectedPulse fails and is logged with 0, and only Downscale is put back to 2. The object then
  // reads 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh session. Failures and values left by the previous case cannot
    // leak into this one.
    restart();
    for (const auto& [id, value] : c.before) {
      ASSERT_EQ(set(id, value, c.port), FGE_OK);
    }
    // Writes made by `before` drop out of the log. `writes` then lists only the calls of the set
    // under test.
    velmsim_clearLog();
    VelmsimFailure writes{};
    writes.function = VELMSIM_FN_SET_PARAMETER_WITH_TYPE;
    // failingWrite counts the set's writes from 1. It is the same order the writes take in the
    // case's `writes` list.
    writes.nth = c.failingWrite;
    // The failing write plus the `refused` put-backs after it all fail. In the fifth case, times
    // is 3, so the clear and both put-backs fail, leaving Downscale and SelectedPulse at 5.
    writes.times = 1 + c.refused;
    writes.status = injectedStatus;
    ASSERT_EQ(velmsim_failCall(&writes), 0);
    EXPECT_EQ(set(c.id, c.value, c.port), injectedStatus);
    EXPECT_EQ(designCalls(), c.writes);
    EXPECT_EQ(get(c.id, c.port), c.readBack);
    for (const Held& held : c.board) {
      EXPECT_EQ(designValue(held.name, held.dma), held.value) << held.name << " (dma " << held.dma << ")";
    }
  }
}

// Both levels accept only 2 to 2047. The ON level 2 is taken even though the OFF level is already
// 2047, because neither level is checked against the other.
TEST_F(OstrelTrigger, QueueEventLevelsAreNotComparedWithEachOther) {
  EXPECT_EQ(set(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, 1), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, 2048), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD, 1), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD, 2048), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD, 2047), FGE_OK);
  EXPECT_EQ(set(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, 2), FGE_OK);
  EXPECT_EQ(designValue(triggerCam(0, "Hysteresis_OnLevel_Number"), 0), 2u);
  EXPECT_EQ(designValue(triggerCam(0, "Hysteresis_OffLevel_Number"), 0), 2047u);
}

// The frame rate is written as a MinimumPeriod count and read back from that count. Rates written
// at 8 and at 8.000000000000002 land on the same count 7812490.
TEST_F(OstrelTrigger, FrameRateWritesTheMinimumPeriodCount) {
  struct Case {
    double hz;
    std::uint64_t count;
    double readBack;
  };
  // Start values: delays and widths 0 in the hardware, so every rate fits.
  const Case cases[] = {
      {6250000.0, 1, 6250000.0},
      {8.0, 7812490, 8.000000000000002},
      {8.000000000000002, 7812490, 8.000000000000002},
      {lowestRate, 4294967287u, lowestRate},
  };
  const std::string minimumPeriod = triggerCam(2, "Generators_Generator_MinimumPeriod_Number");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, c.hz, 2), FGE_OK);
    EXPECT_EQ(designValue(minimumPeriod, 2), c.count);
    EXPECT_EQ(getDouble(FG_TRIGGER_FRAMESPERSECOND, 2), c.readBack);
  }
  // The lowest rate, read back, is accepted again.
  EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, getDouble(FG_TRIGGER_FRAMESPERSECOND, 2), 2), FGE_OK);
  for (const double refused : {6250000.000001, 0.0145, nan}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, refused, 2), FGE_OUT_OF_RANGE);
  }
  // Every refused rate left the last accepted one, lowestRate, in place.
  EXPECT_EQ(getDouble(FG_TRIGGER_FRAMESPERSECOND, 2), lowestRate);
}

// Before writing the count, the check reads delay then width of generator 0, then delay then width
// of generator 1. The write comes only after all four reads have succeeded.
TEST_F(OstrelTrigger, FrameRateCheckReadsBothGeneratorsDelayThenWidth) {
  ASSERT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, 100.0, 1), FGE_OK);
  const std::string generators = "PulseFormGenerators_PulseFormGenerator";
  const std::vector<DesignCall> expected = {
      {"get", triggerCam(1, generators + "0_Delay_Delay"), 0, 1},
      {"get", triggerCam(1, generators + "0_Width_Width"), 0, 1},
      {"get", triggerCam(1, generators + "1_Delay_Delay"), 0, 1},
      {"get", triggerCam(1, generators + "1_Width_Width"), 0, 1},
      {"set", triggerCam(1, "Generators_Generator_MinimumPeriod_Number"), 624991, 1},
  };
  EXPECT_EQ(designCalls(), expected);
}

TEST_F(OstrelTrigger, FrameRateMustLeaveRoomForThePulseForms) {
  // Generator 0 is given a 4000 µs width. This makes a 250 Hz period, also 4000 µs, too short to
  // hold it.
  ASSERT_EQ(setDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 4000.0), FGE_OK);
  velmsim_clearLog();
  // The refused rate keeps the start rate, which reads 8.000000000000002.
  EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, 250.0), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(getDouble(FG_TRIGGER_FRAMESPERSECOND), 8.000000000000002);
  // At 249.9 Hz the period is about 4001.6 µs, which leaves room for the 4000 µs width. The count
  // written is 250091.
  EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, 249.9), FGE_OK);
  EXPECT_EQ(designValue(triggerCam(0, "Generators_Generator_MinimumPeriod_Number"), 0), 250091u);
  // A failed read inside the check keeps the old rate.
  failOnce(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, triggerCam(0, "PulseFormGenerators_PulseFormGenerator1_Width_Width"));
  // The check's last read fails, so no count is written. The rate keeps reading the 249.9 written
  // before.
  EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, 100.0), injectedStatus);
  EXPECT_EQ(getDouble(FG_TRIGGER_FRAMESPERSECOND), 249.90000000000003);
}

// Widths and delays are held as ticks of 0.016 µs. The same 1.0176 µs becomes 64 ticks on
// generator 0 but 63 on generator 1, reading back 1.024 and 1.008. A 0.01 µs delay becomes 1 tick
// and reads 0.016.
TEST_F(OstrelTrigger, WidthsAndDelaysInTicks) {
  const std::string generator0 = triggerCam(0, "PulseFormGenerators_PulseFormGenerator0_");
  const std::string generator1 = triggerCam(0, "PulseFormGenerators_PulseFormGenerator1_");
  ASSERT_EQ(setDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 1.0176), FGE_OK);
  ASSERT_EQ(setDouble(FG_TRIGGER_PULSEFORMGEN1_WIDTH, 1.0176), FGE_OK);
  ASSERT_EQ(setDouble(FG_TRIGGER_PULSEFORMGEN1_DELAY, 0.01), FGE_OK);
  EXPECT_EQ(designValue(generator0 + "Width_Width", 0), 64u);
  EXPECT_EQ(designValue(generator1 + "Width_Width", 0), 63u);
  EXPECT_EQ(designValue(generator1 + "Delay_Delay", 0), 1u);
  EXPECT_DOUBLE_EQ(getDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH), 1.024);
  EXPECT_DOUBLE_EQ(getDouble(FG_TRIGGER_PULSEFORMGEN1_WIDTH), 1.008);
  EXPECT_DOUBLE_EQ(getDouble(FG_TRIGGER_PULSEFORMGEN1_DELAY), 0.016);
  // The width must be at least 1 µs. The delay must lie between 0 and 34000000 µs, and NaN is
  // refused.
  EXPECT_EQ(setDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 0.999), FGE_OUT_OF_RANGE);
  EXPECT_EQ(setDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, nan), FGE_OUT_OF_RANGE);
  EXPECT_EQ(setDouble(FG_TRIGGER_PULSEFORMGEN0_DELAY, -0.001), FGE_OUT_OF_RANGE);
  EXPECT_EQ(setDouble(FG_TRIGGER_PULSEFORMGEN0_DELAY, 34000000.001), FGE_OUT_OF_RANGE);
  // At 8 Hz the largest width misses the period of 125000 µs.
  EXPECT_EQ(setDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 68000000.0), FGE_PULSE_TIMING_CONFLICT);
  // The width refused for timing left the earlier 64 ticks in the hardware.
  EXPECT_EQ(designValue(generator0 + "Width_Width", 0), 64u);
}

// Generator 1's downscale accepts 1 to 7, and its phase must stay below it, as for the input
// downscale. The phase is likewise written to SelectedPulse counted from 1, so phase 3 gives 4.
TEST_F(OstrelTrigger, GeneratorDownscaleAndPhaseBoundEachOtherOnTheirNodes) {
  struct Case {
    std::int32_t id;
    std::uint32_t value;
    std::int32_t result;
  };
  const Case cases[] = {
      {FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE, 8, FGE_OUT_OF_RANGE},
      {FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE, 0, FGE_OUT_OF_RANGE},
      {FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE, 1, FGE_OUT_OF_RANGE},
      {FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE, 7, FGE_OK},
      {FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE, 3, FGE_OK},
      {FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE, 3, FGE_OUT_OF_RANGE},
      {FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE, 4, FGE_OK},
      {FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE, 4, FGE_OUT_OF_RANGE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(set(c.id, c.value, 3), c.result) << c.id << " := " << c.value;
  }
  const std::string generator1 = triggerCam(3, "PulseFormGenerators_PulseFormGenerator1_");
  EXPECT_EQ(designValue(generator1 + "Downscale_Downscale", 3), 4u);
  EXPECT_EQ(designValue(generator1 + "Downscale_SelectedPulse", 3), 4u);
  EXPECT_EQ(node(3, FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE).uintRange.max, 3u);
  EXPECT_EQ(node(3, FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE).uintRange.min, 4u);
  EXPECT_EQ(get(FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE, 3), 4u);
  EXPECT_EQ(get(FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE, 3), 3u);
  // Generator 0 on port 3 is untouched and keeps downscale 1.
  EXPECT_EQ(get(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 3), 1u);
}

// At 250 Hz the period is 4000 µs, which a 6000 µs width overruns. Downscale 2 spreads the form
// over two periods, 8000 µs, so the same width fits.
TEST_F(OstrelTrigger, DownscaleLetsAWideFormFitTheTriggerPeriod) {
  ASSERT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, 250.0), FGE_OK);
  EXPECT_EQ(setDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 6000.0), FGE_PULSE_TIMING_CONFLICT);
  ASSERT_EQ(set(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 2), FGE_OK);
  EXPECT_EQ(setDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 6000.0), FGE_OK);
  // Back to downscale 1 the form no longer fits.
  EXPECT_EQ(set(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 1), FGE_DOWNSCALE_CONFLICT);
  // The refused downscale keeps 2. The phase node's maximum stays at 2 − 1 = 1.
  EXPECT_EQ(get(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE), 2u);
  EXPECT_EQ(node(0, FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE).uintRange.max, 1u);
}

}  // namespace
}  // namespace velm::test
