#pragma once

// Enumeration tables of an applet: constant arrays of EnumEntry rows (display
// name, value, symbol) in display order. A table's rows become the entries of
// its enumeration node, the setter accepts exactly its values, and Info
// answers the value of each symbol.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "velm/ParameterNode.h"

namespace velm::kit {

using EnumTable = std::span<const EnumEntry>;

// A table with the name the applet gives it, for checks and for the symbol map.
struct NamedEnumTable {
  const char* name;
  EnumTable entries;
};

constexpr bool enumTableHasValue(EnumTable table, std::int32_t value) {
  for (const EnumEntry& entry : table) {
    if (entry.value == value) {
      return true;
    }
  }
  return false;
}

// Rows complete, no value or symbol twice within one table, and a symbol that
// stands in several tables has the same value in all of them (the symbol map
// holds it once).
constexpr bool areWellFormedEnumTables(std::span<const NamedEnumTable> tables) {
  for (const NamedEnumTable& table : tables) {
    if (table.name == nullptr || table.entries.empty()) {
      return false;
    }
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
      const EnumEntry& entry = table.entries[i];
      if (entry.displayName == nullptr || entry.symbolName == nullptr) {
        return false;
      }
      for (std::size_t j = i + 1; j < table.entries.size(); ++j) {
        if (entry.value == table.entries[j].value ||
            std::string_view(entry.symbolName) == table.entries[j].symbolName) {
          return false;
        }
      }
      for (const NamedEnumTable& other : tables) {
        for (const EnumEntry& otherEntry : other.entries) {
          if (otherEntry.symbolName != nullptr && std::string_view(entry.symbolName) == otherEntry.symbolName &&
              entry.value != otherEntry.value) {
            return false;
          }
        }
      }
    }
  }
  return true;
}

// Symbol name to value, compared byte for byte with case.
using SymbolMap = std::map<std::string, std::int32_t, std::less<>>;

// Every symbol of the tables with its value, each symbol once.
SymbolMap buildSymbolMap(std::span<const NamedEnumTable> tables);

}  // namespace velm::kit
