// Ostrel's configuration files through Fg_saveConfig and Fg_loadConfig
// against the stand-ins: the file of the start state byte for byte, a changed
// state carried to a second object, missing keys, values the setters refuse,
// line ends of both kinds and values no host would set.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/ostrel/ParameterValuesSupport.h"
#include "tests/support/GoldenFiles.h"
#include "tests/support/ParameterIds.h"

namespace velm::test {
namespace {

using namespace id;

std::string triggerCam(std::int32_t port, const std::string& element) {
  return "Device1_Process4_Trigger_TriggerCam" + std::to_string(port) + "_" + element;
}

// The file of the start state, as golden/ostrel/defaults.mcf holds it.
std::string defaultsFile() { return readWholeFile(goldenFile("ostrel/defaults.mcf")); }

// The text with the line of `key` in the section of port `letter` replaced
// by "key=value;" (value empty: the line removed). Fails the test when the
// section has no such line.
std::string withKey(const std::string& text, char letter, const std::string& key, const std::string& value) {
  const std::string title = std::string("[Port ") + letter + "]";
  const std::size_t section = text.find(title);
  const std::size_t line = text.find("\n" + key + "=", section);
  const std::size_t next = text.find("[Port ", section + 1);
  if (section == std::string::npos || line == std::string::npos || line > next) {
    ADD_FAILURE() << "no " << key << " in " << title;
    return text;
  }
  const std::size_t end = text.find('\n', line + 1);
  const std::string lineEnd = text[end - 1] == '\r' ? "\r\n" : "\n";
  const std::string replacement = value.empty() ? "" : key + "=" + value + ";" + lineEnd;
  return text.substr(0, line + 1) + replacement + text.substr(end + 1);
}

std::string withoutKey(const std::string& text, char letter, const std::string& key) {
  return withKey(text, letter, key, "");
}

class OstrelConfigValues : public ::testing::Test {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override { velmsim_reset(); }

  std::string path(const std::string& name) const { return directory.path() + "/" + name; }
  std::string file(const std::string& name, const std::string& text) const {
    writeWholeFile(path(name), text);
    return path(name);
  }
  std::string savedBy(OstrelObject& object, const std::string& name) {
    EXPECT_EQ(object.save(path(name)), FGE_OK);
    return readWholeFile(path(name));
  }

  TemporaryDirectory directory;
};

struct Change {
  std::int32_t port;
  std::int32_t id;
  std::uint32_t value;
  double real = 0.0;
  bool isDouble = false;
};

// A changed state on every port, across the region, the simulator, the
// lookup table and the trigger system, set through the exports.
const std::vector<Change> changedState = {
    {0, FG_WIDTH, 2048},
    {0, FG_HEIGHT, 768},
    {0, FG_XOFFSET, 64},
    {0, FG_YOFFSET, 32},
    {0, FG_GBE_CAMTYPE, 4},  // MONO12
    {0, FG_GEN_ENABLE, 1},
    {0, FG_GEN_WIDTH, 640},
    {0, FG_GEN_ACCURACY, 100},
    {0, FG_GEN_FREQ, 0, 50.0, true},
    {0, FG_MEDIAN, 1},
    {0, FG_PROCESSING_GAIN, 0, 2.0, true},
    {0, FG_PROCESSING_GAMMA, 0, 1.0 / 3.0, true},
    {1, FG_TRIGGER_FRAMESPERSECOND, 0, 100.0, true},
    {1, FG_TRIGGERIN_DEBOUNCE, 0, 2.0, true},
    {1, FG_TRIGGERIN_SRC, 3},
    {1, FG_TRIGGERIN_POLARITY, 1},
    {1, FG_TRIGGERIN_DOWNSCALE, 4},
    {1, FG_TRIGGERIN_DOWNSCALE_PHASE, 2},
    {1, FG_TRIGGER_MULTIPLY_PULSES, 5},
    {1, FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 3},
    {1, FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE, 1},
    {1, FG_TRIGGER_PULSEFORMGEN0_DELAY, 0, 10.0, true},
    {1, FG_TRIGGER_PULSEFORMGEN0_WIDTH, 0, 20.0, true},
    {1, FG_TRIGGER_PULSEFORMGEN1_DELAY, 0, 5.0, true},
    {1, FG_TRIGGER_PULSEFORMGEN1_WIDTH, 0, 2.5, true},
    {1, FG_CAMERA_ACTION_COMMAND_SOURCE, 1},  // PULSEGEN1
    {1, FG_TRIGGEROUT_SELECT0, 0},            // PULSEGEN0
    {1, FG_TRIGGEROUT_SELECT1, 10},           // INPUT_BYPASS
    {1, FG_TRIGGEROUT_STATS_SOURCE, 1},
    {1, FG_TRIGGER_OUTPUT_EVENT_SELECT, 1},
    {1, FG_AREATRIGGERMODE, 2},  // ATM_EXTERNAL
    {1, FG_TRIGGERQUEUE_MODE, 1},
    {1, FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, 1000},
    {1, FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD, 100},
    {1, FG_TRIGGERSTATE, 0},     // TS_ACTIVE
    {2, FG_AREATRIGGERMODE, 3},  // ATM_SYNCHRONIZED
    {3, FG_TIMEOUT, 5000},
    {3, FG_AREATRIGGERMODE, 4},  // ATM_SOFTWARE
    {3, FG_TRIGGERSTATE, 0},
};

// Values that a setter checks against others which the file sets only later
// (the rate against the pulse widths the board still runs, the state whose
// start writes that rate) load in a later round.
TEST_F(OstrelConfigValues, AStateWhoseValuesDependOnLaterKeysLoadsBackWhole) {
  OstrelObject first;
  ASSERT_EQ(first.setDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 100.0, 0), FGE_OK);
  ASSERT_EQ(first.setDouble(FG_TRIGGER_PULSEFORMGEN1_WIDTH, 100.0, 0), FGE_OK);
  ASSERT_EQ(first.setDouble(FG_TRIGGER_FRAMESPERSECOND, 300.0, 0), FGE_OK);
  ASSERT_EQ(first.set(FG_TRIGGERSTATE, 0, 0), FGE_OK);  // TS_ACTIVE
  const std::string saved = savedBy(first, "active.mcf");

