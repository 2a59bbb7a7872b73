#pragma once

// The Sablon parameter tree as data: 25 categories and a view of 92 of the
// parameter rows. The link-aggregation family's categories and groups of
// nodes (camera link, region, trigger system, buffer), the kit's of the
// image path, the lookup table and its processing curve, and Sablon's own
// white balance, Bayer and colour table nodes.

#include <array>
#include <cstdint>
#include <iterator>

#include "applets/common/DependentLimits.h"
#include "applets/common/ImagePathNodes.h"
#include "applets/common/LookupTableViews.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TreeBuilder.h"
#include "applets/family/linkaggregation/LinkTree.h"
#include "applets/sablon/SablonParameters.h"

namespace velm::sablon::tree {

using kit::TreeCategoryRow;
using kit::TreeNode;

// The family's camera, region, trigger and buffer categories, Sablon's own,
// then the family's of the image path.
using enum linkaggregation::tree::AreaCategories::Index;

enum Category : std::int32_t {
  overflow = linkaggregation::tree::ownCategoriesFrom,
  whiteBalance,
  bayerFilter,
  lookupTable,
  appletProperties,
  processing,
  outputFormat,
  miscellaneous,
  categoryCount
};

inline constexpr TreeCategoryRow colourCategories[] = {
    {.name = "White Balance"},
    {.name = "Bayer Filter"},
};

inline constexpr auto categories =
    kit::joined(linkaggregation::tree::categories, std::to_array(linkaggregation::tree::bufferCategories),
                std::to_array(colourCategories), linkaggregation::tree::imageCategories(lookupTable));
static_assert(std::size(categories) == categoryCount);

inline constexpr TreeNode colourNodes[] = {
    {.category = whiteBalance,
     .displayName = "Green Gain",
     .name = "FG_SCALINGFACTOR_GREEN",
     .access = kit::access::readWriteSdk,
     .level = 1,
     .increment = 0x1p-10},
    {.category = whiteBalance,
     .displayName = "Red Gain",
     .name = "FG_SCALINGFACTOR_RED",
     .access = kit::access::readWriteSdk,
     .level = 1,
     .increment = 0x1p-10},
    {.category = whiteBalance,
     .displayName = "Blue Gain",
     .name = "FG_SCALINGFACTOR_BLUE",
     .access = kit::access::readWriteSdk,
     .level = 1,
     .increment = 0x1p-10},
    {.category = bayerFilter,
     .displayName = "Bayer Init Value",
     .name = "FG_BAYERINIT",
     .access = kit::access::readWrite,
     .level = 1},
};

// The three colour tables.
inline constexpr TreeNode lutValues[] = {
    {.category = lookupTable,
     .displayName = "Red LUT Values",
     .name = "FG_LUT_VALUE_RED",
     .access = kit::access::readWriteSdk,
     .level = 1,
     .array = {256, 0, 255, 1}},
    {.category = lookupTable,
     .displayName = "Green LUT Values",
     .name = "FG_LUT_VALUE_GREEN",
     .access = kit::access::readWriteSdk,
     .level = 1,
     .array = {256, 0, 255, 1}},
    {.category = lookupTable,
     .displayName = "Blue LUT Values",
     .name = "FG_LUT_VALUE_BLUE",
     .access = kit::access::readWriteSdk,
     .level = 1,
     .array = {256, 0, 255, 1}},
};

namespace family = linkaggregation::tree;

// The buffer's status under "Overflow"; the miscellaneous group without it.
inline constexpr auto nodes =
    kit::joined(kit::nodes::cameraType(camera), family::cameraLinkNodes(camera), family::regionNodes(roi, 8),
                family::triggerNodes, family::bufferNodes(overflow), std::to_array(colourNodes),
                kit::nodes::lutProperties(appletProperties), kit::nodes::lutType(lookupTable), std::to_array(lutValues),
                kit::nodes::lutFiles(lookupTable), kit::nodes::processing(processing),
                kit::nodes::outputFormat(outputFormat), kit::nodes::identityAndStatus(miscellaneous));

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
