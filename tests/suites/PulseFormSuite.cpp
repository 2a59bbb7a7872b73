// The frame rate and the pulse form generators of every applet with a
// trigger, through the exports against the stand-ins: the minimum period
// count, the timing checks against every generator of the port, widths and
// delays in ticks, and each generator's downscale and phase.

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "tests/suites/TriggerSuiteSupport.h"

namespace velm::test {
namespace {

using namespace id;

using PulseFormSuite = TriggerSuite;

TEST_P(PulseFormSuite, FrameRateWritesTheMinimumPeriodCount) {
  const std::int32_t port = portAt(2);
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
  const std::string minimumPeriod = cam(port, "Generators_Generator_MinimumPeriod_Number");
  for (const Case& c : cases) {
    SCOPED_TRACE(where(port, "FG_TRIGGER_FRAMESPERSECOND := " + std::to_string(c.hz)));
    EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, c.hz, port), FGE_OK);
    EXPECT_EQ(designValue(minimumPeriod, port), c.count);
    EXPECT_EQ(getDouble(FG_TRIGGER_FRAMESPERSECOND, port), c.readBack);
  }
  // The lowest rate, read back, is accepted again.
  EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, getDouble(FG_TRIGGER_FRAMESPERSECOND, port), port), FGE_OK)
      << where(port, "FG_TRIGGER_FRAMESPERSECOND");
  for (const double refused : {6250000.000001, 0.0145, nan}) {
    SCOPED_TRACE(where(port, "FG_TRIGGER_FRAMESPERSECOND := " + std::to_string(refused)));
    EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, refused, port), FGE_OUT_OF_RANGE);
  }
  EXPECT_EQ(getDouble(FG_TRIGGER_FRAMESPERSECOND, port), lowestRate) << where(port, "FG_TRIGGER_FRAMESPERSECOND");
}

// The check reads each generator's delay, then its width, in turn.
TEST_P(PulseFormSuite, FrameRateCheckReadsEveryGeneratorDelayThenWidth) {
  const std::int32_t port = portAt(1);
  ASSERT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, 100.0, port), FGE_OK);
  const auto dma = static_cast<std::uint32_t>(port);
  std::vector<DesignCall> expected;
  for (std::int32_t g = 0; g < trigger().generatorCount; ++g) {
    expected.push_back({"get", generator(port, g, "Delay_Delay"), 0, dma});
    expected.push_back({"get", generator(port, g, "Width_Width"), 0, dma});
  }
  expected.push_back({"set", cam(port, "Generators_Generator_MinimumPeriod_Number"), 624991, dma});
  EXPECT_EQ(designCalls(), expected) << where(port, "FG_TRIGGER_FRAMESPERSECOND");
}

TEST_P(PulseFormSuite, FrameRateMustLeaveRoomForThePulseForms) {
  ASSERT_EQ(setDouble(pulseGenWidth(0), 4000.0), FGE_OK);
  velmsim_clearLog();
  EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, 250.0), FGE_PULSE_TIMING_CONFLICT)
      << where(0, "FG_TRIGGER_FRAMESPERSECOND");
  EXPECT_EQ(getDouble(FG_TRIGGER_FRAMESPERSECOND), 8.000000000000002) << where(0, "FG_TRIGGER_FRAMESPERSECOND");
  EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, 249.9), FGE_OK) << where(0, "FG_TRIGGER_FRAMESPERSECOND");
  EXPECT_EQ(designValue(cam(0, "Generators_Generator_MinimumPeriod_Number"), 0), 250091u)
      << where(0, "FG_TRIGGER_FRAMESPERSECOND");
  // A failed read inside the check (the last generator's width) keeps the old rate.
  failOnce(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, generator(0, trigger().generatorCount - 1, "Width_Width"));
  EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, 100.0), injectedStatus) << where(0, "FG_TRIGGER_FRAMESPERSECOND");
  EXPECT_EQ(getDouble(FG_TRIGGER_FRAMESPERSECOND), 249.90000000000003) << where(0, "FG_TRIGGER_FRAMESPERSECOND");
}

