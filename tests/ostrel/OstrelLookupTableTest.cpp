// The noise filter, lookup table and processing curve of Ostrel through the
// exports against the stand-ins: what reaches the LUT content and median-off
// design parameters, what the table reads back, the LUT files, and the access
// flags that follow the LUT type.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "tests/ostrel/OstrelSessionSupport.h"
#include "tests/support/WholeFile.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {
namespace {

// FG_* ids.
constexpr std::int32_t FG_MEDIAN = 12200;
constexpr std::int32_t FG_LUT_TYPE = 110017;
constexpr std::int32_t FG_LUT_SAVE_FILE = 110021;
constexpr std::int32_t FG_LUT_CUSTOM_FILE = 300000;
constexpr std::int32_t FG_LUT_VALUE = 300001;
constexpr std::int32_t FG_PROCESSING_GAIN = 300002;
constexpr std::int32_t FG_PROCESSING_GAMMA = 300003;
constexpr std::int32_t FG_PROCESSING_OFFSET = 300004;
constexpr std::int32_t FG_PROCESSING_INVERT = 300005;
constexpr std::int32_t FG_LUT_IMPLEMENTATION_TYPE = 300006;
constexpr std::int32_t FG_LUT_IN_BITS = 300007;
constexpr std::int32_t FG_LUT_OUT_BITS = 300008;

// Values of FG_LUT_TYPE: 3 fills the table from the processing curve, and 0 fills it from the
// custom file.
constexpr std::uint32_t processing = 3;
constexpr std::uint32_t custom = 0;
// Passes the range checks of the processing values; see ProcessingValuesWriteTheWholeCurve.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Design-parameter name of one port's table. For example, port 2 gives
// Device1_Process2_LookupTable_LookupTable_LUTcontent.
std::string lutContent(std::uint32_t port) {
  return "Device1_Process" + std::to_string(port) + "_LookupTable_LookupTable_LUTcontent";
}
// Name of the port's median-off switch, which always receives the inverse of the FG_MEDIAN value.
std::string medianOff(std::uint32_t port) { return "Device1_Process" + std::to_string(port) + "_MedianOff_Value"; }

// One write to a design parameter as the stand-in saw it.
struct DesignWrite {
  std::string name;
  // The port the write went to, the same number the tests pass as dma.
  std::uint32_t dma = 0;
  // The type argument of the write, such as PARAM_TYPE_TABLE for range writes or
  // PARAM_TYPE_TABLE_ENTRY for single entries.
  std::int32_t type = 0;
  // Single values and entries.
  std::uint64_t value = 0;
  // Position of the single entry for entry-form writes.
  std::uint32_t entryIndex = 0;
  // Tables.
  std::int32_t elementType = 0;
  std::uint32_t start = 0;
  // Widened to 64 bits so that entries, ranges and read-back tables all compare as one type.
  std::vector<std::uint64_t> values;
  std::vector<std::uint32_t> indexes;  // element type 0x1002
};

std::vector<DesignWrite> designWrites() {
  std::vector<DesignWrite> writes;
  for (std::uint32_t i = 0; i < callCount(); ++i) {
    const VelmsimCall& c = call(i);
    if (c.function != VELMSIM_FN_SET_PARAMETER_WITH_TYPE) {
      continue;
    }
    DesignWrite write;
    write.name = c.name;
    write.dma = c.dma;
    write.type = c.type;
    // Table calls carry tableCount elements starting at tableStart. Other calls carry one value
    // and an entry index.
    if (c.valueKind == VELMSIM_VALUE_TABLE) {
      write.elementType = c.elementType;
      write.start = c.tableStart;
      write.values.assign(c.tableValues, c.tableValues + c.tableCount);
      // tableCount applies to both arrays. Indexes are copied only when the call supplied them.
      if (c.tableIndexes != nullptr) {
        write.indexes.assign(c.tableIndexes, c.tableIndexes + c.tableCount);
      }
    } else {
      write.value = c.value;
      write.entryIndex = c.entryIndex;
    }
    writes.push_back(write);
  }
  return writes;
}

// Returns the values at the given positions, in the order given. For example, values {10,20,30}
// with at {2,0} give {30,10}. at() throws std::out_of_range rather than reading past the end.
std::vector<std::uint64_t> picked(const std::vector<std::uint64_t>& values, const std::vector<std::uint32_t>& at) {
  std::vector<std::uint64_t> result;
  for (const std::uint32_t index : at) {
    result.push_back(values.at(index));
  }
  return result;
}

class OstrelLut : public OstrelSessionFixture {
 protected:
  // The text goes as a C string pointer, valid only during the call. Both setText and getText pass
  // PARAM_TYPE_UINT32 for the text ids.
  std::int32_t setText(std::int32_t id, const std::string& text, std::uint32_t dma = 0) {
    return session->exports().setParameterWithType(session->handle(), id, text.c_str(), dma, PARAM_TYPE_UINT32);
  }
  // Writes a single entry to FG_LUT_VALUE. Any type other than PARAM_TYPE_TABLE selects this entry
  // form; see EntryFormForEveryOtherType.
  std::int32_t setEntry(TableParameterEntry entry, std::int32_t type = PARAM_TYPE_TABLE_ENTRY, std::uint32_t dma = 0) {
    return session->exports().setParameterWithType(session->handle(), FG_LUT_VALUE, &entry, dma, type);
  }
  // values is taken by copy, so its buffer lives through the call. count is its size, and start
  // plus count is what the library bounds against the 256 entries.
  std::int32_t setRange(std::uint32_t start, std::vector<std::uint32_t> values, std::int32_t elementType = 2) {
    TableParameterValue range{.elementType = elementType,
                              .startIndex = start,
                              .count = static_cast<std::uint32_t>(values.size()),
                              .padding12 = 0,
                              .values = values.data()};
    return session->exports().setParameterWithType(session->handle(), FG_LUT_VALUE, &range, 0, PARAM_TYPE_TABLE);
  }
  std::string getText(std::int32_t id, std::uint32_t dma = 0) {
    // 1024 bytes hold the longest accepted name, 1023 characters, plus its terminator. The result
    // is the text up to the first zero byte.
    std::vector<char> buffer(1024, 'x');
    EXPECT_EQ(session->exports().getParameterWithType(session->handle(), id, buffer.data(), dma, PARAM_TYPE_UINT32),
              FGE_OK)
        << "get of " << id;
    return buffer.data();
  }
  // The port's table as FG_LUT_VALUE reads it back.
  std::vector<std::uint64_t> table(std::uint32_t dma = 0) {
    // Every slot starts at 0xDEADBEEF, so any entry the read leaves unfilled shows up. The copy
    // widens the entries to 64 bits to match DesignWrite::values.
    std::vector<std::uint32_t> values(256, 0xDEADBEEF);
    TableParameterValue range{.elementType = 2, .startIndex = 0, .count = 256, .padding12 = 0, .values = values.data()};
    EXPECT_EQ(session->exports().getParameterWithType(session->handle(), FG_LUT_VALUE, &range, dma, PARAM_TYPE_TABLE),
              FGE_OK);
    return {values.begin(), values.end()};
  }
  // The tests compare the node's access flags only as numbers.
  std::int32_t access(std::int32_t id, std::int32_t port = 0) { return node(port, id).access; }
  // FG_LUT_CUSTOM_FILE, then the four processing nodes.
  std::vector<std::int32_t> lutAccess(std::int32_t port = 0) {
    return {access(FG_LUT_CUSTOM_FILE, port), access(FG_PROCESSING_GAIN, port), access(FG_PROCESSING_GAMMA, port),
            access(FG_PROCESSING_OFFSET, port), access(FG_PROCESSING_INVERT, port)};
  }
  // Every file lives in the fixture's temporary directory, which gtest creates anew for each test.
  std::string path(const std::string& name) const { return (std::filesystem::path(directory.path()) / name).string(); }
  // A gray LUT file declaring `declared` entries, rows 0 to rows - 1 holding (i + 1) % 256.
  std::string writeGrayFile(const std::string& name, const std::string& declared, std::uint32_t rows) const {
    // With rows 2 the body is "0,1;" then "1,2;". declared is text, so tests can write counts that
    // disagree with rows or are invalid, such as -1.
    std::ofstream out(path(name));
    out << "# Lut data file v1.1\n\n\n\n[gray]\n\nid=3;\nnrOfElements=" << declared << ";\nformat=0;\nnumber=0;\n";
    for (std::uint32_t i = 0; i < rows; ++i) {
      out << i << "," << (i + 1) % 256 << ";\n";
    }
    return path(name);
  }
  // Writes the text exactly as given, for files the gray layout above cannot express.
  std::string writeFile(const std::string& name, const std::string& text) const {
    std::ofstream out(path(name));
    out << text;
    return path(name);
  }

