#pragma once

// Set and get by parameter id for the FG_* parameters of an applet layer. The
// layer's id table is data: one row per id with the form in which the value
// is taken (four bytes, a double, a text, or the raw pointer with the type
// for the table forms) and the setter, and the getter or the cached field
// that answers a get. The value is read and written in the parameter's own
// kind whatever type the caller names; the type only reaches the raw forms
// and velmsdk5. An id without a row is refused as unknown; a row without a
// setter is read-only.
//
// A Layer supplies: `Cache` (its per-port record), `Cache& cache(port)`,
// `std::int32_t portOfDma(std::uint32_t dma)` (throws for a DMA index without
// a port) and `void forwardToSdk(id, value, dma, type)` for the ids velmsdk5
// answers itself.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::kit {

// A member function of the layer named in a row, or none. Whether a row
// names one is kept beside the pointer: a function's address compared with
// null is not a constant where null checks are instrumented.
template <typename Function>
struct Handler {
  Function function = nullptr;
  bool present = false;

  constexpr Handler() = default;
  constexpr Handler(Function named) : function(named), present(true) {}
};

template <typename Layer>
struct DispatchRow {
  using Cache = typename Layer::Cache;

  std::int32_t id;

  // Set: at most one; none makes the parameter read-only (FGE_UNAVAILABLE,
  // the value is not read).
  Handler<void (Layer::*)(std::int32_t port, std::uint32_t value, bool throwOnError)> setUInt32 = {};
  Handler<void (Layer::*)(std::int32_t port, double value, bool throwOnError)> setDouble = {};
  Handler<void (Layer::*)(std::int32_t port, const char* value, bool throwOnError)> setText = {};
  Handler<void (Layer::*)(std::int32_t port, const void* value, std::int32_t type, bool throwOnError)> setRaw = {};

  // Get: exactly one.
  std::uint32_t Cache::*cachedUInt32 = nullptr;
  double Cache::*cachedDouble = nullptr;
  std::optional<std::uint32_t> constantUInt32 = std::nullopt;
  Handler<void (Layer::*)(std::int32_t port, std::uint32_t* out)> getUInt32 = {};
  Handler<void (Layer::*)(std::int32_t port, double* out)> getDouble = {};
  Handler<void (Layer::*)(std::int32_t port, char* out)> getText = {};
  Handler<void (Layer::*)(std::int32_t port, void* out, std::int32_t type)> getRaw = {};
  // velmsdk5 answers with the caller's DMA index and type, unchanged.
  bool answeredBySdk = false;

  constexpr int setterCount() const {
    return setUInt32.present + setDouble.present + setText.present + setRaw.present;
  }
  constexpr int getterCount() const {
    return (cachedUInt32 != nullptr) + (cachedDouble != nullptr) + constantUInt32.has_value() + getUInt32.present +
           getDouble.present + getText.present + getRaw.present + answeredBySdk;
  }
};

// Ids strictly ascending (so a lookup is a binary search), below the register
// range, each row with one way to answer a get and at most one setter, and
// no setter on an id that velmsdk5 answers.
template <typename Layer>
constexpr bool isWellFormedDispatchTable(std::span<const DispatchRow<Layer>> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const DispatchRow<Layer>& row = rows[i];
    if (row.id < 0 || row.id >= 1000000 || row.getterCount() != 1 || row.setterCount() > 1 ||
        (row.answeredBySdk && row.setterCount() != 0)) {
      return false;
    }
    if (i > 0 && rows[i - 1].id >= row.id) {
      return false;
    }
  }
  return true;
}

template <typename Layer>
const DispatchRow<Layer>* findDispatchRow(std::span<const DispatchRow<Layer>> rows, std::int32_t id) {
  const auto row = std::lower_bound(rows.begin(), rows.end(), id,
                                    [](const DispatchRow<Layer>& r, std::int32_t wanted) { return r.id < wanted; });
  return row != rows.end() && row->id == id ? &*row : nullptr;
}

// A layer's table with its ids hashed, for the lookup that every set and get
// makes: one or two probes into a small array instead of a binary search
// over large rows. Built once when the layer is made.
template <typename Layer>
class DispatchIndex {
 public:
  explicit DispatchIndex(std::span<const DispatchRow<Layer>> table) : rows(table) {
    // At most half full, so that a probe sequence stays short and ends at an
    // empty slot for an unknown id.
    std::size_t size = 16;
    while (size < 2 * rows.size()) {
      size *= 2;
    }
    slots.assign(size, Slot{});
    mask = static_cast<std::uint32_t>(size - 1);
    for (std::size_t index = 0; index < rows.size(); ++index) {
      std::uint32_t at = home(rows[index].id);
      while (slots[at].row != nullptr) {
        at = (at + 1) & mask;
      }
      slots[at] = Slot{rows[index].id, &rows[index]};
    }
  }

