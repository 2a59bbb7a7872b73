#pragma once

// The values an applet layer writes on its own: the start-up defaults, and
// the values saved to and loaded from a configuration file. An applet gives
// both as data (which registers are cleared, which setter gets which start
// value, which keys a port section holds and how each is read back); the
// engines here walk those tables the same way in every applet.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "applets/common/HardwareNames.h"
#include "applets/common/ParameterDispatch.h"
#include "framework/ConfigFileParser.h"
#include "velm/errors.h"

namespace velm::kit {

template <typename Layer>
using UInt32Setter = void (Layer::*)(std::int32_t port, std::uint32_t value, bool throwOnError);
template <typename Layer>
using DoubleSetter = void (Layer::*)(std::int32_t port, double value, bool throwOnError);
template <typename Layer>
using DoubleGetter = void (Layer::*)(std::int32_t port, double* out);

// --- Start-up defaults -------------------------------------------------------

// One start value: a setter and the value it is given, in the setter's kind.
template <typename Layer>
struct DefaultValueRow {
  Handler<UInt32Setter<Layer>> setUInt32 = {};
  std::uint32_t uint32Value = 0;
  Handler<DoubleSetter<Layer>> setDouble = {};
  double doubleValue = 0.0;

  constexpr int setterCount() const { return setUInt32.present + setDouble.present; }
};

template <typename Layer>
constexpr bool isWellFormedDefaultTable(std::span<const DefaultValueRow<Layer>> rows) {
  for (const DefaultValueRow<Layer>& row : rows) {
    if (row.setterCount() != 1) {
      return false;
    }
  }
  return true;
}

// Calls the setters of the rows for port 0, 1, ... with the throw flag
// clear; a setter that refuses its value leaves its parameter as it was.
// Nothing is reported and every row is applied.
template <typename Layer>
void writeStartUpDefaults(Layer& layer, std::span<const DefaultValueRow<Layer>> rows, std::int32_t portCount) {
  for (std::int32_t port = 0; port < portCount; ++port) {
    for (const DefaultValueRow<Layer>& row : rows) {
      // A setter with its throw flag clear reports nothing; a code that
      // still comes out of one must not cut the defaults short.
      try {
        if (row.setUInt32.present) {
          (layer.*row.setUInt32.function)(port, row.uint32Value, false);
        } else {
          (layer.*row.setDouble.function)(port, row.doubleValue, false);
        }
      } catch (int) {
      } catch (VelmErrorCode) {
      }
    }
  }
}

// --- Configuration files -----------------------------------------------------

// How a key's value stands in the file: "%d", twelve significant digits, or
// a quoted text.
enum class ConfigValueForm : std::uint8_t { integer, real, text };

// The longest text a key holds, with its terminating NUL.
inline constexpr std::size_t configTextBufferSize = 1024;

// The rules of a setter that a load does not call, as a check of the value
// alone: 0, or the code a caller's set of that value is refused with.
using UInt32Check = std::int32_t (*)(std::uint32_t value);
using DoubleCheck = std::int32_t (*)(double value);
using TextCheck = std::int32_t (*)(const char* value);

// One key of a port section, in file order.
template <typename Layer>
struct ConfigKeyRow {
  using Cache = typename Layer::Cache;

  const char* key;
  ConfigValueForm form;
  // The port's stored value, of the key's form: the first pass of a load
  // reads into it, and saving writes it unless a getter is named.
  std::uint32_t Cache::*storedUInt32 = nullptr;
  double Cache::*storedDouble = nullptr;
  std::string Cache::*storedText = nullptr;
  // Saving asks this getter instead (values the hardware holds in its own
  // units).
  Handler<DoubleGetter<Layer>> savedThrough = {};
  // Whether the first pass stores the file's value.
  bool readInFirstPass = true;
  // For a key that only the first pass reads: the rules of its own setter.
  // A value they refuse is not stored, as a caller's would not be.
  Handler<UInt32Check> checkUInt32 = {};
  Handler<DoubleCheck> checkDouble = {};
  Handler<TextCheck> checkText = {};
  // The setter the second pass calls; none for a key that only the first
  // pass reads (or that no pass reads).
  Handler<UInt32Setter<Layer>> setUInt32 = {};
  Handler<DoubleSetter<Layer>> setDouble = {};

