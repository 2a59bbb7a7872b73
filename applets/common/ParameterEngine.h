#pragma once

// The one set path and the one get path of an applet's parameters, over its
// rows (ParameterRows.h). Every way a value is set (the dispatcher, the
// start-up defaults, configuration loading) goes through setValue, so each
// gets the same checks.
//
// A Layer supplies: `Cache` (its per-port record), `Cache& cache(port)`
// (throws for a port outside the applet), `DesignAccess& hardware()`,
// `HardwareLink& link()`, `PortNodes& nodes()` and
// `std::span<const LimitRule<Cache>> rules()` (the rules its rows were
// catalogued with).

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "applets/common/DependentLimits.h"
#include "applets/common/DesignAccess.h"
#include "applets/common/ParameterRows.h"
#include "framework/ErrorStatus.h"
#include "framework/StartUpReport.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::kit {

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

// The static part of the checks: 0 or the code of the first rule that fails.
constexpr std::int32_t rangeRefusal(const Accepts& accepts, std::uint32_t value) {
  return value >= accepts.min && value <= accepts.max ? FGE_OK : FGE_OUT_OF_RANGE;
}
constexpr std::int32_t stepAndTableRefusal(const Accepts& accepts, std::int32_t port, std::uint32_t value) {
  if (accepts.step > 1 && value % accepts.step != 0) {
    return FGE_NOT_MULTIPLE;
  }
  const EnumTable table = accepts.entriesFor(port);
  if (!table.empty() && !enumTableHasValue(table, static_cast<std::int32_t>(value))) {
    return FGE_OUT_OF_RANGE;
  }
  return FGE_OK;
}
// Written as "not outside", so that a NaN passes unless refused as not finite.
inline std::int32_t rangeRefusal(const Accepts& accepts, double value) {
  if (accepts.finite && !std::isfinite(value)) {
    return FGE_OUT_OF_RANGE;
  }
  return !(value < accepts.minReal) && !(value > accepts.maxReal) ? FGE_OK : FGE_OUT_OF_RANGE;
}
std::int32_t textRefusal(const Accepts& accepts, const char* value);

// The checks of the applet's limit rules that bound the parameter, against
// the port's cached values: 0 or FGE_OUT_OF_RANGE.
template <typename Layer, typename Value>
[[gnu::always_inline]] inline std::int32_t ruleRefusal(Layer& layer, const Parameter<Layer>& row,
                                                       const typename Layer::Cache& cache, Value value) {
  if (row.boundBy.indexes().empty()) {
    return FGE_OK;
  }
  const std::span<const LimitRule<typename Layer::Cache>> rules = layer.rules();
  for (const std::uint8_t index : row.boundBy.indexes()) {
    if (!rules[index].admits(cache, value)) {
      return FGE_OUT_OF_RANGE;
    }
  }
  return FGE_OK;
}

// Which of a row's checks a set still runs, in their order (range, limit
// rules, step and enumeration table): all; all but the range, which a
// caller's set runs before it takes the lock; or only the limit rules, for
// a value whose fixed checks are known to pass (a start-up default).
enum class Checks : std::uint8_t { all, afterRange, rulesOnly };

// The check of a value for the port, against its cached values: 0 or the
// code a set of it is refused with. Inline in the set path: a set is a
// chain of small steps, and their calls cost about what the steps do.
// The port's cached values are `cache`, layer.cache(port).
template <typename Layer, typename Value>
[[gnu::always_inline]] inline std::int32_t refusalOf(Layer& layer, const Parameter<Layer>& row, std::int32_t port,
                                                     const typename Layer::Cache& cache, Value value,
                                                     Checks checks = Checks::all) {
  std::int32_t code = checks == Checks::all ? rangeRefusal(row.accepts, value) : FGE_OK;
  if (code != FGE_OK) {
    return code;
  }
  code = ruleRefusal(layer, row, cache, value);
  if (code != FGE_OK) {
    return code;
  }
  if constexpr (std::is_same_v<Value, std::uint32_t>) {
    if (checks != Checks::rulesOnly) {
      code = stepAndTableRefusal(row.accepts, port, value);
    }
  }
  return code;
}
template <typename Layer, typename Value>
std::int32_t refusalOf(Layer& layer, const Parameter<Layer>& row, std::int32_t port, Value value) {
  return refusalOf(layer, row, port, layer.cache(port), value);
}

