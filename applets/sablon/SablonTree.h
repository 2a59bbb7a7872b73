#pragma once

// The Sablon parameter tree as data: 25 categories and a view of 92 of the
// parameter rows. Sablon shows the trigger system, the processing curve and
// the lookup table's properties as Ostrel does: those nodes are Ostrel's,
// placed in Sablon's categories (the third and fourth generator and output
// as Ostrel's second, under their own names). The kit's image-path groups,
// and Sablon's own link, overflow, white balance, Bayer and colour table
// nodes.

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "applets/common/AreaCategories.h"
#include "applets/common/DependentLimits.h"
#include "applets/common/ImagePathNodes.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TreeBuilder.h"
#include "applets/common/TriggerViews.h"
#include "applets/ostrel/OstrelTree.h"
#include "applets/sablon/SablonParameters.h"

namespace velm::sablon::tree {

using kit::TreeCategoryRow;
using kit::TreeNode;

// The area applets' camera, region and trigger categories with four
// generators, then Sablon's own.
using AreaCategories = kit::AreaCategories<4>;
using enum AreaCategories::Index;

enum Category : std::int32_t {
  overflow = AreaCategories::count,
  whiteBalance,
  bayerFilter,
  lookupTable,
  appletProperties,
  processing,
  outputFormat,
  miscellaneous,
  categoryCount
};

inline constexpr TreeCategoryRow ownCategories[] = {
    {.name = "Overflow"},
    {.name = "White Balance"},
    {.name = "Bayer Filter"},
    {.name = "Lookup Table"},
    {.name = "Applet Properties", .parent = lookupTable},
    {.name = "Processing"},
    {.name = "Output Format"},
    {.name = "Miscellaneous"},
};

inline constexpr auto categories = kit::joined(AreaCategories::rows, std::to_array(ownCategories));
static_assert(std::size(categories) == categoryCount);

// Ostrel's node of a parameter, in a Sablon category; under another name
// and display name where given.
constexpr TreeNode ostrelNode(std::string_view name, std::int32_t category, const char* renamed = nullptr,
                              const char* displayName = nullptr) {
  for (const TreeNode& node : kit::joined(std::to_array(ostrel::tree::triggerNodes),
                                          std::to_array(ostrel::tree::imageProcessingNodes))) {
    if (name == node.name) {
      TreeNode placed = node;
      placed.category = category;
      if (renamed != nullptr) {
        placed.name = renamed;
      }
      if (displayName != nullptr) {
        placed.displayName = displayName;
      }
      return placed;
    }
  }
  throw "Ostrel has no node of that name";
}

// Generator g's four nodes, in its own category, as Ostrel shows generator 0's.
constexpr std::array<TreeNode, 4> generatorNodes(std::int32_t generator) {
  std::array<TreeNode, 4> nodes{};
  for (std::size_t k = 0; k < 4; ++k) {
    nodes[k] = ostrelNode(kit::generatorParameterName(0, k), pulseFormGenerator0 + generator,
                          kit::generatorParameterName(static_cast<std::size_t>(generator), k));
  }
  return nodes;
}

inline constexpr TreeNode cameraLinkNodes[] = {
    {.category = camera, .displayName = "MTU size", .name = "FG_MTU_SIZE", .access = 3, .level = 2, .unit = "byte"},
    {.category = camera, .displayName = "Swap Channels", .name = "FG_SWAP_CHANNELS", .access = 7, .level = 1},
    {.category = camera, .displayName = "Camera Width", .name = "FG_CAMERA_WIDTH", .access = 3, .level = 1,
     .unit = "pixel"},
};

// The region as the kit shows it; the offsets' nodes start with the bounds
// of the smallest region.
constexpr std::array<TreeNode, 4> regionNodes() {
  std::array<TreeNode, 4> nodes = kit::nodes::region(roi);
  nodes[2].range = {0, 4080, 8};
  nodes[3].range = {0, 4095, 1};
  return nodes;
}

inline constexpr TreeNode triggerNodes[] = {
    ostrelNode("FG_TRIGGERIN_DEBOUNCE", triggerInputExternal),
    ostrelNode("FG_DIGIO_INPUT", triggerInputExternal),
    ostrelNode("FG_TRIGGERIN_SRC", triggerInputExternal),
    ostrelNode("FG_TRIGGERIN_POLARITY", triggerInputExternal),
    ostrelNode("FG_TRIGGERIN_DOWNSCALE", triggerInputExternal),
    ostrelNode("FG_TRIGGERIN_DOWNSCALE_PHASE", triggerInputExternal),
    ostrelNode("FG_TRIGGERIN_BYPASS_SRC", triggerInputExternal),
    ostrelNode("FG_SENDSOFTWARETRIGGER", softwareTrigger),
    ostrelNode("FG_SOFTWARETRIGGER_IS_BUSY", softwareTrigger),
    ostrelNode("FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL", softwareTrigger),
    ostrelNode("FG_TRIGGERIN_STATS_PULSECOUNT", triggerInputStatistics),
    ostrelNode("FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", triggerInputStatistics),
    ostrelNode("FG_TRIGGERIN_STATS_FREQUENCY", triggerInputStatistics),
    ostrelNode("FG_TRIGGERIN_STATS_MINFREQUENCY", triggerInputStatistics),
    ostrelNode("FG_TRIGGERIN_STATS_MAXFREQUENCY", triggerInputStatistics),
    ostrelNode("FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", triggerInputStatistics),
    ostrelNode("FG_TRIGGER_MULTIPLY_PULSES", sequencer),
    ostrelNode("FG_TRIGGERQUEUE_MODE", queue),
    ostrelNode("FG_TRIGGERQUEUE_FILLLEVEL", queue),
    ostrelNode("FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD", queue),
    ostrelNode("FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD", queue),
};

inline constexpr TreeNode outputNodes[] = {
    ostrelNode("FG_CAMERA_ACTION_COMMAND_SOURCE", cameraActionCommand),
    ostrelNode("FG_CAMERA_ACTION_COMMAND_PENDING_COUNT", cameraActionCommand),
    ostrelNode("FG_TRIGGER_EXCEEDED_PERIOD_LIMITS", digitalOutputStatistics),
    ostrelNode("FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", digitalOutputStatistics),
    ostrelNode("FG_TRIGGEROUT_STATS_SOURCE", digitalOutputStatistics),
    ostrelNode("FG_TRIGGEROUT_STATS_PULSECOUNT", digitalOutputStatistics),
    ostrelNode("FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", digitalOutputStatistics),
    ostrelNode("FG_MISSING_CAMERA_FRAME_RESPONSE", digitalOutputStatistics),
    ostrelNode("FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", digitalOutputStatistics),
    ostrelNode("FG_TRIGGEROUT_SELECT0", digitalOutput),
    ostrelNode("FG_TRIGGEROUT_SELECT1", digitalOutput),
    ostrelNode("FG_TRIGGEROUT_SELECT1", digitalOutput, "FG_TRIGGEROUT_SELECT2", "Output 2"),
    ostrelNode("FG_TRIGGEROUT_SELECT1", digitalOutput, "FG_TRIGGEROUT_SELECT3", "Output 3"),
    ostrelNode("FG_TRIGGER_OUTPUT_EVENT_SELECT", outputEvent),
    ostrelNode("FG_AREATRIGGERMODE", trigger),
    ostrelNode("FG_TRIGGERSTATE", trigger),
    ostrelNode("FG_TRIGGER_FRAMESPERSECOND", trigger),
};

inline constexpr TreeNode imageNodes[] = {
    {.category = overflow, .displayName = "Buffer fill level", .name = "FG_FILLLEVEL", .access = 1, .level = 1,
     .unit = "%", .range = {0, 100, 1}},
    {.category = overflow, .displayName = "Buffer overflow", .name = "FG_OVERFLOW", .access = 1, .level = 1,
     .range = {0, 1, 1}},
    {.category = whiteBalance, .displayName = "Green Gain", .name = "FG_SCALINGFACTOR_GREEN", .access = 7,
     .level = 1, .increment = 0x1p-10},
    {.category = whiteBalance, .displayName = "Red Gain", .name = "FG_SCALINGFACTOR_RED", .access = 7, .level = 1,
     .increment = 0x1p-10},
    {.category = whiteBalance, .displayName = "Blue Gain", .name = "FG_SCALINGFACTOR_BLUE", .access = 7, .level = 1,
     .increment = 0x1p-10},
    {.category = bayerFilter, .displayName = "Bayer Init Value", .name = "FG_BAYERINIT", .access = 3, .level = 1},
    ostrelNode("FG_LUT_IMPLEMENTATION_TYPE", appletProperties),
    ostrelNode("FG_LUT_IN_BITS", appletProperties),
    ostrelNode("FG_LUT_OUT_BITS", appletProperties),
    ostrelNode("FG_LUT_TYPE", lookupTable),
    {.category = lookupTable, .displayName = "Red LUT Values", .name = "FG_LUT_VALUE_RED", .access = 7, .level = 1,
     .array = {256, 0, 255, 1}},
    {.category = lookupTable, .displayName = "Green LUT Values", .name = "FG_LUT_VALUE_GREEN", .access = 7,
     .level = 1, .array = {256, 0, 255, 1}},
    {.category = lookupTable, .displayName = "Blue LUT Values", .name = "FG_LUT_VALUE_BLUE", .access = 7, .level = 1,
     .array = {256, 0, 255, 1}},
    ostrelNode("FG_LUT_CUSTOM_FILE", lookupTable),
    ostrelNode("FG_LUT_SAVE_FILE", lookupTable),
    ostrelNode("FG_PROCESSING_OFFSET", processing),
    ostrelNode("FG_PROCESSING_GAIN", processing),
    ostrelNode("FG_PROCESSING_GAMMA", processing),
    ostrelNode("FG_PROCESSING_INVERT", processing),
};

// The kit's miscellaneous group without the buffer's two, which Sablon
// shows under "Overflow".
constexpr std::array<TreeNode, 8> miscellaneousNodes() {
  const std::array<TreeNode, 10> all = kit::nodes::miscellaneous(miscellaneous);
  std::array<TreeNode, 8> nodes{};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    nodes[i] = all[i];
  }
  return nodes;
}

inline constexpr auto nodes = kit::joined(
    kit::nodes::cameraType(camera), std::to_array(cameraLinkNodes), regionNodes(), std::to_array(triggerNodes),
    generatorNodes(0), generatorNodes(1), generatorNodes(2), generatorNodes(3), std::to_array(outputNodes),
    std::to_array(imageNodes), kit::nodes::outputFormat(outputFormat), miscellaneousNodes());

inline constexpr auto rows = kit::treeRows(parameterRows, nodes);
static_assert(std::size(rows) == 92);

// Two ports; a register of 64 bits or more shows the largest signed 64-bit
// value as its maximum.
inline constexpr kit::AppletTreeDefinition definition{
    .portCount = portCount,
    .categories = categories,
    .rows = rows,
    .wideRegisterMaximum = kit::wideRegisterMaximumSigned,
};

}  // namespace velm::sablon::tree
