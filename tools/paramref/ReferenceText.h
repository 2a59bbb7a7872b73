#pragma once

// How the parameter reference writes what a node holds: numbers as a person
// reads them, tree texts (Windows code page 1252) as UTF-8, and table cells
// that markdown leaves as they are. Everything here is independent of the
// process's locale, so that two runs anywhere write the same bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velm::paramref {

// A double limit in at most 12 significant digits, general notation
// (122.49999999999999 reads 122.5, 62500000 stays 62500000).
std::string limitText(double value);

// A double step: "any" for a step of the double epsilon or finer (the trees'
// way of saying the value is continuous), "—" for none, else as a limit.
std::string doubleStepText(double step);

// An integer step: "—" for none.
std::string integerStepText(std::int64_t step);

// A tree text (code page 1252) as UTF-8; bytes the code page leaves
// undefined become U+FFFD. A null text is empty.
std::string utf8FromCp1252(const char* text);

// Text for a table cell: backslash, backtick, asterisk, brackets, angle
// brackets and the bar are escaped, an underscore too where it could start
// or end emphasis; line breaks become blanks.
std::string cellText(std::string_view text);

// Text inside a code span of a table cell: a backtick cannot be escaped
// there, so the span is widened around it; the bar is escaped.
std::string codeSpan(std::string_view text);

// The ports as a reader names them: "port 0", "ports 1–3", "ports 0, 2".
std::string portsText(const std::vector<std::int32_t>& ports);

}  // namespace velm::paramref