  TemporaryDirectory directory;
};

TEST_F(OstrelLut, StartValuesAndConstants) {
  // Start values read back without any design write; the empty check at the end covers these reads
  // too.
  EXPECT_EQ(get(FG_MEDIAN), 0u);
  EXPECT_EQ(get(FG_LUT_TYPE), processing);
  EXPECT_EQ(getDouble(FG_PROCESSING_OFFSET), 0.0);
  EXPECT_EQ(getDouble(FG_PROCESSING_GAIN), 1.0);
  EXPECT_EQ(getDouble(FG_PROCESSING_GAMMA), 1.0);
  EXPECT_EQ(get(FG_PROCESSING_INVERT), 0u);
  EXPECT_EQ(get(FG_LUT_IMPLEMENTATION_TYPE), 0u);
  EXPECT_EQ(get(FG_LUT_IN_BITS), 8u);
  EXPECT_EQ(get(FG_LUT_OUT_BITS), 8u);
  EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE), "");
  EXPECT_EQ(getText(FG_LUT_SAVE_FILE), "");
  // Nothing is written at start-up, so the stored table holds zero in every entry even though the
  // type is processing.
  EXPECT_EQ(table(), std::vector<std::uint64_t>(256, 0));
  // The implementation type and the two bit widths refuse every set with FGE_UNAVAILABLE.
  for (const std::int32_t constant : {FG_LUT_IMPLEMENTATION_TYPE, FG_LUT_IN_BITS, FG_LUT_OUT_BITS}) {
    EXPECT_EQ(set(constant, 8), FGE_UNAVAILABLE) << constant;
  }
  EXPECT_TRUE(designWrites().empty());
}