template <typename Layer>
std::int32_t refusalOf(Layer&, const Parameter<Layer>& row, std::int32_t, const char* value) {
  return textRefusal(row.accepts, value);
}

namespace detail {

static_assert(WriteTargets::capacity + 2 <= WriteSequence::capacity,
              "a row's design parameters, register and velmsdk5 parameter fit one sequence");

// Where a row keeps a value of this kind, and its operation for one.
template <typename Layer>
auto placeOf(const Parameter<Layer>& row, std::uint32_t) {
  return row.field;
}
template <typename Layer>
auto placeOf(const Parameter<Layer>& row, double) {
  return row.realField;
}
template <typename Layer>
auto placeOf(const Parameter<Layer>& row, const std::string&) {
  return row.textField;
}
template <typename Layer>
const auto& operationOf(const Parameter<Layer>& row, std::uint32_t) {
  return row.setUInt32;
}
template <typename Layer>
const auto& operationOf(const Parameter<Layer>& row, double) {
  return row.setReal;
}
template <typename Layer>
const auto& operationOf(const Parameter<Layer>& row, const std::string&) {
  return row.setText;
}

// The applet's limit rules of the parameter rewrite their nodes from the
// port's values.
template <typename Layer>
[[gnu::always_inline]] inline void moveLimits(Layer& layer, const Parameter<Layer>& row, std::int32_t port,
                                              const typename Layer::Cache& cache) {
  const std::span<const LimitRule<typename Layer::Cache>> rules = layer.rules();
  for (const std::uint8_t index : row.moves.indexes()) {
    const LimitRule<typename Layer::Cache>& rule = rules[index];
    if (rule.partner != nullptr) {
      // The region's rules: an unsigned bound without the variant.
      layer.nodes().setRuleLimit(port, index, rule.side, remainingExtent(rule.edge, cache.*rule.partner));
    } else {
      layer.nodes().setRuleLimit(port, index, rule.side, rule.boundFor(cache));
    }
  }
}

}  // namespace detail

