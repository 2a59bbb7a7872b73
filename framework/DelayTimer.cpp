#include "framework/DelayTimer.h"

#include <limits>

#include "framework/os/Platform.h"

namespace velm {

namespace {

// a * b + c, held at the int64 limits instead of overflowing.
std::int64_t saturatingMultiplyAdd(std::int64_t a, std::int64_t b, std::int64_t c) {
  std::int64_t product = 0;
  std::int64_t sum = 0;
  if (__builtin_mul_overflow(a, b, &product)) {
    return ((a < 0) != (b < 0)) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  }
  if (__builtin_add_overflow(product, c, &sum)) {
    return c < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  }
  return sum;
}

}  // namespace

std::int32_t preciseDelay(DelayTime delay) {
  if (const auto frequency = os::performanceFrequency()) {
    const std::int64_t fraction = *frequency * (delay.nanoseconds / 1000) / 1000000;
    const std::int64_t ticks = saturatingMultiplyAdd(*frequency, delay.seconds, fraction);
    // A wait of no ticks (the software trigger's 160 ns) returns without
    // reading the counter: the pause sits between pulses, once per pulse.
    if (ticks <= 0) {
      return 0;
    }
    const std::int64_t start = os::performanceCounter();
    // Poll without yielding: the waits are far shorter than a time slice.
    while (os::performanceCounter() - start < ticks) {
    }
    return 0;
  }
  // No counter: sleep instead. Milliseconds in 64 bits, held at the limits.
  const std::int64_t milliseconds = saturatingMultiplyAdd(delay.seconds, 1000, delay.nanoseconds / 1000000);
  os::sleepMilliseconds(milliseconds > 0 ? static_cast<std::uint64_t>(milliseconds) : 0u);
  return 0;
}

}  // namespace velm
