// The lookup tables and the processing curve of every applet that has them,
// through its exports: what reaches each table's content parameter, what the
// entry parameters read back, the LUT files a port loads and saves (hostile
// ones too), and the access flags that follow the LUT type.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tests/suites/LutProfile.h"
#include "tests/suites/SuiteSupport.h"
#include "tests/support/ParameterIds.h"
#include "tests/support/Unprivileged.h"

namespace velm::test {
namespace {

using namespace id;

// The FG_LUT_TYPE value every port holds after the start; while it is set, the processing values
// compute the tables.
constexpr std::uint32_t processing = 3;
// The FG_LUT_TYPE value that loads FG_LUT_CUSTOM_FILE into the tables; type 1 is refused (see
// LutTypeSwitchesWhatFillsTheTablesAndTheAccessFlags).
constexpr std::uint32_t custom = 0;

// One write to a design parameter as the stand-in saw it.
struct DesignWrite {
  // The full design parameter name, compared with content(c, port), for example the content name
  // after "Device1_Process0_".
  std::string name;
  std::uint32_t dma = 0;
  std::int32_t type = 0;
  // Single values and entries.
  std::uint64_t value = 0;
  // Index of a single-entry write; left at 0 for table writes.
  std::uint32_t entryIndex = 0;
  // Tables.
  std::int32_t elementType = 0;
  // First index a table write covers; a range write of one value at the last entry has start
  // entryCount - 1.
  std::uint32_t start = 0;
  std::vector<std::uint64_t> values;
  std::vector<std::uint32_t> indexes;  // element type 0x1002
};

// Collects every SET_PARAMETER_WITH_TYPE call in the log since it was last cleared, in call order.
// Tests compare both the count and the order, so a test clears the log before the step it checks.
// Table calls copy tableCount values, plus indexes when present; other calls keep the single value
// and entry index. An empty log gives an empty vector, which is what "nothing written" checks rely
// on.
std::vector<DesignWrite> designWrites() {
  std::vector<DesignWrite> writes;
  for (const VelmsimCall& c : callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE)) {
    DesignWrite write;
    write.name = c.name;
    write.dma = c.dma;
    write.type = c.type;
    if (c.valueKind == VELMSIM_VALUE_TABLE) {
      write.elementType = c.elementType;
      write.start = c.tableStart;
      // The values are copied now, so a DesignWrite stays usable after the log is cleared.
      write.values.assign(c.tableValues, c.tableValues + c.tableCount);
      // Only writes of entries carry indexes. For other element types the vector stays empty, and
      // the comparisons in RangeOfEntriesPutsEachEntryAtItsIndex depend on that.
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

// The entries of a table at the indices `expected` names, to compare with it.
template <typename Value>
LutEntries entriesAt(const std::vector<Value>& table, const LutEntries& expected) {
  // Returns the table's values at the indices of `expected`, paired with those indices. EXPECT_EQ
  // against `expected` then checks only the sampled entries and prints any that differ. An index
  // past the table yields 0xDEADBEEF instead of reading out of bounds. For example, expected {{0,
  // 1}, {300, 5}} on a 256-entry table gives {{0, table[0]}, {300, 0xDEADBEEF}}.
  LutEntries picked;
  for (const auto& [index, value] : expected) {
    // The cast keeps the low 32 bits of 64-bit table values, which is enough for tables whose top
    // value fits the expected entries.
    picked.emplace_back(index, index < table.size() ? static_cast<std::uint32_t>(table[index]) : 0xDEADBEEFu);
  }
  return picked;
}

// Fixture for applets that have lookup tables. The helpers reach the tables through the started
// session's exports, using the profile's LutProfile for channel names, entry count and the
// expected curves. It is instantiated only where the profile's lut pointer is set, so lut() may
// dereference it.
class LutSuite : public AppletSuite {
 protected:
  // Safe to dereference only because every VELM_SUITE_OVER_PROFILES filter at the end requires a
  // non-null lut.
  const LutProfile& lut() const { return *profile().lut; }
  // .at throws on a channel index past the profile's channels, so a mistaken index fails loudly.
  const LutChannel& channel(std::size_t c) const { return lut().channels.at(c); }
  // The last port is used to show that a port's settings stay off the other ports.
  std::int32_t lastPort() const { return profile().portCount - 1; }
  // The board name of a channel's content parameter on a port, as designWrites reports it, so
  // writes can be matched to a channel and a port.
  std::string content(std::size_t c, std::int32_t port) const { return processName(port, channel(c).content); }
  // "Ostrel port 0 FG_LUT_VALUE"
  std::string whereChannel(std::size_t c, std::int32_t port) const { return where(port, channel(c).valueName); }

  AppletSession& session() { return applet->started(); }

  // Text parameters such as FG_LUT_CUSTOM_FILE and FG_LUT_SAVE_FILE go through the applet's text
  // setter with the string's buffer.
  std::int32_t setText(std::int32_t parameter, const std::string& text, std::int32_t port = 0) {
    return applet->setText(parameter, text.c_str(), port);
  }
  // Reads a text parameter into a 1024-byte buffer. That fits the longest name the tests accept,
  // 1023 characters plus the terminator, and a 1024-character name is refused. The result runs up
  // to the first NUL, and a failed get is recorded as a test failure but the buffer is still
  // returned.
  std::string getText(std::int32_t parameter, std::int32_t port = 0) {
    std::vector<char> buffer(1024, 'x');
    EXPECT_EQ(session().exports().getParameterWithType(session().handle(), parameter, buffer.data(),
                                                       static_cast<std::uint32_t>(port), PARAM_TYPE_UINT32),
              FGE_OK)
        << where(port, "get of " + std::to_string(parameter));
    return buffer.data();
  }
  // One entry through the channel's entry parameter. The type can be overridden:
  // EntryFormForEveryOtherType sets through PARAM_TYPE_INT32 and still expects a
  // PARAM_TYPE_TABLE_ENTRY write on the board.
  std::int32_t setEntry(std::size_t c, TableParameterEntry entry, std::int32_t port = 0,
                        std::int32_t type = PARAM_TYPE_TABLE_ENTRY) {
    return session().exports().setParameterWithType(session().handle(), channel(c).valueId, &entry,
                                                    static_cast<std::uint32_t>(port), type);
  }
  // The caller fills entry.index; the export fills entry.value. On a refused read the value is
  // expected to stay as the caller left it.
  std::int32_t getEntry(std::size_t c, TableParameterEntry& entry, std::int32_t port = 0,
                        std::int32_t type = PARAM_TYPE_TABLE_ENTRY) {
    return session().exports().getParameterWithType(session().handle(), channel(c).valueId, &entry,
                                                    static_cast<std::uint32_t>(port), type);
  }
  // A table record handed to the entry parameter as it is.
  std::int32_t setRecord(std::size_t c, TableParameterValue& record, std::int32_t port = 0) {
    // Passes the record unchanged, so tests can send malformed ones such as a null values pointer
    // or an element type the parameter refuses.
    return session().exports().setParameterWithType(session().handle(), channel(c).valueId, &record,
                                                    static_cast<std::uint32_t>(port), PARAM_TYPE_TABLE);
  }
  // Reads into the caller's record; the caller's buffer must hold count elements of the record's
  // element type.
  std::int32_t getRecord(std::size_t c, TableParameterValue& record, std::int32_t port = 0) {
    return session().exports().getParameterWithType(session().handle(), channel(c).valueId, &record,
                                                    static_cast<std::uint32_t>(port), PARAM_TYPE_TABLE);
  }
  // Builds a range record over `values`. The vector is taken by value, so its buffer stays alive
  // through the call that reads it. Element type 2 is the one the curve writes use, as
  // ProcessingValuesWriteEveryTableWhole checks.
  std::int32_t setRange(std::size_t c, std::uint32_t start, std::vector<std::uint32_t> values,
                        std::int32_t elementType = 2, std::int32_t port = 0) {
    // count comes from the vector, so a range running past the table is made by giving more values
    // than fit after start.
    TableParameterValue range{.elementType = elementType,
                              .startIndex = start,
                              .count = static_cast<std::uint32_t>(values.size()),
                              .padding12 = 0,
                              .values = values.data()};
    return setRecord(c, range, port);
  }
  // A range whose elements are entries carrying their own indices. The start index still counts:
  // entries starting at entryCount - 1 with two elements are refused.
  std::int32_t setEntries(std::size_t c, std::uint32_t start, std::vector<TableParameterEntry> entries) {
    // Passed through setRecord on port 0 only; no test needs another port for this form.
    TableParameterValue range{.elementType = PARAM_TYPE_TABLE_ENTRY,
                              .startIndex = start,
                              .count = static_cast<std::uint32_t>(entries.size()),
                              .padding12 = 0,
                              .values = entries.data()};
    return setRecord(c, range);
  }

  // A port's table as its entry parameter reads it back: as one range where
  // the parameter takes ranges, entry by entry where it does not.
  std::vector<std::uint64_t> table(std::size_t c, std::int32_t port = 0) {
    // Every check in this read carries the channel and port, so a failure points at the table
    // read.
    const std::string at = whereChannel(c, port);
    // Where the parameter takes ranges, the whole table is read in one record; otherwise it is
    // read entry by entry. Both paths return 64-bit values so they compare directly with
    // DesignWrite::values.
    if (lut().rangeForm) {
      // Prefilled with 0xDEADBEEF so entries the read leaves unfilled stand out against the
      // expected zeros or curve values.
      std::vector<std::uint32_t> values(lut().entryCount, 0xDEADBEEF);
      TableParameterValue range{
          .elementType = 2, .startIndex = 0, .count = lut().entryCount, .padding12 = 0, .values = values.data()};
      EXPECT_EQ(getRecord(c, range, port), FGE_OK) << at;
      return {values.begin(), values.end()};
    }
    std::vector<std::uint64_t> values;
    // One get per index, entryCount calls in all; each failure names the entry.
    for (std::uint32_t index = 0; index < lut().entryCount; ++index) {
      // The same prefill as the range path, so both forms show an unfilled entry the same way.
      TableParameterEntry entry{.value = 0xDEADBEEF, .index = index};
      EXPECT_EQ(getEntry(c, entry, port), FGE_OK) << at << " entry " << index;
      values.push_back(entry.value);
    }
    return values;
  }
  // Every entry of every table of port 0 set to `value`, through the form the entry parameter takes.
  void fill(std::uint32_t value) {
    // Every channel of port 0 in turn. A failing ASSERT returns only from this helper, and the
    // calling test goes on.
    for (std::size_t c = 0; c < lut().channels.size(); ++c) {
      // One whole-table range where it is taken, else entryCount single writes per channel.
      if (lut().rangeForm) {
        ASSERT_EQ(setRange(c, 0, std::vector<std::uint32_t>(lut().entryCount, value)), FGE_OK) << whereChannel(c, 0);
      } else {
        for (std::uint32_t index = 0; index < lut().entryCount; ++index) {
          ASSERT_EQ(setEntry(c, {.value = value, .index = index}), FGE_OK) << whereChannel(c, 0) << " " << index;
        }
      }
    }
  }
  // FG_LUT_CUSTOM_FILE, then the four processing nodes.
  std::vector<std::int32_t> lutAccess(std::int32_t port = 0) {
    // Access flags in a fixed order: the custom file first, then gain, gamma, offset and invert.
    // Tests compare the whole vector, for example {1, 7, 7, 7, 7} after switching back to
    // processing.
    std::vector<std::int32_t> flags;
    for (const std::int32_t parameter :
         {FG_LUT_CUSTOM_FILE, FG_PROCESSING_GAIN, FG_PROCESSING_GAMMA, FG_PROCESSING_OFFSET, FG_PROCESSING_INVERT}) {
      // The flags come from the applet's node for the port, so one port's type change can be
      // checked against another port's flags.
      flags.push_back(applet->node(port, parameter).access);
    }
    return flags;
  }

  // Every file a test writes lives in the fixture's temporary directory.
  std::string path(const std::string& name) const { return (std::filesystem::path(directory.path()) / name).string(); }
  // What port 0 holds and a configuration file saved from it gives back.
  std::string savedConfiguration(const std::string& name) {
    // Saves the whole configuration and returns its text. The tests use that text as a template
    // and change port 0's values with withPortZeroValue before loading it again.
    EXPECT_EQ(applet->save(path(name)), FGE_OK) << where("save of " + name);
    return readWholeFile(path(name));
  }
  // A LUT file with a section of `body` for each of the applet's tables.
  std::string writeSections(const std::string& name, const std::string& body) const {
    // Each section gets the same body, so every table receives the same rows.
    std::string text = "# Lut data file v1.1\n\n\n\n";
    for (const LutChannel& c : lut().channels) {
      // The section name comes from the profile; a file missing a channel's section is not
      // produced here.
      text += "[" + c.section + "]\n\n" + body;
    }
    writeWholeFile(path(name), text);
    return path(name);
  }
  // Each section declares `declared` entries, rows 0 to rows - 1 holding (i + 1) % 256.
  std::string writeLutFile(const std::string& name, const std::string& declared, std::uint32_t rows) const {
    // The declared count is a string so that a test can declare "-1". With declared "2" and rows
    // 2, the body holds "0,1;" and "1,2;", which leaves entry 2 untouched.
    std::string body = "nrOfElements=" + declared + ";\nformat=0;\nnumber=0;\n";
    for (std::uint32_t i = 0; i < rows; ++i) {
      // Row i holds (i + 1) % 256: row 99 holds 100 and row 255 holds 0. With 1000 rows, index 255
      // is expected to read 0.
      body += std::to_string(i) + "," + std::to_string((i + 1) % 256) + ";\n";
    }
    return writeSections(name, body);
  }

  // The fixture object, and with it the directory, is made anew for each test.
  TemporaryDirectory directory;
};

// A configuration file's text with port 0's value of `key` replaced: the
// first port's section comes first.
std::string withPortZeroValue(std::string text, const std::string& key, const std::string& value) {
  // Finds the first line beginning with the key. That is port 0's line because port 0's section
  // comes first, and a key on the very first line of the text is not matched. A missing key
  // records a failure and returns the text unchanged.
  const std::size_t line = text.find("\n" + key + "=");
  EXPECT_NE(line, std::string::npos) << key;
  if (line == std::string::npos) {
    return text;
  }
  // Skips the newline, the key and the '=', so start points at the first character of the value.
  const std::size_t start = line + 1 + key.size() + 1;
  // The value ends at the last ';' before the line's end, so only the text between '=' and that
  // ';' is replaced. For example, "KEY=1;" with "2" gives "KEY=2;".
  const std::size_t end = text.rfind(';', text.find('\n', start));
  return text.replace(start, end - start, value);
}

// ---------------------------------------------------------------- start and curve

TEST_P(LutSuite, StartValuesConstantsAndEmptyTables) {
  // Every port is checked, so a start value copied from port 0 alone would fail on the others.
  StartedApplet& started = start();
  for (std::int32_t port = 0; port < profile().portCount; ++port) {
    EXPECT_EQ(started.get(FG_LUT_TYPE, port), processing) << where(port, "FG_LUT_TYPE");
    EXPECT_EQ(started.getDouble(FG_PROCESSING_OFFSET, port), 0.0) << where(port, "FG_PROCESSING_OFFSET");
    EXPECT_EQ(started.getDouble(FG_PROCESSING_GAIN, port), 1.0) << where(port, "FG_PROCESSING_GAIN");
    EXPECT_EQ(started.getDouble(FG_PROCESSING_GAMMA, port), 1.0) << where(port, "FG_PROCESSING_GAMMA");
    EXPECT_EQ(started.get(FG_PROCESSING_INVERT, port), 0u) << where(port, "FG_PROCESSING_INVERT");
    EXPECT_EQ(started.get(FG_LUT_IMPLEMENTATION_TYPE, port), lut().implementationType)
        << where(port, "FG_LUT_IMPLEMENTATION_TYPE");
    EXPECT_EQ(started.get(FG_LUT_IN_BITS, port), lut().inBits) << where(port, "FG_LUT_IN_BITS");
    EXPECT_EQ(started.get(FG_LUT_OUT_BITS, port), lut().outBits) << where(port, "FG_LUT_OUT_BITS");
    // Both file names read empty after the start.
    EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE, port), "") << where(port, "FG_LUT_CUSTOM_FILE");
    EXPECT_EQ(getText(FG_LUT_SAVE_FILE, port), "") << where(port, "FG_LUT_SAVE_FILE");
    for (std::size_t c = 0; c < lut().channels.size(); ++c) {
      // Each table of each port reads all zeros after the start.
      EXPECT_EQ(table(c, port), std::vector<std::uint64_t>(lut().entryCount, 0)) << whereChannel(c, port);
    }
  }
  // The three constants are refused with FGE_UNAVAILABLE rather than out of range, whatever the
  // value.
  for (const std::int32_t constant : {FG_LUT_IMPLEMENTATION_TYPE, FG_LUT_IN_BITS, FG_LUT_OUT_BITS}) {
    EXPECT_EQ(started.set(constant, 8, 0), FGE_UNAVAILABLE) << where(0, std::to_string(constant));
  }
  // The start itself writes no design parameter, so the later counts in these tests start from
  // zero.
  EXPECT_TRUE(designWrites().empty()) << where("start");
}

TEST_P(LutSuite, ProcessingValuesWriteEveryTableWhole) {
  StartedApplet& started = start();
  const std::size_t channels = lut().channels.size();
  // Gain on port 0 and invert on the last port give two whole-table writes per channel. Port 0's
  // writes come first, in channel order.
  ASSERT_EQ(started.setDouble(FG_PROCESSING_GAIN, 2.0, 0), FGE_OK) << where(0, "FG_PROCESSING_GAIN");
  ASSERT_EQ(started.set(FG_PROCESSING_INVERT, 1, lastPort()), FGE_OK) << where(lastPort(), "FG_PROCESSING_INVERT");
  const std::vector<DesignWrite> writes = designWrites();
  // Exactly one write per table per set: two sets times the number of channels.
  ASSERT_EQ(writes.size(), 2 * channels) << where("curve writes");
  for (std::size_t c = 0; c < channels; ++c) {
    SCOPED_TRACE(whereChannel(c, 0));
    // The first `channels` writes belong to the gain set, in channel order.
    const DesignWrite& write = writes[c];
    EXPECT_EQ(write.name, content(c, 0));
    EXPECT_EQ(write.dma, 0u);
    EXPECT_EQ(write.type, PARAM_TYPE_TABLE);
    EXPECT_EQ(write.elementType, 2);
    EXPECT_EQ(write.start, 0u);
    ASSERT_EQ(write.values.size(), lut().entryCount);
    EXPECT_EQ(entriesAt(write.values, lut().gainTwo), lut().gainTwo);
    // What the entry parameter reads back equals the values written to the board.
    EXPECT_EQ(table(c, 0), write.values);
    // The last port still has gain 1: the identity inverted.
    const DesignWrite& inverted = writes[channels + c];
    EXPECT_EQ(inverted.name, content(c, lastPort()));
    EXPECT_EQ(inverted.dma, static_cast<std::uint32_t>(lastPort()));
    // With gain 1, invert gives topValue - i at each index, and the profile lists sample entries
    // of it.
    EXPECT_EQ(entriesAt(inverted.values, lut().invertedIdentity), lut().invertedIdentity);
  }
  EXPECT_EQ(started.getDouble(FG_PROCESSING_GAIN, 0), 2.0) << where(0, "FG_PROCESSING_GAIN");

  // Each accepted value writes every table, a refused one nothing. Bounds
  // are valid; a NaN is no value between them.
  struct Bound {
    const char* name;
    std::int32_t id;
    double value;
    std::int32_t status;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Offset bounds ±1, gamma bounds ±1000 and gain bounds 0 to gainMaximum are taken, and anything
  // just past them or NaN is refused. The four accepted values come first, so after the loop
  // accepted is 4 and four whole sets of tables have been written.
  const Bound bounds[] = {
      {"FG_PROCESSING_OFFSET", FG_PROCESSING_OFFSET, 1.0, FGE_OK},
      {"FG_PROCESSING_GAMMA", FG_PROCESSING_GAMMA, -1000.0, FGE_OK},
      {"FG_PROCESSING_GAIN", FG_PROCESSING_GAIN, lut().gainMaximum, FGE_OK},
      {"FG_PROCESSING_GAIN", FG_PROCESSING_GAIN, 0.0, FGE_OK},
      {"FG_PROCESSING_OFFSET", FG_PROCESSING_OFFSET, nan, FGE_OUT_OF_RANGE},
      {"FG_PROCESSING_OFFSET", FG_PROCESSING_OFFSET, 1.0000001, FGE_OUT_OF_RANGE},
      {"FG_PROCESSING_OFFSET", FG_PROCESSING_OFFSET, -1.0000001, FGE_OUT_OF_RANGE},
      {"FG_PROCESSING_GAIN", FG_PROCESSING_GAIN, lut().gainMaximum + 0.5, FGE_OUT_OF_RANGE},
      {"FG_PROCESSING_GAIN", FG_PROCESSING_GAIN, -0.5, FGE_OUT_OF_RANGE},
      {"FG_PROCESSING_GAMMA", FG_PROCESSING_GAMMA, 1000.5, FGE_OUT_OF_RANGE},
      {"FG_PROCESSING_GAMMA", FG_PROCESSING_GAMMA, -1000.5, FGE_OUT_OF_RANGE},
  };
  // The count starts here, so the earlier gain and invert writes are not counted.
  velmsim_clearLog();
  std::size_t accepted = 0;
  for (const Bound& bound : bounds) {
    const std::string at = where(0, bound.name) + " := " + std::to_string(bound.value);
    EXPECT_EQ(started.setDouble(bound.id, bound.value, 0), bound.status) << at;
    accepted += bound.status == FGE_OK ? 1 : 0;
    // Cumulative: each refused value must leave the count where the last accepted one put it.
    EXPECT_EQ(designWrites().size(), accepted * channels) << at;
  }
  // Invert takes only 0 and 1; the refusal writes nothing.
  EXPECT_EQ(started.set(FG_PROCESSING_INVERT, 2, 0), FGE_OUT_OF_RANGE) << where(0, "FG_PROCESSING_INVERT");
  EXPECT_EQ(designWrites().size(), accepted * channels) << where(0, "FG_PROCESSING_INVERT");
  for (std::size_t c = 0; c < channels; ++c) {
    // Gain 0.0, the last accepted value, makes every entry 0 whatever the offset and gamma are.
    EXPECT_EQ(table(c, 0), std::vector<std::uint64_t>(lut().entryCount, 0)) << whereChannel(c, 0);
  }
  EXPECT_EQ(started.getDouble(FG_PROCESSING_GAIN, 0), 0.0) << where(0, "FG_PROCESSING_GAIN");
}

// The processing values reach an integer conversion through the curve: a
// NaN or an infinity is refused, set directly (nothing written, the value
// stays) or named by a configuration file (the value from before the load
// stays, the load goes on with the file's other values and succeeds).
TEST_P(LutSuite, NonFiniteProcessingValuesAreRefusedWhetherSetOrLoaded) {
  // One entry per processing value, each crossed with four non-finite forms, so twelve cases, each
  // on a fresh start.
  const double inf = std::numeric_limits<double>::infinity();
  struct Value {
    const char* name;
    std::int32_t id;
    // Held before: gain 2, the others at their start values.
    double before;
  };
  const Value values[] = {
      {"FG_PROCESSING_OFFSET", FG_PROCESSING_OFFSET, 0.0},
      {"FG_PROCESSING_GAIN", FG_PROCESSING_GAIN, 2.0},
      {"FG_PROCESSING_GAMMA", FG_PROCESSING_GAMMA, 1.0},
  };
  struct NonFinite {
    const char* text;  // as a configuration file holds it
    double value;
  };
  // "1e999" overflows a double when parsed and is expected to be treated like "inf".
  const NonFinite nonFinites[] = {
      {"nan", std::numeric_limits<double>::quiet_NaN()}, {"inf", inf}, {"-inf", -inf}, {"1e999", inf}};
  // The gain-2 curve inverted, which the file's FG_PROCESSING_INVERT gives.
  LutEntries invertedGainTwo;
  // The expected load result is the gain-2 curve inverted: topValue minus each sample. With
  // topValue 255, a sample {7, 14} becomes {7, 241}.
  for (const auto& [index, value] : lut().gainTwo) {
    invertedGainTwo.emplace_back(index, lut().topValue - value);
  }

  for (const Value& v : values) {
    for (const NonFinite& bad : nonFinites) {
      const std::string at = where(0, v.name) + " := " + bad.text;
      StartedApplet& started = start();
      // Gain 2 first, so v.before holds for every value, and the load's invert shows the gain-2
      // curve inverted.
      ASSERT_EQ(started.setDouble(FG_PROCESSING_GAIN, 2.0, 0), FGE_OK) << at;
      // Cleared after the gain so that only the refused set can add writes.
      velmsim_clearLog();
      EXPECT_EQ(started.setDouble(v.id, bad.value, 0), FGE_OUT_OF_RANGE) << at << ", set";
      EXPECT_EQ(started.getDouble(v.id, 0), v.before) << at << ", set";
      EXPECT_TRUE(designWrites().empty()) << at << ", set";

      // The saved file gets the bad text as port 0's value and invert 1. The invert shows the rest
      // of the file was still applied after the bad value was skipped.
      std::string text = withPortZeroValue(savedConfiguration("before.mcf"), v.name, bad.text);
      text = withPortZeroValue(text, "FG_PROCESSING_INVERT", "1");
      writeWholeFile(path("non-finite.mcf"), text);
      // The load succeeds and leaves no error behind, even though one value was refused.
      EXPECT_EQ(started.load(path("non-finite.mcf")), FGE_OK) << at << ", load";
      EXPECT_EQ(started.lastError(), FGE_OK) << at << ", load";
      EXPECT_EQ(started.getDouble(v.id, 0), v.before) << at << ", load";
      EXPECT_EQ(started.get(FG_PROCESSING_INVERT, 0), 1u) << at << ", load";
      for (std::size_t c = 0; c < lut().channels.size(); ++c) {
        // The tables follow the old gain with the file's invert; a table computed from the bad
        // value would differ.
        EXPECT_EQ(entriesAt(table(c), invertedGainTwo), invertedGainTwo) << at << ", load, " << whereChannel(c, 0);
      }
    }
  }
}

// A refused table write fails the set: the value stays, the tables written
// before it are put back and those after it are not written.
TEST_P(LutSuite, AFailedCurveWriteLeavesTheValueAndTheTablesAsTheBoardHoldsThem) {
  StartedApplet& started = start();
  const std::size_t channels = lut().channels.size();
  // The second table fails where there are at least two, so a table written before the failure has
  // to be put back; with one table the only write fails.
  const std::size_t failing = channels > 1 ? 1 : 0;
  ASSERT_EQ(started.setDouble(FG_PROCESSING_GAIN, 2.0, 0), FGE_OK) << where(0, "FG_PROCESSING_GAIN");
  // A hand-set entry differs from the curve. A restore that recomputed the curve instead of
  // putting back what the board held would lose the 99.
  ASSERT_EQ(setEntry(0, {.value = 99, .index = 7}), FGE_OK) << whereChannel(0, 0);
  const auto expectGainTwoTables = [&](const std::string& what) {
    for (std::size_t c = 0; c < channels; ++c) {
      const std::vector<std::uint64_t> values = table(c, 0);
      EXPECT_EQ(entriesAt(values, lut().gainTwo), lut().gainTwo) << what << ", " << whereChannel(c, 0);
      // Entry 7 is 99 on the hand-set table and the curve's value on the others.
      EXPECT_EQ(values.at(7), c == 0 ? 99u : 14u) << what << ", " << whereChannel(c, 0);
    }
  };
  velmsim_clearLog();
  // The next write to this content name fails with injectedStatus; other writes go through.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, content(failing, 0));
  EXPECT_EQ(started.setDouble(FG_PROCESSING_GAIN, 4.0, 0), injectedStatus) << where(0, "FG_PROCESSING_GAIN");
  EXPECT_EQ(started.getDouble(FG_PROCESSING_GAIN, 0), 2.0) << where(0, "FG_PROCESSING_GAIN");
  std::vector<std::string> names;
  for (const DesignWrite& write : designWrites()) {
    names.push_back(write.name);
  }
  // With the failure on table 1, table 0 is written, table 1 fails and table 0 is written back;
  // tables after 1 are never written. With one table only the failed write shows.
  const std::vector<std::string> expectedNames =
      failing == 0 ? std::vector<std::string>{content(0, 0)}
                   : std::vector<std::string>{content(0, 0), content(1, 0), content(0, 0)};
  EXPECT_EQ(names, expectedNames) << where("failed curve");
  expectGainTwoTables("after a failed gain");

  // Setting the same processing type again rewrites the tables, and a failure on the first table
  // leaves everything as before.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, content(0, 0));
  EXPECT_EQ(started.set(FG_LUT_TYPE, processing, 0), injectedStatus) << where(0, "FG_LUT_TYPE");
  expectGainTwoTables("after a failed type");
}

TEST_P(LutSuite, LutTypeSwitchesWhatFillsTheTablesAndTheAccessFlags) {
  StartedApplet& started = start();
  // All five flags are 7 at the start, under the processing type.
  EXPECT_EQ(lutAccess(), (std::vector<std::int32_t>{7, 7, 7, 7, 7})) << where(0, "access");

  // Custom with no file: nothing written, the flags switch.
  ASSERT_EQ(started.set(FG_LUT_TYPE, custom, 0), FGE_OK) << where(0, "FG_LUT_TYPE");
  // Custom with an empty name reads no file and writes nothing.
  EXPECT_TRUE(designWrites().empty()) << where(0, "FG_LUT_TYPE");
  // Under custom the processing nodes switch to 1 while the custom file stays 7; port 1, still
  // processing, keeps 7 everywhere.
  EXPECT_EQ(lutAccess(), (std::vector<std::int32_t>{7, 1, 1, 1, 1})) << where(0, "access");
  EXPECT_EQ(lutAccess(1), (std::vector<std::int32_t>{7, 7, 7, 7, 7})) << where(1, "access");

  // While custom, a processing value is stored and written nowhere.
  ASSERT_EQ(started.set(FG_PROCESSING_INVERT, 1, 0), FGE_OK) << where(0, "FG_PROCESSING_INVERT");
  // Stored without a write; it takes effect when the processing type comes back.
  EXPECT_TRUE(designWrites().empty()) << where(0, "FG_PROCESSING_INVERT");

  ASSERT_EQ(started.set(FG_LUT_TYPE, processing, 0), FGE_OK) << where(0, "FG_LUT_TYPE");
  const std::vector<DesignWrite> writes = designWrites();
  // Switching back writes one whole table per channel, computed with the invert stored while
  // custom.
  ASSERT_EQ(writes.size(), lut().channels.size()) << where(0, "FG_LUT_TYPE");
  for (std::size_t c = 0; c < writes.size(); ++c) {
    EXPECT_EQ(writes[c].name, content(c, 0)) << whereChannel(c, 0);
    EXPECT_EQ(entriesAt(writes[c].values, lut().invertedIdentity), lut().invertedIdentity) << whereChannel(c, 0);
  }
  // The flags swap: the custom file becomes 1 and the processing nodes 7.
  EXPECT_EQ(lutAccess(), (std::vector<std::int32_t>{1, 7, 7, 7, 7})) << where(0, "access");

  // The same type again applies again.
  velmsim_clearLog();
  ASSERT_EQ(started.set(FG_LUT_TYPE, processing, 0), FGE_OK) << where(0, "FG_LUT_TYPE");
  // Setting the type it already has is not skipped; each table is written again.
  EXPECT_EQ(designWrites().size(), lut().channels.size()) << where(0, "FG_LUT_TYPE");

  velmsim_clearLog();
  // Only 0 and 3 are accepted; 1 is refused before anything is written.
  EXPECT_EQ(started.set(FG_LUT_TYPE, 1, 0), FGE_OUT_OF_RANGE) << where(0, "FG_LUT_TYPE");
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, content(0, 0));
  EXPECT_EQ(started.set(FG_LUT_TYPE, processing, 0), injectedStatus) << where(0, "FG_LUT_TYPE");
  // After the injected failure the type is still processing and the flags are unchanged.
  EXPECT_EQ(started.get(FG_LUT_TYPE, 0), processing) << where(0, "FG_LUT_TYPE");
  EXPECT_EQ(lutAccess(), (std::vector<std::int32_t>{1, 7, 7, 7, 7})) << where(0, "access");

  // A custom file that cannot be read leaves the old type and the flags.
  ASSERT_EQ(setText(FG_LUT_CUSTOM_FILE, path("missing.lut")), FGE_OK) << where(0, "FG_LUT_CUSTOM_FILE");
  // Under processing the missing name was only stored; the switch to custom reads it, fails, and
  // keeps the old type.
  EXPECT_EQ(started.set(FG_LUT_TYPE, custom, 0), FGE_FILE_OPEN_FAILED) << where(0, "FG_LUT_TYPE");
  EXPECT_EQ(started.get(FG_LUT_TYPE, 0), processing) << where(0, "FG_LUT_TYPE");
  EXPECT_EQ(lutAccess(), (std::vector<std::int32_t>{1, 7, 7, 7, 7})) << where(0, "access");
}

// ---------------------------------------------------------------- entries

TEST_P(LutSuite, EntryFormForEveryOtherType) {
  // Index of the last entry; entryCount itself is one past it.
  const std::uint32_t top = lut().entryCount - 1;
  for (std::size_t c = 0; c < lut().channels.size(); ++c) {
    SCOPED_TRACE(whereChannel(c, 0));
    // A fresh start per channel, so the two writes below are the only ones in the log.
    start();
    ASSERT_EQ(setEntry(c, {.value = lut().topValue, .index = top}), FGE_OK);
    // An entry sent as PARAM_TYPE_INT32 on port 1 reaches the board as a table-entry write on DMA
    // 1.
    ASSERT_EQ(setEntry(c, {.value = 7, .index = 3}, 1, PARAM_TYPE_INT32), FGE_OK) << whereChannel(c, 1);
    // A value one past the top and an index one past the end are refused without a write, which
    // keeps the count at two.
    EXPECT_EQ(setEntry(c, {.value = lut().topValue + 1, .index = 0}), FGE_OUT_OF_RANGE);
    EXPECT_EQ(setEntry(c, {.value = 0, .index = lut().entryCount}), FGE_OUT_OF_RANGE);
    const std::vector<DesignWrite> writes = designWrites();
    // Exactly two writes are allowed, so a refused entry that still wrote would change the count.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].name, content(c, 0));
    EXPECT_EQ(writes[0].type, PARAM_TYPE_TABLE_ENTRY);
    EXPECT_EQ(writes[0].value, lut().topValue);
    EXPECT_EQ(writes[0].entryIndex, top);
    EXPECT_EQ(writes[1].name, content(c, 1));
    EXPECT_EQ(writes[1].dma, 1u);
    EXPECT_EQ(writes[1].type, PARAM_TYPE_TABLE_ENTRY);
    EXPECT_EQ(writes[1].value, 7u);
    EXPECT_EQ(writes[1].entryIndex, 3u);

    TableParameterEntry entry{.value = 0, .index = 3};
    // The read is on port 1 through the INT32 type, matching how the entry was set.
    ASSERT_EQ(getEntry(c, entry, 1, PARAM_TYPE_INT32), FGE_OK) << whereChannel(c, 1);
    EXPECT_EQ(entry.value, 7u) << whereChannel(c, 1);
    entry = {.value = 0, .index = top};
    ASSERT_EQ(getEntry(c, entry), FGE_OK);
    EXPECT_EQ(entry.value, lut().topValue);
    // An index past the end is refused on read with FGE_BAD_ARGUMENT rather than the
    // FGE_OUT_OF_RANGE of a set, and the caller's value 5 is left unchanged.
    entry = {.value = 5, .index = lut().entryCount};
    EXPECT_EQ(getEntry(c, entry, 1), FGE_BAD_ARGUMENT) << whereChannel(c, 1);
    EXPECT_EQ(entry.value, 5u) << whereChannel(c, 1);
    // The other tables are not touched.
    for (std::size_t other = 0; other < lut().channels.size(); ++other) {
      // Every other table on port 1 still reads 0 at index 3.
      if (other != c) {
        entry = {.value = 0xDEADBEEF, .index = 3};
        ASSERT_EQ(getEntry(other, entry, 1), FGE_OK) << whereChannel(other, 1);
        EXPECT_EQ(entry.value, 0u) << whereChannel(other, 1);
      }
    }

    failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, content(c, 0));
    EXPECT_EQ(setEntry(c, {.value = 1, .index = top}), injectedStatus);
    // The failed write leaves the top entry at its previous value.
    EXPECT_EQ(table(c).at(top), lut().topValue);
  }
}

// ---------------------------------------------------------------- files

TEST_P(LutSuite, CustomFilesReplaceTheirPartOfTheTables) {
  StartedApplet& started = start();
  // Every entry starts at 200, so entries the file does not cover can be told apart from ones it
  // wrote.
  fill(200);
  // Custom with no file yet writes nothing; the clear drops the fill's writes from the log.
  ASSERT_EQ(started.set(FG_LUT_TYPE, custom, 0), FGE_OK) << where(0, "FG_LUT_TYPE");
  velmsim_clearLog();

  // 100 rows fill entries 0 to 99 with i + 1, and entries 100 onwards keep 200.
  const std::string hundred = writeLutFile("hundred.lut", "100", 100);
  ASSERT_EQ(setText(FG_LUT_CUSTOM_FILE, hundred), FGE_OK) << where(0, "FG_LUT_CUSTOM_FILE");
  EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE), hundred) << where(0, "FG_LUT_CUSTOM_FILE");
  const std::vector<DesignWrite> writes = designWrites();
  // One whole-table write per channel, equal to what reads back.
  ASSERT_EQ(writes.size(), lut().channels.size()) << where(0, "FG_LUT_CUSTOM_FILE");
  for (std::size_t c = 0; c < lut().channels.size(); ++c) {
    SCOPED_TRACE(whereChannel(c, 0));
    const std::vector<std::uint64_t> values = table(c);
    EXPECT_EQ(entriesAt(values, {{0, 1}, {99, 100}, {100, 200}, {255, 200}}),
              (LutEntries{{0, 1}, {99, 100}, {100, 200}, {255, 200}}));
    EXPECT_EQ(writes[c].name, content(c, 0));
    EXPECT_EQ(writes[c].type, PARAM_TYPE_TABLE);
    EXPECT_EQ(writes[c].values, values);
  }

  // Only the first entryCount of the 1000 rows fit the table; index 255 takes (255 + 1) % 256 = 0.
  const std::string thousand = writeLutFile("thousand.lut", "1000", 1000);
  ASSERT_EQ(setText(FG_LUT_CUSTOM_FILE, thousand), FGE_OK) << where(0, "FG_LUT_CUSTOM_FILE");
  for (std::size_t c = 0; c < lut().channels.size(); ++c) {
    EXPECT_EQ(entriesAt(table(c), {{0, 1}, {100, 101}, {255, 0}}), (LutEntries{{0, 1}, {100, 101}, {255, 0}}))
        << whereChannel(c, 0);
  }
}