  OstrelObject second;
  ASSERT_EQ(second.load(path("active.mcf")), FGE_OK);
  EXPECT_EQ(savedBy(second, "reloaded.mcf"), saved);
  EXPECT_EQ(second.get(FG_AREATRIGGERMODE, 0), 1u);  // ATM_GENERATOR
  EXPECT_EQ(second.get(FG_TRIGGERSTATE, 0), 0u);
  EXPECT_EQ(second.getDouble(FG_TRIGGER_FRAMESPERSECOND, 0), 300.0);
  EXPECT_EQ(second.designValue(triggerCam(0, "Generators_Generator_MinimumPeriod_Number"), 0), 208324u);
  EXPECT_EQ(second.getDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 0), 100.0);
  EXPECT_EQ(second.getDouble(FG_TRIGGER_PULSEFORMGEN1_WIDTH, 0), 100.0);
}

// Per port: the width and trigger source stored, and the width and source
// the board was given. The file gives each port its own width and source.
struct PortState {
  std::uint32_t width;
  std::uint32_t boardWidth;
  std::uint32_t triggerInSrc;
  std::uint32_t boardTriggerInSrc;
};

struct MissingKeysCase {
  const char* description;
  std::vector<std::pair<char, const char*>> missing;
  std::int32_t result;
  PortState ports[4];
};