// The last generator at downscale 4 and 4000 µs wide needs a period above
// 1000 µs; the rate is checked against the generators of the port set only.
TEST_P(PulseFormSuite, FrameRateMustLeaveRoomForEveryGenerator) {
  const std::int32_t last = trigger().generatorCount - 1;
  ASSERT_EQ(setDouble(pulseGenWidth(0), 100.0), FGE_OK);
  ASSERT_EQ(set(pulseGenDownscale(last), 4), FGE_OK);
  ASSERT_EQ(setDouble(pulseGenWidth(last), 4000.0), FGE_OK);
  velmsim_clearLog();
  EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, 1000.0), FGE_PULSE_TIMING_CONFLICT)
      << where(0, "FG_TRIGGER_FRAMESPERSECOND");
  EXPECT_TRUE(setsOf(designCalls()).empty()) << where(0, "FG_TRIGGER_FRAMESPERSECOND");
  EXPECT_EQ(getDouble(FG_TRIGGER_FRAMESPERSECOND), 8.000000000000002) << where(0, "FG_TRIGGER_FRAMESPERSECOND");
  EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, 999.0), FGE_OK) << where(0, "FG_TRIGGER_FRAMESPERSECOND");
  EXPECT_EQ(getDouble(FG_TRIGGER_FRAMESPERSECOND), 999.0) << where(0, "FG_TRIGGER_FRAMESPERSECOND");
  EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, 998.0), FGE_OK) << where(0, "FG_TRIGGER_FRAMESPERSECOND");
  EXPECT_EQ(designValue(cam(0, "Generators_Generator_MinimumPeriod_Number"), 0), 62616u)
      << where(0, "FG_TRIGGER_FRAMESPERSECOND");
  EXPECT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, 1000.0, 1), FGE_OK) << where(1, "FG_TRIGGER_FRAMESPERSECOND");
}

TEST_P(PulseFormSuite, WidthsAndDelaysInTicks) {
  ASSERT_EQ(setDouble(pulseGenWidth(0), 1.0176), FGE_OK);
  ASSERT_EQ(setDouble(pulseGenWidth(1), 1.0176), FGE_OK);
  ASSERT_EQ(setDouble(pulseGenDelay(1), 0.01), FGE_OK);
  EXPECT_EQ(designValue(generator(0, 0, "Width_Width"), 0), 64u) << where(0, "FG_TRIGGER_PULSEFORMGEN0_WIDTH");
  EXPECT_EQ(designValue(generator(0, 1, "Width_Width"), 0), 63u) << where(0, "FG_TRIGGER_PULSEFORMGEN1_WIDTH");
  EXPECT_EQ(designValue(generator(0, 1, "Delay_Delay"), 0), 1u) << where(0, "FG_TRIGGER_PULSEFORMGEN1_DELAY");
  EXPECT_DOUBLE_EQ(getDouble(pulseGenWidth(0)), 1.024) << where(0, "FG_TRIGGER_PULSEFORMGEN0_WIDTH");
  EXPECT_DOUBLE_EQ(getDouble(pulseGenWidth(1)), 1.008) << where(0, "FG_TRIGGER_PULSEFORMGEN1_WIDTH");
  EXPECT_DOUBLE_EQ(getDouble(pulseGenDelay(1)), 0.016) << where(0, "FG_TRIGGER_PULSEFORMGEN1_DELAY");
  EXPECT_EQ(setDouble(pulseGenWidth(0), 0.999), FGE_OUT_OF_RANGE) << where(0, "FG_TRIGGER_PULSEFORMGEN0_WIDTH");
  EXPECT_EQ(setDouble(pulseGenWidth(0), nan), FGE_OUT_OF_RANGE) << where(0, "FG_TRIGGER_PULSEFORMGEN0_WIDTH");
  EXPECT_EQ(setDouble(pulseGenDelay(0), -0.001), FGE_OUT_OF_RANGE) << where(0, "FG_TRIGGER_PULSEFORMGEN0_DELAY");
  EXPECT_EQ(setDouble(pulseGenDelay(0), 34000000.001), FGE_OUT_OF_RANGE) << where(0, "FG_TRIGGER_PULSEFORMGEN0_DELAY");
  // At 8 Hz the largest width misses the period of 125000 µs.
  EXPECT_EQ(setDouble(pulseGenWidth(0), 68000000.0), FGE_PULSE_TIMING_CONFLICT)
      << where(0, "FG_TRIGGER_PULSEFORMGEN0_WIDTH");
  EXPECT_EQ(designValue(generator(0, 0, "Width_Width"), 0), 64u) << where(0, "FG_TRIGGER_PULSEFORMGEN0_WIDTH");
}