// The set path, one for every kind and every row: the row's checks, each
// once; store; the row's writes in order, then its operation; a failure puts
// back what the writes (and the operation through the same sequence) wrote,
// last first, and the old value into the cache; after success the limit
// rules of the parameter move and `succeeded` runs. When the board refuses
// every put-back, the cache keeps the new value, the last one the board
// took, and its limits follow it: the object reads back what the board was
// last told. Operations that write past the sequence (the trigger mode and
// state transitions, the trigger queue, the software trigger) keep the
// writes before their failure, and the old value comes back.
//
// A value the checks refuse is returned as its code, a read-only row gives
// FGE_UNAVAILABLE; a failure past the checks is thrown only with
// `throwOnError` (and always when it is no code, an allocation failure).
// This is the one place that reads the flag.
//
// setFromCaller runs it inline (a caller's set is a chain of small steps,
// whose calls cost about what the steps do); everything else calls it.
template <typename Layer, typename Value>
requires std::is_same_v<Value, std::uint32_t> || std::is_same_v<Value, double> || std::is_same_v<Value, std::string>
[[gnu::always_inline]] inline std::int32_t setCheckedInline(Layer& layer, const Parameter<Layer>& row,
                                                            std::int32_t port, Value value, bool throwOnError,
                                                            Checks checks = Checks::all) {
  const auto place = detail::placeOf(row, value);
  if (place == nullptr) {
    return FGE_UNAVAILABLE;
  }
  typename Layer::Cache& cache = layer.cache(port);
  std::int32_t refusal = FGE_OK;
  if constexpr (std::is_same_v<Value, std::string>) {
    refusal = checks == Checks::all ? textRefusal(row.accepts, value.c_str()) : FGE_OK;
  } else {
    refusal = refusalOf(layer, row, port, cache, value, checks);
  }
  if (refusal != FGE_OK) {
    return refusal;
  }
  Value& kept = cache.*place;
  Value old = std::exchange(kept, std::move(value));
  DesignAccess& design = layer.hardware();
  const DesignAccess::PutBacks before = design.putBacks();
  WriteSequence writes(design, port);
  try {
    // The integers the row's targets take: an unsigned value through its
    // map, a double through its own (a double becomes an integer only after
    // the row's checks: an old value that fails them, none the set path
    // stores, puts back the new one). A double without a map is written as
    // it stands.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> integers;
    if constexpr (std::is_same_v<Value, std::uint32_t>) {
      integers.emplace(row.map.present ? row.map.function(kept) : kept, row.map.present ? row.map.function(old) : old);
    } else if constexpr (std::is_same_v<Value, double>) {
      if (row.mapReal.present) {
        const std::uint32_t written = row.mapReal.function(kept);
        const bool oldPasses = std::isfinite(old) && rangeRefusal(row.accepts, old) == FGE_OK;
        integers.emplace(written, oldPasses ? row.mapReal.function(old) : written);
      } else {
        for (const Family family : row.writes.families()) {
          writes.write(family, kept, old);
        }
      }
    }
    if (integers) {
      const auto [written, replaced] = *integers;
      for (const Family family : row.writes.families()) {
        writes.write(family, written, replaced);
      }
      if (row.writesRegister) {
        writes.writeRegister(*row.writesRegister, written);
      }
      if (row.writesSdk) {
        writes.writeSdkParameter(row.id, written, replaced);
      }
    }
    if (const auto& operation = detail::operationOf(row, kept); operation.present) {
      operation.function(layer, port, kept, old, writes);
    }
  } catch (...) {
    writes.putBack();
    if (newValueStands(before, design.putBacks())) {
      detail::moveLimits(layer, row, port, cache);
    } else {
      kept = std::move(old);
    }
    // A code goes back to the caller as asked; anything else (an allocation
    // failure) is passed on whatever the flag.
    if (throwOnError) {
      throw;
    }
    try {
      throw;
    } catch (int) {
      return FGE_OK;
    }
  }
  detail::moveLimits(layer, row, port, cache);
  if (row.succeeded.present) {
    row.succeeded.function(layer, port);
  }
  return FGE_OK;
}

template <typename Layer, typename Value>
requires std::is_same_v<Value, std::uint32_t> || std::is_same_v<Value, double> || std::is_same_v<Value, std::string>
    std::int32_t setChecked(Layer& layer, const Parameter<Layer>& row, std::int32_t port, Value value,
                            bool throwOnError, Checks checks = Checks::all) {
  return setCheckedInline(layer, row, port, std::move(value), throwOnError, checks);
}

template <typename Layer>
std::int32_t setChecked(Layer& layer, const Parameter<Layer>& row, std::int32_t port, const char* value,
                        bool throwOnError) {
  if (row.textField == nullptr) {
    return FGE_UNAVAILABLE;
  }
  // The text is judged before it is copied.
  if (const std::int32_t refusal = textRefusal(row.accepts, value); refusal != FGE_OK) {
    return refusal;
  }
  return setChecked(layer, row, port, std::string(value), throwOnError, Checks::rulesOnly);
}

// The same with the checks' refusal thrown as well, when asked.
template <typename Layer, typename Value>
void setValue(Layer& layer, const Parameter<Layer>& row, std::int32_t port, Value value, bool throwOnError) {
  const std::int32_t refusal = setChecked(layer, row, port, value, throwOnError);
  if (refusal != FGE_OK && throwOnError) {
    throwError(refusal);
  }
}

// How a set whose failures are caught came out: taken; refused by a check
// (the row's or its operation's); or failed at the board, which refused a
// call during it (a write, a read or a put-back). The status is the code the
// set ended with; FGE_OK when taken.
enum class SetOutcome : std::uint8_t { taken, refused, failedAtBoard };
struct SetResult {
  SetOutcome outcome;
  std::int32_t status;
};

