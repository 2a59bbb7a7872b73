#pragma once

// One row per FG_* parameter of an applet: every fact about the parameter in
// one place. Its name (id and text from the kit's catalogue), the kind of its
// value, what a set accepts, the value each port starts with, where a port's
// value is kept, what a set writes, and what answers a get. A parameter whose
// set is "check, keep the old value, store, write these design parameters,
// restore on failure, update the dependent limits" is a row and no code; a
// row names an operation only for what it does beyond that.
//
// An applet lists its rows in index order: the registry is that order. The
// tree, the configuration keys and the start-up defaults are views that name
// rows and add only what is theirs (ParameterViews.h); the kit's engine sets
// and gets through the rows (ParameterEngine.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "applets/common/DependentLimits.h"
#include "applets/common/EnumTables.h"
#include "applets/common/FgCatalogue.h"
#include "applets/common/HardwareFamilies.h"

namespace velm::kit {

class WriteSequence;

// A function named in a row, or none. Whether a row names one is kept beside
// the pointer: a function's address compared with null is not a constant
// where null checks are instrumented.
template <typename Function>
struct Handler {
  Function function = nullptr;
  bool present = false;

  constexpr Handler() = default;
  constexpr Handler(Function named) : function(named), present(true) {}
};

// How an operation gets a value of a kind: a number as it is, a text by
// reference.
template <typename Value>
using SetArgument = std::conditional_t<std::is_arithmetic_v<Value>, Value, const Value&>;

// How a parameter's value travels: four bytes, a double, a text, or a table
// record whose form the caller's value type names.
enum class ValueKind : std::uint8_t { uint32, real, text, table };

// What a value becomes on its way to the hardware; a text's check.
using UInt32Map = std::uint32_t (*)(std::uint32_t value);
using RealMap = std::uint32_t (*)(double value);
using TextRule = std::int32_t (*)(const char* value);

// What a set accepts, tested by the kit before anything is stored, in this
// order: an unsigned value lies in [min, max] and inside the bounds that the
// applet's limit rules compute for the parameter (FGE_OUT_OF_RANGE), is a
// multiple of `step` (FGE_NOT_MULTIPLE), and is a value of the port's enum
// table when there is one (FGE_OUT_OF_RANGE). A double is refused when it is
// not finite and `finite` is set, then outside [minReal, maxReal] or the rule
// bounds (a NaN passes the range unless refused as not finite). A text is
// judged by its rule.
struct Accepts {
  std::uint32_t min = 0;
  std::uint32_t max = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t step = 1;
  double minReal = -std::numeric_limits<double>::infinity();
  double maxReal = std::numeric_limits<double>::infinity();
  bool finite = false;
  EnumTable entries = {};
  // A port whose table differs from `entries`; empty: `entries`.
  std::array<EnumTable, maxHardwarePorts> entriesOnPort = {};
  Handler<TextRule> text = {};

  constexpr EnumTable entriesFor(std::int32_t port) const {
    if (port >= 0 && port < maxHardwarePorts && !entriesOnPort[static_cast<std::size_t>(port)].empty()) {
      return entriesOnPort[static_cast<std::size_t>(port)];
    }
    return entries;
  }
};

// The design parameters a set writes, in order: one visible sequence, so
// that what a failure leaves written is always known.
class WriteTargets {
 public:
  static constexpr std::size_t capacity = 4;

  constexpr WriteTargets() = default;
  constexpr WriteTargets(Family family) : items{family}, count(1) {}
  constexpr WriteTargets(std::initializer_list<Family> families) {
    if (families.size() > capacity) {
      // Reached only while a table is compiled: it fails to compile.
      throw std::length_error("more write targets than a row holds");
    }
    for (const Family family : families) {
      items[count++] = family;
    }
  }

  constexpr std::span<const Family> families() const { return {items.data(), count}; }
  constexpr bool empty() const { return count == 0; }

 private:
  std::array<Family, capacity> items{};
  std::size_t count = 0;
};

// Positions in the applet's list of limit rules, in list order.
class RuleIndexes {
 public:
  static constexpr std::size_t capacity = 4;