  constexpr bool hasSetter() const { return setUInt32.present || setDouble.present; }
};

// Every row holds the stored value of its form and no other; a getter only
// for a real; a setter only of its form and never for a text; a key without
// a stored value to read into has no first pass. A key that the first pass
// reads and no setter applies has one check, of its form; no other key has
// one.
template <typename Layer>
constexpr bool isWellFormedConfigKeyTable(std::span<const ConfigKeyRow<Layer>> rows) {
  for (const ConfigKeyRow<Layer>& row : rows) {
    const bool isInteger = row.form == ConfigValueForm::integer;
    const bool isReal = row.form == ConfigValueForm::real;
    const bool isText = row.form == ConfigValueForm::text;
    const int checkCount = row.checkUInt32.present + row.checkDouble.present + row.checkText.present;
    const bool needsCheck = row.readInFirstPass && !row.hasSetter();
    if (row.key == nullptr || (row.storedUInt32 != nullptr) != isInteger || (row.storedDouble != nullptr) != isReal ||
        (row.storedText != nullptr) != isText || (row.savedThrough.present && !isReal) ||
        (row.setUInt32.present && !isInteger) || (row.setDouble.present && !isReal) ||
        checkCount != (needsCheck ? 1 : 0) || (row.checkUInt32.present && !isInteger) ||
        (row.checkDouble.present && !isReal) || (row.checkText.present && !isText)) {
      return false;
    }
  }
  return true;
}

template <typename Layer>
constexpr std::size_t firstPassKeyCount(std::span<const ConfigKeyRow<Layer>> rows) {
  std::size_t count = 0;
  for (const ConfigKeyRow<Layer>& row : rows) {
    count += row.readInFirstPass ? 1 : 0;
  }
  return count;
}

template <typename Layer>
constexpr std::size_t secondPassKeyCount(std::span<const ConfigKeyRow<Layer>> rows) {
  std::size_t count = 0;
  for (const ConfigKeyRow<Layer>& row : rows) {
    count += row.hasSetter() ? 1 : 0;
  }
  return count;
}

namespace detail {

template <typename Layer>
void saveConfigKey(Layer& layer, std::int32_t port, const ConfigKeyRow<Layer>& row, Fg_ConfigFileParser& parser) {
  const typename Layer::Cache& cache = layer.cache(port);
  switch (row.form) {
    case ConfigValueForm::integer:
      // An unsigned value above 2^31 - 1 stands as its negative reading.
      parser.writeConfigFileIntKey(row.key, static_cast<std::int32_t>(cache.*row.storedUInt32));
      break;
    case ConfigValueForm::real: {
      double value = 0.0;
      if (row.savedThrough.present) {
        (layer.*row.savedThrough.function)(port, &value);
      } else {
        value = cache.*row.storedDouble;
      }
      parser.wrtiteConfigFileDoubleKey(row.key, value);
      break;
    }
    case ConfigValueForm::text: {
      // The text as a C string holds it; one that a loading buffer could not
      // hold fails the save rather than be cut to another name.
      const std::string_view text((cache.*row.storedText).c_str());
      if (text.size() < configTextBufferSize) {
        parser.writeConfigFile(row.key, text);
      } else {
        parser.failSave();
      }
      break;
    }
  }
}

// A key's value as the file holds it, in the key's form.
struct ConfigValue {
  std::int32_t integer = 0;
  double real = 0.0;
  std::string text;
};

// False when the key cannot be read from the port's section.
template <typename Layer>
bool readConfigValue(Fg_ConfigFileParser& parser, std::int32_t port, const ConfigKeyRow<Layer>& row,
                     ConfigValue& value) {
  switch (row.form) {
    case ConfigValueForm::integer:
      return parser.parsePortIntKey(port, row.key, value.integer) == 0;
    case ConfigValueForm::real:
      return parser.parsePortDoubleKey(port, row.key, value.real) == 0;
    case ConfigValueForm::text:
      return parser.parsePortKey(port, row.key, value.text) == 0;
  }
  return false;
}

// Whether a key that no setter applies may store the file's value.
template <typename Layer>
bool passesCheck(const ConfigKeyRow<Layer>& row, const ConfigValue& value) {
  if (row.checkUInt32.present) {
    return row.checkUInt32.function(static_cast<std::uint32_t>(value.integer)) == FGE_OK;
  }
  if (row.checkDouble.present) {
    return row.checkDouble.function(value.real) == FGE_OK;
  }
  if (row.checkText.present) {
    // A caller hands a text over as a C string, which cannot hold a NUL.
    return value.text.find('\0') == std::string::npos && row.checkText.function(value.text.c_str()) == FGE_OK;
  }
  return true;
}

template <typename Layer>
void storeConfigValue(typename Layer::Cache& cache, const ConfigKeyRow<Layer>& row, const ConfigValue& value) {
  switch (row.form) {
    case ConfigValueForm::integer:
      cache.*row.storedUInt32 = static_cast<std::uint32_t>(value.integer);
      break;
    case ConfigValueForm::real:
      cache.*row.storedDouble = value.real;
      break;
    case ConfigValueForm::text:
      cache.*row.storedText = value.text;
      break;
  }
}

template <typename Layer>
void restoreStoredValue(typename Layer::Cache& cache, const ConfigKeyRow<Layer>& row,
                        const typename Layer::Cache& beforeLoad) {
  switch (row.form) {
    case ConfigValueForm::integer:
      cache.*row.storedUInt32 = beforeLoad.*row.storedUInt32;
      break;
    case ConfigValueForm::real:
      cache.*row.storedDouble = beforeLoad.*row.storedDouble;
      break;
    case ConfigValueForm::text:
      cache.*row.storedText = beforeLoad.*row.storedText;
      break;
  }
}

// Hands the value to the key's setter; false when the setter refused it (or
// failed at the board), which leaves the stored value as it was before the
// call.
template <typename Layer>
bool applyConfigValue(Layer& layer, std::int32_t port, const ConfigKeyRow<Layer>& row, const ConfigValue& value) {
  try {
    if (row.setUInt32.present) {
      (layer.*row.setUInt32.function)(port, static_cast<std::uint32_t>(value.integer), true);
    } else {
      (layer.*row.setDouble.function)(port, value.real, true);
    }
  } catch (int) {
    return false;
  } catch (VelmErrorCode) {
    return false;
  }
  return true;
}

// A refused key's stored value goes back to what it was before the load, so
// that the cache never claims a value the hardware was not given. That value
// is applied again (throw flag clear), since setters applied before this one
// may have written registers computed from the refused file value (the
// simulator's counts from frequency and accuracy, its line width from width
// and gap).
template <typename Layer>
void putBackRefusedValue(Layer& layer, std::int32_t port, const ConfigKeyRow<Layer>& row,
                         const typename Layer::Cache& beforeLoad) {
  if (!row.readInFirstPass) {
    return;  // the setter itself kept the value it had
  }
  restoreStoredValue(layer.cache(port), row, beforeLoad);
  if (row.storedUInt32 != nullptr) {
    (layer.*row.setUInt32.function)(port, beforeLoad.*row.storedUInt32, false);
  } else {
    (layer.*row.setDouble.function)(port, beforeLoad.*row.storedDouble, false);
  }
}

template <typename Layer>
bool loadConfigPort(Layer& layer, std::span<const ConfigKeyRow<Layer>> rows, std::int32_t port,
                    Fg_ConfigFileParser& parser) {
  using Cache = typename Layer::Cache;
  const Cache beforeLoad = layer.cache(port);
  // The rows from this one on are not applied yet. A load that ends puts
  // their stored values back, so the port keeps no value its board was not
  // given (and a later save does not write one).
  std::size_t firstUnapplied = 0;
  const auto putBackUnapplied = [&] {
    Cache& cache = layer.cache(port);
    for (std::size_t i = firstUnapplied; i < rows.size(); ++i) {
      if (rows[i].readInFirstPass) {
        restoreStoredValue(cache, rows[i], beforeLoad);
      }
    }
  };
  try {
    ConfigValue value;
    for (const ConfigKeyRow<Layer>& row : rows) {
      if (!row.readInFirstPass) {
        continue;
      }
      if (!readConfigValue(parser, port, row, value)) {
        putBackUnapplied();
        return false;
      }
      if (passesCheck(row, value)) {
        storeConfigValue(layer.cache(port), row, value);
      }
    }

    std::vector<std::pair<const ConfigKeyRow<Layer>*, ConfigValue>> refused;
    for (; firstUnapplied < rows.size(); ++firstUnapplied) {
      const ConfigKeyRow<Layer>& row = rows[firstUnapplied];
      if (!row.hasSetter()) {
        continue;
      }
      if (!readConfigValue(parser, port, row, value)) {
        putBackUnapplied();
        return false;
      }
      if (!applyConfigValue(layer, port, row, value)) {
        putBackRefusedValue(layer, port, row, beforeLoad);
        refused.emplace_back(&row, value);
      }
    }

    // A setter that checks against a value the table applies after it (the
    // rate against the pulse widths the board still runs, the trigger state
    // whose start writes that rate) refuses a saved state in table order.
    // The refused values are given again, round by round, until a round
    // accepts none; those left keep their values from before the load.
    bool anyAccepted = true;
    while (anyAccepted && !refused.empty()) {
      anyAccepted = false;
      for (auto entry = refused.begin(); entry != refused.end();) {
        if (applyConfigValue(layer, port, *entry->first, entry->second)) {
          entry = refused.erase(entry);
          anyAccepted = true;
        } else {
          ++entry;
        }
      }
    }
  } catch (...) {
    putBackUnapplied();
    throw;
  }
  return true;
}

}  // namespace detail

// Writes a section per port: its title, then every key in table order. A key
// whose value cannot be obtained (its getter throws a code) fails the save:
// a file without it would not load back, so the earlier file is kept.
template <typename Layer>
void saveConfigValues(Layer& layer, std::span<const ConfigKeyRow<Layer>> rows, std::int32_t portCount,
                      Fg_ConfigFileParser& parser) {
  try {
    for (std::int32_t port = 0; port < portCount; ++port) {
      parser.writePortSection(port);
      for (const ConfigKeyRow<Layer>& row : rows) {
        detail::saveConfigKey(layer, port, row, parser);
      }
    }
  } catch (int) {
    parser.failSave();
  } catch (VelmErrorCode) {
    parser.failSave();
  }
}

// Loads port by port, each in two passes: the first stores the values of its
// keys (those without a setter only when their setter's rules admit them), so
// that every setter's check sees the file's values of the other parameters;
// the second reads the keys with setters again and calls them in table
// order, then gives the refused values again until none is accepted. A value
// still refused keeps its value from before the load; refusals are not
// reported. True when every key of every port was read; false at the first
// key that cannot be read (or a code thrown elsewhere), keeping the ports
// before it and, in its port, what the second pass had applied.
template <typename Layer>
bool loadConfigValues(Layer& layer, std::span<const ConfigKeyRow<Layer>> rows, std::int32_t portCount,
                      Fg_ConfigFileParser& parser) {
  try {
    for (std::int32_t port = 0; port < portCount; ++port) {
      if (!detail::loadConfigPort(layer, rows, port, parser)) {
        return false;
      }
    }
  } catch (int) {
    return false;
  } catch (VelmErrorCode) {
    return false;
  }
  return true;
}

}  // namespace velm::kit
