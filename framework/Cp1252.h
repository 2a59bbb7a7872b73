#pragma once

#include <cstdint>

namespace velm {

// The tree's texts are bytes of Windows code page 1252. Documents written for
// other programs (GenICam XML, the parameter reference) carry them as UTF-8.

// The code point of one code page 1252 byte; U+FFFD for the five bytes the
// code page leaves undefined.
constexpr char32_t cp1252CodePoint(unsigned char byte) {
  constexpr char32_t replacement = 0xFFFD;
  // Bytes 0x80..0x9F; 0 marks the undefined ones.
  constexpr char32_t high[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88..8F
      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98..9F
  };
  if (byte >= 0x80 && byte <= 0x9F) {
    const char32_t codePoint = high[byte - 0x80];
    return codePoint != 0 ? codePoint : replacement;
  }
  return byte;
}

// Appends a code point of the Basic Multilingual Plane as UTF-8.
template <typename Text>
void appendUtf8(Text& text, char32_t codePoint) {
  if (codePoint < 0x80) {
    text += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    text += static_cast<char>(0xC0 | (codePoint >> 6));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (codePoint >> 12));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace velm
