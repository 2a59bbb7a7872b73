#pragma once

// The Ostrel parameter tree as data: the categories and the FG_* nodes of one
// camera port, built for each of the four ports by the kit's tree engine.

#include <span>

#include "applets/common/TreeBuilder.h"

namespace velm::ostrel {

// 22 categories, parents first, in the order their nodes reach them.
std::span<const kit::TreeCategoryRow> treeCategories();
// 86 nodes in creation order.
std::span<const kit::TreeNodeRow> treeRows();
// Four ports; a register of 64 bits or more shows the largest signed 64-bit
// value as its maximum.
const kit::AppletTreeDefinition& treeDefinition();

}  // namespace velm::ostrel
