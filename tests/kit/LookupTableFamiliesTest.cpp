// The kit's lookup-table rows over two descriptions other than Ostrel's,
// through the set and get path of a one-port layer of the test's own and a
// link that records every content write: a 12-bit gray table of 4096 entries
// whose gain reaches 4096, and red, green and blue tables of 256 entries
// whose entry parameters take single entries only.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "applets/common/AppletLayer.h"
#include "applets/common/ConfigValues.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareLink.h"
#include "applets/common/LookupTable.h"
#include "applets/common/LookupTableRows.h"
#include "applets/common/ParameterEngine.h"
#include "applets/common/ParameterRows.h"
#include "framework/ConfigFileParser.h"
#include "tests/support/WholeFile.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace {

namespace fs = std::filesystem;
using namespace velm::kit;

// One record per content write: the name written, the form, and what it
// carried (a whole or partial table's values, or one entry).
struct ContentWrite {
  // The name is looked up from the id the link handed out, so it reads like
  // "Device1_Process0_Gray", the form the tests compare against.
  std::string name;
  // The type argument exactly as passed: PARAM_TYPE_TABLE for whole-table writes,
  // PARAM_TYPE_TABLE_ENTRY for single entries in these tests.
  std::int32_t valueType = 0;
  // Set only for table records; for entry writes it stays 0 and values stays empty.
  std::uint32_t startIndex = 0;
  std::vector<std::uint32_t> values;
  // Filled only for non-table writes; for table records it keeps its value-initialised zeros.
  TableParameterEntry entry{};
};

// Ids are 1 + the position of the name in the list.
class RecordingLink final : public HardwareLink {
 public:
  // Keeps a reference, not a copy; designNames() returns a function-local static list, which lives
  // for the whole program.
  explicit RecordingLink(const HardwareNameList<Family>& names) : names(names) {}

  // Linear search giving 1 + the name's position, or 0 for a name not in the list.
  std::int32_t designParameterId(const char* name) override {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names.name(i) == name) {
        return static_cast<std::int32_t>(i) + 1;
      }
    }
    return 0;
  }
  // Every register name maps to address 0; the register list here is built from no rows.
  std::uint32_t registerAddress(const char*) override { return 0; }
  // Records every call and always returns 0, so no content write in these tests fails at the link.
  std::int32_t setDesignParameter(std::int32_t id, const void* value, std::uint32_t, std::int32_t type) override {
    ContentWrite record;
    record.name = names.name(static_cast<std::size_t>(id - 1));
    record.valueType = type;
    // A table record points at count values starting at range->values; exactly count of them are
    // copied, so values.size() is the record's count, 4096 for a whole 12-bit table.
    if (type == PARAM_TYPE_TABLE) {
      const auto* range = static_cast<const TableParameterValue*>(value);
      const auto* values = static_cast<const std::uint32_t*>(range->values);
      record.startIndex = range->startIndex;
      record.values.assign(values, values + range->count);
    } else {
      // Any other type is read as one TableParameterEntry, copying exactly its size from the
      // caller's buffer.
      std::memcpy(&record.entry, value, sizeof record.entry);
    }
    writes.push_back(record);
    return 0;
  }
  // Reads report success and leave the caller's buffer as it was; register writes are accepted and
  // dropped.
  std::int32_t getDesignParameter(std::int32_t, void*, std::uint32_t, std::int32_t) override { return 0; }
  std::int32_t writeRegister(std::uint32_t, std::uint64_t) override { return 0; }

  const HardwareNameList<Family>& names;
  // In call order; the tests clear it before each step whose writes they count.
  std::vector<ContentWrite> writes;
};

// One content element per family, red, green and blue in the same order as colour8's contents;
// process form gives names such as "Device1_Process0_Red".
constexpr NameRow<Family> contents[] = {
    {.family = Family::LutContent, .form = NameForm::process, .element = "Gray"},
    {.family = Family::LutContentRed, .form = NameForm::process, .element = "Red"},
    {.family = Family::LutContentGreen, .form = NameForm::process, .element = "Green"},
    {.family = Family::LutContentBlue, .form = NameForm::process, .element = "Blue"},
};
constexpr NameBlock<Family> blocks[] = {{.order = NameOrder::portByPort, .rows = contents}};

