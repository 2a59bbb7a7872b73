#pragma once

// The line-scan layer's dependent limits in one place: the region's four
// maxima and the camera simulator's three bounds, those of every applet with
// one (its frequency's maximum the highest the accuracy splits).

#include <array>
#include <iterator>

#include "applets/common/DependentLimits.h"
#include "applets/common/ImagePath.h"
#include "applets/family/linescan/LineScanPortCache.h"

namespace velm::linescan::limits {

using Cache = PortParameterCache;

// A line is up to 16384 pixels wide, the x offset stops 8 short of it, both
// in steps of 4 from 8 pixels. An image splits off the line stream after up
// to 65535 lines, y offset included; the y offset's own setter stops 2 lines
// short of that.
inline constexpr kit::RegionGeometry region{
    .widthEdge = 16384,
    .xOffsetEdge = 16376,
    .heightEdge = 65535,
    .yOffsetEdge = 65533,
    .widthMinimum = 8,
    .heightMinimum = 2,
    .horizontalStep = 4,
};

inline constexpr auto rules = kit::joined(kit::regionLimitRules<Cache>(region), kit::simulatorLimitRules<Cache>());

static_assert(std::size(rules) == 7);

}  // namespace velm::linescan::limits