TEST_F(OstrelLut, MedianWritesTheFilterOffSwitch) {
  // FG_MEDIAN 1 writes 0 to the median-off switch, and 0 writes 1. dma 2 selects port 2 both in
  // the name and in the write's dma.
  EXPECT_EQ(set(FG_MEDIAN, 1, 2), FGE_OK);
  EXPECT_EQ(set(FG_MEDIAN, 0, 2), FGE_OK);
  // The refused value writes nothing, so exactly two writes are logged.
  EXPECT_EQ(set(FG_MEDIAN, 2, 2), FGE_OUT_OF_RANGE);
  const std::vector<DesignWrite> writes = designWrites();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].name, medianOff(2));
  EXPECT_EQ(writes[0].value, 0u);
  EXPECT_EQ(writes[0].dma, 2u);
  EXPECT_EQ(writes[0].type, PARAM_TYPE_UINT32);
  EXPECT_EQ(writes[1].value, 1u);
  // get returns the last accepted value, 0.
  EXPECT_EQ(get(FG_MEDIAN, 2), 0u);

  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, medianOff(1));
  EXPECT_EQ(set(FG_MEDIAN, 1, 1), injectedStatus);
  EXPECT_EQ(get(FG_MEDIAN, 1), 0u);
}

TEST_F(OstrelLut, ProcessingValuesWriteTheWholeCurve) {
  // Each processing value rewrites the port's whole 256-entry table in one write. With gain 2,
  // entry i is 2i capped at 255: 1 gives 2, 127 gives 254, and 128 gives 256, which becomes 255.
  ASSERT_EQ(setDouble(FG_PROCESSING_GAIN, 2.0), FGE_OK);
  ASSERT_EQ(set(FG_PROCESSING_INVERT, 1, 3), FGE_OK);
  const std::vector<DesignWrite> writes = designWrites();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].name, lutContent(0));
  EXPECT_EQ(writes[0].dma, 0u);
  EXPECT_EQ(writes[0].type, PARAM_TYPE_TABLE);
  EXPECT_EQ(writes[0].elementType, 2);
  EXPECT_EQ(writes[0].start, 0u);
  ASSERT_EQ(writes[0].values.size(), 256u);
  EXPECT_EQ(picked(writes[0].values, {0, 1, 127, 128, 255}), (std::vector<std::uint64_t>{0, 2, 254, 255, 255}));
  // The table read back equals exactly what was written.
  EXPECT_EQ(table(0), writes[0].values);
  // Port 3 still has gain 1: the identity inverted.
  EXPECT_EQ(writes[1].name, lutContent(3));
  EXPECT_EQ(writes[1].dma, 3u);
  // Entry i of the inverted identity is 255 - i, so 1 gives 254 and 254 gives 1.
  EXPECT_EQ(picked(writes[1].values, {0, 1, 254, 255}), (std::vector<std::uint64_t>{255, 254, 1, 0}));
  EXPECT_EQ(getDouble(FG_PROCESSING_GAIN), 2.0);

  velmsim_clearLog();
  // Bounds are valid; a NaN passes the bounds and makes every entry 0.
  EXPECT_EQ(setDouble(FG_PROCESSING_OFFSET, 1.0), FGE_OK);
  EXPECT_EQ(setDouble(FG_PROCESSING_GAMMA, -1000.0), FGE_OK);
  EXPECT_EQ(setDouble(FG_PROCESSING_GAIN, 0.0), FGE_OK);
  EXPECT_EQ(setDouble(FG_PROCESSING_OFFSET, nan), FGE_OK);
  // Four accepted sets give four whole-table writes, one each.
  EXPECT_EQ(designWrites().size(), 4u);
  EXPECT_EQ(table(), std::vector<std::uint64_t>(256, 0));

  velmsim_clearLog();
  // Values just past the accepted ones are refused before any write: offset above 1.0, gain 256.5
  // or below 0, gamma 1000.5, and invert 2.
  EXPECT_EQ(setDouble(FG_PROCESSING_OFFSET, 1.0000001), FGE_OUT_OF_RANGE);
  EXPECT_EQ(setDouble(FG_PROCESSING_GAIN, 256.5), FGE_OUT_OF_RANGE);
  EXPECT_EQ(setDouble(FG_PROCESSING_GAIN, -0.5), FGE_OUT_OF_RANGE);
  EXPECT_EQ(setDouble(FG_PROCESSING_GAMMA, 1000.5), FGE_OUT_OF_RANGE);
  EXPECT_EQ(set(FG_PROCESSING_INVERT, 2), FGE_OUT_OF_RANGE);
  EXPECT_TRUE(designWrites().empty());
  // Gain keeps its last accepted value, 0.0.
  EXPECT_EQ(getDouble(FG_PROCESSING_GAIN), 0.0);
}

