#pragma once

// The FG_* parameter table of an applet: one row per parameter, in index
// order, with its name, its fixed id and its description. An applet keeps it
// as constexpr data; the registry and every later table refer to it.

#include <cstdint>
#include <span>
#include <string_view>

namespace velm::kit {

struct FgParameterRow {
  const char* name;
  // The same id for the same name in every applet: a binary interface.
  std::int32_t id;
  // Answered by the description query; may be empty, never null.
  const char* description;
};

// The id of a name of the table, resolved while compiling: a name that is not
// in the table does not compile. Lets code name a parameter instead of
// repeating its number.
consteval std::int32_t fgParameterId(std::span<const FgParameterRow> table, std::string_view name) {
  for (const FgParameterRow& row : table) {
    if (name == row.name) {
      return row.id;
    }
  }
  throw "no such FG_* parameter in the table";
}

// Every FG_* id lies below the register range; no name or id repeats; every
// name and description is present.
constexpr bool isWellFormedParameterTable(std::span<const FgParameterRow> table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    const FgParameterRow& row = table[i];
    if (row.name == nullptr || row.description == nullptr || row.id < 0 || row.id >= 1000000) {
      return false;
    }
    for (std::size_t j = i + 1; j < table.size(); ++j) {
      if (row.id == table[j].id || std::string_view(row.name) == table[j].name) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace velm::kit
