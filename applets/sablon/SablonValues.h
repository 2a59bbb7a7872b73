#pragma once

// The values the Sablon layer writes on its own, as views of its parameter
// rows: the port sections of a configuration file (57 keys in file order)
// and the start-up defaults (53 parameters per port). The link-aggregation
// family's lists, with Sablon's Bayer pattern and white balance as its own
// image processing.

#include <iterator>

#include "applets/common/ConfigValues.h"
#include "applets/common/ParameterViews.h"
#include "applets/family/linkaggregation/LinkValues.h"
#include "applets/sablon/SablonParameters.h"

namespace velm::sablon {

inline constexpr auto configKeys =
    kit::bindConfigKeys(parameterRows, linkaggregation::values::configKeys<parameterRows>());
inline constexpr auto defaultRows = kit::defaultRows(parameterRows, linkaggregation::values::defaults<parameterRows>());

static_assert(std::size(configKeys) == 57);
static_assert(kit::isWellFormedConfigKeys<Layer>(configKeys));
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::firstPass) == 55);
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::secondPass) == 52);
static_assert(std::size(defaultRows) == 53);

}  // namespace velm::sablon
