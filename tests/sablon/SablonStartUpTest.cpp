// Sablon's start-up, trigger outputs, trigger transitions and configuration
// files through its exports.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sablon/SablonSupport.h"
#include "tests/support/GoldenFiles.h"

namespace velm::test {
namespace {

using namespace id;

constexpr std::uint32_t ATM_GENERATOR = 1;
constexpr std::uint32_t ATM_EXTERNAL = 2;
constexpr std::uint32_t TS_ACTIVE = 0;
constexpr std::uint32_t TS_ASYNC_STOP = 1;

std::string triggerCam(std::int32_t port, const std::string& element) {
  return "Device1_Process2_Trigger_TriggerCam" + std::to_string(port) + "_" + element;
}

std::vector<std::string> setsIn(const std::vector<std::string>& lines) {
  std::vector<std::string> sets;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(sets),
               [](const std::string& line) { return line.starts_with("set "); });
  return sets;
}

using SablonStartUp = SablonTest;

// Any set bit of the start flags skips the start values, and velmsdk5 is
// told only yes or no.
TEST_F(SablonStartUp, AnyStartFlagSkipsTheDefaults) {
  velmsim_reset();
  std::vector<std::string> withoutDefaults;
  {
    StartedApplet sablon(sablonPath, 1);
    withoutDefaults = hardwareCalls();
  }
  struct Case {
    std::uint32_t flags;
    std::uint32_t sdkFlags;
  };
  for (const Case c : {Case{0, 0}, Case{2, 1}, Case{6, 1}}) {
    SCOPED_TRACE(c.flags);
    velmsim_reset();
    StartedApplet sablon(sablonPath, c.flags);
    VelmsimCall init{};
    ASSERT_EQ(velmsim_lastInit(&init), 1);
    EXPECT_EQ(init.flags, c.sdkFlags);
    EXPECT_EQ(hardwareCalls() == withoutDefaults, c.flags != 0);
  }
}

// Generator 0 rounds its width to the nearest tick of 16 ns, the others cut
// it; the input downscale takes every 32-bit count but 0.
TEST_F(SablonStartUp, GeneratorsAndInputDownscaleTakeSablonsBounds) {
  StartedApplet& sablon = start();
  struct Case {
    std::int32_t id;
    std::string widthName;
    std::uint64_t ticks;
  };
  const Case cases[] = {
      {FG_TRIGGER_PULSEFORMGEN0_WIDTH, triggerCam(0, "PulseFormGenerators_PulseFormGenerator0_Width_Width"), 64},
      {FG_TRIGGER_PULSEFORMGEN1_WIDTH, triggerCam(0, "PulseFormGenerators_PulseFormGenerator1_Width_Width"), 63},
      {FG_TRIGGER_PULSEFORMGEN3_WIDTH, triggerCam(0, "PulseFormGenerators_PulseFormGenerator3_Width_Width"), 63},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(sablon.setDouble(c.id, 1.02, 0), FGE_OK) << c.id;
    EXPECT_EQ(sablon.designValue(c.widthName, 0), c.ticks) << c.id;
    ASSERT_EQ(sablon.setDouble(c.id, 1.01, 0), FGE_OK) << c.id;
    EXPECT_EQ(sablon.designValue(c.widthName, 0), 63u) << c.id;
    for (const double refused : {0.99, std::numeric_limits<double>::quiet_NaN()}) {
      velmsim_clearLog();
      EXPECT_EQ(sablon.setDouble(c.id, refused, 0), FGE_OUT_OF_RANGE) << c.id;
      EXPECT_TRUE(setsIn(hardwareCalls()).empty());
    }
  }
  EXPECT_EQ(sablon.set(FG_TRIGGERIN_DOWNSCALE, 4294967295u, 0), FGE_OK);
  EXPECT_EQ(sablon.set(FG_TRIGGERIN_DOWNSCALE, 0, 0), FGE_OUT_OF_RANGE);
  EXPECT_EQ(sablon.get(FG_TRIGGERIN_DOWNSCALE, 0), 4294967295u);
}

// The largest input downscale is written as a signed number and read back
// whole; a delay is saved as the board's 16 ns steps give it back; a port
// section without a key fails the load after the first port.
TEST_F(SablonStartUp, FilesKeepTheLargestDownscaleAndNeedEveryKey) {
  TemporaryDirectory directory;
  StartedApplet& sablon = start();
  ASSERT_EQ(sablon.set(FG_TRIGGERIN_DOWNSCALE, 4294967295u, 1), FGE_OK);
  const std::string path = directory.path() + "/large.mcf";
  ASSERT_EQ(sablon.save(path), FGE_OK);
  const std::string text = readWholeFile(path);
  EXPECT_NE(text.find("FG_TRIGGERIN_DOWNSCALE=-1;"), std::string::npos);
  StartedApplet& other = start();
  ASSERT_EQ(other.load(path), FGE_OK);
  EXPECT_EQ(other.get(FG_TRIGGERIN_DOWNSCALE, 1), 4294967295u);
  ASSERT_EQ(other.setDouble(FG_TRIGGER_PULSEFORMGEN0_DELAY, 1.0, 1), FGE_OK);
  ASSERT_EQ(other.save(path), FGE_OK);
  const std::string saved = readWholeFile(path);
  EXPECT_NE(saved.find("FG_TRIGGER_PULSEFORMGEN0_DELAY=1.008;", saved.find("[Port B]")), std::string::npos);

  writeWholeFile(path,
                 withKeyChanges(text, {{'A', "FG_TIMEOUT", "5000"}, {'B', "FG_SCALINGFACTOR_RED", std::nullopt}}));
  StartedApplet& third = start();
  EXPECT_EQ(third.load(path), FGE_CONFIG_REJECTED);
  EXPECT_EQ(third.get(id::FG_TIMEOUT, 0), 5000u);
}

// Generator 3's phase stays below its downscale; the pulse it selects is
// the phase plus one, and the downscale may not fall below it again.
TEST_F(SablonStartUp, GeneratorThreesPhaseStaysBelowItsDownscale) {
  StartedApplet& sablon = start();
  ASSERT_EQ(sablon.set(FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE, 5, 1), FGE_OK);
  velmsim_clearLog();
  EXPECT_EQ(sablon.set(FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE, 5, 1), FGE_OUT_OF_RANGE);
  EXPECT_TRUE(setsIn(hardwareCalls()).empty());
  ASSERT_EQ(sablon.set(FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE, 4, 1), FGE_OK);
  EXPECT_EQ(setsIn(hardwareCalls()),
            (std::vector<std::string>{"set " +
                                      triggerCam(1, "PulseFormGenerators_PulseFormGenerator3_Downscale_SelectedPulse") +
                                      " := 5 (DMA 1)"}));
  EXPECT_EQ(sablon.node(1, FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE).uintRange.min, 5u);
  EXPECT_EQ(sablon.node(0, FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE).uintRange.min, 1u);
  EXPECT_EQ(sablon.set(FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE, 4, 1), FGE_OUT_OF_RANGE);
  EXPECT_EQ(sablon.get(FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE, 1), 5u);
}

// A source set while the outputs are held is kept and read back, and first
// written when the outputs come on again; starting clears the missing-frame
// detection and the four generators' downscalers first.
TEST_F(SablonStartUp, HeldOutputsTakeTheirSourceWhenStarted) {
  StartedApplet& sablon = start();
  ASSERT_EQ(sablon.set(FG_TRIGGERSTATE, TS_ASYNC_STOP, 1), FGE_OK);
  velmsim_clearLog();
  ASSERT_EQ(sablon.set(FG_TRIGGEROUT_SELECT2, 11, 1), FGE_OK);
  EXPECT_EQ(sablon.get(FG_TRIGGEROUT_SELECT2, 1), 11u);
  EXPECT_TRUE(setsIn(hardwareCalls()).empty());

  ASSERT_EQ(sablon.set(FG_TRIGGERSTATE, TS_ACTIVE, 1), FGE_OK);
  const std::vector<std::string> sets = setsIn(hardwareCalls());
  const std::vector<std::string> clears = {
      "set Device1_Process2_Trigger_Monitoring_CheckForMissingFrame_Cam1_ResetMissing_Mode := 2 (DMA 1)",
      "set " + triggerCam(1, "PulseFormGenerators_PulseFormGenerator0_ClearDownscale_Mode") + " := 2 (DMA 1)",
      "set " + triggerCam(1, "PulseFormGenerators_PulseFormGenerator1_ClearDownscale_Mode") + " := 2 (DMA 1)",
      "set " + triggerCam(1, "PulseFormGenerators_PulseFormGenerator2_ClearDownscale_Mode") + " := 2 (DMA 1)",
      "set " + triggerCam(1, "PulseFormGenerators_PulseFormGenerator3_ClearDownscale_Mode") + " := 2 (DMA 1)",
  };
  ASSERT_GE(sets.size(), clears.size());
  EXPECT_EQ(std::vector<std::string>(sets.begin(), sets.begin() + static_cast<std::ptrdiff_t>(clears.size())), clears);
  const std::string select2 = "set " + triggerCam(1, "TriggerOutput_Select2_Select_Select") + " := 4 (DMA 1)";
  const std::string polarity2 = "set " + triggerCam(1, "TriggerOutput_Select2_Polarity_Invert") + " := 1 (DMA 1)";
  const auto at = std::find(sets.begin(), sets.end(), select2);
  ASSERT_NE(at, sets.end());
  ASSERT_NE(at + 1, sets.end());
  EXPECT_EQ(*(at + 1), polarity2);
}

// A change whose restart of the generation fails keeps the steps before it
// on the board, and the old mode and flags everywhere else.
TEST_F(SablonStartUp, AFailedRestartKeepsTheOldModeAndFlags) {
  StartedApplet& sablon = start();
  ASSERT_EQ(sablon.set(FG_AREATRIGGERMODE, ATM_EXTERNAL, 0), FGE_OK);
  ASSERT_EQ(sablon.set(FG_TRIGGERSTATE, TS_ACTIVE, 0), FGE_OK);
  ASSERT_EQ(sablon.node(0, FG_SENDSOFTWARETRIGGER).access, 1);
  velmsim_clearLog();
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, triggerCam(0, "Generators_ClearQueuePulse_Mode"));
  EXPECT_EQ(sablon.set(FG_AREATRIGGERMODE, ATM_GENERATOR, 0), injectedStatus);
  const std::vector<std::string> sets = setsIn(hardwareCalls());
  ASSERT_GE(sets.size(), 6u);
  EXPECT_EQ(sets[0], "set " + triggerCam(0, "TriggerMode_SelectExternal_Select") + " := 0 (DMA 0)");
  EXPECT_EQ(sets[5],
            "set Device1_Process2_Trigger_Monitoring_CheckForMissingFrame_Cam0_ResetMissing_Mode := 2 (DMA 0)");
  EXPECT_EQ(sets.back(), "set " + triggerCam(0, "Generators_ClearQueuePulse_Mode") + " := 0 (DMA 0) -> " +
                             std::to_string(injectedStatus));
  EXPECT_EQ(sablon.designValue(triggerCam(0, "TriggerMode_SelectExternal_Select"), 0), 0u);
  EXPECT_EQ(sablon.get(FG_AREATRIGGERMODE, 0), ATM_EXTERNAL);
  EXPECT_EQ(sablon.node(0, FG_SENDSOFTWARETRIGGER).access, 1);
}