// 1.0176 µs is 63.6 ticks: generator 0 rounds, the others cut.
TEST_P(PulseFormSuite, OnlyGeneratorZeroRoundsItsWidthToTheNearestTick) {
  for (std::int32_t g = 0; g < trigger().generatorCount; ++g) {
    ASSERT_EQ(setDouble(pulseGenWidth(g), 1.0176), FGE_OK) << where(0, "generator " + std::to_string(g) + " width");
  }
  for (std::int32_t g = 0; g < trigger().generatorCount; ++g) {
    EXPECT_EQ(designValue(generator(0, g, "Width_Width"), 0), g == 0 ? 64u : 63u)
        << where(0, "generator " + std::to_string(g) + " width");
  }
}

// Each generator at its own ids writes its own design parameters.
TEST_P(PulseFormSuite, EveryGeneratorAnswersAtItsIdsWithItsOwnDesignParameters) {
  const std::int32_t port = portAt(1);
  const auto dma = static_cast<std::uint32_t>(port);
  for (std::int32_t g = 0; g < trigger().generatorCount; ++g) {
    SCOPED_TRACE(where(port, "generator " + std::to_string(g)));
    velmsim_clearLog();
    EXPECT_EQ(set(pulseGenDownscale(g), 3, port), FGE_OK);
    EXPECT_EQ(set(pulseGenPhase(g), 2, port), FGE_OK);
    EXPECT_EQ(setDouble(pulseGenDelay(g), 1.0, port), FGE_OK);
    EXPECT_EQ(setDouble(pulseGenWidth(g), 2.0, port), FGE_OK);
    const std::vector<DesignCall> expected = {{"set", generator(port, g, "Downscale_Downscale"), 3, dma},
                                              {"set", generator(port, g, "Downscale_SelectedPulse"), 3, dma},
                                              {"set", generator(port, g, "Delay_Delay"), 63, dma},
                                              {"set", generator(port, g, "Width_Width"), 125, dma}};
    EXPECT_EQ(setsOf(designCalls()), expected);
    EXPECT_EQ(get(pulseGenDownscale(g), port), 3u);
    EXPECT_EQ(get(pulseGenPhase(g), port), 2u);
    EXPECT_DOUBLE_EQ(getDouble(pulseGenDelay(g), port), 1.008);
    EXPECT_DOUBLE_EQ(getDouble(pulseGenWidth(g), port), 2.0);
    // The phase stays below the downscale: 3 needs a downscale of 4.
    EXPECT_EQ(set(pulseGenPhase(g), 3, port), FGE_OUT_OF_RANGE);
    EXPECT_EQ(get(pulseGenDownscale(g), 0), 1u);
  }
}

TEST_P(PulseFormSuite, GeneratorDownscaleAndPhaseBoundEachOtherOnTheirNodes) {
  const std::int32_t port = portAt(3);
  struct Case {
    std::int32_t id;
    std::uint32_t value;
    std::int32_t result;
  };
  const Case cases[] = {
      {pulseGenDownscale(1), 8, FGE_OUT_OF_RANGE},
      {pulseGenDownscale(1), 0, FGE_OUT_OF_RANGE},
      {pulseGenPhase(1), 1, FGE_OUT_OF_RANGE},
      {pulseGenDownscale(1), 7, FGE_OK},
      {pulseGenPhase(1), 3, FGE_OK},
      {pulseGenDownscale(1), 3, FGE_OUT_OF_RANGE},
      {pulseGenDownscale(1), 4, FGE_OK},
      {pulseGenPhase(1), 4, FGE_OUT_OF_RANGE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(set(c.id, c.value, port), c.result)
        << where(port, c.id == pulseGenDownscale(1) ? "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE"
                                                    : "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE")
        << " := " << c.value;
  }
  const std::string name = where(port, "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE");
  const std::string phase = where(port, "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE");
  EXPECT_EQ(designValue(generator(port, 1, "Downscale_Downscale"), port), 4u) << name;
  EXPECT_EQ(designValue(generator(port, 1, "Downscale_SelectedPulse"), port), 4u) << phase;
  expectMaximum(port, pulseGenPhase(1), 3, phase);
  expectMinimum(port, pulseGenDownscale(1), 4, name);
  EXPECT_EQ(get(pulseGenDownscale(1), port), 4u) << name;
  EXPECT_EQ(get(pulseGenPhase(1), port), 3u) << phase;
  EXPECT_EQ(get(pulseGenDownscale(0), port), 1u) << where(port, "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE");
}

TEST_P(PulseFormSuite, DownscaleLetsAWideFormFitTheTriggerPeriod) {
  ASSERT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, 250.0), FGE_OK);
  const std::string width = where(0, "FG_TRIGGER_PULSEFORMGEN0_WIDTH");
  const std::string downscale = where(0, "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE");
  EXPECT_EQ(setDouble(pulseGenWidth(0), 6000.0), FGE_PULSE_TIMING_CONFLICT) << width;
  ASSERT_EQ(set(pulseGenDownscale(0), 2), FGE_OK) << downscale;
  EXPECT_EQ(setDouble(pulseGenWidth(0), 6000.0), FGE_OK) << width;
  // Back to downscale 1 the form no longer fits.
  EXPECT_EQ(set(pulseGenDownscale(0), 1), FGE_DOWNSCALE_CONFLICT) << downscale;
  EXPECT_EQ(get(pulseGenDownscale(0)), 2u) << downscale;
  expectMaximum(0, pulseGenPhase(0), 1, where(0, "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE"));
}

