#pragma once

// The trigger block's time base and its unit conversions, shared by every
// applet with a trigger system. One tick is 16 ns (62.5 MHz); the input
// debounce counts in steps of 48 ns. Every conversion keeps its operations in
// the order written: the hardware values and read-backs that hosts see and
// configuration files store are exact doubles of that order.
//
// The frame rate's range check answers 0 or FGE_OUT_OF_RANGE, written so
// that NaN fails it: a value that is later converted to an integer must be a
// number (and finite) first. The parameters' own ranges are their rows'.

#include <cstdint>
#include <span>

#include "velm/errors.h"

namespace velm::kit {

// Debounce of the trigger inputs, in microseconds.
inline constexpr double minDebounceMicroseconds = 0.096;
inline constexpr double maxDebounceMicroseconds = 3.024;

// Rounded to the nearest 48 ns step, halves up.
inline std::uint32_t debounceSteps(double microseconds);
inline double debounceMicroseconds(std::uint32_t steps);

// Frame rate of the trigger generator, in Hz. The lowest rate is one step
// below 62500000 / 2^32, so that its minimum-period count still fits in 32
// bits (4294967287).
inline constexpr double minFrameRate = 0.01455191522836685;
inline constexpr double maxFrameRate = 6250000.0;

inline std::int32_t checkFrameRateRange(double hz);
// Ticks of one period, truncated, less the 9 ticks the generator adds itself.
inline std::uint64_t minimumPeriodCount(double hz);
// The rate the trigger block runs at for a stored rate: the period in ticks
// and back, without rounding to whole ticks. Kept inside the accepted range
// when the stored rate lies inside it, so that a rate the setter accepted can
// always be applied again: at the lowest rate the round trip alone lands one
// step below the minimum.
inline double readBackFrameRate(double storedHz);
// The trigger period, in microseconds.
inline double triggerPeriodMicroseconds(double hz);

// Delays and widths of the pulse form generators, in microseconds.
inline constexpr double minDelayMicroseconds = 0.0;
inline constexpr double maxDelayMicroseconds = 34000000.0;
inline constexpr double minWidthMicroseconds = 1.0;
inline constexpr double maxWidthMicroseconds = 68000000.0;

// Rounded to the nearest tick, halves up.
inline std::uint32_t delayTicks(double microseconds);
inline std::uint64_t roundedTicks(double microseconds);
// Cut to the tick below.
inline std::uint64_t truncatedTicks(double microseconds);
inline double ticksMicroseconds(std::uint64_t ticks);

// Downscalers (trigger input and pulse form generators) pass every n-th
// pulse, the phase picking which one: phase + 1 <= downscale <= maximum. The
// bounds are computed without wrapping, so that a stored phase of 4294967295
// or a stored downscale of 0 (values only a configuration file can put into
// the cache) refuses every partner value instead of admitting all of them.
inline constexpr std::uint32_t maxInputDownscale = 2147483647;
inline constexpr std::uint32_t maxPulseFormDownscale = 7;

// The published partner limits: phase + 1, held at 4294967295 (above every
// downscale maximum, so the node admits nothing), and downscale - 1, held at 0.
constexpr std::uint32_t downscaleMinimum(std::uint32_t phase) { return phase == UINT32_MAX ? UINT32_MAX : phase + 1U; }
constexpr std::uint32_t phaseMaximum(std::uint32_t downscale) { return downscale == 0 ? 0U : downscale - 1U; }
// What the hardware's SelectedPulse holds for a phase: the pulse counted from 1.
inline std::uint32_t selectedPulse(std::uint32_t phase);

// A frequency of the input statistics from a period in ticks. No pulse yet
// (a period of 0) answers 0 Hz.
inline double periodFrequency(std::uint64_t periodTicks);

// The part of a pulse form generator that the timing rule looks at: its delay
// and width in microseconds and its downscale.
struct PulseFormTiming {
  double delay;
  double width;
  std::uint32_t downscale;
};

// The timing rule: every generator's delay and width, divided by its
// downscale, stay strictly below the trigger period. A downscale of 0 (a
// value only a configuration file can put into the cache) never fits.
inline bool fitsTriggerPeriod(double periodMicroseconds, std::span<const PulseFormTiming> generators);

// The check of a new frame rate against the read-back delays and widths of
// all generators of the port: 0 or FGE_PULSE_TIMING_CONFLICT.
inline std::int32_t checkFrameRateTiming(double newHz, std::span<const PulseFormTiming> generators);

// The definitions: the set path runs them, inline.
namespace detail {

// Written as "inside" so that NaN, which compares false, lands outside.
inline std::int32_t checkRange(double value, double low, double high) {
  return (value >= low && value <= high) ? 0 : FGE_OUT_OF_RANGE;
}

}  // namespace detail

inline std::uint32_t debounceSteps(double microseconds) {
  return static_cast<std::uint32_t>((microseconds * 1000.0) / 48.0 + 0.5);
}

inline double debounceMicroseconds(std::uint32_t steps) { return static_cast<double>(steps) * 16.0 * 3.0 / 1000.0; }

inline std::int32_t checkFrameRateRange(double hz) { return detail::checkRange(hz, minFrameRate, maxFrameRate); }

inline std::uint64_t minimumPeriodCount(double hz) {
  const double periodTicks = 1.0 / ((hz * 16.0) * 1e-9);
  return static_cast<std::uint64_t>(periodTicks) - 9;
}

inline double readBackFrameRate(double storedHz) {
  const double periodSeconds = (1.0 / ((storedHz * 16.0) * 1e-9)) * 16.0 * 1e-9;
  const double hz = 1.0 / periodSeconds;
  // A rate refused when a configuration file put it into the cache reads
  // back as it stands.
  if (checkFrameRateRange(storedHz) != 0) {
    return hz;
  }
  if (hz < minFrameRate) {
    return minFrameRate;
  }
  if (hz > maxFrameRate) {
    return maxFrameRate;
  }
  return hz;
}

inline double triggerPeriodMicroseconds(double hz) { return 1e6 / hz; }

inline std::uint32_t delayTicks(double microseconds) {
  return static_cast<std::uint32_t>((microseconds * 1000.0) * 0.0625 + 0.5);
}

inline std::uint64_t roundedTicks(double microseconds) {
  return static_cast<std::uint64_t>((microseconds * 1000.0) * 0.0625 + 0.5);
}

inline std::uint64_t truncatedTicks(double microseconds) {
  return static_cast<std::uint64_t>((microseconds * 1000.0) * 0.0625);
}

inline double ticksMicroseconds(std::uint64_t ticks) { return static_cast<double>(ticks) * 16.0 / 1000.0; }

inline std::uint32_t selectedPulse(std::uint32_t phase) { return phase + 1U; }

inline double periodFrequency(std::uint64_t periodTicks) {
  if (periodTicks == 0) {
    return 0.0;
  }
  return 1.0 / ((static_cast<double>(periodTicks) * 16.0) * 1e-9);
}

inline bool fitsTriggerPeriod(double periodMicroseconds, std::span<const PulseFormTiming> generators) {
  double longest = 0.0;
  for (const PulseFormTiming& generator : generators) {
    if (generator.downscale == 0) {
      return false;
    }
    const double downscale = static_cast<double>(generator.downscale);
    const double delay = generator.delay / downscale;
    const double width = generator.width / downscale;
    if (width > longest) {
      longest = width;
    }
    if (delay > longest) {
      longest = delay;
    }
  }
  return longest < periodMicroseconds;
}

inline std::int32_t checkFrameRateTiming(double newHz, std::span<const PulseFormTiming> generators) {
  return fitsTriggerPeriod(triggerPeriodMicroseconds(newHz), generators) ? 0 : FGE_PULSE_TIMING_CONFLICT;
}

}  // namespace velm::kit