// Missing, malformed and hostile files, and names a configuration file could
// not give back, leave the name, the tables and the board as they were.
TEST_P(LutSuite, CustomFileFailuresPutTheOldNameBack) {
  StartedApplet& started = start();
  // The good file sets entries 0 and 1 to 1 and 2 and leaves entry 2 at 0, giving the pattern
  // checked after each refusal.
  const std::string good = writeLutFile("good.lut", "2", 2);
  // A declared count of -1 with two rows makes the parse fail.
  const std::string malformed = writeLutFile("malformed.lut", "-1", 2);
  ASSERT_EQ(started.set(FG_LUT_TYPE, custom, 0), FGE_OK) << where(0, "FG_LUT_TYPE");
  ASSERT_EQ(setText(FG_LUT_CUSTOM_FILE, good), FGE_OK) << where(0, "FG_LUT_CUSTOM_FILE");
  velmsim_clearLog();

  struct Case {
    std::string what;
    std::string name;
    std::int32_t status;
  };
  // One past the largest value a table entry holds.
  const std::string tooLarge = std::to_string(lut().topValue + 1);
  // Files that open but parse badly fail with FGE_FILE_WRITE_FAILED, and a missing file with
  // FGE_FILE_OPEN_FAILED. Names of 1024 characters, or holding a line break, a quote, ';' or '=',
  // are refused with FGE_OUT_OF_RANGE before any file is opened. Those characters are what a
  // configuration line uses around a quoted value.
  const Case cases[] = {
      {"missing file", path("missing.lut"), FGE_FILE_OPEN_FAILED},
      {"negative count", malformed, FGE_FILE_WRITE_FAILED},
      {"1024 bytes", std::string(1024, 'a'), FGE_OUT_OF_RANGE},
      // Values the table cannot hold, and a file without row 1 (whose row 11 must not stand in).
      {"values past the top", writeSections("values.lut", "nrOfElements=3;\n0," + tooLarge + ";\n1,-1;\n2,5;\n"),
       FGE_FILE_WRITE_FAILED},
      {"a value far past the top",
       writeSections("far.lut", "nrOfElements=3;\n0,7;\n1," + std::to_string(lut().topValue + 45) + ";\n2,5;\n"),
       FGE_FILE_WRITE_FAILED},
      {"negative value", writeSections("negative.lut", "nrOfElements=3;\n0,5;\n1,-1;\n2,5;\n"), FGE_FILE_WRITE_FAILED},
      {"no row 1",
       writeSections("rows.lut",
                     "nrOfElements=12;\n0,5;\n2,5;\n3,5;\n4,5;\n5,5;\n6,5;\n7,5;\n8,5;\n9,5;\n10,5;\n11,5;\n"),
       FGE_FILE_WRITE_FAILED},
      {"carriage return", good + "\r", FGE_OUT_OF_RANGE},
      {"line feed", good + "\n", FGE_OUT_OF_RANGE},
      {"quote", path("it's.lut"), FGE_OUT_OF_RANGE},
      {"semicolon", path("a;b.lut"), FGE_OUT_OF_RANGE},
      {"equals sign", path("a=b.lut"), FGE_OUT_OF_RANGE},
  };
  // Each case must leave the good name in place, so a refusal that stored its name would break the
  // next case's check too.
  for (const Case& c : cases) {
    const std::string at = where(0, "FG_LUT_CUSTOM_FILE") + ", " + c.what;
    EXPECT_EQ(setText(FG_LUT_CUSTOM_FILE, c.name), c.status) << at;
    EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE), good) << at;
  }
  // None of the refusals reaches the board.
  EXPECT_TRUE(designWrites().empty()) << where(0, "FG_LUT_CUSTOM_FILE");
  for (std::size_t c = 0; c < lut().channels.size(); ++c) {
    // The tables still hold what the good file gave.
    EXPECT_EQ(entriesAt(table(c), {{0, 1}, {1, 2}, {2, 0}}), (LutEntries{{0, 1}, {1, 2}, {2, 0}}))
        << whereChannel(c, 0);
  }

  // A refused hardware write keeps neither the file's entries nor the new name.
  const std::string other = writeLutFile("other.lut", "3", 3);
  // Here the file itself is fine; only the board write of the first table fails.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, content(0, 0));
  EXPECT_EQ(setText(FG_LUT_CUSTOM_FILE, other), injectedStatus) << where(0, "FG_LUT_CUSTOM_FILE");
  EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE), good) << where(0, "FG_LUT_CUSTOM_FILE");
  for (std::size_t c = 0; c < lut().channels.size(); ++c) {
    EXPECT_EQ(entriesAt(table(c), {{0, 1}, {1, 2}, {2, 0}}), (LutEntries{{0, 1}, {1, 2}, {2, 0}}))
        << whereChannel(c, 0);
  }
}