TEST_F(OstrelLut, AFailedCurveWriteLeavesTheValueAndTheTableAsTheBoardHoldsThem) {
  // After the refused write of gain 4, the stored gain stays 2 and the table keeps the gain-2
  // curve: 1 gives 2, 64 gives 128, and 128 gives 255.
  ASSERT_EQ(setDouble(FG_PROCESSING_GAIN, 2.0), FGE_OK);
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, lutContent(0));
  EXPECT_EQ(setDouble(FG_PROCESSING_GAIN, 4.0), injectedStatus);
  EXPECT_EQ(getDouble(FG_PROCESSING_GAIN), 2.0);
  EXPECT_EQ(picked(table(), {1, 64, 128}), (std::vector<std::uint64_t>{2, 128, 255}));

  // Re-applying the processing type also rewrites the table, and its refusal likewise leaves the
  // table unchanged.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, lutContent(0));
  EXPECT_EQ(set(FG_LUT_TYPE, processing), injectedStatus);
  EXPECT_EQ(picked(table(), {1, 64, 128}), (std::vector<std::uint64_t>{2, 128, 255}));
}

TEST_F(OstrelLut, LutTypeSwitchesWhatFillsTheTableAndTheAccessFlags) {
  // On port 0, the custom file node and the four processing nodes all start with flag 7.
  EXPECT_EQ(lutAccess(), (std::vector<std::int32_t>{7, 7, 7, 7, 7}));

  // Custom with no file: nothing written, the flags switch.
  ASSERT_EQ(set(FG_LUT_TYPE, custom), FGE_OK);
  EXPECT_TRUE(designWrites().empty());
  // Only the switched port changes. On port 0 the processing nodes drop to 1, while port 1 keeps 7
  // everywhere.
  EXPECT_EQ(lutAccess(), (std::vector<std::int32_t>{7, 1, 1, 1, 1}));
  EXPECT_EQ(lutAccess(1), (std::vector<std::int32_t>{7, 7, 7, 7, 7}));

  // While custom, a processing value is stored and written nowhere.
  ASSERT_EQ(set(FG_PROCESSING_INVERT, 1), FGE_OK);
  EXPECT_TRUE(designWrites().empty());

  // Switching back writes the curve once, with the invert stored while custom, so 0 gives 255 and
  // 255 gives 0. The flags swap: the custom file drops to 1 and the processing nodes return to 7.
  ASSERT_EQ(set(FG_LUT_TYPE, processing), FGE_OK);
  const std::vector<DesignWrite> writes = designWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(picked(writes[0].values, {0, 255}), (std::vector<std::uint64_t>{255, 0}));
  EXPECT_EQ(lutAccess(), (std::vector<std::int32_t>{1, 7, 7, 7, 7}));

  // The same type again applies again.
  velmsim_clearLog();
  // Setting a type equal to the current one is not skipped; it writes the curve again.
  ASSERT_EQ(set(FG_LUT_TYPE, processing), FGE_OK);
  EXPECT_EQ(designWrites().size(), 1u);

  velmsim_clearLog();
  // 1 is neither custom nor processing and is refused. The failed write after it keeps both the
  // type and the flags.
  EXPECT_EQ(set(FG_LUT_TYPE, 1), FGE_OUT_OF_RANGE);
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, lutContent(0));
  EXPECT_EQ(set(FG_LUT_TYPE, processing), injectedStatus);
  EXPECT_EQ(get(FG_LUT_TYPE), processing);
  EXPECT_EQ(lutAccess(), (std::vector<std::int32_t>{1, 7, 7, 7, 7}));

  // A custom file that cannot be read leaves the old type and the flags.
  ASSERT_EQ(setText(FG_LUT_CUSTOM_FILE, path("missing.lut")), FGE_OK);
  EXPECT_EQ(set(FG_LUT_TYPE, custom), FGE_FILE_OPEN_FAILED);
  EXPECT_EQ(get(FG_LUT_TYPE), processing);
  EXPECT_EQ(lutAccess(), (std::vector<std::int32_t>{1, 7, 7, 7, 7}));
}

