#pragma once

// The Ostrel parameter tree as data: the 22 categories and a view of 86 of
// the parameter rows, each node adding its category, display name, access,
// level and unit (and its published limits where the row does not give
// them), built for each of the four ports by the kit's tree engine.

#include <array>
#include <cstdint>
#include <iterator>

#include "applets/common/AreaCategories.h"
#include "applets/common/DependentLimits.h"
#include "applets/common/ImagePathNodes.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TreeBuilder.h"
#include "applets/ostrel/OstrelParameters.h"

namespace velm::ostrel::tree {

using kit::rootLevel;
using kit::TreeCategoryRow;
using kit::TreeNode;

// Camera, region and trigger: the categories of every area applet built on
// Ostrel's layer, at the same indices.
using AreaCategories = kit::AreaCategories<2>;
using enum AreaCategories::Index;
inline constexpr const auto& cameraAndTriggerCategories = AreaCategories::rows;

// Indices of Ostrel's own categories, after those.
enum Category : std::int32_t {
  noiseFilter = AreaCategories::count,
  lookupTable,
  appletProperties,
  processing,
  outputFormat,
  cameraSimulator,
  miscellaneous,
  categoryCount
};

inline constexpr TreeCategoryRow imageCategories[] = {
    {.name = "Noise Filter"},
    {.name = "Lookup Table"},
    {.name = "Applet Properties", .parent = lookupTable},
    {.name = "Processing"},
    {.name = "Output Format"},
    {.name = "Camera Simulator"},
    {.name = "Miscellaneous"},
};

inline constexpr auto categories = kit::joined(cameraAndTriggerCategories, std::to_array(imageCategories));

// µs in Windows code page 1252, as the SDK shows it.
inline constexpr const char* microseconds = "\xB5" "s";

// The trigger system's nodes, those of every area applet built on Ostrel's
// layer; the image-path groups are the kit's.
inline constexpr TreeNode triggerNodes[] = {
    {.category = triggerInputExternal, .displayName = "Input Debounce", .name = "FG_TRIGGERIN_DEBOUNCE", .access = 7,
     .level = 1, .unit = microseconds, .increment = 0.048},
    {.category = triggerInputExternal, .displayName = "Digital Input", .name = "FG_DIGIO_INPUT", .access = 1,
     .level = 1, .range = {0, 255, 1}},
    {.category = triggerInputExternal, .displayName = "Source", .name = "FG_TRIGGERIN_SRC", .access = 7, .level = 1},
    {.category = triggerInputExternal, .displayName = "Polarity", .name = "FG_TRIGGERIN_POLARITY", .access = 7,
     .level = 1},
    {.category = triggerInputExternal, .displayName = "Input Downscale", .name = "FG_TRIGGERIN_DOWNSCALE", .access = 7,
     .level = 2},
    {.category = triggerInputExternal, .displayName = "Downscale Phase", .name = "FG_TRIGGERIN_DOWNSCALE_PHASE",
     .access = 7, .level = 2},
    {.category = triggerInputExternal, .displayName = "Bypass Source", .name = "FG_TRIGGERIN_BYPASS_SRC", .access = 7,
     .level = 1},
    {.category = softwareTrigger, .displayName = "Send Pulses", .name = "FG_SENDSOFTWARETRIGGER", .access = 7,
     .level = 2, .unit = "pulses", .range = {1, 1, 1}},
    {.category = softwareTrigger, .displayName = "Software Trigger Busy", .name = "FG_SOFTWARETRIGGER_IS_BUSY",
     .access = 1, .level = 1},
    {.category = softwareTrigger, .displayName = "Software Trigger Queue Filllevel",
     .name = "FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL", .access = 1, .level = 2, .unit = "pulses", .range = {0, 2040, 1}},
    {.category = triggerInputStatistics, .displayName = "Input Pulses", .name = "FG_TRIGGERIN_STATS_PULSECOUNT",
     .access = 1, .level = 1, .unit = "pulses", .range = {0, 65535, 1}},
    {.category = triggerInputStatistics, .displayName = "Clear Pulse Count",
     .name = "FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", .access = 7, .level = 1},
    {.category = triggerInputStatistics, .displayName = "Current Frequency", .name = "FG_TRIGGERIN_STATS_FREQUENCY",
     .access = 1, .level = 1, .unit = "Hz", .realRange = {0.0, 62500000.0, 0x1p-52}},
    {.category = triggerInputStatistics, .displayName = "Minimum Frequency", .name = "FG_TRIGGERIN_STATS_MINFREQUENCY",
     .access = 1, .level = 1, .unit = "Hz", .realRange = {0.0, 62500000.0, 0x1p-52}},
    {.category = triggerInputStatistics, .displayName = "Maximum Frequency", .name = "FG_TRIGGERIN_STATS_MAXFREQUENCY",
     .access = 1, .level = 1, .unit = "Hz", .realRange = {0.0, 62500000.0, 0x1p-52}},
    {.category = triggerInputStatistics, .displayName = "Clear MinMax Frequency",
     .name = "FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", .access = 7, .level = 1},
    {.category = sequencer, .displayName = "Upscale Trigger Pulses", .name = "FG_TRIGGER_MULTIPLY_PULSES", .access = 7,
     .level = 1},
    {.category = queue, .displayName = "Queue Mode", .name = "FG_TRIGGERQUEUE_MODE", .access = 7, .level = 1},
    {.category = queue, .displayName = "Filllevel", .name = "FG_TRIGGERQUEUE_FILLLEVEL", .access = 1, .level = 1,
     .unit = "pulses", .range = {0, 2040, 1}},
    {.category = queue, .displayName = "Queue Fill Level Event On Threshold",
     .name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD", .access = 7, .level = 1, .unit = "pulses"},
    {.category = queue, .displayName = "Queue Fill Level Event Off Threshold",
     .name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD", .access = 7, .level = 1, .unit = "pulses"},
    {.category = pulseFormGenerator0, .displayName = "Downscale", .name = "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE",
     .access = 7, .level = 2},
    {.category = pulseFormGenerator0, .displayName = "Phase", .name = "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE",
     .access = 7, .level = 2},
    {.category = pulseFormGenerator0, .displayName = "Delay", .name = "FG_TRIGGER_PULSEFORMGEN0_DELAY", .access = 7,
     .level = 1, .unit = microseconds, .increment = 0.016},
    {.category = pulseFormGenerator0, .displayName = "Signal Width", .name = "FG_TRIGGER_PULSEFORMGEN0_WIDTH",
     .access = 7, .level = 1, .unit = microseconds, .increment = 0.016},
    {.category = pulseFormGenerator1, .displayName = "Downscale", .name = "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE",
     .access = 7, .level = 2},
    {.category = pulseFormGenerator1, .displayName = "Phase", .name = "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE",
     .access = 7, .level = 2},
    {.category = pulseFormGenerator1, .displayName = "Delay", .name = "FG_TRIGGER_PULSEFORMGEN1_DELAY", .access = 7,
     .level = 1, .unit = microseconds, .increment = 0.016},
    {.category = pulseFormGenerator1, .displayName = "Signal Width", .name = "FG_TRIGGER_PULSEFORMGEN1_WIDTH",
     .access = 7, .level = 1, .unit = microseconds, .increment = 0.016},
    {.category = cameraActionCommand, .displayName = "Camera Action Command Source",
     .name = "FG_CAMERA_ACTION_COMMAND_SOURCE", .access = 7, .level = 1},
    {.category = cameraActionCommand, .displayName = "Pending Camera Action Command",
     .name = "FG_CAMERA_ACTION_COMMAND_PENDING_COUNT", .access = 1, .level = 1, .unit = "pulses",
     .range = {0, 65535, 1}},
    {.category = digitalOutputStatistics, .displayName = "Trigger Exceeded Period Limits",
     .name = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS", .access = 1, .level = 1},
    {.category = digitalOutputStatistics, .displayName = "Clear Exceeded Period Limits Register",
     .name = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", .access = 7, .level = 1},
    {.category = digitalOutputStatistics, .displayName = "Source", .name = "FG_TRIGGEROUT_STATS_SOURCE", .access = 7,
     .level = 1},
    {.category = digitalOutputStatistics, .displayName = "Pulse Count", .name = "FG_TRIGGEROUT_STATS_PULSECOUNT",
     .access = 1, .level = 1, .unit = "pulses", .range = {0, 65535, 1}},
    {.category = digitalOutputStatistics, .displayName = "Clear pulse counter",
     .name = "FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", .access = 7, .level = 1},
    {.category = digitalOutputStatistics, .displayName = "Missing Camera Frame Response",
     .name = "FG_MISSING_CAMERA_FRAME_RESPONSE", .access = 1, .level = 1},
    {.category = digitalOutputStatistics, .displayName = "Clear Frame Response Register",
     .name = "FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", .access = 7, .level = 1},
    {.category = digitalOutput, .displayName = "Output 0", .name = "FG_TRIGGEROUT_SELECT0", .access = 7, .level = 1},
    {.category = digitalOutput, .displayName = "Output 1", .name = "FG_TRIGGEROUT_SELECT1", .access = 7, .level = 1},
    {.category = digitalOutput, .displayName = "FG_DIGIO_OUTPUT", .name = "FG_DIGIO_OUTPUT", .access = 7, .level = 1},
    {.category = outputEvent, .displayName = "Output Event Select", .name = "FG_TRIGGER_OUTPUT_EVENT_SELECT",
     .access = 7, .level = 1},
    {.category = trigger, .displayName = "Area Trigger Mode", .name = "FG_AREATRIGGERMODE", .access = 7, .level = 1},
    {.category = trigger, .displayName = "Trigger State", .name = "FG_TRIGGERSTATE", .access = 7, .level = 1},
    {.category = trigger, .displayName = "Frames/Sec", .name = "FG_TRIGGER_FRAMESPERSECOND", .access = 7, .level = 2,
     .unit = "Hz", .increment = 0x1p-52},
};

// The noise filter's, the lookup table's and the processing curve's nodes.
inline constexpr TreeNode imageProcessingNodes[] = {
    {.category = noiseFilter, .displayName = "Median", .name = "FG_MEDIAN", .access = 7, .level = 1},
    {.category = appletProperties, .displayName = "LUT Implementation Type", .name = "FG_LUT_IMPLEMENTATION_TYPE",
     .access = 1, .level = 1},
    {.category = appletProperties, .displayName = "LUT In Bits", .name = "FG_LUT_IN_BITS", .access = 1, .level = 1,
     .unit = "bit", .range = {0, 0, 0}},
    {.category = appletProperties, .displayName = "LUT Out Bits", .name = "FG_LUT_OUT_BITS", .access = 1, .level = 1,
     .unit = "bit", .range = {0, 0, 0}},
    {.category = lookupTable, .displayName = "Type", .name = "FG_LUT_TYPE", .access = 7, .level = 1},
    {.category = lookupTable, .displayName = "LUT Values", .name = "FG_LUT_VALUE", .access = 7, .level = 1,
     .array = {256, 0, 255, 1}},
    {.category = lookupTable, .displayName = "Load File", .name = "FG_LUT_CUSTOM_FILE", .access = 7, .level = 1,
     .filter = "*.lut"},
    {.category = lookupTable, .displayName = "Save File", .name = "FG_LUT_SAVE_FILE", .access = 7, .level = 1,
     .filter = "*.lut"},
    {.category = processing, .displayName = "Offset", .name = "FG_PROCESSING_OFFSET", .access = 7, .level = 1,
     .increment = 0x1p-52},
    {.category = processing, .displayName = "Gain", .name = "FG_PROCESSING_GAIN", .access = 7, .level = 1,
     .increment = 0x1p-52},
    {.category = processing, .displayName = "Gamma", .name = "FG_PROCESSING_GAMMA", .access = 7, .level = 1,
     .increment = 0x1p-52},
    {.category = processing, .displayName = "Invert", .name = "FG_PROCESSING_INVERT", .access = 7, .level = 1},
};

inline constexpr auto nodes =
    kit::joined(kit::nodes::cameraType(camera), kit::nodes::region(roi), std::to_array(triggerNodes),
                std::to_array(imageProcessingNodes), kit::nodes::outputFormat(outputFormat),
                kit::nodes::cameraSimulator(cameraSimulator), kit::nodes::miscellaneous(miscellaneous));

inline constexpr auto rows = kit::treeRows(parameterRows, nodes);

// Parents come before their sub-categories; every node's category exists.
constexpr bool categoriesAreOrdered() {
  for (const kit::TreeNodeRow& row : rows) {
    if (row.category < 0 || row.category >= categoryCount) {
      return false;
    }
  }
  for (std::int32_t i = 0; i < categoryCount; ++i) {
    if (categories[i].parent >= i) {
      return false;
    }
  }
  return true;
}

static_assert(std::size(categories) == categoryCount);
static_assert(std::size(rows) == 86);
static_assert(categoriesAreOrdered());

// Four ports; a register of 64 bits or more shows the largest signed 64-bit
// value as its maximum.
inline constexpr kit::AppletTreeDefinition definition{
    .portCount = 4,
    .categories = categories,
    .rows = rows,
    .wideRegisterMaximum = kit::wideRegisterMaximumSigned,
};

}  // namespace velm::ostrel::tree
