#pragma once

// A pulse form generator of a port's trigger block: it turns every n-th
// trigger into an output pulse with a delay and a width. Every generator of
// every applet follows the same formulas; what sets one apart from its
// siblings is data: its number, its parameter ids and how its width is cut
// to ticks. The trigger system lists the four a port may have as a table of
// these definitions (TriggerSystem.h).

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "applets/common/TriggerTiming.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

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
inline std::uint64_t widthTicks(const PulseFormGeneratorDefinition& generator, double microseconds);

// The width a configuration load sets for a width its file holds, which is
// the board's ticks read back. A generator that cuts to the tick below holds
// the narrowest width, 1 microsecond, as 62 ticks, read back as 0.992: a
// read-back from there up to the minimum stands for the minimum, which gives
// the board the same ticks again.
inline double widthOfReadBack(const PulseFormGeneratorDefinition& generator, double microseconds);

// The generator's own timing checks, at the trigger period of the stored
// rate as the trigger block runs it (readBackFrameRate). Each takes its new
// value as the caller gave it and the other operands as the hardware and the
// cache hold them.
// 0 or FGE_DOWNSCALE_CONFLICT.
inline std::int32_t checkDownscaleTiming(double storedHz, double readBackDelay, double readBackWidth,
                                         std::uint32_t newDownscale);
// 0 or FGE_PULSE_TIMING_CONFLICT.
inline std::int32_t checkDelayTiming(double storedHz, double newDelay, double readBackWidth,
                                     std::uint32_t storedDownscale);
// 0 or FGE_PULSE_TIMING_CONFLICT.
inline std::int32_t checkWidthTiming(double storedHz, double readBackDelay, double newWidth,
                                     std::uint32_t storedDownscale);

// Where one generator lives in an applet: its cached values in the port's
// record and its design parameters by family.
template <typename Cache, typename Family>
struct PulseFormGeneratorBinding {
  PulseFormGeneratorDefinition definition;
  std::uint32_t Cache::*downscale;
  std::uint32_t Cache::*phase;
  double Cache::*delay;
  double Cache::*width;
  Family downscaleParameter;
  Family selectedPulseParameter;
  Family delayParameter;
  Family widthParameter;
};

// A port's trigger generator and its pulse form generators, in the order the
// frame-rate check reads them.
template <typename Cache, typename Family>
struct TriggerGeneratorBinding {
  double Cache::*framesPerSecond;
  Family minimumPeriodParameter;
  std::span<const PulseFormGeneratorBinding<Cache, Family>> generators;
};

inline constexpr std::size_t maxPulseFormGenerators = 4;

// The operations of the frame rate and the pulse form generators, the same
// for every applet and every generator. A Layer gives them
//   Cache& cache(port)            the port's record,
//   hardware()                    its design-parameter accessors (write and
//                                 read by family and port, failures thrown),
template <typename Layer, typename Cache, typename Family>
class PulseFormGenerators {
 public:
  using Generator = PulseFormGeneratorBinding<Cache, Family>;
  using Binding = TriggerGeneratorBinding<Cache, Family>;

  // Read-backs: the ticks now in the hardware, in microseconds.
  static double readDelay(Layer& layer, std::int32_t port, const Generator& g) {
    return readTicks(layer, port, g.delayParameter);
  }
  static double readWidth(Layer& layer, std::int32_t port, const Generator& g) {
    return readTicks(layer, port, g.widthParameter);
  }

  static void getDelay(Layer& layer, std::int32_t port, const Generator& g, double* out) {
    refuseNull(out);
    *out = readDelay(layer, port, g);
  }
  static void getWidth(Layer& layer, std::int32_t port, const Generator& g, double* out) {
    refuseNull(out);
    *out = readWidth(layer, port, g);
  }
  static void getFramesPerSecond(Layer& layer, std::int32_t port, const Binding& block, double* out) {
    refuseNull(out);
    *out = readBackFrameRate(layer.cache(port).*block.framesPerSecond);
  }

  // The frame-rate check: every generator's delay and then width read back,
  // generator by generator, over its cached downscale.
  static std::int32_t checkFrameRate(Layer& layer, std::int32_t port, const Binding& block, double newHz) {
    assert(block.generators.size() <= maxPulseFormGenerators);
    std::array<PulseFormTiming, maxPulseFormGenerators> timings{};
    std::size_t count = 0;
    for (const Generator& g : block.generators) {
      const double delay = readDelay(layer, port, g);
      const double width = readWidth(layer, port, g);
      timings[count++] = {.delay = delay, .width = width, .downscale = layer.cache(port).*g.downscale};
    }
    return checkFrameRateTiming(newHz, std::span<const PulseFormTiming>(timings.data(), count));
  }