// The set path with its failures caught and told apart, for a caller that
// goes on after a failure (a configuration load). A code that is not
// negative counts as FGE_NOT_SUPPORTED, as at the exports.
template <typename Layer, typename Value>
SetResult trySet(Layer& layer, const Parameter<Layer>& row, std::int32_t port, Value value) {
  const std::uint64_t failuresBefore = layer.hardware().boardFailures().count;
  const auto failure = [&] {
    const std::int32_t status = statusOfCurrentException();
    const bool atBoard = layer.hardware().boardFailures().count != failuresBefore;
    return SetResult{atBoard ? SetOutcome::failedAtBoard : SetOutcome::refused, status};
  };
  try {
    setValue(layer, row, port, value, true);
  } catch (int) {
    return failure();
  }
  return {SetOutcome::taken, FGE_OK};
}

// A set from a caller: the value read in the row's own kind, whatever type
// the caller names; the type reaches only a table operation. A read-only
// row refuses with FGE_UNAVAILABLE without reading the value. The checks
// that read only the row and the value (a place of the value's kind, the
// fixed range) need no lock, as the rows never change: they run first, then
// `lock()` is called and what it returns (the object's lock) is held for the
// rest: a value refused outright takes no lock. A value the checks refuse is
// returned as the code; failures past them are thrown.
template <typename Layer, typename Lock>
[[gnu::always_inline]] inline std::int32_t setFromCaller(Layer& layer, const Parameter<Layer>& row, std::int32_t port,
                                                         const void* value, std::int32_t type, Lock&& lock) {
  switch (row.kind) {
    case ValueKind::uint32: {
      if (row.field == nullptr) {
        return FGE_UNAVAILABLE;
      }
      const auto number = readValueOfKind<std::uint32_t>(value);
      if (const std::int32_t refusal = rangeRefusal(row.accepts, number); refusal != FGE_OK) {
        return refusal;
      }
      [[maybe_unused]] const auto held = lock();
      return setCheckedInline(layer, row, port, number, true, Checks::afterRange);
    }
    case ValueKind::real: {
      if (row.realField == nullptr) {
        return FGE_UNAVAILABLE;
      }
      const auto number = readValueOfKind<double>(value);
      if (const std::int32_t refusal = rangeRefusal(row.accepts, number); refusal != FGE_OK) {
        return refusal;
      }
      [[maybe_unused]] const auto held = lock();
      return setCheckedInline(layer, row, port, number, true, Checks::afterRange);
    }
    case ValueKind::text: {
      if (row.textField == nullptr) {
        return FGE_UNAVAILABLE;
      }
      [[maybe_unused]] const auto held = lock();
      return setChecked(layer, row, port, static_cast<const char*>(value), true);
    }
    case ValueKind::table: {
      if (!row.setTable.present) {
        return FGE_UNAVAILABLE;
      }
      [[maybe_unused]] const auto held = lock();
      // A table keeps its value itself; what its operation wrote through
      // the sequence is put back when it fails.
      WriteSequence writes(layer.hardware(), port);
      try {
        row.setTable.function(layer, port, value, type, writes);
      } catch (...) {
        writes.putBack();
        throw;
      }
      break;
    }
  }
  return FGE_OK;
}
// The same where no lock is to be taken.
template <typename Layer>
std::int32_t setFromCaller(Layer& layer, const Parameter<Layer>& row, std::int32_t port, const void* value,
                           std::int32_t type) {
  return setFromCaller(layer, row, port, value, type, [] { return 0; });
}

// What answers a row's get, in the order the get path asks: the first that
// the row names.
enum class GetSource : std::uint8_t {
  uint32Getter,
  realGetter,
  textGetter,
  tableGetter,
  sdk,
  reads,
  constant,
  field,
  realField,
  none,
};

template <typename Layer>
constexpr GetSource getSourceOf(const Parameter<Layer>& row) {
  if (row.getUInt32.present) {
    return GetSource::uint32Getter;
  }
  if (row.getReal.present) {
    return GetSource::realGetter;
  }
  if (row.getText.present) {
    return GetSource::textGetter;
  }
  if (row.getTable.present) {
    return GetSource::tableGetter;
  }
  if (row.answeredBySdk) {
    return GetSource::sdk;
  }
  if (row.reads) {
    return GetSource::reads;
  }
  if (row.constant) {
    return GetSource::constant;
  }
  if (row.field != nullptr) {
    return GetSource::field;
  }
  if (row.realField != nullptr) {
    return GetSource::realField;
  }
  return GetSource::none;
}