  const DispatchRow<Layer>* find(std::int32_t id) const {
    for (std::uint32_t at = home(id);; at = (at + 1) & mask) {
      const Slot& slot = slots[at];
      if (slot.row == nullptr || slot.id == id) {
        return slot.row;
      }
    }
  }

 private:
  struct Slot {
    std::int32_t id = 0;
    const DispatchRow<Layer>* row = nullptr;
  };

  std::uint32_t home(std::int32_t id) const {
    // Fibonacci hashing: the ids are multiples of 10 and 100 in places.
    return (static_cast<std::uint32_t>(id) * 0x9E3779B1u >> 16) & mask;
  }

  std::span<const DispatchRow<Layer>> rows;
  std::vector<Slot> slots;
  std::uint32_t mask = 0;
};

// Copies a value of the parameter's own kind out; a null out is refused.
template <typename Value>
void copyOut(void* out, const Value& value) {
  if (out == nullptr) {
    throwError(FGE_BAD_ARGUMENT);
  }
  std::memcpy(out, &value, sizeof value);
}

template <typename Value>
Value readValueOfKind(const void* value) {
  Value result{};
  std::memcpy(&result, value, sizeof result);
  return result;
}

// The row's setter with failures thrown; no row: an unknown id.
template <typename Layer>
void dispatchSetRow(Layer& layer, const DispatchRow<Layer>* row, std::int32_t port, const void* value,
                    std::int32_t type) {
  if (row == nullptr) {
    throwError(FGE_BAD_ARGUMENT);
  }
  if (row->setUInt32.present) {
    (layer.*row->setUInt32.function)(port, readValueOfKind<std::uint32_t>(value), true);
  } else if (row->setDouble.present) {
    (layer.*row->setDouble.function)(port, readValueOfKind<double>(value), true);
  } else if (row->setText.present) {
    (layer.*row->setText.function)(port, static_cast<const char*>(value), true);
  } else if (row->setRaw.present) {
    (layer.*row->setRaw.function)(port, value, type, true);
  } else {
    throwError(FGE_UNAVAILABLE);
  }
}

// What answers a get of the row; no row: an unknown id.
template <typename Layer>
void dispatchGetRow(Layer& layer, const DispatchRow<Layer>* row, std::int32_t port, std::int32_t id, void* value,
                    std::uint32_t dma, std::int32_t type) {
  if (row == nullptr) {
    throwError(FGE_BAD_ARGUMENT);
  }
  if (row->answeredBySdk) {
    layer.forwardToSdk(id, value, dma, type);
  } else if (row->cachedUInt32 != nullptr) {
    copyOut(value, layer.cache(port).*(row->cachedUInt32));
  } else if (row->cachedDouble != nullptr) {
    copyOut(value, layer.cache(port).*(row->cachedDouble));
  } else if (row->constantUInt32.has_value()) {
    copyOut(value, *row->constantUInt32);
  } else if (row->getUInt32.present) {
    (layer.*row->getUInt32.function)(port, static_cast<std::uint32_t*>(value));
  } else if (row->getDouble.present) {
    (layer.*row->getDouble.function)(port, static_cast<double*>(value));
  } else if (row->getText.present) {
    (layer.*row->getText.function)(port, static_cast<char*>(value));
  } else {
    (layer.*row->getRaw.function)(port, value, type);
  }
}

// The set dispatcher: the port of the DMA index first (also for an unknown
// id), then the row, then the row's setter with failures thrown.
template <typename Layer>
void dispatchSet(Layer& layer, std::span<const DispatchRow<Layer>> rows, std::int32_t id, const void* value,
                 std::uint32_t dma, std::int32_t type) {
  const std::int32_t port = layer.portOfDma(dma);
  dispatchSetRow(layer, findDispatchRow(rows, id), port, value, type);
}

template <typename Layer>
void dispatchSet(Layer& layer, const DispatchIndex<Layer>& index, std::int32_t id, const void* value,
                 std::uint32_t dma, std::int32_t type) {
  const std::int32_t port = layer.portOfDma(dma);
  dispatchSetRow(layer, index.find(id), port, value, type);
}

// The get dispatcher, with the same port and row rules.
template <typename Layer>
void dispatchGet(Layer& layer, std::span<const DispatchRow<Layer>> rows, std::int32_t id, void* value,
                 std::uint32_t dma, std::int32_t type) {
  const std::int32_t port = layer.portOfDma(dma);
  dispatchGetRow(layer, findDispatchRow(rows, id), port, id, value, dma, type);
}

template <typename Layer>
void dispatchGet(Layer& layer, const DispatchIndex<Layer>& index, std::int32_t id, void* value, std::uint32_t dma,
                 std::int32_t type) {
  const std::int32_t port = layer.portOfDma(dma);
  dispatchGetRow(layer, index.find(id), port, id, value, dma, type);
}

}  // namespace velm::kit
