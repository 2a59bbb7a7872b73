#include "framework/os/Platform.h"

#include <unistd.h>

#include <cstdio>

namespace velm::os {

std::optional<std::uint64_t> residentMemoryBytes() {
  // The second number of statm is the resident size in pages.
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) {
    return std::nullopt;
  }
  unsigned long long total = 0;
  unsigned long long resident = 0;
  const int read = std::fscanf(statm, "%llu %llu", &total, &resident);
  std::fclose(statm);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (read != 2 || pageSize <= 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(resident) * static_cast<std::uint64_t>(pageSize);
}

}  // namespace velm::os
