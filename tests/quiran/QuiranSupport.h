#pragma once

// What the tests of the Quiran applet share: the library started on a board
// of its own through its exports, the simulator's registers and design
// parameters the tests name, and where its expected files are.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "tests/applet/AppletSessionSupport.h"
#include "tests/applet/StartedAppletTest.h"
#include "tests/support/ParameterIds.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {

inline const std::string quiranPath = QUIRAN_PATH;

// Camera simulator registers of port p: base 0x2000 + 0x20 p.
namespace reg {
constexpr std::uint32_t enable(std::int32_t p) { return 0x2000u + 0x20u * static_cast<std::uint32_t>(p); }
constexpr std::uint32_t start(std::int32_t p) { return enable(p) + 0x4; }
constexpr std::uint32_t width(std::int32_t p) { return enable(p) + 0x8; }
constexpr std::uint32_t lineWidth(std::int32_t p) { return enable(p) + 0xc; }
constexpr std::uint32_t height(std::int32_t p) { return enable(p) + 0x10; }
constexpr std::uint32_t active(std::int32_t p) { return enable(p) + 0x14; }
constexpr std::uint32_t passive(std::int32_t p) { return enable(p) + 0x18; }
constexpr std::uint32_t roll(std::int32_t p) { return enable(p) + 0x1c; }
}  // namespace reg

// "Device1_Process<port>_MedianBox<colour>_MedianOff_Value"
inline std::string medianBox(std::int32_t port, char colour) {
  return "Device1_Process" + std::to_string(port) + "_MedianBox" + colour + "_MedianOff_Value";
}

class QuiranTest : public StartedAppletTest {
 protected:
  QuiranTest() : StartedAppletTest(quiranPath) {}
};

}  // namespace velm::test
