#pragma once

// What the four-port area-scan applets keep alike of their configuration
// files and start-up defaults: the image path's keys and defaults first, the
// trigger system's last. An applet puts its own image processing between
// them.

#include <array>

#include "applets/common/ConfigValues.h"
#include "applets/common/DependentLimits.h"
#include "applets/common/TriggerViews.h"

namespace velm::areascan::values {

// Not saved: read-only values and the clear and trigger commands. The
// trigger mode and state are set right after the applet's own values and
// before every other trigger value; only the second pass reads them. The
// rate, the debounce and the generators' delays and widths are saved as the
// hardware runs them. The digital output is saved and never read.
inline constexpr kit::ConfigKey imagePathKeys[] = {
    {.name = "FG_TIMEOUT"},      {.name = "FG_GBE_CAMTYPE"}, {.name = "FG_WIDTH"},        {.name = "FG_HEIGHT"},
    {.name = "FG_XOFFSET"},      {.name = "FG_YOFFSET"},     {.name = "FG_FORMAT"},       {.name = "FG_BITALIGNMENT"},
    {.name = "FG_GEN_ENABLE"},   {.name = "FG_GEN_START"},   {.name = "FG_GEN_WIDTH"},    {.name = "FG_GEN_HEIGHT"},
    {.name = "FG_GEN_LINE_GAP"}, {.name = "FG_GEN_FREQ"},    {.name = "FG_GEN_ACCURACY"}, {.name = "FG_GEN_ROLL"},
};

inline constexpr kit::ConfigKey digitalOutputKey[] = {
    {.name = "FG_DIGIO_OUTPUT", .firstPass = false, .secondPass = false},
};
inline constexpr auto triggerKeys = kit::joined(kit::triggerConfigKeys<2, 2>(), std::to_array(digitalOutputKey));

// The order matters where a set checks another stored value or acts on the
// hardware: the region's width and height before its offsets, the simulator
// frequency before its accuracy, the trigger mode before the state, each
// downscale before its phase (and a generator's downscale before its delay
// and width), the queue switch before the queue's event levels. No start
// write for the digital output or the three output clears.
inline constexpr const char* imagePathDefaults[] = {
    "FG_TIMEOUT",      "FG_GBE_CAMTYPE",  "FG_WIDTH",        "FG_HEIGHT",    "FG_XOFFSET",   "FG_YOFFSET",
    "FG_FORMAT",       "FG_BITALIGNMENT", "FG_GEN_ENABLE",   "FG_GEN_START", "FG_GEN_WIDTH", "FG_GEN_HEIGHT",
    "FG_GEN_LINE_GAP", "FG_GEN_FREQ",     "FG_GEN_ACCURACY", "FG_GEN_ROLL",
};

inline constexpr auto triggerDefaults = kit::triggerDefaults<2, 2>();

// The noise filter's switch, for the applets with one: saved and set in both
// passes like the image path's.
inline constexpr kit::ConfigKey medianKey[] = {
    {.name = "FG_MEDIAN"},
};
inline constexpr const char* medianDefault[] = {"FG_MEDIAN"};

}  // namespace velm::areascan::values