// The get path with the row's source found beforehand (getSourceOf): what
// the row names answers, in the parameter's own kind. `dma` and `type` reach
// velmsdk5 and a table getter only.
template <typename Layer>
void getValue(Layer& layer, const Parameter<Layer>& row, GetSource source, std::int32_t port, void* value,
              std::uint32_t dma, std::int32_t type) {
  switch (source) {
    case GetSource::uint32Getter:
      row.getUInt32.function(layer, port, static_cast<std::uint32_t*>(value));
      return;
    case GetSource::realGetter:
      row.getReal.function(layer, port, static_cast<double*>(value));
      return;
    case GetSource::textGetter:
      row.getText.function(layer, port, static_cast<char*>(value));
      return;
    case GetSource::tableGetter:
      row.getTable.function(layer, port, value, type);
      return;
    case GetSource::sdk:
      throwIfRefused(layer.link().getSdkParameter(row.id, value, dma, type));
      return;
    case GetSource::reads:
      refuseNull(value);
      layer.hardware().read(*row.reads, port, value, static_cast<std::uint32_t>(port), singleValueType);
      return;
    case GetSource::constant:
      copyOut(value, *row.constant);
      return;
    case GetSource::field:
      copyOut(value, layer.cache(port).*row.field);
      return;
    case GetSource::realField:
      copyOut(value, layer.cache(port).*row.realField);
      return;
    case GetSource::none:
      break;
  }
  throwError(FGE_BAD_ARGUMENT);
}

// The get path: what the row names answers, in the parameter's own kind.
template <typename Layer>
void getValue(Layer& layer, const Parameter<Layer>& row, std::int32_t port, void* value, std::uint32_t dma,
              std::int32_t type) {
  getValue(layer, row, getSourceOf(row), port, value, dma, type);
}

// The rows with their ids hashed, for the lookup that every set and get
// makes: one or two probes into a small array, which the index only reads
// (a view: the slots are kept elsewhere). Rows that answer no get are left
// out (unknown ids).
template <typename Layer>
class DispatchView {
 public:
  using Row = Parameter<Layer>;

  // The row of the id and what answers its get; a null row for an unknown id.
  struct Entry {
    const Row* row = nullptr;
    GetSource source = GetSource::none;
  };
  struct Slot {
    std::int32_t id = 0;
    Entry entry;
  };

  // At most half full, so that a probe sequence stays short and ends at an
  // empty slot for an unknown id.
  static constexpr std::size_t slotCount(std::size_t rowCount) {
    std::size_t size = 16;
    while (size < 2 * rowCount) {
      size *= 2;
    }
    return size;
  }

  // Enters the rows into empty slots (slotCount of them).
  static constexpr void fill(std::span<Slot> slots, std::span<const Row> rows) {
    const auto mask = static_cast<std::uint32_t>(slots.size() - 1);
    for (const Row& row : rows) {
      if (!row.answersGet()) {
        continue;
      }
      // A taken slot is told by its source (a row that answers a get has
      // one): a row's address compared with null is not a constant where
      // null checks are instrumented.
      std::uint32_t at = home(row.id, mask);
      while (slots[at].entry.source != GetSource::none) {
        at = (at + 1) & mask;
      }
      slots[at] = Slot{row.id, Entry{&row, getSourceOf(row)}};
    }
  }

  constexpr DispatchView() = default;
  // Over filled slots, which outlive the view.
  constexpr explicit DispatchView(std::span<const Slot> filled)
      : slots(filled.data()), mask(static_cast<std::uint32_t>(filled.size() - 1)) {}

  const Row* find(std::int32_t id) const { return lookUp(id).row; }

  const Entry& lookUp(std::int32_t id) const {
    for (std::uint32_t at = home(id, mask);; at = (at + 1) & mask) {
      const Slot& slot = slots[at];
      if (slot.entry.row == nullptr || slot.id == id) {
        return slot.entry;
      }
    }
  }

