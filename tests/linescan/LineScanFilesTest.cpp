// What only the three line-scan applets' start-up and configuration files
// have, through the exports against the stand-ins (the generic suites check
// the start-up's calls, the file of the start state and a changed state
// carried over): the image a forced start opens, and files with missing keys
// and values the setters refuse.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/linescan/LineScanSupport.h"
#include "tests/support/GoldenFiles.h"
#include "velmsim/hap_catalogue.h"

namespace velm::test {
namespace {

using LineScanStartUp = LineScanTest;

// A forced start opens <Name>.hap where the host runs; the same name goes
// to velmsdk5 whichever image was opened. Without the file, no object stays.
TEST_F(LineScanStartUp, TheImageFileHasTheAppletsName) {
  for (const LineScanProfile& profile : lineScanProfiles) {
    SCOPED_TRACE(profile.name);
    const std::string hap = std::string(profile.name) + ".hap";
    VelmsimCall init{};
    {
      AppletSession embedded(profile.path, 1);
      ASSERT_EQ(embedded.startError(), FGE_OK);
      ASSERT_EQ(velmsim_lastInit(&init), 1);
      EXPECT_EQ(init.name, hap);
    }
    ScopedEnvironment force("__VELM_FORCE_EXTERNAL_HAP", "");
    {
      ScopedWorkingDirectory beside(std::filesystem::path(profile.path).parent_path().string());
      AppletSession external(profile.path, 1);
      ASSERT_EQ(external.startError(), FGE_OK);
      ASSERT_EQ(velmsim_lastInit(&init), 1);
      EXPECT_EQ(init.name, hap);
    }
    TemporaryDirectory empty;
    ScopedWorkingDirectory nowhere(empty.path());
    AppletSession missing(profile.path, 1);
    EXPECT_EQ(missing.object(), nullptr);
    EXPECT_EQ(missing.startError(), FGE_APPLET_OPEN_FAILED);
    EXPECT_EQ(velmsim_openImageCount(), 0);
    EXPECT_EQ(velmsim_openSdkHandleCount(), 0);
  }
}

// --- Configuration files ----------------------------------------------------------

std::string defaultsFileOf(const LineScanProfile& profile) {
  return readWholeFile(goldenFile("linescan/" + std::string(profile.name) + "-defaults.mcf"));
}

// The applet's file of the start state with the changes made.
std::string changedFile(const LineScanProfile& profile, const std::vector<KeyChange>& changes) {
  return withKeyChanges(defaultsFileOf(profile), changes);
}

class LineScanFiles : public LineScanTest {
 protected:
  std::string path(const std::string& name) const { return directory.path() + "/" + name; }
  // Loads the text into the applet started with its defaults.
  std::int32_t load(const LineScanProfile& profile, const std::string& text) {
    start(profile, 0);
    writeWholeFile(path("load.mcf"), text);
    return applet->load(path("load.mcf"));
  }

