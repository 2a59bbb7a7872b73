#pragma once

// The Tirsk parameter tree as data: 23 categories and a view of 86 of the
// parameter rows. The link-aggregation family's categories and groups of
// nodes (camera link, region with the x offset in steps of 16, trigger
// system, buffer), the kit's of the image path, the lookup table and its
// processing curve, and Tirsk's gray table.

#include <array>
#include <cstdint>
#include <iterator>

#include "applets/common/DependentLimits.h"
#include "applets/common/ImagePathNodes.h"
#include "applets/common/LookupTableViews.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TreeBuilder.h"
#include "applets/family/linkaggregation/LinkTree.h"
#include "applets/tirsk/TirskParameters.h"

namespace velm::tirsk::tree {

using kit::TreeCategoryRow;
using kit::TreeNode;

// The family's camera, region, trigger and buffer categories, then the
// family's of the image path.
using enum linkaggregation::tree::AreaCategories::Index;

enum Category : std::int32_t {
  overflow = linkaggregation::tree::ownCategoriesFrom,
  lookupTable,
  appletProperties,
  processing,
  outputFormat,
  miscellaneous,
  categoryCount
};

inline constexpr auto categories =
    kit::joined(linkaggregation::tree::categories, std::to_array(linkaggregation::tree::bufferCategories),
                linkaggregation::tree::imageCategories(lookupTable));
static_assert(std::size(categories) == categoryCount && categoryCount == 23);

// The one gray table.
inline constexpr TreeNode lutValues[] = {
    {.category = lookupTable,
     .displayName = "LUT Values",
     .name = "FG_LUT_VALUE",
     .access = kit::access::readWriteSdk,
     .level = 1,
     .array = {4096, 0, 4095, 1}},
};

namespace family = linkaggregation::tree;

// The buffer's status under "Overflow"; the miscellaneous group without it.
inline constexpr auto nodes = kit::joined(
    kit::nodes::cameraType(camera), family::cameraLinkNodes(camera), family::regionNodes(roi, 16), family::triggerNodes,
    family::bufferNodes(overflow), kit::nodes::lutProperties(appletProperties), kit::nodes::lutType(lookupTable),
    std::to_array(lutValues), kit::nodes::lutFiles(lookupTable), kit::nodes::processing(processing),
    kit::nodes::outputFormat(outputFormat), kit::nodes::identityAndStatus(miscellaneous));

inline constexpr auto rows = kit::treeRows(parameterRows, nodes);
static_assert(std::size(rows) == 86);

inline constexpr kit::AppletTreeDefinition definition{
    .portCount = portCount,
    .categories = categories,
    .rows = rows,
    .wideRegisterMaximum = kit::wideRegisterMaximumSigned,
};

}  // namespace velm::tirsk::tree
