#pragma once

// The Quiran parameter tree as data: 19 categories and a view of 75 of the
// parameter rows, built for each of the four ports by the kit's tree engine.
// The categories through "Noise Filter" and the trigger system's and noise
// filter's nodes are Ostrel's; Quiran has no lookup table or processing
// curve, so "Output Format", "Camera Simulator" and "Miscellaneous" follow.

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "applets/common/ImagePathNodes.h"
#include "applets/common/ParameterViews.h"
#include "applets/ostrel/OstrelTree.h"
#include "applets/quiran/QuiranParameters.h"

namespace velm::quiran::tree {

using kit::TreeCategoryRow;
using kit::TreeNode;
namespace shared = ostrel::tree;

// Indices of Quiran's own categories, after the shared ones.
enum Category : std::int32_t {
  outputFormat = shared::noiseFilter + 1,
  cameraSimulator,
  miscellaneous,
  categoryCount
};

consteval std::array<TreeCategoryRow, categoryCount> categoryRows() {
  std::array<TreeCategoryRow, categoryCount> rows{};
  for (std::int32_t i = 0; i < outputFormat; ++i) {
    rows[static_cast<std::size_t>(i)] = shared::categories[i];
  }
  rows[outputFormat] = {.name = "Output Format"};
  rows[cameraSimulator] = {.name = "Camera Simulator"};
  rows[miscellaneous] = {.name = "Miscellaneous"};
  return rows;
}

inline constexpr auto categories = categoryRows();

inline constexpr auto nodes =
    kit::joined(kit::nodes::cameraType(shared::camera), kit::nodes::region(shared::roi),
                shared::triggerNodes, kit::nodes::median(shared::noiseFilter),
                kit::nodes::outputFormat(outputFormat), kit::nodes::cameraSimulator(cameraSimulator),
                kit::nodes::miscellaneous(miscellaneous));

inline constexpr auto rows = kit::treeRows(parameterRows, nodes);

// Every node's category is one of Quiran's.
constexpr bool nodesHaveCategories() {
  for (const kit::TreeNodeRow& row : rows) {
    if (row.category < 0 || row.category >= categoryCount) {
      return false;
    }
  }
  return true;
}

static_assert(categoryCount == 19);
static_assert(std::string_view(categories[shared::noiseFilter].name) == "Noise Filter");
static_assert(std::size(rows) == 75);
static_assert(nodesHaveCategories());

}  // namespace velm::quiran::tree