  TemporaryDirectory directory;
};

struct LoadCase {
  const char* what;
  std::vector<KeyChange> changes;
  std::int32_t status;
  // Port, parameter and what a get gives afterwards.
  std::vector<std::tuple<std::int32_t, std::int32_t, std::uint32_t>> values;
  // Design parameter, DMA index and what the board holds afterwards.
  std::vector<std::tuple<std::string, std::uint32_t, std::uint64_t>> board;
};

TEST_F(LineScanFiles, MissingKeysAndRefusedValues) {
  const LoadCase cases[] = {
      // A key that no section from port C on holds ends the load there: ports
      // A and B are loaded, port C keeps what it had.
      {"port C without the roll",
       {{'A', "FG_WIDTH", "2048"},
        {'B', "FG_WIDTH", "2048"},
        {'C', "FG_WIDTH", "512"},
        {'C', "FG_GEN_ROLL", std::nullopt},
        {'D', "FG_GEN_ROLL", std::nullopt}},
       FGE_CONFIG_REJECTED,
       {{0, id::FG_WIDTH, 2048}, {1, id::FG_WIDTH, 2048}, {2, id::FG_WIDTH, 1024}, {3, id::FG_WIDTH, 1024}},
       {{processName(1, "Buffer_XLength"), 1, 2048}, {processName(2, "Buffer_XLength"), 2, 1024}}},
      // A key missing in port B is read from the next section that has it.
      {"port B without the width",
       {{'B', "FG_WIDTH", std::nullopt}, {'C', "FG_WIDTH", "640"}},
       FGE_OK,
       {{1, id::FG_WIDTH, 640}, {2, id::FG_WIDTH, 640}},
       {{processName(1, "Buffer_XLength"), 1, 640}}},
      // A refused value keeps the value from before the load.
      {"height 1",
       {{'A', "FG_HEIGHT", "1"}},
       FGE_OK,
       {{0, id::FG_HEIGHT, 1024}},
       {{processName(0, "Buffer_YLength"), 0, 1024}}},
      {"an empty timeout", {{'A', "FG_TIMEOUT", ""}}, FGE_OK, {{0, id::FG_TIMEOUT, 1000000}}, {}},
      {"output 2 on port D",
       {{'D', "FG_DIGIO_OUTPUT", "2"}},
       FGE_OK,
       {{3, id::FG_DIGIO_OUTPUT, 2}},
       {{processName(3, "StatusOut0_Mode"), 3, 0}, {processName(3, "StatusOut1_Mode"), 3, 1}}},
      // Values no host would set: the board keeps what the object reads.
      {"camera type 9, y offset 2^32 - 1, frequency 0",
       {{'B', "FG_GBE_CAMTYPE", "9"}, {'B', "FG_YOFFSET", "-1"}, {'B', "FG_GEN_FREQ", "0"}},
       FGE_OK,
       {{1, id::FG_GBE_CAMTYPE, 0}, {1, id::FG_YOFFSET, 0}, {1, id::FG_HEIGHT, 1024}, {1, id::FG_GEN_ACTIVE, 8}},
       {{processName(1, "Cam_PixelFormat"), 1, 0},
        {processName(1, "Buffer_YOffset"), 1, 0},
        {processName(1, "Split_ImageHeight"), 1, 1024}}},
      // A frequency holds 12 digits in a file: one written as the highest
      // frequency 25 counts split (122.49999999999999 MHz) stands for it,
      // with one count passive; a number above it that is written otherwise
      // would leave none and keeps the frequency from before the load.
      {"frequency 122.5",
       {{'A', "FG_GEN_FREQ", "122.5"}},
       FGE_OK,
       {{0, id::FG_GEN_ACTIVE, 24}, {0, id::FG_GEN_PASSIVE, 1}},
       {}},
      {"frequency 122.500000000001",
       {{'A', "FG_GEN_FREQ", "122.500000000001"}},
       FGE_OK,
       {{0, id::FG_GEN_ACTIVE, 24}, {0, id::FG_GEN_PASSIVE, 1}},
       {}},
      {"frequency 122.50000001",
       {{'A', "FG_GEN_FREQ", "122.50000001"}},
       FGE_OK,
       {{0, id::FG_GEN_ACTIVE, 8}, {0, id::FG_GEN_PASSIVE, 17}},
       {}},
      // At 26 counts 122.5 MHz splits as it stands.
      {"frequency 122.5 at 26 counts",
       {{'A', "FG_GEN_FREQ", "122.5"}, {'A', "FG_GEN_ACCURACY", "26"}},
       FGE_OK,
       {{0, id::FG_GEN_ACTIVE, 25}, {0, id::FG_GEN_PASSIVE, 1}, {0, id::FG_GEN_ACCURACY, 26}},
       {}},
      // An offset beyond every height is refused, and the file's height,
      // which it refused first, goes in once the offset is back; the split
      // never wraps.
      {"y offset 70000 with height 100",
       {{'A', "FG_YOFFSET", "70000"}, {'A', "FG_HEIGHT", "100"}},
       FGE_OK,
       {{0, id::FG_HEIGHT, 100}, {0, id::FG_YOFFSET, 0}},
       {{processName(0, "Buffer_YLength"), 0, 100}, {processName(0, "Split_ImageHeight"), 0, 100}}},
  };
  for (const LineScanProfile& profile : lineScanProfiles) {
    for (const LoadCase& c : cases) {
      SCOPED_TRACE(std::string(profile.name) + ": " + c.what);
      EXPECT_EQ(load(profile, changedFile(profile, c.changes)), c.status);
      for (const auto& [port, id, value] : c.values) {
        EXPECT_EQ(applet->get(id, port), value) << "parameter " << id << " of port " << port;
      }
      for (const auto& [name, dma, value] : c.board) {
        EXPECT_EQ(applet->designValue(name, dma), value) << name;
      }
    }
  }
}

// A file of another applet's format or camera type loads; the applet keeps
// its own.
TEST_F(LineScanFiles, AnotherAppletsFormatOrCameraTypeIsRefusedAndTheLoadSucceeds) {
  struct Case {
    const LineScanProfile& profile;
    const char* otherFormat;
    std::uint32_t ownFormat;
    std::uint32_t cameraType;
    const char* otherCameraType;
  };
  const Case cases[] = {{umbrel, "1", 3, 5, "8"}, {varnot, "3", 1, 6, "8"}, {wendal, "1", 2, 3, "7"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile.name);
    start(c.profile, 0);
    ASSERT_EQ(applet->set(id::FG_GBE_CAMTYPE, c.cameraType, 0), FGE_OK);
    writeWholeFile(path("other.mcf"), changedFile(c.profile, {{'A', "FG_FORMAT", c.otherFormat},
                                                              {'A', "FG_GBE_CAMTYPE", c.otherCameraType}}));
    EXPECT_EQ(applet->load(path("other.mcf")), FGE_OK);
    EXPECT_EQ(applet->get(id::FG_FORMAT, 0), c.ownFormat);
    EXPECT_EQ(applet->get(id::FG_GBE_CAMTYPE, 0), c.cameraType);
    EXPECT_EQ(applet->designValue(processName(0, "Cam_PixelFormat"), 0), c.cameraType);
  }
}

}  // namespace
}  // namespace velm::test
