// The frame rate and pulse form generator operations over a small layer of
// the test's own: a record per port and design parameters that store, log in
// order and fail on request.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "applets/common/PulseFormGenerator.h"
#include "applets/common/TriggerRows.h"
#include "applets/common/TriggerSystem.h"
#include "velm/errors.h"

namespace {

using namespace velm::kit;

// Keys of the design's values. The log prints each key as its underlying number, so minimumPeriod
// is 0, delay0 3, width0 4, pulse1 6, delay1 7 and width1 8 in the expected logs below.
enum class Parameter { minimumPeriod, downscale0, pulse0, delay0, width0, downscale1, pulse1, delay1, width1 };

// One port's cached settings, which the generators reach through the member pointers in generators
// and block. Widths are in µs and match the hardware ticks the fixture sets.
struct Record {
  double framesPerSecond = 8.0;
  std::uint32_t downscale0 = 1;
  std::uint32_t phase0 = 0;
  double delay0 = 0.0;
  double width0 = 4000.0;
  std::uint32_t downscale1 = 1;
  std::uint32_t phase1 = 0;
  double delay1 = 0.0;
  double width1 = 4.0;
};

// Stands in for the design's parameters. write and read log the call before fail runs, so a call
// that throws is still logged, and write stores its value only once fail lets it through. The port
// shows only in the log: both ports share values.
struct Design {
  std::map<Parameter, std::uint64_t> values;
  std::vector<std::string> log;
  // Parameters whose every read and write throws the given code.
  std::map<Parameter, std::int32_t> failures;

  template <typename Value>
  void write(Parameter parameter, std::int32_t port, const Value& value) {
    log.push_back("write " + std::to_string(static_cast<int>(parameter)) + " port " + std::to_string(port) + " = " +
                  std::to_string(value));
    fail(parameter);
    values[parameter] = value;
  }
  template <typename Value>
  void read(Parameter parameter, std::int32_t port, Value& value) {
    log.push_back("read " + std::to_string(static_cast<int>(parameter)) + " port " + std::to_string(port));
    fail(parameter);
    // operator[] inserts a zero for a parameter never written, so a read leaves an entry behind.
    // The tests that expect count(minimumPeriod) == 0 hold only because minimumPeriod is written
    // and never read.
    value = static_cast<Value>(values[parameter]);
  }
  void fail(Parameter parameter) {
    const auto failure = failures.find(parameter);
    if (failure != failures.end()) {
      // codeOf catches an int, so the tests expect this code to reach them as a thrown int.
      velm::throwError(failure->second);
    }
  }
};

// cache indexes records directly by port, so only ports 0 and 1 exist here; hardware gives both
// ports the one design.
struct Layer {
  Record records[2];
  Design design;

  Record& cache(std::int32_t port) { return records[port]; }
  Design& hardware() { return design; }
};

using Generators = PulseFormGenerators<Layer, Record, Parameter>;
using Generator = Generators::Generator;

// Generator 0 rounds widths to the nearest tick and generator 1 toward zero. Each generator maps
// its own cached fields and its own design parameters.
constexpr Generator generators[] = {
    {.definition = pulseFormGenerator(0, WidthRounding::nearestTick),
     .downscale = &Record::downscale0,
     .phase = &Record::phase0,
     .delay = &Record::delay0,
     .width = &Record::width0,
     .downscaleParameter = Parameter::downscale0,
     .selectedPulseParameter = Parameter::pulse0,
     .delayParameter = Parameter::delay0,
     .widthParameter = Parameter::width0},
    {.definition = pulseFormGenerator(1, WidthRounding::towardZero),
     .downscale = &Record::downscale1,
     .phase = &Record::phase1,
     .delay = &Record::delay1,
     .width = &Record::width1,
     .downscaleParameter = Parameter::downscale1,
     .selectedPulseParameter = Parameter::pulse1,
     .delayParameter = Parameter::delay1,
     .widthParameter = Parameter::width1},
};

// The frame rate field and the minimum period parameter, common to both generators.
constexpr Generators::Binding block{.framesPerSecond = &Record::framesPerSecond,
                                    .minimumPeriodParameter = Parameter::minimumPeriod,
                                    .generators = generators};

// Start state of the hardware: generator 0 width 4000 µs, generator 1 width 4 µs.
class PulseForms : public ::testing::Test {
 protected:
  // As the getters below show, one tick reads back as 0.016 µs. So 250000 ticks are 4000 µs and
  // 250 ticks are 4 µs, matching Record's defaults.
  PulseForms() {
    layer.design.values[Parameter::width0] = 250000;
    layer.design.values[Parameter::width1] = 250;
  }