const HardwareNameList<Family>& designNames() {
  static const HardwareNameList<Family> list(blocks, 1, 2);
  return list;
}
const HardwareNameList<RegisterFamily>& registerNames() {
  static const HardwareNameList<RegisterFamily> list({}, 1, 2);
  return list;
}

// Processing has the value 3 and custom 0, which is why the configuration file below writes "3"
// and "0"; "9" matches neither entry.
constexpr EnumEntry lutTypes[] = {{.displayName = "Processor", .value = 3, .symbolName = "LUT_TYPE_PROCESSING"},
                                  {.displayName = "User file", .value = 0, .symbolName = "LUT_TYPE_CUSTOM"}};
constexpr EnumEntry onOff[] = {{.displayName = "On", .value = 1, .symbolName = "FG_ON"},
                               {.displayName = "Off", .value = 0, .symbolName = "FG_OFF"}};

// 12 input bits give 4096 entries and 12 output bits a top value of 4095; the entry form admits
// single entries only, so table records are refused.
constexpr LutDescription gray12{
    .geometry = {.inBits = 12, .outBits = 12, .channelCount = 1},
    .valueNames = {"FG_LUT_VALUE"},
    .contents = {Family::LutContent},
    .gainMaximum = 4096.0,
    .valueForms = LutValueForms::entry,
};
// Three channels of 256 entries with top value 255; value name i and content family i belong to
// channel i.
constexpr LutDescription colour8{
    .geometry = {.inBits = 8, .outBits = 8, .channelCount = 3},
    .valueNames = {"FG_LUT_VALUE_RED", "FG_LUT_VALUE_GREEN", "FG_LUT_VALUE_BLUE"},
    .contents = {Family::LutContentRed, Family::LutContentGreen, Family::LutContentBlue},
    .gainMaximum = 256.0,
    .valueForms = LutValueForms::entry,
};
// Checked at compile time, so a malformed description stops the build rather than a test.
static_assert(isWellFormedLutDescription(gray12) && isWellFormedLutDescription(colour8));

// The template arguments match gray12's single channel of 2^12 entries, and ColourCache's match
// colour8's three channels of 2^8.
struct GrayCache : LutCache<1, 4096> {};
struct ColourCache : LutCache<3, 256> {};
using GrayLayer = Layer<GrayCache>;
using ColourLayer = Layer<ColourCache>;

// Type, bits, the entry parameters, the files and the processing values.
using G = GrayLayer;
// The rows are looked up by id through row(), so their order in this list does not matter to the
// tests; lutValue's last argument picks the channel.
constexpr auto grayRows = catalogued<G>(rowList<G>(
    rows::lutType<G>(lutTypes, lutTypeProcessing), rows::lutInBits<G>(gray12), rows::lutOutBits<G>(gray12),
    rows::lutValue<G>(gray12, 0), rows::lutCustomFile<G>(), rows::lutSaveFile<G>(), rows::processingOffset<G>(),
    rows::processingGain<G>(gray12), rows::processingGamma<G>(), rows::processingInvert<G>(onOff)));
using C = ColourLayer;
// One entry-value row per channel, 0 to 2, so each colour is set and read through its own
// parameter.
constexpr auto colourRows = catalogued<C>(
    rowList<C>(rows::lutType<C>(lutTypes, lutTypeProcessing), rows::lutInBits<C>(colour8), rows::lutOutBits<C>(colour8),
               rows::lutValue<C>(colour8, 0), rows::lutValue<C>(colour8, 1), rows::lutValue<C>(colour8, 2),
               rows::lutCustomFile<C>(), rows::lutSaveFile<C>(), rows::processingOffset<C>(),
               rows::processingGain<C>(colour8), rows::processingGamma<C>(), rows::processingInvert<C>(onOff)));
static_assert(isWellFormedRows<GrayLayer>(grayRows) && isWellFormedRows<ColourLayer>(colourRows));

