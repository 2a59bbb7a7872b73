#pragma once

// Busy-wait delay on the performance counter, for waits far below the
// scheduler's resolution (the gap after a software trigger pulse).

#include <cstdint>

namespace velm {

struct DelayTime {
  std::int64_t seconds;
  std::int32_t nanoseconds;
};

// Waits for the given time; whole microseconds count, less is no wait.
// Returns 0.
std::int32_t preciseDelay(DelayTime delay);

}  // namespace velm
