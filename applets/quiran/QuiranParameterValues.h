#pragma once

// The values the Quiran layer writes on its own, as views of its parameter
// rows: the port sections of a configuration file (44 keys) and the start-up
// defaults (44 parameters per port, each set to its row's start value after
// the 32 camera simulator registers are cleared). Both are Ostrel's lists in
// Ostrel's order without the names Quiran lacks (the lookup table's and the
// processing curve's), so the trigger mode and state still come right after
// the median. An applet of the Quiran layer with rows of its own takes the
// same views over its rows (values::Views).

#include <array>
#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

#include "applets/common/ConfigValues.h"
#include "applets/common/ParameterViews.h"
#include "applets/ostrel/OstrelParameterValues.h"
#include "applets/quiran/QuiranParameters.h"

namespace velm::quiran {

namespace values {

using Row = kit::Parameter<Layer>;
using Rows = std::span<const Row>;

constexpr bool hasRow(Rows rows, std::string_view name) {
  for (const Row& row : rows) {
    if (name == row.name) {
      return true;
    }
  }
  return false;
}

constexpr std::size_t namesWithRows(Rows rows, std::span<const char* const> names) {
  std::size_t count = 0;
  for (const char* name : names) {
    count += hasRow(rows, name) ? 1 : 0;
  }
  return count;
}

constexpr std::size_t keysWithRows(Rows rows, std::span<const kit::ConfigKey> keys) {
  std::size_t count = 0;
  for (const kit::ConfigKey& key : keys) {
    count += hasRow(rows, key.name) ? 1 : 0;
  }
  return count;
}

template <std::size_t Count>
consteval std::array<kit::BoundConfigKey<Layer>, Count> boundKeys(Rows rows, std::span<const kit::ConfigKey> keys) {
  std::array<kit::BoundConfigKey<Layer>, Count> bound{};
  std::size_t at = 0;
  for (const kit::ConfigKey& key : keys) {
    if (hasRow(rows, key.name)) {
      bound.at(at++) = {.row = &kit::rowNamed<Layer>(rows, key.name),
                        .firstPass = key.firstPass,
                        .secondPass = key.secondPass,
                        .savedThroughGetter = key.savedThroughGetter};
    }
  }
  return bound;
}

template <std::size_t Count>
consteval std::array<const Row*, Count> boundDefaults(Rows rows, std::span<const char* const> names) {
  std::array<const Row*, Count> bound{};
  std::size_t at = 0;
  for (const char* name : names) {
    if (hasRow(rows, name)) {
      const Row& row = kit::rowNamed<Layer>(rows, name);
      if (!row.writable() || (row.kind != kit::ValueKind::uint32 && row.kind != kit::ValueKind::real)) {
        throw "a start value only for a writable single value";
      }
      bound.at(at++) = &row;
    }
  }
  return bound;
}

// The keys and defaults of an applet of the Quiran layer, over its rows.
template <const auto& rows>
struct Views {
  static constexpr auto configKeys =
      boundKeys<keysWithRows(rows, ostrel::values::keys)>(rows, ostrel::values::keys);
  static constexpr auto defaultRows =
      boundDefaults<namesWithRows(rows, ostrel::values::defaults)>(rows, ostrel::values::defaults);
};

}  // namespace values

inline constexpr const auto& configKeys = values::Views<parameterRows>::configKeys;
inline constexpr const auto& defaultRows = values::Views<parameterRows>::defaultRows;

static_assert(std::size(configKeys) == 44);
static_assert(kit::isWellFormedConfigKeys<Layer>(configKeys));
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::firstPass) == 41);
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::secondPass) == 43);
static_assert(std::size(defaultRows) == 44);
static_assert(std::string_view(configKeys[16].row->name) == "FG_MEDIAN" &&
              std::string_view(configKeys[17].row->name) == "FG_AREATRIGGERMODE");

}  // namespace velm::quiran
