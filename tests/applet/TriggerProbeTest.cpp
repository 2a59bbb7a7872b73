// The kit's trigger system with four pulse form generators, four outputs and
// twelve output source codes, through the exports of the two-port trigger
// probe against the stand-ins: the ids and design parameters of generators 2
// and 3, the width rounding of generator 0 alone, every source code's select
// and polarity, the outputs parked at the constant level, the frame rate
// against all four generators, and the start-up preparation of every port.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {
namespace {

constexpr std::int32_t areaTriggerMode = 300200;
constexpr std::int32_t triggerState = 300201;
constexpr std::int32_t framesPerSecond = 90;
constexpr std::int32_t exceededPeriodLimits = 300202;
constexpr std::int32_t inputDownscale = 300205;
constexpr std::int32_t actionCommandSource = 200394;
constexpr std::int32_t triggerOutSelect0 = 300232;
// Generator g's downscale, phase, delay and width.
constexpr std::int32_t generatorDownscale(std::int32_t g) { return 300216 + 4 * g; }
constexpr std::int32_t generatorPhase(std::int32_t g) { return 300217 + 4 * g; }
constexpr std::int32_t generatorDelay(std::int32_t g) { return 300218 + 4 * g; }
constexpr std::int32_t generatorWidth(std::int32_t g) { return 300219 + 4 * g; }

using Writes = std::vector<std::string>;

class TriggerProbe : public ::testing::Test {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override {
    session.reset();
    velmsim_reset();
  }

  // Flags 1: no start-up defaults; the log starts empty.
  void start(std::uint32_t flags = 1) {
    session = std::make_unique<AppletSession>(TRIGGER_PROBE_PATH, flags);
    ASSERT_EQ(session->startError(), FGE_OK);
    velmsim_clearLog();
  }
  std::int32_t set(std::int32_t id, std::uint32_t value, std::uint32_t dma = 0) {
    return session->exports().setParameterWithType(session->handle(), id, &value, dma, PARAM_TYPE_UINT32);
  }
  std::int32_t setDouble(std::int32_t id, double value, std::uint32_t dma = 0) {
    return session->exports().setParameterWithType(session->handle(), id, &value, dma, PARAM_TYPE_DOUBLE);
  }
  std::uint32_t get(std::int32_t id, std::uint32_t dma = 0) {
    std::uint32_t value = 0xDEAD;
    EXPECT_EQ(session->exports().getParameterWithType(session->handle(), id, &value, dma, PARAM_TYPE_UINT32), FGE_OK)
        << id;
    return value;
  }
  double getDouble(std::int32_t id, std::uint32_t dma = 0) {
    double value = -1.0;
    EXPECT_EQ(session->exports().getParameterWithType(session->handle(), id, &value, dma, PARAM_TYPE_DOUBLE), FGE_OK)
        << id;
    return value;
  }
  // The design writes (or reads) since the log was cleared, as "name=value"
  // without the trigger block's prefix.
  static Writes logged(std::int32_t function = VELMSIM_FN_SET_PARAMETER_WITH_TYPE) {
    const std::string prefix = "Device1_Process2_Trigger_";
    Writes writes;
    for (std::uint32_t i = 0; i < callCount(); ++i) {
      if (call(i).function != function) {
        continue;
      }
      std::string name = call(i).name;
      if (name.starts_with(prefix)) {
        name.erase(0, prefix.size());
      }
      writes.push_back(function == VELMSIM_FN_SET_PARAMETER_WITH_TYPE ? name + "=" + std::to_string(call(i).value)
                                                                      : name);
    }
    velmsim_clearLog();
    return writes;
  }