// A LUT file that cannot be loaded, of every kind, is refused alike when a
// host sets its name while the type is custom and when a configuration
// file names it with that type: the name and the tables keep their values,
// and the load goes on with the file's other values and answers the set's
// code. Loaded onto the start values, the custom type itself is taken, with
// the name it had (none, so nothing is loaded).
TEST_P(LutSuite, CustomFilesThatCannotBeLoadedAreRefusedWhetherSetOrLoaded) {
  namespace fs = std::filesystem;
  // The helper returns why the directory could not be placed where another user reaches it, or an
  // empty string; a reason skips the test.
  if (const std::string why = directory.moveWhereAnotherUserReaches(); !why.empty()) GTEST_SKIP() << why;
  // A whole, valid file; the unreadable and truncated kinds are made from it.
  const std::string full = writeLutFile("full.lut", std::to_string(lut().entryCount), lut().entryCount);
  // The name the set and load-onto-custom attempts start from.
  const std::string good = writeLutFile("good.lut", "2", 2);
  // The tests may act without root's rights: those must reach the files.
  fs::permissions(directory.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);

  struct Kind {
    const char* what;
    std::int32_t status;
    // Makes it at `at` from a whole LUT file; false where this system cannot.
    bool (*make)(const std::string& at, const std::string& full);
    // Root reads a file whatever its rights: tried without them.
    bool unprivileged;
  };
  // Each kind makes a file that cannot be loaded at a given path and the status that refusing it
  // gives. Opening failures give FGE_FILE_OPEN_FAILED; a pipe with no writer, a folder or a half
  // file gives FGE_FILE_WRITE_FAILED.
  const Kind kinds[] = {
      {"missing", FGE_FILE_OPEN_FAILED, [](const std::string&, const std::string&) { return true; }, false},
      {"unreadable", FGE_FILE_OPEN_FAILED,
       [](const std::string& at, const std::string& whole) {
#ifdef _WIN32
         // No rights refuse reading to the file's owner here.
         (void)at;
         (void)whole;
         // The kind is skipped on this system.
         return false;
#else
         fs::copy_file(whole, at);
         // Every permission is removed; only a process without root's rights is refused by that,
         // hence unprivileged for this kind.
         fs::permissions(at, fs::perms::none);
         return true;
#endif
       },
       true},
      {"pipe without a writer", FGE_FILE_WRITE_FAILED,
       [](const std::string& at, const std::string&) {
#ifdef _WIN32
         (void)at;
         return false;
#else
         // A named pipe that no process writes to.
         return mkfifo(at.c_str(), 0644) == 0;
#endif
       },
       false},
      {"folder", FGE_FILE_WRITE_FAILED,
       [](const std::string& at, const std::string&) { return fs::create_directory(at); }, false},
      {"truncated", FGE_FILE_WRITE_FAILED,
       [](const std::string& at, const std::string& whole) {
         const std::string text = readWholeFile(whole);
         // Half of a full file ends the rows early.
         writeWholeFile(at, text.substr(0, text.size() / 2));
         return true;
       },
       false},
  };
  // The set and the first load start from custom with the good file; the third load starts from
  // the start values, processing type and no name.
  enum class Way { set, loadOntoCustomFile, loadOntoStartValues };
  struct Attempt {
    const char* what;
    Way way;
  };
  const Attempt attempts[] = {{"set while custom", Way::set},
                              {"loaded onto a custom file", Way::loadOntoCustomFile},
                              {"loaded onto the start values", Way::loadOntoStartValues}};

  // Counted for every kind, skipped or not, so each kind keeps the same file name, bad-0 to bad-4.
  std::size_t made = 0;
  for (const Kind& kind : kinds) {
    const std::string bad = path(std::string("bad-") + std::to_string(made++) + ".lut");
    // A false return means this system cannot make that kind, so no attempt is made.
    if (!kind.make(bad, full)) {
      continue;  // not on this system
    }
    for (const Attempt& attempt : attempts) {
      const std::string at = where(0, "FG_LUT_CUSTOM_FILE") + ", " + kind.what + ", " + attempt.what;
      // A fresh start per attempt, so one attempt's state never carries into the next.
      StartedApplet& started = start();
      std::string name;
      // Only loadOntoStartValues keeps the empty name and the processing type, so `name` stays
      // empty for it.
      if (attempt.way != Way::loadOntoStartValues) {
        ASSERT_EQ(started.set(FG_LUT_TYPE, custom, 0), FGE_OK) << at;
        ASSERT_EQ(setText(FG_LUT_CUSTOM_FILE, good), FGE_OK) << at;
        name = good;
      }
      // Snapshot of the tables before the attempt; a refused file must leave them exactly so.
      std::vector<std::vector<std::uint64_t>> tables;
      for (std::size_t c = 0; c < lut().channels.size(); ++c) {
        tables.push_back(table(c));
      }
      // The file names the bad one with the custom type, and a gain of 2.
      std::string text = savedConfiguration("before.mcf");
      text = withPortZeroValue(text, "FG_LUT_TYPE", "0");
      text = withPortZeroValue(text, "FG_LUT_CUSTOM_FILE", "'" + bad + "'");
      text = withPortZeroValue(text, "FG_PROCESSING_GAIN", "2");
      writeWholeFile(path("names-bad.mcf"), text);

      // The status, or 1 when anything the object holds afterwards differs.
      const auto tryIt = [&]() -> std::int32_t {
        // The set passes the bad name directly; the loads read the edited configuration.
        const std::int32_t status =
            attempt.way == Way::set ? setText(FG_LUT_CUSTOM_FILE, bad) : started.load(path("names-bad.mcf"));
        const std::int32_t lastError = started.lastError();
        // After every attempt the type reads custom: the set started there, and the loads take the
        // file's custom type. Onto the start values that keeps the empty name, so nothing is
        // loaded.
        bool same = lastError == status && getText(FG_LUT_CUSTOM_FILE) == name && started.get(FG_LUT_TYPE, 0) == custom;
        EXPECT_EQ(lastError, status) << at;
        EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE), name) << at;
        EXPECT_EQ(started.get(FG_LUT_TYPE, 0), custom) << at;
        if (attempt.way != Way::set) {
          // A load also applies the file's gain of 2, so a load that stopped at the bad name would
          // fail here.
          same = same && started.getDouble(FG_PROCESSING_GAIN, 0) == 2.0;
          EXPECT_EQ(started.getDouble(FG_PROCESSING_GAIN, 0), 2.0) << at;
        }
        for (std::size_t c = 0; c < lut().channels.size(); ++c) {
          const std::vector<std::uint64_t> now = table(c);
          same = same && now == tables[c];
          EXPECT_EQ(now, tables[c]) << at << ", " << whereChannel(c, 0);
        }
        return same ? status : 1;
      };
      // Only the unreadable kind runs without root's rights; an empty optional means those rights
      // could not be dropped.
      const std::optional<std::int32_t> result = kind.unprivileged ? runUnprivileged(tryIt) : tryIt();
      ASSERT_TRUE(result.has_value()) << at << ": could not act without root's rights";
      EXPECT_EQ(*result, kind.status) << at;
    }
  }
}

