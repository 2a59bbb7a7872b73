#pragma once

// The values the Ostrel layer writes on its own, as views of its parameter
// rows: the port sections of a configuration file (50 keys in file order)
// and the start-up defaults (45 parameters per port, each set to its row's
// start value after the 32 camera simulator registers are cleared).

#include <array>
#include <iterator>

#include "applets/common/ConfigValues.h"
#include "applets/common/DependentLimits.h"
#include "applets/common/LookupTableViews.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TriggerViews.h"
#include "applets/ostrel/OstrelParameters.h"

namespace velm::ostrel {

namespace values {

// Not saved: read-only values, the clear and trigger commands, the lookup
// table's entries (FG_LUT_VALUE) and its save file; of the lookup table the
// file holds the type, the custom file's name and the processing values,
// which reach the hardware through the type's set, so a load admits them by
// their own checks. The trigger mode and state are set right after the
// processing values and before every other trigger value; only the second
// pass reads them. The rate, the debounce and the generators' delays and
// widths are saved as the hardware runs them. The digital output is saved
// and never read.
inline constexpr kit::ConfigKey imagePathKeys[] = {
    {.name = "FG_TIMEOUT"},      {.name = "FG_GBE_CAMTYPE"},
    {.name = "FG_WIDTH"},        {.name = "FG_HEIGHT"},
    {.name = "FG_XOFFSET"},      {.name = "FG_YOFFSET"},
    {.name = "FG_FORMAT"},       {.name = "FG_BITALIGNMENT"},
    {.name = "FG_GEN_ENABLE"},   {.name = "FG_GEN_START"},
    {.name = "FG_GEN_WIDTH"},    {.name = "FG_GEN_HEIGHT"},
    {.name = "FG_GEN_LINE_GAP"}, {.name = "FG_GEN_FREQ"},
    {.name = "FG_GEN_ACCURACY"}, {.name = "FG_GEN_ROLL"},
};

inline constexpr kit::ConfigKey medianKey[] = {
    {.name = "FG_MEDIAN"},
};
inline constexpr auto imageProcessingKeys = kit::joined(std::to_array(medianKey), std::to_array(kit::lutConfigKeys));
// The keys of the trigger system with the digital output, last in every
// area applet built on Ostrel's layer.
inline constexpr kit::ConfigKey digitalOutputKey[] = {
    {.name = "FG_DIGIO_OUTPUT", .firstPass = false, .secondPass = false},
};
inline constexpr auto triggerKeys = kit::joined(
    kit::triggerConfigKeys<2, 2>(), std::to_array(digitalOutputKey));

inline constexpr auto keys =
    kit::joined(std::to_array(imagePathKeys), imageProcessingKeys, triggerKeys);

// The order matters where a set checks another stored value or acts on the
// hardware: the region's width and height before its offsets, the simulator
// frequency before its accuracy, the trigger mode before the state, each
// downscale before its phase (and a generator's downscale before its delay
// and width), the queue switch before the queue's event levels. No start
// write for the digital output or the three output clears.
inline constexpr const char *imagePathDefaults[] = {
    "FG_TIMEOUT",      "FG_GBE_CAMTYPE", "FG_WIDTH",        "FG_HEIGHT",
    "FG_XOFFSET",      "FG_YOFFSET",     "FG_FORMAT",       "FG_BITALIGNMENT",
    "FG_GEN_ENABLE",   "FG_GEN_START",   "FG_GEN_WIDTH",    "FG_GEN_HEIGHT",
    "FG_GEN_LINE_GAP", "FG_GEN_FREQ",    "FG_GEN_ACCURACY", "FG_GEN_ROLL",
};

inline constexpr const char *imageProcessingDefaults[] = {
    "FG_MEDIAN",
    "FG_LUT_TYPE",
};

// The trigger system's, last in every area applet built on Ostrel's layer.
inline constexpr auto triggerDefaults = kit::triggerDefaults<2, 2>();

inline constexpr auto defaults =
    kit::joined(std::to_array(imagePathDefaults),
                std::to_array(imageProcessingDefaults), triggerDefaults);

} // namespace values

inline constexpr auto configKeys =
    kit::bindConfigKeys(parameterRows, values::keys);
inline constexpr auto defaultRows =
    kit::defaultRows(parameterRows, values::defaults);

static_assert(std::size(configKeys) == 50);
static_assert(kit::isWellFormedConfigKeys<Layer>(configKeys));
static_assert(kit::passKeyCount<Layer>(
                  configKeys, &kit::BoundConfigKey<Layer>::firstPass) == 47);
static_assert(kit::passKeyCount<Layer>(
                  configKeys, &kit::BoundConfigKey<Layer>::secondPass) == 44);
static_assert(std::size(defaultRows) == 45);

} // namespace velm::ostrel