TEST_F(OstrelConfigValues, TheFirstKeyThatCannotBeReadEndsTheLoad) {
  std::string base = defaultsFile();
  const char letters[] = {'A', 'B', 'C', 'D'};
  const char* widths[] = {"2048", "1536", "512", "4096"};
  const char* sources[] = {"1", "2", "3", "4"};
  for (int p = 0; p < 4; ++p) {
    base = withKey(base, letters[p], "FG_WIDTH", widths[p]);
    base = withKey(base, letters[p], "FG_TRIGGERIN_SRC", sources[p]);
  }
  const std::vector<MissingKeysCase> cases = {
      {"port C lacks FG_TRIGGERIN_SRC and no later section has it: A and B loaded, C as it was",
       {{'C', "FG_TRIGGERIN_SRC"}, {'D', "FG_TRIGGERIN_SRC"}},
       FGE_CONFIG_REJECTED,
       {{2048, 2048, 1, 1}, {1536, 1536, 2, 2}, {1024, 1024, 0, 0}, {1024, 1024, 0, 0}}},
      {"a key missing from port C only is taken from port D",
       {{'C', "FG_TRIGGERIN_SRC"}},
       FGE_OK,
       {{2048, 2048, 1, 1}, {1536, 1536, 2, 2}, {512, 512, 4, 4}, {4096, 4096, 4, 4}}},
      {"port D lacks FG_AREATRIGGERMODE: port 3's second pass ends there, the keys before it applied, the rest as "
       "they were",
       {{'D', "FG_AREATRIGGERMODE"}},
       FGE_CONFIG_REJECTED,
       {{2048, 2048, 1, 1}, {1536, 1536, 2, 2}, {512, 512, 3, 3}, {4096, 4096, 0, 0}}},
      {"no section has FG_DIGIO_OUTPUT, which no pass reads",
       {{'A', "FG_DIGIO_OUTPUT"}, {'B', "FG_DIGIO_OUTPUT"}, {'C', "FG_DIGIO_OUTPUT"}, {'D', "FG_DIGIO_OUTPUT"}},
       FGE_OK,
       {{2048, 2048, 1, 1}, {1536, 1536, 2, 2}, {512, 512, 3, 3}, {4096, 4096, 4, 4}}},
  };
  for (const MissingKeysCase& test : cases) {
    SCOPED_TRACE(test.description);
    velmsim_reset();
    std::string text = base;
    for (const auto& [letter, key] : test.missing) {
      text = withoutKey(text, letter, key);
    }
    OstrelObject object;
    EXPECT_EQ(object.load(file("missing.mcf", text)), test.result);
    EXPECT_EQ(object.lastError(), test.result);
    for (std::int32_t port = 0; port < 4; ++port) {
      SCOPED_TRACE("port " + std::to_string(port));
      const PortState& expected = test.ports[port];
      const auto dma = static_cast<std::uint32_t>(port);
      EXPECT_EQ(object.get(FG_WIDTH, port), expected.width);
      EXPECT_EQ(object.designValue(processName(port, "Buffer_XLength"), dma), expected.boardWidth);
      EXPECT_EQ(object.get(FG_TRIGGERIN_SRC, port), expected.triggerInSrc);
      EXPECT_EQ(object.designValue(triggerCam(port, "InputSelect_Select_Select"), dma), expected.boardTriggerInSrc);
    }
  }
}

struct RefusedCase {
  const char* key;
  const char* value;
  // A design-parameter write of port 0 that the board refuses, or none.
  const char* failingWrite;
  std::int32_t id;
  // What port 0 holds afterwards: the start value, stored and on the board.
  std::uint32_t stored;
  const char* boardParameter;
  std::uint64_t board;
  // The load's result and last error.
  std::int32_t result;
};

// The load goes on after a refusal and reports none, and after a failure at
// the board, which it reports with the board's status; either way the stored
// value is the one the board holds, not the file's.
TEST_F(OstrelConfigValues, AValueASetterRefusesLeavesTheStoredValueAsTheBoardHasIt) {
  const std::vector<RefusedCase> cases = {
      {"FG_WIDTH", "8196", nullptr, FG_WIDTH, 1024, "Device1_Process0_Buffer_XLength", 1024, FGE_OK},
      {"FG_WIDTH", "1026", nullptr, FG_WIDTH, 1024, "Device1_Process0_Buffer_XLength", 1024, FGE_OK},
      {"FG_WIDTH", "2048", "Device1_Process0_Buffer_XLength", FG_WIDTH, 1024, "Device1_Process0_Buffer_XLength", 1024,
       -4711},
      // Refused before anything was written from it: nothing is written for
      // it, so the board that would refuse the width is never asked.
      {"FG_WIDTH", "8196", "Device1_Process0_Buffer_XLength", FG_WIDTH, 1024, "Device1_Process0_Buffer_XLength", 1024,
       FGE_OK},
      // Above the downscale's 1 - 1; the board holds the selected pulse.
      {"FG_TRIGGERIN_DOWNSCALE_PHASE", "1", nullptr, FG_TRIGGERIN_DOWNSCALE_PHASE, 0,
       "Device1_Process4_Trigger_TriggerCam0_Downscale_Downscale_SelectedPulse", 1, FGE_OK},
      {"FG_TRIGGERIN_POLARITY", "1", "Device1_Process4_Trigger_TriggerCam0_InputSelect_Polarity_Invert",
       FG_TRIGGERIN_POLARITY, 0, "Device1_Process4_Trigger_TriggerCam0_InputSelect_Polarity_Invert", 0, -4711},
  };
  for (const RefusedCase& test : cases) {
    SCOPED_TRACE(std::string(test.key) + "=" + test.value);
    velmsim_reset();
    OstrelObject object;
    if (test.failingWrite != nullptr) {
      VelmsimFailure rule{};
      rule.function = VELMSIM_FN_SET_PARAMETER_WITH_TYPE;
      rule.name = test.failingWrite;
      rule.times = VELMSIM_ALWAYS;
      rule.status = -4711;
      ASSERT_EQ(velmsim_failCall(&rule), 0);
    }
    const std::string text = withKey(withKey(defaultsFile(), 'A', test.key, test.value), 'A', "FG_HEIGHT", "768");
    EXPECT_EQ(object.load(file("refused.mcf", text)), test.result);
    EXPECT_EQ(object.lastError(), test.result);
    velmsim_clearFailures();
    EXPECT_EQ(object.get(test.id, 0), test.stored);
    EXPECT_EQ(object.designValue(test.boardParameter, 0), test.board);
    EXPECT_EQ(object.get(FG_HEIGHT, 0), 768u) << "the keys after it still apply";
  }
}