// With the processing type a custom file name is only kept, by a set and by
// a load alike: nothing is read, so a file that cannot be loaded is no
// refusal yet. The type that would load it refuses it.
TEST_P(LutSuite, WithTheProcessingTypeACustomFileNameIsKeptBySetAndLoadAlike) {
  const std::string missing = path("missing.lut");
  // The same checks run once through a set and once through a load of a configuration naming the
  // missing file.
  for (const bool loaded : {false, true}) {
    const std::string at = where(0, "FG_LUT_CUSTOM_FILE") + (loaded ? ", loaded" : ", set");
    StartedApplet& started = start();
    const std::string text =
        withPortZeroValue(savedConfiguration("before.mcf"), "FG_LUT_CUSTOM_FILE", "'" + missing + "'");
    writeWholeFile(path("names-missing.mcf"), text);
    // Under processing the name is kept without being read, so a missing file still gives FGE_OK
    // either way.
    EXPECT_EQ(loaded ? started.load(path("names-missing.mcf")) : setText(FG_LUT_CUSTOM_FILE, missing), FGE_OK) << at;
    EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE), missing) << at;
    EXPECT_EQ(started.get(FG_LUT_TYPE, 0), processing) << at;
    // Switching to custom reads the file, fails, and leaves processing.
    EXPECT_EQ(started.set(FG_LUT_TYPE, custom, 0), FGE_FILE_OPEN_FAILED) << at;
    EXPECT_EQ(started.get(FG_LUT_TYPE, 0), processing) << at;
  }
}

