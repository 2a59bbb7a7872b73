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

// Sentinel that ask() plants in the value output. A value still equal to it after the call means
// the library did not write that output.
void* const untouchedValue = reinterpret_cast<void*>(std::uintptr_t{0x5A5A5A5A5A5A5A5A});
// Tests compare this pointer itself, not the characters it points to, so any write of another
// string to the text output is seen.
const char untouchedText[] = "untouched";

class OstrelInfo : public ::testing::Test {
 protected:
  // library is declared before exports, so it is constructed first and exports can be bound to it.
  // Reordering the two members would bind exports to a Library that is not yet built.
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

TEST_F(OstrelInfo, Key0x900WritesFourZeroBytesOnly) {
  // Every byte starts as 0xAA, so any byte the call leaves alone stays visible.
  std::uint64_t word = 0xAAAAAAAAAAAAAAAAu;
  EXPECT_EQ(exports.info(0x900, 0, 0, &word, nullptr), FGE_OK);
  unsigned char bytes[8];
  std::memcpy(bytes, &word, sizeof bytes);
  // Only the first four bytes in memory become zero and the other four keep 0xAA. The key writes
  // four bytes through the pointer even though an eight-byte slot is offered.
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 8),
            (std::vector<unsigned char>{0, 0, 0, 0, 0xAA, 0xAA, 0xAA, 0xAA}));
  // With both outputs null the call must still succeed.
  EXPECT_EQ(exports.info(0x900, 0, 0, nullptr, nullptr), FGE_OK);
}

// PNG stores its integers most significant byte first. For example, bytes 00 00 00 0D give 13.
std::uint32_t bigEndian(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

TEST_F(OstrelInfo, IconIsA32By32RgbaPng) {
  // The icon ignores index and sub, so (0,0) and (5,5) must give the same answer.
  for (const auto& [index, sub] : {std::pair{0u, 0u}, std::pair{5u, 5u}}) {
    ASSERT_EQ(ask(0x411, index, sub), FGE_OK);
    ASSERT_NE(text, untouchedText);
    // The size in bytes comes back in the value pointer itself, not through it.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(value), 4196u);
  }
  const auto* png = reinterpret_cast<const unsigned char*>(text);
  EXPECT_EQ(std::vector<unsigned char>(png, png + 8),
            (std::vector<unsigned char>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  // The first chunk has length 13 and type IHDR, followed by width and height, both 32.
  EXPECT_EQ(bigEndian(png + 8), 13u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(png + 12), 4), "IHDR");
  EXPECT_EQ(bigEndian(png + 16), 32u);
  EXPECT_EQ(bigEndian(png + 20), 32u);
  EXPECT_EQ(png[24], 8);  // bits per sample
  EXPECT_EQ(png[25], 6);  // RGBA
  // The last PNG chunk ends with its 4-byte type and its 4-byte CRC. IEND starting 8 bytes before
  // byte 4196 shows the reported size ends exactly at the image's end.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(png + 4196 - 8), 4), "IEND");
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
    // Key 0x1030 gives the board handle and 0x1040 the image handle. Neither writes the text
    // output.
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
  // The handles outlive start-ups within one process, so this check only holds where no session
  // has started yet. In an ordinary run it is skipped, and RunsInItsOwnProcess starts it alone in
  // a child.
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
  // In the child this launcher skips, so it never starts children from within a child.
  if (!os::environmentVariable("VELM_TEST_CHILD").value_or("").empty()) {
    GTEST_SKIP() << "only in the parent process";
  }
  EXPECT_TRUE(runChild("OstrelInfoFreshProcess.HandlesAreNullBeforeAnyStartUp", {}));
}

}  // namespace
}  // namespace velm::test
