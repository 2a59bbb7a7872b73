#pragma once

// Moving values between a caller's table records and a port's stored table.
// None of them checks an index or a count: the caller has checked that the
// table holds every element addressed. Each does nothing for a null record.

#include <cstdint>

#include "velm/parameter_values.h"

namespace velm::kit {

// A pointer and the index of its slot, as the pointer helpers take it.
struct TablePointerRecord {
  void* pointer;       /* 0 */
  std::uint32_t index; /* 8 */
};

// table[entry.index] := entry.value
inline void writeTableEntry(std::uint32_t* table, const TableParameterEntry* entry) {
  if (entry != nullptr) {
    table[entry->index] = entry->value;
  }
}
// entry.value := table[entry.index]
inline void readTableEntry(const std::uint32_t* table, TableParameterEntry* entry) {
  if (entry != nullptr) {
    entry->value = table[entry->index];
  }
}
// table[start + i] := values[i] for i below count, in four-byte elements for
// element types 1 and 2 and in eight-byte elements (the table addressed in
// eight-byte units) for 3, 4 and 5; any other element type copies nothing.
// The index is summed in unsigned 32-bit arithmetic.
void writeTableRange(void* table, const TableParameterValue* range);
// values[i] := table[start + i], with the same element types.
void readTableRange(const void* table, TableParameterValue* range);
void writeTablePointer(void** table, const TablePointerRecord* record);
void readTablePointer(void* const* table, TablePointerRecord* record);

}  // namespace velm::kit