  constexpr void add(std::size_t index) {
    if (count == capacity || index > 255) {
      // Reached only while a table is compiled: it fails to compile.
      throw std::length_error("more limit rules on one parameter than a row holds");
    }
    items[count++] = static_cast<std::uint8_t>(index);
  }
  constexpr std::span<const std::uint8_t> indexes() const { return {items.data(), count}; }

 private:
  std::array<std::uint8_t, capacity> items{};
  std::size_t count = 0;
};

template <typename Layer>
struct Parameter {
  using Cache = typename Layer::Cache;
  // The parameter's operation, in one shape for every kind: what a set does
  // beyond the row's writes, once the value is stored and those writes went
  // through. It gets the port, the new value, the value it replaces and the
  // set's write sequence; it runs its own checks (a refusal thrown as its
  // code before it writes) and its writes (through `writes` where a failure
  // must put them back), failures thrown. The engine puts back, restores the
  // old value and reports as asked (ParameterEngine.h). A table has no place:
  // its operation keeps the value itself.
  using SetUInt32 = void (*)(Layer& layer, std::int32_t port, std::uint32_t value, std::uint32_t old,
                             WriteSequence& writes);
  using SetReal = void (*)(Layer& layer, std::int32_t port, double value, double old, WriteSequence& writes);
  using SetText = void (*)(Layer& layer, std::int32_t port, const std::string& value, const std::string& old,
                           WriteSequence& writes);
  using SetTable = void (*)(Layer& layer, std::int32_t port, const void* value, std::int32_t type,
                            WriteSequence& writes);
  // After a successful set, once the limits moved; never fails.
  using Succeeded = void (*)(Layer& layer, std::int32_t port);
  // A getter: a null out is refused.
  using GetUInt32 = void (*)(Layer& layer, std::int32_t port, std::uint32_t* out);
  using GetReal = void (*)(Layer& layer, std::int32_t port, double* out);
  using GetText = void (*)(Layer& layer, std::int32_t port, char* out);
  using GetTable = void (*)(Layer& layer, std::int32_t port, void* out, std::int32_t type);
  // The value a configuration load sets for a double its file holds.
  using FileReal = double (*)(Layer& layer, std::int32_t port, double value);
  // With a loaded file's values kept: the code a set would refuse the port's
  // kept value with, or 0; `beforeLoad` holds the port's values from before.
  using LoadRefusal = std::int32_t (*)(Layer& layer, std::int32_t port, const Cache& beforeLoad);

  // The catalogue's name; its id is filled in from the catalogue
  // (catalogued), its text too unless `description` replaces it. A
  // parameter that one applet or family alone has is not in the catalogue:
  // its row writes its own id and text.
  const char* name;
  ValueKind kind = ValueKind::uint32;
  const char* description = nullptr;
  std::int32_t id = 0;

  Accepts accepts = {};

  // The value every port starts with (a text starts empty, a table all 0);
  // the start-up defaults set it again through the set path.
  std::uint32_t start = 0;
  double startReal = 0.0;

  // Where each port's value is kept. A row with a place has a set; the
  // place answers a get unless a getter below does.
  std::uint32_t Cache::*field = nullptr;
  double Cache::*realField = nullptr;
  std::string Cache::*textField = nullptr;

  // What a set does once the value is stored: the value (through `map` or
  // `mapReal`) goes to these design parameters in order, to a register, or
  // to velmsdk5's own parameter of the same id; then the row's operation of
  // its kind runs. The first failure puts back what these writes wrote, last
  // first, and the old value into the cache. After success the applet's
  // limit rules of this parameter rewrite their nodes, then `succeeded` runs.
  // A double without a map is written as a double.
  WriteTargets writes = {};
  std::optional<RegisterFamily> writesRegister = std::nullopt;
  bool writesSdk = false;
  Handler<UInt32Map> map = {};
  Handler<RealMap> mapReal = {};
  Handler<SetUInt32> setUInt32 = {};
  Handler<SetReal> setReal = {};
  Handler<SetText> setText = {};
  Handler<SetTable> setTable = {};
  Handler<Succeeded> succeeded = {};

