#pragma once

// A table of FG_* parameters: name, fixed id and description, one row each.
// The kit's catalogue is one; an applet's registry (in index order, built
// from its parameter rows) is another.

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

// Two names compared up to their first difference: cheap enough for the
// compiler's step limit when every pair of a long table is compared.
constexpr bool sameName(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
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
      if (row.id == table[j].id || sameName(row.name, table[j].name)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace velm::kit