TEST_P(LutSuite, CustomFileWaitsForItsTypeAndTheLongestNameFits) {
  StartedApplet& started = start();
  const std::string good = writeLutFile("good.lut", "2", 2);
  // Under processing the name is stored and nothing is written; the file is read only when custom
  // is chosen.
  ASSERT_EQ(setText(FG_LUT_CUSTOM_FILE, good), FGE_OK) << where(0, "FG_LUT_CUSTOM_FILE");
  EXPECT_TRUE(designWrites().empty()) << where(0, "FG_LUT_CUSTOM_FILE");
  ASSERT_EQ(started.set(FG_LUT_TYPE, custom, 0), FGE_OK) << where(0, "FG_LUT_TYPE");
  // After the switch the tables hold the good file's rows: 1, 2, then 0 at index 2.
  for (std::size_t c = 0; c < lut().channels.size(); ++c) {
    EXPECT_EQ(entriesAt(table(c), {{0, 1}, {1, 2}, {2, 0}}), (LutEntries{{0, 1}, {1, 2}, {2, 0}}))
        << whereChannel(c, 0);
  }

  ASSERT_EQ(started.set(FG_LUT_TYPE, processing, 0), FGE_OK) << where(0, "FG_LUT_TYPE");
  velmsim_clearLog();
  // 1023 characters is the longest name taken; a 1024-character name is refused elsewhere in this
  // suite.
  const std::string longest(1023, 'n');
  ASSERT_EQ(setText(FG_LUT_CUSTOM_FILE, longest), FGE_OK) << where(0, "FG_LUT_CUSTOM_FILE");
  EXPECT_EQ(getText(FG_LUT_CUSTOM_FILE), longest) << where(0, "FG_LUT_CUSTOM_FILE");
  // Under processing even the longest name reads no file and writes nothing.
  EXPECT_TRUE(designWrites().empty()) << where(0, "FG_LUT_CUSTOM_FILE");
}

