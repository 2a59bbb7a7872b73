/*
 * Checks Ostrel's constant tables without starting a session: the parameter table's names, ids,
 * order and descriptions; the enum tables' rows, order, sizes and merged symbol map; that each
 * enumeration parameter starts on a value of its own table; the table well-formedness check; and
 * the area-scan event aliases. Some checks run as static_assert, so they fail the build instead of
 * a test. Row and rowsOf turn a whole enum table into one comparable vector, so a single EXPECT_EQ
 * checks every entry and gtest prints the differing row. startOf reads a parameter's start value
 * from parameterRows at compile time.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "applets/common/EnumTables.h"
#include "applets/family/areascan/AreaScanEvents.h"
#include "applets/ostrel/OstrelEnums.h"
#include "applets/ostrel/OstrelParameters.h"

namespace {

using velm::areascan::eventAliases;
using velm::ostrel::enumTables;
using velm::ostrel::parameterTable;

// One enum entry held as owned strings and a number, so the defaulted == compares text rather than
// the entries' character pointers.
struct Row {
  std::string displayName;
  std::int32_t value;
  std::string symbol;
  bool operator==(const Row&) const = default;
};

// Keeps the table's own order, so a comparison against an expected vector checks display order as
// well as content.
std::vector<Row> rowsOf(velm::kit::EnumTable table) {
  std::vector<Row> rows;
  for (const EnumEntry& entry : table) {
    rows.push_back({entry.displayName, entry.value, entry.symbolName});
  }
  return rows;
}

// Set insert returns false on a repeat, so every duplicate name or id is reported with the row's
// name; ids must lie in 1..300249 and must never be 24114, which the failure message names as the
// description query id.
TEST(OstrelParameterTable, EveryRowHasAUniqueNameAndIdBelowTheRegisterRange) {
  std::set<std::string> names;
  std::set<std::int32_t> ids;
  for (const auto& row : parameterTable) {
    EXPECT_TRUE(std::string_view(row.name).starts_with("FG_")) << row.name;
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_TRUE(ids.insert(row.id).second) << row.name;
    EXPECT_GT(row.id, 0) << row.name;
    EXPECT_LE(row.id, 300249) << row.name;
    EXPECT_NE(row.id, 24114) << "the description query id is no parameter";
  }
  // Since any duplicate name already fails above, 93 distinct names also means the table has
  // exactly 93 rows.
  EXPECT_EQ(names.size(), 93u);
}

// Pins sample rows to fixed indexes, so inserting, removing or moving a row shifts the later
// indexes and fails here. The ids do not rise with the index: index 41 holds 300001 while index 50
// holds 90.
TEST(OstrelParameterTable, IndexOrderAndIds) {
  const std::vector<std::tuple<std::size_t, std::string, std::int32_t>> expected = {
      {0, "FG_TIMEOUT", 600},
      {7, "FG_CAMSTATUS_EXTENDED", 2050},
      {14, "FG_APC_STOP_TIMEOUT", 601},
      {25, "FG_GEN_ENABLE", 30099},
      {41, "FG_LUT_VALUE", 300001},
      {50, "FG_TRIGGER_FRAMESPERSECOND", 90},
      {53, "FG_TRIGGERIN_DEBOUNCE", 300204},
      {54, "FG_DIGIO_INPUT", 14010},
      {83, "FG_CAMERA_ACTION_COMMAND_PENDING_COUNT", 200395},
      {91, "FG_TRIGGER_OUTPUT_EVENT_SELECT", 300242},
      {92, "FG_DIGIO_OUTPUT", 14020},
  };
  for (const auto& [index, name, id] : expected) {
    // Checks the name first, so a shifted table is reported by index and name, not only by a wrong
    // id.
    EXPECT_EQ(parameterTable[index].name, name) << index;
    EXPECT_EQ(parameterTable[index].id, id) << index;
  }
  // Requires fgId to be usable in a constant expression, so this lookup is checked when the test
  // is compiled.
  static_assert(velm::ostrel::fgId("FG_TRIGGERIN_DEBOUNCE") == 300204);
}

// The whole set is compared, so giving one of these seventeen a description, or adding a row with
// an empty one, fails the test.
TEST(OstrelParameterTable, SeventeenParametersHaveNoDescription) {
  std::set<std::string> empty;
  for (const auto& row : parameterTable) {
    // An empty description is detected by its first character alone.
    if (row.description[0] == '\0') {
      empty.insert(row.name);
    }
  }
  EXPECT_EQ(empty,
            (std::set<std::string>{"FG_TRANSFER_LEN", "FG_NR_OF_PROCESSES", "FG_NR_OF_DMAS", "FG_NR_OF_CAMS",
                                   "FG_DMA_PORT", "FG_CAM_PORT", "FG_APC_STOP_TIMEOUT", "FG_GEN_START", "FG_GEN_WIDTH",
                                   "FG_GEN_HEIGHT", "FG_GEN_LINE_GAP", "FG_GEN_FREQ", "FG_GEN_ACCURACY", "FG_GEN_ROLL",
                                   "FG_GEN_ACTIVE", "FG_GEN_PASSIVE", "FG_GEN_LINE_WIDTH"}));
}

// Texts are compared character for character, so any rewording or spelling change in the table
// fails here.
TEST(OstrelParameterTable, DescriptionsKeepTheirOwnSpelling) {
  const std::vector<std::pair<std::size_t, std::string>> expected = {
      {0, "Internal framegrabber image timeout. This is independend of the runtime timeout value."},
      {37, "Enables the LUT to be load with custom values or use the applet's processor."},
      {69,
       "Upscale i.e. duplicate each external or software generated trigger pulse with a period specified by "
       "FG_TRIGGER_FRAMESPERSEC."},
      {71, "Filllevel of trigger queue."},
      {82, "Select the source of the signal send to the camera using the action commands."},
      {92,
       "Warning Legacy Parameter! Set outputs 3 and 7. Can be overwritten by other processes and output "
       "parameters."},
  };
  for (const auto& [index, text] : expected) {
    EXPECT_EQ(parameterTable[index].description, text) << parameterTable[index].name;
  }
  // Index 7's text is checked only by its length of 225 characters.
  EXPECT_EQ(std::string_view(parameterTable[7].description).size(), 225u);
}

// Display order is not value order: MONO14 (7) comes before MONO16 (6), and lutTypeEntries lists
// Processor (3) before User file (0), so sorting a table by value would fail here.
TEST(OstrelEnumTables, RowsInDisplayOrder) {
  EXPECT_EQ(rowsOf(velm::ostrel::cameraFormatEntries), (std::vector<Row>{{"Mono 8bit", 0, "MONO8"},
                                                                         {"Mono 8bit signed", 1, "MONO8_SIGNED"},
                                                                         {"Mono 10bit", 2, "MONO10"},
                                                                         {"Mono 10bit packed", 3, "MONO10_PACKED"},
                                                                         {"Mono 12bit", 4, "MONO12"},
                                                                         {"Mono 12bit packed", 5, "MONO12_PACKED"},
                                                                         {"Mono 14bit", 7, "MONO14"},
                                                                         {"Mono 16bit", 6, "MONO16"}}));
  // The port 0 table has only the first three modes of the full table below, which adds
  // Synchronized (3) last, after Software (4).
  EXPECT_EQ(rowsOf(velm::ostrel::areaTriggerModeEntriesPort0),
            (std::vector<Row>{
                {"Generator", 1, "ATM_GENERATOR"}, {"External", 2, "ATM_EXTERNAL"}, {"Software", 4, "ATM_SOFTWARE"}}));
  EXPECT_EQ(rowsOf(velm::ostrel::areaTriggerModeEntries), (std::vector<Row>{{"Generator", 1, "ATM_GENERATOR"},
                                                                            {"External", 2, "ATM_EXTERNAL"},
                                                                            {"Software", 4, "ATM_SOFTWARE"},
                                                                            {"Synchronized", 3, "ATM_SYNCHRONIZED"}}));
  EXPECT_EQ(rowsOf(velm::ostrel::triggerOutSourceEntries),
            (std::vector<Row>{{"Pulse Generator 0", 0, "PULSEGEN0"},
                              {"Pulse Generator 1", 1, "PULSEGEN1"},
                              {"Gnd", 4, "GND"},
                              {"Vcc", 5, "VCC"},
                              {"Not Pulse Generator 0", 6, "NOT_PULSEGEN0"},
                              {"Not Pulse Generator 1", 7, "NOT_PULSEGEN1"},
                              {"Input Bypass", 10, "INPUT_BYPASS"},
                              {"Not Input Bypass", 11, "NOT_INPUT_BYPASS"}}));
  EXPECT_EQ(rowsOf(velm::ostrel::lutTypeEntries),
            (std::vector<Row>{{"Processor", 3, "LUT_TYPE_PROCESSING"}, {"User file", 0, "LUT_TYPE_CUSTOM"}}));
  EXPECT_EQ(rowsOf(velm::ostrel::busyEntries),
            (std::vector<Row>{{"Busy Flag is set", 1, "IS_BUSY"}, {"Busy Flag is not set", 0, "IS_NOT_BUSY"}}));
  EXPECT_EQ(rowsOf(velm::ostrel::outputFormatEntries), (std::vector<Row>{{"Gray 8bit", 3, "FG_GRAY"}}));
  EXPECT_EQ(rowsOf(velm::ostrel::applyEntries), (std::vector<Row>{{"Apply", 1, "FG_APPLY"}}));
}

// The vector is compared in order, so this pins the order of enumTables as well as each table's
// size; there are 17 tables.
TEST(OstrelEnumTables, TableSizes) {
  std::vector<std::pair<std::string, std::size_t>> sizes;
  for (const auto& table : enumTables) {
    // Counts entries, so one table gaining or losing an entry shows up here by that table's name.
    sizes.emplace_back(table.name, table.entries.size());
  }
  EXPECT_EQ(sizes, (std::vector<std::pair<std::string, std::size_t>>{{"outputFormatEntries", 1},
                                                                     {"cameraFormatEntries", 8},
                                                                     {"bitAlignmentEntries", 2},
                                                                     {"imageSourceEntries", 2},
                                                                     {"onOffEntries", 2},
                                                                     {"lutTypeEntries", 2},
                                                                     {"lutImplementationEntries", 2},
                                                                     {"areaTriggerModeEntriesPort0", 3},
                                                                     {"applyEntries", 1},
                                                                     {"triggerStateEntries", 3},
                                                                     {"yesNoEntries", 2},
                                                                     {"triggerInSourceEntries", 8},
                                                                     {"polarityEntries", 2},
                                                                     {"busyEntries", 2},
                                                                     {"triggerOutSourceEntries", 8},
                                                                     {"pulseGeneratorEntries", 2},
                                                                     {"areaTriggerModeEntries", 4}}));
}

// The 17 tables hold 54 entries in total but the map has 49 symbols, so five symbols appear in
// more than one table with the same value. Three of them are ATM_GENERATOR, ATM_EXTERNAL and
// ATM_SOFTWARE, shared by the two trigger-mode tables.
TEST(OstrelEnumTables, SymbolMapHoldsEverySymbolOnce) {
  const velm::kit::SymbolMap symbols = velm::kit::buildSymbolMap(enumTables);
  EXPECT_EQ(symbols, (velm::kit::SymbolMap{{"MONO8", 0},
                                           {"MONO8_SIGNED", 1},
                                           {"MONO10", 2},
                                           {"MONO10_PACKED", 3},
                                           {"MONO12", 4},
                                           {"MONO12_PACKED", 5},
                                           {"MONO14", 7},
                                           {"MONO16", 6},
                                           {"FG_GRAY", 3},
                                           {"FG_LEFT_ALIGNED", 1},
                                           {"FG_RIGHT_ALIGNED", 0},
                                           {"FG_CAMPORT", 0},
                                           {"FG_GENERATOR", 1},
                                           {"FG_ON", 1},
                                           {"FG_OFF", 0},
                                           {"FG_YES", 1},
                                           {"FG_NO", 0},
                                           {"FG_APPLY", 1},
                                           {"LUT_TYPE_PROCESSING", 3},
                                           {"LUT_TYPE_CUSTOM", 0},
                                           {"LUT_IMPLEMENTATION_FULL_LUT", 0},
                                           {"LUT_IMPLEMENTATION_KNEELUT", 1},
                                           {"ATM_GENERATOR", 1},
                                           {"ATM_EXTERNAL", 2},
                                           {"ATM_SOFTWARE", 4},
                                           {"ATM_SYNCHRONIZED", 3},
                                           {"TS_ACTIVE", 0},
                                           {"TS_ASYNC_STOP", 1},
                                           {"TS_SYNC_STOP", 2},
                                           {"TRGINSRC_0", 0},
                                           {"TRGINSRC_1", 1},
                                           {"TRGINSRC_2", 2},
                                           {"TRGINSRC_3", 3},
                                           {"TRGINSRC_4", 4},
                                           {"TRGINSRC_5", 5},
                                           {"TRGINSRC_6", 6},
                                           {"TRGINSRC_7", 7},
                                           {"LOW_ACTIVE", 1},
                                           {"HIGH_ACTIVE", 0},
                                           {"IS_BUSY", 1},
                                           {"IS_NOT_BUSY", 0},
                                           {"PULSEGEN0", 0},
                                           {"PULSEGEN1", 1},
                                           {"GND", 4},
                                           {"VCC", 5},
                                           {"NOT_PULSEGEN0", 6},
                                           {"NOT_PULSEGEN1", 7},
                                           {"INPUT_BYPASS", 10},
                                           {"NOT_INPUT_BYPASS", 11}}));
  // Kept next to the full comparison, so a change in count is reported on its own.
  EXPECT_EQ(symbols.size(), 49u);
}

// A parameter's start value, from its row.
consteval std::uint32_t startOf(std::string_view name) {
  // Being consteval, every call below is done by the compiler, and each case holds the start value
  // found in parameterRows for layer type Layer.
  return velm::kit::rowNamed<velm::ostrel::Layer>(velm::ostrel::parameterRows, name).start;
}

// FG_AREATRIGGERMODE is checked against both trigger-mode tables, so its start value must lie in
// the port 0 table too. That rules out 3 (ATM_SYNCHRONIZED), which only the full table has.
TEST(OstrelEnumTables, StartValuesOfEnumerationsAreEntriesOfTheirTables) {
  using namespace velm::ostrel;
  struct Case {
    const char* parameter;
    std::uint32_t value;
    velm::kit::EnumTable table;
  };
  const Case cases[] = {
      {"FG_GBE_CAMTYPE", startOf("FG_GBE_CAMTYPE"), cameraFormatEntries},
      {"FG_FORMAT", startOf("FG_FORMAT"), outputFormatEntries},
      {"FG_BITALIGNMENT", startOf("FG_BITALIGNMENT"), bitAlignmentEntries},
      {"FG_GEN_ENABLE", startOf("FG_GEN_ENABLE"), imageSourceEntries},
      {"FG_GEN_START", startOf("FG_GEN_START"), onOffEntries},
      {"FG_MEDIAN", startOf("FG_MEDIAN"), onOffEntries},
      {"FG_LUT_TYPE", startOf("FG_LUT_TYPE"), lutTypeEntries},
      {"FG_PROCESSING_INVERT", startOf("FG_PROCESSING_INVERT"), onOffEntries},
      {"FG_AREATRIGGERMODE port 0", startOf("FG_AREATRIGGERMODE"), areaTriggerModeEntriesPort0},
      {"FG_AREATRIGGERMODE", startOf("FG_AREATRIGGERMODE"), areaTriggerModeEntries},
      {"FG_TRIGGERSTATE", startOf("FG_TRIGGERSTATE"), triggerStateEntries},
      {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", startOf("FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR"), applyEntries},
      {"FG_TRIGGERIN_SRC", startOf("FG_TRIGGERIN_SRC"), triggerInSourceEntries},
      {"FG_TRIGGERIN_POLARITY", startOf("FG_TRIGGERIN_POLARITY"), polarityEntries},
      {"FG_TRIGGERIN_BYPASS_SRC", startOf("FG_TRIGGERIN_BYPASS_SRC"), triggerInSourceEntries},
      {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", startOf("FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR"), applyEntries},
      {"FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", startOf("FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR"), applyEntries},
      {"FG_TRIGGERQUEUE_MODE", startOf("FG_TRIGGERQUEUE_MODE"), onOffEntries},
      {"FG_CAMERA_ACTION_COMMAND_SOURCE", startOf("FG_CAMERA_ACTION_COMMAND_SOURCE"), triggerOutSourceEntries},
      {"FG_TRIGGEROUT_SELECT0", startOf("FG_TRIGGEROUT_SELECT0"), triggerOutSourceEntries},
      {"FG_TRIGGEROUT_SELECT1", startOf("FG_TRIGGEROUT_SELECT1"), triggerOutSourceEntries},
      {"FG_TRIGGEROUT_STATS_SOURCE", startOf("FG_TRIGGEROUT_STATS_SOURCE"), pulseGeneratorEntries},
      {"FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", startOf("FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR"), applyEntries},
      {"FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", startOf("FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR"), applyEntries},
      {"FG_TRIGGER_OUTPUT_EVENT_SELECT", startOf("FG_TRIGGER_OUTPUT_EVENT_SELECT"), pulseGeneratorEntries},
  };
  // The start values are unsigned while table values are int32_t, hence the cast; the message
  // names the parameter and the start value that was not found.
  for (const Case& test : cases) {
    EXPECT_TRUE(velm::kit::enumTableHasValue(test.table, static_cast<std::int32_t>(test.value)))
        << test.parameter << " starts at " << test.value;
  }
}

// Both rejections are static_assert, so areWellFormedEnumTables must be constexpr. The first case
// gives one symbol two values across two tables (1 and 5). The second shares only the value 1
// between two entries of one table, because their symbols and display names differ.
TEST(OstrelEnumTables, TableCheckRejectsASymbolWithTwoValues) {
  static constexpr EnumEntry first[] = {{.displayName = "Generator", .value = 1, .symbolName = "ATM_GENERATOR"}};
  static constexpr EnumEntry second[] = {{.displayName = "Generator", .value = 5, .symbolName = "ATM_GENERATOR"}};
  static constexpr velm::kit::NamedEnumTable clash[] = {{.name = "a", .entries = first},
                                                        {.name = "b", .entries = second}};
  static_assert(!velm::kit::areWellFormedEnumTables(clash));
  static constexpr EnumEntry repeated[] = {{.displayName = "On", .value = 1, .symbolName = "FG_ON"},
                                           {.displayName = "Also on", .value = 1, .symbolName = "FG_ALSO_ON"}};
  static constexpr velm::kit::NamedEnumTable twice[] = {{.name = "c", .entries = repeated}};
  static_assert(!velm::kit::areWellFormedEnumTables(twice));
}

// Each alias and each runtime event name may occur only once across eventAliases; emplace returns
// false on a repeat and reports it.
TEST(OstrelEventAliases, NamesAndRuntimeEventsAreDistinct) {
  std::set<std::string> aliases;
  std::set<std::string> runtimeNames;
  for (const auto& alias : eventAliases) {
    const std::string_view name = alias.alias;
    const std::string_view runtimeName = alias.runtimeName;
    EXPECT_TRUE(aliases.emplace(name).second) << name;
    EXPECT_TRUE(runtimeNames.emplace(runtimeName).second) << runtimeName;
  }
  // With no repeats allowed, 52 distinct aliases also means exactly 52 entries.
  EXPECT_EQ(aliases.size(), 52u);
  // Spot-checks by index. The lettered end-of-frame aliases map to numbered ports: CAM_PORT_A maps
  // to CamPort0 at index 24, and CAM_PORT_D maps to CamPort3 at index 51.
  const std::vector<std::tuple<std::size_t, std::string, std::string>> expected = {
      {0, "FG_START_OF_FRAME_CAM_PORT_0", "Device1_Process4_Trigger_Monitoring_FVALEvents_Cam0_FrameStart"},
      {17, "FG_TRIGGER_INPUT7_FALLING", "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_NotPin7"},
      {20, "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM0_ON",
       "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam0HysteresisOn"},
      {24, "FG_END_OF_FRAME_CAM_PORT_A", "Device1_Process4_Trigger_Monitoring_FVAL_CamPort0TransferEnd"},
      {51, "FG_END_OF_FRAME_CAM_PORT_D", "Device1_Process4_Trigger_Monitoring_FVAL_CamPort3TransferEnd"},
  };
  for (const auto& [index, alias, runtimeName] : expected) {
    // Compared as string_view, so the text is compared and not the pointer.
    EXPECT_EQ(std::string_view(eventAliases[index].alias), alias) << index;
    EXPECT_EQ(std::string_view(eventAliases[index].runtimeName), runtimeName) << index;
  }
}

}  // namespace
