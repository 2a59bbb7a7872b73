#pragma once

// What the tests of the line-scan applets share: Umbrel, Varnot and Wendal
// as profiles of the one layer, each started on a board of its own through
// its exports, the ids the tests name, and the design-parameter names of a
// port.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "tests/applet/AppletSessionSupport.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {

struct LineScanProfile {
  const char* name;
  const char* path;
};

inline const LineScanProfile umbrel{"Umbrel", UMBREL_PATH};
inline const LineScanProfile varnot{"Varnot", VARNOT_PATH};
inline const LineScanProfile wendal{"Wendal", WENDAL_PATH};
inline const LineScanProfile lineScanProfiles[] = {umbrel, varnot, wendal};

// The parameters the tests name.
namespace id {
constexpr std::int32_t FG_WIDTH = 100;
constexpr std::int32_t FG_HEIGHT = 200;
constexpr std::int32_t FG_XOFFSET = 300;
constexpr std::int32_t FG_YOFFSET = 400;
constexpr std::int32_t FG_TIMEOUT = 600;
constexpr std::int32_t FG_FORMAT = 700;
constexpr std::int32_t FG_PIXELDEPTH = 4000;
constexpr std::int32_t FG_GBE_CAMTYPE = 11011;
constexpr std::int32_t FG_DIGIO_INPUT = 14010;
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
}  // namespace id

// Files committed beside the tests.
inline std::string lineScanTestData(const std::string& name) {
  return std::string(LINESCAN_TEST_DATA) + "/" + name;
}

// One applet at a time, started afresh for each case of a table: by default
// without the start-up defaults, so that nothing has been written and every
// value is its start value; the stand-ins' log starts empty.
class LineScanTest : public ::testing::Test {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override {
    applet.reset();
    velmsim_reset();
  }

  StartedApplet& start(const LineScanProfile& profile, std::uint32_t flags = 1) {
    applet.reset();
    velmsim_reset();
    applet = std::make_unique<StartedApplet>(profile.path, flags);
    velmsim_clearLog();
    return *applet;
  }

  std::unique_ptr<StartedApplet> applet;
};

}  // namespace velm::test
