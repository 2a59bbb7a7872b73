// Unit conversions and timing checks of the trigger block, over plain values.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "applets/common/PulseFormGenerator.h"
#include "applets/common/TriggerTiming.h"
#include "velm/errors.h"

namespace {

using namespace velm::kit;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double lowestRate = 0.01455191522836685;

TEST(TriggerTiming, DebounceRoundsToNearestStepAndReadsBackWholeSteps) {
  struct Case {
    double microseconds;
    std::uint32_t steps;
    double readBack;
  };
  const Case cases[] = {
      {0.096, 2, 0.096}, {1.0, 21, 1.008},   {0.12, 3, 0.144},  // 2.5 steps: halves go up
      {2.0, 42, 2.016},  {3.024, 63, 3.024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.microseconds);
    EXPECT_EQ(debounceSteps(c.microseconds), c.steps);
    EXPECT_DOUBLE_EQ(debounceMicroseconds(c.steps), c.readBack);
  }
}

TEST(TriggerTiming, LowestRateIsOneStepBelowTheThirtyTwoBitPeriod) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(minFrameRate), 0x3F8DCD64FFFFFFFFULL);
  EXPECT_EQ(minFrameRate, lowestRate);
}

TEST(TriggerTiming, MinimumPeriodCountTruncatesThenTakesNine) {
  EXPECT_EQ(minimumPeriodCount(6250000.0), 1U);
  EXPECT_EQ(minimumPeriodCount(lowestRate), 4294967287U);
  // (8 × 16) × 1e-9 puts the period just below 7812500 ticks.
  EXPECT_EQ(minimumPeriodCount(8.0), 7812490U);
  EXPECT_EQ(minimumPeriodCount(8.000000000000002), 7812490U);
  EXPECT_EQ(minimumPeriodCount(1000.0), 62490U);
}

TEST(TriggerTiming, FrameRateRange) {
  for (const double hz : {lowestRate, 6250000.0, 8.0}) {
    SCOPED_TRACE(hz);
    EXPECT_EQ(checkFrameRateRange(hz), 0);
  }
  for (const double hz : {6250000.000001, 0.0145, 0.0, -8.0, nan, inf}) {
    SCOPED_TRACE(hz);
    EXPECT_EQ(checkFrameRateRange(hz), FGE_OUT_OF_RANGE);
  }
}

TEST(TriggerTiming, ReadBackRateIsTheRoundTripKeptInsideTheAcceptedRange) {
  EXPECT_EQ(readBackFrameRate(8.0), 8.000000000000002);
  EXPECT_EQ(readBackFrameRate(8.000000000000002), 8.000000000000002);
  EXPECT_EQ(readBackFrameRate(250.0), 250.0);
  EXPECT_EQ(readBackFrameRate(6250000.0), 6250000.0);
  // The bare round trip gives 0.014551915228366848 here, which the setter
  // would refuse when the rate is applied again.
  EXPECT_EQ(readBackFrameRate(lowestRate), lowestRate);
  EXPECT_EQ(checkFrameRateRange(readBackFrameRate(lowestRate)), 0);
  // A rate that only a configuration file can have cached stays as it is.
  EXPECT_EQ(readBackFrameRate(0.0), 0.0);
  EXPECT_DOUBLE_EQ(readBackFrameRate(0.0145), 0.0145);
  EXPECT_DOUBLE_EQ(readBackFrameRate(1e7), 1e7);
}

TEST(TriggerTiming, DelayAndWidthTicks) {
  struct Case {
    double microseconds;
    std::uint64_t rounded;
    std::uint64_t truncated;
  };
  const Case cases[] = {
      {1.0176, 64, 63},  // 63.6 ticks
      {1.0, 63, 62},     // 62.5 ticks
      {1.01, 63, 63},    // 63.125 ticks
      {1.02, 64, 63},    // 63.75 ticks
      {0.01, 1, 0},
      {4000.0, 250000, 250000},
      {34000000.0, 2125000000, 2125000000},
      {68000000.0, 4250000000, 4250000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.microseconds);
    EXPECT_EQ(roundedTicks(c.microseconds), c.rounded);
    EXPECT_EQ(truncatedTicks(c.microseconds), c.truncated);
  }
  EXPECT_EQ(delayTicks(0.01), 1U);
  EXPECT_EQ(delayTicks(34000000.0), 2125000000U);
}

TEST(TriggerTiming, TicksReadBackInMicroseconds) {
  EXPECT_DOUBLE_EQ(ticksMicroseconds(1), 0.016);
  EXPECT_DOUBLE_EQ(ticksMicroseconds(63), 1.008);
  EXPECT_DOUBLE_EQ(ticksMicroseconds(62), 0.992);
  EXPECT_DOUBLE_EQ(ticksMicroseconds(64), 1.024);
  EXPECT_EQ(ticksMicroseconds(250000), 4000.0);
}

TEST(TriggerTiming, StatisticsFrequencyOfAPeriod) {
  EXPECT_EQ(periodFrequency(62500), 1000.0);
  EXPECT_EQ(periodFrequency(1), 62499999.999999993);
  // No pulse yet.
  EXPECT_EQ(periodFrequency(0), 0.0);
}

// Downscale 4: phases up to 3, written as pulse 4.
TEST(TriggerTiming, ThePhaseIsWrittenAsThePulseCountedFromOne) {
  EXPECT_EQ(selectedPulse(3), 4U);
  EXPECT_EQ(selectedPulse(4294967295U), 0U);
}

