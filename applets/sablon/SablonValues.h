#pragma once

// The values the Sablon layer writes on its own, as views of its parameter
// rows: the port sections of a configuration file (57 keys in file order)
// and the start-up defaults (53 parameters per port).

#include <iterator>

#include "applets/common/ConfigValues.h"
#include "applets/common/ParameterViews.h"
#include "applets/sablon/SablonParameters.h"

namespace velm::sablon {

namespace values {

// As Ostrel's file, with the link's three values after the camera type, the
// pattern and gains after the processing values, and the trigger mode and
// state after the gains; the third and fourth generator and output. The
// lookup table's tables and its save file are not kept.
inline constexpr kit::ConfigKey keys[] = {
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
    {.name = "FG_LUT_TYPE"},
    {.name = "FG_LUT_CUSTOM_FILE", .secondPass = false},
    {.name = "FG_PROCESSING_OFFSET", .secondPass = false},
    {.name = "FG_PROCESSING_GAIN", .secondPass = false},
    {.name = "FG_PROCESSING_GAMMA", .secondPass = false},
    {.name = "FG_PROCESSING_INVERT", .secondPass = false},
    {.name = "FG_BAYERINIT"},
    {.name = "FG_SCALINGFACTOR_GREEN"},
    {.name = "FG_SCALINGFACTOR_RED"},
    {.name = "FG_SCALINGFACTOR_BLUE"},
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
    {.name = "FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE"},
    {.name = "FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE"},
    {.name = "FG_TRIGGER_PULSEFORMGEN2_DELAY", .savedThroughGetter = true},
    {.name = "FG_TRIGGER_PULSEFORMGEN2_WIDTH", .savedThroughGetter = true},
    {.name = "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE"},
    {.name = "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE"},
    {.name = "FG_TRIGGER_PULSEFORMGEN3_DELAY", .savedThroughGetter = true},
    {.name = "FG_TRIGGER_PULSEFORMGEN3_WIDTH", .savedThroughGetter = true},
    {.name = "FG_CAMERA_ACTION_COMMAND_SOURCE"},
    {.name = "FG_TRIGGEROUT_SELECT0"},
    {.name = "FG_TRIGGEROUT_SELECT1"},
    {.name = "FG_TRIGGEROUT_SELECT2"},
    {.name = "FG_TRIGGEROUT_SELECT3"},
    {.name = "FG_TRIGGEROUT_STATS_SOURCE"},
    {.name = "FG_TRIGGER_OUTPUT_EVENT_SELECT"},
};

// Width and height before the offsets, the pattern after them, the trigger
// mode before the state, each downscale before its phase, delay and width.
inline constexpr const char* defaults[] = {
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
    "FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE",
    "FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE",
    "FG_TRIGGER_PULSEFORMGEN2_DELAY",
    "FG_TRIGGER_PULSEFORMGEN2_WIDTH",
    "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE",
    "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE",
    "FG_TRIGGER_PULSEFORMGEN3_DELAY",
    "FG_TRIGGER_PULSEFORMGEN3_WIDTH",
    "FG_CAMERA_ACTION_COMMAND_SOURCE",
    "FG_TRIGGEROUT_SELECT0",
    "FG_TRIGGEROUT_SELECT1",
    "FG_TRIGGEROUT_SELECT2",
    "FG_TRIGGEROUT_SELECT3",
    "FG_TRIGGEROUT_STATS_SOURCE",
    "FG_TRIGGER_OUTPUT_EVENT_SELECT",
};

}  // namespace values

inline constexpr auto configKeys = kit::bindConfigKeys(parameterRows, values::keys);
inline constexpr auto defaultRows = kit::defaultRows(parameterRows, values::defaults);

static_assert(std::size(configKeys) == 57);
static_assert(kit::isWellFormedConfigKeys<Layer>(configKeys));
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::firstPass) == 55);
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::secondPass) == 52);
static_assert(std::size(defaultRows) == 53);

}  // namespace velm::sablon
