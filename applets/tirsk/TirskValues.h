#pragma once

// The values the Tirsk layer writes on its own: the link-aggregation
// family's configuration keys and start-up defaults, with no image
// processing of its own after the lookup table.

#include <iterator>

#include "applets/common/ConfigValues.h"
#include "applets/common/ParameterViews.h"
#include "applets/family/linkaggregation/LinkValues.h"
#include "applets/tirsk/TirskParameters.h"

namespace velm::tirsk {

inline constexpr auto configKeys =
    kit::bindConfigKeys(parameterRows, linkaggregation::values::configKeys<parameterRows>());
inline constexpr auto defaultRows = kit::defaultRows(parameterRows, linkaggregation::values::defaults<parameterRows>());

static_assert(std::size(configKeys) == 53);
static_assert(kit::isWellFormedConfigKeys<Layer>(configKeys));
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::firstPass) == 51);
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::secondPass) == 48);
static_assert(std::size(defaultRows) == 49);

}  // namespace velm::tirsk
