#pragma once

// The Ostrel parameter tree as data: the 22 categories and a view of 86 of
// the parameter rows, each node adding its category, display name, access,
// level and unit (and its published limits where the row does not give
// them), built for each of the four ports by the kit's tree engine.

#include <array>
#include <cstdint>
#include <iterator>

#include "applets/common/DependentLimits.h"
#include "applets/common/ImagePathNodes.h"
#include "applets/common/LookupTableViews.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TreeBuilder.h"
#include "applets/family/areascan/AreaScanTree.h"
#include "applets/ostrel/OstrelParameters.h"

namespace velm::ostrel::tree {

using kit::rootLevel;
using kit::TreeCategoryRow;
using kit::TreeNode;

// Camera, region and trigger: the area-scan family's categories.
using enum areascan::tree::AreaCategories::Index;

// Indices of Ostrel's own categories, after those.
enum Category : std::int32_t {
  noiseFilter = areascan::tree::ownCategoriesFrom,
  lookupTable,
  appletProperties,
  processing,
  outputFormat,
  cameraSimulator,
  miscellaneous,
  categoryCount
};

inline constexpr TreeCategoryRow imageCategories[] = {
    {.name = "Noise Filter"},  {.name = "Lookup Table"},  {.name = "Applet Properties", .parent = lookupTable},
    {.name = "Processing"},    {.name = "Output Format"}, {.name = "Camera Simulator"},
    {.name = "Miscellaneous"},
};

inline constexpr auto categories = kit::joined(areascan::tree::categories, std::to_array(imageCategories));

// Ostrel's one gray table.
inline constexpr TreeNode lutValues[] = {
    {.category = lookupTable,
     .displayName = "LUT Values",
     .name = "FG_LUT_VALUE",
     .access = kit::access::readWriteSdk,
     .level = 1,
     .array = {256, 0, 255, 1}},
};

// The noise filter's, the lookup table's and the processing curve's nodes.
inline constexpr auto imageProcessingNodes = kit::joined(
    kit::nodes::median(noiseFilter), kit::nodes::lutProperties(appletProperties), kit::nodes::lutType(lookupTable),
    std::to_array(lutValues), kit::nodes::lutFiles(lookupTable), kit::nodes::processing(processing));

inline constexpr auto nodes =
    kit::joined(kit::nodes::cameraType(camera), kit::nodes::region(roi), areascan::tree::triggerNodes,
                imageProcessingNodes, kit::nodes::outputFormat(outputFormat),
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
