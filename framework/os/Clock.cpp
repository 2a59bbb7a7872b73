/*
 * Routes each time query through a function a test may install, and otherwise to the system's own.
 * setClockSource stores the four pointers one at a time, and each query loads its pointer once, so
 * a call runs either the installed source or the system's, never a pointer cleared mid-call.
 */
#include "framework/os/Platform.h"
#include "framework/os/SystemClock.h"

#include <atomic>

namespace velm::os {
namespace {

std::atomic<std::optional<std::int64_t> (*)()> frequencySource{nullptr};
std::atomic<std::int64_t (*)()> counterSource{nullptr};
std::atomic<std::uint32_t (*)()> tickSource{nullptr};
std::atomic<void (*)(std::uint64_t)> sleepSource{nullptr};

}  // namespace

std::optional<std::int64_t> performanceFrequency() {
  auto source = frequencySource.load();
  return source ? source() : system::performanceFrequency();
}

std::int64_t performanceCounter() {
  auto source = counterSource.load();
  return source ? source() : system::performanceCounter();
}

std::uint32_t tickCount() {
  auto source = tickSource.load();
  return source ? source() : system::tickCount();
}

void sleepMilliseconds(std::uint64_t milliseconds) {
  auto source = sleepSource.load();
  if (source) {
    source(milliseconds);
  } else {
    system::sleepMilliseconds(milliseconds);
  }
}

void setClockSource(const ClockSource& source) {
  frequencySource = source.frequency;
  counterSource = source.counter;
  tickSource = source.ticks;
  sleepSource = source.sleep;
}

// A default ClockSource has every member null, so each query falls back to the system's function.
void resetClockSource() { setClockSource(ClockSource{}); }

}  // namespace velm::os