// The narrowest width, 1 µs, is 63 ticks on generator 0, which rounds, and
// 62 on the others, which cut: read back as 0.992 µs, below what a set
// accepts. A file holds the read-back, and loading it gives the board the
// same ticks again; a number in a file stands for the minimum's ticks from
// that read-back up to the minimum only. Each case loads the saved file with
// one generator's width changed into an object with its start widths (4000
// µs on generator 0, 4 µs on the others), which a refused width keeps.
TEST_P(PulseFormSuite, TheNarrowestWidthComesBackFromAFileAsItsTicks) {
  if (profile().defaultsFile.empty() && !profile().defaultsFileText) {
    GTEST_SKIP() << profile().name << " keeps no generator values in a file";
  }
  struct Case {
    const char* text;  // the width's value in the file; null: as saved
    std::uint64_t ticks;
    double readBack;
  };
  const Case rounding[] = {
      {nullptr, 63, 1.008}, {"0.992", 250000, 4000.0},  // below the minimum's 63 ticks
  };
  const Case cutting[] = {
      {nullptr, 62, 0.992}, {"0.999", 62, 0.992}, {"1", 62, 0.992},
      {"1.008", 63, 1.008}, {"0.9919", 250, 4.0},  // 61 ticks
      {"0.5", 250, 4.0},
  };
  start(0);
  const std::int32_t port = portAt(1);
  for (std::int32_t g = 0; g < trigger().generatorCount; ++g) {
    ASSERT_EQ(setDouble(pulseGenWidth(g), 1.0, port), FGE_OK) << where(port, "generator " + std::to_string(g));
  }
  TemporaryDirectory directory;
  const std::string saved = directory.path() + "/narrowest.mcf";
  ASSERT_EQ(applet->save(saved), FGE_OK) << profile().name;
  const std::string file = readWholeFile(saved);
  const char section = static_cast<char>('A' + port);
  for (std::int32_t g = 0; g < trigger().generatorCount; ++g) {
    const std::string key = "FG_TRIGGER_PULSEFORMGEN" + std::to_string(g) + "_WIDTH";
    EXPECT_EQ(withKeyChanges(file, {{section, key, g == 0 ? "1.008" : "0.992"}}), withKeyChanges(file, {}))
        << where(port, key) << " as saved";
    for (const Case& c : g == 0 ? std::span<const Case>(rounding) : std::span<const Case>(cutting)) {
      const std::string at = where(port, key) + " " + (c.text != nullptr ? c.text : "as saved");
      const std::string loaded = directory.path() + "/changed.mcf";
      writeWholeFile(loaded, c.text != nullptr ? withKeyChanges(file, {{section, key, c.text}}) : file);
      StartedApplet second(profile().path, 0);
      EXPECT_EQ(second.load(loaded), FGE_OK) << at;
      EXPECT_EQ(second.designValue(generator(port, g, "Width_Width"), static_cast<std::uint32_t>(port)), c.ticks) << at;
      EXPECT_EQ(second.getDouble(pulseGenWidth(g), port), c.readBack) << at;
    }
  }
}

VELM_SUITE_OVER_PROFILES(PulseFormSuite, hasTrigger);

}  // namespace
}  // namespace velm::test
