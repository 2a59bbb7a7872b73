#pragma once

// The Tirsk parameter tree as data: Sablon's categories and nodes without
// the white balance and Bayer filter, with the gray table's values after the
// table type and the x offset in steps of 16.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "applets/common/TreeBuilder.h"
#include "applets/sablon/SablonTree.h"
#include "applets/tirsk/TirskParameters.h"

namespace velm::tirsk::tree {

using kit::TreeCategoryRow;
using kit::TreeNode;

constexpr bool isDroppedCategory(std::int32_t category) {
  return category == sablon::tree::whiteBalance || category == sablon::tree::bayerFilter;
}

// A Sablon category's index among Tirsk's.
constexpr std::int32_t categoryIndex(std::int32_t sablonCategory) {
  std::int32_t index = sablonCategory;
  for (std::int32_t c = 0; c < sablonCategory; ++c) {
    if (isDroppedCategory(c)) {
      --index;
    }
  }
  return index;
}

inline constexpr std::size_t categoryCount = sablon::tree::categoryCount - 2;

constexpr std::array<TreeCategoryRow, categoryCount> tirskCategories() {
  std::array<TreeCategoryRow, categoryCount> rows{};
  std::size_t count = 0;
  for (std::int32_t c = 0; c < sablon::tree::categoryCount; ++c) {
    if (isDroppedCategory(c)) {
      continue;
    }
    TreeCategoryRow row = sablon::tree::categories[c];
    if (row.parent >= 0) {
      row.parent = categoryIndex(row.parent);
    }
    rows[count++] = row;
  }
  return rows;
}
inline constexpr auto categories = tirskCategories();
static_assert(std::size(categories) == 23);

constexpr bool isDroppedNode(std::string_view name) {
  return name == "FG_BAYERINIT" || name.starts_with("FG_SCALINGFACTOR_") || name.starts_with("FG_LUT_VALUE_");
}

inline constexpr TreeNode lutValues{.category = categoryIndex(sablon::tree::lookupTable),
                                    .displayName = "LUT Values", .name = "FG_LUT_VALUE", .access = 7, .level = 1,
                                    .array = {4096, 0, 4095, 1}};

inline constexpr std::size_t nodeCount = std::size(sablon::tree::nodes) - 7 + 1;

constexpr std::array<TreeNode, nodeCount> tirskNodes() {
  std::array<TreeNode, nodeCount> nodes{};
  std::size_t count = 0;
  for (TreeNode node : sablon::tree::nodes) {
    const std::string_view name = node.name;
    if (isDroppedNode(name)) {
      continue;
    }
    node.category = categoryIndex(node.category);
    if (name == "FG_XOFFSET") {
      node.range.range.inc = 16;
    }
    nodes[count++] = node;
    if (name == "FG_LUT_TYPE") {
      nodes[count++] = lutValues;
    }
  }
  return nodes;
}
inline constexpr auto nodes = tirskNodes();

inline constexpr auto rows = kit::treeRows(parameterRows, nodes);
static_assert(std::size(rows) == 86);

inline constexpr kit::AppletTreeDefinition definition{
    .portCount = portCount,
    .categories = categories,
    .rows = rows,
    .wideRegisterMaximum = kit::wideRegisterMaximumSigned,
};

}  // namespace velm::tirsk::tree
