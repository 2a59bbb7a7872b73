/*
 * Copies table elements between caller records and a stored table, as ranges or as pointer slots.
 * A range's element size follows its element type; an unknown type copies nothing.
 */
#include "applets/common/TableHelpers.h"

#include <cstring>

namespace velm::kit {

namespace {

// Bytes of one element of a table form; 0 for an element type that copies
// nothing.
std::size_t elementSize(std::int32_t elementType) {
  switch (elementType) {
    case PARAM_TYPE_INT32:
    case PARAM_TYPE_UINT32:
      return 4;
    case PARAM_TYPE_INT64:
    case PARAM_TYPE_UINT64:
    case PARAM_TYPE_DOUBLE:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

void writeTableRange(void* table, const TableParameterValue* range) {
  if (range == nullptr) {
    return;
  }
  // A size of 0 stops the loop before any copy, whatever the count.
  const std::size_t size = elementSize(range->elementType);
  auto* bytes = static_cast<unsigned char*>(table);
  const auto* values = static_cast<const unsigned char*>(range->values);
  for (std::uint32_t i = 0; size != 0 && i < range->count; ++i) {
    const std::uint32_t index = range->startIndex + i;
    // The byte offset is computed in size_t: startIndex 3 with eight-byte elements starts at byte
    // 24, and value i comes from byte 8i of the record's values.
    std::memcpy(bytes + std::size_t{index} * size, values + std::size_t{i} * size, size);
  }
}

void readTableRange(const void* table, TableParameterValue* range) {
  if (range == nullptr) {
    return;
  }
  const std::size_t size = elementSize(range->elementType);
  const auto* bytes = static_cast<const unsigned char*>(table);
  auto* values = static_cast<unsigned char*>(range->values);
  for (std::uint32_t i = 0; size != 0 && i < range->count; ++i) {
    const std::uint32_t index = range->startIndex + i;
    // The same offsets as the write, with the copy's direction reversed.
    std::memcpy(values + std::size_t{i} * size, bytes + std::size_t{index} * size, size);
  }
}

void writeTablePointer(void** table, const TablePointerRecord* record) {
  if (record != nullptr) {
    // The index counts pointer slots, not bytes.
    table[record->index] = record->pointer;
  }
}

void readTablePointer(void* const* table, TablePointerRecord* record) {
  if (record != nullptr) {
    record->pointer = table[record->index];
  }
}

}  // namespace velm::kit
