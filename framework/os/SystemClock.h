#pragma once

// The operating system's own time sources, implemented once per platform.
// Callers use the functions of Platform.h, which tests may redirect.

#include <cstdint>
#include <optional>

namespace velm::os::system {

std::optional<std::int64_t> performanceFrequency();
std::int64_t performanceCounter();
std::uint32_t tickCount();
void sleepMilliseconds(std::uint64_t milliseconds);

}  // namespace velm::os::system
