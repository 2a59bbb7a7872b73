/*
 * Converts a pulse form generator's width to ticks and back, and checks a new downscale, delay or
 * width before it is set. Each timing check builds a candidate from the one new value and the
 * others as stored or read back, then tests that single generator against the trigger period of
 * the stored frame rate as read back, giving 0 when it fits and a conflict code otherwise.
 */
#include "applets/common/PulseFormGenerator.h"

#include "velm/errors.h"

namespace velm::kit {

namespace {

bool fitsStoredRate(double storedHz, const PulseFormTiming& generator) {
  return fitsTriggerPeriod(triggerPeriodMicroseconds(readBackFrameRate(storedHz)), {&generator, 1});
}

}  // namespace

std::uint64_t widthTicks(const PulseFormGeneratorDefinition& generator, double microseconds) {
  return generator.widthRounding == WidthRounding::nearestTick ? roundedTicks(microseconds)
                                                               : truncatedTicks(microseconds);
}

double widthOfReadBack(const PulseFormGeneratorDefinition& generator, double microseconds) {
  const double narrowest = ticksMicroseconds(widthTicks(generator, minWidthMicroseconds));
  // A width read back from the ticks of the minimum width may fall just below
  // minWidthMicroseconds; any value from that narrowest width up to the minimum reads as the
  // minimum.
  return microseconds >= narrowest && microseconds < minWidthMicroseconds ? minWidthMicroseconds : microseconds;
}

std::int32_t checkGeneratorDownscaleRange(std::uint32_t downscale, std::uint32_t storedPhase) {
  return checkDownscaleRange(downscale, storedPhase, maxPulseFormDownscale);
}

std::int32_t checkDownscaleTiming(double storedHz, double readBackDelay, double readBackWidth,
                                  std::uint32_t newDownscale) {
  const PulseFormTiming candidate{.delay = readBackDelay, .width = readBackWidth, .downscale = newDownscale};
  return fitsStoredRate(storedHz, candidate) ? 0 : FGE_DOWNSCALE_CONFLICT;
}

std::int32_t checkDelayTiming(double storedHz, double newDelay, double readBackWidth, std::uint32_t storedDownscale) {
  const PulseFormTiming candidate{.delay = newDelay, .width = readBackWidth, .downscale = storedDownscale};
  return fitsStoredRate(storedHz, candidate) ? 0 : FGE_PULSE_TIMING_CONFLICT;
}

std::int32_t checkWidthTiming(double storedHz, double readBackDelay, double newWidth, std::uint32_t storedDownscale) {
  const PulseFormTiming candidate{.delay = readBackDelay, .width = newWidth, .downscale = storedDownscale};
  return fitsStoredRate(storedHz, candidate) ? 0 : FGE_PULSE_TIMING_CONFLICT;
}

}  // namespace velm::kit