// The active and passive clock counts of a frequency (MHz) over an accuracy.
struct ClockCounts {
  double frequency;
  std::uint32_t accuracy;
  std::uint32_t active;
  std::uint32_t passive;
};

// A load whose n-th write the board refuses, for every n: the load goes on,
// reports the board's status as its result and last error, and every value
// of the image path that the object reads is what the board holds. The file
// changes each port's region, simulator, median and timeout.
TEST_F(OstrelConfigValues, ALoadWithAnyOneWriteFailingReportsItAndReadsWhatTheBoardHolds) {
  std::string text = defaultsFile();
  for (const char letter : {'A', 'B', 'C', 'D'}) {
    text = withKey(text, letter, "FG_TIMEOUT", "5000");
    text = withKey(text, letter, "FG_WIDTH", "512");
    text = withKey(text, letter, "FG_HEIGHT", "480");
    text = withKey(text, letter, "FG_XOFFSET", "64");
    text = withKey(text, letter, "FG_YOFFSET", "8");
    text = withKey(text, letter, "FG_GEN_WIDTH", "640");
    text = withKey(text, letter, "FG_GEN_LINE_GAP", "16");
    text = withKey(text, letter, "FG_GEN_FREQ", "50");
    text = withKey(text, letter, "FG_GEN_ACCURACY", "40");
    text = withKey(text, letter, "FG_MEDIAN", "1");
  }
  const std::string changed = file("changed.mcf", text);
  // The board's counts for each pair of frequency and accuracy, old or new.
  const ClockCounts counts[] = {{40.0, 25, 8, 17}, {50.0, 25, 10, 15}, {40.0, 40, 13, 27}, {50.0, 40, 16, 24}};

  // Each write of the load as a failure rule names it: the nth call of its
  // function to its parameter and DMA index, or to its register.
  struct Write {
    std::int32_t function;
    std::string name;
    std::uint32_t dma;
    std::uint32_t address;
    bool operator==(const Write&) const = default;
  };
  std::vector<Write> writes;
  {
    OstrelObject object;
    velmsim_clearLog();
    ASSERT_EQ(object.load(changed), FGE_OK);
    for (std::uint32_t i = 0; i < callCount(); ++i) {
      const VelmsimCall& c = call(i);
      if (c.function == VELMSIM_FN_SET_PARAMETER_WITH_TYPE) {
        writes.push_back({c.function, c.name, c.dma, 0});
      } else if (c.function == VELMSIM_FN_WRITE_BOARD_REGISTER) {
        writes.push_back({c.function, c.name, 0, c.address});
      }
    }
  }
  ASSERT_EQ(writes.size(), 192u);
  for (std::size_t n = 0; n < writes.size(); ++n) {
    const Write& failing = writes[n];
    SCOPED_TRACE("write " + std::to_string(n) + " of " + failing.name + " on DMA " + std::to_string(failing.dma));
    velmsim_reset();
    OstrelObject object;
    VelmsimFailure rule{};
    rule.function = failing.function;
    rule.name = failing.name.c_str();
    rule.match = failing.function == VELMSIM_FN_WRITE_BOARD_REGISTER ? VELMSIM_MATCH_ADDRESS : VELMSIM_MATCH_DMA;
    rule.address = failing.address;
    rule.dma = failing.dma;
    rule.nth = static_cast<std::uint32_t>(1 + std::count(writes.begin(), writes.begin() + n, failing));
    rule.times = 1;
    rule.status = -4711;
    ASSERT_EQ(velmsim_failCall(&rule), 0);
    EXPECT_EQ(object.load(changed), -4711);
    EXPECT_EQ(object.lastError(), -4711);
    velmsim_clearFailures();

    for (std::int32_t port = 0; port < 4; ++port) {
      SCOPED_TRACE("port " + std::to_string(port));
      const auto dma = static_cast<std::uint32_t>(port);
      const std::uint32_t registers = 0x2000u + 0x20u * dma;
      EXPECT_EQ(object.get(FG_TIMEOUT, port), object.designValue("FG_TIMEOUT", dma));
      EXPECT_EQ(object.get(FG_WIDTH, port), object.designValue(processName(port, "Buffer_XLength"), dma));
      EXPECT_EQ(object.get(FG_HEIGHT, port), object.designValue(processName(port, "Buffer_YLength"), dma));
      EXPECT_EQ(object.get(FG_XOFFSET, port), object.designValue(processName(port, "Buffer_XOffset"), dma));
      EXPECT_EQ(object.get(FG_YOFFSET, port), object.designValue(processName(port, "Buffer_YOffset"), dma));
      EXPECT_EQ(object.get(FG_MEDIAN, port) == 1 ? 0u : 1u,
                object.designValue(processName(port, "MedianOff_Value"), dma));
      // One byte per pixel of MONO8.
      EXPECT_EQ(object.get(FG_GEN_WIDTH, port), object.registerValue(registers + 0x08));
      EXPECT_EQ(object.get(FG_GEN_LINE_WIDTH, port), object.registerValue(registers + 0x0C));
      const double frequency = object.getDouble(FG_GEN_FREQ, port);
      const std::uint32_t accuracy = object.get(FG_GEN_ACCURACY, port);
      const ClockCounts* expected = nullptr;
      for (const ClockCounts& c : counts) {
        expected = c.frequency == frequency && c.accuracy == accuracy ? &c : expected;
      }
      ASSERT_NE(expected, nullptr) << frequency << " MHz over " << accuracy;
      EXPECT_EQ(object.registerValue(registers + 0x14), expected->active - 1);
      EXPECT_EQ(object.registerValue(registers + 0x18), expected->passive - 1);
      EXPECT_EQ(object.get(FG_GEN_ACTIVE, port), expected->active);
      EXPECT_EQ(object.get(FG_GEN_PASSIVE, port), expected->passive);
    }
  }
}

