#pragma once

// What the tests of the Quiran applet share: the library started on a board
// of its own through its exports, the ids the tests name, and the files
// committed beside the tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "tests/applet/AppletSessionSupport.h"
#include "tests/applet/StartedAppletTest.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {

inline const std::string quiranPath = QUIRAN_PATH;

// The parameters the tests name.
namespace id {
constexpr std::int32_t FG_WIDTH = 100;
constexpr std::int32_t FG_HEIGHT = 200;
constexpr std::int32_t FG_XOFFSET = 300;
constexpr std::int32_t FG_YOFFSET = 400;
constexpr std::int32_t FG_TIMEOUT = 600;
constexpr std::int32_t FG_FORMAT = 700;
constexpr std::int32_t FG_NR_OF_DMAS = 3050;
constexpr std::int32_t FG_PIXELDEPTH = 4000;
constexpr std::int32_t FG_GBE_CAMTYPE = 11011;
constexpr std::int32_t FG_MEDIAN = 12200;
constexpr std::int32_t FG_DIGIO_OUTPUT = 14020;
constexpr std::int32_t FG_HAP_FILE = 24108;
constexpr std::int32_t FG_GEN_ENABLE = 30099;
constexpr std::int32_t FG_GEN_PASSIVE = 30100;
constexpr std::int32_t FG_GEN_ACTIVE = 30101;
constexpr std::int32_t FG_GEN_WIDTH = 30102;
constexpr std::int32_t FG_GEN_LINE_WIDTH = 30103;
constexpr std::int32_t FG_GEN_HEIGHT = 30104;
constexpr std::int32_t FG_GEN_LINE_GAP = 30105;
constexpr std::int32_t FG_GEN_FREQ = 30106;
constexpr std::int32_t FG_GEN_ACCURACY = 30107;
constexpr std::int32_t FG_TRIGGERSTATE = 300201;
}  // namespace id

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

inline std::string quiranTestData(const std::string& name) { return std::string(QUIRAN_TEST_DATA) + "/" + name; }

class QuiranTest : public StartedAppletTest {
 protected:
  QuiranTest() : StartedAppletTest(quiranPath) {}
};

}  // namespace velm::test