TEST_F(OstrelLut, RangeFormBoundsThroughTheTableType) {
  // One value at 255: start plus count is 256, exactly the table's end.
  ASSERT_EQ(setRange(255, {9}), FGE_OK);
  std::vector<DesignWrite> writes = designWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].name, lutContent(0));
  EXPECT_EQ(writes[0].type, PARAM_TYPE_TABLE);
  EXPECT_EQ(writes[0].start, 255u);
  EXPECT_EQ(writes[0].values, (std::vector<std::uint64_t>{9}));

  velmsim_clearLog();
  // Refused: 200 + 57 = 257 and a 257-entry range pass the end; 256 and 300 exceed 8 bits;
  // PARAM_TYPE_TABLE and PARAM_TYPE_INT64 are refused as element types; null values are refused
  // for both set and get.
  EXPECT_EQ(setRange(200, std::vector<std::uint32_t>(57, 1)), FGE_OUT_OF_RANGE);
  EXPECT_EQ(setRange(0, std::vector<std::uint32_t>(257, 1)), FGE_OUT_OF_RANGE);
  EXPECT_EQ(setRange(10, {1, 2, 256, 3}), FGE_OUT_OF_RANGE);
  EXPECT_EQ(setRange(10, {1, 2, 300}), FGE_OUT_OF_RANGE);
  EXPECT_EQ(setRange(0, {1}, PARAM_TYPE_TABLE), FGE_BAD_ARGUMENT);
  EXPECT_EQ(setRange(0, {1, 1}, PARAM_TYPE_INT64), FGE_BAD_ARGUMENT);
  TableParameterValue noValues{.elementType = 2, .startIndex = 0, .count = 1, .padding12 = 0, .values = nullptr};
  EXPECT_EQ(session->exports().setParameterWithType(session->handle(), FG_LUT_VALUE, &noValues, 0, PARAM_TYPE_TABLE),
            FGE_BAD_ARGUMENT);
  EXPECT_EQ(session->exports().getParameterWithType(session->handle(), FG_LUT_VALUE, &noValues, 0, PARAM_TYPE_TABLE),
            FGE_BAD_ARGUMENT);
  // None of these writes anything, and the table keeps 9 at entry 255.
  EXPECT_TRUE(designWrites().empty());
  std::vector<std::uint64_t> expected(256, 0);
  expected[255] = 9;
  EXPECT_EQ(table(), expected);

  // Eight-byte elements would read past the table.
  std::vector<std::uint64_t> wide(2, 7);
  TableParameterValue wideRange{
      .elementType = PARAM_TYPE_INT64, .startIndex = 254, .count = 2, .padding12 = 0, .values = wide.data()};
  // The read is refused and the caller's buffer keeps 7, 7.
  EXPECT_EQ(session->exports().getParameterWithType(session->handle(), FG_LUT_VALUE, &wideRange, 0, PARAM_TYPE_TABLE),
            FGE_BAD_ARGUMENT);
  EXPECT_EQ(wide, (std::vector<std::uint64_t>{7, 7}));

  // A refused write puts the old range back.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, lutContent(0));
  // Writing 1 and 2 at 254 fails, and entries 254 and 255 return to 0 and 9.
  EXPECT_EQ(setRange(254, {1, 2}), injectedStatus);
  EXPECT_EQ(table(), expected);
}