  // What answers a get when it is not the kept value: a constant, a design
  // parameter read fresh into the caller's memory, velmsdk5 itself (with
  // the caller's DMA index and type), or a getter.
  std::optional<std::uint32_t> constant = std::nullopt;
  std::optional<Family> reads = std::nullopt;
  bool answeredBySdk = false;
  Handler<GetUInt32> getUInt32 = {};
  Handler<GetReal> getReal = {};
  Handler<GetText> getText = {};
  Handler<GetTable> getTable = {};

  // What a double in a configuration file stands for, where that is not the
  // number itself. A file keeps 12 significant digits, and some values as
  // the hardware holds them: an accepted value may come back from it just
  // beyond the range a set accepts, and a load sets the value it stands for.
  Handler<FileReal> fromFile = {};
  // For a value that a configuration load only stores and another
  // parameter's set puts to use (the file a LUT type loads), whose own
  // checks cannot tell whether that use will work: run once the load has
  // kept every value of the port, before anything is set. A refusal keeps
  // the value from before the load, and the load reports the code.
  Handler<LoadRefusal> loadRefusal = {};

  // Filled in from the applet's limit rules (catalogued): the rules that
  // bound this parameter's value, and the rules its successful set runs.
  RuleIndexes boundBy = {};
  RuleIndexes moves = {};