struct UncheckedKeyCase {
  const char* key;
  // The value a caller sets before the load, and the file's value, which a
  // caller's set refuses.
  std::int32_t id;
  double before;
  double refused;
  const char* fileValue;
  // Port 0's table as the load writes it: entries 0, 1, 2 and 255.
  const char* lutWrite;
};

// The keys that no setter of the load applies (the lookup table's type
// applies them) are held to their setters' rules: a value a caller could not
// set is not stored, the value from before the load stays, and the table is
// computed from it. The keys after it still load.
TEST_F(OstrelConfigValues, KeysOnlyTheFirstPassReadsMeetTheirSettersRules) {
  const std::string lut = "set Device1_Process0_LookupTable_LookupTable_LUTcontent := 256 values from 0: ";
  const std::vector<UncheckedKeyCase> cases = {
      {"FG_PROCESSING_GAIN", FG_PROCESSING_GAIN, 2.0, 1000.0, "1000", "0 2 4 .. 255"},
      {"FG_PROCESSING_GAIN", FG_PROCESSING_GAIN, 2.0, -0.5, "-0.5", "0 2 4 .. 255"},
      {"FG_PROCESSING_OFFSET", FG_PROCESSING_OFFSET, 0.25, -1.5, "-1.5", "64 65 66 .. 255"},
      {"FG_PROCESSING_GAMMA", FG_PROCESSING_GAMMA, 2.0, 1000.5, "1000.5", "0 16 23 .. 255"},
      {"FG_PROCESSING_INVERT", FG_PROCESSING_INVERT, 1, 2, "2", "255 254 253 .. 0"},
      {"FG_PROCESSING_INVERT", FG_PROCESSING_INVERT, 1, 0xFFFFFFFF, "-1", "255 254 253 .. 0"},
  };
  for (const UncheckedKeyCase& test : cases) {
    SCOPED_TRACE(std::string(test.key) + "=" + test.fileValue);
    velmsim_reset();
    OstrelObject object;
    if (test.id == FG_PROCESSING_INVERT) {
      ASSERT_EQ(object.set(test.id, static_cast<std::uint32_t>(test.before), 0), FGE_OK);
      EXPECT_EQ(object.set(test.id, static_cast<std::uint32_t>(test.refused), 0), FGE_OUT_OF_RANGE);
    } else {
      ASSERT_EQ(object.setDouble(test.id, test.before, 0), FGE_OK);
      EXPECT_EQ(object.setDouble(test.id, test.refused, 0), FGE_OUT_OF_RANGE);
    }
    const std::string before = savedBy(object, "before.mcf");

    velmsim_clearLog();
    const std::string text = withKey(withKey(before, 'A', test.key, test.fileValue), 'A', "FG_HEIGHT", "768");
    EXPECT_EQ(object.load(file("unchecked.mcf", text)), FGE_OK);
    std::vector<std::string> lutWrites;
    for (const std::string& line : hardwareCalls()) {
      if (line.starts_with(lut)) {
        lutWrites.push_back(line);
      }
    }
    EXPECT_EQ(lutWrites, std::vector<std::string>{lut + test.lutWrite + " (DMA 0, type 4096)"});
    EXPECT_EQ(savedBy(object, "after.mcf"), withKey(before, 'A', "FG_HEIGHT", "768"));
  }

  // A custom file's name that a caller could not set either.
  velmsim_reset();
  OstrelObject object;
  ASSERT_EQ(object.setText(FG_LUT_CUSTOM_FILE, "gray.lut", 0), FGE_OK);
  EXPECT_EQ(object.setText(FG_LUT_CUSTOM_FILE, "gray\r.lut", 0), FGE_OUT_OF_RANGE);
  const std::string before = savedBy(object, "before.mcf");
  const std::string text = withKey(before, 'A', "FG_LUT_CUSTOM_FILE", "'gray\r.lut'");
  EXPECT_EQ(object.load(file("unchecked.mcf", text)), FGE_OK);
  EXPECT_EQ(savedBy(object, "after.mcf"), before);
}

