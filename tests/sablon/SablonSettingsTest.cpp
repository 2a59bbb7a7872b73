// Sablon's own settings through its exports: the links' packet length, the
// swap and camera width, the timeout, the region with the Bayer pattern that
// follows its offsets, and the white balance's gains.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/sablon/SablonSupport.h"

namespace velm::test {
namespace {

using SablonSettings = SablonTest;

// Collects every logged board write, meaning each line of hardwareCalls() that begins with "set ",
// in call order. It does not filter by DMA index, so the port-0 writes checked near the end of the
// payload test come through it too.
std::vector<std::string> setsOfPort1() {
  std::vector<std::string> sets;
  for (const std::string& line : hardwareCalls()) {
    // rfind with start position 0 can only match at the front, so this is a prefix test.
    if (line.rfind("set ", 0) == 0) {
      sets.push_back(line);
    }
  }
  return sets;
}

TEST_F(SablonSettings, TheMtuIsFourMoreThanAMultipleOfEight) {
  struct Case {
    std::uint32_t mtu;
    std::int32_t status;
    std::uint32_t kept;
  };
  // A valid MTU is 8k+4 between 44 and 9036: 44 = 8·5+4 and 9036 = 8·1129+4 pass, 43 is below the
  // range and 9044 = 8·1130+4 is above it. 7208 (a multiple of 8) and 7206 (not 8k+4) are refused
  // as not a multiple. Every refused case keeps 7204, the value a fresh start reports.
  const Case cases[] = {
      {7204, FGE_OK, 7204},         {7208, FGE_NOT_MULTIPLE, 7204}, {7206, FGE_NOT_MULTIPLE, 7204},
      {43, FGE_OUT_OF_RANGE, 7204}, {9044, FGE_OUT_OF_RANGE, 7204}, {44, FGE_OK, 44},
      {9036, FGE_OK, 9036},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mtu);
    // Each case gets its own freshly started applet, so no accepted MTU carries over into the next
    // case.
    StartedApplet& sablon = start();
    EXPECT_EQ(sablon.set(id::FG_MTU_SIZE, c.mtu, 1), c.status);
    EXPECT_EQ(sablon.get(id::FG_MTU_SIZE, 1), c.kept);
    if (c.status != FGE_OK) {
      // A refused MTU must leave no board write behind, which holds only if the fresh start left
      // the log without set lines.
      EXPECT_TRUE(setsOfPort1().empty());
    }
  }
}

// The payload is the MTU less 36, halved for every format but 8-bit mono;
// both links' length, then both links' format.
TEST_F(SablonSettings, BothLinksGetThePayloadAndTheFormat) {
  struct Case {
    std::uint32_t type;
    std::uint32_t mtu;
    std::uint32_t payload;
  };
  // Payload = (MTU − 36), halved for every type but 0. For example, 7204 gives 7168 for type 0 and
  // 3584 for types 1 and 2; 9036 gives 9000 or 4500; the smallest MTU, 44, gives 8 or 4.
  const Case cases[] = {
      {0, 7204, 7168}, {1, 7204, 3584}, {2, 7204, 3584}, {4, 9036, 4500},
      {6, 9036, 4500}, {0, 9036, 9000}, {0, 44, 8},      {6, 44, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.mtu));
    StartedApplet& sablon = start();
    ASSERT_EQ(sablon.set(id::FG_GBE_CAMTYPE, c.type, 1), FGE_OK);
    // Clearing after the camera-type write leaves only the MTU's four writes to compare.
    velmsim_clearLog();
    ASSERT_EQ(sablon.set(id::FG_MTU_SIZE, c.mtu, 1), FGE_OK);
    const std::string length = std::to_string(c.payload) + " (DMA 1)";
    const std::string type = std::to_string(c.type) + " (DMA 1)";
    EXPECT_EQ(setsOfPort1(), (std::vector<std::string>{"set Device1_Process1_LAG_MTUSizeCam0_LineLength := " + length,
                                                       "set Device1_Process1_LAG_MTUSizeCam1_LineLength := " + length,
                                                       "set Device1_Process1_Camera0_PixelFormat := " + type,
                                                       "set Device1_Process1_Camera1_PixelFormat := " + type}));
  }
  // A new camera type writes all four again with the stored MTU.
  StartedApplet& sablon = start();
  // Port 0 still holds the start MTU 7204, so type 4 yields (7204 − 36) / 2 = 3584 on both links.
  ASSERT_EQ(sablon.set(id::FG_GBE_CAMTYPE, 4, 0), FGE_OK);
  EXPECT_EQ(setsOfPort1(), (std::vector<std::string>{"set Device1_Process0_LAG_MTUSizeCam0_LineLength := 3584 (DMA 0)",
                                                     "set Device1_Process0_LAG_MTUSizeCam1_LineLength := 3584 (DMA 0)",
                                                     "set Device1_Process0_Camera0_PixelFormat := 4 (DMA 0)",
                                                     "set Device1_Process0_Camera1_PixelFormat := 4 (DMA 0)"}));
}