  constexpr bool hasPlace() const { return field != nullptr || realField != nullptr || textField != nullptr; }
  // A parameter without a place or a table operation is read-only.
  constexpr bool writable() const { return hasPlace() || setTable.present; }
  constexpr int getterCount() const {
    return constant.has_value() + reads.has_value() + answeredBySdk + getUInt32.present + getReal.present +
           getText.present + getTable.present;
  }
  // The kept number answers a get when nothing else does; a text needs a
  // getter that bounds its copy.
  constexpr bool answersGet() const {
    return getterCount() == 1 || (getterCount() == 0 && (field != nullptr || realField != nullptr));
  }
};

namespace detail {

template <typename Layer, std::size_t N>
consteval std::array<Parameter<Layer>, N> catalogued(const Parameter<Layer>* written,
                                                     std::span<const LimitRule<typename Layer::Cache>> rules) {
  std::array<Parameter<Layer>, N> rows{};
  for (std::size_t i = 0; i < N; ++i) {
    rows[i] = written[i];
    if (written[i].id != 0) {
      // A row's own id and name: neither may be the catalogue's.
      if (fgCatalogueHasName(written[i].name) || fgCatalogueHasId(written[i].id) || written[i].description == nullptr) {
        throw "a row with its own id needs its own name and text";
      }
    } else {
      const FgParameterRow& entry = fgEntry(written[i].name);
      rows[i].id = entry.id;
      if (rows[i].description == nullptr) {
        rows[i].description = entry.description;
      }
    }
    for (std::size_t r = 0; r < rules.size(); ++r) {
      if (rules[r].boundedId == rows[i].id && rules[r].bindsSet) {
        rows[i].boundBy.add(r);
      }
      if (rules[r].boundingId == rows[i].id) {
        rows[i].moves.add(r);
      }
    }
  }
  return rows;
}

// How many rows a part of a row list gives: a row, or a kit group of rows.
template <typename Layer, typename Part>
struct RowsOfPart;
template <typename Layer>
struct RowsOfPart<Layer, Parameter<Layer>> {
  static constexpr std::size_t count = 1;
};
template <typename Layer, std::size_t N>
struct RowsOfPart<Layer, std::array<Parameter<Layer>, N>> {
  static constexpr std::size_t count = N;
};

template <typename Layer, std::size_t N>
constexpr void appendRows(std::array<Parameter<Layer>, N>& rows, std::size_t& at, const Parameter<Layer>& row) {
  rows[at++] = row;
}
template <typename Layer, std::size_t N, std::size_t M>
constexpr void appendRows(std::array<Parameter<Layer>, N>& rows, std::size_t& at,
                          const std::array<Parameter<Layer>, M>& group) {
  for (const Parameter<Layer>& row : group) {
    rows[at++] = row;
  }
}

}  // namespace detail

// The rows as written, with each id (and, unless replaced, each text) from
// the catalogue, and the positions of the applet's limit rules that bound
// each parameter and that its set runs: a name the catalogue lacks does not
// compile. The layer must be given the same rules.
template <typename Layer, std::size_t N>
consteval std::array<Parameter<Layer>, N> catalogued(const Parameter<Layer> (&written)[N],
                                                     std::span<const LimitRule<typename Layer::Cache>> rules = {}) {
  return detail::catalogued<Layer, N>(written, rules);
}
template <typename Layer, std::size_t N>
consteval std::array<Parameter<Layer>, N> catalogued(const std::array<Parameter<Layer>, N>& written,
                                                     std::span<const LimitRule<typename Layer::Cache>> rules = {}) {
  return detail::catalogued<Layer, N>(written.data(), rules);
}

// An applet's rows as written, in index order, from single rows and the
// kit's groups of rows (such as a pulse form generator's four).
template <typename Layer, typename... Parts>
consteval auto rowList(const Parts&... parts) {
  std::array<Parameter<Layer>, (detail::RowsOfPart<Layer, Parts>::count + ...)> rows{};
  std::size_t at = 0;
  (detail::appendRows(rows, at, parts), ...);
  return rows;
}

// The registry in index order: names, ids and texts of the rows.
template <typename Layer, std::size_t N>
consteval std::array<FgParameterRow, N> registryOf(const std::array<Parameter<Layer>, N>& rows) {
  std::array<FgParameterRow, N> registry{};
  for (std::size_t i = 0; i < N; ++i) {
    registry[i] = {.name = rows[i].name, .id = rows[i].id, .description = rows[i].description};
  }
  return registry;
}

// The row of a name, found while compiling: a name without a row does not
// compile. Not consteval for the same reason as fgEntry.
template <typename Layer>
constexpr const Parameter<Layer>& rowNamed(std::span<const Parameter<Layer>> rows, std::string_view name) {
  for (const Parameter<Layer>& row : rows) {
    if (name == row.name) {
      return row;
    }
  }
  throw "no row of this applet has that name";
}

namespace detail {

constexpr bool admitsStart(const Accepts& accepts, std::uint32_t start) {
  if (start < accepts.min || start > accepts.max || accepts.step == 0 || start % accepts.step != 0) {
    return false;
  }
  for (std::int32_t port = 0; port < maxHardwarePorts; ++port) {
    const EnumTable table = accepts.entriesFor(port);
    if (!table.empty() && !enumTableHasValue(table, static_cast<std::int32_t>(start))) {
      return false;
    }
  }
  return true;
}

}  // namespace detail

// Ids unique; a place and a set operation only of the row's kind; one way
// to answer a get; every start value inside what the row accepts (range,
// step and each port's enum table).
template <typename Layer>
constexpr bool isWellFormedRows(std::span<const Parameter<Layer>> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Parameter<Layer>& row = rows[i];
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      if (rows[j].id == row.id) {
        return false;
      }
    }
    const bool uint32 = row.kind == ValueKind::uint32;
    const bool real = row.kind == ValueKind::real;
    const bool text = row.kind == ValueKind::text;
    const bool table = row.kind == ValueKind::table;
    if ((row.field != nullptr && !uint32) || (row.realField != nullptr && !real) ||
        (row.textField != nullptr && !text) || (row.setUInt32.present && !uint32) || (row.setReal.present && !real) ||
        (row.setTable.present && !table) || (row.accepts.text.present && !text) || (row.fromFile.present && !real) ||
        row.getterCount() > 1 || !row.answersGet()) {
      return false;
    }
    if (row.field != nullptr && !detail::admitsStart(row.accepts, row.start)) {
      return false;
    }
    if (row.realField != nullptr && !(row.startReal >= row.accepts.minReal && row.startReal <= row.accepts.maxReal)) {
      return false;
    }
  }
  return true;
}

// A port's record with every row's start value.
template <typename Layer>
typename Layer::Cache startCache(std::span<const Parameter<Layer>> rows) {
  typename Layer::Cache cache{};
  for (const Parameter<Layer>& row : rows) {
    if (row.field != nullptr) {
      cache.*row.field = row.start;
    } else if (row.realField != nullptr) {
      cache.*row.realField = row.startReal;
    }
  }
  return cache;
}

}  // namespace velm::kit
