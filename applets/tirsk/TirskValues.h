#pragma once

// The values the Tirsk layer writes on its own: Sablon's configuration keys
// and start-up defaults without the Bayer pattern and white balance.

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "applets/common/ConfigValues.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TriggerViews.h"
#include "applets/sablon/SablonValues.h"
#include "applets/tirsk/TirskParameters.h"

namespace velm::tirsk {

namespace values {

constexpr bool isColourValue(std::string_view name) {
  return name == "FG_BAYERINIT" || name.starts_with("FG_SCALINGFACTOR_");
}

constexpr auto ownKeysOf() {
  std::array<kit::ConfigKey, std::size(sablon::values::ownKeys) - 4> keys{};
  std::size_t count = 0;
  for (const kit::ConfigKey& key : sablon::values::ownKeys) {
    if (!isColourValue(key.name)) {
      keys[count++] = key;
    }
  }
  return keys;
}
inline constexpr auto keys = kit::joined(ownKeysOf(), kit::triggerConfigKeys<4, 4>());

constexpr auto ownDefaultsOf() {
  std::array<const char*, std::size(sablon::values::ownDefaults) - 4> names{};
  std::size_t count = 0;
  for (const char* name : sablon::values::ownDefaults) {
    if (!isColourValue(name)) {
      names[count++] = name;
    }
  }
  return names;
}
inline constexpr auto defaults = kit::joined(ownDefaultsOf(), kit::triggerDefaults<4, 4>());

}  // namespace values

inline constexpr auto configKeys = kit::bindConfigKeys(parameterRows, values::keys);
inline constexpr auto defaultRows = kit::defaultRows(parameterRows, values::defaults);

static_assert(std::size(configKeys) == 53);
static_assert(kit::isWellFormedConfigKeys<Layer>(configKeys));
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::firstPass) == 51);
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::secondPass) == 48);
static_assert(std::size(defaultRows) == 49);

}  // namespace velm::tirsk