  std::unique_ptr<AppletSession> session;
};

TEST_F(TriggerProbe, GeneratorsTwoAndThreeAnswerAtTheirIdsWithTheirOwnDesignParameters) {
  start();
  for (const std::int32_t g : {2, 3}) {
    SCOPED_TRACE(g);
    const std::string element = "TriggerCam1_PulseFormGenerators_PulseFormGenerator" + std::to_string(g);
    EXPECT_EQ(set(generatorDownscale(g), 3, 1), FGE_OK);
    EXPECT_EQ(set(generatorPhase(g), 2, 1), FGE_OK);
    EXPECT_EQ(setDouble(generatorDelay(g), 1.0, 1), FGE_OK);
    EXPECT_EQ(setDouble(generatorWidth(g), 2.0, 1), FGE_OK);
    EXPECT_EQ(logged(), (Writes{element + "_Downscale_Downscale=3", element + "_Downscale_SelectedPulse=3",
                                element + "_Delay_Delay=63", element + "_Width_Width=125"}));
    EXPECT_EQ(get(generatorDownscale(g), 1), 3u);
    EXPECT_EQ(get(generatorPhase(g), 1), 2u);
    EXPECT_DOUBLE_EQ(getDouble(generatorDelay(g), 1), 1.008);
    EXPECT_DOUBLE_EQ(getDouble(generatorWidth(g), 1), 2.0);
    // The phase stays below the downscale: 3 needs a downscale of 4.
    EXPECT_EQ(set(generatorPhase(g), 3, 1), FGE_OUT_OF_RANGE);
    EXPECT_EQ(get(generatorDownscale(g), 0), 1u);
  }
}

// 1.0176 µs is 63.6 ticks: generator 0 rounds, generators 1 to 3 cut.
TEST_F(TriggerProbe, OnlyGeneratorZeroRoundsItsWidthToTheNearestTick) {
  start();
  for (std::int32_t g = 0; g < 4; ++g) {
    EXPECT_EQ(setDouble(generatorWidth(g), 1.0176), FGE_OK) << g;
  }
  Writes widths;
  for (const std::string& write : logged()) {
    if (write.find("_Width_Width=") != std::string::npos) {
      widths.push_back(write);
    }
  }
  EXPECT_EQ(widths, (Writes{"TriggerCam0_PulseFormGenerators_PulseFormGenerator0_Width_Width=64",
                            "TriggerCam0_PulseFormGenerators_PulseFormGenerator1_Width_Width=63",
                            "TriggerCam0_PulseFormGenerators_PulseFormGenerator2_Width_Width=63",
                            "TriggerCam0_PulseFormGenerators_PulseFormGenerator3_Width_Width=63"}));
}

// Every multiplexer takes the twelve codes: generators 0 to 3 select 0 to 3,
// the input bypass 4, the constant level 5; 5, 6, 7, 8, 9 and 11 invert.
TEST_F(TriggerProbe, TwelveSourceCodesDriveTheirSelectAndPolarity) {
  struct Code {
    std::uint32_t code;
    std::uint32_t select;
    std::uint32_t inverted;
  };
  const Code codes[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0},  {4, 5, 0},  {5, 5, 1},
                        {6, 0, 1}, {7, 1, 1}, {8, 2, 1}, {9, 3, 1}, {10, 4, 0}, {11, 4, 1}};
  struct Multiplexer {
    std::int32_t id;
    std::string select;
    std::string polarity;
  };
  const Multiplexer multiplexers[] = {
      {actionCommandSource, "TriggerCam1_TriggerCamera_SelectTriggerCamera_Select_Select",
       "TriggerCam1_TriggerCamera_SelectTriggerCamera_Polarity_Invert"},
      {triggerOutSelect0, "TriggerCam1_TriggerOutput_Select0_Select_Select",
       "TriggerCam1_TriggerOutput_Select0_Polarity_Invert"},
      {triggerOutSelect0 + 1, "TriggerCam1_TriggerOutput_Select1_Select_Select",
       "TriggerCam1_TriggerOutput_Select1_Polarity_Invert"},
      {triggerOutSelect0 + 2, "TriggerCam1_TriggerOutput_Select2_Select_Select",
       "TriggerCam1_TriggerOutput_Select2_Polarity_Invert"},
      {triggerOutSelect0 + 3, "TriggerCam1_TriggerOutput_Select3_Select_Select",
       "TriggerCam1_TriggerOutput_Select3_Polarity_Invert"},
  };
  start();
  for (const Multiplexer& multiplexer : multiplexers) {
    for (const Code& c : codes) {
      SCOPED_TRACE(std::to_string(multiplexer.id) + " = " + std::to_string(c.code));
      EXPECT_EQ(set(multiplexer.id, c.code, 1), FGE_OK);
      EXPECT_EQ(logged(), (Writes{multiplexer.select + "=" + std::to_string(c.select),
                                  multiplexer.polarity + "=" + std::to_string(c.inverted)}));
      EXPECT_EQ(get(multiplexer.id, 1), c.code);
    }
    EXPECT_EQ(set(multiplexer.id, 12, 1), FGE_OUT_OF_RANGE);
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(get(multiplexer.id, 1), 11u);
  }
}

