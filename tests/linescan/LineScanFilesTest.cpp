// The start-up of the three line-scan applets and their configuration files,
// through the exports against the stand-ins: what a start-up writes and in
// which order, the image a forced start opens, the file of the start state
// byte for byte, and files with missing keys and values the setters refuse.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/linescan/LineScanSupport.h"
#include "velmsim/hap_catalogue.h"

namespace velm::test {
namespace {

using LineScanStartUp = LineScanTest;

std::vector<std::string> defaultsOfPort(std::int32_t port) {
  const std::string p = std::to_string(port);
  const std::string dma = " (DMA " + p + ")";
  return {
      "set FG_TIMEOUT := 1000000" + dma,
      "set Device1_Process" + p + "_Cam_PixelFormat := 0" + dma,
      "set Device1_Process" + p + "_Buffer_XLength := 1024" + dma,
      "set Device1_Process" + p + "_Buffer_YLength := 1024" + dma,
      "set Device1_Process" + p + "_Split_ImageHeight := 1024" + dma,
      "set Device1_Process" + p + "_Buffer_XOffset := 0" + dma,
      "set Device1_Process" + p + "_Buffer_YOffset := 0" + dma,
      "set Device1_Process" + p + "_Split_ImageHeight := 1024" + dma,
      "register CamGenEnable" + p + " := 0",
      "register CamGenStart" + p + " := 1",
      "register CamGenWidth" + p + " := 1024",
      "register CamGenLineWidth" + p + " := 1028",
      "register CamGenHeight" + p + " := 1023",
      "register CamGenWidth" + p + " := 1024",
      "register CamGenLineWidth" + p + " := 1028",
      "register CamGenActive" + p + " := 7",
      "register CamGenPassive" + p + " := 16",
      "register CamGenActive" + p + " := 7",
      "register CamGenPassive" + p + " := 16",
      "register CamGenRoll" + p + " := 0",
      "set Device1_Process" + p + "_StatusOut0_Mode := 0" + dma,
      "set Device1_Process" + p + "_StatusOut1_Mode := 0" + dma,
  };
}

// The 32 registers cleared, then every port's 17 values in index order
// (the output format and the bit alignment write nothing).
TEST_F(LineScanStartUp, ClearsTheRegistersThenSetsEveryPortInOrder) {
  for (const LineScanProfile& profile : lineScanProfiles) {
    SCOPED_TRACE(profile.name);
    velmsim_reset();
    applet.reset();
    applet = std::make_unique<StartedApplet>(profile.path, 0);
    std::vector<std::string> expected;
    for (const char* name : {"Enable", "Start"}) {
      for (int port = 0; port < 4; ++port) {
        expected.push_back("register CamGen" + std::string(name) + std::to_string(port) + " := 0");
      }
    }
    expected.insert(expected.end(), {"register CamGenWidth0 := 0", "register CamGenLineWidth0 := 0",
                                     "register CamGenWidth1 := 0", "register CamGenLineWidth1 := 0",
                                     "register CamGenWidth2 := 0", "register CamGenLineWidth2 := 0",
                                     "register CamGenWidth3 := 0", "register CamGenLineWidth3 := 0",
                                     "register CamGenHeight0 := 0", "register CamGenHeight1 := 0",
                                     "register CamGenHeight2 := 0", "register CamGenHeight3 := 0",
                                     "register CamGenActive0 := 0", "register CamGenPassive0 := 0",
                                     "register CamGenActive1 := 0", "register CamGenPassive1 := 0",
                                     "register CamGenActive2 := 0", "register CamGenPassive2 := 0",
                                     "register CamGenActive3 := 0", "register CamGenPassive3 := 0",
                                     "register CamGenRoll0 := 0", "register CamGenRoll1 := 0",
                                     "register CamGenRoll2 := 0", "register CamGenRoll3 := 0"});
    for (std::int32_t port = 0; port < 4; ++port) {
      const std::vector<std::string> port0 = defaultsOfPort(port);
      expected.insert(expected.end(), port0.begin(), port0.end());
    }
    EXPECT_EQ(hardwareCalls(), expected);
    for (std::int32_t port = 0; port < 4; ++port) {
      EXPECT_EQ(applet->get(id::FG_GEN_ENABLE, port), 0u);
      EXPECT_EQ(applet->get(id::FG_WIDTH, port), 1024u);
      EXPECT_EQ(applet->get(id::FG_HEIGHT, port), 1024u);
      EXPECT_EQ(applet->get(id::FG_YOFFSET, port), 0u);
      EXPECT_EQ(applet->get(id::FG_DIGIO_OUTPUT, port), 0u);
      EXPECT_EQ(applet->node(port, id::FG_YOFFSET).uintRange.max, 64509u);
    }
  }
}

TEST_F(LineScanStartUp, WithoutTheDefaultsNothingIsWrittenAndTheStartValuesRead) {
  const std::uint32_t formats[] = {3, 1, 2};
  for (int i = 0; i < 3; ++i) {
    const LineScanProfile& profile = lineScanProfiles[i];
    SCOPED_TRACE(profile.name);
    velmsim_reset();
    applet.reset();
    applet = std::make_unique<StartedApplet>(profile.path, 1);
    EXPECT_TRUE(hardwareCalls().empty());
    for (std::int32_t port = 0; port < 4; ++port) {
      EXPECT_EQ(applet->get(id::FG_WIDTH, port), 1024u);
      EXPECT_EQ(applet->getDouble(id::FG_GEN_FREQ, port), 40.0);
      // The shadows' start values plus one.
      EXPECT_EQ(applet->get(id::FG_GEN_ACTIVE, port), 4u);
      EXPECT_EQ(applet->get(id::FG_GEN_PASSIVE, port), 30u);
      EXPECT_EQ(applet->get(id::FG_FORMAT, port), formats[i]);
    }
  }
}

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
  return readWholeFile(lineScanTestData(std::string(profile.name) + "-defaults.mcf"));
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

TEST_F(LineScanFiles, TheStartStateSavesTheFileOfDefaultsAndLoadsItBack) {
  for (const LineScanProfile& profile : lineScanProfiles) {
    SCOPED_TRACE(profile.name);
    for (const std::uint32_t flags : {0u, 1u}) {
      start(profile, flags);
      ASSERT_EQ(applet->save(path("start.mcf")), FGE_OK);
      EXPECT_EQ(readWholeFile(path("start.mcf")), defaultsFileOf(profile));
      EXPECT_EQ(applet->load(path("start.mcf")), FGE_OK);
      ASSERT_EQ(applet->save(path("again.mcf")), FGE_OK);
      EXPECT_EQ(readWholeFile(path("again.mcf")), defaultsFileOf(profile));
    }
  }
}

TEST_F(LineScanFiles, AChangedStateLoadsIntoAnotherObject) {
  for (const LineScanProfile& profile : lineScanProfiles) {
    SCOPED_TRACE(profile.name);
    StartedApplet& first = start(profile, 0);
    ASSERT_EQ(first.set(id::FG_YOFFSET, 1000, 1), FGE_OK);
    ASSERT_EQ(first.set(id::FG_HEIGHT, 60000, 1), FGE_OK);
    ASSERT_EQ(first.set(id::FG_GEN_ACCURACY, 100, 2), FGE_OK);
    ASSERT_EQ(first.setDouble(id::FG_GEN_FREQ, 62.5, 2), FGE_OK);
    ASSERT_EQ(first.set(id::FG_DIGIO_OUTPUT, 3, 3), FGE_OK);
    ASSERT_EQ(first.save(path("changed.mcf")), FGE_OK);

    StartedApplet second(profile.path, 0);
    EXPECT_EQ(second.load(path("changed.mcf")), FGE_OK);
    EXPECT_EQ(second.get(id::FG_YOFFSET, 1), 1000u);
    EXPECT_EQ(second.get(id::FG_HEIGHT, 1), 60000u);
    EXPECT_EQ(second.designValue(processName(1, "Split_ImageHeight"), 1), 61000u);
    EXPECT_EQ(second.getDouble(id::FG_GEN_FREQ, 2), 62.5);
    EXPECT_EQ(second.get(id::FG_GEN_ACTIVE, 2), 50u);
    EXPECT_EQ(second.designValue(processName(3, "StatusOut1_Mode"), 3), 1u);
  }
}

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
       {{'A', "FG_WIDTH", "2048"}, {'B', "FG_WIDTH", "2048"}, {'C', "FG_WIDTH", "512"},
        {'C', "FG_GEN_ROLL", std::nullopt}, {'D', "FG_GEN_ROLL", std::nullopt}},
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
      {"height 1", {{'A', "FG_HEIGHT", "1"}}, FGE_OK, {{0, id::FG_HEIGHT, 1024}},
       {{processName(0, "Buffer_YLength"), 0, 1024}}},
      {"an empty timeout", {{'A', "FG_TIMEOUT", ""}}, FGE_OK, {{0, id::FG_TIMEOUT, 1000000}}, {}},
      {"output 2 on port D", {{'D', "FG_DIGIO_OUTPUT", "2"}}, FGE_OK, {{3, id::FG_DIGIO_OUTPUT, 2}},
       {{processName(3, "StatusOut0_Mode"), 3, 0}, {processName(3, "StatusOut1_Mode"), 3, 1}}},
      // Values no host would set: the board keeps what the object reads.
      {"camera type 9, y offset 2^32 - 1, frequency 0",
       {{'B', "FG_GBE_CAMTYPE", "9"}, {'B', "FG_YOFFSET", "-1"}, {'B', "FG_GEN_FREQ", "0"}},
       FGE_OK,
       {{1, id::FG_GBE_CAMTYPE, 0}, {1, id::FG_YOFFSET, 0}, {1, id::FG_HEIGHT, 1024}, {1, id::FG_GEN_ACTIVE, 8}},
       {{processName(1, "Cam_PixelFormat"), 1, 0},
        {processName(1, "Buffer_YOffset"), 1, 0},
        {processName(1, "Split_ImageHeight"), 1, 1024}}},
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
    writeWholeFile(path("other.mcf"),
                   changedFile(c.profile, {{'A', "FG_FORMAT", c.otherFormat}, {'A', "FG_GBE_CAMTYPE", c.otherCameraType}}));
    EXPECT_EQ(applet->load(path("other.mcf")), FGE_OK);
    EXPECT_EQ(applet->get(id::FG_FORMAT, 0), c.ownFormat);
    EXPECT_EQ(applet->get(id::FG_GBE_CAMTYPE, 0), c.cameraType);
    EXPECT_EQ(applet->designValue(processName(0, "Cam_PixelFormat"), 0), c.cameraType);
  }
}

}  // namespace
}  // namespace velm::test