// A value its getter cannot read fails the save rather than leave its key
// out: a file without the key would not load back. The earlier file stays.
TEST_F(OstrelConfigValues, ASaveWhoseGetterFailsKeepsTheEarlierFile) {
  const std::string kept = file("kept.mcf", defaultsFile());
  OstrelObject object;
  ASSERT_EQ(object.setDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 20.0, 2), FGE_OK);
  const std::string width = triggerCam(2, "PulseFormGenerators_PulseFormGenerator0_Width_Width");
  VelmsimFailure rule{};
  rule.function = VELMSIM_FN_GET_PARAMETER_WITH_TYPE;
  rule.name = width.c_str();
  rule.times = VELMSIM_ALWAYS;
  rule.status = -4711;
  ASSERT_EQ(velmsim_failCall(&rule), 0);

  EXPECT_EQ(object.save(kept), FGE_FILE_WRITE_FAILED);
  EXPECT_EQ(object.lastError(), FGE_FILE_WRITE_FAILED);
  EXPECT_EQ(object.save(path("fresh.mcf")), FGE_FILE_WRITE_FAILED);
  EXPECT_EQ(readWholeFile(kept), defaultsFile());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()), std::filesystem::directory_iterator()),
            1);

  velmsim_clearFailures();
  EXPECT_EQ(object.save(kept), FGE_OK);
  const std::string saved = readWholeFile(kept);
  EXPECT_NE(saved.find("FG_TRIGGER_PULSEFORMGEN0_WIDTH=20;", saved.find("[Port C]")), std::string::npos);
}