// A refused third write puts back the two before it and keeps the old type.
TEST_F(SablonSettings, AFailedLinkWritePutsBackWhatItWrote) {
  StartedApplet& sablon = start();
  // The first PixelFormat write is the third write of the sequence, after both LineLength writes
  // have already gone to the board.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, "Device1_Process0_Camera0_PixelFormat");
  EXPECT_EQ(sablon.set(id::FG_GBE_CAMTYPE, 2, 0), injectedStatus);
  EXPECT_EQ(sablon.get(id::FG_GBE_CAMTYPE, 0), 0u);
  // 7168 is the type-0 payload for the start MTU (7204 − 36). It shows that both lengths were
  // rewritten to their old values, not left at type 2's 3584.
  EXPECT_EQ(sablon.designValue("Device1_Process0_LAG_MTUSizeCam0_LineLength", 0), 7168u);
  EXPECT_EQ(sablon.designValue("Device1_Process0_LAG_MTUSizeCam1_LineLength", 0), 7168u);
}

TEST_F(SablonSettings, ChoicesAndWidthsRefuseWhatTheyDoNotTake) {
  struct Case {
    std::int32_t id;
    std::uint32_t value;
    std::int32_t status;
  };
  // The accepted camera types seen in this file are 0, 1, 2, 4 and 6, so 3, 5 and 7 are refused.
  // Widths 16, 2048 and 4096 pass, 4100 is over the top and 1028 fails the multiple check. The
  // timeout takes 2 through 2147483646, as the next test shows.
  const Case cases[] = {
      {id::FG_GBE_CAMTYPE, 3, FGE_OUT_OF_RANGE},
      {id::FG_GBE_CAMTYPE, 5, FGE_OUT_OF_RANGE},
      {id::FG_GBE_CAMTYPE, 7, FGE_OUT_OF_RANGE},
      {id::FG_SWAP_CHANNELS, 2, FGE_OUT_OF_RANGE},
      {id::FG_SWAP_CHANNELS, 0, FGE_OK},
      {id::FG_CAMERA_WIDTH, 16, FGE_OK},
      {id::FG_CAMERA_WIDTH, 4096, FGE_OK},
      {id::FG_CAMERA_WIDTH, 4100, FGE_OUT_OF_RANGE},
      {id::FG_CAMERA_WIDTH, 1028, FGE_NOT_MULTIPLE},
      {id::FG_TIMEOUT, 1, FGE_OUT_OF_RANGE},
      {id::FG_TIMEOUT, 2147483647, FGE_OUT_OF_RANGE},
      {id::FG_FORMAT, 3, FGE_OUT_OF_RANGE},
      {id::FG_FORMAT, 2, FGE_OK},
      {id::FG_BITALIGNMENT, 0, FGE_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " := " + std::to_string(c.value));
    StartedApplet& sablon = start();
    EXPECT_EQ(sablon.set(c.id, c.value, 1), c.status);
  }
  // The swap, the camera width; the format and the alignment are kept only.
  StartedApplet& sablon = start();
  // Of these three sets, only the swap and the camera width reach the board. The bit alignment,
  // like the format, is only stored.
  ASSERT_EQ(sablon.set(id::FG_SWAP_CHANNELS, 0, 1), FGE_OK);
  ASSERT_EQ(sablon.set(id::FG_CAMERA_WIDTH, 2048, 1), FGE_OK);
  ASSERT_EQ(sablon.set(id::FG_BITALIGNMENT, 0, 1), FGE_OK);
  EXPECT_EQ(setsOfPort1(),
            (std::vector<std::string>{"set Device1_Process1_LAG_Swap_Swap_Value := 0 (DMA 1)",
                                      "set Device1_Process1_LAG_CameraWidth_LineLength := 2048 (DMA 1)"}));
  // The camera width does not bound the region.
  EXPECT_EQ(sablon.set(id::FG_WIDTH, 4096, 1), FGE_OK);
}