// Stopping writes the constant level's select to the four outputs and
// leaves their polarities; starting clears the missing-frame flag and all
// four generators' downscalers, and checks the rate against all four.
TEST_F(TriggerProbe, StoppingParksAllFourOutputsAndStartingClearsAllFourGenerators) {
  start();
  EXPECT_EQ(set(triggerState, 0), FGE_OK);
  EXPECT_EQ(logged(), (Writes{"Monitoring_CheckForMissingFrame_Cam0_ResetMissing_Mode=2",
                              "TriggerCam0_PulseFormGenerators_PulseFormGenerator0_ClearDownscale_Mode=2",
                              "TriggerCam0_PulseFormGenerators_PulseFormGenerator1_ClearDownscale_Mode=2",
                              "TriggerCam0_PulseFormGenerators_PulseFormGenerator2_ClearDownscale_Mode=2",
                              "TriggerCam0_PulseFormGenerators_PulseFormGenerator3_ClearDownscale_Mode=2",
                              "TriggerCam0_Generators_ClearQueuePulse_Mode=1",
                              "TriggerCam0_Generators_EnableQueue_Select=0",
                              "TriggerCam0_Generators_Generator_MinimumPeriod_Number=7812490",
                              "TriggerCam0_PulseFormGenerators_Enable_Select=1",
                              "TriggerCam0_Generators_ClearQueuePulse_Mode=0"}));
  EXPECT_EQ(set(triggerState, 1), FGE_OK);
  EXPECT_EQ(logged(), (Writes{"TriggerCam0_TriggerOutput_Select0_Select_Select=5",
                              "TriggerCam0_TriggerOutput_Select1_Select_Select=5",
                              "TriggerCam0_TriggerOutput_Select2_Select_Select=5",
                              "TriggerCam0_TriggerOutput_Select3_Select_Select=5",
                              "TriggerCam0_Generators_ClearQueuePulse_Mode=1"}));
}

// Generator 3 at downscale 4 and 4000 µs wide needs a period above 1000 µs;
// the check reads each generator's delay, then its width, in turn.
TEST_F(TriggerProbe, FrameRateMustLeaveRoomForEveryOneOfTheFourGenerators) {
  start();
  ASSERT_EQ(setDouble(generatorWidth(0), 100.0), FGE_OK);
  ASSERT_EQ(set(generatorDownscale(3), 4), FGE_OK);
  ASSERT_EQ(setDouble(generatorWidth(3), 4000.0), FGE_OK);
  velmsim_clearLog();
  EXPECT_EQ(setDouble(framesPerSecond, 1000.0), FGE_PULSE_TIMING_CONFLICT);
  EXPECT_TRUE(logged().empty());
  EXPECT_EQ(setDouble(framesPerSecond, 999.0), FGE_OK);
  EXPECT_EQ(logged(VELMSIM_FN_GET_PARAMETER_WITH_TYPE),
            (Writes{"TriggerCam0_PulseFormGenerators_PulseFormGenerator0_Delay_Delay",
                    "TriggerCam0_PulseFormGenerators_PulseFormGenerator0_Width_Width",
                    "TriggerCam0_PulseFormGenerators_PulseFormGenerator1_Delay_Delay",
                    "TriggerCam0_PulseFormGenerators_PulseFormGenerator1_Width_Width",
                    "TriggerCam0_PulseFormGenerators_PulseFormGenerator2_Delay_Delay",
                    "TriggerCam0_PulseFormGenerators_PulseFormGenerator2_Width_Width",
                    "TriggerCam0_PulseFormGenerators_PulseFormGenerator3_Delay_Delay",
                    "TriggerCam0_PulseFormGenerators_PulseFormGenerator3_Width_Width"}));
  EXPECT_EQ(setDouble(framesPerSecond, 998.0), FGE_OK);
  EXPECT_EQ(logged(), (Writes{"TriggerCam0_Generators_Generator_MinimumPeriod_Number=62616"}));
  // The rate checked against the generators of the port set only.
  EXPECT_EQ(setDouble(framesPerSecond, 1000.0, 1), FGE_OK);
}

