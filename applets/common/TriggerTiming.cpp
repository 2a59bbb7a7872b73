/*
 * Converts trigger values between microseconds or hertz and the hardware's 16 ns ticks and 48 ns
 * debounce steps, and checks them before conversion. Range checks answer 0 or FGE_OUT_OF_RANGE;
 * the timing rule answers FGE_PULSE_TIMING_CONFLICT. Downscale and phase are checked as a pair,
 * each new value against the partner already stored, using the 64-bit comparison below.
 */
#include "applets/common/TriggerTiming.h"

#include "velm/errors.h"

namespace velm::kit {

namespace {

// Written as "inside" so that NaN, which compares false, lands outside.
std::int32_t checkRange(double value, double low, double high) {
  return (value >= low && value <= high) ? 0 : FGE_OUT_OF_RANGE;
}

// phase + 1 <= downscale, in 64 bits so that neither side wraps.
bool phaseBelowDownscale(std::uint32_t phase, std::uint32_t downscale) {
  return std::uint64_t{phase} + 1U <= std::uint64_t{downscale};
}

}  // namespace

std::int32_t checkDebounceRange(double microseconds) {
  return checkRange(microseconds, minDebounceMicroseconds, maxDebounceMicroseconds);
}

std::uint32_t debounceSteps(double microseconds) {
  // 0.096 µs is 96 ns, and 96 / 48 + 0.5 gives 2 steps; debounceMicroseconds(2) returns 0.096
  // again.
  return static_cast<std::uint32_t>((microseconds * 1000.0) / 48.0 + 0.5);
}

double debounceMicroseconds(std::uint32_t steps) { return static_cast<double>(steps) * 16.0 * 3.0 / 1000.0; }

std::int32_t checkFrameRateRange(double hz) { return checkRange(hz, minFrameRate, maxFrameRate); }

std::uint64_t minimumPeriodCount(double hz) {
  // 1000 Hz gives 1 / 16e-6 = 62500 ticks, so the count is 62491. At maxFrameRate the period is 10
  // ticks and the count is 1, so inside the accepted range the subtraction stays non-negative.
  const double periodTicks = 1.0 / ((hz * 16.0) * 1e-9);
  return static_cast<std::uint64_t>(periodTicks) - 9;
}

double readBackFrameRate(double storedHz) {
  // The period stays a fractional number of ticks, so only floating-point rounding separates hz
  // from storedHz.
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

double triggerPeriodMicroseconds(double hz) { return 1e6 / hz; }

std::int32_t checkDelayRange(double microseconds) {
  return checkRange(microseconds, minDelayMicroseconds, maxDelayMicroseconds);
}

std::int32_t checkWidthRange(double microseconds) {
  return checkRange(microseconds, minWidthMicroseconds, maxWidthMicroseconds);
}

std::uint32_t delayTicks(double microseconds) {
  // 1 µs is 62.5 ticks, which rounds up to 63; truncatedTicks gives 62, and ticksMicroseconds(63)
  // gives 1.008.
  return static_cast<std::uint32_t>((microseconds * 1000.0) * 0.0625 + 0.5);
}

std::uint64_t roundedTicks(double microseconds) {
  return static_cast<std::uint64_t>((microseconds * 1000.0) * 0.0625 + 0.5);
}

std::uint64_t truncatedTicks(double microseconds) {
  return static_cast<std::uint64_t>((microseconds * 1000.0) * 0.0625);
}

double ticksMicroseconds(std::uint64_t ticks) { return static_cast<double>(ticks) * 16.0 / 1000.0; }

std::int32_t checkDownscaleRange(std::uint32_t downscale, std::uint32_t storedPhase, std::uint32_t maxDownscale) {
  // A downscale of 4 accepts a stored phase of 3 but not 4, since 4 + 1 > 4.
  return (phaseBelowDownscale(storedPhase, downscale) && downscale <= maxDownscale) ? 0 : FGE_OUT_OF_RANGE;
}

std::int32_t checkPhaseRange(std::uint32_t phase, std::uint32_t storedDownscale) {
  return phaseBelowDownscale(phase, storedDownscale) ? 0 : FGE_OUT_OF_RANGE;
}

std::uint32_t selectedPulse(std::uint32_t phase) { return phase + 1U; }

double periodFrequency(std::uint64_t periodTicks) {
  if (periodTicks == 0) {
    return 0.0;
  }
  // A period of 62500 ticks gives 1000 Hz.
  return 1.0 / ((static_cast<double>(periodTicks) * 16.0) * 1e-9);
}

bool fitsTriggerPeriod(double periodMicroseconds, std::span<const PulseFormTiming> generators) {
  double longest = 0.0;
  for (const PulseFormTiming& generator : generators) {
    // This check comes before the divisions below, so they never divide by zero.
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
  // The comparison is strict: a 1000 µs width at downscale 2 counts as 500 µs, which fits at 1000
  // Hz but fails at 2000 Hz. An empty span always fits a positive period.
  return longest < periodMicroseconds;
}

std::int32_t checkFrameRateTiming(double newHz, std::span<const PulseFormTiming> generators) {
  return fitsTriggerPeriod(triggerPeriodMicroseconds(newHz), generators) ? 0 : FGE_PULSE_TIMING_CONFLICT;
}

}  // namespace velm::kit
