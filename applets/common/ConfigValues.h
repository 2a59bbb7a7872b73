#pragma once

// The port sections of a configuration file, over an applet's rows. The
// applet's key view lists, in file order, the parameters a section holds and
// what is theirs alone: whether the first loading pass stores the file's
// value, whether the second pass sets it, and whether saving asks the
// parameter's getter (a value the hardware holds in its own units) rather
// than the kept value. The form of a value in the file and where it is kept
// come from the row; the second pass sets through the kit's one set path.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "applets/common/DesignAccess.h"
#include "applets/common/LookupTable.h"
#include "applets/common/ParameterEngine.h"
#include "applets/common/ParameterRows.h"
#include "framework/ConfigFileParser.h"
#include "framework/LoadStatus.h"
#include "velm/errors.h"

namespace velm::kit {

// The longest text a key holds, with its terminating NUL.
inline constexpr std::size_t configTextBufferSize = 1024;

// One key of the view, in file order.
struct ConfigKey {
  const char* name;
  // Whether the first pass stores the file's value: without checks when the
  // second pass sets it; otherwise only a value the parameter's checks admit.
  bool firstPass = true;
  // Whether the second pass sets the value through the set path.
  bool secondPass = true;
  // Whether saving asks the row's getter.
  bool savedThroughGetter = false;
};

// A key with its row, as the engine walks it.
template <typename Layer>
struct BoundConfigKey {
  const Parameter<Layer>* row;
  bool firstPass;
  bool secondPass;
  bool savedThroughGetter;
};

// The view with each key's row, found while compiling: a key without a row
// does not compile.
template <typename Layer, std::size_t RowCount, std::size_t N>
consteval std::array<BoundConfigKey<Layer>, N> bindConfigKeys(const std::array<Parameter<Layer>, RowCount>& rows,
                                                              const std::array<ConfigKey, N>& keys) {
  std::array<BoundConfigKey<Layer>, N> bound{};
  for (std::size_t i = 0; i < N; ++i) {
    bound[i] = {.row = &rowNamed<Layer>(rows, keys[i].name),
                .firstPass = keys[i].firstPass,
                .secondPass = keys[i].secondPass,
                .savedThroughGetter = keys[i].savedThroughGetter};
  }
  return bound;
}
template <typename Layer, std::size_t RowCount, std::size_t N>
consteval std::array<BoundConfigKey<Layer>, N> bindConfigKeys(const std::array<Parameter<Layer>, RowCount>& rows,
                                                              const ConfigKey (&keys)[N]) {
  return bindConfigKeys(rows, std::to_array(keys));
}

// Every key's row keeps a value of its kind (a table has no key); the second
// pass only for a writable row; a row judged once the port's values are
// kept only for a key that only the first pass reads; the getter only for a
// double row that has one; no key twice.
template <typename Layer>
constexpr bool isWellFormedConfigKeys(std::span<const BoundConfigKey<Layer>> keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Parameter<Layer>& row = *keys[i].row;
    if (!row.hasPlace() || (keys[i].secondPass && !row.writable()) ||
        (row.loadRefusal.present && (!keys[i].firstPass || keys[i].secondPass)) ||
        (keys[i].savedThroughGetter && (row.kind != ValueKind::real || !row.getReal.present))) {
      return false;
    }
    for (std::size_t j = i + 1; j < keys.size(); ++j) {
      if (keys[j].row == keys[i].row) {
        return false;
      }
    }
  }
  return true;
}

// How many keys a pass reads: &BoundConfigKey::firstPass or ::secondPass.
template <typename Layer>
constexpr std::size_t passKeyCount(std::span<const BoundConfigKey<Layer>> keys, bool BoundConfigKey<Layer>::*pass) {
  std::size_t count = 0;
  for (const BoundConfigKey<Layer>& key : keys) {
    count += key.*pass ? 1 : 0;
  }
  return count;
}

