#pragma once

// Unique empty files in the user's temporary directory.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace velm {

// Advanced by every name attempt; shared by all callers of the library.
extern std::atomic<std::uint64_t> tempNameCounter;

// Replaces the six "XXXXXX" right before the last suffixLength characters of
// the pattern and creates that file exclusively (mode 0600). Returns the open
// descriptor, or -1: the pattern is unchanged when malformed, and empty when
// every name tried was taken.
int makeTempFile(std::string& pattern, std::int32_t suffixLength);

// Creates an empty "coef-XXXXXX.tiff" in the temporary directory and returns
// its full name; none on failure.
std::optional<std::string> createCoefficientTempFile();

// Deletes a file made by createCoefficientTempFile.
void removeTempFile(const std::string& name);

}  // namespace velm
