/*
 * Turns parameter data into markdown table text: numbers with at most 12 significant digits, steps
 * with a dash for zero, CP1252 strings as UTF-8, escaped plain cells and code spans, and short
 * port lists. Each function works alone and keeps no state.
 */
#include "tools/paramref/ReferenceText.h"

#include "framework/Cp1252.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace velm::paramref {

namespace {

constexpr std::string_view none = "—";

bool isWordCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Bytes from 0x80 up count as word characters, so an underscore between UTF-8 letters stays
  // unescaped.
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte >= 0x80;
}

}  // namespace

std::string limitText(double value) {
  if (value == 0.0) {
    return "0";  // -0 as well
  }
  char buffer[40];
  // Uses general format with 12 significant digits, so 0.1 gives "0.1" and 1e20 gives "1e+20". The
  // 40-byte buffer holds the sign, digits, point and exponent.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 12);
  return std::string(buffer, result.ptr);
}

std::string doubleStepText(double step) {
  if (step == 0.0) {
    return std::string(none);
  }
  // Only a finite step no larger than the double epsilon reads "any". Infinities and NaN go on to
  // limitText.
  if (std::isfinite(step) && std::fabs(step) <= DBL_EPSILON) {
    return "any";
  }
  return limitText(step);
}

std::string integerStepText(std::int64_t step) { return step == 0 ? std::string(none) : std::to_string(step); }

std::string utf8FromCp1252(const char* text) {
  std::string out;
  // A null pointer gives an empty string.
  for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
    appendUtf8(out, cp1252CodePoint(static_cast<unsigned char>(*c)));
  }
  return out;
}

std::string cellText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\':
      case '`':
      case '*':
      case '[':
      case ']':
      case '<':
      case '>':
      case '|':
        out += '\\';
        out += c;
        break;
      case '_': {
        // Inside a word an underscore is plain text to markdown.
        const bool inWord =
            i > 0 && i + 1 < text.size() && isWordCharacter(text[i - 1]) && isWordCharacter(text[i + 1]);
        if (!inWord) {
          out += '\\';
        }
        out += c;
        break;
      }
      // Line breaks become spaces, so the cell stays on one table row.
      case '\n':
      case '\r':
        out += ' ';
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string codeSpan(std::string_view text) {
  std::string body;
  bool hasBacktick = false;
  for (const char c : text) {
    // A pipe is escaped even inside a code span, so it cannot split the table cell.
    if (c == '|') {
      body += "\\|";
    } else {
      hasBacktick = hasBacktick || c == '`';
      body += c;
    }
  }
  // If the text holds a backtick, the span needs double-backtick fences with inner spaces.
  return hasBacktick ? "`` " + body + " ``" : "`" + body + "`";
}

std::string portsText(const std::vector<std::int32_t>& ports) {
  std::string list;
  // Runs of three or more consecutive ports become a range. For example, {0,1,2,3} gives "ports
  // 0–3", and {0,1,3} gives "ports 0, 1, 3".
  for (std::size_t i = 0; i < ports.size();) {
    std::size_t last = i;
    while (last + 1 < ports.size() && ports[last + 1] == ports[last] + 1) {
      ++last;
    }
    if (!list.empty()) {
      list += ", ";
    }
    if (last >= i + 2) {
      list += std::to_string(ports[i]) + "–" + std::to_string(ports[last]);
      i = last + 1;
    } else {
      list += std::to_string(ports[i]);
      ++i;
    }
  }
  return (ports.size() == 1 ? "port " : "ports ") + list;
}

}  // namespace velm::paramref
