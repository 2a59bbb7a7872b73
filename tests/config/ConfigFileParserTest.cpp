// The configuration file parser: number texts, key lookups and line handling.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "framework/ConfigFileParser.h"
#include "tests/support/WholeFile.h"

namespace {

using config_test::ScratchFolder;
using velm::Fg_ConfigFileParser;
using velm::test::readWholeFile;

using ConfigFileParser = ScratchFolder;

// Each write adds one "key=text;" line ending in CR LF. The expected texts show doubles at twelve
// significant digits, with an exponent of at least three digits wherever the exponent form is
// chosen.
TEST_F(ConfigFileParser, NumbersAreWrittenAsTheirFixedTexts) {
  struct DoubleCase {
    double value;
    const char* text;
  };
  // The exponent form is chosen below 1e-4 and from 13 digits up. 0.0001 stays "0.0001", but
  // 0.00001 becomes "1e-005". 123456789012 has twelve digits and stays fixed, while 1234567890123
  // has thirteen and becomes "1.23456789012e+012".
  const std::vector<DoubleCase> doubles = {
      {8.0, "8"},
      {0.01455191522836685, "0.0145519152284"},
      {0.00001, "1e-005"},
      {1.0 / 3.0, "0.333333333333"},
      {-2.5, "-2.5"},
      {0.0001, "0.0001"},
      {123456789012.0, "123456789012"},
      {1234567890123.0, "1.23456789012e+012"},
      {1e20, "1e+020"},
      {1e-300, "1e-300"},
      {0.0, "0"},
  };
  const std::string path = pathOf("numbers.mcf");
  // The parser is made with no file and then given its path by setSaveFile. Nothing reaches that
  // path before commitSaveFile, as the abandoned-save test below shows.
  Fg_ConfigFileParser parser(nullptr, nullptr, false);
  ASSERT_TRUE(parser.setSaveFile(path.c_str()));
  std::string expected;
  for (const DoubleCase& c : doubles) {
    parser.wrtiteConfigFileDoubleKey("D", c.value);
    expected += std::string("D=") + c.text + ";\r\n";
  }
  // 4294967294u cast to int32 wraps to -2, so the line reads "I=-2", not the unsigned text.
  parser.writeConfigFileIntKey("I", static_cast<std::int32_t>(4294967294u));
  parser.writeConfigFileIntKey("I", std::numeric_limits<std::int32_t>::min());
  parser.writeConfigFileUInt64Key("U", 18446744073709551615ull);
  parser.writeConfigFileValue("V", "plain");
  // writeConfigFile puts its text in single quotes; writeConfigFileValue writes it bare.
  parser.writeConfigFile("Q", "quoted text");
  // Port index 0 is "A", so 3 gives "[Port D]", after an empty line.
  parser.writePortSection(3);
  expected += "I=-2;\r\nI=-2147483648;\r\nU=18446744073709551615;\r\nV=plain;\r\nQ='quoted text';\r\n\r\n[Port D]\r\n";
  EXPECT_TRUE(parser.commitSaveFile());
  // No header was written, so the file holds only these lines, byte for byte.
  EXPECT_EQ(readWholeFile(path), expected);
}

// getIntValue and getDoubleValue return 0 for every case here, including texts with no digits.
// Only the value written tells the cases apart.
TEST(ConfigFileNumbers, TextsReadAsTheRuntimeReadsThemInTheCLocale) {
  struct IntCase {
    const char* text;
    std::int32_t value;
  };
  for (const IntCase& c : std::vector<IntCase>{{"42", 42},
                                               {" \t-17;", -17},
                                               {"+8", 8},
                                               {"12abc", 12},
                                               {"abc", 0},
                                               {"", 0},
                                               {"0x10", 0},
                                               {"2147483648", 2147483647},
                                               {"-2147483649", -2147483647 - 1}}) {
    // The value starts at 99, so each case proves what the read writes. "abc" and "" leave 0, so a
    // 32-bit read always writes. Leading blanks are skipped and trailing text is ignored. "0x10"
    // stops at the "x". Out-of-range texts clamp to INT32_MAX and INT32_MIN.
    std::int32_t value = 99;
    EXPECT_EQ(Fg_ConfigFileParser::getIntValue(c.text, value), 0);
    EXPECT_EQ(value, c.value) << c.text;
  }

  struct UInt64Case {
    const char* text;
    std::uint64_t value;
  };
  for (const UInt64Case& c : std::vector<UInt64Case>{{"18446744073709551615", 18446744073709551615ull},
                                                     {" 5 ", 5},
                                                     {"18446744073709551616", 18446744073709551615ull},
                                                     {"-1", 18446744073709551615ull},
                                                     {"abc", 77},
                                                     {"", 77}}) {
    // Unlike the 32-bit read, "abc" and "" leave 77 untouched. "-1" wraps to 18446744073709551615,
    // and one past that maximum clamps to it.
    std::uint64_t value = 77;
    EXPECT_EQ(Fg_ConfigFileParser::getIntValue(c.text, value), 0);
    EXPECT_EQ(value, c.value) << c.text;
  }

  struct DoubleCase {
    const char* text;
    double value;
  };
  const double infinity = std::numeric_limits<double>::infinity();
  for (const DoubleCase& c : std::vector<DoubleCase>{{"1e-005", 0.00001},
                                                     {" 2.5 ", 2.5},
                                                     {"0.333333333333", 0.333333333333},
                                                     {"-8", -8.0},
                                                     {"+.5", 0.5},
                                                     {"1,5", 1.0},
                                                     {"abc", 0.0},
                                                     {"--1", 0.0},
                                                     {"0x1p3", 8.0},
                                                     {"1e999", infinity},
                                                     {"-1e999", -infinity},
                                                     {"1e-999", 0.0},
                                                     {"100000e-999", 0.0}}) {
    // "1,5" stops at the comma and gives 1.0, since only a point is read. "0x1p3" is a hexadecimal
    // float, 1 times 2^3 = 8. Overflow gives a signed infinity, and underflow gives 0: 100000e-999
    // is 1e-994, which gives 0.
    double value = 99.0;
    EXPECT_EQ(Fg_ConfigFileParser::getDoubleValue(c.text, value), 0);
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST_F(ConfigFileParser, KeysAreFoundByTheirLineFormInTheirOwnOrALaterSection) {
  const std::string longName(300, 'x');
  const std::string path = pathOf("lookup.mcf");
  // Port A ends with FG_TRIGGERIN_DOWNSCALE=4. Port B's title is indented by two spaces and still
  // opens port B. FG_LONG's quoted text holds a line-like "FG_INJECTED=1;", and FG_LAST has no
  // value and no line end.
  writeBytes(path,
             "[Kamerasektion]\r\n\r\nHersteller='Velmora GmbH';\r\nTyp='Ostrel';\r\nLoadAppletId=0;\r\nLonely\r\n"
             "\r\n[Port A]\r\n"
             "FG_TRIGGERIN_DOWNSCALE_PHASE=3;\r\n"
             "FG_NUMBER= 17 ;\r\n"
             "FG_NAME=' spaced name ';\r\n"
             "FG_CUT='a;b';\r\n"
             "FG_EMPTY='';\r\n"
             "FG_FILE='[Port B]';\r\n"
             "FG_TRIGGERIN_DOWNSCALE=4;\r\n"
             "\r\n  [Port B]\r\n"
             "FG_TRIGGERIN_DOWNSCALE=5;\r\n"
             "FG_ONLY_LATER=9;\r\n"
             "FG_WORD=Error;\r\n"
             "FG_LONG='" +
                 longName +
                 "FG_INJECTED=1;';\r\n"
                 "FG_LAST=");
  Fg_ConfigFileParser parser(nullptr, path.c_str(), true);
  ASSERT_TRUE(parser.isOpen());

  struct IntCase {
    std::int32_t port;
    const char* key;
    std::int32_t result;
    std::int32_t value;
  };
  // A section's title counts only where it opens a line: the file name in
  // port A that holds "[Port B]" is no start of port B.
  for (const IntCase& c : std::vector<IntCase>{{0, "FG_TRIGGERIN_DOWNSCALE", 0, 4},
                                               {1, "FG_TRIGGERIN_DOWNSCALE", 0, 5},
                                               {0, "FG_TRIGGERIN_DOWNSCALE_PHASE", 0, 3},
                                               {1, "FG_TRIGGERIN_DOWNSCALE_PHASE", -1, -4},
                                               {0, "FG_ONLY_LATER", 0, 9},
                                               {0, "FG_NUMBER", 0, 17},
                                               {1, "FG_WORD", -1, -4},
                                               {1, "FG_INJECTED", -1, -4},
                                               {2, "FG_NUMBER", -1, -4},
                                               {0, "", -1, -4}}) {
    std::int32_t value = -4;
    EXPECT_EQ(parser.parsePortIntKey(c.port, c.key, value), c.result) << c.key << " port " << c.port;
    EXPECT_EQ(value, c.value) << c.key << " port " << c.port;
  }

  struct TextCase {
    std::int32_t port;
    const char* key;
    std::int32_t result;
    std::string value;
  };
  // A quoted text keeps its blanks and brackets but ends at the first ';' ("a;b" gives "a"). A
  // missing key gives -8000 and sets the value to "Error".
  for (const TextCase& c : std::vector<TextCase>{{0, "FG_NAME", 0, " spaced name "},
                                                 {0, "FG_FILE", 0, "[Port B]"},
                                                 {0, "FG_CUT", 0, "a"},
                                                 {0, "FG_EMPTY", 0, ""},
                                                 {1, "FG_LONG", 0, longName + "FG_INJECTED"},
                                                 {1, "FG_LAST", 0, ""},
                                                 {1, "FG_MISSING", -8000, "Error"}}) {
    std::string value = "before";
    EXPECT_EQ(parser.parsePortKey(c.port, c.key, value), c.result) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }

  struct HeaderCase {
    const char* key;
    std::int32_t result;
    std::string value;
  };
  // Quotes are stripped, but a bare value keeps its ';' ("0;"). A line without '=' gives an empty
  // text. The key is found inside a longer line anywhere in the file: "DOWNSCALE_PHASE" hits the
  // port-A line.
  for (const HeaderCase& c : std::vector<HeaderCase>{{"Hersteller", 0, "Velmora GmbH"},
                                                     {"Typ", 0, "Ostrel"},
                                                     {"LoadAppletId", 0, "0;"},
                                                     {"Lonely", 0, ""},
                                                     {"DOWNSCALE_PHASE", 0, "3;"},
                                                     {"Absent", -8000, "Error"}}) {
    std::string value = "before";
    EXPECT_EQ(parser.parseKeyFromLine(c.key, value), c.result) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
}

// Lines end in CR LF or LF alone, the last one maybe in nothing; only the CR
// right before a LF belongs to the line end, any other CR is text.
TEST_F(ConfigFileParser, EveryFormOfLineEndGivesTheSameLines) {
  struct Case {
    const char* what;
    std::string bytes;
    std::int32_t headerResult;
    std::int32_t activePort;
    std::string a;
    std::string b;
  };
  const std::vector<Case> cases = {
      {"CR LF", "[Kamerasektion]\r\nAktivePort=2;\r\n\r\n[Port A]\r\nFG_A=1;\r\nFG_B='x';\r\n", 0, 2, "1", "x"},
      {"LF", "[Kamerasektion]\nAktivePort=2;\n\n[Port A]\nFG_A=1;\nFG_B='x';\n", 0, 2, "1", "x"},
      {"mixed, last line without its end", "[Kamerasektion]\nAktivePort=2;\r\n\n[Port A]\r\nFG_A=1;\nFG_B='x'", 0, 2,
       "1", "x"},
      {"CR before CR LF", "[Kamerasektion]\r\r\nAktivePort=2;\r\n[Port A]\r\r\nFG_A=1\r\r\nFG_B='x\ry';\r\n", -1, -4,
       "1\r", "x\ry"},
      {"CR alone", "[Kamerasektion]\rAktivePort=2;\r[Port A]\rFG_A=1;\r", -1, -4, "Error", "Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = pathOf("ends.mcf");
    writeBytes(path, c.bytes);
    Fg_ConfigFileParser parser(nullptr, path.c_str(), true);
    ASSERT_TRUE(parser.isOpen());
    std::int32_t activePort = -4;
    // After "[Kamerasektion]\r\r\n" the title line keeps a CR, so the header lookup fails. The
    // port-A lookups still succeed, with "1\r" and "x\ry". With CR alone the file is one line, so
    // both port lookups give "Error".
    EXPECT_EQ(parser.parseIntKeyFromHeader("AktivePort", activePort), c.headerResult);
    EXPECT_EQ(activePort, c.activePort);
    std::string value;
    // The same string takes both lookups; each one overwrites it, with "Error" where the key is
    // missing.
    parser.parsePortKey(0, "FG_A", value);
    EXPECT_EQ(value, c.a);
    parser.parsePortKey(0, "FG_B", value);
    EXPECT_EQ(value, c.b);
  }
}

// Whatever the order of the lookups, each finds the first line of its key
// after its section's title: FG_X right after FG_Y in port A is the second
// FG_X of the port, not the one a lookup gives.
TEST_F(ConfigFileParser, KeysAskedForInAnyOrderGiveTheFirstLineAfterTheTitle) {
  const std::string path = pathOf("order.mcf");
  writeBytes(path,
             "[Port A]\r\nFG_X=1;\r\nFG_Y=2;\r\nFG_X=3;\r\nFG_Z=4;\r\n"
             "[Port B]\r\nFG_Y=5;\r\nFG_X=6;\r\nFG_Z=7;\r\n");
  Fg_ConfigFileParser parser(nullptr, path.c_str(), true);
  ASSERT_TRUE(parser.isOpen());
  struct Lookup {
    std::int32_t port;
    const char* key;
    std::int32_t result;
    const char* value;
  };
  // A repeated FG_X in port A must give 1, not the 3 after FG_Y. FG_W missing in port B must not
  // change the port-A lookups after it.
  for (const Lookup& c : std::vector<Lookup>{{0, "FG_Y", 0, "2"},
                                             {0, "FG_X", 0, "1"},
                                             {0, "FG_Z", 0, "4"},
                                             {1, "FG_X", 0, "6"},
                                             {1, "FG_Z", 0, "7"},
                                             {0, "FG_X", 0, "1"},
                                             {1, "FG_Y", 0, "5"},
                                             {1, "FG_W", -8000, "Error"},
                                             {0, "FG_Z", 0, "4"},
                                             {0, "FG_Y", 0, "2"}}) {
    std::string value;
    EXPECT_EQ(parser.parsePortKey(c.port, c.key, value), c.result) << c.key << " port " << c.port;
    EXPECT_EQ(value, c.value) << c.key << " port " << c.port;
  }
}

// A file opened for reading takes no lines; its keys stay those read.
TEST_F(ConfigFileParser, FileOpenedForReadingTakesNoWrites) {
  const std::string path = pathOf("read.mcf");
  writeBytes(path, "[Port A]\r\nFG_WIDTH=1;\r\n");
  Fg_ConfigFileParser parser(nullptr, path.c_str(), true);
  ASSERT_TRUE(parser.isOpen());
  // Writing to a parser opened for reading is refused and flagged. The refused line is not added
  // to the keys read either, so FG_HEIGHT then gives -1.
  parser.writeConfigFileIntKey("FG_HEIGHT", 2);
  EXPECT_TRUE(parser.writeFailed());
  std::int32_t value = 0;
  EXPECT_EQ(parser.parsePortIntKey(0, "FG_WIDTH", value), 0);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(parser.parsePortIntKey(0, "FG_HEIGHT", value), -1);
  EXPECT_EQ(readWholeFile(path), "[Port A]\r\nFG_WIDTH=1;\r\n");
}

TEST_F(ConfigFileParser, FileTypeAndExistenceChecks) {
  writeBytes(pathOf("a.mcf"), "x");
  // The check is case-sensitive, and ".mcf" counts anywhere in the name ("a.mcf.bak" passes). A
  // folder is no existing file, and null gives false for both checks.
  EXPECT_TRUE(Fg_ConfigFileParser::checkFileType("/some/where/a.mcf"));
  EXPECT_TRUE(Fg_ConfigFileParser::checkFileType("a.mcf.bak"));
  EXPECT_FALSE(Fg_ConfigFileParser::checkFileType("a.MCF"));
  EXPECT_FALSE(Fg_ConfigFileParser::checkFileType(nullptr));
  EXPECT_TRUE(Fg_ConfigFileParser::checkFileExist(pathOf("a.mcf").c_str()));
  EXPECT_FALSE(Fg_ConfigFileParser::checkFileExist(pathOf("b.mcf").c_str()));
  EXPECT_FALSE(Fg_ConfigFileParser::checkFileExist(folder.string().c_str()));
  EXPECT_FALSE(Fg_ConfigFileParser::checkFileExist(nullptr));
}

TEST_F(ConfigFileParser, FileOpenedForWritingTakesNewLinesAtItsEnd) {
  const std::string path = pathOf("update.mcf");
  writeBytes(path, "[Port A]\r\nFG_WIDTH=1;\r\n");
  {
    // Opened with a path and false, the parser reads the file's keys and also takes new lines.
    // FG_HEIGHT is found at once and reaches the file, after the existing lines, once the parser
    // goes out of scope.
    Fg_ConfigFileParser parser(nullptr, path.c_str(), false);
    std::int32_t value = 0;
    EXPECT_EQ(parser.parsePortIntKey(0, "FG_WIDTH", value), 0);
    parser.writeConfigFileIntKey("FG_HEIGHT", 2);
    EXPECT_EQ(parser.parsePortIntKey(0, "FG_HEIGHT", value), 0);
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(parser.writeFailed());
  }
  EXPECT_EQ(readWholeFile(path), "[Port A]\r\nFG_WIDTH=1;\r\nFG_HEIGHT=2;\r\n");
}

TEST_F(ConfigFileParser, SaveFileThatIsNeverCommittedLeavesNothingBehind) {
  const std::string path = pathOf("abandoned.mcf");
  {
    Fg_ConfigFileParser parser(nullptr, nullptr, false);
    ASSERT_TRUE(parser.setSaveFile(path.c_str()));
    parser.writeConfigFileHeader();
  }
  // Without commitSaveFile nothing stays in the folder, neither the target nor any file of the
  // save's own.
  EXPECT_EQ(entriesInFolder(), 0u);
}

}  // namespace
