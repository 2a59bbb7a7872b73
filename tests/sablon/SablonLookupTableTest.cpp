// Sablon's three lookup tables through its exports: the processing curve
// into red, green and blue, a colour file, and the file names.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/sablon/SablonSupport.h"

namespace velm::test {
namespace {

using namespace id;

// FG_LUT_TYPE values: with processing (3) the applet computes the curve and writes the three
// tables; with custom (0) it loads the file named by FG_LUT_CUSTOM_FILE.
constexpr std::uint32_t processing = 3;
constexpr std::uint32_t custom = 0;

// Board parameters the curve is written to, in red, green, blue order. Index k here matches index
// k of entryIds, so channel k's write can be checked against its own get.
const char* const contents[] = {"Device1_Process0_LookupTable_R_LUTcontent",
                                "Device1_Process0_LookupTable_G_LUTcontent",
                                "Device1_Process0_LookupTable_B_LUTcontent"};
const std::int32_t entryIds[] = {id::FG_LUT_VALUE_RED, id::FG_LUT_VALUE_GREEN, id::FG_LUT_VALUE_BLUE};

using SablonLookupTable = SablonTest;

std::uint32_t entryOf(StartedApplet& sablon, std::int32_t channelId, std::uint32_t index) {
  // The get fills value for the entry that index names. The sentinel is left only if the get
  // writes nothing, and then no real expected value can match it.
  TableParameterEntry entry{.value = 0xDEADBEEF, .index = index};
  EXPECT_EQ(sablon.started().exports().getParameterWithType(sablon.started().handle(), channelId, &entry, 0,
                                                            PARAM_TYPE_TABLE_ENTRY),
            FGE_OK);
  return entry.value;
}

// Writes one entry in place through the table-entry form, leaving the rest of the table as it was.
std::int32_t setEntry(StartedApplet& sablon, std::int32_t channelId, std::uint32_t index, std::uint32_t value) {
  TableParameterEntry entry{.value = value, .index = index};
  return sablon.started().exports().setParameterWithType(sablon.started().handle(), channelId, &entry, 0,
                                                         PARAM_TYPE_TABLE_ENTRY);
}

std::string textOf(StartedApplet& sablon, std::int32_t id) {
  // Text comes back through the uint32 type into 1024 bytes of 'x'. strnlen stops at the buffer's
  // end, so a reply with no terminator is cut at 1024 bytes and nothing past the buffer is read.
  std::vector<char> buffer(1024, 'x');
  EXPECT_EQ(sablon.started().exports().getParameterWithType(sablon.started().handle(), id, buffer.data(), 0,
                                                            PARAM_TYPE_UINT32),
            FGE_OK);
  return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

// The whole tables written in the order red, green, blue.
TEST_F(SablonLookupTable, TheCurveFillsTheThreeTablesInOrder) {
  struct Case {
    std::uint32_t invert;
    std::uint32_t first;
    std::uint32_t last;
  };
  // invert 0 gives the straight curve 0..255; invert 1 gives 255..0, so entry 128 reads 255 - 128
  // = 127.
  for (const Case& c : {Case{0, 0, 255}, Case{1, 255, 0}}) {
    SCOPED_TRACE(c.invert);
    StartedApplet& sablon = start();
    ASSERT_EQ(sablon.set(FG_PROCESSING_INVERT, c.invert, 0), FGE_OK);
    // The log is cleared after the invert set, so exactly the three table writes of the type
    // change remain.
    velmsim_clearLog();
    ASSERT_EQ(sablon.set(FG_LUT_TYPE, processing, 0), FGE_OK);
    const std::vector<VelmsimCall> writes = callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE);
    ASSERT_EQ(writes.size(), 3u);
    for (std::size_t channel = 0; channel < 3; ++channel) {
      EXPECT_STREQ(writes[channel].name, contents[channel]);
      EXPECT_EQ(writes[channel].type, PARAM_TYPE_TABLE);
      ASSERT_EQ(writes[channel].tableCount, 256u);
      EXPECT_EQ(writes[channel].tableValues[0], c.first);
      EXPECT_EQ(writes[channel].tableValues[255], c.last);
      EXPECT_EQ(entryOf(sablon, entryIds[channel], 128), c.invert == 0 ? 128u : 127u);
    }
  }
}

// The red section's count serves all three colours.
TEST_F(SablonLookupTable, AColourFileFillsWhatItsRedCountCovers) {
  TemporaryDirectory directory;
  struct Case {
    const char* count;
    int rows;
    std::int32_t status;
    std::uint32_t at99;
    std::uint32_t at100;
  };
  // With count 100 only entries 0..99 are loaded: entry 99 holds 99 % 7 = 1 and entry 100 stays 0.
  // With count 300, entry 100 holds 100 % 7 = 2. A count of -1 is refused, and both entries read
  // 0.
  const Case cases[] = {
      {"100", 256, FGE_OK, 1, 0}, {"300", 300, FGE_OK, 1, 2}, {"-1", 256, FGE_FILE_WRITE_FAILED, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::string text;
    for (const char* section :
         {"[red]\nid=0;\nnrOfElements=", "[green]\nid=1;\nnrOfElements=", "[blue]\nid=2;\nnrOfElements="}) {
      // Every section starts with '[', so section[1] is 'r' only for "[red]". Only red takes the
      // case's count; green and blue always say 256. Row i holds the value i % 7.
      text += section + std::string(section[1] == 'r' ? c.count : "256") + ";\nformat=0;\nnumber=0;\n";
      for (int i = 0; i < c.rows; ++i) {
        text += std::to_string(i) + "," + std::to_string(i % 7) + ";\n";
      }
    }
    const std::string path = directory.path() + "/colour.lut";
    writeWholeFile(path, text);
    StartedApplet& sablon = start();
    ASSERT_EQ(sablon.setText(FG_LUT_CUSTOM_FILE, path.c_str(), 0), FGE_OK);
    EXPECT_EQ(sablon.set(FG_LUT_TYPE, custom, 0), c.status);
    for (const std::int32_t channel : entryIds) {
      EXPECT_EQ(entryOf(sablon, channel, 99), c.at99);
      EXPECT_EQ(entryOf(sablon, channel, 100), c.at100);
    }
  }
}

// An empty name saves nothing and loads nothing; names of 1024 bytes are
// refused and the stored one stays; 1023 bytes are kept.
TEST_F(SablonLookupTable, FileNamesFromEmptyToTheLongestTheyTake) {
  TemporaryDirectory directory;
  StartedApplet& sablon = start();
  ASSERT_EQ(setEntry(sablon, id::FG_LUT_VALUE_RED, 3, 9), FGE_OK);
  // Cleared so the check below sees only what the empty save and load names cause.
  velmsim_clearLog();
  EXPECT_EQ(sablon.setText(FG_LUT_SAVE_FILE, "", 0), FGE_OK);
  EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
  EXPECT_EQ(sablon.setText(FG_LUT_CUSTOM_FILE, "", 0), FGE_OK);
  EXPECT_EQ(sablon.set(FG_LUT_TYPE, custom, 0), FGE_OK);
  EXPECT_TRUE(callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE).empty());
  EXPECT_EQ(entryOf(sablon, id::FG_LUT_VALUE_RED, 3), 9u);

  // A file that is not there is not opened; the tables stay.
  ASSERT_EQ(sablon.set(FG_LUT_TYPE, processing, 0), FGE_OK);
  const std::string missing = directory.path() + "/missing.lut";
  ASSERT_EQ(sablon.setText(FG_LUT_CUSTOM_FILE, missing.c_str(), 0), FGE_OK);
  // The table still holds the straight curve from the processing set, so entry 3 reads 3 and not
  // the 9 set earlier.
  EXPECT_EQ(sablon.set(FG_LUT_TYPE, custom, 0), FGE_FILE_OPEN_FAILED);
  EXPECT_EQ(entryOf(sablon, id::FG_LUT_VALUE_RED, 3), 3u);

  // With the processing type a custom name is only stored.
  ASSERT_EQ(sablon.set(FG_LUT_TYPE, processing, 0), FGE_OK);
  // 1023 bytes plus the terminator fill the 1024-byte buffer exactly; one byte more is refused
  // below.
  const std::string longest(1023, 'n');
  velmsim_clearLog();
  ASSERT_EQ(sablon.setText(FG_LUT_CUSTOM_FILE, longest.c_str(), 0), FGE_OK);
  EXPECT_TRUE(callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE).empty());
  EXPECT_EQ(textOf(sablon, FG_LUT_CUSTOM_FILE), longest);

