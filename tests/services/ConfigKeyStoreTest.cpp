/*
 * Checks a key store that reads INI-like files into entries keyed Section::Key when sections are
 * on, or by the bare key otherwise, which lookupValue then finds, reporting through its flag
 * whether the key exists. One table of cases drives the parsing rules; further tests cover the
 * section listings, replacing versus appending on load, the separator rule of setValue and
 * setValues, and case folding chosen before loading. Each store gets its section and case switches
 * at construction, and each case writes its file anew into a scratch directory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ScratchSupport.h"
#include "framework/ConfigKeyStore.h"

namespace {

using velm::ConfigKeyStore;
using velm::testing::ScratchDirectory;

// Writes in binary mode so carriage returns and bytes above 127 reach the parser exactly as given;
// each call with the same name overwrites the earlier file.
std::string writeFile(const ScratchDirectory& scratch, const std::string& name, const std::string& content) {
  const std::string path = (scratch.path() / name).string();
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// One parse case: the file text, the store's section and case switches, whether a later duplicate
// replaces an earlier one, the keys that must be found with their values, and keys that must not
// exist.
struct ParseCase {
  const char* name;
  std::string content;
  bool sectionsEnabled;
  bool caseSensitive;
  bool overwrite;
  std::vector<std::pair<std::string, std::string>> expected;
  // Defaults to empty so cases that expect nothing to be missing can leave it out.
  std::vector<std::string> absent = {};
};

// Worked from the first case: '[Ostrel]   # applet' loses its comment and blanks to give the
// section Ostrel, and '  Mode = On  # trailing note' gives key Mode with value On, found as
// Ostrel::Mode; the comment line and the tab-only line add nothing.
const std::vector<ParseCase> parseCases = {
    {.name = "comments and blanks are cut from headers, keys and values",
     .content = "# camera settings\n[Ostrel]   # applet\n  Mode = On  # trailing note\n\t\n",
     .sectionsEnabled = true,
     .caseSensitive = true,
     .overwrite = true,
     .expected = {{"Ostrel::Mode", "On"}}},
    {.name = "second equals sign belongs to the value",
     .content = "[S]\nGain=a=b\n",
     .sectionsEnabled = true,
     .caseSensitive = true,
     .overwrite = true,
     .expected = {{"S::Gain", "a=b"}}},
    {.name = "carriage returns dropped and last line without line end read",
     .content = "[Cam]\r\nA=1\r\nB = 2",
     .sectionsEnabled = true,
     .caseSensitive = true,
     .overwrite = true,
     .expected = {{"Cam::A", "1"}, {"Cam::B", "2"}}},
    {.name = "empty key name and empty value",
     .content = "[S]\n=v\nk=\n",
     .sectionsEnabled = true,
     .caseSensitive = true,
     .overwrite = true,
     .expected = {{"S::", "v"}, {"S::k", ""}}},
    {.name = "key lines before the first header are ignored",
     .content = "early=1\n[S]\nlate=2\n",
     .sectionsEnabled = true,
     .caseSensitive = true,
     .overwrite = true,
     .expected = {{"S::late", "2"}},
     .absent = {"early", "::early", "S::early"}},
    {.name = "two-character header is ignored and keeps the section",
     .content = "[S]\n[]\nk=1\n",
     .sectionsEnabled = true,
     .caseSensitive = true,
     .overwrite = true,
     .expected = {{"S::k", "1"}}},
    {.name = "blank header name clears the section until the next header",
     .content = "[S]\na=1\n[  ]\nb=2\n[T]\nc=3\n",
     .sectionsEnabled = true,
     .caseSensitive = true,
     .overwrite = true,
     .expected = {{"S::a", "1"}, {"T::c", "3"}},
     .absent = {"S::b", "::b", "T::b"}},
    {.name = "bracket without closing bracket is a key line",
     .content = "[S]\n[x=1\n",
     .sectionsEnabled = true,
     .caseSensitive = true,
     .overwrite = true,
     .expected = {{"S::[x", "1"}}},
    {.name = "line without equals sign is ignored",
     .content = "[S]\njustaword\nk=v\n",
     .sectionsEnabled = true,
     .caseSensitive = true,
     .overwrite = true,
     .expected = {{"S::k", "v"}},
     .absent = {"S::justaword"}},
    {.name = "duplicate key with overwrite keeps the last value",
     .content = "[S]\nk=first\nk=second\n",
     .sectionsEnabled = true,
     .caseSensitive = true,
     .overwrite = true,
     .expected = {{"S::k", "second"}}},
    {.name = "duplicate key without overwrite keeps the first value",
     .content = "[S]\nk=first\nk=second\n",
     .sectionsEnabled = true,
     .caseSensitive = true,
     .overwrite = false,
     .expected = {{"S::k", "first"}}},
    {.name = "case-insensitive store upper-cases section and key, not the value",
     .content = "[ostrel]\nMode=On\n",
     .sectionsEnabled = true,
     .caseSensitive = false,
     .overwrite = true,
     .expected = {{"OSTREL::MODE", "On"}, {"Ostrel::mode", "On"}}},
    {.name = "case-sensitive store keeps the spelling apart",
     .content = "[ostrel]\nMode=On\n",
     .sectionsEnabled = true,
     .caseSensitive = true,
     .overwrite = true,
     .expected = {{"ostrel::Mode", "On"}},
     .absent = {"OSTREL::MODE", "Ostrel::Mode"}},
    {.name = "bytes above 127 pass upper-casing unchanged",
     .content = "[s\xe9]\nk\xe9=v\xe9\n",
     .sectionsEnabled = true,
     .caseSensitive = false,
     .overwrite = true,
     .expected = {{"S\xe9::K\xe9", "v\xe9"}}},
    {.name = "without sections brackets mean nothing",
     .content = "[S]\nk=v\na::b=c\n",
     .sectionsEnabled = false,
     .caseSensitive = true,
     .overwrite = true,
     .expected = {{"k", "v"}, {"a::b", "c"}},
     .absent = {"S::k"}},
};

TEST(ConfigKeyStore, ParsesKeyFiles) {
  ScratchDirectory scratch;
  for (const auto& testCase : parseCases) {
    SCOPED_TRACE(testCase.name);
    const std::string path = writeFile(scratch, "inspect.conf", testCase.content);
    // A new store for each case, so no entries carry over.
    ConfigKeyStore store(testCase.sectionsEnabled, testCase.caseSensitive);
    // The second argument true appends, as the replace-or-append test below shows; the store is
    // still empty here, so appending and replacing give the same result.
    ASSERT_TRUE(store.loadFile(path, true, testCase.overwrite));

    for (const auto& [key, value] : testCase.expected) {
      bool found = false;
      // An expected key must come back with its exact value and set found to true.
      EXPECT_EQ(store.lookupValue(key, &found), value) << key;
      EXPECT_TRUE(found) << key;
    }
    for (const auto& key : testCase.absent) {
      // Found starts true so the check proves lookupValue clears it for an absent key; the value
      // returned is then empty.
      bool found = true;
      EXPECT_EQ(store.lookupValue(key, &found), "") << key;
      EXPECT_FALSE(found) << key;
    }
  }
}

TEST(ConfigKeyStore, ListsExactlyTheKeyNamesOfASectionSortedByteWise) {
  ScratchDirectory scratch;
  // The keys show byte order: the empty name sorts first, then B (0x42), _ (0x5F), a (0x61), b
  // (0x62); the Empty section has a header but no keys.
  const std::string path =
      writeFile(scratch, "inspect.conf", "[Ostrel]\nb=1\nB=2\na=3\n_=4\n=5\n[Other]\nz=6\n[Empty]\n");
  ConfigKeyStore store(true, true);
  ASSERT_TRUE(store.loadFile(path, true, true));
  const auto names = store.listSectionNames("Ostrel");
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), (std::vector<std::string>{"", "B", "_", "a", "b"}));
  EXPECT_EQ(store.listSectionNames("Other"), (std::set<std::string>{"z"}));
  EXPECT_EQ(store.listSectionNames("Empty"), (std::set<std::string>{}));
  // In a case-sensitive store section names are matched exactly.
  EXPECT_EQ(store.listSectionNames("OSTREL"), (std::set<std::string>{}));
  // With their values, as lookupValue gives them.
  using Section = std::map<std::string, std::string>;
  EXPECT_EQ(store.listSection("Ostrel"), (Section{{"", "5"}, {"B", "2"}, {"_", "4"}, {"a", "3"}, {"b", "1"}}));
  EXPECT_EQ(store.listSection("Other"), (Section{{"z", "6"}}));
  EXPECT_EQ(store.listSection("Empty"), Section{});

  ConfigKeyStore caseless(true, false);
  ASSERT_TRUE(caseless.loadFile(path, true, true));
  // Folded to upper case, b=1 and B=2 share the name B and the later value 2 wins since overwrite
  // is on; a becomes A, and the query ostrel is folded as well.
  EXPECT_EQ(caseless.listSectionNames("ostrel"), (std::set<std::string>{"", "B", "_", "A"}));
  EXPECT_EQ(caseless.listSection("ostrel"), (Section{{"", "5"}, {"A", "3"}, {"B", "2"}, {"_", "4"}}));

  ConfigKeyStore flat(false, true);
  ASSERT_TRUE(flat.loadFile(path, true, true));
  // Without sections the bracket lines are no headers, so no section can be listed.
  EXPECT_EQ(flat.listSectionNames("Ostrel"), (std::set<std::string>{}));
  EXPECT_EQ(flat.listSection("Ostrel"), Section{});
}

TEST(ConfigKeyStore, LoadingReplacesOrAppendsAndMissingFileChangesNothing) {
  ScratchDirectory scratch;
  const std::string first = writeFile(scratch, "first.conf", "[S]\na=1\n");
  const std::string second = writeFile(scratch, "second.conf", "[S]\nb=2\n");
  ConfigKeyStore store(true, true);
  // The second loadFile argument false replaces the store's content, true appends to it.
  ASSERT_TRUE(store.loadFile(first, false, true));

  // A missing file returns false and leaves the loaded entries in place.
  EXPECT_FALSE(store.loadFile((scratch.path() / "missing.conf").string(), false, true));
  EXPECT_EQ(store.lookupValue("S::a"), "1");

  // Appending second.conf keeps a and adds b.
  ASSERT_TRUE(store.loadFile(second, true, true));
  EXPECT_EQ(store.listSectionNames("S"), (std::set<std::string>{"a", "b"}));

  // Replacing with second.conf drops a.
  ASSERT_TRUE(store.loadFile(second, false, true));
  EXPECT_EQ(store.listSectionNames("S"), (std::set<std::string>{"b"}));

  // Replacing with an empty file still succeeds and leaves no entries.
  ASSERT_TRUE(store.loadFile(writeFile(scratch, "empty.conf", ""), false, true));
  EXPECT_EQ(store.listSectionNames("S"), (std::set<std::string>{}));
}

TEST(ConfigKeyStore, SetValueChecksTheSectionSeparator) {
  // The key is split at its first separator and both sides must be non-empty: Cam::a:: is accepted
  // as section Cam with key a::, Cam:Mode::x as section Cam:Mode with key x, while ::Mode and
  // Cam:: are rejected.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", false},         {"Mode", false},    {"::Mode", false},     {"Cam::", false},
      {"Cam::Mode", true}, {"Cam::a::", true}, {"Cam:Mode::x", true},
  };
  for (const auto& [key, accepted] : cases) {
    ConfigKeyStore store(true, true);
    EXPECT_EQ(store.setValue(key, "On"), accepted) << key;
    bool found = false;
    // A rejected key must not be stored.
    store.lookupValue(key, &found);
    EXPECT_EQ(found, accepted) << key;
  }

  // All keys at once: the malformed ones are passed over, the others stored.
  ConfigKeyStore together(true, true);
  // Cam::Mode is set first, so the batch below has to overwrite it.
  ASSERT_TRUE(together.setValue("Cam::Mode", "no"));
  std::vector<std::string> keys;
  for (const auto& [key, accepted] : cases) keys.push_back(key);
  // setValues returns false when any key is rejected, yet it still stores every accepted key, as
  // the checks below show.
  EXPECT_FALSE(together.setValues(keys, "On"));
  for (const auto& [key, accepted] : cases) {
    bool found = false;
    EXPECT_EQ(together.lookupValue(key, &found), accepted ? "On" : "") << key;
    EXPECT_EQ(found, accepted) << key;
  }
  EXPECT_TRUE(together.setValues({"Cam::x", "Cam::y"}, "1"));
  // Cam now holds both batches: Mode overwritten with On, a:: from the first batch, x and y from
  // the second.
  EXPECT_EQ(together.listSection("Cam"),
            (std::map<std::string, std::string>{{"Mode", "On"}, {"a::", "On"}, {"x", "1"}, {"y", "1"}}));

  ConfigKeyStore flat(false, true);
  // Without sections a bare key is enough; only an empty key is rejected.
  EXPECT_TRUE(flat.setValue("Mode", "On"));
  EXPECT_FALSE(flat.setValue("", "On"));
}

TEST(ConfigKeyStore, LookedUpValueStaysValidAfterTheStoreChanges) {
  ConfigKeyStore store(true, false);
  ASSERT_TRUE(store.setValue("Ostrel::Gain", "old"));
  // In a case-insensitive store OSTREL::gain finds Ostrel::Gain; the result is kept in the test's
  // own string.
  const std::string value = store.lookupValue("OSTREL::gain");
  // A differently spelt key reaches the same entry and gives it a longer value.
  ASSERT_TRUE(store.setValue("ostrel::GAIN", "a much longer replacement value than before"));
  // The string taken earlier keeps the old value.
  EXPECT_EQ(value, "old");
  EXPECT_EQ(store.lookupValue("Ostrel::Gain"), "a much longer replacement value than before");
}

TEST(ConfigKeyStore, CaseSensitivityChosenBeforeLoadingApplies) {
  ScratchDirectory scratch;
  const std::string path = writeFile(scratch, "inspect.conf", "[Ostrel]\nMode=On\n");
  ConfigKeyStore store(true, false);
  // Switching to case-sensitive after construction but before loading makes the load keep the
  // spelling.
  store.setCaseSensitive(true);
  ASSERT_TRUE(store.loadFile(path, true, true));
  EXPECT_EQ(store.listSectionNames("Ostrel"), (std::set<std::string>{"Mode"}));
  EXPECT_EQ(store.listSectionNames("OSTREL"), (std::set<std::string>{}));
}

}  // namespace
