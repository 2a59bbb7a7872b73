#pragma once

// Ostrel's dependent limits in one place: the bounds that the setters test,
// computed from the port's cached values, and the rules that publish the
// same bounds on the port's nodes after a successful set.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "applets/common/DependentLimits.h"
#include "applets/common/TriggerTiming.h"
#include "applets/ostrel/OstrelParameters.h"
#include "applets/ostrel/OstrelPortCache.h"

namespace velm::ostrel::limits {

// The region of interest: the width side may reach the sensor's 8192 pixels
// and 65535 lines, the offset side stops 8 pixels and 2 lines short.
inline constexpr std::int64_t widthEdge = 8192;
inline constexpr std::int64_t xOffsetEdge = 8184;
inline constexpr std::int64_t heightEdge = 65535;
inline constexpr std::int64_t yOffsetEdge = 65533;
inline constexpr std::uint32_t widthMinimum = 8;
inline constexpr std::uint32_t heightMinimum = 2;
inline constexpr std::uint32_t regionStep = 4;

// The camera simulator runs at up to 125 MHz; one of `accuracy` clock counts
// must be active, so the slowest frequency is half of 125 MHz over the counts.
inline constexpr double simulatorTopFrequency = 125.0;
inline constexpr double simulatorHalfTopFrequency = 62.5;
inline constexpr std::uint32_t simulatorCountMaximum = 65535;

inline constexpr std::uint32_t softwareTriggerQueueDepth = 2040;

constexpr std::uint32_t widthMaximum(const PortParameterCache& c) { return kit::remainingExtent(widthEdge, c.xOffset); }
constexpr std::uint32_t heightMaximum(const PortParameterCache& c) {
  return kit::remainingExtent(heightEdge, c.yOffset);
}
constexpr std::uint32_t xOffsetMaximum(const PortParameterCache& c) {
  return kit::remainingExtent(xOffsetEdge, c.width);
}
constexpr std::uint32_t yOffsetMaximum(const PortParameterCache& c) {
  return kit::remainingExtent(yOffsetEdge, c.height);
}

// ceil(62.5 / accuracy); an accuracy of 0 admits no frequency at all, shown as
// the largest finite double.
inline double generatorFrequencyMinimum(const PortParameterCache& c) {
  if (c.generatorAccuracy == 0) {
    return std::numeric_limits<double>::max();
  }
  return std::ceil(simulatorHalfTopFrequency / static_cast<double>(c.generatorAccuracy));
}

// The simulator's active clock counts for an accuracy and a frequency:
// accuracy x frequency / 125 rounded half up, in doubles in this order.
inline double activeClockCount(std::uint32_t accuracy, double frequency) {
  return std::trunc(static_cast<double>(accuracy) * frequency / simulatorTopFrequency + 0.5);
}

// The highest frequency whose split keeps a passive count of at least 1 (and
// no more than 65535 active counts): the largest double f with
// activeClockCount(accuracy, f) <= min(accuracy - 1, 65535). The count never
// falls as f grows, so the exact quotient, stepped to the neighbouring
// doubles, finds it. An accuracy below 2 admits no frequency at all, shown as
// the lowest finite double.
inline double generatorFrequencyMaximum(const PortParameterCache& c) {
  const std::int64_t highestActive =
      std::min<std::int64_t>(std::int64_t{c.generatorAccuracy} - 1, std::int64_t{simulatorCountMaximum});
  if (highestActive < 1) {
    return std::numeric_limits<double>::lowest();
  }
  const double limit = static_cast<double>(highestActive);
  const auto fits = [&](double frequency) { return activeClockCount(c.generatorAccuracy, frequency) <= limit; };
  constexpr double up = std::numeric_limits<double>::infinity();
  double frequency = simulatorTopFrequency * (limit + 0.5) / static_cast<double>(c.generatorAccuracy);
  while (!fits(frequency)) {
    frequency = std::nextafter(frequency, -up);
  }
  while (fits(std::nextafter(frequency, up))) {
    frequency = std::nextafter(frequency, up);
  }
  return frequency;
}

// ceil(62.5 / frequency) as a count; none when the cached frequency admits no
// accuracy (not a positive finite number, as a configuration file may leave).
inline std::optional<std::uint32_t> generatorAccuracyMinimum(const PortParameterCache& c) {
  const double frequency = c.generatorFrequency;
  if (!std::isfinite(frequency) || !(frequency > 0.0)) {
    return std::nullopt;
  }
  const double minimum = std::ceil(simulatorHalfTopFrequency / frequency);
  if (!(minimum <= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(minimum);
}

// The downscale and phase limits never wrap (see kit::downscaleMinimum).
constexpr std::uint32_t triggerInDownscaleMinimum(const PortParameterCache& c) {
  return kit::downscaleMinimum(c.triggerInDownscalePhase);
}
constexpr std::uint32_t triggerInDownscalePhaseMaximum(const PortParameterCache& c) {
  return kit::phaseMaximum(c.triggerInDownscale);
}
constexpr std::uint32_t sendSoftwareTriggerMaximum(const PortParameterCache& c) {
  return c.triggerQueueMode == 1 ? softwareTriggerQueueDepth : 1u;
}
constexpr std::uint32_t pulseFormGen0DownscaleMinimum(const PortParameterCache& c) {
  return kit::downscaleMinimum(c.pulseGen0DownscalePhase);
}
constexpr std::uint32_t pulseFormGen0PhaseMaximum(const PortParameterCache& c) {
  return kit::phaseMaximum(c.pulseGen0Downscale);
}
constexpr std::uint32_t pulseFormGen1DownscaleMinimum(const PortParameterCache& c) {
  return kit::downscaleMinimum(c.pulseGen1DownscalePhase);
}
constexpr std::uint32_t pulseFormGen1PhaseMaximum(const PortParameterCache& c) {
  return kit::phaseMaximum(c.pulseGen1Downscale);
}

using Rule = kit::LimitRule<PortParameterCache>;
using kit::LimitSide;
using kit::LimitValue;

// Which parameter's successful set moves which node's limit.
inline constexpr Rule rules[] = {
    {.name = "updateWidthMaximum", .boundingId = fgId("FG_XOFFSET"), .boundedId = fgId("FG_WIDTH"),
     .side = LimitSide::maximum, .limit = [](const PortParameterCache& c) -> LimitValue { return widthMaximum(c); }},
    {.name = "updateHeightMaximum", .boundingId = fgId("FG_YOFFSET"), .boundedId = fgId("FG_HEIGHT"),
     .side = LimitSide::maximum, .limit = [](const PortParameterCache& c) -> LimitValue { return heightMaximum(c); }},
    {.name = "updateXOffsetMaximum", .boundingId = fgId("FG_WIDTH"), .boundedId = fgId("FG_XOFFSET"),
     .side = LimitSide::maximum, .limit = [](const PortParameterCache& c) -> LimitValue { return xOffsetMaximum(c); }},
    {.name = "updateYOffsetMaximum", .boundingId = fgId("FG_HEIGHT"), .boundedId = fgId("FG_YOFFSET"),
     .side = LimitSide::maximum, .limit = [](const PortParameterCache& c) -> LimitValue { return yOffsetMaximum(c); }},
    {.name = "updateGeneratorFrequencyMinimum", .boundingId = fgId("FG_GEN_ACCURACY"),
     .boundedId = fgId("FG_GEN_FREQ"), .side = LimitSide::minimum,
     .limit = [](const PortParameterCache& c) -> LimitValue { return generatorFrequencyMinimum(c); }},
    {.name = "updateGeneratorFrequencyMaximum", .boundingId = fgId("FG_GEN_ACCURACY"),
     .boundedId = fgId("FG_GEN_FREQ"), .side = LimitSide::maximum,
     .limit = [](const PortParameterCache& c) -> LimitValue { return generatorFrequencyMaximum(c); }},
    {.name = "updateGeneratorAccuracyMinimum", .boundingId = fgId("FG_GEN_FREQ"),
     .boundedId = fgId("FG_GEN_ACCURACY"), .side = LimitSide::minimum,
     .limit = [](const PortParameterCache& c) -> LimitValue {
       const std::optional<std::uint32_t> minimum = generatorAccuracyMinimum(c);
       return minimum ? LimitValue{*minimum} : LimitValue{};
     }},
    {.name = "updateTriggerInDownscaleMinimum", .boundingId = fgId("FG_TRIGGERIN_DOWNSCALE_PHASE"),
     .boundedId = fgId("FG_TRIGGERIN_DOWNSCALE"), .side = LimitSide::minimum,
     .limit = [](const PortParameterCache& c) -> LimitValue { return triggerInDownscaleMinimum(c); }},
    {.name = "updateTriggerInDownscalePhaseMaximum", .boundingId = fgId("FG_TRIGGERIN_DOWNSCALE"),
     .boundedId = fgId("FG_TRIGGERIN_DOWNSCALE_PHASE"), .side = LimitSide::maximum,
     .limit = [](const PortParameterCache& c) -> LimitValue { return triggerInDownscalePhaseMaximum(c); }},
    {.name = "updateSendSoftwareTriggerMaximum", .boundingId = fgId("FG_TRIGGERQUEUE_MODE"),
     .boundedId = fgId("FG_SENDSOFTWARETRIGGER"), .side = LimitSide::maximum,
     .limit = [](const PortParameterCache& c) -> LimitValue { return sendSoftwareTriggerMaximum(c); }},
    {.name = "updatePulseFormGen0DownscaleMinimum", .boundingId = fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE"),
     .boundedId = fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE"), .side = LimitSide::minimum,
     .limit = [](const PortParameterCache& c) -> LimitValue { return pulseFormGen0DownscaleMinimum(c); }},
    {.name = "updatePulseFormGen0PhaseMaximum", .boundingId = fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE"),
     .boundedId = fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE"), .side = LimitSide::maximum,
     .limit = [](const PortParameterCache& c) -> LimitValue { return pulseFormGen0PhaseMaximum(c); }},
    {.name = "updatePulseFormGen1DownscaleMinimum", .boundingId = fgId("FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE"),
     .boundedId = fgId("FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE"), .side = LimitSide::minimum,
     .limit = [](const PortParameterCache& c) -> LimitValue { return pulseFormGen1DownscaleMinimum(c); }},
    {.name = "updatePulseFormGen1PhaseMaximum", .boundingId = fgId("FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE"),
     .boundedId = fgId("FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE"), .side = LimitSide::maximum,
     .limit = [](const PortParameterCache& c) -> LimitValue { return pulseFormGen1PhaseMaximum(c); }},
};

static_assert(std::size(rules) == 14);

}  // namespace velm::ostrel::limits
