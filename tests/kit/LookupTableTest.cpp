// The lookup table of a port as a piece of the applet layer kit: the
// processing curve, the FG_LUT_VALUE forms, custom and save files, and the
// access flags that follow the LUT type. The hardware is a recording writer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "applets/common/LookupTable.h"
#include "framework/WholeFileWriter.h"
#include "tests/support/ReachableFolder.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WholeFile.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace fs = std::filesystem;
using velm::kit::LutGeometry;

namespace {

// Twelve bits in and out with one channel, so a table holds 4096 entries and its largest value is
// 4095.
constexpr LutGeometry gray12{.inBits = 12, .outBits = 12, .channelCount = 1};
// Three channels of 256 entries each; the file tests show these come out as the red, green and
// blue sections.
constexpr LutGeometry colour8{.inBits = 8, .outBits = 8, .channelCount = 3};

// What the hardware received, one record per write.
struct ContentWrite {
  // Channel index passed by the code under test: 0 for gray, and 0, 1, 2 for red, green, blue.
  std::uint32_t channel = 0;
  std::int32_t valueType = 0;
  // Table forms: the descriptor's fields and its values as they were at the write.
  std::int32_t elementType = 0;
  // First table index the write covers; the values start at this entry, not at entry 0.
  std::uint32_t startIndex = 0;
  // Number of values in the write; the copied values vector holds exactly this many when a pointer
  // was given.
  std::uint32_t count = 0;
  std::vector<std::uint32_t> values;
  // Entry form.
  TableParameterEntry entry{};
};

// Stands in for the board: each write through writer() is appended to `writes`, and the write's
// position in that list decides whether it succeeds or returns a status set by failWrite.
class RecordingWriter {
 public:
  // The write with this number (0 = the first) answers `status`.
  void failWrite(std::size_t number, std::int32_t status) { failures[number] = status; }

  // The returned callable captures `this`, so the RecordingWriter must outlive every use of it.
  // Values are copied at the moment of the write, so a record keeps what was sent even after the
  // code under test changes or restores its tables.
  velm::kit::LutContentWriter writer() {
    return [this](std::uint32_t channel, const void* value, std::int32_t valueType) {
      ContentWrite record;
      record.channel = channel;
      record.valueType = valueType;
      // The table form is read as a TableParameterValue whose values are taken as `count`
      // four-byte words; a null values pointer leaves the record's vector empty.
      if (valueType == PARAM_TYPE_TABLE) {
        const auto* range = static_cast<const TableParameterValue*>(value);
        record.elementType = range->elementType;
        record.startIndex = range->startIndex;
        record.count = range->count;
        const auto* values = static_cast<const std::uint32_t*>(range->values);
        if (values != nullptr) record.values.assign(values, values + range->count);
      } else {
        // Any other value type is read as a single TableParameterEntry.
        record.entry = *static_cast<const TableParameterEntry*>(value);
      }
      writes.push_back(record);
      // The record is pushed first, so its number is size - 1: failWrite(0, ...) hits the first
      // write, failWrite(1, ...) the second.
      const auto failure = failures.find(writes.size() - 1);
      return failure == failures.end() ? std::int32_t{FGE_OK} : failure->second;
    };
  }

  std::vector<ContentWrite> writes;

 private:
  // Write number to the status it returns; numbers absent from the map return FGE_OK.
  std::map<std::size_t, std::int32_t> failures;
};

// Pre-fills with 7777, a value no 8- or 12-bit curve produces, so any entry computeLutCurve failed
// to write would show up in the comparisons.
std::vector<std::uint32_t> curve(const LutGeometry& geometry, double gain, double gamma, double offset,
                                 std::int32_t invert) {
  std::vector<std::uint32_t> table(geometry.entryCount(), 7777);
  velm::kit::computeLutCurve(table, geometry.inBits, geometry.outBits, gain, gamma, offset, invert);
  return table;
}

// Uses at(), so an index past the table throws instead of reading outside it.
std::vector<std::uint32_t> entriesAt(const std::vector<std::uint32_t>& table,
                                     const std::vector<std::uint32_t>& indices) {
  std::vector<std::uint32_t> picked;
  for (const std::uint32_t index : indices) picked.push_back(table.at(index));
  return picked;
}

std::vector<std::uint32_t> filled(std::size_t count, std::uint32_t value) {
  return std::vector<std::uint32_t>(count, value);
}

// One port's tables as an applet keeps them, with the LUT type and the curve beside them.
struct PortTables {
  // One zero-filled vector per channel, each entryCount() long, so every entry starts at 0 before
  // a test changes it.
  explicit PortTables(LutGeometry lutGeometry)
      : geometry(lutGeometry), storage(lutGeometry.channelCount, filled(lutGeometry.entryCount(), 0)) {}

  velm::kit::LutTables tables() {
    // A one-channel geometry gets one table; every other count is handed three tables, which fits
    // the 1- and 3-channel geometries used here.
    if (geometry.channelCount == 1) return velm::kit::lutTables(geometry, storage[0]);
    return velm::kit::lutTables(geometry, storage[0], storage[1], storage[2]);
  }
  std::vector<std::uint32_t>& table(std::uint32_t channel = 0) { return storage.at(channel); }

