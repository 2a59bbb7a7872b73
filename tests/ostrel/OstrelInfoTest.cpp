// Info of the built Ostrel library, through its export.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "velm/errors.h"

namespace velm::test {
namespace {

void* const untouchedValue = reinterpret_cast<void*>(std::uintptr_t{0x5A5A5A5A5A5A5A5A});
const char untouchedText[] = "untouched";

class OstrelInfo : public ::testing::Test {
 protected:
  OstrelInfo() : library(OSTREL_PATH), exports(library) {}

  // The status, with both outputs offered and starting from known contents.
  std::int32_t ask(std::int32_t key, std::uint32_t index = 0, std::uint32_t sub = 0) {
    value = untouchedValue;
    text = untouchedText;
    return exports.info(key, index, sub, &value, &text);
  }

  Library library;
  AppletExports exports;
  void* value = nullptr;
  const char* text = nullptr;
};

TEST_F(OstrelInfo, NumericKeys) {
  struct Case {
    std::int32_t key;
    std::int32_t status;
  };
  const Case cases[] = {{0x350, 0},    {0x410, 0},   {0x415, 0},     {0x700, 4},   {0x750, 4},   {0x760, 4},
                        {0x800, 0x30000}, {0x870, 0}, {0x880, 3652}, {0x890, 0},   {0xa00, 0},   {0xb00, 1},
                        {0xc00, 0},    {0xd00, 0},   {0x1200, 4},
                        // Keys the applet does not offer.
                        {0x1280, FGE_NOT_SUPPORTED}, {0x999, FGE_NOT_SUPPORTED}, {0, FGE_NOT_SUPPORTED},
                        {-1, FGE_NOT_SUPPORTED}, {0x1101, FGE_NOT_SUPPORTED}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.key);
    EXPECT_EQ(ask(test.key, 7, 9), test.status);
    EXPECT_EQ(value, untouchedValue);
    EXPECT_EQ(text, untouchedText);
  }
}

TEST_F(OstrelInfo, TextKeys) {
  struct Case {
    std::int32_t key;
    const char* text;
  };
  const Case cases[] = {
      {0x413, "0dd33231-3bcb-4cd1-bcb7-708cabb4c94e"},
      {0x414, ""},
      {0x1000, "Ravenset Applet with 8 bit image processing, median noise filter and lookup table for four GigE Vision "
               "grayscale area scan cameras."},
      {0x1010, "Ravenset:Area"},
      {0x1020, "class=standard,family=legacy,type=quad,sensortype=area,color=gray,interface=gige,lag=1"},
      {0x1050, "Ostrel"},
      {0x1060, "3.0.2.2"},
      {0x1070, "3.0.2.2.20170412.022056"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.key);
    EXPECT_EQ(ask(test.key), FGE_OK);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, test.text);
    EXPECT_EQ(value, untouchedValue);
    // Without outputs the status stays.
    EXPECT_EQ(exports.info(test.key, 0, 0, nullptr, nullptr), FGE_OK);
  }
}

TEST_F(OstrelInfo, PerDmaKeys) {
  struct Case {
    std::int32_t key;
    std::uint32_t index;
    std::uint32_t sub;
    std::int32_t status;
  };
  const Case cases[] = {
      {0x1210, 0, 0, 1},     {0x1210, 3, 5, 1},     {0x1210, 4, 0, FGE_BAD_ARGUMENT},
      {0x1220, 2, 1, 1},     {0x1220, 0xFFFFFFFFu, 0, FGE_BAD_ARGUMENT},
      {0x1230, 3, 0, 3},     {0x1230, 3, 1, FGE_BAD_ARGUMENT},     {0x1230, 4, 0, FGE_BAD_ARGUMENT},
      {0x1240, 0, 0, 0},     {0x1240, 2, 0, 2},     {0x1240, 2, 7, FGE_BAD_ARGUMENT},
      {0x1250, 1, 9, 1},     {0x1250, 4, 0, FGE_BAD_ARGUMENT},
      {0x1260, 0, 0, 2},     {0x1260, 3, 3, 2},     {0x1260, 4, 0, FGE_BAD_ARGUMENT},
      {0x1260, 0xFFFFFFFFu, 0, FGE_BAD_ARGUMENT},
      // Not per DMA: index and sub play no part.
      {0x700, 9, 9, 4},     {0x1200, 0xFFFFFFFFu, 1, 4},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << test.key << " index " << test.index << " sub " << test.sub);
    EXPECT_EQ(ask(test.key, test.index, test.sub), test.status);
    EXPECT_EQ(value, untouchedValue);
    EXPECT_EQ(text, untouchedText);
  }
}

TEST_F(OstrelInfo, EnumSymbolValues) {
  struct Case {
    const char* symbol;
    std::int32_t status;
  };
  const Case cases[] = {{"NOT_INPUT_BYPASS", 11}, {"ATM_SYNCHRONIZED", 3}, {"MONO14", 7},   {"MONO16", 6},
                        {"FG_GRAY", 3},           {"PULSEGEN1", 1},        {"TRGINSRC_7", 7}, {"LUT_TYPE_PROCESSING", 3},
                        {"mono8", FGE_BAD_ARGUMENT},   {"MONO8 ", FGE_BAD_ARGUMENT}, {"FG_COL24", FGE_BAD_ARGUMENT},
                        {"", FGE_BAD_ARGUMENT}};
  for (int round = 0; round < 2; ++round) {
    for (const Case& test : cases) {
      SCOPED_TRACE(test.symbol);
      text = untouchedText;
      EXPECT_EQ(exports.info(0x1100, 0, 0, const_cast<char*>(test.symbol), &text), test.status);
      EXPECT_EQ(text, untouchedText);
    }
  }
  EXPECT_EQ(exports.info(0x1100, 0, 0, nullptr, nullptr), FGE_BAD_ARGUMENT);
}