  const std::string saved = directory.path() + "/saved.lut";
  ASSERT_EQ(sablon.setText(FG_LUT_SAVE_FILE, saved.c_str(), 0), FGE_OK);
  for (const std::int32_t nameId : {FG_LUT_CUSTOM_FILE, FG_LUT_SAVE_FILE}) {
    SCOPED_TRACE(nameId);
    const std::string before = textOf(sablon, nameId);
    EXPECT_EQ(sablon.setText(nameId, std::string(1024, 'm').c_str(), 0), FGE_OUT_OF_RANGE);
    EXPECT_EQ(textOf(sablon, nameId), before);
  }
  // A custom name goes into configuration files: what a file line could not
  // hold back is refused.
  for (const char* name : {"a\nb.lut", "a\rb.lut", "a=b.lut", "a;b.lut", "a'b.lut"}) {
    SCOPED_TRACE(name);
    // Each name holds a line end, '=', ';' or a quote, any of which would break the name's line in
    // a saved configuration. The longest name stored before stays.
    EXPECT_EQ(sablon.setText(FG_LUT_CUSTOM_FILE, (directory.path() + "/" + name).c_str(), 0), FGE_OUT_OF_RANGE);
    EXPECT_EQ(textOf(sablon, FG_LUT_CUSTOM_FILE), longest);
  }
}

}  // namespace
}  // namespace velm::test
