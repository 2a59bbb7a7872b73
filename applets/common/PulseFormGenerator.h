#pragma once

// A pulse form generator of a port's trigger block: it turns every n-th
// trigger into an output pulse with a delay and a width. Every generator of
// every applet follows the same formulas; what sets one apart from its
// siblings is data: its number, its parameter ids and how its width is cut
// to ticks. An applet lists its generators as a table of these definitions.

#include <cstdint>

#include "applets/common/TriggerTiming.h"

namespace velm::kit {

enum class WidthRounding {
  // To the nearest tick, halves up, like the delays.
  nearestTick,
  // To the tick below.
  towardZero,
};

struct PulseFormGeneratorDefinition {
  std::uint32_t index;
  WidthRounding widthRounding;
  // The generator's four FG_* parameters.
  std::int32_t downscaleId;
  std::int32_t phaseId;
  std::int32_t delayId;
  std::int32_t widthId;
};

// The four parameters of generator g have the ids 300216 + 4g to 300219 + 4g
// in every applet.
constexpr PulseFormGeneratorDefinition pulseFormGenerator(std::uint32_t index, WidthRounding widthRounding) {
  const std::int32_t first = 300216 + 4 * static_cast<std::int32_t>(index);
  return {.index = index,
          .widthRounding = widthRounding,
          .downscaleId = first,
          .phaseId = first + 1,
          .delayId = first + 2,
          .widthId = first + 3};
}

// The width written to the generator, in ticks.
std::uint64_t widthTicks(const PulseFormGeneratorDefinition& generator, double microseconds);

std::int32_t checkGeneratorDownscaleRange(std::uint32_t downscale, std::uint32_t storedPhase);

// The generator's own timing checks, at the trigger period of the stored
// rate as the trigger block runs it (readBackFrameRate). Each takes its new
// value as the caller gave it and the other operands as the hardware and the
// cache hold them.
// 0 or FGE_DOWNSCALE_CONFLICT.
std::int32_t checkDownscaleTiming(double storedHz, double readBackDelay, double readBackWidth,
                                  std::uint32_t newDownscale);
// 0 or FGE_PULSE_TIMING_CONFLICT.
std::int32_t checkDelayTiming(double storedHz, double newDelay, double readBackWidth, std::uint32_t storedDownscale);
// 0 or FGE_PULSE_TIMING_CONFLICT.
std::int32_t checkWidthTiming(double storedHz, double readBackDelay, double newWidth, std::uint32_t storedDownscale);

}  // namespace velm::kit