  LutGeometry geometry;
  std::vector<std::vector<std::uint32_t>> storage;
  // Starts as the processing type, so applyProcessingLut computes and writes unless a test
  // switches to lutTypeCustom.
  std::int32_t lutType = velm::kit::lutTypeProcessing;
  // Left at its defaults; with only invert set, these defaults give the mirrored identity in the
  // first apply test, so they are gain 1, gamma 1, offset 0.
  velm::kit::LutCurveSettings curve;
};

// ---------------------------------------------------------------- curve

TEST(LutCurve, StartValuesGiveTheIdentityAndInvertMirrorsIt) {
  // The expected values fit round(255 * x^(1/gamma)) with x = gain * i / 255 + offset, clamped to
  // 0..255; invert 1 then turns v into 255 - v.
  const auto identity = curve(velm::kit::grayLut8, 1.0, 1.0, 0.0, 0);
  const auto inverted = curve(velm::kit::grayLut8, 1.0, 1.0, 0.0, 1);
  for (std::uint32_t i = 0; i < 256; ++i) {
    EXPECT_EQ(identity[i], i) << i;
    EXPECT_EQ(inverted[i], 255 - i) << i;
  }
  // Only invert exactly 1 inverts.
  EXPECT_EQ(curve(velm::kit::grayLut8, 1.0, 1.0, 0.0, 2), identity);
}

// Checks the curve only at these ten indices, covering both ends, the quarter point and the middle
// where clamping starts for gain 2.
TEST(LutCurve, SampledEntriesOfTheEightBitCurve) {
  const std::vector<std::uint32_t> at = {0, 1, 2, 63, 64, 127, 128, 129, 254, 255};
  struct Case {
    const char* what;
    double gain, gamma, offset;
    std::int32_t invert;
    std::vector<std::uint32_t> expected;
  };
  // NaN in any setting must still give a defined table: the NaN cases below expect 0 everywhere
  // except NaN gamma at the last entry, and invert does not turn NaN into 255.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      // Entry 128 is 256 before the clamp.
      {"gain 2", 2.0, 1.0, 0.0, 0, {0, 2, 4, 126, 128, 254, 255, 255, 255, 255}},
      {"offset 0.5", 1.0, 1.0, 0.5, 0, {128, 129, 130, 191, 192, 255, 255, 255, 255, 255}},
      {"gamma 2", 1.0, 2.0, 0.0, 0, {0, 16, 23, 127, 128, 180, 181, 181, 254, 255}},
      {"gamma 0.5", 1.0, 0.5, 0.0, 0, {0, 0, 0, 16, 16, 63, 64, 65, 253, 255}},
      // Every x but the last is negative, the last is 0.
      {"offset -1", 1.0, 1.0, -1.0, 0, filled(10, 0)},
      {"offset -1 inverted", 1.0, 1.0, -1.0, 1, filled(10, 255)},
      // 1/gamma is infinite: x below 1 gives 0, x = 1 gives 255, x above 1 is not finite.
      {"gamma 0", 1.0, 0.0, 0.0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 255}},
      {"gamma 0, gain 2", 2.0, 0.0, 0.0, 0, filled(10, 0)},
      // pow(0, -1) is infinite; every other entry is far above 255.
      {"gamma -1", 1.0, -1.0, 0.0, 0, {0, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
      {"NaN offset", 1.0, 1.0, nan, 0, filled(10, 0)},
      {"NaN offset inverted", 1.0, 1.0, nan, 1, filled(10, 0)},
      {"NaN gain inverted", nan, 1.0, 0.0, 1, filled(10, 0)},
      {"NaN gamma", 1.0, nan, 0.0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 255}},
      // From entry 54 on the scaled value passes 2^31: not representable, 0.
      {"gain 256, gamma 0.25", 256.0, 0.25, 0.0, 0, {0, 255, 255, 0, 0, 0, 0, 0, 0, 0}},
      {"gain 256, gamma 0.25 inverted", 256.0, 0.25, 0.0, 1, {255, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  // Prints the case name on failure, since the cases share one loop.
  for (const Case& c : cases) {
    EXPECT_EQ(entriesAt(curve(velm::kit::grayLut8, c.gain, c.gamma, c.offset, c.invert), at), c.expected) << c.what;
  }
  // Pins the exact boundary: for entry 53, x = 256 * 53 / 255 is about 53.2, and x^4 * 255 is
  // about 2.04e9, which is clamped to 255; entry 54 gives about 2.2e9, past 2^31, and comes out 0.
  const auto bigGain = curve(velm::kit::grayLut8, 256.0, 0.25, 0.0, 0);
  EXPECT_EQ(entriesAt(bigGain, {53, 54}), (std::vector<std::uint32_t>{255, 0}));
}

// The table length and the clamp both follow inBits and outBits, not a fixed 256 and 255.
TEST(LutCurve, TwelveBitTableHasItsOwnSizeAndMaximum) {
  const auto identity = curve(gray12, 1.0, 1.0, 0.0, 0);
  ASSERT_EQ(identity.size(), 4096u);
  for (std::uint32_t i = 0; i < 4096; ++i) ASSERT_EQ(identity[i], i) << i;
  // Gain 2 doubles each entry: 2047 becomes 4094, while 2048 would be 4096 and is clamped to 4095.
  EXPECT_EQ(entriesAt(curve(gray12, 2.0, 1.0, 0.0, 0), {0, 1, 2047, 2048, 4095}),
            (std::vector<std::uint32_t>{0, 2, 4094, 4095, 4095}));
  // Only the first 2^inBits entries are written.
  std::vector<std::uint32_t> longer(300, 9);
  // A table longer than 2^inBits keeps its extra entries, here the 9s from index 256 on.
  velm::kit::computeLutCurve(longer, 8, 8, 1.0, 1.0, 0.0, 0);
  EXPECT_EQ(entriesAt(longer, {255, 256, 299}), (std::vector<std::uint32_t>{255, 9, 9}));
}

// ---------------------------------------------------------------- applying the curve

TEST(LutApply, ProcessingTypeWritesEveryTableWholeAfterComputingIt) {
  // Every table starts zeroed, so later equality with the written values proves the curve was
  // computed into the table itself.
  PortTables state(velm::kit::grayLut8);
  EXPECT_EQ(state.table(), filled(256, 0));
  RecordingWriter hardware;
  // Invert 1 with the default settings gives entry i = 255 - i, which is easy to check at both
  // ends.
  state.curve.invert = 1;
  // One gray channel means exactly one write, covering the whole table from index 0.
  ASSERT_EQ(velm::kit::applyProcessingLut(state.tables(), state.lutType, state.curve, hardware.writer()), FGE_OK);
  ASSERT_EQ(hardware.writes.size(), 1u);
  const ContentWrite& write = hardware.writes[0];
  EXPECT_EQ(write.channel, 0u);
  EXPECT_EQ(write.valueType, PARAM_TYPE_TABLE);
  // Element type 2 is one of the four-byte forms the range getter also accepts.
  EXPECT_EQ(write.elementType, 2);
  EXPECT_EQ(write.startIndex, 0u);
  EXPECT_EQ(write.count, 256u);
  EXPECT_EQ(entriesAt(write.values, {0, 1, 254, 255}), (std::vector<std::uint32_t>{255, 254, 1, 0}));
  // The written values equal the stored table, so the curve is stored first and then sent as it
  // stands.
  EXPECT_EQ(state.table(), write.values);

  // Custom type: the curve is neither computed nor written.
  state.lutType = velm::kit::lutTypeCustom;
  state.curve.invert = 0;
  // The custom type returns FGE_OK without computing or writing, so the table keeps entry 0 at 255
  // from the inverted curve.
  EXPECT_EQ(velm::kit::applyProcessingLut(state.tables(), state.lutType, state.curve, hardware.writer()), FGE_OK);
  EXPECT_EQ(hardware.writes.size(), 1u);
  EXPECT_EQ(state.table()[0], 255u);
}

// Gain 2 turns entry 64 from 0 into 128, so entry 64 of each write and each table shows whether it
// carries the new curve or the old one.
TEST(LutApply, AFailedWriteLeavesEveryTableAsTheBoardHoldsIt) {
  // Green's write fails after red's went through: red is written back with
  // its old entries, blue is never written. When that put-back fails too, red
  // keeps the new curve the board still holds.
  struct Case {
    const char* what;
    // Write numbers count from 0 in call order: 0 is red's write, 1 green's, 2 the put-back of
    // red.
    std::vector<std::size_t> failing;                // numbers of the writes that fail with -77
    std::vector<std::vector<std::uint32_t>> writes;  // each write's channel and entry 64
    // Entry 64 of red, green and blue in memory after the failed apply.
    std::vector<std::uint32_t> entry64;              // of red, green and blue afterwards
  };
  // When green fails, red is put back with 0 and every table stays 0, green included, because the
  // board never took it. When the put-back fails as well, red keeps 128 in memory to match the
  // board. When red fails, nothing else is written.
  const Case cases[] = {
      {"green fails", {1}, {{0, 128}, {1, 128}, {0, 0}}, {0, 0, 0}},
      {"green and red's put-back fail", {1, 2}, {{0, 128}, {1, 128}, {0, 0}}, {128, 0, 0}},
      {"red fails", {0}, {{0, 128}}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PortTables state(colour8);
    RecordingWriter hardware;
    // The same status -77 is used for every failing write, and applyProcessingLut must return it
    // unchanged.
    for (const std::size_t number : c.failing) hardware.failWrite(number, -77);
    state.curve.gain = 2.0;
    EXPECT_EQ(velm::kit::applyProcessingLut(state.tables(), state.lutType, state.curve, hardware.writer()), -77);
    std::vector<std::vector<std::uint32_t>> writes;
    // at(64) throws if a write carried fewer than 65 values, so each write here must be a whole
    // table.
    for (const ContentWrite& write : hardware.writes) writes.push_back({write.channel, write.values.at(64)});
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ((std::vector<std::uint32_t>{state.table(0)[64], state.table(1)[64], state.table(2)[64]}), c.entry64);
  }
}

// ---------------------------------------------------------------- FG_LUT_VALUE forms

TEST(LutValue, EntryFormBoundsStoreAndRestore) {
  // The setter checks both value and index against the geometry; the getter checks only the index,
  // so value 256 is fine to read at index 3.
  const LutGeometry gray8 = velm::kit::grayLut8;
  struct Case {
    TableParameterEntry entry;
    std::int32_t toSet;
    std::int32_t toGet;
  };
  // 255 is the largest value and the last index for 8 bits; 256 is one past each.
  const Case cases[] = {
      {{.value = 255, .index = 255}, FGE_OK, FGE_OK},
      {{.value = 256, .index = 3}, FGE_OUT_OF_RANGE, FGE_OK},
      {{.value = 1, .index = 256}, FGE_OUT_OF_RANGE, FGE_BAD_ARGUMENT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(velm::kit::checkLutEntryToSet(gray8, &c.entry), c.toSet) << c.entry.value << " " << c.entry.index;
    EXPECT_EQ(velm::kit::checkLutEntryToGet(gray8, &c.entry), c.toGet) << c.entry.value << " " << c.entry.index;
  }
  // A null entry is refused by both checks, with the same codes each uses for an out-of-range
  // entry.
  EXPECT_EQ(velm::kit::checkLutEntryToSet(gray8, nullptr), FGE_OUT_OF_RANGE);
  EXPECT_EQ(velm::kit::checkLutEntryToGet(gray8, nullptr), FGE_BAD_ARGUMENT);
  // The bounds come from the geometry: 4095 passes in 12 bits, 4096 does not.
  const TableParameterEntry top12{.value = 4095, .index = 4095};
  const TableParameterEntry beyond12{.value = 4096, .index = 0};
  EXPECT_EQ(velm::kit::checkLutEntryToSet(gray12, &top12), FGE_OK);
  EXPECT_EQ(velm::kit::checkLutEntryToSet(gray12, &beyond12), FGE_OUT_OF_RANGE);

  PortTables colour(colour8);
  colour.table(2)[10] = 4;
  // Changes only channel 2 at index 10 and returns a callable that puts back the value it held
  // before, 4.
  const auto restore = velm::kit::storeLutEntry(colour.tables(), 2, {.value = 200, .index = 10});
  EXPECT_EQ(colour.table(2)[10], 200u);
  EXPECT_EQ(colour.table(0)[10], 0u);
  TableParameterEntry read{.value = 0, .index = 10};
  // getLutValue fills read.value from the table at read.index for that channel.
  EXPECT_EQ(velm::kit::getLutValue(colour.tables(), 2, &read), FGE_OK);
  EXPECT_EQ(read.value, 200u);
  restore();
  EXPECT_EQ(colour.table(2)[10], 4u);
  TableParameterEntry readPastEnd{.value = 7, .index = 256};
  // An index past the table is refused, and the caller's value stays as it was, 7.
  EXPECT_EQ(velm::kit::getLutValue(colour.tables(), 2, &readPastEnd), FGE_BAD_ARGUMENT);
  EXPECT_EQ(readPastEnd.value, 7u);
}

TEST(LutValue, RangeFormChecksInTheirOrder) {
  // 257 values, so the count-257 case has memory behind it if the check ever let it through.
  std::vector<std::uint32_t> values(257, 1);
  const auto range = [&values](std::int32_t elementType, std::uint32_t start, std::uint32_t count) {
    return TableParameterValue{
        .elementType = elementType, .startIndex = start, .count = count, .padding12 = 0, .values = values.data()};
  };
  struct Case {
    const char* what;
    TableParameterValue range;
    std::int32_t expected;
  };
  // For 256 entries, start + count may reach 256 but not pass it, and start itself must be below
  // 256, so start 256 with count 0 is refused while start 255 with count 0 is accepted.
  const Case cases[] = {
      {"last entry", range(2, 255, 1), FGE_OK},
      {"whole table, signed elements", range(1, 0, 256), FGE_OK},
      {"empty range", range(2, 255, 0), FGE_OK},
      {"range past the end", range(2, 200, 57), FGE_OUT_OF_RANGE},
      {"count 257", range(2, 0, 257), FGE_OUT_OF_RANGE},
      {"start 256", range(2, 256, 0), FGE_OUT_OF_RANGE},
      // Start + count wraps around 32 bits.
      {"wrapping range", range(2, 1, 0xFFFFFFFFu), FGE_OUT_OF_RANGE},
      // The range is checked before the element type.
      {"bad type and range", range(7, 200, 57), FGE_OUT_OF_RANGE},
      {"eight-byte elements", range(5, 0, 1), FGE_BAD_ARGUMENT},
      {"no values",
       TableParameterValue{.elementType = 2, .startIndex = 0, .count = 1, .padding12 = 0, .values = nullptr},
       FGE_BAD_ARGUMENT},
      {"no values, empty range",
       TableParameterValue{.elementType = 2, .startIndex = 4, .count = 0, .padding12 = 0, .values = nullptr}, FGE_OK},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(velm::kit::checkLutRangeToSet(velm::kit::grayLut8, &c.range), c.expected) << c.what;
  }
  // A null descriptor gives FGE_OUT_OF_RANGE, the same code as a bad range.
  EXPECT_EQ(velm::kit::checkLutRangeToSet(velm::kit::grayLut8, nullptr), FGE_OUT_OF_RANGE);

  // A value of 256 anywhere refuses the whole range; a value as a negative signed element too.
  values[2] = 256;
  const TableParameterValue withBadValue = range(2, 10, 5);
  EXPECT_EQ(velm::kit::checkLutRangeToSet(velm::kit::grayLut8, &withBadValue), FGE_OUT_OF_RANGE);
  // As element type 1, signed, 0xFFFFFFFF is -1 and is refused like a value above the top.
  values[2] = 0xFFFFFFFFu;
  const TableParameterValue withNegativeValue = range(1, 0, 3);
  EXPECT_EQ(velm::kit::checkLutRangeToSet(velm::kit::grayLut8, &withNegativeValue), FGE_OUT_OF_RANGE);
}

TEST(LutValue, RangeOfEntriesChecksEachEntry) {
  std::vector<TableParameterEntry> entries = {{.value = 255, .index = 255}, {.value = 0, .index = 0}};
  // Entries here are index-value pairs, each checked against the table bounds on its own.
  const auto range = [&entries](std::uint32_t start, std::uint32_t count) {
    return TableParameterValue{.elementType = PARAM_TYPE_TABLE_ENTRY,
                               .startIndex = start,
                               .count = count,
                               .padding12 = 0,
                               .values = entries.data()};
  };
  struct Case {
    const char* what;
    TableParameterEntry second;
    TableParameterValue range;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"largest index and value", {.value = 0, .index = 0}, range(0, 2), FGE_OK},
      {"index 256", {.value = 1, .index = 256}, range(0, 2), FGE_OUT_OF_RANGE},
      {"value 256", {.value = 256, .index = 1}, range(0, 2), FGE_OUT_OF_RANGE},
      // The entry past the count is not looked at.
      {"bad entry past the count", {.value = 256, .index = 1}, range(0, 1), FGE_OK},
      // Start and count are checked first, as for other elements.
      {"range past the end", {.value = 0, .index = 0}, range(255, 2), FGE_OUT_OF_RANGE},
  };
  for (const Case& c : cases) {
    // Only the second entry changes per case; the vector is never resized in the loop, so the data
    // pointer stored in each case stays valid.
    entries[1] = c.second;
    EXPECT_EQ(velm::kit::checkLutRangeToSet(velm::kit::grayLut8, &c.range), c.expected) << c.what;
  }
  const TableParameterValue noEntries{
      .elementType = PARAM_TYPE_TABLE_ENTRY, .startIndex = 0, .count = 1, .padding12 = 0, .values = nullptr};
  // A null entry array with count 1 is BAD_ARGUMENT, not OUT_OF_RANGE.
  EXPECT_EQ(velm::kit::checkLutRangeToSet(velm::kit::grayLut8, &noEntries), FGE_BAD_ARGUMENT);
  // Reassigning may move the vector's storage, so the range is built from it only afterwards.
  entries = {{.value = 4095, .index = 4095}};
  const TableParameterValue wide = range(0, 1);
  EXPECT_EQ(velm::kit::checkLutRangeToSet(gray12, &wide), FGE_OK);
  // The same entry, 4095 at 4095, fits 12 bits but not 8.
  EXPECT_EQ(velm::kit::checkLutRangeToSet(velm::kit::grayLut8, &wide), FGE_OUT_OF_RANGE);
}

TEST(LutValue, RangeOfEntriesIsStoredAtTheirIndexesAndRestoredWhole) {
  PortTables state(velm::kit::grayLut8);
  state.table()[10] = 4;
  state.table()[200] = 5;
  // The start index plays no part; a repeated index takes its last value.
  std::vector<TableParameterEntry> entries = {
      {.value = 1, .index = 200}, {.value = 2, .index = 10}, {.value = 3, .index = 255}, {.value = 6, .index = 200}};
  // Start 50 is not used: entry 50 stays 0 after the store.
  const TableParameterValue range{
      .elementType = PARAM_TYPE_TABLE_ENTRY, .startIndex = 50, .count = 4, .padding12 = 0, .values = entries.data()};
  // Index 200 is written twice, and the later value 6 wins.
  const auto restore = velm::kit::storeLutRange(state.tables(), range);
  EXPECT_EQ(entriesAt(state.table(), {10, 50, 200, 255}), (std::vector<std::uint32_t>{2, 0, 6, 3}));
  // Restoring brings back the values from before the store, 4 at index 10 and 5 at 200, not the
  // first value written at 200.
  restore();
  EXPECT_EQ(entriesAt(state.table(), {10, 50, 200, 255}), (std::vector<std::uint32_t>{4, 0, 5, 0}));
}

TEST(LutValue, RangeIsStoredAsGivenAndRestoredWhole) {
  PortTables state(velm::kit::grayLut8);
  state.table()[100] = 9;
  std::vector<std::uint32_t> values = {10, 20, 30};
  const TableParameterValue range{
      .elementType = 2, .startIndex = 99, .count = 3, .padding12 = 0, .values = values.data()};
  const auto restore = velm::kit::storeLutRange(state.tables(), range);
  // Values 10, 20, 30 land at indices 99, 100, 101, and the neighbours at 98 and 102 stay 0.
  EXPECT_EQ(entriesAt(state.table(), {98, 99, 100, 101, 102}), (std::vector<std::uint32_t>{0, 10, 20, 30, 0}));
  restore();
  EXPECT_EQ(entriesAt(state.table(), {98, 99, 100, 101, 102}), (std::vector<std::uint32_t>{0, 0, 9, 0, 0}));

  const TableParameterValue empty{.elementType = 2, .startIndex = 4, .count = 0, .padding12 = 0, .values = nullptr};
  // An empty range with null values is accepted by the store; its restore is called at once, and
  // the table does not change.
  velm::kit::storeLutRange(state.tables(), empty)();
  EXPECT_EQ(state.table()[4], 0u);
}

TEST(LutValue, RangeGetterReadsOnlyFourByteElementsInsideTheTable) {
  PortTables state(velm::kit::grayLut8);
  state.table()[254] = 7;
  state.table()[255] = 8;
  std::vector<std::uint32_t> out(4, 99);
  const auto range = [&out](std::int32_t elementType, std::uint32_t start, std::uint32_t count) {
    return TableParameterValue{
        .elementType = elementType, .startIndex = start, .count = count, .padding12 = 0, .values = out.data()};
  };
  // Type 1 is a four-byte form: entries 254 and 255 go into out[0] and out[1], and out[2] and
  // out[3] keep 99.
  TableParameterValue tail = range(1, 254, 2);
  ASSERT_EQ(velm::kit::getLutValueTable(state.tables(), &tail), FGE_OK);
  EXPECT_EQ(out, (std::vector<std::uint32_t>{7, 8, 99, 99}));

  // The getter refuses every kind of bad input with BAD_ARGUMENT, unlike the setter's
  // OUT_OF_RANGE, and that includes the entry form and element type 3.
  const TableParameterValue refused[] = {
      range(2, 200, 57),
      range(2, 0, 257),
      range(2, 256, 0),
      range(3, 0, 2),  // eight-byte elements would read past the table
      range(PARAM_TYPE_TABLE_ENTRY, 0, 2),
      TableParameterValue{.elementType = 2, .startIndex = 0, .count = 2, .padding12 = 0, .values = nullptr},
  };
  // Taken by value because the getter needs a non-const descriptor to write through.
  for (TableParameterValue r : refused) {
    EXPECT_EQ(velm::kit::getLutValueTable(state.tables(), &r), FGE_BAD_ARGUMENT)
        << r.elementType << " " << r.startIndex;
  }
  EXPECT_EQ(velm::kit::getLutValueTable(state.tables(), nullptr), FGE_BAD_ARGUMENT);
  // None of the refused reads touched the output buffer.
  EXPECT_EQ(out, (std::vector<std::uint32_t>{7, 8, 99, 99}));
}

// ---------------------------------------------------------------- files

class LutFiles : public ::testing::Test {
 protected:
  // Two random numbers in the name keep each test's folder apart from other runs in the same
  // temporary directory.
  void SetUp() override {
    std::random_device random;
    dir = fs::temp_directory_path() / ("velm_lut_table_" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The error_code overload reports failure instead of throwing, so a folder that cannot be
    // removed does not fail the test in teardown.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  // Puts the folder, still empty, where the child of runUnprivileged reaches
  // it; empty, or why no such place was found.
  std::string moveWhereAnotherUserReaches() {
    // Returns an empty string once the folder has been moved; otherwise it returns the reason,
    // which the test then uses to skip.
    return velm::test::moveWhereAnotherUserReaches(dir, reachable, "velm_lut_table_");
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  void writeFile(const std::string& name, const std::string& text) const {
    // Binary mode writes the text byte for byte, with no newline translation, so the loader sees
    // exactly "\n" line ends.
    std::ofstream out(path(name), std::ios::binary);
    out << text;
  }
  std::string readFile(const std::string& name) const { return velm::test::readTextFile(path(name)); }
  // A gray file declaring `declared` entries with rows 0 to rows - 1 holding 255 - i % 256.
  void writeGrayFile(const std::string& name, const std::string& declared, std::uint32_t rows) const {
    // The same header saveLutFile writes for a gray table, with only nrOfElements changing.
    std::string text =
        "# Lut data file v1.1\n\n\n\n[gray]\n\nid=3;\nnrOfElements=" + declared + ";\nformat=0;\nnumber=0;\n";
    // Row i holds 255 - i % 256: row 99 holds 156, and row 256 wraps back to 255.
    for (std::uint32_t i = 0; i < rows; ++i) text += std::to_string(i) + "," + std::to_string(255 - i % 256) + ";\n";
    writeFile(name, text);
  }

  fs::path dir;
  std::optional<velm::test::ReachableFolder> reachable;
};

TEST_F(LutFiles, CustomFileReplacesItsEntriesAndKeepsTheRest) {
  // The declared count may be below the table size (100 of 256) or above it (1000).
  writeGrayFile("hundred.lut", "100", 100);
  writeGrayFile("thousand.lut", "1000", 1000);
  PortTables state(velm::kit::grayLut8);
  state.lutType = velm::kit::lutTypeCustom;
  for (std::uint32_t i = 0; i < 256; ++i) state.table()[i] = 5;
  RecordingWriter hardware;

  ASSERT_EQ(velm::kit::loadCustomLutFile(state.tables(), state.lutType, path("hundred.lut"), hardware.writer()),
            FGE_OK);
  // Rows 0 to 99 replace their entries (99 gets 156), while entries from 100 on keep the 5 from
  // before the load.
  EXPECT_EQ(entriesAt(state.table(), {0, 99, 100, 255}), (std::vector<std::uint32_t>{255, 156, 5, 5}));
  ASSERT_EQ(hardware.writes.size(), 1u);
  EXPECT_EQ(hardware.writes[0].valueType, PARAM_TYPE_TABLE);
  // The whole 256-entry table is written, not only the 100 loaded rows.
  EXPECT_EQ(hardware.writes[0].count, 256u);
  EXPECT_EQ(hardware.writes[0].values, state.table());

  ASSERT_EQ(velm::kit::loadCustomLutFile(state.tables(), state.lutType, path("thousand.lut"), hardware.writer()),
            FGE_OK);
  // Only the first 256 of 1000 rows are taken: entry 100 gets 155 and entry 255 gets 0, and rows
  // past 255 are ignored.
  EXPECT_EQ(entriesAt(state.table(), {0, 100, 255}), (std::vector<std::uint32_t>{255, 155, 0}));
}

TEST_F(LutFiles, CustomFileWithAValueTheTableCannotHoldIsRefused) {
  // Only the entries the table takes count: row 300 of a longer file never reaches it.
  std::string longFile = "[gray]\nnrOfElements=301;\n";
  // Rows 0 to 299 hold 1; only rows 0 to 255 fit an 8-bit table.
  for (int i = 0; i < 300; ++i) longFile += std::to_string(i) + ",1;\n";
  longFile += "300,999;\n";
  struct Case {
    const char* what;
    LutGeometry geometry;
    std::string text;
    std::int32_t expected;
    std::vector<std::uint32_t> entries0to2;  // of the first table afterwards
    std::size_t writes;
  };
  // A value outside 0 to 2^outBits - 1 fails the whole load with FGE_FILE_WRITE_FAILED before any
  // table changes or any write is made.
  const Case cases[] = {
      {"-1", velm::kit::grayLut8, "[gray]\nnrOfElements=2;\n0,-1;\n1,7;\n", FGE_FILE_WRITE_FAILED, {9, 9, 9}, 0},
      {"300", velm::kit::grayLut8, "[gray]\nnrOfElements=2;\n0,7;\n1,300;\n", FGE_FILE_WRITE_FAILED, {9, 9, 9}, 0},
      {"256", velm::kit::grayLut8, "[gray]\nnrOfElements=1;\n0,256;\n", FGE_FILE_WRITE_FAILED, {9, 9, 9}, 0},
      {"0 and 255", velm::kit::grayLut8, "[gray]\nnrOfElements=2;\n0,0;\n1,255;\n", FGE_OK, {0, 255, 9}, 1},
      {"beyond the table", velm::kit::grayLut8, longFile, FGE_OK, {1, 1, 1}, 1},
      {"4095 in 12 bits", gray12, "[gray]\nnrOfElements=1;\n0,4095;\n", FGE_OK, {4095, 9, 9}, 1},
      {"4096 in 12 bits", gray12, "[gray]\nnrOfElements=1;\n0,4096;\n", FGE_FILE_WRITE_FAILED, {9, 9, 9}, 0},
      // Red is good, blue is not: no table changes.
      {"bad blue",
       colour8,
       "[red]\nnrOfElements=1;\n0,5;\n[green]\n0,5;\n[blue]\n0,-5;\n",
       FGE_FILE_WRITE_FAILED,
       {9, 9, 9},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("values.lut", c.text);
    PortTables state(c.geometry);
    // Every entry starts at 9, so entries the load does not reach are easy to see.
    for (auto& table : state.storage) std::fill(table.begin(), table.end(), 9u);
    RecordingWriter hardware;
    EXPECT_EQ(
        velm::kit::loadCustomLutFile(state.tables(), velm::kit::lutTypeCustom, path("values.lut"), hardware.writer()),
        c.expected);
    EXPECT_EQ(entriesAt(state.table(), {0, 1, 2}), c.entries0to2);
    EXPECT_EQ(hardware.writes.size(), c.writes);
    // For the colour case, blue's entry 0 must also keep 9, which shows that no channel was
    // half-loaded.
    if (c.geometry.channelCount == 3) {
      EXPECT_EQ(entriesAt(state.table(2), {0}), (std::vector<std::uint32_t>{9}));
    }
  }
}

TEST_F(LutFiles, CustomFileFailuresAndTheCasesThatDoNothing) {
  // A negative declared count, and a count of 70000, are both refused even though the rows
  // themselves are valid.
  writeGrayFile("negative.lut", "-1", 2);
  writeGrayFile("huge.lut", "70000", 2);
  writeGrayFile("good.lut", "2", 2);
  // Twelve rows are declared, but row 1 is absent, and a missing row fails the load.
  writeFile("no-row-1.lut",
            "[gray]\nnrOfElements=12;\n0,1;\n2,1;\n3,1;\n4,1;\n5,1;\n6,1;\n7,1;\n8,1;\n9,1;\n"
            "10,1;\n11,99;\n");
  PortTables state(velm::kit::grayLut8);
  RecordingWriter hardware;

  // Processing type or an empty name: nothing read, nothing written.
  EXPECT_EQ(velm::kit::loadCustomLutFile(state.tables(), state.lutType, path("good.lut"), hardware.writer()), FGE_OK);
  state.lutType = velm::kit::lutTypeCustom;
  // An empty name is a no-op that succeeds.
  EXPECT_EQ(velm::kit::loadCustomLutFile(state.tables(), state.lutType, "", hardware.writer()), FGE_OK);
  EXPECT_TRUE(hardware.writes.empty());

  // A file that cannot be opened returns its own code, FGE_FILE_OPEN_FAILED, separate from the
  // content failures below.
  EXPECT_EQ(velm::kit::loadCustomLutFile(state.tables(), state.lutType, path("missing.lut"), hardware.writer()),
            FGE_FILE_OPEN_FAILED);
  EXPECT_EQ(velm::kit::loadCustomLutFile(state.tables(), state.lutType, path("negative.lut"), hardware.writer()),
            FGE_FILE_WRITE_FAILED);
  EXPECT_EQ(velm::kit::loadCustomLutFile(state.tables(), state.lutType, path("huge.lut"), hardware.writer()),
            FGE_FILE_WRITE_FAILED);
  EXPECT_EQ(velm::kit::loadCustomLutFile(state.tables(), state.lutType, path("no-row-1.lut"), hardware.writer()),
            FGE_FILE_WRITE_FAILED);
  EXPECT_TRUE(hardware.writes.empty());
  // None of the refused files changed the table or reached the board.
  EXPECT_EQ(state.table(), filled(256, 0));

  // A failed write leaves the table as the board still holds it.
  hardware.failWrite(0, -3);
  EXPECT_EQ(velm::kit::loadCustomLutFile(state.tables(), state.lutType, path("good.lut"), hardware.writer()), -3);
  ASSERT_EQ(hardware.writes.size(), 1u);
  // The write carried the loaded rows (255, 254) with entry 2 still 0, but the stored table stays
  // as before because the board refused it.
  EXPECT_EQ(entriesAt(hardware.writes[0].values, {0, 1, 2}), (std::vector<std::uint32_t>{255, 254, 0}));
  EXPECT_EQ(state.table(), filled(256, 0));
}

TEST_F(LutFiles, SaveWritesTheGrayFileThatLoadsBack) {
  PortTables state(velm::kit::grayLut8);
  for (std::uint32_t i = 0; i < 256; ++i) state.table()[i] = 255 - i;
  ASSERT_EQ(velm::kit::saveLutFile(state.tables(), path("saved.lut")), FGE_OK);
  const std::string text = readFile("saved.lut");
  const std::string head =
      "# Lut data file v1.1\n\n\n\n[gray]\n\nid=3;\nnrOfElements=256;\nformat=0;\nnumber=0;\n0,255;\n1,254;\n";
  // The file begins with the comment line, three blank lines, the [gray] section with id=3, the
  // entry count and one "index,value;" row per entry.
  EXPECT_EQ(text.substr(0, head.size()), head);
  // 14 characters are exactly the last two rows, so the file ends after entry 255 with no trailing
  // text.
  EXPECT_EQ(text.substr(text.size() - 14), "254,1;\n255,0;\n");

  PortTables loaded(velm::kit::grayLut8);
  loaded.lutType = velm::kit::lutTypeCustom;
  RecordingWriter hardware;
  ASSERT_EQ(velm::kit::loadCustomLutFile(loaded.tables(), loaded.lutType, path("saved.lut"), hardware.writer()),
            FGE_OK);
  // Saving and loading give back the same table, entry for entry.
  EXPECT_EQ(loaded.table(), state.table());

  // An empty name is a no-op that succeeds; a folder that does not exist fails with
  // FGE_FILE_WRITE_FAILED.
  EXPECT_EQ(velm::kit::saveLutFile(state.tables(), ""), FGE_OK);
  EXPECT_EQ(velm::kit::saveLutFile(state.tables(), path("no-such-dir/saved.lut")), FGE_FILE_WRITE_FAILED);
}

TEST_F(LutFiles, ColourAndTwelveBitFilesCarryTheirTablesAndIds) {
  PortTables colour(colour8);
  colour.table(0)[0] = 1;
  colour.table(1)[0] = 2;
  colour.table(2)[255] = 3;
  ASSERT_EQ(velm::kit::saveLutFile(colour.tables(), path("colour.lut")), FGE_OK);
  const std::string text = readFile("colour.lut");
  // Colour tables are saved as sections [red], [green] and [blue] with ids 0, 1 and 2, where gray
  // uses id 3.
  EXPECT_NE(text.find("[red]\n\nid=0;\nnrOfElements=256;\nformat=0;\nnumber=0;\n0,1;\n"), std::string::npos);
  EXPECT_NE(text.find("[green]\n\nid=1;\nnrOfElements=256;\nformat=0;\nnumber=0;\n0,2;\n"), std::string::npos);
  EXPECT_NE(text.find("[blue]\n\nid=2;\nnrOfElements=256;\nformat=0;\nnumber=0;\n0,0;\n"), std::string::npos);

  PortTables loaded(colour8);
  loaded.lutType = velm::kit::lutTypeCustom;
  RecordingWriter hardware;
  ASSERT_EQ(velm::kit::loadCustomLutFile(loaded.tables(), loaded.lutType, path("colour.lut"), hardware.writer()),
            FGE_OK);
  for (std::uint32_t channel = 0; channel < 3; ++channel) EXPECT_EQ(loaded.table(channel), colour.table(channel));
  // A colour load makes one write per channel, in channel order, so the third is channel 2.
  ASSERT_EQ(hardware.writes.size(), 3u);
  EXPECT_EQ(hardware.writes[2].channel, 2u);

  PortTables wide(gray12);
  wide.table()[4095] = 4095;
  ASSERT_EQ(velm::kit::saveLutFile(wide.tables(), path("wide.lut")), FGE_OK);
  const std::string wideText = readFile("wide.lut");
  EXPECT_NE(wideText.find("nrOfElements=4096;\n"), std::string::npos);
  // Eleven characters are exactly "4095,4095;\n", so the 12-bit file ends with row 4095.
  EXPECT_EQ(wideText.substr(wideText.size() - 11), "4095,4095;\n");
}

// Accepts the first bytes handed to it, then fails as a full disk does.
std::size_t bytesBeforeDiskFull = 0;
// Writes at most the remaining budget, takes that from the budget, and reports success only when
// the whole text fit and fflush succeeded; with a budget of 0 the first write already fails.
bool fillUpAfterLimit(std::FILE* file, std::string_view text) {
  const std::size_t room = std::min(text.size(), bytesBeforeDiskFull);
  std::fwrite(text.data(), 1, room, file);
  bytesBeforeDiskFull -= room;
  return room == text.size() && std::fflush(file) == 0;
}

// Saving a table never destroys the file it replaces: a save cut short by a
// full disk, or one onto a file the process may not write (tried without
// root's rights), fails and leaves the earlier file whole and nothing beside it.
TEST_F(LutFiles, AFailedSaveLeavesTheEarlierFileWhole) {
  // Skips the test when no folder another user can reach is found, because the unprivileged part
  // needs one.
  if (const std::string why = moveWhereAnotherUserReaches(); !why.empty()) GTEST_SKIP() << why;
  const std::string earlier =
      "# Lut data file v1.1\n\n\n\n[gray]\n\nid=3;\nnrOfElements=1;\nformat=0;\nnumber=0;\n0,7;\n";
  writeFile("kept.lut", earlier);
  PortTables state(velm::kit::grayLut8);
  for (std::uint32_t i = 0; i < 256; ++i) state.table()[i] = 255 - i;
  // One entry means only kept.lut is present, with no partly written file left beside it.
  const auto entriesInFolder = [this] { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); };

  // Clears the write function when the scope ends, even if an ASSERT returns early.
  struct SeamRestore {
    ~SeamRestore() { velm::setFileWriteFunction(nullptr); }
  } restore;
  velm::setFileWriteFunction(&fillUpAfterLimit);
  // Limit 0 fails on the first write, and limit 100 fails partway through the file, so both an
  // empty and a half-written attempt are covered.
  for (const std::size_t limit : {std::size_t{0}, std::size_t{100}}) {
    SCOPED_TRACE(limit);
    bytesBeforeDiskFull = limit;
    EXPECT_EQ(velm::kit::saveLutFile(state.tables(), path("kept.lut")), FGE_FILE_WRITE_FAILED);
    EXPECT_EQ(readFile("kept.lut"), earlier);
    EXPECT_EQ(entriesInFolder(), 1);
  }
  // The saves below use the normal write function again.
  velm::setFileWriteFunction(nullptr);

  // Read-only for everyone, so the save run without elevated rights cannot replace the file.
  fs::permissions(path("kept.lut"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string target = path("kept.lut");
  const auto result =
      velm::test::runUnprivileged([&state, &target] { return velm::kit::saveLutFile(state.tables(), target); });
  // Gives the owner write access again so the last save and the folder removal in TearDown can
  // work.
  fs::permissions(path("kept.lut"), fs::perms::owner_read | fs::perms::owner_write);
  // The unprivileged run must report a status; without one there is nothing to compare.
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, FGE_FILE_WRITE_FAILED);
  EXPECT_EQ(readFile("kept.lut"), earlier);
  EXPECT_EQ(entriesInFolder(), 1);

  // Once the file is writable again, the same save succeeds and replaces the earlier content.
  ASSERT_EQ(velm::kit::saveLutFile(state.tables(), path("kept.lut")), FGE_OK);
  EXPECT_NE(readFile("kept.lut").find("number=0;\n0,255;\n1,254;\n"), std::string::npos);
}

// ---------------------------------------------------------------- names and access

TEST(LutFileName, NamesMustFitTheGettersBuffer) {
  // 1023 characters plus the terminator fill a 1024-byte buffer exactly.
  const std::string longest(1023, 'a');
  const std::string tooLong(1024, 'a');
  EXPECT_EQ(velm::kit::checkLutFileName(""), FGE_OK);
  EXPECT_EQ(velm::kit::checkLutFileName(longest.c_str()), FGE_OK);
  EXPECT_EQ(velm::kit::checkLutFileName(tooLong.c_str()), FGE_OUT_OF_RANGE);
  EXPECT_EQ(velm::kit::checkLutFileName(nullptr), FGE_OUT_OF_RANGE);
  // Only a name that configuration files keep must stay on one line and
  // hold none of the characters their loader ends a value at.
  for (const char* name : {"a\rb.lut", "a.lut\n", "it's.lut", "a;b.lut", "a=b.lut"}) {
    EXPECT_EQ(velm::kit::checkLutFileName(name), FGE_OK) << name;
    EXPECT_EQ(velm::kit::checkSavedLutFileName(name), FGE_OUT_OF_RANGE) << name;
  }
  // Backslashes, a drive colon, spaces, dashes, underscores and parentheses are all allowed in a
  // saved name.
  EXPECT_EQ(velm::kit::checkSavedLutFileName("C:\\luts\\gray a-1_(2).lut"), FGE_OK);
  EXPECT_EQ(velm::kit::checkSavedLutFileName(longest.c_str()), FGE_OK);
  EXPECT_EQ(velm::kit::checkSavedLutFileName(tooLong.c_str()), FGE_OUT_OF_RANGE);
  EXPECT_EQ(velm::kit::checkSavedLutFileName(nullptr), FGE_OUT_OF_RANGE);

  // Filled with 'x', so a missing terminator would show up as extra characters.
  std::vector<char> buffer(1024, 'x');
  ASSERT_EQ(velm::kit::copyLutFileName(longest, buffer.data()), FGE_OK);
  EXPECT_EQ(std::string(buffer.data()), longest);
  // A name that is too long is cut to 1023 characters and still returns FGE_OK.
  ASSERT_EQ(velm::kit::copyLutFileName(tooLong, buffer.data()), FGE_OK);
  EXPECT_EQ(std::string(buffer.data()), longest);
  EXPECT_EQ(velm::kit::copyLutFileName("", buffer.data()), FGE_OK);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(velm::kit::copyLutFileName("a", nullptr), FGE_BAD_ARGUMENT);
}

TEST(LutAccess, RulesSwitchTheNodesBetweenWritableAndReadOnly) {
  ParameterNode custom{};
  ParameterNode gain{};
  velm::kit::PortNodes nodes;
  // Nodes are looked up by port (1) and parameter id; the id in a rule with no entered node is
  // skipped without error.
  nodes.enter(1, 300000, &custom);
  nodes.enter(1, 300002, &gain);
  const velm::kit::LutAccessRule rules[] = {
      {.parameterId = 300000, .writableWithType = velm::kit::lutTypeCustom},
      {.parameterId = 300002, .writableWithType = velm::kit::lutTypeProcessing},
      {.parameterId = 300003, .writableWithType = velm::kit::lutTypeProcessing},  // no node: skipped
  };
  // A node whose rule's type matches the current LUT type gets access 7, and every other ruled
  // node gets 1.
  velm::kit::applyLutAccessRules(nodes, 1, rules, velm::kit::lutTypeCustom);
  EXPECT_EQ(custom.access, 7);
  EXPECT_EQ(gain.access, 1);
  // Switching the type back swaps the two nodes' access values.
  velm::kit::applyLutAccessRules(nodes, 1, rules, velm::kit::lutTypeProcessing);
  EXPECT_EQ(custom.access, 1);
  EXPECT_EQ(gain.access, 7);
}

}  // namespace