// Files are outside input: what a setter refuses leaves the value before
// the load on the board and in the port; letters read as 0; a key port A
// lacks is read from port B's section.
TEST_F(SablonStartUp, FileValuesMeetTheSettersGuards) {
  TemporaryDirectory directory;
  const std::string path = directory.path() + "/changed.mcf";
  const std::string defaults = readWholeFile(goldenFile("sablon/Sablon-defaults.mcf"));
  struct Case {
    const char* what;
    std::vector<KeyChange> changes;
    std::int32_t id;
    std::uint32_t value;
  };
  const Case cases[] = {
      {"width beyond the offset", {{'A', "FG_XOFFSET", "8"}, {'A', "FG_WIDTH", "4096"}}, id::FG_WIDTH, 1024},
      {"letters", {{'A', "FG_XOFFSET", "ab"}}, id::FG_XOFFSET, 0},
      {"only in port B", {{'A', "FG_TIMEOUT", std::nullopt}, {'B', "FG_TIMEOUT", "5000"}}, id::FG_TIMEOUT, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartedApplet& sablon = start(0);
    ASSERT_EQ(sablon.set(id::FG_XOFFSET, 16, 0), FGE_OK);
    writeWholeFile(path, withKeyChanges(defaults, c.changes));
    EXPECT_EQ(sablon.load(path), FGE_OK);
    EXPECT_EQ(sablon.get(c.id, 0), c.value);
  }
  // Port B's letters are port B's own 0.
  StartedApplet& sablon = start(0);
  writeWholeFile(path, withKeyChanges(defaults, {{'B', "FG_XOFFSET", "xyz"}, {'B', "FG_WIDTH", "512"}}));
  ASSERT_EQ(sablon.set(id::FG_XOFFSET, 16, 1), FGE_OK);
  EXPECT_EQ(sablon.load(path), FGE_OK);
  EXPECT_EQ(sablon.get(id::FG_XOFFSET, 1), 0u);
  EXPECT_EQ(sablon.designValue("Device1_Process1_Buffer_0_DRAM_A_0_XOffset", 1), 0u);
  EXPECT_EQ(sablon.get(id::FG_WIDTH, 1), 512u);
}

// Values no host could set: each file loads, and afterwards the port holds
// and saves what the board holds, the start values.
TEST_F(SablonStartUp, AHostileFileLeavesThePortAsTheBoardHoldsIt) {
  TemporaryDirectory directory;
  const std::string path = directory.path() + "/hostile.mcf";
  const std::string defaults = readWholeFile(goldenFile("sablon/Sablon-defaults.mcf"));
  const std::vector<std::vector<KeyChange>> cases = {
      {{'A', "FG_TRIGGERIN_DOWNSCALE", "0"}},
      {{'A', "FG_TRIGGERIN_DOWNSCALE", "0"}, {'A', "FG_TRIGGERIN_DOWNSCALE_PHASE", "-1"}},
      {{'A', "FG_TRIGGERIN_DOWNSCALE_PHASE", "-1"}},
      {{'A', "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE", "0"}, {'A', "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE", "-1"}},
      {{'A', "FG_TRIGGER_PULSEFORMGEN0_DELAY", "nan"}},
      {{'A', "FG_TRIGGER_PULSEFORMGEN2_WIDTH", "inf"}},
      {{'A', "FG_TRIGGER_FRAMESPERSECOND", "nan"}},
      {{'A', "FG_TRIGGERIN_DEBOUNCE", "-inf"}},
      {{'A', "FG_SCALINGFACTOR_RED", "nan"}},
      {{'A', "FG_XOFFSET", "5000"}},
      {{'A', "FG_BAYERINIT", "7"}},
      {{'A', "FG_MTU_SIZE", "7206"}},
      {{'A', "FG_TRIGGERIN_DOWNSCALE", "0"},
       {'A', "FG_TRIGGERIN_DOWNSCALE_PHASE", "-1"},
       {'A', "FG_TRIGGER_PULSEFORMGEN1_DELAY", "nan"}},
  };
  for (const std::vector<KeyChange>& changes : cases) {
    std::string trace;
    for (const KeyChange& change : changes) {
      trace += change.key + "=" + change.value.value_or("") + " ";
    }
    SCOPED_TRACE(trace);
    StartedApplet& sablon = start(0);
    writeWholeFile(path, withKeyChanges(defaults, changes));
    EXPECT_EQ(sablon.load(path), FGE_OK);
    EXPECT_EQ(sablon.get(FG_TRIGGERIN_DOWNSCALE, 0),
              sablon.designValue(triggerCam(0, "Downscale_Downscale_Downscale"), 0));
    EXPECT_EQ(sablon.get(FG_TRIGGERIN_DOWNSCALE_PHASE, 0) + 1u,
              sablon.designValue(triggerCam(0, "Downscale_Downscale_SelectedPulse"), 0));
    EXPECT_EQ(sablon.get(FG_TRIGGERIN_DOWNSCALE, 0), 1u);
    const std::string after = directory.path() + "/after.mcf";
    ASSERT_EQ(sablon.save(after), FGE_OK);
    EXPECT_EQ(readWholeFile(after), defaults);
  }
}

// Outputs switched off rest at their polarity's level: each select becomes
// 5, no polarity is written.
TEST_F(SablonStartUp, OutputsOffKeepTheirPolarity) {
  StartedApplet& sablon = start();
  ASSERT_EQ(sablon.set(FG_TRIGGERSTATE, TS_ACTIVE, 0), FGE_OK);
  ASSERT_EQ(sablon.set(FG_TRIGGEROUT_SELECT0, 6, 0), FGE_OK);
  ASSERT_EQ(sablon.set(FG_TRIGGEROUT_SELECT1, 1, 0), FGE_OK);
  velmsim_clearLog();
  ASSERT_EQ(sablon.set(FG_TRIGGERSTATE, TS_ASYNC_STOP, 0), FGE_OK);
  std::vector<std::string> off;
  for (int output = 0; output < 4; ++output) {
    off.push_back("set " + triggerCam(0, "TriggerOutput_Select" + std::to_string(output) + "_Select_Select") +
                  " := 5 (DMA 0)");
  }
  off.push_back("set " + triggerCam(0, "Generators_ClearQueuePulse_Mode") + " := 1 (DMA 0)");
  EXPECT_EQ(setsIn(hardwareCalls()), off);
  EXPECT_EQ(sablon.designValue(triggerCam(0, "TriggerOutput_Select0_Polarity_Invert"), 0), 1u);
  EXPECT_EQ(sablon.designValue(triggerCam(0, "TriggerOutput_Select1_Polarity_Invert"), 0), 0u);
  EXPECT_EQ(sablon.get(FG_TRIGGEROUT_SELECT1, 0), 1u);
}

// The board writes of a trigger change named by their steps: OFF the four
// outputs at select 5, ON the action source and the four outputs, CM the
// missing-frame reset and the four generator clears, R1 and RQ the restart
// with the queue off or on, R0 the queue clear alone, TD and GD the
// downscalers' clears, X, S and P with their value.
std::string stepsOf(const std::vector<std::string>& sets) {
  const auto element = [](const std::string& line) {
    const std::size_t start =
        line.find("TriggerCam1_") != std::string::npos ? line.find("TriggerCam1_") + 12 : line.find("Monitoring_") + 11;
    return line.substr(start, line.find(" := ") - start);
  };
  const auto value = [](const std::string& line) { return line.substr(line.find(" := ") + 4, 1); };
  std::string steps;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const std::string name = element(sets[i]);
    const std::string next = i + 1 < sets.size() ? element(sets[i + 1]) : "";
    std::string step;
    std::size_t length = 1;
    if (name == "Generators_ClearQueuePulse_Mode" && value(sets[i]) == "1") {
      step = next == "Generators_EnableQueue_Select" ? (value(sets[i + 1]) == "0" ? "R1" : "RQ") : "R0";
      while (step != "R0" && length < sets.size() - i &&
             !(element(sets[i + length]) == "Generators_ClearQueuePulse_Mode" && value(sets[i + length]) == "0")) {
        ++length;
      }
      length += step != "R0" ? 1 : 0;
    } else if (name == "TriggerOutput_Select0_Select_Select" && next == "TriggerOutput_Select1_Select_Select") {
      step = "OFF";
      length = 4;
    } else if (name == "TriggerCamera_SelectTriggerCamera_Select_Select") {
      step = "ON";
      length = 10;
    } else if (name == "CheckForMissingFrame_Cam1_ResetMissing_Mode") {
      step = "CM";
      length = 5;
    } else if (name == "Downscale_Clear_Mode") {
      step = "TD";
    } else if (name == "Generators_ClearDownscale_Mode") {
      step = "GD";
    } else if (name == "TriggerMode_SelectExternal_Select") {
      step = "X" + value(sets[i]);
    } else if (name == "Synchronize_SlaveMode_Select") {
      step = "S" + value(sets[i]);
    } else if (name == "PulseFormGenerators_Enable_Select") {
      step = "P" + value(sets[i]);
    } else {
      step = "?" + sets[i];
    }
    steps += (steps.empty() ? "" : " ") + step;
    i += length - 1;
  }
  return steps;
}