namespace detail {

template <typename Layer>
void saveConfigKey(Layer& layer, std::int32_t port, const BoundConfigKey<Layer>& key, Fg_ConfigFileParser& parser) {
  const Parameter<Layer>& row = *key.row;
  const typename Layer::Cache& cache = layer.cache(port);
  switch (row.kind) {
    case ValueKind::uint32:
      // An unsigned value above 2^31 - 1 stands as its negative reading.
      parser.writeConfigFileIntKey(row.name, static_cast<std::int32_t>(cache.*row.field));
      break;
    case ValueKind::real: {
      double value = 0.0;
      if (key.savedThroughGetter) {
        row.getReal.function(layer, port, &value);
      } else {
        value = cache.*row.realField;
      }
      parser.wrtiteConfigFileDoubleKey(row.name, value);
      break;
    }
    case ValueKind::text: {
      // The text as a C string holds it; one that a loading buffer could not
      // hold fails the save rather than be cut to another name.
      const std::string_view text((cache.*row.textField).c_str());
      if (text.size() < configTextBufferSize) {
        parser.writeConfigFile(row.name, text);
      } else {
        parser.failSave();
      }
      break;
    }
    case ValueKind::table:
      break;
  }
}

// A key's value as the file holds it, in the row's kind.
struct ConfigValue {
  std::int32_t integer = 0;
  double real = 0.0;
  std::string text;
};

// False when the key cannot be read from the port's section.
template <typename Layer>
bool readConfigValue(Fg_ConfigFileParser& parser, std::int32_t port, const Parameter<Layer>& row, ConfigValue& value) {
  switch (row.kind) {
    case ValueKind::uint32:
      return parser.parsePortIntKey(port, row.name, value.integer) == 0;
    case ValueKind::real:
      return parser.parsePortDoubleKey(port, row.name, value.real) == 0;
    case ValueKind::text:
      return parser.parsePortKey(port, row.name, value.text) == 0;
    case ValueKind::table:
      break;
  }
  return false;
}

// The value the second pass sets for what the file holds. By then the first
// pass has stored the values that the row's reading may depend on.
template <typename Layer>
void standFor(Layer& layer, std::int32_t port, const Parameter<Layer>& row, ConfigValue& value) {
  if (row.kind == ValueKind::real && row.fromFile.present) {
    value.real = row.fromFile.function(layer, port, value.real);
  }
}

// Whether a key that the second pass does not set may store the file's
// value: the parameter's own checks, as a caller's set would meet them.
template <typename Layer>
bool passesChecks(Layer& layer, std::int32_t port, const Parameter<Layer>& row, const ConfigValue& value) {
  switch (row.kind) {
    case ValueKind::uint32:
      return refusalOf(layer, row, port, static_cast<std::uint32_t>(value.integer)) == FGE_OK;
    case ValueKind::real:
      return refusalOf(layer, row, port, value.real) == FGE_OK;
    case ValueKind::text:
      // A caller hands a text over as a C string, which cannot hold a NUL.
      return value.text.find('\0') == std::string::npos && refusalOf(layer, row, port, value.text.c_str()) == FGE_OK;
    case ValueKind::table:
      break;
  }
  return false;
}

template <typename Layer>
void storeConfigValue(typename Layer::Cache& cache, const Parameter<Layer>& row, const ConfigValue& value) {
  switch (row.kind) {
    case ValueKind::uint32:
      cache.*row.field = static_cast<std::uint32_t>(value.integer);
      break;
    case ValueKind::real:
      cache.*row.realField = value.real;
      break;
    case ValueKind::text:
      cache.*row.textField = value.text;
      break;
    case ValueKind::table:
      break;
  }
}

template <typename Layer>
void restoreStoredValue(typename Layer::Cache& cache, const Parameter<Layer>& row,
                        const typename Layer::Cache& beforeLoad) {
  if (row.field != nullptr) {
    cache.*row.field = beforeLoad.*row.field;
  } else if (row.realField != nullptr) {
    cache.*row.realField = beforeLoad.*row.realField;
  } else if (row.textField != nullptr) {
    cache.*row.textField = beforeLoad.*row.textField;
  }
}

// Sets the value through the set path and tells how it came out.
template <typename Layer>
SetResult applyConfigValue(Layer& layer, std::int32_t port, const Parameter<Layer>& row, const ConfigValue& value) {
  switch (row.kind) {
    case ValueKind::uint32:
      return trySet(layer, row, port, static_cast<std::uint32_t>(value.integer));
    case ValueKind::real:
      return trySet(layer, row, port, value.real);
    case ValueKind::text:
      if (value.text.find('\0') == std::string::npos) {
        return trySet(layer, row, port, value.text.c_str());
      }
      break;
    case ValueKind::table:
      break;
  }
  return {SetOutcome::refused, FGE_OUT_OF_RANGE};
}

// A refused key's kept value goes back to what it was before the load, so
// that the cache never claims a value the hardware was not given. That value
// is set again (throw flag clear), since sets before this one may have
// written registers computed from the refused file value (the simulator's
// counts from frequency and accuracy, its line width from width and gap),
// and a set that failed at the board may have left writes of an operation
// that keeps its earlier steps. The set again writes only what the load
// wrote: everything else on the board still holds what it held before the
// load, which without the start-up defaults need not be the kept value.
template <typename Layer>
void putBackRefusedValue(Layer& layer, std::int32_t port, const BoundConfigKey<Layer>& key,
                         const typename Layer::Cache& beforeLoad) {
  if (!key.firstPass) {
    return;  // the set itself kept the value it had
  }
  const Parameter<Layer>& row = *key.row;
  typename Layer::Cache& cache = layer.cache(port);
  restoreStoredValue(cache, row, beforeLoad);
  const DesignAccess::OnlyWhatTheLoadWrote undoing(layer.hardware());
  if (row.field != nullptr) {
    setValue(layer, row, port, cache.*row.field, false);
  } else if (row.realField != nullptr) {
    setValue(layer, row, port, cache.*row.realField, false);
  } else if (row.textField != nullptr) {
    setValue(layer, row, port, (cache.*row.textField).c_str(), false);
  }
}

// The outcome of a load so far: the first failure it reports, if any (a
// failure at the board, or a kept value refused before it was put to use).
struct LoadFailures {
  std::int32_t status = FGE_OK;