TEST_P(LutSuite, SaveFileWritesTheTablesOnEverySet) {
  StartedApplet& started = start();
  ASSERT_EQ(started.setDouble(FG_PROCESSING_GAIN, 2.0, 0), FGE_OK) << where(0, "FG_PROCESSING_GAIN");
  velmsim_clearLog();
  // An empty name saves nothing, so the directory stays empty.
  ASSERT_EQ(setText(FG_LUT_SAVE_FILE, ""), FGE_OK) << where(0, "FG_LUT_SAVE_FILE");
  EXPECT_TRUE(std::filesystem::is_empty(directory.path())) << where(0, "FG_LUT_SAVE_FILE");

  const std::string saved = path("saved.lut");
  // The set saves at once, writing the current tables to the named file.
  ASSERT_EQ(setText(FG_LUT_SAVE_FILE, saved), FGE_OK) << where(0, "FG_LUT_SAVE_FILE");
  EXPECT_EQ(getText(FG_LUT_SAVE_FILE), saved) << where(0, "FG_LUT_SAVE_FILE");
  const std::string text = readTextFile(saved);
  EXPECT_EQ(text.substr(0, lut().savedHead.size()), lut().savedHead) << where(0, "FG_LUT_SAVE_FILE");
  ASSERT_GE(text.size(), lut().savedTail.size()) << where(0, "FG_LUT_SAVE_FILE");
  // The tail is compared from the end, which the size check above guards.
  EXPECT_EQ(text.substr(text.size() - lut().savedTail.size()), lut().savedTail) << where(0, "FG_LUT_SAVE_FILE");
  for (const std::string& part : lut().savedAlso) {
    EXPECT_NE(text.find(part), std::string::npos) << where(0, "FG_LUT_SAVE_FILE") << " holds " << part;
  }
  // Saving reads the tables and writes nothing to the board.
  EXPECT_TRUE(designWrites().empty()) << where(0, "FG_LUT_SAVE_FILE");

  // The same name set again saves again, so the file reappears.
  std::filesystem::remove(saved);
  ASSERT_EQ(setText(FG_LUT_SAVE_FILE, saved), FGE_OK) << where(0, "FG_LUT_SAVE_FILE");
  EXPECT_TRUE(std::filesystem::exists(saved)) << where(0, "FG_LUT_SAVE_FILE");

  // A file that cannot be created refuses the set and keeps the previous name.
  EXPECT_EQ(setText(FG_LUT_SAVE_FILE, path("no-such-dir/saved.lut")), FGE_FILE_WRITE_FAILED)
      << where(0, "FG_LUT_SAVE_FILE");
  EXPECT_EQ(getText(FG_LUT_SAVE_FILE), saved) << where(0, "FG_LUT_SAVE_FILE");
  // A 1024-character name is refused before any write, and the old name stays.
  EXPECT_EQ(setText(FG_LUT_SAVE_FILE, std::string(1024, 's')), FGE_OUT_OF_RANGE) << where(0, "FG_LUT_SAVE_FILE");
  EXPECT_EQ(getText(FG_LUT_SAVE_FILE), saved) << where(0, "FG_LUT_SAVE_FILE");
}

