// Ostrel's status values of the image path through the exports against the
// stand-ins: the SDK's own DMA status, the buffer's fill level and overflow,
// the camera status composed from them, and the null value refused before
// any read.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "tests/ostrel/OstrelSessionSupport.h"
#include "tests/support/ParameterIds.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {
namespace {

using namespace id;

std::string process(std::int32_t port, const std::string& element) {
  return "Device1_Process" + std::to_string(port) + "_" + element;
}

struct SdkCall {
  std::string access;   // "set" or "get"
  std::string name;     // the design parameter's, or the SDK's own id
  std::uint64_t value;  // reads: 0
  std::uint32_t dma;
  bool operator==(const SdkCall&) const = default;
};

void PrintTo(const SdkCall& c, std::ostream* os) {
  *os << c.access << " " << c.name << " " << c.value << " (dma " << c.dma << ")";
}

// The parameter calls into the SDK since the log was last cleared; every
// value passes as a four-byte integer.
std::vector<SdkCall> sdkCalls() {
  std::vector<SdkCall> calls;
  for (std::uint32_t i = 0; i < callCount(); ++i) {
    const VelmsimCall& c = call(i);
    const std::string name = *c.name != '\0' ? c.name : std::to_string(c.id);
    if (c.function == VELMSIM_FN_SET_PARAMETER_WITH_TYPE) {
      EXPECT_EQ(c.type, PARAM_TYPE_UINT32) << name;
      calls.push_back({"set", name, c.value, c.dma});
    } else if (c.function == VELMSIM_FN_GET_PARAMETER_WITH_TYPE) {
      EXPECT_EQ(c.type, PARAM_TYPE_UINT32) << name;
      calls.push_back({"get", name, 0, c.dma});
    }
  }
  return calls;
}

using OstrelStatusValues = OstrelSessionFixture;

TEST_F(OstrelStatusValues, DmaStatusIsTheSdksOwnForThePortsDmaIndex) {
  preset("FG_DMASTATUS", 2, 0x1234);
  EXPECT_EQ(get(FG_DMASTATUS, 2), 0x1234u);
  EXPECT_EQ(sdkCalls(), (std::vector<SdkCall>{{"get", "FG_DMASTATUS", 0, 2}}));
}

TEST_F(OstrelStatusValues, FillLevelAndOverflowAreThePortsBufferValues) {
  preset(process(3, "Buffer_FillLevel"), 3, 61);
  preset(process(3, "Buffer_Overflow"), 3, 1);
  EXPECT_EQ(get(FG_FILLLEVEL, 3), 61u);
  EXPECT_EQ(get(FG_OVERFLOW, 3), 1u);
  EXPECT_EQ(get(FG_OVERFLOW, 0), 0u);
  const std::vector<SdkCall> expected = {{"get", process(3, "Buffer_FillLevel"), 0, 3},
                                         {"get", process(3, "Buffer_Overflow"), 0, 3},
                                         {"get", process(0, "Buffer_Overflow"), 0, 0}};
  EXPECT_EQ(sdkCalls(), expected);

  std::uint32_t value = 0;
  failOnce(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, process(1, "Buffer_FillLevel"));
  EXPECT_EQ(get(FG_FILLLEVEL, 1, value), injectedStatus);
}

// Bits 5 to 7 are the applet's own: the overflow value at bit 5 and the
// fill-level class at bits 6 and 7; velmsdk5 answers the rest.
TEST_F(OstrelStatusValues, ExtendedCameraStatusComposesBufferStatus) {
  struct Case {
    std::uint64_t fillLevel;
    std::uint64_t overflow;
    std::uint64_t sdkStatus;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {24, 0, 0, 0x00},
      {25, 0, 0, 0x40},
      {49, 0, 0, 0x40},
      {50, 0, 0, 0x80},
      {74, 0, 0, 0x80},
      {75, 0, 0, 0xC0},
      {100, 0, 0, 0xC0},
      {0, 0, 0xFF, 0x1F},
      {0, 1, 0, 0x20},
      {0, 1, 0xE0, 0x20},
      {50, 1, 0xABCD01E0, 0xABCD01A0},
      // The overflow value goes in as read: 2 lands on bit 6.
      {0, 2, 0, 0x40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fill " << c.fillLevel << " overflow " << c.overflow << " sdk " << c.sdkStatus);
    preset(process(1, "Buffer_FillLevel"), 1, c.fillLevel);
    preset(process(1, "Buffer_Overflow"), 1, c.overflow);
    preset("FG_CAMSTATUS_EXTENDED", 1, c.sdkStatus);
    velmsim_clearLog();
    EXPECT_EQ(get(FG_CAMSTATUS_EXTENDED, 1), c.expected);
    const std::vector<SdkCall> expected = {{"get", process(1, "Buffer_FillLevel"), 0, 1},
                                           {"get", process(1, "Buffer_Overflow"), 0, 1},
                                           {"get", "FG_CAMSTATUS_EXTENDED", 0, 1}};
    EXPECT_EQ(sdkCalls(), expected);
  }
}

TEST_F(OstrelStatusValues, CameraStatusIsBitZeroOfTheExtendedStatus) {
  preset("FG_CAMSTATUS_EXTENDED", 0, 0xFE);
  preset(process(0, "Buffer_FillLevel"), 0, 100);
  preset(process(0, "Buffer_Overflow"), 0, 1);
  EXPECT_EQ(get(FG_CAMSTATUS, 0), 0u);
  preset("FG_CAMSTATUS_EXTENDED", 0, 0x01);
  EXPECT_EQ(get(FG_CAMSTATUS, 0), 1u);
}

// The reads stop at the first failure: velmsdk5 is not asked for 2050.
TEST_F(OstrelStatusValues, FailedFillLevelReadEndsTheExtendedStatus) {
  failOnce(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, process(2, "Buffer_FillLevel"));
  std::uint32_t value = 0x5A5A5A5A;
  EXPECT_EQ(get(FG_CAMSTATUS_EXTENDED, 2, value), injectedStatus);
  EXPECT_EQ(value, 0xDEADBEEF);
  EXPECT_EQ(sdkCalls(), (std::vector<SdkCall>{{"get", process(2, "Buffer_FillLevel"), 0, 2}}));
}

TEST_F(OstrelStatusValues, NullValueIsRefusedWithoutAnyRead) {
  for (const std::int32_t id : {FG_DMASTATUS, FG_FILLLEVEL, FG_OVERFLOW, FG_CAMSTATUS_EXTENDED, FG_DIGIO_INPUT,
                                FG_MISSING_CAMERA_FRAME_RESPONSE, FG_TRIGGEROUT_STATS_PULSECOUNT}) {
    EXPECT_EQ(session->exports().getParameterWithType(session->handle(), id, nullptr, 0, PARAM_TYPE_UINT32),
              FGE_BAD_ARGUMENT)
        << id;
  }
  EXPECT_TRUE(sdkCalls().empty());
}

}  // namespace
}  // namespace velm::test