TEST_F(OstrelLut, RangeOfEntriesPutsEachEntryAtItsIndex) {
  // Each entry carries its own index, while startIndex and count still bound the range as a whole;
  // see the start-255 case below.
  const auto setEntries = [this](std::uint32_t start, std::vector<TableParameterEntry> entries) {
    TableParameterValue range{.elementType = PARAM_TYPE_TABLE_ENTRY,
                              .startIndex = start,
                              .count = static_cast<std::uint32_t>(entries.size()),
                              .padding12 = 0,
                              .values = entries.data()};
    return session->exports().setParameterWithType(session->handle(), FG_LUT_VALUE, &range, 0, PARAM_TYPE_TABLE);
  };
  // Entries need not be in order: 9 goes to 3, 255 to 255 and 7 to 0. All three go out in one
  // table write, with indexes and values in the order given.
  ASSERT_EQ(setEntries(0, {{.value = 9, .index = 3}, {.value = 255, .index = 255}, {.value = 7, .index = 0}}), FGE_OK);
  std::vector<DesignWrite> writes = designWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].name, lutContent(0));
  EXPECT_EQ(writes[0].type, PARAM_TYPE_TABLE);
  EXPECT_EQ(writes[0].elementType, PARAM_TYPE_TABLE_ENTRY);
  EXPECT_EQ(writes[0].indexes, (std::vector<std::uint32_t>{3, 255, 0}));
  EXPECT_EQ(writes[0].values, (std::vector<std::uint64_t>{9, 255, 7}));
  std::vector<std::uint64_t> expected(256, 0);
  expected[0] = 7;
  expected[3] = 9;
  expected[255] = 255;
  EXPECT_EQ(table(), expected);

  velmsim_clearLog();
  // Refused: index 256, value 256, and two entries from start 255, even though their indexes 4 and
  // 5 lie inside the table.
  EXPECT_EQ(setEntries(0, {{.value = 1, .index = 4}, {.value = 1, .index = 256}}), FGE_OUT_OF_RANGE);
  EXPECT_EQ(setEntries(0, {{.value = 256, .index = 4}}), FGE_OUT_OF_RANGE);
  EXPECT_EQ(setEntries(255, {{.value = 1, .index = 4}, {.value = 1, .index = 5}}), FGE_OUT_OF_RANGE);
  EXPECT_TRUE(designWrites().empty());
  EXPECT_EQ(table(), expected);

  // A refused write puts every entry back.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, lutContent(0));
  // Both 3 and 100 return to their previous 9 and 0.
  EXPECT_EQ(setEntries(0, {{.value = 1, .index = 3}, {.value = 2, .index = 100}}), injectedStatus);
  EXPECT_EQ(table(), expected);
}