TEST_F(OstrelConfigValues, LinesEndingInCrLfOrLfLoadAlike) {
  std::string crLf = defaultsFile();
  crLf = withKey(crLf, 'B', "FG_TIMEOUT", "5000");
  crLf = withKey(crLf, 'B', "FG_GEN_FREQ", "50");
  // The exponent form a Windows runtime writes.
  crLf = withKey(crLf, 'B', "FG_PROCESSING_OFFSET", "1e-005");
  crLf = withKey(crLf, 'B', "FG_LUT_CUSTOM_FILE", "'C:\\luts\\gray.lut'");
  std::string lfOnly;
  for (const char c : crLf) {
    if (c != '\r') {
      lfOnly += c;
    }
  }
  ASSERT_NE(crLf.find("\r\n"), std::string::npos);
  for (const std::string& text : {crLf, lfOnly}) {
    SCOPED_TRACE(text.find('\r') != std::string::npos ? "CR LF" : "LF");
    velmsim_reset();
    OstrelObject object;
    EXPECT_EQ(object.load(file("lines.mcf", text)), FGE_OK);
    EXPECT_EQ(object.get(FG_TIMEOUT, 1), 5000u);
    EXPECT_EQ(object.getDouble(FG_GEN_FREQ, 1), 50.0);
    EXPECT_EQ(object.getDouble(FG_PROCESSING_OFFSET, 1), 0.00001);
    EXPECT_EQ(object.get(FG_TIMEOUT, 2), 1000000u);
    // The saved file has CR LF again, with the custom file's name as read.
    EXPECT_EQ(savedBy(object, "saved.mcf"), crLf);
  }
}

struct HostileCase {
  std::vector<std::pair<const char*, const char*>> lines;
  // The lines port A's section holds when saved afterwards; none: the file
  // of defaults unchanged.
  std::vector<std::pair<const char*, const char*>> savedLines;
  // What the load answers.
  std::int32_t status = FGE_OK;
};

