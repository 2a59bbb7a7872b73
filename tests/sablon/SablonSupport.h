#pragma once

// What the Sablon tests share: the library started on a board of its own
// through its exports and the ids the tests name.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "tests/applet/AppletSessionSupport.h"
#include "tests/applet/StartedAppletTest.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {

inline const std::string sablonPath = SABLON_PATH;

namespace id {
constexpr std::int32_t FG_WIDTH = 100;
constexpr std::int32_t FG_HEIGHT = 200;
constexpr std::int32_t FG_XOFFSET = 300;
constexpr std::int32_t FG_YOFFSET = 400;
constexpr std::int32_t FG_TIMEOUT = 600;
constexpr std::int32_t FG_FORMAT = 700;
constexpr std::int32_t FG_CAMSTATUS = 2000;
constexpr std::int32_t FG_CAMSTATUS_EXTENDED = 2050;
constexpr std::int32_t FG_NR_OF_DMAS = 3050;
constexpr std::int32_t FG_BITALIGNMENT = 4010;
constexpr std::int32_t FG_GBE_CAMTYPE = 11011;
constexpr std::int32_t FG_SCALINGFACTOR_RED = 13000;
constexpr std::int32_t FG_SCALINGFACTOR_BLUE = 13010;
constexpr std::int32_t FG_BAYERINIT = 13020;
constexpr std::int32_t FG_SCALINGFACTOR_GREEN = 13030;
constexpr std::int32_t FG_HAP_FILE = 24108;
constexpr std::int32_t FG_DMASTATUS = 24092;
constexpr std::int32_t FG_FILLLEVEL = 110086;
constexpr std::int32_t FG_OVERFLOW = 110087;
constexpr std::int32_t FG_CAMERA_WIDTH = 110133;
constexpr std::int32_t FG_SWAP_CHANNELS = 200350;
constexpr std::int32_t FG_MTU_SIZE = 200351;
constexpr std::int32_t FG_LUT_VALUE_RED = 300009;
constexpr std::int32_t FG_LUT_VALUE_GREEN = 300010;
constexpr std::int32_t FG_LUT_VALUE_BLUE = 300011;
}  // namespace id

class SablonTest : public StartedAppletTest {
 protected:
  SablonTest() : StartedAppletTest(sablonPath) {}
};

}  // namespace velm::test
