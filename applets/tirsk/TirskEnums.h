#pragma once

// The Tirsk enumeration tables: Sablon's, without the Bayer patterns, with
// the gray output formats in place of the colour one.

#include <array>
#include <cstddef>
#include <string_view>

#include "applets/sablon/SablonEnums.h"

namespace velm::tirsk {

// Used by FG_FORMAT: 8-bit gray, then 16-bit gray.
inline constexpr EnumEntry outputFormatEntries[] = {
    kit::gray8OutputFormat[0],
    kit::gray16OutputFormat[0],
};

constexpr std::array<kit::NamedEnumTable, 16> tirskEnumTables() {
  std::array<kit::NamedEnumTable, 16> tables{};
  std::size_t count = 0;
  for (const kit::NamedEnumTable& table : sablon::enumTables) {
    const std::string_view name = table.name;
    if (name == "bayerPatternEntries") {
      continue;
    }
    tables[count] = table;
    if (name == "outputFormatEntries") {
      tables[count].entries = outputFormatEntries;
    }
    ++count;
  }
  return tables;
}

// Every table, for the table checks and Info's symbol map.
inline constexpr auto enumTables = tirskEnumTables();
static_assert(kit::areWellFormedEnumTables(enumTables));

}  // namespace velm::tirsk