// velmsdk5's own timeout, the port as DMA index.
TEST_F(SablonSettings, TheTimeoutGoesToVelmsdk5ForThePort) {
  for (const std::uint32_t timeout : {2u, 2147483646u}) {
    StartedApplet& sablon = start();
    ASSERT_EQ(sablon.set(id::FG_TIMEOUT, timeout, 1), FGE_OK);
    // The timeout goes through velmsdk5's untyped parameter call, using its own id 600, with the
    // port number passed as the DMA index.
    const std::vector<VelmsimCall> sets = callsOf(VELMSIM_FN_SET_PARAMETER);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].id, 600);
    EXPECT_EQ(sets[0].dma, 1u);
    EXPECT_EQ(sets[0].value, timeout);
    EXPECT_EQ(sablon.get(id::FG_TIMEOUT, 1), timeout);
  }
}

// A file's x offset beyond the edge meets the setter's guard: it is never
// kept, so no width bound is computed from it.
TEST_F(SablonSettings, AFilesOffsetBeyondTheEdgeIsNotKept) {
  TemporaryDirectory directory;
  StartedApplet& sablon = start();
  const std::string path = directory.path() + "/wide.mcf";
  ASSERT_EQ(sablon.save(path), FGE_OK);
  std::string file = readWholeFile(path);
  const std::string key = "FG_XOFFSET=0;";
  ASSERT_NE(file.find(key), std::string::npos);
  // Only the first occurrence is replaced, and port 0 is the port read back afterwards.
  file.replace(file.find(key), key.size(), "FG_XOFFSET=5000;");
  writeWholeFile(path, file);
  sablon.load(path);
  // The guard refuses 5000, so the offset stays 0. A full width of 4096 is therefore still
  // accepted.
  EXPECT_EQ(sablon.get(id::FG_XOFFSET, 0), 0u);
  EXPECT_EQ(sablon.set(id::FG_WIDTH, 4096, 0), FGE_OK);
}

// The corner's colour moves with the offsets' parity: x flips bit 0, y bit
// 1; values beyond the four patterns are not moved.
TEST_F(SablonSettings, TheBayerPatternFollowsTheOffsets) {
  StartedApplet& sablon = start();
  ASSERT_EQ(sablon.set(id::FG_BAYERINIT, 2, 1), FGE_OK);
  velmsim_clearLog();
  // An even x offset leaves bit 0 alone, so pattern 2 is written unchanged. Each offset set writes
  // its buffer offset, then the White init, then the Bayer init.
  ASSERT_EQ(sablon.set(id::FG_XOFFSET, 8, 1), FGE_OK);
  // An odd y offset flips bit 1, so 2 becomes 0 on the board, while the getter still reports the
  // stored 2.
  ASSERT_EQ(sablon.set(id::FG_YOFFSET, 1, 1), FGE_OK);
  EXPECT_EQ(setsOfPort1(), (std::vector<std::string>{
                               "set Device1_Process1_Buffer_0_DRAM_A_0_XOffset := 8 (DMA 1)",
                               "set Device1_Process1_Bayer_White_BayerInit := 2 (DMA 1)",
                               "set Device1_Process1_Bayer_Bayer_BayerInit := 2 (DMA 1)",
                               "set Device1_Process1_Buffer_0_DRAM_A_0_YOffset := 1 (DMA 1)",
                               "set Device1_Process1_Bayer_White_BayerInit := 0 (DMA 1)",
                               "set Device1_Process1_Bayer_Bayer_BayerInit := 0 (DMA 1)",
                           }));
  EXPECT_EQ(sablon.get(id::FG_BAYERINIT, 1), 2u);
  ASSERT_EQ(sablon.set(id::FG_YOFFSET, 2, 1), FGE_OK);
  // Back at an even line, the board holds the stored pattern again.
  EXPECT_EQ(sablon.designValue("Device1_Process1_Bayer_Bayer_BayerInit", 1), 2u);

  // Each pattern at an odd line: its partner in the pair.
  const std::uint32_t atOddLine[][2] = {{0, 2}, {1, 3}, {2, 0}, {3, 1}};
  for (const auto& pattern : atOddLine) {
    // Setting y first makes the pattern write itself apply the flip. Setting y back to 0 then
    // shows the unflipped pattern.
    ASSERT_EQ(sablon.set(id::FG_YOFFSET, 1, 0), FGE_OK);
    ASSERT_EQ(sablon.set(id::FG_BAYERINIT, pattern[0], 0), FGE_OK);
    EXPECT_EQ(sablon.designValue("Device1_Process0_Bayer_White_BayerInit", 0), pattern[1]) << pattern[0];
    ASSERT_EQ(sablon.set(id::FG_YOFFSET, 0, 0), FGE_OK);
    EXPECT_EQ(sablon.designValue("Device1_Process0_Bayer_White_BayerInit", 0), pattern[0]) << pattern[0];
  }
  velmsim_clearLog();
  // Only 0 to 3 are patterns. A refused 4 writes nothing.
  EXPECT_EQ(sablon.set(id::FG_BAYERINIT, 4, 0), FGE_OUT_OF_RANGE);
  EXPECT_TRUE(setsOfPort1().empty());
}

