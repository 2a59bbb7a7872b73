#pragma once

// The Sablon parameter tree as data: 25 categories and a view of 92 of the
// parameter rows. The kit's groups of the image path, the trigger system
// with four generators and outputs, the lookup table and its processing
// curve, and Sablon's own link, overflow, white balance, Bayer and colour
// table nodes.

#include <array>
#include <cstdint>
#include <iterator>

#include "applets/common/AreaCategories.h"
#include "applets/common/DependentLimits.h"
#include "applets/common/ImagePathNodes.h"
#include "applets/common/LookupTableViews.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TreeBuilder.h"
#include "applets/common/TriggerNodes.h"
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

// The trigger system's nodes with four generators and four outputs; the
// board's digital output is not among them.
inline constexpr auto triggerNodes = kit::nodes::triggerSystem<4, 4, kit::nodes::DigitalOutputNode::hidden>();

// The buffer's two, under "Overflow" here.
inline constexpr TreeNode bufferNodes[] = {
    {.category = overflow, .displayName = "Buffer fill level", .name = "FG_FILLLEVEL", .access = 1, .level = 1,
     .unit = "%", .range = {0, 100, 1}},
    {.category = overflow, .displayName = "Buffer overflow", .name = "FG_OVERFLOW", .access = 1, .level = 1,
     .range = {0, 1, 1}},
};

inline constexpr TreeNode colourNodes[] = {
    {.category = whiteBalance, .displayName = "Green Gain", .name = "FG_SCALINGFACTOR_GREEN", .access = 7,
     .level = 1, .increment = 0x1p-10},
    {.category = whiteBalance, .displayName = "Red Gain", .name = "FG_SCALINGFACTOR_RED", .access = 7, .level = 1,
     .increment = 0x1p-10},
    {.category = whiteBalance, .displayName = "Blue Gain", .name = "FG_SCALINGFACTOR_BLUE", .access = 7, .level = 1,
     .increment = 0x1p-10},
    {.category = bayerFilter, .displayName = "Bayer Init Value", .name = "FG_BAYERINIT", .access = 3, .level = 1},
};

// The three colour tables.
inline constexpr TreeNode lutValues[] = {
    {.category = lookupTable, .displayName = "Red LUT Values", .name = "FG_LUT_VALUE_RED", .access = 7, .level = 1,
     .array = {256, 0, 255, 1}},
    {.category = lookupTable, .displayName = "Green LUT Values", .name = "FG_LUT_VALUE_GREEN", .access = 7,
     .level = 1, .array = {256, 0, 255, 1}},
    {.category = lookupTable, .displayName = "Blue LUT Values", .name = "FG_LUT_VALUE_BLUE", .access = 7, .level = 1,
     .array = {256, 0, 255, 1}},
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
    kit::nodes::cameraType(camera), std::to_array(cameraLinkNodes), regionNodes(), triggerNodes,
    std::to_array(bufferNodes), std::to_array(colourNodes), kit::nodes::lutProperties(appletProperties),
    kit::nodes::lutType(lookupTable), std::to_array(lutValues), kit::nodes::lutFiles(lookupTable),
    kit::nodes::processing(processing), kit::nodes::outputFormat(outputFormat), miscellaneousNodes());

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
