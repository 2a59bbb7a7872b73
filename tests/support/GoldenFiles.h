#pragma once

// The expected outputs the tests compare against sit in one folder,
// tests/golden/<area>/, so that they are found and reviewed together.

#include <string>

namespace velm::test {

// `path` below tests/golden, e.g. "ostrel/defaults.mcf".
inline std::string goldenFile(const std::string& path) { return std::string(VELM_GOLDEN_DIR) + "/" + path; }

}  // namespace velm::test