  // Returns the int code the call throws, or 0 if it returns normally; any other exception reaches
  // the test.
  std::int32_t codeOf(auto&& operation) {
    try {
      operation();
    } catch (int code) {
      return code;
    }
    return 0;
  }

  Layer layer;
};

TEST_F(PulseForms, FrameRateWritesTheMinimumPeriodCount) {
  struct Case {
    double hz;
    std::uint64_t count;
  };
  // The highest and lowest accepted rates, with 8 Hz between them. Each count is what
  // setFramesPerSecond is expected to write for that rate.
  const Case cases[] = {{6250000.0, 1}, {8.0, 7812490}, {0.01455191522836685, 4294967287}};
  // One tick on both generators: every rate fits.
  layer.design.values[Parameter::width0] = 1;
  layer.design.values[Parameter::width1] = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    // Port 1: the rate lands in records[1], and the design takes the count.
    Generators::setFramesPerSecond(layer, 1, block, c.hz);
    EXPECT_EQ(layer.design.values[Parameter::minimumPeriod], c.count);
    EXPECT_EQ(layer.records[1].framesPerSecond, c.hz);
  }
}

TEST_F(PulseForms, FrameRateCheckReadsDelayThenWidthOfEachGeneratorInTurn) {
  // Delays are unset, so they read as 0, and the widths are 4000 and 4 µs. The 10000 µs period of
  // 100 Hz fits both, so the four reads are followed by a single write.
  Generators::setFramesPerSecond(layer, 1, block, 100.0);
  const std::vector<std::string> expected = {"read 3 port 1", "read 4 port 1", "read 7 port 1", "read 8 port 1",
                                             "write 0 port 1 = 624991"};
  EXPECT_EQ(layer.design.log, expected);
}

