#pragma once

// The dependent limits of the four-port area-scan applets in one place:
// which parameter's set moves which node's bound, computed from the port's
// cached values. The set path refuses a value beyond a bound it binds; after
// a successful set the rules of that parameter publish the same bounds on
// the port's nodes.

#include "applets/common/DependentLimits.h"
#include "applets/common/ImagePath.h"
#include "applets/common/TriggerRows.h"

namespace velm::areascan::limits {

// The gray sensor's region of interest: the width side may reach 8192
// pixels and 65535 lines, the offset side stops 8 pixels and 2 lines short;
// width and x offset in steps of 4, at least 8 pixels and 2 lines.
inline constexpr kit::RegionGeometry region{
    .widthEdge = 8192,
    .xOffsetEdge = 8184,
    .heightEdge = 65535,
    .yOffsetEdge = 65533,
    .widthMinimum = 8,
    .heightMinimum = 2,
    .horizontalStep = 4,
};

// The region's four, the camera simulator's three, then the trigger's (two
// pulse form generators): the rules of every applet of the family, over its
// record and its region.
template <typename PortCache>
constexpr auto rules(const kit::RegionGeometry& geometry) {
  return kit::joined(kit::regionLimitRules<PortCache>(geometry), kit::simulatorLimitRules<PortCache>(),
                     kit::triggerLimitRules<PortCache, 2>());
}

}  // namespace velm::areascan::limits
