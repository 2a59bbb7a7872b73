#pragma once

// The line-scan layer's parameter tree as data: six root categories and a
// view of 31 of the rows (1, 4, 2, 3, 11 and 10 per category). The kit's
// image-path groups and the port's digital lines; an applet of the layer
// builds it over its own rows, which give the enumeration entries.

#include <array>
#include <cstdint>
#include <iterator>

#include "applets/common/DependentLimits.h"
#include "applets/common/ImagePathNodes.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TreeBuilder.h"

namespace velm::linescan::tree {

using kit::TreeCategoryRow;
using kit::TreeNode;

// Indices of the category rows below, in creation order.
enum Category : std::int32_t { camera, roi, digitalIo, outputFormat, cameraSimulator, miscellaneous, categoryCount };

inline constexpr TreeCategoryRow categories[] = {
    {.name = "Camera"},           {.name = "ROI"},           {.name = "Digital I/O"}, {.name = "Output Format"},
    {.name = "Camera Simulator"}, {.name = "Miscellaneous"},
};
static_assert(std::size(categories) == categoryCount);

inline constexpr TreeNode digitalLines[] = {
    {.category = digitalIo,
     .displayName = "Digital Input",
     .name = "FG_DIGIO_INPUT",
     .access = kit::access::readOnly,
     .level = 1,
     .range = {0, 255, 1}},
    {.category = digitalIo,
     .displayName = "Digital Output",
     .name = "FG_DIGIO_OUTPUT",
     .access = kit::access::readWriteSdk,
     .level = 1},
};

inline constexpr auto nodes =
    kit::joined(kit::nodes::cameraType(camera), kit::nodes::region(roi), std::to_array(digitalLines),
                kit::nodes::outputFormat(outputFormat), kit::nodes::cameraSimulator(cameraSimulator),
                kit::nodes::miscellaneous(miscellaneous));
static_assert(std::size(nodes) == 31);

}  // namespace velm::linescan::tree