  // The operations of the frame rate and a generator's four values, once
  // the set path has checked the value against its row and stored it: the
  // timing checks against what the hardware holds (a refusal thrown before
  // the write), then the write. The set path restores the cache when one
  // throws, and moves the dependent limits after success.
  static void applyFramesPerSecond(Layer& layer, std::int32_t port, const Binding& block, double hz) {
    throwIfRefused(checkFrameRate(layer, port, block, hz));
    // Every accepted rate gives a count that fits in 32 bits.
    const auto count = static_cast<std::uint32_t>(minimumPeriodCount(hz));
    layer.hardware().write(block.minimumPeriodParameter, port, count);
  }

  static void applyDownscale(Layer& layer, std::int32_t port, const Binding& block, const Generator& g,
                             std::uint32_t downscale) {
    const double delay = readDelay(layer, port, g);
    const double width = readWidth(layer, port, g);
    throwIfRefused(checkDownscaleTiming(layer.cache(port).*block.framesPerSecond, delay, width, downscale));
    layer.hardware().write(g.downscaleParameter, port, downscale);
  }

  static void applyPhase(Layer& layer, std::int32_t port, const Generator& g, std::uint32_t phase) {
    layer.hardware().write(g.selectedPulseParameter, port, selectedPulse(phase));
  }

  static void applyDelay(Layer& layer, std::int32_t port, const Binding& block, const Generator& g,
                         double microseconds) {
    const Cache& cache = layer.cache(port);
    const double width = readWidth(layer, port, g);
    throwIfRefused(checkDelayTiming(cache.*block.framesPerSecond, microseconds, width, cache.*g.downscale));
    layer.hardware().write(g.delayParameter, port, delayTicks(microseconds));
  }

  static void applyWidth(Layer& layer, std::int32_t port, const Binding& block, const Generator& g,
                         double microseconds) {
    const Cache& cache = layer.cache(port);
    const double delay = readDelay(layer, port, g);
    throwIfRefused(checkWidthTiming(cache.*block.framesPerSecond, delay, microseconds, cache.*g.downscale));
    // Every accepted width gives a count that fits in 32 bits.
    const auto ticks = static_cast<std::uint32_t>(widthTicks(g.definition, microseconds));
    layer.hardware().write(g.widthParameter, port, ticks);
  }

  // The frame rate set from inside the trigger system (the queue switch and
  // a rate run again as the block holds it): the row's range, then stored
  // and applied as a set is; the old rate comes back when that fails.
  static void setFramesPerSecond(Layer& layer, std::int32_t port, const Binding& block, double hz) {
    throwIfRefused(checkFrameRateRange(hz));
    double& stored = layer.cache(port).*block.framesPerSecond;
    const double old = std::exchange(stored, hz);
    try {
      applyFramesPerSecond(layer, port, block, hz);
    } catch (...) {
      stored = old;
      throw;
    }
  }

 private:
  static double readTicks(Layer& layer, std::int32_t port, Family parameter) {
    std::uint64_t ticks = 0;
    layer.hardware().read(parameter, port, ticks);
    return ticksMicroseconds(ticks);
  }
};

// The definitions: the set path runs them, inline.
namespace detail {

inline bool fitsStoredRate(double storedHz, const PulseFormTiming& generator) {
  return fitsTriggerPeriod(triggerPeriodMicroseconds(readBackFrameRate(storedHz)), {&generator, 1});
}

}  // namespace detail

inline std::uint64_t widthTicks(const PulseFormGeneratorDefinition& generator, double microseconds) {
  return generator.widthRounding == WidthRounding::nearestTick ? roundedTicks(microseconds)
                                                               : truncatedTicks(microseconds);
}

inline double widthOfReadBack(const PulseFormGeneratorDefinition& generator, double microseconds) {
  const double narrowest = ticksMicroseconds(widthTicks(generator, minWidthMicroseconds));
  return microseconds >= narrowest && microseconds < minWidthMicroseconds ? minWidthMicroseconds : microseconds;
}

inline std::int32_t checkDownscaleTiming(double storedHz, double readBackDelay, double readBackWidth,
                                         std::uint32_t newDownscale) {
  const PulseFormTiming candidate{.delay = readBackDelay, .width = readBackWidth, .downscale = newDownscale};
  return detail::fitsStoredRate(storedHz, candidate) ? 0 : FGE_DOWNSCALE_CONFLICT;
}

inline std::int32_t checkDelayTiming(double storedHz, double newDelay, double readBackWidth,
                                     std::uint32_t storedDownscale) {
  const PulseFormTiming candidate{.delay = newDelay, .width = readBackWidth, .downscale = storedDownscale};
  return detail::fitsStoredRate(storedHz, candidate) ? 0 : FGE_PULSE_TIMING_CONFLICT;
}

inline std::int32_t checkWidthTiming(double storedHz, double readBackDelay, double newWidth,
                                     std::uint32_t storedDownscale) {
  const PulseFormTiming candidate{.delay = readBackDelay, .width = newWidth, .downscale = storedDownscale};
  return detail::fitsStoredRate(storedHz, candidate) ? 0 : FGE_PULSE_TIMING_CONFLICT;
}

}  // namespace velm::kit
