#pragma once

// Which of Quiran's parameters bound which: the region's sides bound each
// other within the colour sensor's edges, the simulator's frequency and
// accuracy bound each other, and the trigger's downscales bound their
// phases (two pulse form generators).

#include <iterator>

#include "applets/common/DependentLimits.h"
#include "applets/common/ImagePath.h"
#include "applets/common/TriggerRows.h"
#include "applets/quiran/QuiranPortCache.h"

namespace velm::quiran::limits {

// Lines of up to 4096 colour pixels, the x offset 8 short of that, both in
// steps of 4 from 8; up to 65535 lines from 2, the y offset 2 short.
inline constexpr kit::RegionGeometry region{.widthEdge = 4096,
                                            .xOffsetEdge = 4088,
                                            .heightEdge = 65535,
                                            .yOffsetEdge = 65533,
                                            .widthMinimum = 8,
                                            .heightMinimum = 2,
                                            .horizontalStep = 4};

inline constexpr auto rules =
    kit::joined(kit::regionLimitRules<PortParameterCache>(region), kit::simulatorLimitRules<PortParameterCache>(),
                kit::triggerLimitRules<PortParameterCache, 2>());

static_assert(std::size(rules) == 14);

}  // namespace velm::quiran::limits
