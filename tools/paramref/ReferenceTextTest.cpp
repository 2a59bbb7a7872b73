// What the parameter reference writes for the values the applets' trees
// hold: the text a reader sees, written out by hand.

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/paramref/ReferenceText.h"

namespace velm::paramref {
namespace {

// Checks each text function of the parameter reference against output written by hand, comparing
// bytes exactly so that rounding, escaping and encoding all show. Limits are a parameterised suite
// with one named case per value. Double and integer steps, code page texts, table cells, code
// spans and port lists each run a table of cases in a loop. One test switches the process locale
// to a decimal comma and restores it before checking.
struct NumberCase {
  const char* what;
  double value;
  const char* text;
};

class LimitText : public ::testing::TestWithParam<NumberCase> {};

// Exact string equality catches any difference in digits, signs or exponent form, such as "-0" for
// negative zero.
TEST_P(LimitText, TwelveSignificantDigits) { EXPECT_EQ(limitText(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Limits, LimitText,
                         ::testing::Values(NumberCase{"just below a half", 122.49999999999999, "122.5"},
                                           NumberCase{"whole", 62500000.0, "62500000"},
                                           NumberCase{"fraction", 0.096, "0.096"},
                                           NumberCase{"one ulp below 62500000 / 2^32",
                                                      std::bit_cast<double>(0x3F8DCD64FFFFFFFFull), "0.0145519152284"},
                                           NumberCase{"negative zero", -0.0, "0"}, NumberCase{"negative", -3.5, "-3.5"},
                                           NumberCase{"above twelve digits", 1e15, "1e+15"},
                                           NumberCase{"largest 12-digit whole number", 999999999999.0, "999999999999"}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so each
                           // other character becomes an underscore ("negative zero" gives
                           // "negative_zero"); the cast keeps std::isalnum from receiving a
                           // negative char.
                           std::string name = info.param.what;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(StepText, DoubleStepsAsAReaderSeesThem) {
  // The cases sit on both sides of the epsilon: twice the epsilon is written as a limit,
  // 4.44089209850 at twelve digits, with the trailing zero dropped to give "4.4408920985e-16".
  const NumberCase cases[] = {
      {"the double epsilon", 2.220446049250313e-16, "any"},
      {"finer than the epsilon", 1e-300, "any"},
      {"none", 0.0, "—"},
      {"debounce step", 0.048, "0.048"},
      {"tick", 0.016, "0.016"},
      {"whole", 1.0, "1"},
      {"just above the epsilon", 4.440892098500626e-16, "4.4408920985e-16"},
  };
  for (const auto& c : cases) {
    // The loop gives no per-case test name, so the description labels a failure.
    EXPECT_EQ(doubleStepText(c.value), c.text) << c.what;
  }
  // An integer step of zero means none.
  EXPECT_EQ(integerStepText(0), "—");
  EXPECT_EQ(integerStepText(4), "4");
}

TEST(LimitText, IndependentOfTheLocale) {
  // A locale with a decimal comma must not reach the reference.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    // Machines without this locale installed skip rather than fail.
    GTEST_SKIP() << "no de_DE.UTF-8 locale";
  }
  const std::string limit = limitText(0.5);
  const std::string step = doubleStepText(0.016);
  // Restored before the checks, so later tests run in the original locale whatever these results
  // are.
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_EQ(limit, "0.5");
  EXPECT_EQ(step, "0.016");
}

TEST(Utf8FromCp1252, TreeTextsBecomeUtf8) {
  const struct {
    const char* text;
    const char* utf8;
  } cases[] = {
      {"\xB5s", "\xC2\xB5s"},    // the microseconds unit
      {"\x80", "\xE2\x82\xAC"},  // euro sign
      {"\x81", "\xEF\xBF\xBD"},  // undefined in the code page
      {"\xFC", "\xC3\xBC"},      // u with diaeresis
      {"pixel", "pixel"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8FromCp1252(c.text), c.utf8) << c.text;
  }
  EXPECT_EQ(utf8FromCp1252(nullptr), "");
}

TEST(CellText, MarkdownLeavesTheTextAsItIs) {
  const struct {
    const char* text;
    const char* cell;
  } cases[] = {
      {"Width", "Width"},          {"FG_DIGIO_OUTPUT", "FG_DIGIO_OUTPUT"},  // inside a word: plain
      {"_x_", "\\_x\\_"},          {"a | b", "a \\| b"},
      {"<b>", "\\<b\\>"},          {"*.lut", "\\*.lut"},
      {"[1]", "\\[1\\]"},          {"a\\b", "a\\\\b"},
      {"two\nlines", "two lines"},
  };
  for (const auto& c : cases) {
    // "FG_DIGIO_OUTPUT" keeps its underscores because they sit inside a word; "_x_" has them at
    // the edges, so they are escaped.
    EXPECT_EQ(cellText(c.text), c.cell) << c.text;
  }
}

TEST(CodeSpan, BarsAndBackticks) {
  EXPECT_EQ(codeSpan("FG_WIDTH"), "`FG_WIDTH`");
  EXPECT_EQ(codeSpan("*.lut"), "`*.lut`");
  EXPECT_EQ(codeSpan("a|b"), "`a\\|b`");
  // A backtick inside widens the delimiters to two backticks, with blanks between them and the
  // text.
  EXPECT_EQ(codeSpan("a`b"), "`` a`b ``");
}

TEST(PortsText, RunsAndGaps) {
  const struct {
    std::vector<std::int32_t> ports;
    const char* text;
  } cases[] = {
      {{0}, "port 0"},        {{1, 2, 3}, "ports 1–3"},    {{0, 1}, "ports 0, 1"},
      {{0, 2}, "ports 0, 2"}, {{0, 1, 2, 3}, "ports 0–3"}, {{0, 2, 3}, "ports 0, 2, 3"},
  };
  for (const auto& c : cases) {
    // Only runs of three or more ports become a dash range; two adjacent ports stay a list ("ports
    // 0, 1").
    EXPECT_EQ(portsText(c.ports), c.text);
  }
}

}  // namespace
}  // namespace velm::paramref
