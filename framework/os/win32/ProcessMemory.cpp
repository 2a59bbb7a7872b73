#include "framework/os/Platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// The kernel32 form of the memory query: no psapi library to link.
#ifndef PSAPI_VERSION
#define PSAPI_VERSION 2
#endif
#include <windows.h>
#include <psapi.h>

namespace velm::os {

std::optional<std::uint64_t> residentMemoryBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
    return std::nullopt;
  }
  // The working set: the process's pages now in physical memory.
  return static_cast<std::uint64_t>(counters.WorkingSetSize);
}

}  // namespace velm::os
