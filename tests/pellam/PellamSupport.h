#pragma once

// What the Pellam tests share: the library started on a board of its own
// through its exports, the ids the tests name, and the design parameters of
// a port.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "tests/applet/AppletSessionSupport.h"
#include "tests/applet/StartedAppletTest.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {

inline const char* const pellamPath = PELLAM_PATH;

// The parameters the tests name.
namespace id {
constexpr std::int32_t FG_WIDTH = 100;
constexpr std::int32_t FG_XOFFSET = 300;
constexpr std::int32_t FG_YOFFSET = 400;
constexpr std::int32_t FG_TIMEOUT = 600;
constexpr std::int32_t FG_FORMAT = 700;
constexpr std::int32_t FG_PIXELDEPTH = 4000;
constexpr std::int32_t FG_GBE_CAMTYPE = 11011;
constexpr std::int32_t FG_SCALINGFACTOR_RED = 13000;
constexpr std::int32_t FG_SCALINGFACTOR_BLUE = 13010;
constexpr std::int32_t FG_BAYERINIT = 13020;
constexpr std::int32_t FG_SCALINGFACTOR_GREEN = 13030;
constexpr std::int32_t FG_GEN_PASSIVE = 30100;
constexpr std::int32_t FG_GEN_ACTIVE = 30101;
constexpr std::int32_t FG_GEN_FREQ = 30106;
constexpr std::int32_t FG_AREATRIGGERMODE = 300200;
constexpr std::int32_t FG_TRIGGERSTATE = 300201;
}  // namespace id

inline std::string pellamTestData(const std::string& name) { return std::string(PELLAM_TEST_DATA) + "/" + name; }

class PellamTest : public StartedAppletTest {
 protected:
  PellamTest() : StartedAppletTest(pellamPath) {}
};

}  // namespace velm::test
