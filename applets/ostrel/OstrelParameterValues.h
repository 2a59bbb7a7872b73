#pragma once

// The values the Ostrel layer writes on its own, as views of its parameter
// rows: the port sections of a configuration file (50 keys in file order)
// and the start-up defaults (45 parameters per port, each set to its row's
// start value after the 32 camera simulator registers are cleared).

#include <array>
#include <iterator>

#include "applets/common/ConfigValues.h"
#include "applets/common/DependentLimits.h"
#include "applets/common/ParameterViews.h"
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
    {.name = "FG_TIMEOUT"},
    {.name = "FG_GBE_CAMTYPE"},
    {.name = "FG_WIDTH"},
    {.name = "FG_HEIGHT"},
    {.name = "FG_XOFFSET"},
    {.name = "FG_YOFFSET"},
    {.name = "FG_FORMAT"},
    {.name = "FG_BITALIGNMENT"},
    {.name = "FG_GEN_ENABLE"},
    {.name = "FG_GEN_START"},
    {.name = "FG_GEN_WIDTH"},
    {.name = "FG_GEN_HEIGHT"},
    {.name = "FG_GEN_LINE_GAP"},
    {.name = "FG_GEN_FREQ"},
    {.name = "FG_GEN_ACCURACY"},
    {.name = "FG_GEN_ROLL"},
};

inline constexpr kit::ConfigKey imageProcessingKeys[] = {
    {.name = "FG_MEDIAN"},
    {.name = "FG_LUT_TYPE"},
    {.name = "FG_LUT_CUSTOM_FILE", .secondPass = false},
    {.name = "FG_PROCESSING_OFFSET", .secondPass = false},
    {.name = "FG_PROCESSING_GAIN", .secondPass = false},
    {.name = "FG_PROCESSING_GAMMA", .secondPass = false},
    {.name = "FG_PROCESSING_INVERT", .secondPass = false},
};

// The keys of the trigger system, last in every area applet built on
// Ostrel's layer.
inline constexpr kit::ConfigKey triggerKeys[] = {
    {.name = "FG_AREATRIGGERMODE", .firstPass = false},
    {.name = "FG_TRIGGERSTATE", .firstPass = false},
    {.name = "FG_TRIGGER_FRAMESPERSECOND", .savedThroughGetter = true},
    {.name = "FG_TRIGGERIN_DEBOUNCE", .savedThroughGetter = true},
    {.name = "FG_TRIGGERIN_SRC"},
    {.name = "FG_TRIGGERIN_POLARITY"},
    {.name = "FG_TRIGGERIN_DOWNSCALE"},
    {.name = "FG_TRIGGERIN_DOWNSCALE_PHASE"},
    {.name = "FG_TRIGGERIN_BYPASS_SRC"},
    {.name = "FG_TRIGGER_MULTIPLY_PULSES"},
    {.name = "FG_TRIGGERQUEUE_MODE"},
    {.name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD"},
    {.name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD"},
    {.name = "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE"},
    {.name = "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE"},
    {.name = "FG_TRIGGER_PULSEFORMGEN0_DELAY", .savedThroughGetter = true},
    {.name = "FG_TRIGGER_PULSEFORMGEN0_WIDTH", .savedThroughGetter = true},
    {.name = "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE"},
    {.name = "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE"},
    {.name = "FG_TRIGGER_PULSEFORMGEN1_DELAY", .savedThroughGetter = true},
    {.name = "FG_TRIGGER_PULSEFORMGEN1_WIDTH", .savedThroughGetter = true},
    {.name = "FG_CAMERA_ACTION_COMMAND_SOURCE"},
    {.name = "FG_TRIGGEROUT_SELECT0"},
    {.name = "FG_TRIGGEROUT_SELECT1"},
    {.name = "FG_TRIGGEROUT_STATS_SOURCE"},
    {.name = "FG_TRIGGER_OUTPUT_EVENT_SELECT"},
    {.name = "FG_DIGIO_OUTPUT", .firstPass = false, .secondPass = false},
};

inline constexpr auto keys =
    kit::joined(std::to_array(imagePathKeys), std::to_array(imageProcessingKeys), std::to_array(triggerKeys));

// The order matters where a set checks another stored value or acts on the
// hardware: the region's width and height before its offsets, the simulator
// frequency before its accuracy, the trigger mode before the state, each
// downscale before its phase (and a generator's downscale before its delay
// and width), the queue switch before the queue's event levels. No start
// write for the digital output or the three output clears.
inline constexpr const char* imagePathDefaults[] = {
    "FG_TIMEOUT",
    "FG_GBE_CAMTYPE",
    "FG_WIDTH",
    "FG_HEIGHT",
    "FG_XOFFSET",
    "FG_YOFFSET",
    "FG_FORMAT",
    "FG_BITALIGNMENT",
    "FG_GEN_ENABLE",
    "FG_GEN_START",
    "FG_GEN_WIDTH",
    "FG_GEN_HEIGHT",
    "FG_GEN_LINE_GAP",
    "FG_GEN_FREQ",
    "FG_GEN_ACCURACY",
    "FG_GEN_ROLL",
};

inline constexpr const char* imageProcessingDefaults[] = {
    "FG_MEDIAN",
    "FG_LUT_TYPE",
};

// The trigger system's, last in every area applet built on Ostrel's layer.
inline constexpr const char* triggerDefaults[] = {
    "FG_AREATRIGGERMODE",
    "FG_TRIGGERSTATE",
    "FG_TRIGGER_FRAMESPERSECOND",
    "FG_TRIGGERIN_DEBOUNCE",
    "FG_TRIGGERIN_SRC",
    "FG_TRIGGERIN_POLARITY",
    "FG_TRIGGERIN_DOWNSCALE",
    "FG_TRIGGERIN_DOWNSCALE_PHASE",
    "FG_TRIGGERIN_BYPASS_SRC",
    "FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR",
    "FG_TRIGGER_MULTIPLY_PULSES",
    "FG_TRIGGERQUEUE_MODE",
    "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD",
    "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD",
    "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE",
    "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE",
    "FG_TRIGGER_PULSEFORMGEN0_DELAY",
    "FG_TRIGGER_PULSEFORMGEN0_WIDTH",
    "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE",
    "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE",
    "FG_TRIGGER_PULSEFORMGEN1_DELAY",
    "FG_TRIGGER_PULSEFORMGEN1_WIDTH",
    "FG_CAMERA_ACTION_COMMAND_SOURCE",
    "FG_TRIGGEROUT_SELECT0",
    "FG_TRIGGEROUT_SELECT1",
    "FG_TRIGGEROUT_STATS_SOURCE",
    "FG_TRIGGER_OUTPUT_EVENT_SELECT",
};

inline constexpr auto defaults = kit::joined(std::to_array(imagePathDefaults), std::to_array(imageProcessingDefaults),
                                             std::to_array(triggerDefaults));

}  // namespace values

inline constexpr auto configKeys = kit::bindConfigKeys(parameterRows, values::keys);
inline constexpr auto defaultRows = kit::defaultRows(parameterRows, values::defaults);

static_assert(std::size(configKeys) == 50);
static_assert(kit::isWellFormedConfigKeys<Layer>(configKeys));
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::firstPass) == 47);
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::secondPass) == 44);
static_assert(std::size(defaultRows) == 45);

}  // namespace velm::ostrel