// Only a configuration file can store a phase of 4294967295 or a downscale
// of 0; the published partner limits must not wrap into admitting
// everything: a minimum above every maximum, a maximum held at 0.
TEST(TriggerTiming, StoredValuesAtTheEdgeOfTheirRangeAdmitNoPartner) {
  EXPECT_EQ(downscaleMinimum(4294967295U), 4294967295U);
  EXPECT_EQ(downscaleMinimum(4294967294U), 4294967295U);
  EXPECT_EQ(downscaleMinimum(3), 4U);
  EXPECT_EQ(phaseMaximum(0), 0U);
  EXPECT_EQ(phaseMaximum(1), 0U);
  EXPECT_EQ(phaseMaximum(4), 3U);
}

TEST(PulseFormGenerator, GeneratorsDifferOnlyByTheirData) {
  constexpr PulseFormGeneratorDefinition first = pulseFormGenerator(0, WidthRounding::nearestTick);
  constexpr PulseFormGeneratorDefinition second = pulseFormGenerator(1, WidthRounding::towardZero);
  constexpr PulseFormGeneratorDefinition fourth = pulseFormGenerator(3, WidthRounding::towardZero);
  EXPECT_EQ(first.downscaleId, 300216);
  EXPECT_EQ(first.phaseId, 300217);
  EXPECT_EQ(first.delayId, 300218);
  EXPECT_EQ(first.widthId, 300219);
  EXPECT_EQ(second.downscaleId, 300220);
  EXPECT_EQ(second.widthId, 300223);
  EXPECT_EQ(fourth.downscaleId, 300228);
  EXPECT_EQ(fourth.phaseId, 300229);
  EXPECT_EQ(widthTicks(first, 1.0176), 64U);
  EXPECT_EQ(widthTicks(second, 1.0176), 63U);
  EXPECT_EQ(widthTicks(first, 1.0), 63U);
  EXPECT_EQ(widthTicks(second, 1.0), 62U);
}

TEST(PulseFormGenerator, FrameRateCheckAgainstAllGenerators) {
  // Generator 0 at downscale 1 with a 4000 µs width: 250 Hz is a period of
  // exactly 4000 µs, which does not fit.
  const PulseFormTiming generators[] = {{.delay = 0.0, .width = 4000.0, .downscale = 1},
                                        {.delay = 0.0, .width = 4.0, .downscale = 1}};
  EXPECT_EQ(checkFrameRateTiming(250.0, generators), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(checkFrameRateTiming(249.9, generators), 0);
  // Generator 1 at downscale 4 with a 4000 µs width: quotient 1000.
  const PulseFormTiming quartered[] = {{.delay = 0.0, .width = 4.0, .downscale = 1},
                                       {.delay = 0.0, .width = 4000.0, .downscale = 4}};
  EXPECT_EQ(checkFrameRateTiming(1000.0, quartered), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(checkFrameRateTiming(999.0, quartered), 0);
  // The delay counts the same as the width.
  const PulseFormTiming delayed[] = {{.delay = 4000.0, .width = 1.0, .downscale = 1},
                                     {.delay = 0.0, .width = 1.0, .downscale = 1}};
  EXPECT_EQ(checkFrameRateTiming(250.0, delayed), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(checkFrameRateTiming(249.9, delayed), 0);
}

TEST(PulseFormGenerator, StoredDownscaleOfZeroNeverFits) {
  const PulseFormTiming generators[] = {{.delay = 0.0, .width = 4.0, .downscale = 0},
                                        {.delay = 0.0, .width = 4.0, .downscale = 1}};
  EXPECT_EQ(checkFrameRateTiming(8.0, generators), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(checkDelayTiming(8.0, 0.0, 4.0, 0), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(checkWidthTiming(8.0, 0.0, 4.0, 0), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(checkDownscaleTiming(8.0, 0.0, 4.0, 0), FGE_DOWNSCALE_CONFLICT);
}

TEST(PulseFormGenerator, OwnChecksUseTheStoredRateAsTheBlockRunsIt) {
  // At 250 Hz a width of 6000 µs fits only from downscale 2 (3000 < 4000).
  EXPECT_EQ(checkWidthTiming(250.0, 0.0, 6000.0, 1), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(checkDownscaleTiming(250.0, 0.0, 6000.0, 1), FGE_DOWNSCALE_CONFLICT);
  EXPECT_EQ(checkDownscaleTiming(250.0, 0.0, 6000.0, 2), 0);
  EXPECT_EQ(checkWidthTiming(250.0, 0.0, 6000.0, 2), 0);
  // The period itself does not fit, just below it does.
  EXPECT_EQ(checkWidthTiming(250.0, 0.0, 4000.0, 1), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(checkWidthTiming(250.0, 0.0, 3999.99, 1), 0);
  EXPECT_EQ(checkDelayTiming(250.0, 4000.0, 1.008, 1), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(checkDelayTiming(250.0, 3999.99, 1.008, 1), 0);
  // The other operand is the one in the hardware.
  EXPECT_EQ(checkDelayTiming(250.0, 1.0, 4000.0, 1), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(checkWidthTiming(250.0, 4000.0, 1.0, 1), FGE_PULSE_TIMING_CONFLICT);
  // At the lowest rate the largest width and delay still fit; at 8 Hz they do not.
  EXPECT_EQ(checkWidthTiming(lowestRate, 34000000.0, 68000000.0, 1), 0);
  EXPECT_EQ(checkDelayTiming(lowestRate, 34000000.0, 68000000.0, 1), 0);
  EXPECT_EQ(checkWidthTiming(8.0, 0.0, 68000000.0, 1), FGE_PULSE_TIMING_CONFLICT);
}

}  // namespace
