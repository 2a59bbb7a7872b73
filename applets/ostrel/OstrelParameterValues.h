#pragma once

// The values the Ostrel layer writes on its own, as views of its parameter
// rows: the port sections of a configuration file (50 keys in file order)
// and the start-up defaults (45 parameters per port, each set to its row's
// start value after the 32 camera simulator registers are cleared). The
// area-scan family's lists with Ostrel's image processing between them.

#include <array>
#include <iterator>

#include "applets/common/ConfigValues.h"
#include "applets/common/DependentLimits.h"
#include "applets/common/LookupTableViews.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TriggerViews.h"
#include "applets/family/areascan/AreaScanValues.h"
#include "applets/ostrel/OstrelParameters.h"

namespace velm::ostrel {

namespace values {

// Of the lookup table the file holds the type, the custom file's name and
// the processing values (the kit's keys); the trigger mode and state come
// right after them.
inline constexpr auto imageProcessingKeys =
    kit::joined(std::to_array(areascan::values::medianKey), std::to_array(kit::lutConfigKeys));

inline constexpr auto keys =
    kit::joined(std::to_array(areascan::values::imagePathKeys), imageProcessingKeys, areascan::values::triggerKeys);

inline constexpr auto imageProcessingDefaults =
    kit::joined(std::to_array(areascan::values::medianDefault), std::to_array(kit::lutDefaults));

inline constexpr auto defaults = kit::joined(std::to_array(areascan::values::imagePathDefaults),
                                             imageProcessingDefaults, areascan::values::triggerDefaults);

}  // namespace values

inline constexpr auto configKeys = kit::bindConfigKeys(parameterRows, values::keys);
inline constexpr auto defaultRows = kit::defaultRows(parameterRows, values::defaults);

static_assert(std::size(configKeys) == 50);
static_assert(kit::isWellFormedConfigKeys<Layer>(configKeys));
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::firstPass) == 47);
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::secondPass) == 44);
static_assert(std::size(defaultRows) == 45);

}  // namespace velm::ostrel
