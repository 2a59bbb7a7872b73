// The Ostrel hardware layer through the exports against the stand-ins: the
// resolution of the design parameters, the region of interest, the camera
// simulator, the restore after a failed write, dependent limits on the
// published nodes, and the dispatch by id.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "tests/ostrel/OstrelSessionSupport.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"
#include "tests/support/ParameterIds.h"

namespace velm::test {
namespace {

// FG_* ids.
using namespace id;

// Camera simulator registers of the Ostrel image: port p's eight registers
// from 0x2000 + 0x20 p.
constexpr std::uint32_t camGen(std::int32_t port, std::uint32_t offset) {
  // Each port owns a block of 0x20 bytes from 0x2000, so port 3's width register (offset 0x08)
  // sits at 0x2000 + 0x60 + 0x08 = 0x2068.
  return 0x2000u + 0x20u * static_cast<std::uint32_t>(port) + offset;
}
// The eight offsets are four bytes apart and run from 0x00 to 0x1C, so they fill a port's
// 0x20-byte block with no gap and no overlap with the next port.
constexpr std::uint32_t enableRegister = 0x00;
constexpr std::uint32_t startRegister = 0x04;
constexpr std::uint32_t widthRegister = 0x08;
constexpr std::uint32_t lineWidthRegister = 0x0C;
constexpr std::uint32_t heightRegister = 0x10;
constexpr std::uint32_t activeRegister = 0x14;
constexpr std::uint32_t passiveRegister = 0x18;
constexpr std::uint32_t rollRegister = 0x1C;

// One recorded set-parameter call as the simulator logged it. The defaulted equality lets a whole
// vector be compared with EXPECT_EQ, where both order and every field must match.
struct DesignWrite {
  std::string name;
  std::uint64_t value;
  std::uint32_t dma;
  std::int32_t type;
  bool operator==(const DesignWrite&) const = default;
};

// One recorded board register write. Like DesignWrite, it is compared field by field and in log
// order.
struct RegisterWrite {
  std::uint32_t address;
  std::uint64_t value;
  bool operator==(const RegisterWrite&) const = default;
};

// gtest finds these PrintTo overloads by argument-dependent lookup and uses them to print
// mismatching elements in failure messages instead of raw bytes.
void PrintTo(const DesignWrite& w, std::ostream* os) {
  *os << w.name << " := " << w.value << " (dma " << w.dma << ", type " << w.type << ")";
}
void PrintTo(const RegisterWrite& w, std::ostream* os) { *os << std::hex << "0x" << w.address << " := 0x" << w.value; }

// Walks the simulator's call log from its first entry and keeps only the set-parameter calls, in
// order. The log holds everything since the last clear, so the tests call velmsim_clearLog before
// the step whose writes they want to inspect.
std::vector<DesignWrite> designWrites() {
  std::vector<DesignWrite> writes;
  for (std::uint32_t i = 0; i < callCount(); ++i) {
    const VelmsimCall& c = call(i);
    if (c.function == VELMSIM_FN_SET_PARAMETER_WITH_TYPE) {
      writes.push_back({c.name, c.value, c.dma, c.type});
    }
  }
  return writes;
}

// Same walk as designWrites, but it keeps only the board register writes, as address and value
// pairs.
std::vector<RegisterWrite> registerWrites() {
  std::vector<RegisterWrite> writes;
  for (std::uint32_t i = 0; i < callCount(); ++i) {
    const VelmsimCall& c = call(i);
    if (c.function == VELMSIM_FN_WRITE_BOARD_REGISTER) {
      writes.push_back({c.address, c.value});
    }
  }
  return writes;
}

class OstrelHardware : public OstrelSessionFixture {
 protected:
  // Both helpers read the integer range that the session publishes on the node for that port and
  // id, so they reflect limits as they stand after the last accepted set.
  std::uint32_t maximum(std::int32_t port, std::int32_t id) { return node(port, id).uintRange.max; }
  std::uint32_t minimum(std::int32_t port, std::int32_t id) { return node(port, id).uintRange.min; }
};

TEST_F(OstrelHardware, RefusedOrFailedSetLeavesValueAndLimitsAlone) {
  ASSERT_EQ(set(FG_WIDTH, 2048, 1), FGE_OK);
  // The published x-offset maximum depends on the width, so it serves here as a probe that shows
  // whether the refused or failed sets below recomputed any limit.
  ASSERT_EQ(maximum(1, FG_XOFFSET), 6136u);
  EXPECT_EQ(set(FG_WIDTH, 10, 1), FGE_NOT_MULTIPLE);
  EXPECT_EQ(maximum(1, FG_XOFFSET), 6136u);

  // The failure is injected into the design write of port 1's buffer length, which the width set
  // needs. The simulator's status then comes back unchanged from set and from lastError.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, "Device1_Process1_Buffer_XLength");
  EXPECT_EQ(set(FG_WIDTH, 4096, 1), injectedStatus);
  EXPECT_EQ(session->lastError(), injectedStatus);
  EXPECT_EQ(get(FG_WIDTH, 1), 2048u);
  EXPECT_EQ(maximum(1, FG_XOFFSET), 6136u);
}

// The width register takes width × bytes per pixel, with fractions cut. The line register takes
// the same for width + 4, the gap of 4 in force. MONO10_PACKED at 1023 gives 1023 × 1.5 = 1534.5 →
// 1534 and 1027 × 1.5 = 1540.5 → 1540.
TEST_F(OstrelHardware, SimulatorLineBytesFollowTheCameraFormat) {
  struct Case {
    std::uint32_t cameraFormat;
    std::uint32_t width;
    std::uint64_t widthBytes;
    std::uint64_t lineBytes;
  };
  const Case cases[] = {
      {0, 1024, 1024, 1028},  // MONO8
      {1, 1024, 1024, 1028},  // MONO8_SIGNED
      {5, 1024, 1536, 1542},  // MONO12_PACKED
      {3, 1023, 1534, 1540},  // MONO10_PACKED, fractions cut
      {2, 1024, 2048, 2056},  // MONO10
      {7, 1024, 2048, 2056},  // MONO14, unpacked like MONO16
      {6, 1024, 2048, 2056},  // MONO16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cameraFormat);
    ASSERT_EQ(set(FG_GBE_CAMTYPE, c.cameraFormat, 3), FGE_OK);
    // The log is cleared after the format change, so only the two register writes caused by the
    // width set are compared.
    velmsim_clearLog();
    ASSERT_EQ(set(FG_GEN_WIDTH, c.width, 3), FGE_OK);
    EXPECT_EQ(registerWrites(), (std::vector<RegisterWrite>{{camGen(3, widthRegister), c.widthBytes},
                                                            {camGen(3, lineWidthRegister), c.lineBytes}}));
    // Whatever the format's byte count, the line width reads back in pixels, here width + the gap
    // of 4.
    EXPECT_EQ(get(FG_GEN_LINE_WIDTH, 3), c.width + 4);
  }
  // The camera format alone rewrites nothing.
  velmsim_clearLog();
  ASSERT_EQ(set(FG_GBE_CAMTYPE, 0, 3), FGE_OK);
  EXPECT_TRUE(registerWrites().empty());
  // Changing the format issues only the pixel-format design write for process 3, with dma 3 and
  // type 2. The simulator registers keep the bytes computed under the old format until the next
  // width or gap set.
  EXPECT_EQ(designWrites(), (std::vector<DesignWrite>{{"Device1_Process3_Cam_PixelFormat", 0, 3, 2}}));
  EXPECT_EQ(set(FG_GBE_CAMTYPE, 8, 3), FGE_OUT_OF_RANGE);
  // With MONO8 and width 1024, a gap of 10 leaves the width register at 1024 and sets the line
  // register to 1024 + 10 = 1034 bytes.
  ASSERT_EQ(set(FG_GEN_LINE_GAP, 10, 3), FGE_OK);
  EXPECT_EQ(registerValue(camGen(3, widthRegister)), 1024u);
  EXPECT_EQ(registerValue(camGen(3, lineWidthRegister)), 1034u);
}

// Each case sets one register on port 2. A refused value leaves the log empty, and an accepted one
// writes exactly one register.
TEST_F(OstrelHardware, SimulatorPlainRegistersAndTheirChecks) {
  struct Case {
    std::int32_t id;
    std::uint32_t value;
    std::int32_t result;
    std::uint32_t address;  // 0: nothing written
    std::uint64_t written;
  };
  const Case cases[] = {
      {FG_GEN_ENABLE, 1, FGE_OK, camGen(2, enableRegister), 1},
      {FG_GEN_ENABLE, 2, FGE_OUT_OF_RANGE, 0, 0},
      {FG_GEN_START, 0, FGE_OK, camGen(2, startRegister), 0},
      {FG_GEN_START, 3, FGE_OUT_OF_RANGE, 0, 0},
      {FG_GEN_HEIGHT, 1, FGE_OK, camGen(2, heightRegister), 0},
      {FG_GEN_HEIGHT, 0, FGE_OK, camGen(2, heightRegister), 0xFFFFFFFFu},
      {FG_GEN_HEIGHT, 65536, FGE_OUT_OF_RANGE, 0, 0},
      {FG_GEN_ROLL, 255, FGE_OK, camGen(2, rollRegister), 255},
      {FG_GEN_ROLL, 256, FGE_OUT_OF_RANGE, 0, 0},
  };
  for (const Case& c : cases) {
    velmsim_clearLog();
    EXPECT_EQ(set(c.id, c.value, 2), c.result) << c.id << " := " << c.value;
    const std::vector<RegisterWrite> expected =
        c.address == 0 ? std::vector<RegisterWrite>{} : std::vector<RegisterWrite>{{c.address, c.written}};
    EXPECT_EQ(registerWrites(), expected) << c.id << " := " << c.value;
  }
  // The get returns the height as set (0), not the all-ones word that went into the register.
  EXPECT_EQ(get(FG_GEN_HEIGHT, 2), 0u);
  EXPECT_EQ(get(FG_GEN_ROLL, 2), 255u);
  EXPECT_EQ(get(FG_GEN_START, 2), 0u);
}

TEST_F(OstrelHardware, FrequencyAndAccuracySplitTheClockCounts) {
  // Before any write the shadows hold their start values: active 3, passive 29.
  EXPECT_EQ(get(FG_GEN_ACTIVE, 1), 4u);
  EXPECT_EQ(get(FG_GEN_PASSIVE, 1), 30u);

  struct Case {
    std::int32_t id;
    double value;
    std::int32_t result;
    std::uint64_t activeRegister;  // written only when the result is 0
    std::uint64_t passiveRegister;
  };
  // NaN and both infinities are among the frequencies the range check refuses.
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Accuracy 25, then 40 MHz.
  const Case cases[] = {
      {FG_GEN_FREQ, 2.9, FGE_OUT_OF_RANGE, 0, 0},
      {FG_GEN_FREQ, 3.0, FGE_OK, 0, 23},
      {FG_GEN_FREQ, 40.0, FGE_OK, 7, 16},
      {FG_GEN_FREQ, 125.0, FGE_VALUE_NOT_SUPPORTED, 0, 0},  // no passive count left
      {FG_GEN_FREQ, 125.5, FGE_OUT_OF_RANGE, 0, 0},
      {FG_GEN_FREQ, nan, FGE_OUT_OF_RANGE, 0, 0},
      {FG_GEN_FREQ, inf, FGE_OUT_OF_RANGE, 0, 0},
      {FG_GEN_FREQ, -inf, FGE_OUT_OF_RANGE, 0, 0},
      {FG_GEN_ACCURACY, 1, FGE_OUT_OF_RANGE, 0, 0},
      {FG_GEN_ACCURACY, 2, FGE_OK, 0, 0},
      {FG_GEN_ACCURACY, 65535, FGE_OK, 20970, 44563},
      {FG_GEN_ACCURACY, 65536, FGE_OUT_OF_RANGE, 0, 0},
      {FG_GEN_ACCURACY, 25, FGE_OK, 7, 16},
  };
  for (const Case& c : cases) {
    velmsim_clearLog();
    // The frequency is a double parameter and goes through setDouble. The accuracy is an integer
    // one, so its case value is cast before set.
    const std::int32_t result =
        c.id == FG_GEN_FREQ ? setDouble(c.id, c.value, 1) : set(c.id, static_cast<std::uint32_t>(c.value), 1);
    EXPECT_EQ(result, c.result) << c.id << " := " << c.value;
    // Every accepted set writes the active register and then the passive one. A refused set writes
    // nothing.
    const std::vector<RegisterWrite> expected =
        c.result != FGE_OK ? std::vector<RegisterWrite>{}
                           : std::vector<RegisterWrite>{{camGen(1, activeRegister), c.activeRegister},
                                                        {camGen(1, passiveRegister), c.passiveRegister}};
    EXPECT_EQ(registerWrites(), expected) << c.id << " := " << c.value;
  }
  // The last two cases leave 40 MHz at accuracy 25: 40 × 25 / 125 = 8 counts on and 25 − 8 = 17
  // off, the 7 and 16 written above plus one.
  EXPECT_EQ(getDouble(FG_GEN_FREQ, 1), 40.0);
  EXPECT_EQ(get(FG_GEN_ACCURACY, 1), 25u);
  EXPECT_EQ(get(FG_GEN_ACTIVE, 1), 8u);
  EXPECT_EQ(get(FG_GEN_PASSIVE, 1), 17u);
}

TEST_F(OstrelHardware, FrequencyAndAccuracyPublishEachOthersMinimum) {
  ASSERT_EQ(setDouble(FG_GEN_FREQ, 3.0), FGE_OK);
  // At least one count must be on, so accuracy × 3 / 125 must reach 0.5, and the accuracy's
  // published minimum becomes ceil(62.5 / frequency).
  EXPECT_EQ(minimum(0, FG_GEN_ACCURACY), 21u);  // ceil(62.5 / 3)
  ASSERT_EQ(setDouble(FG_GEN_FREQ, 62.5), FGE_OK);
  EXPECT_EQ(minimum(0, FG_GEN_ACCURACY), 1u);
  ASSERT_EQ(setDouble(FG_GEN_FREQ, 40.0), FGE_OK);
  EXPECT_EQ(minimum(0, FG_GEN_ACCURACY), 2u);  // ceil(1.5625)
  ASSERT_EQ(set(FG_GEN_ACCURACY, 25), FGE_OK);
  // The same bound runs the other way: at accuracy 25 the frequency's minimum is ceil(62.5 / 25) =
  // ceil(2.5) = 3.0.
  EXPECT_EQ(node(0, FG_GEN_FREQ).doubleRange.min, 3.0);  // ceil(2.5)
  ASSERT_EQ(set(FG_GEN_ACCURACY, 100), FGE_OK);
  EXPECT_EQ(node(0, FG_GEN_FREQ).doubleRange.min, 1.0);
  // A refused frequency leaves the accuracy's minimum as it was.
  EXPECT_EQ(setDouble(FG_GEN_FREQ, 125.0), FGE_VALUE_NOT_SUPPORTED);
  // The minimum stays at the value computed for the accepted 40 MHz, 2, because the refused 125
  // MHz never took effect.
  EXPECT_EQ(minimum(0, FG_GEN_ACCURACY), 2u);
}

// The highest frequency an accuracy splits is the last double below
// 125 x (accuracy - 0.5) / accuracy: one more would leave no passive count.
TEST_F(OstrelHardware, AccuracyPublishesTheHighestFrequencyItSplits) {
  struct Case {
    std::uint32_t accuracy;
    double maximum;
    std::uint64_t activeRegister;  // at the maximum: accuracy - 1 counts on, 1 off
    double refused;                // the next double
  };
  // At accuracy 25, 125 × 24.5 / 25 = 122.5. Just below it, 24 counts are on and 1 is off
  // (registers 23 and 0). At 122.5 itself the on count reaches 25 and nothing is left off.
  const Case cases[] = {
      {2, 93.749999999999986, 0, 93.75},
      {25, 122.49999999999999, 23, 122.5},
      {100, 124.37499999999999, 98, 124.375},
      {65535, 124.99904631113144, 65533, 124.99904631113145},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.accuracy);
    ASSERT_EQ(set(FG_GEN_ACCURACY, c.accuracy, 3), FGE_OK);
    EXPECT_EQ(node(3, FG_GEN_FREQ).doubleRange.max, c.maximum);
    velmsim_clearLog();
    EXPECT_EQ(setDouble(FG_GEN_FREQ, c.maximum, 3), FGE_OK);
    const std::vector<RegisterWrite> expected = {{camGen(3, activeRegister), c.activeRegister},
                                                 {camGen(3, passiveRegister), 0}};
    EXPECT_EQ(registerWrites(), expected);
    // The refused next double leaves the frequency at the maximum just set.
    EXPECT_EQ(setDouble(FG_GEN_FREQ, c.refused, 3), FGE_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(getDouble(FG_GEN_FREQ, 3), c.maximum);
  }
  // An accuracy refused at 124.99904631113144 MHz (25 counts, all of them
  // on) leaves the maximum as it was; other ports keep their own.
  EXPECT_EQ(set(FG_GEN_ACCURACY, 25, 3), FGE_VALUE_NOT_SUPPORTED);
  EXPECT_EQ(node(3, FG_GEN_FREQ).doubleRange.max, 124.99904631113144);
  // Port 2 never had its accuracy changed, and its maximum is still the 125.0 published for a
  // fresh port.
  EXPECT_EQ(node(2, FG_GEN_FREQ).doubleRange.max, 125.0);
}

// A set of two simulator registers whose second write fails puts the first
// back from its shadow: the board runs the old setting, which the object
// reads. When the board refuses that put-back too, the object keeps the new
// value, the last one the board took, and the limits follow it.
TEST_F(OstrelHardware, AFailedSecondRegisterWritePutsTheFirstBack) {
  ASSERT_EQ(setDouble(FG_GEN_FREQ, 40.0, 1), FGE_OK);
  ASSERT_EQ(set(FG_GEN_WIDTH, 1024, 1), FGE_OK);
  const std::uint32_t active = camGen(1, activeRegister);
  const std::uint32_t passive = camGen(1, passiveRegister);
  // The rule matches writes by address, here the active register of port 1. It is used further
  // down to refuse the put-back.
  VelmsimFailure activeWrite{};
  activeWrite.function = VELMSIM_FN_WRITE_BOARD_REGISTER;
  activeWrite.match = VELMSIM_MATCH_ADDRESS;
  activeWrite.address = active;

  // 3 MHz over 25 counts: 1 on, 24 off; 40 MHz was 8 and 17.
  velmsim_clearLog();
  failRegisterWriteOnce(passive);
  EXPECT_EQ(setDouble(FG_GEN_FREQ, 3.0, 1), injectedStatus);
  // 3 MHz at accuracy 25 gives 1 count on and 24 off (registers 0 and 23). The passive write
  // fails, and the active register is rewritten from its shadow, 7.
  EXPECT_EQ(registerWrites(), (std::vector<RegisterWrite>{{active, 0}, {passive, 23}, {active, 7}}));
  EXPECT_EQ(registerValue(active), 7u);
  EXPECT_EQ(registerValue(passive), 16u);
  EXPECT_EQ(getDouble(FG_GEN_FREQ, 1), 40.0);
  // The gets still report 40 MHz's counts (8 and 17), read from the unchanged shadows.
  EXPECT_EQ(get(FG_GEN_ACTIVE, 1), 8u);
  EXPECT_EQ(get(FG_GEN_PASSIVE, 1), 17u);
  EXPECT_EQ(minimum(1, FG_GEN_ACCURACY), 2u);

  velmsim_clearLog();
  failRegisterWriteOnce(passive);
  // The second matching write to the active register, the put-back, is refused. That leaves the
  // register at 0 from the first write, as the next lines check.
  failOnce(activeWrite, 2);
  EXPECT_EQ(setDouble(FG_GEN_FREQ, 3.0, 1), injectedStatus);
  EXPECT_EQ(registerWrites(), (std::vector<RegisterWrite>{{active, 0}, {passive, 23}, {active, 7}}));
  EXPECT_EQ(registerValue(active), 0u);
  EXPECT_EQ(registerValue(passive), 16u);
  EXPECT_EQ(getDouble(FG_GEN_FREQ, 1), 3.0);
  EXPECT_EQ(get(FG_GEN_ACTIVE, 1), 1u);
  // The passive register never took 23, so its count stays 17 while the active count follows the
  // new 1.
  EXPECT_EQ(get(FG_GEN_PASSIVE, 1), 17u);
  // The accuracy minimum follows the kept frequency: ceil(62.5 / 3) = 21.
  EXPECT_EQ(minimum(1, FG_GEN_ACCURACY), 21u);

  // The line registers: 512 pixels with the gap of 4, then back to 1024.
  velmsim_clearLog();
  failRegisterWriteOnce(camGen(1, lineWidthRegister));
  EXPECT_EQ(set(FG_GEN_WIDTH, 512, 1), injectedStatus);
  // 512 + 4 = 516 fails on the line register, so the width register alone is put back to 1024.
  EXPECT_EQ(registerWrites(), (std::vector<RegisterWrite>{{camGen(1, widthRegister), 512},
                                                          {camGen(1, lineWidthRegister), 516},
                                                          {camGen(1, widthRegister), 1024}}));
  EXPECT_EQ(get(FG_GEN_WIDTH, 1), 1024u);
  EXPECT_EQ(get(FG_GEN_LINE_WIDTH, 1), 1028u);
  EXPECT_EQ(registerValue(camGen(1, widthRegister)), 1024u);
  EXPECT_EQ(registerValue(camGen(1, lineWidthRegister)), 1028u);

  // The next set succeeds from the restored values.
  EXPECT_EQ(set(FG_GEN_LINE_GAP, 100, 1), FGE_OK);
  // The gap set computes from the restored width: 1024 + 100 = 1124.
  EXPECT_EQ(registerValue(camGen(1, lineWidthRegister)), 1124u);
}

TEST_F(OstrelHardware, CameraLinkAndFormatValues) {
  struct Case {
    std::int32_t id;
    std::uint32_t value;
    std::int32_t result;
  };
  // The timeout accepts 2 to 2147483646 only. The pixel formats run from 0 to 7, the format
  // accepts 3 where 2 is refused, and the alignment accepts 0 where 2 is refused.
  const Case cases[] = {
      {FG_TIMEOUT, 1, FGE_OUT_OF_RANGE},          {FG_TIMEOUT, 2147483647, FGE_OUT_OF_RANGE},
      {FG_TIMEOUT, 0xFFFFFFFF, FGE_OUT_OF_RANGE}, {FG_TIMEOUT, 2, FGE_OK},
      {FG_TIMEOUT, 2147483646, FGE_OK},           {FG_GBE_CAMTYPE, 7, FGE_OK},
      {FG_GBE_CAMTYPE, 8, FGE_OUT_OF_RANGE},      {FG_FORMAT, 3, FGE_OK},
      {FG_FORMAT, 2, FGE_OUT_OF_RANGE},           {FG_BITALIGNMENT, 0, FGE_OK},
      {FG_BITALIGNMENT, 2, FGE_OUT_OF_RANGE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(set(c.id, c.value, 2), c.result) << c.id << " := " << c.value;
  }
  // FG_TIMEOUT is velmsdk5's own parameter 600; the format and alignment write nothing.
  const std::vector<DesignWrite> expected = {
      {"FG_TIMEOUT", 2, 2, 2}, {"FG_TIMEOUT", 2147483646, 2, 2}, {"Device1_Process2_Cam_PixelFormat", 7, 2, 2}};
  // Refused values write nothing. The timeout is forwarded under its own name with dma 2 and type
  // 2.
  EXPECT_EQ(designWrites(), expected);
  EXPECT_EQ(get(FG_TIMEOUT, 2), 2147483646u);
  EXPECT_EQ(get(FG_BITALIGNMENT, 2), 0u);

  VelmsimFailure rule{};
  rule.function = VELMSIM_FN_SET_PARAMETER_WITH_TYPE;
  rule.id = FG_TIMEOUT;
  rule.match = VELMSIM_MATCH_ID;
  rule.status = injectedStatus;
  // The rule matches by id and sets no count, and the test ends without clearing it. It refuses
  // the timeout set that follows.
  ASSERT_EQ(velmsim_failCall(&rule), 0);
  EXPECT_EQ(set(FG_TIMEOUT, 5000, 2), injectedStatus);
  // A timeout that velmsdk5 refused does not replace the value the object last stored.
  EXPECT_EQ(get(FG_TIMEOUT, 2), 2147483646u);
}

TEST_F(OstrelHardware, ValuesAreReadInTheParametersOwnKind) {
  // A double parameter takes eight bytes whatever the type says; a 32-bit
  // one takes four of an eight-byte value.
  const double frequency = 3.0;
  // The declared INT32 type is ignored for the frequency: all eight bytes are read as a double, so
  // 3.0 arrives intact.
  EXPECT_EQ(session->exports().setParameterWithType(session->handle(), FG_GEN_FREQ, &frequency, 0, PARAM_TYPE_INT32),
            FGE_OK);
  EXPECT_EQ(getDouble(FG_GEN_FREQ), 3.0);
  const std::uint64_t width = 0xFFFFFFFF00000200ull;
  EXPECT_EQ(session->exports().setParameterWithType(session->handle(), FG_WIDTH, &width, 0, PARAM_TYPE_UINT64), FGE_OK);
  std::uint64_t out = 0x1111111111111111ull;
  EXPECT_EQ(session->exports().getParameterWithType(session->handle(), FG_WIDTH, &out, 0, PARAM_TYPE_UINT32), FGE_OK);
  // Only four bytes go in and four come out, so 0x200 from the low half travels and the upper four
  // bytes of out keep their 0x11 fill. The low half comes first in memory on a little-endian host.
  EXPECT_EQ(out, 0x1111111100000200ull);
}

TEST_F(OstrelHardware, IdsThatVelmsdk5AnswersGoThereUnchanged) {
  ASSERT_EQ(velmsim_presetValue("FG_NR_OF_DMAS", 2, 4), 0);
  std::uint64_t out = 0;
  EXPECT_EQ(session->exports().getParameterWithType(session->handle(), FG_NR_OF_DMAS, &out, 2, PARAM_TYPE_UINT64),
            FGE_OK);
  EXPECT_EQ(out, 4u);
  // The read is forwarded as one call, with id, dma and type unchanged, and the object issues no
  // other call around it.
  ASSERT_EQ(callCount(), 1u);
  EXPECT_EQ(call(0).function, VELMSIM_FN_GET_PARAMETER_WITH_TYPE);
  EXPECT_EQ(call(0).id, FG_NR_OF_DMAS);
  EXPECT_EQ(call(0).dma, 2u);
  EXPECT_EQ(call(0).type, PARAM_TYPE_UINT64);

  VelmsimFailure rule{};
  rule.function = VELMSIM_FN_GET_PARAMETER_WITH_TYPE;
  rule.status = injectedStatus;
  ASSERT_EQ(velmsim_failCall(&rule), 0);
  // The type 2 goes to velmsdk5 unchanged, and velmsdk5's failure status comes straight back to
  // the caller.
  EXPECT_EQ(session->exports().getParameterWithType(session->handle(), FG_NR_OF_DMAS, &out, 2, 2), injectedStatus);
}

TEST_F(OstrelHardware, CameraStatusIsBitZeroOfTheComposedExtendedStatus) {
  struct Case {
    std::uint64_t fillLevel;
    std::uint64_t overflow;
    std::uint64_t sdkStatus;
    std::uint32_t extended;
    std::uint32_t status;
  };
  // The extended word combines the fill level, the overflow flag and only some of velmsdk5's bits
  // (0xFF contributes 0x1F, 0x100 nothing). Bit 0 comes from velmsdk5's value, so 0xFF and 0x01
  // give status 1, and 0xFE and 0x100 give 0.
  const Case cases[] = {
      {0, 0, 0xFF, 0x1F, 1},  {24, 0, 0, 0x00, 0},    {25, 0, 0, 0x40, 0},
      {74, 0, 0x01, 0x81, 1}, {75, 1, 0xFE, 0xFE, 0}, {100, 1, 0x100, 0x1E0, 0},
  };
  for (const Case& c : cases) {
    // The presets are cleared in each pass so that no value from the previous case carries over.
    velmsim_clearPresets();
    ASSERT_EQ(velmsim_presetValue("Device1_Process1_Buffer_FillLevel", 1, c.fillLevel), 0);
    ASSERT_EQ(velmsim_presetValue("Device1_Process1_Buffer_Overflow", 1, c.overflow), 0);
    ASSERT_EQ(velmsim_presetValue("FG_CAMSTATUS_EXTENDED", 1, c.sdkStatus), 0);
    EXPECT_EQ(get(FG_CAMSTATUS_EXTENDED, 1), c.extended) << c.fillLevel;
    EXPECT_EQ(get(FG_CAMSTATUS, 1), c.status) << c.fillLevel;
  }
  // A failed fill-level read ends the composition before velmsdk5 is asked.
  velmsim_clearLog();
  failOnce(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, "Device1_Process1_Buffer_FillLevel");
  std::uint32_t out = 0xABCD;
  EXPECT_EQ(session->exports().getParameterWithType(session->handle(), FG_CAMSTATUS, &out, 1, 2), injectedStatus);
  // A failed read leaves the caller's buffer as it was, and the single logged call is the
  // fill-level read.
  EXPECT_EQ(out, 0xABCDu);
  EXPECT_EQ(callCount(), 1u);
}

}  // namespace
}  // namespace velm::test