TEST_F(OstrelInfo, Key0x900WritesFourZeroBytesOnly) {
  std::uint64_t word = 0xAAAAAAAAAAAAAAAAu;
  EXPECT_EQ(exports.info(0x900, 0, 0, &word, nullptr), FGE_OK);
  unsigned char bytes[8];
  std::memcpy(bytes, &word, sizeof bytes);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 8),
            (std::vector<unsigned char>{0, 0, 0, 0, 0xAA, 0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(exports.info(0x900, 0, 0, nullptr, nullptr), FGE_OK);
}

std::uint32_t bigEndian(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         bytes[3];
}

TEST_F(OstrelInfo, IconIsA32By32RgbaPng) {
  for (const auto& [index, sub] : {std::pair{0u, 0u}, std::pair{5u, 5u}}) {
    ASSERT_EQ(ask(0x411, index, sub), FGE_OK);
    ASSERT_NE(text, untouchedText);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(value), 4196u);
  }
  const auto* png = reinterpret_cast<const unsigned char*>(text);
  EXPECT_EQ(std::vector<unsigned char>(png, png + 8),
            (std::vector<unsigned char>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  EXPECT_EQ(bigEndian(png + 8), 13u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(png + 12), 4), "IHDR");
  EXPECT_EQ(bigEndian(png + 16), 32u);
  EXPECT_EQ(bigEndian(png + 20), 32u);
  EXPECT_EQ(png[24], 8);  // bits per sample
  EXPECT_EQ(png[25], 6);  // RGBA
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(png + 4196 - 8), 4), "IEND");
}

TEST_F(OstrelInfo, AppletImageIsTheEmbeddedImageWhole) {
  // The build writes the same bytes beside the library as Ostrel.hap.
  const std::filesystem::path hap = std::filesystem::path(OSTREL_PATH).parent_path() / "Ostrel.hap";
  std::ifstream file(hap, std::ios::binary);
  const std::vector<char> expected{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(expected.empty());

  ASSERT_EQ(ask(0x412), FGE_OK);
  ASSERT_EQ(reinterpret_cast<std::uintptr_t>(value), expected.size());
  EXPECT_EQ(std::vector<char>(text, text + expected.size()), expected);
}

TEST_F(OstrelInfo, HandlesOfTheLastSuccessfulStartUp) {
  velmsim_reset();
  VelmDeviceHandle* device = nullptr;
  VelmHapHandle* image = nullptr;
  {
    AppletSession session(OSTREL_PATH, 1);
    ASSERT_NE(session.object(), nullptr);
    device = session.board();
    VelmsimCall init{};
    ASSERT_EQ(velmsim_lastInit(&init), 1);
    image = init.hap;
    ASSERT_EQ(ask(0x1030), FGE_OK);
    EXPECT_EQ(value, device);
    EXPECT_EQ(text, untouchedText);
    ASSERT_EQ(ask(0x1040), FGE_OK);
    EXPECT_EQ(value, image);
  }
  // Kept after Fg_FreeGrabber, and after a start-up that fails.
  velmsim_failInit(-777);
  AppletSession failed(OSTREL_PATH, 1);
  EXPECT_EQ(failed.object(), nullptr);
  ASSERT_EQ(ask(0x1030), FGE_OK);
  EXPECT_EQ(value, device);
  ASSERT_EQ(ask(0x1040), FGE_OK);
  EXPECT_EQ(value, image);
  EXPECT_EQ(exports.info(0x1030, 0, 0, nullptr, nullptr), FGE_OK);
  velmsim_reset();
}

TEST(OstrelInfoFreshProcess, HandlesAreNullBeforeAnyStartUp) {
  if (!inChild("OstrelInfoFreshProcess.HandlesAreNullBeforeAnyStartUp")) {
    GTEST_SKIP() << "runs in a child process";
  }
  Library library(OSTREL_PATH);
  AppletExports exports(library);
  void* value = untouchedValue;
  EXPECT_EQ(exports.info(0x1030, 0, 0, &value, nullptr), FGE_OK);
  EXPECT_EQ(value, nullptr);
  value = untouchedValue;
  EXPECT_EQ(exports.info(0x1040, 0, 0, &value, nullptr), FGE_OK);
  EXPECT_EQ(value, nullptr);
}

TEST(OstrelInfoFreshProcess, RunsInItsOwnProcess) {
  if (!os::environmentVariable("VELM_TEST_CHILD").value_or("").empty()) {
    GTEST_SKIP() << "only in the parent process";
  }
  EXPECT_TRUE(runChild("OstrelInfoFreshProcess.HandlesAreNullBeforeAnyStartUp", {}));
}

}  // namespace
}  // namespace velm::test
