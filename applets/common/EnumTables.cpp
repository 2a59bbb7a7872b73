/*
 * Merges every enumeration table's symbols into one name-to-value map; a symbol seen again keeps
 * its first value.
 */
#include "applets/common/EnumTables.h"

namespace velm::kit {

SymbolMap buildSymbolMap(std::span<const NamedEnumTable> tables) {
  SymbolMap symbols;
  for (const NamedEnumTable& table : tables) {
    for (const EnumEntry& entry : table.entries) {
      symbols.emplace(entry.symbolName, entry.value);
    }
  }
  return symbols;
}

}  // namespace velm::kit
