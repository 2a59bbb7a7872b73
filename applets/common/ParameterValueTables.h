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

// Clears the registers in the order of the blocks, then calls the setters of
// the rows for port 0, 1, ... with the throw flag clear. A register whose
// write fails keeps its shadow (the register writer sets it only on
// success); a setter that refuses its value leaves its parameter as it was.
// Nothing is reported and every row is applied.
template <typename Layer, typename Registers, typename RegisterFamily>
void writeStartUpDefaults(Layer& layer, Registers& registers, std::span<const NameBlock<RegisterFamily>> registerClears,
                          std::span<const DefaultValueRow<Layer>> rows, std::int32_t portCount) {
  forEachName(registerClears, portCount, [&](const NameRow<RegisterFamily>& row, std::int32_t port) {
    registers.writeRegister(row.family, port, 0, false);
  });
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
  // The setter the second pass calls; none for a key that only the first
  // pass reads (or that no pass reads).
  Handler<UInt32Setter<Layer>> setUInt32 = {};
  Handler<DoubleSetter<Layer>> setDouble = {};

  constexpr bool hasSetter() const { return setUInt32.present || setDouble.present; }
};

// Every row holds the stored value of its form and no other; a getter only
// for a real; a setter only of its form and never for a text; a key without
// a stored value to read into has no first pass.
template <typename Layer>
constexpr bool isWellFormedConfigKeyTable(std::span<const ConfigKeyRow<Layer>> rows) {
  for (const ConfigKeyRow<Layer>& row : rows) {
    const bool isInteger = row.form == ConfigValueForm::integer;
    const bool isReal = row.form == ConfigValueForm::real;
    const bool isText = row.form == ConfigValueForm::text;
    if (row.key == nullptr || (row.storedUInt32 != nullptr) != isInteger || (row.storedDouble != nullptr) != isReal ||
        (row.storedText != nullptr) != isText || (row.savedThrough.present && !isReal) ||
        (row.setUInt32.present && !isInteger) || (row.setDouble.present && !isReal)) {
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

// Reads the key's value from the port's section into the stored value;
// false when the key cannot be read.
template <typename Layer>
bool readConfigKey(Fg_ConfigFileParser& parser, std::int32_t port, const ConfigKeyRow<Layer>& row,
                   typename Layer::Cache& cache) {
  switch (row.form) {
    case ConfigValueForm::integer: {
      std::int32_t value = 0;
      if (parser.parsePortIntKey(port, row.key, value) != 0) {
        return false;
      }
      cache.*row.storedUInt32 = static_cast<std::uint32_t>(value);
      return true;
    }
    case ConfigValueForm::real: {
      double value = 0.0;
      if (parser.parsePortDoubleKey(port, row.key, value) != 0) {
        return false;
      }
      cache.*row.storedDouble = value;
      return true;
    }
    case ConfigValueForm::text: {
      std::string value;
      if (parser.parsePortKey(port, row.key, value) != 0) {
        return false;
      }
      // A text a save could not write back as it was read (too long for a
      // loading buffer, or holding a line break) keeps the port's value, so
      // the object never holds a value it cannot save.
      if (value.size() < configTextBufferSize && value.find_first_of("\r\n") == std::string::npos) {
        cache.*row.storedText = std::move(value);
      }
      return true;
    }
  }
  return false;
}

// Reads the key again and hands the value to its setter. The setter is asked
// for its refusal instead of being silenced, so that a stored value it
// refused goes back to what it was before the load: the cache then never
// claims a value the hardware was not given. That value is applied again
// (throw flag clear), since setters applied before this one may have written
// registers computed from the refused file value (the simulator's counts
// from frequency and accuracy, its line width from width and gap). The load
// goes on either way.
template <typename Layer>
bool applyConfigKey(Layer& layer, Fg_ConfigFileParser& parser, std::int32_t port, const ConfigKeyRow<Layer>& row,
                    const typename Layer::Cache& beforeLoad) {
  std::int32_t integer = 0;
  double real = 0.0;
  const std::int32_t status = row.setUInt32.present ? parser.parsePortIntKey(port, row.key, integer)
                                                    : parser.parsePortDoubleKey(port, row.key, real);
  if (status != 0) {
    return false;
  }
  const auto putBack = [&] {
    if (!row.readInFirstPass) {
      return;  // the setter itself kept the value it had
    }
    typename Layer::Cache& cache = layer.cache(port);
    if (row.storedUInt32 != nullptr) {
      cache.*row.storedUInt32 = beforeLoad.*row.storedUInt32;
      (layer.*row.setUInt32.function)(port, beforeLoad.*row.storedUInt32, false);
    } else {
      cache.*row.storedDouble = beforeLoad.*row.storedDouble;
      (layer.*row.setDouble.function)(port, beforeLoad.*row.storedDouble, false);
    }
  };
  try {
    if (row.setUInt32.present) {
      (layer.*row.setUInt32.function)(port, static_cast<std::uint32_t>(integer), true);
    } else {
      (layer.*row.setDouble.function)(port, real, true);
    }
  } catch (int) {
    putBack();
  } catch (VelmErrorCode) {
    putBack();
  }
  return true;
}

template <typename Layer>
bool loadConfigPort(Layer& layer, std::span<const ConfigKeyRow<Layer>> rows, std::int32_t port,
                    Fg_ConfigFileParser& parser) {
  const typename Layer::Cache beforeLoad = layer.cache(port);
  for (const ConfigKeyRow<Layer>& row : rows) {
    if (row.readInFirstPass && !readConfigKey(parser, port, row, layer.cache(port))) {
      return false;
    }
  }
  for (const ConfigKeyRow<Layer>& row : rows) {
    if (row.hasSetter() && !applyConfigKey(layer, parser, port, row, beforeLoad)) {
      return false;
    }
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
// keys unchecked, so that every setter's check sees the file's values of the
// other parameters; the second reads the keys with setters again and calls
// them in table order. True when every key of every port was read; false at
// the first key that cannot be read (or a code thrown elsewhere), keeping
// what was applied before it.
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