// The input's downscale reaches 4294967295; only port 1 runs synchronized,
// and its exceeded flag then means nothing.
TEST_F(TriggerProbe, InputDownscaleToTheTopAndTheSynchronizedModeOnPortOneOnly) {
  start();
  EXPECT_EQ(set(inputDownscale, 4294967295u), FGE_OK);
  EXPECT_EQ(logged(), (Writes{"TriggerCam0_Downscale_Downscale_Downscale=4294967295"}));
  EXPECT_EQ(set(areaTriggerMode, 3, 0), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(areaTriggerMode, 3, 1), FGE_OK);
  EXPECT_EQ(logged(), (Writes{"TriggerCam1_TriggerOutput_Select0_Select_Select=5",
                              "TriggerCam1_TriggerOutput_Select1_Select_Select=5",
                              "TriggerCam1_TriggerOutput_Select2_Select_Select=5",
                              "TriggerCam1_TriggerOutput_Select3_Select_Select=5",
                              "TriggerCam1_Synchronize_SlaveMode_Select=1",
                              "TriggerCam1_PulseFormGenerators_Enable_Select=0"}));
  // Both ports' exceeded bits set (bits 0 and 3); port 0 runs external.
  for (const std::uint32_t dma : {0u, 1u}) {
    ASSERT_EQ(velmsim_presetValue("Device1_Process2_Trigger_Monitoring_ReadQueueStatus_Status", dma, 0x3F), 0);
  }
  EXPECT_EQ(set(areaTriggerMode, 2, 0), FGE_OK);
  EXPECT_EQ(get(exceededPeriodLimits, 0), 1u);
  EXPECT_EQ(get(exceededPeriodLimits, 1), 0u);
}

// A port whose start-up preparation fails stays as far as it got; the next
// port is still prepared, and the start-up succeeds.
TEST_F(TriggerProbe, StartUpPreparesPortOneAfterPortZeroFails) {
  VelmsimFailure rule{};
  rule.function = VELMSIM_FN_SET_PARAMETER_WITH_TYPE;
  rule.name = "Device1_Process2_Trigger_TriggerCam0_TriggerOutput_Select2_Select_Select";
  rule.nth = 1;
  rule.times = 1;
  rule.status = -4711;
  ASSERT_EQ(velmsim_failCall(&rule), 0);
  session = std::make_unique<AppletSession>(TRIGGER_PROBE_PATH, 1);
  ASSERT_EQ(session->startError(), FGE_OK);
  Writes writes = logged();
  ASSERT_GE(writes.size(), 3u);
  // Port 0 stops at the failed write of output 2.
  EXPECT_EQ(writes[0], "TriggerCam0_TriggerOutput_Select0_Select_Select=5");
  EXPECT_EQ(writes[1], "TriggerCam0_TriggerOutput_Select1_Select_Select=5");
  EXPECT_TRUE(writes[2].starts_with("TriggerCam0_TriggerOutput_Select2_Select_Select=")) << writes[2];
  writes.erase(writes.begin(), writes.begin() + 3);
  EXPECT_EQ(writes, (Writes{"TriggerCam1_TriggerOutput_Select0_Select_Select=5",
                            "TriggerCam1_TriggerOutput_Select1_Select_Select=5",
                            "TriggerCam1_TriggerOutput_Select2_Select_Select=5",
                            "TriggerCam1_TriggerOutput_Select3_Select_Select=5",
                            "TriggerCam1_Generators_ClearQueuePulse_Mode=1",
                            "TriggerCam1_TriggerCamera_SelectTriggerCamera_Select_Select=0",
                            "TriggerCam1_TriggerCamera_SelectTriggerCamera_Polarity_Invert=0",
                            "TriggerCam1_TriggerOutput_Select0_Select_Select=0",
                            "TriggerCam1_TriggerOutput_Select0_Polarity_Invert=1",
                            "TriggerCam1_TriggerOutput_Select1_Select_Select=1",
                            "TriggerCam1_TriggerOutput_Select1_Polarity_Invert=1",
                            "TriggerCam1_TriggerOutput_Select2_Select_Select=5",
                            "TriggerCam1_TriggerOutput_Select2_Polarity_Invert=1",
                            "TriggerCam1_TriggerOutput_Select3_Select_Select=5",
                            "TriggerCam1_TriggerOutput_Select3_Polarity_Invert=1"}));
}

}  // namespace
}  // namespace velm::test
