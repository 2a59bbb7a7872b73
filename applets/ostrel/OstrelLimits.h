#pragma once

// Ostrel's dependent limits in one place: which parameter's set moves which
// node's bound, computed from the port's cached values. The set path refuses
// a value beyond a bound it binds; after a successful set the rules of that
// parameter publish the same bounds on the port's nodes.

#include <cstdint>
#include <iterator>

#include "applets/common/DependentLimits.h"
#include "applets/common/FgCatalogue.h"
#include "applets/common/ImagePath.h"
#include "applets/common/TriggerControl.h"
#include "applets/common/TriggerTiming.h"
#include "applets/ostrel/OstrelPortCache.h"

namespace velm::ostrel::limits {

using Cache = PortParameterCache;
using Rule = kit::LimitRule<Cache>;
using kit::fgId;
using kit::LimitSide;
using kit::LimitValue;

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

// A phase is below its downscale: a downscale of 0 (only a configuration file
// can leave one) admits no phase. The downscale side never wraps either (see
// kit::downscaleMinimum).
constexpr LimitValue phaseBelow(std::uint32_t downscale) {
  return downscale == 0 ? LimitValue{} : LimitValue{kit::phaseMaximum(downscale)};
}

inline constexpr Rule triggerRules[] = {
    {.name = "updateTriggerInDownscaleMinimum", .boundingId = fgId("FG_TRIGGERIN_DOWNSCALE_PHASE"),
     .boundedId = fgId("FG_TRIGGERIN_DOWNSCALE"), .side = LimitSide::minimum,
     .limit = [](const Cache& c) -> LimitValue { return kit::downscaleMinimum(c.triggerInDownscalePhase); }},
    {.name = "updateTriggerInDownscalePhaseMaximum", .boundingId = fgId("FG_TRIGGERIN_DOWNSCALE"),
     .boundedId = fgId("FG_TRIGGERIN_DOWNSCALE_PHASE"), .side = LimitSide::maximum,
     .limit = [](const Cache& c) { return phaseBelow(c.triggerInDownscale); }},
    {.name = "updateSendSoftwareTriggerMaximum", .boundingId = fgId("FG_TRIGGERQUEUE_MODE"),
     .boundedId = fgId("FG_SENDSOFTWARETRIGGER"), .side = LimitSide::maximum,
     .limit = [](const Cache& c) -> LimitValue { return kit::sendSoftwareTriggerMaximum(c.triggerQueueMode); }},
    {.name = "updatePulseFormGen0DownscaleMinimum", .boundingId = fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE"),
     .boundedId = fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE"), .side = LimitSide::minimum,
     .limit = [](const Cache& c) -> LimitValue { return kit::downscaleMinimum(c.pulseGen0DownscalePhase); }},
    {.name = "updatePulseFormGen0PhaseMaximum", .boundingId = fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE"),
     .boundedId = fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE"), .side = LimitSide::maximum,
     .limit = [](const Cache& c) { return phaseBelow(c.pulseGen0Downscale); }},
    {.name = "updatePulseFormGen1DownscaleMinimum", .boundingId = fgId("FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE"),
     .boundedId = fgId("FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE"), .side = LimitSide::minimum,
     .limit = [](const Cache& c) -> LimitValue { return kit::downscaleMinimum(c.pulseGen1DownscalePhase); }},
    {.name = "updatePulseFormGen1PhaseMaximum", .boundingId = fgId("FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE"),
     .boundedId = fgId("FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE"), .side = LimitSide::maximum,
     .limit = [](const Cache& c) { return phaseBelow(c.pulseGen1Downscale); }},
};

// The region's four, the camera simulator's three, then the trigger's.
inline constexpr auto rules =
    kit::joined(kit::regionLimitRules<Cache>(region), kit::simulatorLimitRules<Cache>(), std::to_array(triggerRules));

static_assert(std::size(rules) == 14);

}  // namespace velm::ostrel::limits