// A refused pattern leaves the one the getter reports, also for the next
// offset change; the first write is put back.
TEST_F(SablonSettings, ARefusedPatternKeepsTheOldOneEverywhere) {
  StartedApplet& sablon = start();
  ASSERT_EQ(sablon.set(id::FG_BAYERINIT, 1, 0), FGE_OK);
  // The Bayer write follows the White write, so the White write has already gone through when this
  // failure hits.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, "Device1_Process0_Bayer_Bayer_BayerInit");
  EXPECT_EQ(sablon.set(id::FG_BAYERINIT, 3, 0), injectedStatus);
  EXPECT_EQ(sablon.get(id::FG_BAYERINIT, 0), 1u);
  EXPECT_EQ(sablon.designValue("Device1_Process0_Bayer_White_BayerInit", 0), 1u);
  ASSERT_EQ(sablon.set(id::FG_YOFFSET, 1, 0), FGE_OK);
  // The offset flips the stored 1, giving 1 XOR 2 = 3. Had the refused 3 been kept, the result
  // would be 1.
  EXPECT_EQ(sablon.designValue("Device1_Process0_Bayer_Bayer_BayerInit", 0), 3u);
  EXPECT_EQ(sablon.designValue("Device1_Process0_Bayer_White_BayerInit", 0), 3u);
}

TEST_F(SablonSettings, GainsAreFiniteUpToFour) {
  struct Case {
    double gain;
    std::int32_t status;
  };
  // The gain range is 0 to 4 inclusive. 4.0009765625 (4 + 2⁻¹⁰) is just above it, and NaN and
  // infinity fail the finiteness check.
  const Case cases[] = {
      {0.0, FGE_OK},
      {4.0, FGE_OK},
      {4.0009765625, FGE_OUT_OF_RANGE},
      {-0.001, FGE_OUT_OF_RANGE},
      {std::numeric_limits<double>::quiet_NaN(), FGE_OUT_OF_RANGE},
      {std::numeric_limits<double>::infinity(), FGE_OUT_OF_RANGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    StartedApplet& sablon = start();
    EXPECT_EQ(sablon.setDouble(id::FG_SCALINGFACTOR_GREEN, c.gain, 1), c.status);
    const std::vector<VelmsimCall> sets = callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE);
    if (c.status != FGE_OK) {
      EXPECT_TRUE(sets.empty());
      // A refused gain leaves the start value 1.0 and makes no typed board write.
      EXPECT_EQ(sablon.getDouble(id::FG_SCALINGFACTOR_GREEN, 1), 1.0);
      continue;
    }
    ASSERT_EQ(sets.size(), 1u);
    // The green gain is written as a double to the White coefficient on the port's own DMA index.
    EXPECT_STREQ(sets[0].name, "Device1_Process1_Bayer_White_GreenCoefficient");
    EXPECT_EQ(sets[0].type, PARAM_TYPE_DOUBLE);
    EXPECT_EQ(sets[0].dma, 1u);
    EXPECT_EQ(sets[0].realValue, c.gain);
    EXPECT_EQ(sablon.getDouble(id::FG_SCALINGFACTOR_GREEN, 1), c.gain);
  }
}

}  // namespace
}  // namespace velm::test