TEST_F(OstrelLut, EntryFormForEveryOtherType) {
  // Both PARAM_TYPE_TABLE_ENTRY and PARAM_TYPE_INT32 write one entry, and the log records each
  // write as PARAM_TYPE_TABLE_ENTRY.
  ASSERT_EQ(setEntry({.value = 255, .index = 255}), FGE_OK);
  ASSERT_EQ(setEntry({.value = 7, .index = 3}, PARAM_TYPE_INT32, 1), FGE_OK);
  // A value or an index of 256 is refused, and nothing is logged for it.
  EXPECT_EQ(setEntry({.value = 256, .index = 0}), FGE_OUT_OF_RANGE);
  EXPECT_EQ(setEntry({.value = 0, .index = 256}), FGE_OUT_OF_RANGE);
  const std::vector<DesignWrite> writes = designWrites();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].type, PARAM_TYPE_TABLE_ENTRY);
  EXPECT_EQ(writes[0].value, 255u);
  EXPECT_EQ(writes[0].entryIndex, 255u);
  EXPECT_EQ(writes[1].name, lutContent(1));
  EXPECT_EQ(writes[1].dma, 1u);
  EXPECT_EQ(writes[1].type, PARAM_TYPE_TABLE_ENTRY);

  TableParameterEntry entry{.value = 0, .index = 3};
  // Reading fills value from the index given: port 1, index 3 gives 7.
  ASSERT_EQ(session->exports().getParameterWithType(session->handle(), FG_LUT_VALUE, &entry, 1, PARAM_TYPE_INT32),
            FGE_OK);
  EXPECT_EQ(entry.value, 7u);
  entry.index = 256;
  // On a read, an index past the table is a bad argument rather than out of range.
  EXPECT_EQ(session->exports().getParameterWithType(session->handle(), FG_LUT_VALUE, &entry, 1, PARAM_TYPE_TABLE_ENTRY),
            FGE_BAD_ARGUMENT);

  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, lutContent(0));
  // After the refused write, entry 255 keeps 255.
  EXPECT_EQ(setEntry({.value = 1, .index = 255}), injectedStatus);
  EXPECT_EQ(table()[255], 255u);
}

TEST_F(OstrelLut, CustomFilesReplaceTheirPartOfTheTable) {
  // Every entry starts at 200, so the part the file replaces stands out. The log is cleared
  // afterwards, so only the file's write is counted.
  ASSERT_EQ(setRange(0, std::vector<std::uint32_t>(256, 200)), FGE_OK);
  ASSERT_EQ(set(FG_LUT_TYPE, custom), FGE_OK);
  velmsim_clearLog();

  const std::string hundred = writeGrayFile("hundred.lut", "100", 100);
  // Setting the name while custom reads the file and writes at once. Rows 0 to 99 give entries 1
  // to 100, and entries from 100 on keep 200.
  ASSERT_EQ(setText(FG_LUT_CUSTOM_FILE, hundred), FGE_OK);
  EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE), hundred);
  EXPECT_EQ(picked(table(), {0, 99, 100, 255}), (std::vector<std::uint64_t>{1, 100, 200, 200}));
  std::vector<DesignWrite> writes = designWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].type, PARAM_TYPE_TABLE);
  EXPECT_EQ(writes[0].values, table());

  const std::string thousand = writeGrayFile("thousand.lut", "1000", 1000);
  // A 1000-row file fills all 256 entries from its rows: entry 100 gets 101, and entry 255 gets
  // (255 + 1) % 256 = 0.
  ASSERT_EQ(setText(FG_LUT_CUSTOM_FILE, thousand), FGE_OK);
  EXPECT_EQ(picked(table(), {0, 100, 255}), (std::vector<std::uint64_t>{1, 101, 0}));
}

TEST_F(OstrelLut, CustomFileFailuresPutTheOldNameBack) {
  const std::string good = writeGrayFile("good.lut", "2", 2);
  const std::string malformed = writeGrayFile("malformed.lut", "-1", 2);
  ASSERT_EQ(set(FG_LUT_TYPE, custom), FGE_OK);
  ASSERT_EQ(setText(FG_LUT_CUSTOM_FILE, good), FGE_OK);
  velmsim_clearLog();

  // Each failure returns its own status and keeps the old name: a missing file fails to open, a
  // count of -1 gives FGE_FILE_WRITE_FAILED, and a 1024-character name is too long.
  EXPECT_EQ(setText(FG_LUT_CUSTOM_FILE, path("missing.lut")), FGE_FILE_OPEN_FAILED);
  EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE), good);
  EXPECT_EQ(setText(FG_LUT_CUSTOM_FILE, malformed), FGE_FILE_WRITE_FAILED);
  EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE), good);
  EXPECT_EQ(setText(FG_LUT_CUSTOM_FILE, std::string(1024, 'a')), FGE_OUT_OF_RANGE);
  EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE), good);
  // Values the 8-bit table cannot hold, and a file without row 1 (whose row 11 must not stand in).
  EXPECT_EQ(setText(FG_LUT_CUSTOM_FILE, writeFile("values.lut", "[gray]\nnrOfElements=3;\n0,300;\n1,-1;\n2,5;\n")),
            FGE_FILE_WRITE_FAILED);
  EXPECT_EQ(setText(FG_LUT_CUSTOM_FILE, writeFile("rows.lut", "[gray]\nnrOfElements=12;\n0,5;\n2,5;\n3,5;\n4,5;\n"
                                                              "5,5;\n6,5;\n7,5;\n8,5;\n9,5;\n10,5;\n11,5;\n")),
            FGE_FILE_WRITE_FAILED);
  EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE), good);
  // Names a configuration file could not give back as they are.
  for (const std::string& name : {good + "\r", path("it's.lut"), path("a;b.lut"), path("a=b.lut")}) {
    // Each refusal keeps good.lut as the current name.
    EXPECT_EQ(setText(FG_LUT_CUSTOM_FILE, name), FGE_OUT_OF_RANGE) << name;
    EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE), good);
  }
  // None of the failures wrote anything. The table still holds good.lut's 1 and 2, and entry 2
  // keeps its start value 0.
  EXPECT_TRUE(designWrites().empty());
  EXPECT_EQ(picked(table(), {0, 1, 2}), (std::vector<std::uint64_t>{1, 2, 0}));

  // A refused hardware write keeps neither the file's entries nor the new name.
  const std::string other = writeGrayFile("other.lut", "3", 3);
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, lutContent(0));
  EXPECT_EQ(setText(FG_LUT_CUSTOM_FILE, other), injectedStatus);
  EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE), good);
  EXPECT_EQ(picked(table(), {0, 1, 2}), (std::vector<std::uint64_t>{1, 2, 0}));
}