// Linear search by id; an absent id throws a std::string, which codeOf does not catch, so the test
// fails on an uncaught exception.
template <typename L, std::size_t N>
const Parameter<L>& row(const std::array<Parameter<L>, N>& rows, std::int32_t id) {
  for (const Parameter<L>& candidate : rows) {
    if (candidate.id == id) {
      return candidate;
    }
  }
  throw std::string("no row");
}

// Turns a thrown int into its code and a normal return into FGE_OK; exceptions of any other type
// pass through.
std::int32_t codeOf(auto&& operation) {
  try {
    operation();
  } catch (int code) {
    return code;
  }
  return FGE_OK;
}

class LutFamilies : public ::testing::Test {
 protected:
  // Two random numbers in the name keep concurrent runs from sharing a directory;
  // create_directories does not fail if it already exists.
  void SetUp() override {
    std::random_device random;
    dir = fs::temp_directory_path() / ("velm_lut_families_" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(dir);
  }
  // The error_code overload keeps a failed removal from throwing during teardown.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // Each call overwrites the fixture's data with the same fields for the given description,
  // resolves the names first, and only then seeds port 0's cache from the rows through startCache.
  template <typename L, std::size_t N>
  std::unique_ptr<L> start(const LutDescription& lut, const std::array<Parameter<L>, N>& rows) {
    data = {.portCount = 1,
            .hapFile = "Probe.hap",
            .designNames = designNames,
            .registerNames = registerNames,
            .lut = &lut};
    auto layer = std::make_unique<L>(link, data, std::span<const LimitRule<typename L::Cache>>{});
    layer->hardware().resolve();
    layer->cache(0) = startCache<L>(rows);
    return layer;
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  // Binary mode writes "\n" unchanged; the temporary stream closes, and so flushes, at the end of
  // the statement, before anything reads the file.
  void writeFile(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }

  RecordingLink link{designNames()};
  AppletData data{};
  fs::path dir;
};

// Sets one entry through the caller path on port 0 and returns the refusal code, or FGE_OK.
std::int32_t setEntry(auto& layer, const auto& entryRow, std::uint32_t index, std::uint32_t value) {
  const TableParameterEntry entry{.value = value, .index = index};
  return codeOf([&] { setFromCaller(layer, entryRow, 0, &entry, PARAM_TYPE_TABLE_ENTRY); });
}

// 0xDEAD is preset so an entry that getValue left unfilled would show; a refusal throws out of
// here rather than returning.
std::uint32_t entryOf(auto& layer, const auto& entryRow, std::uint32_t index) {
  TableParameterEntry entry{.value = 0xDEAD, .index = index};
  getValue(layer, entryRow, 0, &entry, 0, PARAM_TYPE_TABLE_ENTRY);
  return entry.value;
}

// table.at throws std::out_of_range for an index past a short record instead of reading beyond it.
std::vector<std::uint32_t> at(const std::vector<std::uint32_t>& table, const std::vector<std::size_t>& indices) {
  std::vector<std::uint32_t> picked;
  for (const std::size_t index : indices) {
    picked.push_back(table.at(index));
  }
  return picked;
}

// 12 bits in and out: 4096 entries up to 4095, one whole-table write per
// curve, a gain up to 4096, single entries only.
TEST_F(LutFamilies, TwelveBitGrayTableOfFourThousandNinetySixEntries) {
  auto layer = start<GrayLayer>(gray12, grayRows);
  const auto& values = row(grayRows, fgId("FG_LUT_VALUE"));
  const auto& gain = row(grayRows, fgId("FG_PROCESSING_GAIN"));
  std::uint32_t bits = 0;
  getValue(*layer, row(grayRows, fgId("FG_LUT_IN_BITS")), 0, &bits, 0, PARAM_TYPE_UINT32);
  EXPECT_EQ(bits, 12u);
  getValue(*layer, row(grayRows, fgId("FG_LUT_OUT_BITS")), 0, &bits, 0, PARAM_TYPE_UINT32);
  EXPECT_EQ(bits, 12u);

  // Gain 1 writes the identity once as a whole table: 4096 values, entry i holding i.
  setValue(*layer, gain, 0, 1.0, true);
  ASSERT_EQ(link.writes.size(), 1u);
  EXPECT_EQ(link.writes[0].name, "Device1_Process0_Gray");
  EXPECT_EQ(link.writes[0].valueType, PARAM_TYPE_TABLE);
  ASSERT_EQ(link.writes[0].values.size(), 4096u);
  EXPECT_EQ(at(link.writes[0].values, {0, 1, 2048, 4095}), (std::vector<std::uint32_t>{0, 1, 2048, 4095}));

  // From entry 1 on, 4096 times the identity passes the top and is held there.
  EXPECT_EQ(codeOf([&] { setValue(*layer, gain, 0, 4096.0, true); }), FGE_OK);
  // Entry 0 stays 0, and entry 1 becomes 1 × 4096 = 4096, above the top 4095, so it and every
  // later entry is held at 4095.
  EXPECT_EQ(at(link.writes.back().values, {0, 1, 4095}), (std::vector<std::uint32_t>{0, 4095, 4095}));
  // 4096.5 is above gainMaximum, so it is refused and the cache keeps the 4096 already taken.
  EXPECT_EQ(codeOf([&] { setValue(*layer, gain, 0, 4096.5, true); }), FGE_OUT_OF_RANGE);
  EXPECT_EQ(layer->cache(0).processingGain, 4096.0);

  link.writes.clear();
  // 7 fits at the last index 4095; value 4096 passes the 12-bit top, and index 4096 is one past
  // the last entry, so only the first of these three calls reaches the link.
  EXPECT_EQ(setEntry(*layer, values, 4095, 7), FGE_OK);
  EXPECT_EQ(setEntry(*layer, values, 4095, 4096), FGE_OUT_OF_RANGE);
  EXPECT_EQ(setEntry(*layer, values, 4096, 0), FGE_OUT_OF_RANGE);
  ASSERT_EQ(link.writes.size(), 1u);
  EXPECT_EQ(link.writes[0].valueType, PARAM_TYPE_TABLE_ENTRY);
  EXPECT_EQ(link.writes[0].entry.index, 4095u);
  EXPECT_EQ(link.writes[0].entry.value, 7u);
  EXPECT_EQ(entryOf(*layer, values, 4095), 7u);
  TableParameterEntry beyond{.value = 0, .index = 4096};
  // Reading an index past the table is a bad argument, while setting one is out of range.
  EXPECT_EQ(codeOf([&] { getValue(*layer, values, 0, &beyond, 0, PARAM_TYPE_TABLE_ENTRY); }), FGE_BAD_ARGUMENT);

  // No range form: a table record is refused before anything is read.
  std::uint32_t range[2] = {1, 2};
  TableParameterValue table{
      .elementType = PARAM_TYPE_UINT32, .startIndex = 0, .count = 2, .padding12 = 0, .values = range};
  EXPECT_EQ(codeOf([&] { setFromCaller(*layer, values, 0, &table, PARAM_TYPE_TABLE); }), FGE_BAD_ARGUMENT);
  EXPECT_EQ(codeOf([&] { getValue(*layer, values, 0, &table, 0, PARAM_TYPE_TABLE); }), FGE_BAD_ARGUMENT);
  // The refused get wrote nothing into the caller's array, and entry 0 still reads 0, so the
  // refused set changed nothing either.
  EXPECT_EQ(range[0], 1u);
  EXPECT_EQ(entryOf(*layer, values, 0), 0u);
  EXPECT_EQ(link.writes.size(), 1u);
}

// A gray file of 256 entries replaces the first 256 of the 4096 and keeps
// the others; a saved table loads back whole.
TEST_F(LutFamilies, TwelveBitGrayFileReplacesItsEntriesAndRoundTrips) {
  auto layer = start<GrayLayer>(gray12, grayRows);
  // Entry i of the file holds 4095 - i, so entry 0 is 4095 and entry 255 is 3840.
  std::string text = "[gray]\nid=3;\nnrOfElements=256;\nformat=0;\nnumber=0;\n";
  for (int i = 0; i < 256; ++i) {
    text += std::to_string(i) + "," + std::to_string(4095 - i) + ";\n";
  }
  writeFile("short.lut", text);
  setValue(*layer, row(grayRows, fgId("FG_PROCESSING_GAIN")), 0, 2.0, true);  // entry i: min(2i, 4095)
  setValue(*layer, row(grayRows, fgId("FG_LUT_CUSTOM_FILE")), 0, path("short.lut").c_str(), true);
  link.writes.clear();
  // Switching to the custom type loads the file in one whole-table write: 0 → 4095 and 255 → 3840
  // from the file, 256 → 2 × 256 = 512, 2047 → 4094 and 4095 → 4095 from the gain-2 curve.
  setValue(*layer, row(grayRows, fgId("FG_LUT_TYPE")), 0, std::uint32_t{lutTypeCustom}, true);
  ASSERT_EQ(link.writes.size(), 1u);
  EXPECT_EQ(at(link.writes[0].values, {0, 255, 256, 2047, 4095}),
            (std::vector<std::uint32_t>{4095, 3840, 512, 4094, 4095}));

  setValue(*layer, row(grayRows, fgId("FG_LUT_SAVE_FILE")), 0, path("saved.lut").c_str(), true);
  auto loaded = start<GrayLayer>(gray12, grayRows);
  setValue(*loaded, row(grayRows, fgId("FG_LUT_CUSTOM_FILE")), 0, path("saved.lut").c_str(), true);
  setValue(*loaded, row(grayRows, fgId("FG_LUT_TYPE")), 0, std::uint32_t{lutTypeCustom}, true);
  // Compares every entry of the one channel, not only the 256 that came from the file.
  EXPECT_EQ(loaded->cache(0).lut, layer->cache(0).lut);
}

// Three tables, each with its own entry parameter and content; the file's
// red count holds for all three channels.
TEST_F(LutFamilies, ColourTablesTakeSingleEntriesPerColourAndTheRedCountForAll) {
  auto layer = start<ColourLayer>(colour8, colourRows);
  EXPECT_EQ(row(colourRows, 300009).name, std::string("FG_LUT_VALUE_RED"));
  const auto& red = row(colourRows, fgId("FG_LUT_VALUE_RED"));
  const auto& green = row(colourRows, fgId("FG_LUT_VALUE_GREEN"));
  const auto& blue = row(colourRows, fgId("FG_LUT_VALUE_BLUE"));

  // Inverting writes each channel whole: entry i becomes 255 - i, so entry 0 is 255 and entry 255
  // is 0.
  setValue(*layer, row(colourRows, fgId("FG_PROCESSING_INVERT")), 0, 1u, true);
  const char* const contentNames[] = {"Device1_Process0_Red", "Device1_Process0_Green", "Device1_Process0_Blue"};
  ASSERT_EQ(link.writes.size(), 3u);
  for (std::size_t channel = 0; channel < 3; ++channel) {
    EXPECT_EQ(link.writes[channel].name, contentNames[channel]);
    EXPECT_EQ(at(link.writes[channel].values, {0, 255}), (std::vector<std::uint32_t>{255, 0}));
  }

  link.writes.clear();
  EXPECT_EQ(setEntry(*layer, green, 10, 200), FGE_OK);
  // 256 passes the 8-bit top 255, so blue's write is refused and only green's reaches the link.
  EXPECT_EQ(setEntry(*layer, blue, 11, 256), FGE_OUT_OF_RANGE);
  ASSERT_EQ(link.writes.size(), 1u);
  EXPECT_EQ(link.writes[0].name, "Device1_Process0_Green");
  EXPECT_EQ(link.writes[0].entry.index, 10u);
  EXPECT_EQ(link.writes[0].entry.value, 200u);
  EXPECT_EQ(entryOf(*layer, green, 10), 200u);
  // Red and blue keep the inverted value 255 - 10 = 245 at entry 10.
  EXPECT_EQ(entryOf(*layer, red, 10), 245u);
  EXPECT_EQ(entryOf(*layer, blue, 10), 245u);
  std::uint32_t range[1] = {1};
  TableParameterValue table{
      .elementType = PARAM_TYPE_UINT32, .startIndex = 10, .count = 1, .padding12 = 0, .values = range};
  // Colour entry parameters refuse table records too, and green's entry 10 keeps the 200 set
  // before.
  EXPECT_EQ(codeOf([&] { setFromCaller(*layer, green, 0, &table, PARAM_TYPE_TABLE); }), FGE_BAD_ARGUMENT);
  EXPECT_EQ(entryOf(*layer, green, 10), 200u);

  // Red says 100 entries, green and blue 256: the first 100 of each are read.
  std::string text;
  // Every section lists 256 lines of "i, i % 7"; only red's count of 100 decides how many are
  // read.
  for (const char* section : {"[red]\nid=0;\nnrOfElements=100;\n", "[green]\nid=1;\nnrOfElements=256;\n",
                              "[blue]\nid=2;\nnrOfElements=256;\n"}) {
    text += section;
    for (int i = 0; i < 256; ++i) {
      text += std::to_string(i) + "," + std::to_string(i % 7) + ";\n";
    }
  }
  writeFile("colour.lut", text);
  setValue(*layer, row(colourRows, fgId("FG_LUT_CUSTOM_FILE")), 0, path("colour.lut").c_str(), true);
  link.writes.clear();
  setValue(*layer, row(colourRows, fgId("FG_LUT_TYPE")), 0, std::uint32_t{lutTypeCustom}, true);
  ASSERT_EQ(link.writes.size(), 3u);
  for (const auto* channel : {&red, &green, &blue}) {
    SCOPED_TRACE(channel->name);
    EXPECT_EQ(entryOf(*layer, *channel, 0), 0u);
    // 99 % 7 = 1 from the file, while entry 100 keeps the inverted 255 - 100 = 155 and entry 255
    // the inverted 0.
    EXPECT_EQ(entryOf(*layer, *channel, 99), 1u);
    EXPECT_EQ(entryOf(*layer, *channel, 100), 155u);
    EXPECT_EQ(entryOf(*layer, *channel, 255), 0u);
  }

  // Saved as a colour file, loaded back whole into another port.
  setValue(*layer, row(colourRows, fgId("FG_LUT_SAVE_FILE")), 0, path("saved.lut").c_str(), true);
  const std::string savedText = velm::test::readTextFile(path("saved.lut"));
  // The saved file puts an empty line after each section header before its id line.
  EXPECT_NE(savedText.find("[green]\n\nid=1;\nnrOfElements=256;\n"), std::string::npos);
  auto loaded = start<ColourLayer>(colour8, colourRows);
  setValue(*loaded, row(colourRows, fgId("FG_LUT_CUSTOM_FILE")), 0, path("saved.lut").c_str(), true);
  setValue(*loaded, row(colourRows, fgId("FG_LUT_TYPE")), 0, std::uint32_t{lutTypeCustom}, true);
  EXPECT_EQ(loaded->cache(0).lut, layer->cache(0).lut);
}

// The custom file's name and the type that loads it, in either order in a
// configuration file's view: only the first pass keeps the name, and it is
// judged by the type the load leaves, once every value is kept.
constexpr ConfigKey typeFirstKeys[] = {{.name = "FG_LUT_TYPE"},
                                       {.name = "FG_LUT_CUSTOM_FILE", .secondPass = false},
                                       {.name = "FG_PROCESSING_GAIN", .secondPass = false}};
// The same three keys with the type moved last; in both views the custom file and the gain are
// first-pass only.
constexpr ConfigKey nameFirstKeys[] = {{.name = "FG_LUT_CUSTOM_FILE", .secondPass = false},
                                       {.name = "FG_PROCESSING_GAIN", .secondPass = false},
                                       {.name = "FG_LUT_TYPE"}};
constexpr auto typeFirst = bindConfigKeys(grayRows, typeFirstKeys);
constexpr auto nameFirst = bindConfigKeys(grayRows, nameFirstKeys);
// Both bound views are checked at compile time, like the rows.
static_assert(isWellFormedConfigKeys<G>(typeFirst) && isWellFormedConfigKeys<G>(nameFirst));

TEST_F(LutFamilies, ALoadJudgesTheCustomFileByTheTypeItLeavesWhateverTheKeyOrder) {
  writeFile("good.lut", "[gray]\nid=3;\nnrOfElements=2;\nformat=0;\nnumber=0;\n0,7;\n1,9;\n");
  // Declares three entries but holds two lines; the load reports this as FGE_FILE_WRITE_FAILED.
  writeFile("short.lut", "[gray]\nid=3;\nnrOfElements=3;\nformat=0;\nnumber=0;\n0,7;\n1,9;\n");
  struct Case {
    const char* what;
    bool nameFirstInView;
    std::uint32_t typeBefore;
    const char* fileType;
    std::string fileName;
    std::int32_t status;
    std::uint32_t typeAfter;
    std::string nameAfter;
    // Entries 0 and 1 of the table afterwards: the identity before the load
    // with the processing type, nothing loaded yet with the custom one.
    std::vector<std::uint32_t> entries;
  };
  // Never written, so any load of it fails to open.
  const std::string missing = path("missing.lut");
  const std::string good = path("good.lut");
  const std::string shortFile = path("short.lut");
  const Case cases[] = {
      {"custom, missing, type first",
       false,
       lutTypeProcessing,
       "0",
       missing,
       FGE_FILE_OPEN_FAILED,
       lutTypeCustom,
       "",
       {0, 1}},
      {"custom, missing, name first",
       true,
       lutTypeProcessing,
       "0",
       missing,
       FGE_FILE_OPEN_FAILED,
       lutTypeCustom,
       "",
       {0, 1}},
      {"custom, a row short, name first",
       true,
       lutTypeProcessing,
       "0",
       shortFile,
       FGE_FILE_WRITE_FAILED,
       lutTypeCustom,
       "",
       {0, 1}},
      {"custom, good, name first", true, lutTypeProcessing, "0", good, FGE_OK, lutTypeCustom, good, {7, 9}},
      // Nothing loads it with the processing type, as a set keeps it too.
      {"processing, missing, type first",
       false,
       lutTypeCustom,
       "3",
       missing,
       FGE_OK,
       lutTypeProcessing,
       missing,
       {0, 2}},
      // A type its set refuses leaves the custom type, which would load it.
      {"refused type, missing, name first",
       true,
       lutTypeCustom,
       "9",
       missing,
       FGE_FILE_OPEN_FAILED,
       lutTypeCustom,
       "",
       {0, 0}},
      {"refused type, missing, type first",
       false,
       lutTypeProcessing,
       "9",
       missing,
       FGE_OK,
       lutTypeProcessing,
       missing,
       {0, 2}},
  };
  // Each case starts a fresh layer and sets the starting type through the normal set path before
  // the load.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto layer = start<GrayLayer>(gray12, grayRows);
    setValue(*layer, row(grayRows, fgId("FG_LUT_TYPE")), 0, c.typeBefore, true);
    // The same three keys in the same file order in every case; only the view passed to
    // loadConfigValues changes the order they are applied in.
    writeFile("load.mcf", "[Port A]\nFG_LUT_TYPE=" + std::string(c.fileType) + ";\nFG_LUT_CUSTOM_FILE='" + c.fileName +
                              "';\nFG_PROCESSING_GAIN=2;\n");
    velm::Fg_ConfigFileParser parser(nullptr, path("load.mcf").c_str(), true);
    ASSERT_TRUE(parser.isOpen());
    const velm::LoadStatus loaded = c.nameFirstInView ? loadConfigValues<G>(*layer, nameFirst, 1, parser)
                                                      : loadConfigValues<G>(*layer, typeFirst, 1, parser);
    EXPECT_EQ(loaded.code, c.status);
    EXPECT_EQ(layer->cache(0).lutType, c.typeAfter);
    EXPECT_EQ(layer->cache(0).lutCustomFile, c.nameAfter);
    // Gain 2 is kept in every case, including those whose load fails, so with the processing type
    // entry 1 reads 2.
    EXPECT_EQ(layer->cache(0).processingGain, 2.0);
    EXPECT_EQ(at(std::vector<std::uint32_t>(layer->cache(0).lut[0].begin(), layer->cache(0).lut[0].end()), {0, 1}),
              c.entries);
  }
}

}  // namespace
