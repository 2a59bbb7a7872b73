#pragma once

// Ostrel's dependent limits in one place: which parameter's set moves which
// node's bound, computed from the port's cached values. The set path refuses
// a value beyond a bound it binds; after a successful set the rules of that
// parameter publish the same bounds on the port's nodes.

#include <iterator>

#include "applets/common/DependentLimits.h"
#include "applets/common/ImagePath.h"
#include "applets/common/TriggerRows.h"
#include "applets/ostrel/OstrelPortCache.h"

namespace velm::ostrel::limits {

using Cache = PortParameterCache;

// The region of interest: the width side may reach the sensor's 8192 pixels
// and 65535 lines, the offset side stops 8 pixels and 2 lines short; width
// and x offset in steps of 4, at least 8 pixels and 2 lines.
inline constexpr kit::RegionGeometry region{
    .widthEdge = 8192,
    .xOffsetEdge = 8184,
    .heightEdge = 65535,
    .yOffsetEdge = 65533,
    .widthMinimum = 8,
    .heightMinimum = 2,
    .horizontalStep = 4,
};

// The region's four, the camera simulator's three, then the trigger's: the
// rules of every area applet built on Ostrel's layer, over its record.
template <typename PortCache>
constexpr auto areaRules() {
  return kit::joined(kit::regionLimitRules<PortCache>(region), kit::simulatorLimitRules<PortCache>(),
                     kit::triggerLimitRules<PortCache, 2>());
}

inline constexpr auto rules = areaRules<Cache>();

static_assert(std::size(rules) == 14);

}  // namespace velm::ostrel::limits