TEST_F(OstrelLut, CustomFileWaitsForItsTypeAndTheLongestNameFits) {
  const std::string good = writeGrayFile("good.lut", "2", 2);
  // Under the processing type the name is stored but nothing is written. The file is applied when
  // the type switches to custom.
  ASSERT_EQ(setText(FG_LUT_CUSTOM_FILE, good), FGE_OK);
  EXPECT_TRUE(designWrites().empty());
  ASSERT_EQ(set(FG_LUT_TYPE, custom), FGE_OK);
  EXPECT_EQ(picked(table(), {0, 1, 2}), (std::vector<std::uint64_t>{1, 2, 0}));

  ASSERT_EQ(set(FG_LUT_TYPE, processing), FGE_OK);
  const std::string longest(1023, 'n');
  // Under processing, a 1023-character name with no file behind it is accepted and comes back
  // whole. 1024 characters are refused.
  ASSERT_EQ(setText(FG_LUT_CUSTOM_FILE, longest), FGE_OK);
  EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE), longest);
}

TEST_F(OstrelLut, SaveFileWritesTheTableOnEverySet) {
  ASSERT_EQ(setDouble(FG_PROCESSING_GAIN, 2.0), FGE_OK);
  velmsim_clearLog();
  // An empty name saves nothing, so the directory stays empty.
  ASSERT_EQ(setText(FG_LUT_SAVE_FILE, ""), FGE_OK);
  EXPECT_TRUE(std::filesystem::is_empty(directory.path()));

  const std::string saved = path("saved.lut");
  // Setting a name writes the current table at once, in the layout writeGrayFile uses. With gain
  // 2, row i holds 2i capped at 255.
  ASSERT_EQ(setText(FG_LUT_SAVE_FILE, saved), FGE_OK);
  EXPECT_EQ(getText(FG_LUT_SAVE_FILE), saved);
  const std::string text = readTextFile(saved);
  const std::string head =
      "# Lut data file v1.1\n\n\n\n[gray]\n\nid=3;\nnrOfElements=256;\nformat=0;\nnumber=0;\n0,0;\n1,2;\n2,4;\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  const std::string tail = "254,255;\n255,255;\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // Saving touches no design parameter.
  EXPECT_TRUE(designWrites().empty());

  std::filesystem::remove(saved);
  // Setting the same name again writes the file again, so the removed file reappears.
  ASSERT_EQ(setText(FG_LUT_SAVE_FILE, saved), FGE_OK);
  EXPECT_TRUE(std::filesystem::exists(saved));

  // A path into a missing directory fails and keeps the old name. A 1024-character name is refused
  // as out of range.
  EXPECT_EQ(setText(FG_LUT_SAVE_FILE, path("no-such-dir/saved.lut")), FGE_FILE_WRITE_FAILED);
  EXPECT_EQ(getText(FG_LUT_SAVE_FILE), saved);
  EXPECT_EQ(setText(FG_LUT_SAVE_FILE, std::string(1024, 's')), FGE_OUT_OF_RANGE);
  EXPECT_EQ(getText(FG_LUT_SAVE_FILE), saved);
}

}  // namespace
}  // namespace velm::test