 private:
  static constexpr std::uint32_t home(std::int32_t id, std::uint32_t mask) {
    // Fibonacci hashing: the ids are multiples of 10 and 100 in places.
    return (static_cast<std::uint32_t>(id) * 0x9E3779B1u >> 16) & mask;
  }

  const Slot* slots = nullptr;
  std::uint32_t mask = 0;
};

// The slots of an applet's rows, filled while the library is compiled: the
// applet objects look up in them where they lie, with nothing to build or
// copy per object.
template <typename Layer, std::size_t RowCount>
consteval auto dispatchSlots(std::span<const Parameter<Layer>> rows) {
  std::array<typename DispatchView<Layer>::Slot, DispatchView<Layer>::slotCount(RowCount)> slots{};
  DispatchView<Layer>::fill(slots, rows);
  return slots;
}

// The same over slots of its own, for rows known only at run time.
template <typename Layer>
class DispatchIndex {
 public:
  using Row = Parameter<Layer>;
  using Entry = typename DispatchView<Layer>::Entry;

  explicit DispatchIndex(std::span<const Row> rows) : slots(DispatchView<Layer>::slotCount(rows.size())) {
    DispatchView<Layer>::fill(slots, rows);
    view = DispatchView<Layer>(slots);
  }
  DispatchIndex(const DispatchIndex&) = delete;
  DispatchIndex& operator=(const DispatchIndex&) = delete;

  const Row* find(std::int32_t id) const { return view.find(id); }
  const Entry& lookUp(std::int32_t id) const { return view.lookUp(id); }

 private:
  std::vector<typename DispatchView<Layer>::Slot> slots;
  DispatchView<Layer> view;
};

// Whether the start value of each start-up default passes, on each port,
// the checks that read only the row (a settable place or operation, the
// range, the step and the enumeration table): a bit per port, in list
// order. Computed while the library is compiled; a double always has its
// bits set (its range is checked in the set path).
template <typename Layer, std::size_t Count>
consteval std::array<std::uint8_t, Count> startValuesPassingFixedChecks(std::span<const Parameter<Layer>* const> rows) {
  std::array<std::uint8_t, Count> passing{};
  for (std::size_t i = 0; i < Count; ++i) {
    const Parameter<Layer>& row = *rows[i];
    for (std::int32_t port = 0; port < maxHardwarePorts; ++port) {
      const bool passes =
          row.kind == ValueKind::real || (row.field != nullptr && rangeRefusal(row.accepts, row.start) == FGE_OK &&
                                          stepAndTableRefusal(row.accepts, port, row.start) == FGE_OK);
      passing[i] |= passes ? static_cast<std::uint8_t>(1u << port) : 0u;
    }
  }
  return passing;
}

// The start-up defaults: for port 0, 1, ... each row of the list gets its
// start value through the set path with the throw flag clear. A refused
// value leaves its parameter as it was and every row is applied; a set
// during which the board refused a call is noted in the report with the
// board's first status. `passing` (startValuesPassingFixedChecks of the
// rows) spares an unsigned value the checks whose outcome it knows: one that
// fails them is refused, which leaves everything as it is, and one that
// passes them still meets the limit rules against the port's values.
template <typename Layer>
void writeStartUpDefaults(Layer& layer, std::span<const Parameter<Layer>* const> rows, std::int32_t portCount,
                          std::span<const std::uint8_t> passing, StartUpReport& report) {
  DesignAccess& design = layer.hardware();
  for (std::int32_t port = 0; port < portCount; ++port) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Parameter<Layer>& row = *rows[i];
      design.forgetRefusals();
      // A set with its throw flag clear reports nothing; a code that still
      // comes out of an operation must not cut the defaults short.
      try {
        if (row.kind == ValueKind::real) {
          setValue(layer, row, port, row.startReal, false);
        } else if ((passing[i] >> port & 1u) != 0) {
          setChecked(layer, row, port, row.start, false, Checks::rulesOnly);
        }
      } catch (int) {
      }
      if (const DesignAccess::Refusal& refusal = design.firstRefusalSinceForgotten(); refusal.status != FGE_OK) {
        report.failed(row.name, port, refusal.status);
      }
    }
  }
}

}  // namespace velm::kit
