#pragma once

// The parameter tree of the four-port area-scan applets, as far as they
// share it: the camera, region and trigger categories at the same indices,
// and the trigger system's nodes with the board's digital output among the
// outputs. Each applet's own categories follow from `ownCategoriesFrom`.

#include <cstdint>

#include "applets/common/AreaCategories.h"
#include "applets/common/TriggerNodes.h"

namespace velm::areascan::tree {

using AreaCategories = kit::AreaCategories<2>;
inline constexpr const auto& categories = AreaCategories::rows;
inline constexpr std::int32_t ownCategoriesFrom = AreaCategories::count;

inline constexpr auto triggerNodes = kit::nodes::triggerSystem<2, 2, kit::nodes::DigitalOutputNode::shown>();

}  // namespace velm::areascan::tree