  void note(const SetResult& result) {
    if (result.outcome == SetOutcome::failedAtBoard) {
      noteRefusal(result.status);
    }
  }
  void noteRefusal(std::int32_t code) {
    if (status == FGE_OK) {
      status = code;
    }
  }
};

// FGE_OK, or FGE_CONFIG_REJECTED when a key cannot be read.
template <typename Layer>
std::int32_t loadConfigPort(Layer& layer, std::span<const BoundConfigKey<Layer>> keys, std::int32_t port,
                            Fg_ConfigFileParser& parser, LoadFailures& failures) {
  using Cache = typename Layer::Cache;
  const Cache beforeLoad = layer.cache(port);
  // The keys from this one on are not applied yet. A load that ends puts
  // their kept values back, so the port keeps no value its board was not
  // given (and a later save does not write one).
  std::size_t firstUnapplied = 0;
  const auto putBackUnapplied = [&] {
    Cache& cache = layer.cache(port);
    for (std::size_t i = firstUnapplied; i < keys.size(); ++i) {
      if (keys[i].firstPass) {
        restoreStoredValue(cache, *keys[i].row, beforeLoad);
      }
    }
  };
  try {
    ConfigValue value;
    for (const BoundConfigKey<Layer>& key : keys) {
      if (!key.firstPass) {
        continue;
      }
      if (!readConfigValue(parser, port, *key.row, value)) {
        putBackUnapplied();
        return FGE_CONFIG_REJECTED;
      }
      if (key.secondPass || passesChecks(layer, port, *key.row, value)) {
        storeConfigValue(layer.cache(port), *key.row, value);
      }
    }

    // A kept value that another set puts to use is judged now that the
    // port holds the file's values, whichever key comes first: refused, it
    // keeps its value from before the load, and the load reports why.
    for (const BoundConfigKey<Layer>& key : keys) {
      const Parameter<Layer>& row = *key.row;
      if (!key.firstPass || key.secondPass || !row.loadRefusal.present) {
        continue;
      }
      if (const std::int32_t refusal = row.loadRefusal.function(layer, port, beforeLoad); refusal != FGE_OK) {
        restoreStoredValue(layer.cache(port), row, beforeLoad);
        failures.noteRefusal(refusal);
      }
    }

    // A value the board failed to take is put back like a refused one, and
    // not given again: the load goes on and reports the failure at its end.
    std::vector<std::pair<const BoundConfigKey<Layer>*, ConfigValue>> refused;
    for (; firstUnapplied < keys.size(); ++firstUnapplied) {
      const BoundConfigKey<Layer>& key = keys[firstUnapplied];
      if (!key.secondPass) {
        continue;
      }
      if (!readConfigValue(parser, port, *key.row, value)) {
        putBackUnapplied();
        return FGE_CONFIG_REJECTED;
      }
      standFor(layer, port, *key.row, value);
      const SetResult result = applyConfigValue(layer, port, *key.row, value);
      if (result.outcome != SetOutcome::taken) {
        putBackRefusedValue(layer, port, key, beforeLoad);
        failures.note(result);
      }
      if (result.outcome == SetOutcome::refused) {
        refused.emplace_back(&key, value);
      }
    }

    // A set that checks against a value the view applies after it (the rate
    // against the pulse widths the board still runs, the trigger state whose
    // start writes that rate) refuses a saved state in view order. The
    // refused values are given again, round by round, until a round accepts
    // none; those left keep their values from before the load.
    bool anyAccepted = true;
    while (anyAccepted && !refused.empty()) {
      anyAccepted = false;
      for (auto entry = refused.begin(); entry != refused.end();) {
        const SetResult result = applyConfigValue(layer, port, *entry->first->row, entry->second);
        if (result.outcome == SetOutcome::refused) {
          ++entry;
          continue;
        }
        if (result.outcome == SetOutcome::failedAtBoard) {
          putBackRefusedValue(layer, port, *entry->first, beforeLoad);
          failures.note(result);
        } else {
          anyAccepted = true;
        }
        entry = refused.erase(entry);
      }
    }
  } catch (...) {
    putBackUnapplied();
    throw;
  }
  return FGE_OK;
}

}  // namespace detail