// What a port saves, a custom load on another object gives back to every table whole.
TEST_P(LutSuite, ASavedFileLoadsBackAsCustomTables) {
  const std::string saved = path("saved.lut");
  std::vector<std::vector<std::uint64_t>> before;
  {
    StartedApplet& started = start();
    // Invert plus a distinct value per table at index c gives tables a saved identity would not
    // reproduce.
    ASSERT_EQ(started.set(FG_PROCESSING_INVERT, 1, 0), FGE_OK) << where(0, "FG_PROCESSING_INVERT");
    for (std::size_t c = 0; c < lut().channels.size(); ++c) {
      ASSERT_EQ(setEntry(c, {.value = static_cast<std::uint32_t>(17 + c), .index = static_cast<std::uint32_t>(c)}),
                FGE_OK)
          << whereChannel(c, 0);
      before.push_back(table(c));
    }
    ASSERT_EQ(setText(FG_LUT_SAVE_FILE, saved), FGE_OK) << where(0, "FG_LUT_SAVE_FILE");
  }
  // Table 0 holds 17 at index 0, and index 1 keeps the inverted identity, topValue - 1.
  EXPECT_EQ(entriesAt(before.at(0), {{0, 17}, {1, lut().topValue - 1}}), (LutEntries{{0, 17}, {1, lut().topValue - 1}}))
      << whereChannel(0, 0);

  // A second start, so the tables come only from the saved file.
  StartedApplet& started = start();
  // Under processing the name is only kept; the type switch on the next line loads it.
  ASSERT_EQ(setText(FG_LUT_CUSTOM_FILE, saved, lastPort()), FGE_OK) << where(lastPort(), "FG_LUT_CUSTOM_FILE");
  ASSERT_EQ(started.set(FG_LUT_TYPE, custom, lastPort()), FGE_OK) << where(lastPort(), "FG_LUT_TYPE");
  for (std::size_t c = 0; c < lut().channels.size(); ++c) {
    // Every table of the last port matches what port 0 held on the first start.
    EXPECT_EQ(table(c, lastPort()), before[c]) << whereChannel(c, lastPort());
  }
}