// Values a file may hold but no host could set: each loads without a crash,
// and what the object holds afterwards saves as a file that loads again.
// Where a setter refuses the value, the start value stays everywhere.
TEST_F(OstrelConfigValues, ValuesNoHostCouldSetLoadWithoutHarm) {
  const std::string longName = "'" + std::string(1024, 'n') + "'";
  const std::vector<HostileCase> cases = {
      {{{"FG_GBE_CAMTYPE", "99"}}, {}},
      {{{"FG_GEN_FREQ", "0"}}, {}},
      {{{"FG_GEN_FREQ", "nan"}}, {}},
      {{{"FG_GEN_FREQ", "-inf"}}, {}},
      {{{"FG_GEN_ACCURACY", "0"}}, {}},
      {{{"FG_GEN_FREQ", "125"}, {"FG_GEN_ACCURACY", "1"}}, {}},
      // Accepted frequency and width first, checked against the file's
      // accuracy and gap, which are refused afterwards.
      {{{"FG_GEN_ACCURACY", "70000"}}, {}},
      {{{"FG_GEN_LINE_GAP", "70000"}}, {}},
      {{{"FG_TRIGGER_FRAMESPERSECOND", "0"}}, {}},
      {{{"FG_TRIGGER_FRAMESPERSECOND", "nan"}}, {}},
      {{{"FG_TRIGGER_FRAMESPERSECOND", "1e999"}}, {}},
      {{{"FG_TRIGGERIN_DEBOUNCE", "nan"}}, {}},
      {{{"FG_TRIGGERIN_DOWNSCALE", "0"}}, {}},
      {{{"FG_TRIGGERIN_DOWNSCALE", "-1"}, {"FG_TRIGGERIN_DOWNSCALE_PHASE", "-2"}}, {}},
      // A phase of 4294967295 admits no downscale, a downscale of 0 no phase.
      {{{"FG_TRIGGERIN_DOWNSCALE", "0"}, {"FG_TRIGGERIN_DOWNSCALE_PHASE", "-1"}}, {}},
      {{{"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", "0"}}, {}},
      {{{"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", "0"}, {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", "-1"}}, {}},
      {{{"FG_TRIGGER_PULSEFORMGEN0_WIDTH", "nan"}}, {}},
      {{{"FG_TRIGGER_PULSEFORMGEN0_DELAY", "-1e308"}}, {}},
      {{{"FG_TIMEOUT", "-1"}}, {}},
      {{{"FG_WIDTH", "-4"}, {"FG_XOFFSET", "99999999999"}}, {}},
      {{{"FG_AREATRIGGERMODE", "3"}}, {}},
      {{{"FG_TRIGGERSTATE", "7"}}, {}},
      {{{"FG_LUT_TYPE", "9"}}, {}},
      // A LUT file the custom type cannot load is refused as a set of its
      // name is; the type is taken with the name kept before.
      {{{"FG_LUT_TYPE", "0"}, {"FG_LUT_CUSTOM_FILE", "'no-such-folder/gray.lut'"}},
       {{"FG_LUT_TYPE", "0"}},
       FGE_FILE_OPEN_FAILED},
      {{{"FG_PROCESSING_OFFSET", "nan"}}, {}},
      {{{"FG_PROCESSING_GAIN", "inf"}}, {}},
      {{{"FG_PROCESSING_GAMMA", "nan"}}, {}},
      {{{"FG_PROCESSING_GAMMA", "-inf"}}, {}},
      // Names a save could not write back keep the start value.
      {{{"FG_LUT_CUSTOM_FILE", "'gray\r.lut'"}}, {}},
      {{{"FG_LUT_CUSTOM_FILE", longName.c_str()}}, {}},
      {{{"FG_DIGIO_OUTPUT", "0"}}, {}},
  };
  for (const HostileCase& test : cases) {
    std::string text = defaultsFile();
    std::string expected = defaultsFile();
    std::string trace;
    for (const auto& [key, value] : test.lines) {
      text = withKey(text, 'A', key, value);
      trace += std::string(key) + "=" + value + " ";
    }
    for (const auto& [key, value] : test.savedLines) {
      expected = withKey(expected, 'A', key, value);
    }
    SCOPED_TRACE(trace);
    velmsim_reset();
    OstrelObject object;
    EXPECT_EQ(object.load(file("hostile.mcf", text)), test.status);
    EXPECT_EQ(savedBy(object, "after.mcf"), expected);
    // The simulator's split counts and line width still those of the start
    // values: 1024 + 4 pixels of one byte in CamGenLineWidth0.
    EXPECT_EQ(object.get(FG_GEN_ACTIVE, 0), 8u);
    EXPECT_EQ(object.get(FG_GEN_PASSIVE, 0), 17u);
    EXPECT_EQ(object.registerValue(0x200C), 1028u);
    EXPECT_EQ(object.designValue(triggerCam(0, "Generators_Generator_MinimumPeriod_Number"), 0), 7812490u);

    OstrelObject other;
    EXPECT_EQ(other.load(path("after.mcf")), FGE_OK);
  }
}

// A load that ends in a port's first pass leaves that port's stored values
// as they were: the board never received the file's values, and a later
// save must not write them.
TEST_F(OstrelConfigValues, ALoadThatEndsInAPortsFirstPassLeavesThePortAsItWas) {
  OstrelObject object;
  ASSERT_EQ(object.setDouble(FG_PROCESSING_GAIN, 2.0, 0), FGE_OK);
  const std::string before = savedBy(object, "before.mcf");

  std::string text = defaultsFile();
  text = withKey(text, 'A', "FG_WIDTH", "99999");
  text = withKey(text, 'A', "FG_GBE_CAMTYPE", "99");
  text = withKey(text, 'A', "FG_GEN_FREQ", "nan");
  text = withKey(text, 'A', "FG_TRIGGER_FRAMESPERSECOND", "0");
  text = withKey(text, 'A', "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", "0");
  text = withKey(text, 'A', "FG_PROCESSING_GAIN", "3");
  for (const char letter : {'A', 'B', 'C', 'D'}) {
    text = withoutKey(text, letter, "FG_TRIGGER_OUTPUT_EVENT_SELECT");
  }
  EXPECT_EQ(object.load(file("ended.mcf", text)), FGE_CONFIG_REJECTED);
  EXPECT_EQ(object.get(FG_WIDTH, 0), 1024u);
  EXPECT_EQ(object.designValue(processName(0, "Buffer_XLength"), 0), 1024u);
  EXPECT_EQ(object.get(FG_GBE_CAMTYPE, 0), 0u);
  EXPECT_EQ(object.getDouble(FG_GEN_FREQ, 0), 40.0);
  EXPECT_EQ(object.getDouble(FG_TRIGGER_FRAMESPERSECOND, 0), 8.000000000000002) << "8 Hz as the board runs it";
  EXPECT_EQ(object.get(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 0), 1u);
  EXPECT_EQ(object.getDouble(FG_PROCESSING_GAIN, 0), 2.0);
  EXPECT_EQ(savedBy(object, "after.mcf"), before);

  // The values the file could not change stay settable.
  EXPECT_EQ(object.set(FG_GEN_WIDTH, 512, 0), FGE_OK);
  EXPECT_EQ(object.set(FG_GEN_ACCURACY, 30, 0), FGE_OK);
  EXPECT_EQ(object.setDouble(FG_TRIGGER_PULSEFORMGEN0_DELAY, 1.0, 0), FGE_OK);
}

}  // namespace
}  // namespace velm::test