TEST_F(PulseForms, FrameRateThatDoesNotFitIsRefusedAndTheCachedRateStays) {
  // 250 Hz gives a 4000 µs period, which leaves no room beyond generator 0's 4000 µs width, so
  // nothing is written. 249.9 Hz gives about 4001.6 µs and is accepted.
  EXPECT_EQ(codeOf([&] { Generators::setFramesPerSecond(layer, 0, block, 250.0); }), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(layer.records[0].framesPerSecond, 8.0);
  EXPECT_EQ(layer.design.values.count(Parameter::minimumPeriod), 0U);
  Generators::setFramesPerSecond(layer, 0, block, 249.9);
  EXPECT_EQ(layer.records[0].framesPerSecond, 249.9);
  EXPECT_EQ(layer.design.values[Parameter::minimumPeriod], 250091U);
}

TEST_F(PulseForms, FrameRateOutOfRangeOrNotANumberIsRefusedBeforeAnyRead) {
  // Just above the highest rate, just below the lowest, NaN and infinity. None of them gets as far
  // as a read, so the log stays empty.
  for (const double hz :
       {6250000.000001, 0.0145, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(hz);
    EXPECT_EQ(codeOf([&] { Generators::setFramesPerSecond(layer, 0, block, hz); }), FGE_OUT_OF_RANGE);
  }
  EXPECT_TRUE(layer.design.log.empty());
  EXPECT_EQ(layer.records[0].framesPerSecond, 8.0);
}

TEST_F(PulseForms, FailedReadInsideTheCheckRestoresTheRate) {
  // Generator 1's width is the last read of the check. Its failure comes through as -7 and leaves
  // neither a new cached rate nor a minimum period.
  layer.design.failures[Parameter::width1] = -7;
  EXPECT_EQ(codeOf([&] { Generators::setFramesPerSecond(layer, 0, block, 100.0); }), -7);
  EXPECT_EQ(layer.records[0].framesPerSecond, 8.0);
  EXPECT_EQ(layer.design.values.count(Parameter::minimumPeriod), 0U);
}

TEST_F(PulseForms, LowestRateReadsBackAsARateThatAppliesAgain) {
  layer.design.values[Parameter::width0] = 1;
  Generators::setFramesPerSecond(layer, 0, block, 0.01455191522836685);
  double readBack = 0.0;
  // The getter derives the rate back from the stored count. The lowest rate returns exactly, and
  // applying it again writes the same count.
  Generators::getFramesPerSecond(layer, 0, block, &readBack);
  EXPECT_EQ(readBack, 0.01455191522836685);
  Generators::setFramesPerSecond(layer, 0, block, readBack);
  EXPECT_EQ(layer.design.values[Parameter::minimumPeriod], 4294967287U);

  Generators::setFramesPerSecond(layer, 0, block, 8.0);
  Generators::getFramesPerSecond(layer, 0, block, &readBack);
  // 8 Hz comes back as 8.000000000000002 rather than 8.0. Applying that value still writes
  // 7812490, so a rate that is read back and set again does not drift.
  EXPECT_EQ(readBack, 8.000000000000002);
  Generators::setFramesPerSecond(layer, 0, block, readBack);
  EXPECT_EQ(layer.design.values[Parameter::minimumPeriod], 7812490U);
}

// The generators' operations run once the set path has checked the value
// against its row and stored it: the tests store it as the set path does.
TEST_F(PulseForms, WidthTicksDifferBetweenTheGenerators) {
  // The cache holds the caller's value before applyWidth, as the set path leaves it.
  layer.records[0].width0 = 1.0176;
  layer.records[0].width1 = 1.0176;
  // 1.0176 µs is 63.6 ticks of 0.016 µs. Generator 0 rounds this to 64 ticks and generator 1
  // rounds toward zero to 63.
  Generators::applyWidth(layer, 0, block, generators[0], 1.0176);
  Generators::applyWidth(layer, 0, block, generators[1], 1.0176);
  EXPECT_EQ(layer.design.values[Parameter::width0], 64U);
  EXPECT_EQ(layer.design.values[Parameter::width1], 63U);
  // The cache keeps the caller's value, the getter the hardware's.
  double width = 0.0;
  Generators::getWidth(layer, 0, generators[0], &width);
  // 64 × 0.016 = 1.024, and 63 × 0.016 = 1.008.
  EXPECT_DOUBLE_EQ(width, 1.024);
  Generators::getWidth(layer, 0, generators[1], &width);
  EXPECT_DOUBLE_EQ(width, 1.008);
}

TEST_F(PulseForms, DelayRoundsToTheNearestTick) {
  // 0.01 µs is 0.625 ticks. A delay rounds to the nearest tick even on generator 1, whose widths
  // round toward zero, so it becomes 1 tick and reads back as 0.016 µs.
  Generators::applyDelay(layer, 0, block, generators[1], 0.01);
  EXPECT_EQ(layer.design.values[Parameter::delay1], 1U);
  double delay = 0.0;
  Generators::getDelay(layer, 0, generators[1], &delay);
  EXPECT_DOUBLE_EQ(delay, 0.016);
}

TEST_F(PulseForms, WidthThatDoesNotFitTheStoredRateIsRefusedUntilTheDownscaleGrows) {
  // The hardware holds the period for 249.9 Hz while the cache says 250 Hz. The width check goes
  // by the cached rate, whose 4000 µs period cannot take 6000 µs, so the width is refused and the
  // hardware keeps 250000 ticks.
  Generators::setFramesPerSecond(layer, 0, block, 249.9);
  layer.records[0].framesPerSecond = 250.0;  // as a configuration file may leave it
  EXPECT_EQ(codeOf([&] { Generators::applyWidth(layer, 0, block, generators[0], 6000.0); }), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(layer.design.values[Parameter::width0], 250000U);
  // The downscale is cached first, as the set path does. With downscale 2 the same 6000 µs width
  // is accepted and written as 375000 ticks.
  layer.records[0].downscale0 = 2;
  Generators::applyDownscale(layer, 0, block, generators[0], 2);
  EXPECT_EQ(layer.design.values[Parameter::downscale0], 2U);
  Generators::applyWidth(layer, 0, block, generators[0], 6000.0);
  EXPECT_EQ(layer.design.values[Parameter::width0], 375000U);
}

TEST_F(PulseForms, PhaseWritesTheSelectedPulseCountedFromOne) {
  // The call counts the phase from zero and the hardware counts from one, so 3 is written as 4,
  // with no read before it.
  Generators::applyPhase(layer, 0, generators[1], 3);
  EXPECT_EQ(layer.design.values[Parameter::pulse1], 4U);
  EXPECT_EQ(layer.design.log, (std::vector<std::string>{"write 6 port 0 = 4"}));
}

// The generators' downscale and phase bound each other through the trigger
// system's limit rules (which the set path checks), without wrapping: a
// stored downscale of 0 or phase of 4294967295 (only a configuration file
// leaves one) admits no partner value.
TEST(PulseFormBounds, DownscaleAndPhaseBoundEachOtherWithoutWrapping) {
  // Rules 3 and 4 are taken by position. The name asserts stop the test if the table's order ever
  // differs.
  constexpr auto rules = triggerLimitRules<TriggerCache, 1>();
  const LimitRule<TriggerCache>& downscaleMinimum = rules[3];
  const LimitRule<TriggerCache>& phaseMaximum = rules[4];
  ASSERT_STREQ(downscaleMinimum.name, "updatePulseFormGen0DownscaleMinimum");
  ASSERT_STREQ(phaseMaximum.name, "updatePulseFormGen0PhaseMaximum");
  TriggerCache cache{};
  // A phase must stay below the downscale, and a downscale must stay above the phase. With
  // downscale 4 and phase 3, the values 3 and 4 are the boundaries each rule admits.
  cache.pulseGen0Downscale = 4;
  cache.pulseGen0DownscalePhase = 3;
  EXPECT_TRUE(phaseMaximum.admits(cache, 3U));
  EXPECT_FALSE(phaseMaximum.admits(cache, 4U));
  EXPECT_FALSE(downscaleMinimum.admits(cache, 3U));
  EXPECT_TRUE(downscaleMinimum.admits(cache, 4U));
  // With a downscale of 0 no phase is below it, not even 4294967295, which a downscale minus one
  // wrapped around would let through.
  cache.pulseGen0Downscale = 0;
  for (const std::uint32_t phase : {0U, 4294967295U}) {
    EXPECT_FALSE(phaseMaximum.admits(cache, phase)) << phase;
  }
  // With a phase of 4294967295 no downscale is above it, not even 0, which a phase plus one
  // wrapped around would equal.
  cache.pulseGen0DownscalePhase = 4294967295U;
  for (const std::uint32_t downscale : {0U, 1U, 7U}) {
    EXPECT_FALSE(downscaleMinimum.admits(cache, downscale)) << downscale;
  }
}

TEST_F(PulseForms, DownscaleThatMakesTheGeneratorMissThePeriodIsADownscaleConflict) {
  // 1 Hz: period 1e6 µs; a width of 3e6 µs fits only from downscale 4.
  layer.records[0].framesPerSecond = 1.0;
  // 187500000 ticks × 0.016 = 3e6 µs.
  layer.design.values[Parameter::width0] = 187500000;  // 3e6 µs
  // Downscale 3 spans exactly 3e6 µs, the width's own length, so it is refused just as the 4000 µs
  // width is at 250 Hz; nothing is written.
  EXPECT_EQ(codeOf([&] { Generators::applyDownscale(layer, 0, block, generators[0], 3); }), FGE_DOWNSCALE_CONFLICT);
  EXPECT_EQ(layer.design.values.count(Parameter::downscale0), 0U);
  Generators::applyDownscale(layer, 0, block, generators[0], 4);
  EXPECT_EQ(layer.design.values[Parameter::downscale0], 4U);
}

TEST_F(PulseForms, AFailedWriteIsThrown) {
  // Each failure is set on the parameter the call writes, and each code comes back unchanged.
  layer.design.failures[Parameter::pulse0] = -2;
  EXPECT_EQ(codeOf([&] { Generators::applyPhase(layer, 0, generators[0], 0); }), -2);
  layer.design.failures[Parameter::delay0] = -3;
  EXPECT_EQ(codeOf([&] { Generators::applyDelay(layer, 0, block, generators[0], 1.0); }), -3);
}

TEST_F(PulseForms, CachedDownscaleOfZeroIsATimingConflictWithoutDividing) {
  // A cached downscale of 0 on generator 1 is reported as a timing conflict by the rate check, by
  // the delay and by the width alike.
  layer.records[0].downscale1 = 0;
  EXPECT_EQ(codeOf([&] { Generators::setFramesPerSecond(layer, 0, block, 8.0); }), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(codeOf([&] { Generators::applyDelay(layer, 0, block, generators[1], 1.0); }), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_EQ(codeOf([&] { Generators::applyWidth(layer, 0, block, generators[1], 1.0); }), FGE_PULSE_TIMING_CONFLICT);
  // Only reads may appear in the log: each conflict is found before any write.
  for (const std::string& call : layer.design.log) {
    EXPECT_EQ(call.rfind("read ", 0), 0U) << "nothing is written: " << call;
  }
}

// A width in a configuration file is the board's ticks read back. The
// narrowest width of a generator that cuts, 62 ticks, reads back as 0.992
// µs: that number and those up to the minimum stand for the minimum, which
// gives the same ticks; any other number stands for itself.
TEST(PulseFormWidthInAFile, AReadBackBelowTheMinimumStandsForItWhereItGivesTheSameTicks) {
  struct Case {
    std::uint32_t generator;
    double inFile;
    double setAs;
  };
  // Generator 1's cases lie on both sides of 0.992: just below it (61 ticks) and 0.5 stay as they
  // are, as do 1.0 and everything above it.
  const Case cases[] = {
      {1, 0.992, 1.0},
      {1, 0.9999999999999999, 1.0},
      {1, 0.99199999999999988, 0.99199999999999988},  // 61 ticks
      {1, 0.5, 0.5},
      {1, 1.0, 1.0},
      {1, 1.008, 1.008},
      {1, 68000000.0, 68000000.0},
      // Generator 0 rounds its narrowest width up to 63 ticks, read back as 1.008.
      {0, 0.992, 0.992},
      {0, 0.9999999999999999, 0.9999999999999999},
      {0, 1.008, 1.008},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(widthOfReadBack(generators[c.generator].definition, c.inFile), c.setAs)
        << "generator " << c.generator << ", " << c.inFile;
  }
  // NaN is passed through as NaN rather than mapped to the minimum.
  EXPECT_TRUE(std::isnan(widthOfReadBack(generators[1].definition, std::numeric_limits<double>::quiet_NaN())));
}

TEST_F(PulseForms, GettersRefuseANullOutput) {
  // Each getter rejects a null output pointer with FGE_BAD_ARGUMENT.
  EXPECT_EQ(codeOf([&] { Generators::getFramesPerSecond(layer, 0, block, nullptr); }), FGE_BAD_ARGUMENT);
  EXPECT_EQ(codeOf([&] { Generators::getDelay(layer, 0, generators[0], nullptr); }), FGE_BAD_ARGUMENT);
  EXPECT_EQ(codeOf([&] { Generators::getWidth(layer, 0, generators[1], nullptr); }), FGE_BAD_ARGUMENT);
}

}  // namespace
