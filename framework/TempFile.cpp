/*
 * Creates uniquely named files by filling a six-character placeholder from a process-wide counter.
 * Whenever exclusive creation fails, it retries with a new counter value. The coefficient file is
 * created, closed at once and handed back by name.
 */
#include "framework/TempFile.h"

#include "framework/os/Platform.h"

namespace velm {

std::atomic<std::uint64_t> tempNameCounter{0};

namespace {

constexpr char nameAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::uint64_t alphabetSize = sizeof nameAlphabet - 1;
constexpr std::size_t placeholderLength = 6;
constexpr int maximumTries = 32767;
constexpr std::uint64_t counterStepAfterCollision = 7777;
// The directory must leave room for the name in a 260-character buffer.
constexpr std::size_t maximumDirectoryLength = 242;

}  // namespace

int makeTempFile(std::string& pattern, std::int32_t suffixLength) {
  // For "coef-XXXXXX.tiff" with suffix 5, the size is 16, so the placeholder starts at offset 16 -
  // 5 - 6 = 5, right before ".tiff".
  if (suffixLength < 0 || pattern.size() < static_cast<std::size_t>(suffixLength) + placeholderLength) {
    return -1;
  }
  const std::size_t placeholder = pattern.size() - static_cast<std::size_t>(suffixLength) - placeholderLength;
  if (pattern.compare(placeholder, placeholderLength, "XXXXXX") != 0) {
    return -1;
  }

  const std::uint64_t ticks = os::tickCount();
  // The counter is advanced by the tick count and the sum is used as the seed. Each try writes six
  // base-62 digits of the value, lowest first.
  std::uint64_t value = tempNameCounter.fetch_add(ticks) + ticks;
  for (int attempt = 0; attempt < maximumTries; ++attempt) {
    for (std::size_t i = 0; i < placeholderLength; ++i) {
      pattern[placeholder + i] = nameAlphabet[value % alphabetSize];
      value /= alphabetSize;
    }
    const int descriptor = os::createExclusiveFile(pattern);
    if (descriptor >= 0) {
      return descriptor;
    }
    // Any failed creation, a taken name included, moves the shared counter on by a fixed step, and
    // the next name comes from its new value.
    value = tempNameCounter.fetch_add(counterStepAfterCollision) + counterStepAfterCollision;
  }
  pattern.clear();
  return -1;
}

std::optional<std::string> createCoefficientTempFile() {
  const auto directory = os::temporaryDirectory();
  if (!directory || directory->size() > maximumDirectoryLength) {
    return std::nullopt;
  }
  std::string name = *directory + "coef-XXXXXX.tiff";
  const int descriptor = makeTempFile(name, 5);
  if (descriptor < 0) {
    return std::nullopt;
  }
  os::closeFile(descriptor);
  return name;
}

void removeTempFile(const std::string& name) { os::removeFile(name); }

}  // namespace velm