// A file's trigger mode and state are set as two host sets would: from the
// generator's synchronous stop the mode change writes nothing, the start in
// the external mode then runs its steps.
TEST_F(SablonStartUp, AFilesModeAndStateChangeAsTwoSets) {
  TemporaryDirectory directory;
  const std::string path = directory.path() + "/external.mcf";
  StartedApplet& sablon = start(0);
  writeWholeFile(path, withKeyChanges(readWholeFile(goldenFile("sablon/Sablon-defaults.mcf")),
                                      {{'B', "FG_AREATRIGGERMODE", "2"}, {'B', "FG_TRIGGERSTATE", "0"}}));
  velmsim_clearLog();
  ASSERT_EQ(sablon.load(path), FGE_OK);
  std::vector<std::string> port1;
  for (const std::string& line : setsIn(hardwareCalls())) {
    if (line.ends_with("(DMA 1)")) {
      port1.push_back(line);
    }
  }
  // The steps among the other keys' writes: after the mode and state, the
  // multiplier's generator clear and the action source's own writes follow.
  std::string steps;
  std::istringstream tokens(stepsOf(port1));
  for (std::string token; tokens >> token;) {
    if (token == "OFF" || token == "ON" || token == "CM" || token == "TD" || token == "GD" || token == "RQ" ||
        token == "R1" || token == "R0" || token.starts_with("X") || token.starts_with("S") || token.starts_with("P")) {
      steps += (steps.empty() ? "" : " ") + token;
    }
  }
  EXPECT_EQ(steps, "OFF TD RQ GD CM ON X1 GD ON");
  EXPECT_EQ(sablon.get(FG_AREATRIGGERMODE, 1), ATM_EXTERNAL);
  EXPECT_EQ(sablon.get(FG_TRIGGERSTATE, 1), TS_ACTIVE);
}

}  // namespace
}  // namespace velm::test
