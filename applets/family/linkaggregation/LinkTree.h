#pragma once

// The parameter tree of the two-port link-aggregation applets, as far as
// they share it: the area categories with four generators at the same
// indices, the buffer's and the image path's categories around an applet's
// own, and groups of nodes each applet places under its own categories:
// the camera link's, the region's (the offsets starting with the bounds of
// the smallest region), the trigger system's (four generators and outputs,
// no digital output), the buffer's status and the identity's.

#include <array>
#include <cstdint>

#include "applets/common/AreaCategories.h"
#include "applets/common/ImagePathNodes.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TreeBuilder.h"
#include "applets/common/TriggerNodes.h"

namespace velm::linkaggregation::tree {

using kit::TreeNode;

using AreaCategories = kit::AreaCategories<4>;
inline constexpr const auto& categories = AreaCategories::rows;
inline constexpr std::int32_t ownCategoriesFrom = AreaCategories::count;

// The buffer's category, the first after the area categories.
inline constexpr kit::TreeCategoryRow bufferCategories[] = {
    {.name = "Overflow"},
};

// The lookup table's, the processing curve's, the output format's and the
// miscellaneous categories, the last; `lookupTable` is the index the applet
// gives the first of them.
constexpr std::array<kit::TreeCategoryRow, 5> imageCategories(std::int32_t lookupTable) {
  return {{
      {.name = "Lookup Table"},
      {.name = "Applet Properties", .parent = lookupTable},
      {.name = "Processing"},
      {.name = "Output Format"},
      {.name = "Miscellaneous"},
  }};
}

inline constexpr auto triggerNodes = kit::nodes::triggerSystem<4, 4, kit::nodes::DigitalOutputNode::hidden>();

// The links' packet size, their swap and the camera's line length.
constexpr std::array<TreeNode, 3> cameraLinkNodes(std::int32_t category) {
  return {{
      {.category = category,
       .displayName = "MTU size",
       .name = "FG_MTU_SIZE",
       .access = kit::access::readWrite,
       .level = 2,
       .unit = "byte"},
      {.category = category,
       .displayName = "Swap Channels",
       .name = "FG_SWAP_CHANNELS",
       .access = kit::access::readWriteSdk,
       .level = 1},
      {.category = category,
       .displayName = "Camera Width",
       .name = "FG_CAMERA_WIDTH",
       .access = kit::access::readWrite,
       .level = 1,
       .unit = "pixel"},
  }};
}

// The region with the applet's step of the width and x offset.
constexpr std::array<TreeNode, 4> regionNodes(std::int32_t category, std::uint32_t horizontalStep) {
  return kit::nodes::region(category, {.xOffset = {0, 4080, horizontalStep}, .yOffset = {0, 4095, 1}});
}

// The buffer's fill level in percent and its overflow flag.
constexpr std::array<TreeNode, 2> bufferNodes(std::int32_t category) {
  return {{
      {.category = category,
       .displayName = "Buffer fill level",
       .name = "FG_FILLLEVEL",
       .access = kit::access::readOnly,
       .level = 1,
       .unit = "%",
       .range = {0, 100, 1}},
      {.category = category,
       .displayName = "Buffer overflow",
       .name = "FG_OVERFLOW",
       .access = kit::access::readOnly,
       .level = 1,
       .range = {0, 1, 1}},
  }};
}

}  // namespace velm::linkaggregation::tree
