#pragma once

// The values the Tirsk layer writes on its own: the link-aggregation
// family's configuration keys and start-up defaults with the lookup table's
// between them.

#include <array>
#include <iterator>

#include "applets/common/ConfigValues.h"
#include "applets/common/DependentLimits.h"
#include "applets/common/LookupTableViews.h"
#include "applets/common/ParameterViews.h"
#include "applets/family/linkaggregation/LinkValues.h"
#include "applets/tirsk/TirskParameters.h"

namespace velm::tirsk {

namespace values {

namespace family = linkaggregation::values;

inline constexpr auto keys =
    kit::joined(std::to_array(family::linkKeys), std::to_array(kit::lutConfigKeys), family::triggerKeys);
inline constexpr auto defaults =
    kit::joined(std::to_array(family::linkDefaults), std::to_array(kit::lutDefaults), family::triggerDefaults);

}  // namespace values

inline constexpr auto configKeys = kit::bindConfigKeys(parameterRows, values::keys);
inline constexpr auto defaultRows = kit::defaultRows(parameterRows, values::defaults);

static_assert(std::size(configKeys) == 53);
static_assert(kit::isWellFormedConfigKeys<Layer>(configKeys));
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::firstPass) == 51);
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::secondPass) == 48);
static_assert(std::size(defaultRows) == 49);

}  // namespace velm::tirsk
