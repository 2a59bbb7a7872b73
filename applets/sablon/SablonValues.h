#pragma once

// The values the Sablon layer writes on its own, as views of its parameter
// rows: the port sections of a configuration file (57 keys in file order)
// and the start-up defaults (53 parameters per port).

#include <array>
#include <iterator>

#include "applets/common/ConfigValues.h"
#include "applets/common/DependentLimits.h"
#include "applets/common/LookupTableViews.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TriggerViews.h"
#include "applets/sablon/SablonParameters.h"

namespace velm::sablon {

namespace values {

// The link's three values after the camera type, the region and the output
// format; then the lookup table's keys, the pattern and gains, and the
// trigger system's keys of four generators and outputs.
inline constexpr kit::ConfigKey linkKeys[] = {
    {.name = "FG_TIMEOUT"},
    {.name = "FG_GBE_CAMTYPE"},
    {.name = "FG_MTU_SIZE"},
    {.name = "FG_SWAP_CHANNELS"},
    {.name = "FG_CAMERA_WIDTH"},
    {.name = "FG_WIDTH"},
    {.name = "FG_HEIGHT"},
    {.name = "FG_XOFFSET"},
    {.name = "FG_YOFFSET"},
    {.name = "FG_FORMAT"},
    {.name = "FG_BITALIGNMENT"},
};
inline constexpr kit::ConfigKey colourKeys[] = {
    {.name = "FG_BAYERINIT"},
    {.name = "FG_SCALINGFACTOR_GREEN"},
    {.name = "FG_SCALINGFACTOR_RED"},
    {.name = "FG_SCALINGFACTOR_BLUE"},
};
inline constexpr auto ownKeys =
    kit::joined(std::to_array(linkKeys), std::to_array(kit::lutConfigKeys), std::to_array(colourKeys));
inline constexpr auto keys = kit::joined(ownKeys, kit::triggerConfigKeys<4, 4>());

// Width and height before the offsets, the pattern after them; then the
// trigger system's defaults.
inline constexpr const char* ownDefaults[] = {
    "FG_TIMEOUT",
    "FG_GBE_CAMTYPE",
    "FG_MTU_SIZE",
    "FG_SWAP_CHANNELS",
    "FG_CAMERA_WIDTH",
    "FG_WIDTH",
    "FG_HEIGHT",
    "FG_XOFFSET",
    "FG_YOFFSET",
    "FG_FORMAT",
    "FG_BITALIGNMENT",
    "FG_LUT_TYPE",
    "FG_BAYERINIT",
    "FG_SCALINGFACTOR_GREEN",
    "FG_SCALINGFACTOR_RED",
    "FG_SCALINGFACTOR_BLUE",
};
inline constexpr auto defaults = kit::joined(std::to_array(ownDefaults), kit::triggerDefaults<4, 4>());

}  // namespace values

inline constexpr auto configKeys = kit::bindConfigKeys(parameterRows, values::keys);
inline constexpr auto defaultRows = kit::defaultRows(parameterRows, values::defaults);

static_assert(std::size(configKeys) == 57);
static_assert(kit::isWellFormedConfigKeys<Layer>(configKeys));
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::firstPass) == 55);
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::secondPass) == 52);
static_assert(std::size(defaultRows) == 53);

}  // namespace velm::sablon
