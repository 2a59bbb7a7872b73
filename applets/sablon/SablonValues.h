#pragma once

// The values the Sablon layer writes on its own, as views of its parameter
// rows: the port sections of a configuration file (57 keys in file order)
// and the start-up defaults (53 parameters per port). The link-aggregation
// family's lists with the lookup table's and Sablon's colour values between
// them.

#include <array>
#include <iterator>

#include "applets/common/ConfigValues.h"
#include "applets/common/DependentLimits.h"
#include "applets/common/LookupTableViews.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TriggerViews.h"
#include "applets/family/linkaggregation/LinkValues.h"
#include "applets/sablon/SablonParameters.h"

namespace velm::sablon {

namespace values {

namespace family = linkaggregation::values;

// The pattern and gains after the lookup table's keys.
inline constexpr kit::ConfigKey colourKeys[] = {
    {.name = "FG_BAYERINIT"},
    {.name = "FG_SCALINGFACTOR_GREEN"},
    {.name = "FG_SCALINGFACTOR_RED"},
    {.name = "FG_SCALINGFACTOR_BLUE"},
};
inline constexpr auto keys = kit::joined(std::to_array(family::linkKeys), std::to_array(kit::lutConfigKeys),
                                         std::to_array(colourKeys), family::triggerKeys);

// The pattern after the offsets, which it follows.
inline constexpr const char* colourDefaults[] = {
    "FG_BAYERINIT",
    "FG_SCALINGFACTOR_GREEN",
    "FG_SCALINGFACTOR_RED",
    "FG_SCALINGFACTOR_BLUE",
};
inline constexpr auto defaults = kit::joined(std::to_array(family::linkDefaults), std::to_array(kit::lutDefaults),
                                             std::to_array(colourDefaults), family::triggerDefaults);

}  // namespace values

inline constexpr auto configKeys = kit::bindConfigKeys(parameterRows, values::keys);
inline constexpr auto defaultRows = kit::defaultRows(parameterRows, values::defaults);

static_assert(std::size(configKeys) == 57);
static_assert(kit::isWellFormedConfigKeys<Layer>(configKeys));
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::firstPass) == 55);
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::secondPass) == 52);
static_assert(std::size(defaultRows) == 53);

}  // namespace velm::sablon