// ---------------------------------------------------------------- ranges

using LutRangeSuite = LutSuite;

TEST_P(LutRangeSuite, RangeFormBoundsThroughTheTableType) {
  start();
  const std::uint32_t count = lut().entryCount;
  const std::uint32_t top = lut().topValue;
  for (std::size_t c = 0; c < lut().channels.size(); ++c) {
    SCOPED_TRACE(whereChannel(c, 0));
    velmsim_clearLog();
    // A one-value range at the last index writes just that value with its start index, not the
    // whole table.
    ASSERT_EQ(setRange(c, count - 1, {9}), FGE_OK);
    std::vector<DesignWrite> writes = designWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].name, content(c, 0));
    EXPECT_EQ(writes[0].type, PARAM_TYPE_TABLE);
    EXPECT_EQ(writes[0].start, count - 1);
    EXPECT_EQ(writes[0].values, (std::vector<std::uint64_t>{9}));

    velmsim_clearLog();
    // count - 56 with 57 values ends one past the table and is refused, as is a range of count + 1
    // values.
    EXPECT_EQ(setRange(c, count - 56, std::vector<std::uint32_t>(57, 1)), FGE_OUT_OF_RANGE);
    EXPECT_EQ(setRange(c, 0, std::vector<std::uint32_t>(count + 1, 1)), FGE_OUT_OF_RANGE);
    // A value past the top refuses the whole range, including the values before it.
    EXPECT_EQ(setRange(c, 10, {1, 2, top + 1, 3}), FGE_OUT_OF_RANGE);
    EXPECT_EQ(setRange(c, 10, {1, 2, top + 45}), FGE_OUT_OF_RANGE);
    // PARAM_TYPE_TABLE and PARAM_TYPE_INT64 as element types are refused for a set with
    // FGE_BAD_ARGUMENT.
    EXPECT_EQ(setRange(c, 0, {1}, PARAM_TYPE_TABLE), FGE_BAD_ARGUMENT);
    EXPECT_EQ(setRange(c, 0, {1, 1}, PARAM_TYPE_INT64), FGE_BAD_ARGUMENT);
    TableParameterValue noValues{.elementType = 2, .startIndex = 0, .count = 1, .padding12 = 0, .values = nullptr};
    // A null values pointer is refused both ways.
    EXPECT_EQ(setRecord(c, noValues), FGE_BAD_ARGUMENT);
    EXPECT_EQ(getRecord(c, noValues), FGE_BAD_ARGUMENT);
    // None of the refusals above reaches the board.
    EXPECT_TRUE(designWrites().empty());
    std::vector<std::uint64_t> expected(count, 0);
    expected[count - 1] = 9;
    EXPECT_EQ(table(c), expected);

    // Eight-byte elements would read past the table.
    std::vector<std::uint64_t> wide(2, 7);
    TableParameterValue wideRange{
        .elementType = PARAM_TYPE_INT64, .startIndex = count - 2, .count = 2, .padding12 = 0, .values = wide.data()};
    // A read with 8-byte elements is refused, and the caller's buffer keeps its 7s.
    EXPECT_EQ(getRecord(c, wideRange), FGE_BAD_ARGUMENT);
    EXPECT_EQ(wide, (std::vector<std::uint64_t>{7, 7}));

    // A refused write puts the old range back.
    failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, content(c, 0));
    EXPECT_EQ(setRange(c, count - 2, {1, 2}), injectedStatus);
    // The failed write leaves the table as the first range set it.
    EXPECT_EQ(table(c), expected);
  }
}

TEST_P(LutRangeSuite, RangeOfEntriesPutsEachEntryAtItsIndex) {
  const std::uint32_t count = lut().entryCount;
  const std::uint32_t top = lut().topValue;
  for (std::size_t c = 0; c < lut().channels.size(); ++c) {
    SCOPED_TRACE(whereChannel(c, 0));
    start();
    // Entries arrive out of index order, including the last and the first index, and each lands at
    // its own index.
    ASSERT_EQ(
        setEntries(c, 0, {{.value = 9, .index = 3}, {.value = top, .index = count - 1}, {.value = 7, .index = 0}}),
        FGE_OK);
    std::vector<DesignWrite> writes = designWrites();
    // One board write carries all three entries in the order given, with their indexes.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].name, content(c, 0));
    EXPECT_EQ(writes[0].type, PARAM_TYPE_TABLE);
    EXPECT_EQ(writes[0].elementType, PARAM_TYPE_TABLE_ENTRY);
    EXPECT_EQ(writes[0].indexes, (std::vector<std::uint32_t>{3, count - 1, 0}));
    EXPECT_EQ(writes[0].values, (std::vector<std::uint64_t>{9, top, 7}));
    std::vector<std::uint64_t> expected(count, 0);
    expected[0] = 7;
    expected[3] = 9;
    expected[count - 1] = top;
    EXPECT_EQ(table(c), expected);

    velmsim_clearLog();
    // An entry at index entryCount, or a value past the top, refuses the whole record and nothing
    // is written.
    EXPECT_EQ(setEntries(c, 0, {{.value = 1, .index = 4}, {.value = 1, .index = count}}), FGE_OUT_OF_RANGE);
    EXPECT_EQ(setEntries(c, 0, {{.value = top + 1, .index = 4}}), FGE_OUT_OF_RANGE);
    // Starting at count - 1 with two entries runs past the table and is refused, even though each
    // entry names a valid index.
    EXPECT_EQ(setEntries(c, count - 1, {{.value = 1, .index = 4}, {.value = 1, .index = 5}}), FGE_OUT_OF_RANGE);
    EXPECT_TRUE(designWrites().empty());
    EXPECT_EQ(table(c), expected);

    // A refused write puts every entry back.
    failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, content(c, 0));
    // The failed write puts entries 3 and 100 back to their earlier values.
    EXPECT_EQ(setEntries(c, 0, {{.value = 1, .index = 3}, {.value = 2, .index = 100}}), injectedStatus);
    EXPECT_EQ(table(c), expected);
  }
}

// An entry parameter that takes single entries only refuses a table record
// both ways, before anything is read or written.
using LutEntryOnlySuite = LutSuite;

TEST_P(LutEntryOnlySuite, TableRecordsAreRefusedBothWays) {
  start();
  for (std::size_t c = 0; c < lut().channels.size(); ++c) {
    SCOPED_TRACE(whereChannel(c, 0));
    // Distinct values, so a read that wrote into the buffer would show.
    std::uint32_t values[2] = {2, 1};
    TableParameterValue record{
        .elementType = PARAM_TYPE_UINT32, .startIndex = 10, .count = 2, .padding12 = 0, .values = values};
    EXPECT_EQ(setRecord(c, record), FGE_BAD_ARGUMENT);
    EXPECT_EQ(getRecord(c, record), FGE_BAD_ARGUMENT);
    EXPECT_EQ(values[0], 2u);
    EXPECT_EQ(values[1], 1u);
    TableParameterEntry entry{.value = 0xDEADBEEF, .index = 10};
    // Entry 10 still reads 0, so the refused set wrote nothing.
    ASSERT_EQ(getEntry(c, entry), FGE_OK);
    EXPECT_EQ(entry.value, 0u);
  }
  EXPECT_TRUE(designWrites().empty()) << where("table records");
}

// The suite runs for every profile with a LutProfile, and the two below split them by whether
// ranges are taken.
VELM_SUITE_OVER_PROFILES(LutSuite, [](const AppletProfile& p) { return p.lut != nullptr; });
// Range tests only where the entry parameter takes ranges.
VELM_SUITE_OVER_PROFILES(LutRangeSuite, [](const AppletProfile& p) { return p.lut != nullptr && p.lut->rangeForm; });
// Record refusal only where the entry parameter takes single entries.
VELM_SUITE_OVER_PROFILES(LutEntryOnlySuite,
                         [](const AppletProfile& p) { return p.lut != nullptr && !p.lut->rangeForm; });

}  // namespace
}  // namespace velm::test
