#pragma once

// What the two-port link-aggregation applets keep alike of their
// configuration files and start-up defaults: the link's, the region's and
// the output format's first, the trigger system's (four generators and
// outputs) last. An applet puts its own image processing between them.

#include "applets/common/ConfigValues.h"
#include "applets/common/TriggerViews.h"

namespace velm::linkaggregation::values {

// The link's three values after the camera type, then the region and the
// output format.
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
inline constexpr auto triggerKeys = kit::triggerConfigKeys<4, 4>();

// Width and height before the offsets.
inline constexpr const char* linkDefaults[] = {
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
};
inline constexpr auto triggerDefaults = kit::triggerDefaults<4, 4>();

}  // namespace velm::linkaggregation::values
