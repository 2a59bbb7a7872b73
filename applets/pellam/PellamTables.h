#pragma once

// The views of Pellam's rows: the parameter tree (the area-scan family's
// camera, region and trigger categories and nodes, and a "Bayer Filter"
// category), the port sections of a configuration file and the start-up
// defaults (the family's with the Bayer pattern and the gains between the
// image path's and the trigger system's).

#include <array>
#include <cstdint>
#include <iterator>

#include "applets/common/ConfigValues.h"
#include "applets/common/DependentLimits.h"
#include "applets/common/ImagePathNodes.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TreeBuilder.h"
#include "applets/family/areascan/AreaScanTree.h"
#include "applets/family/areascan/AreaScanValues.h"
#include "applets/pellam/PellamParameters.h"

namespace velm::pellam {

namespace tree {

using kit::TreeCategoryRow;
using kit::TreeNode;

using enum areascan::tree::AreaCategories::Index;

// The family's camera, region and trigger categories; then Pellam's root
// categories.
enum Category : std::int32_t {
  bayerFilter = areascan::tree::ownCategoriesFrom,
  outputFormat,
  cameraSimulator,
  miscellaneous,
  categoryCount
};

inline constexpr TreeCategoryRow ownCategories[] = {
    {.name = "Bayer Filter"},
    {.name = "Output Format"},
    {.name = "Camera Simulator"},
    {.name = "Miscellaneous"},
};

inline constexpr auto categories = kit::joined(areascan::tree::categories, std::to_array(ownCategories));

// The pattern is fixed while the port is running; the gains are not.
inline constexpr TreeNode bayerNodes[] = {
    {.category = bayerFilter,
     .displayName = "Bayer Init Value",
     .name = "FG_BAYERINIT",
     .access = kit::access::readWrite,
     .level = 1},
    {.category = bayerFilter,
     .displayName = "Blue Gain",
     .name = "FG_SCALINGFACTOR_BLUE",
     .access = kit::access::readWriteSdk,
     .level = 1,
     .increment = 0x1p-52},
    {.category = bayerFilter,
     .displayName = "Green Gain",
     .name = "FG_SCALINGFACTOR_GREEN",
     .access = kit::access::readWriteSdk,
     .level = 1,
     .increment = 0x1p-52},
    {.category = bayerFilter,
     .displayName = "Red Gain",
     .name = "FG_SCALINGFACTOR_RED",
     .access = kit::access::readWriteSdk,
     .level = 1,
     .increment = 0x1p-52},
};

inline constexpr auto nodes =
    kit::joined(kit::nodes::cameraType(camera), kit::nodes::region(roi), areascan::tree::triggerNodes,
                std::to_array(bayerNodes), kit::nodes::outputFormat(outputFormat),
                kit::nodes::cameraSimulator(cameraSimulator), kit::nodes::miscellaneous(miscellaneous));

inline constexpr auto rows = kit::treeRows(parameterRows, nodes);

static_assert(std::size(categories) == categoryCount && categoryCount == 19);
static_assert(std::size(rows) == 78);
static_assert(rows[50].id == 13020 && rows[54].id == 700);

// Four ports; a register of 64 bits or more shows the largest signed 64-bit
// value as its maximum.
inline constexpr kit::AppletTreeDefinition definition{
    .portCount = portCount,
    .categories = categories,
    .rows = rows,
    .wideRegisterMaximum = kit::wideRegisterMaximumSigned,
};

}  // namespace tree

namespace values {

// Saved from the record and set in both passes: the trigger mode and state
// come right after them.
inline constexpr kit::ConfigKey ownKeys[] = {
    {.name = "FG_BAYERINIT"},
    {.name = "FG_SCALINGFACTOR_BLUE"},
    {.name = "FG_SCALINGFACTOR_GREEN"},
    {.name = "FG_SCALINGFACTOR_RED"},
};

inline constexpr const char* ownDefaults[] = {
    "FG_BAYERINIT",
    "FG_SCALINGFACTOR_BLUE",
    "FG_SCALINGFACTOR_GREEN",
    "FG_SCALINGFACTOR_RED",
};

inline constexpr auto keys =
    kit::joined(std::to_array(areascan::values::imagePathKeys), std::to_array(ownKeys), areascan::values::triggerKeys);
inline constexpr auto defaults = kit::joined(std::to_array(areascan::values::imagePathDefaults),
                                             std::to_array(ownDefaults), areascan::values::triggerDefaults);

}  // namespace values

inline constexpr auto configKeys = kit::bindConfigKeys(parameterRows, values::keys);
inline constexpr auto defaultRows = kit::defaultRows(parameterRows, values::defaults);

static_assert(std::size(configKeys) == 47);
static_assert(kit::isWellFormedConfigKeys<Layer>(configKeys));
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::firstPass) == 44);
static_assert(kit::passKeyCount<Layer>(configKeys, &kit::BoundConfigKey<Layer>::secondPass) == 46);
static_assert(std::size(defaultRows) == 47);

// Info's symbols: the enumeration tables of the rows.
inline constexpr auto enumTables = kit::enumTablesOf<kit::enumTableCount(parameterRows)>(parameterRows);
static_assert(kit::areWellFormedEnumTables(enumTables));

}  // namespace velm::pellam