// Writes a section per port: its title, then every key in view order. A key
// whose value cannot be obtained (its getter throws a code) fails the save:
// a file without it would not load back, so the earlier file is kept.
template <typename Layer>
void saveConfigValues(Layer& layer, std::span<const BoundConfigKey<Layer>> keys, std::int32_t portCount,
                      Fg_ConfigFileParser& parser) {
  try {
    for (std::int32_t port = 0; port < portCount; ++port) {
      parser.writePortSection(port);
      for (const BoundConfigKey<Layer>& key : keys) {
        detail::saveConfigKey(layer, port, key, parser);
      }
    }
  } catch (int) {
    parser.failSave();
  }
}

// Loads port by port, each in two passes: the first stores the values of its
// keys (those the second pass does not set only when the parameter's checks
// admit them), so that every set's check sees the file's values of the other
// parameters; the second reads the keys it sets again and sets them in view
// order, then gives the refused values again until none is accepted. A value
// still refused keeps its value from before the load; refusals are not
// reported, except those of kept values that another set puts to use (a LUT
// file that cannot be loaded), judged between the passes, whose code is the
// one a set of the value gives. A value the board fails to take keeps its
// value from before the load too (set again), the load goes on, and its
// result is the status of the first failure reported: a host learns that
// the board does not hold the file's state, with the same code a set of
// that value would have given.
// FGE_CONFIG_REJECTED at the first key that cannot be read (or a code thrown
// elsewhere), keeping the ports before it and, in its port, what the second
// pass had applied.
template <typename Layer>
LoadStatus loadConfigValues(Layer& layer, std::span<const BoundConfigKey<Layer>> keys, std::int32_t portCount,
                            Fg_ConfigFileParser& parser) {
  const std::uint64_t failuresBefore = layer.hardware().boardFailures().count;
  const DesignAccess::LoadRecord record(layer.hardware());
  // Each LUT file the load names is read once, whichever ports name it.
  CustomLutFileReads lutFiles;
  struct ReadsBound {
    Layer& layer;
    ~ReadsBound() { layer.setLutFileReads(nullptr); }
  } const readsBound{layer};
  layer.setLutFileReads(&lutFiles);
  detail::LoadFailures failures;
  try {
    for (std::int32_t port = 0; port < portCount; ++port) {
      if (detail::loadConfigPort(layer, keys, port, parser, failures) != FGE_OK) {
        return {FGE_CONFIG_REJECTED};
      }
    }
  } catch (int) {
    return {FGE_CONFIG_REJECTED};
  }
  if (failures.status != FGE_OK) {
    return {failures.status};
  }
  // The board refused only a put-back or a quiet set again: still a failure.
  const DesignAccess::BoardFailures& after = layer.hardware().boardFailures();
  if (after.count != failuresBefore) {
    return {after.lastStatus < 0 ? after.lastStatus : FGE_NOT_SUPPORTED};
  }
  return {FGE_OK};
}

}  // namespace velm::kit
