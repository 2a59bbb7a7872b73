// A configuration file saved by the Linux build loads in the Windows build
// and the reverse, for every applet. scripts/test.sh runs the Linux tests, then the Windows
// ones under Wine, then the Linux ones again, all with
// VELM_CONFIG_EXCHANGE_DIR naming one folder: each run leaves its file there
// and loads the one the other system left.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "framework/os/Platform.h"
#include "tests/ostrel/ParameterValuesSupport.h"
#include "tests/support/ParameterIds.h"

namespace velm::test {
namespace {

using namespace id;

#if defined(_WIN32)
// Each build names its own file with thisSystem and looks for the other's with otherSystem, so the
// file the Windows save writes, ostrel-windows.mcf, is the one the Linux load reads, and the
// reverse.
constexpr const char* thisSystem = "windows";
constexpr const char* otherSystem = "linux";
#else
constexpr const char* thisSystem = "linux";
constexpr const char* otherSystem = "windows";
#endif

// Gives no value when the variable is unset; every test here then skips rather than fails, so a
// run without the script reports skips, not failures.
std::optional<std::string> exchangeDirectory() { return os::environmentVariable("VELM_CONFIG_EXCHANGE_DIR"); }

// For directory /tmp/x and system linux this gives /tmp/x/ostrel-linux.mcf; Windows also takes the
// forward slash as a separator, so both builds agree on the name.
std::string savedFileOf(const std::string& directory, const char* system) {
  return directory + "/ostrel-" + system + ".mcf";
}

// Values of each form on three ports; both systems set the same.
void setExchangedState(OstrelObject& object) {
  // A failed ASSERT here returns only from this helper, so the calling test goes on and saves or
  // compares whatever state was set before the failure.
  ASSERT_EQ(object.set(FG_WIDTH, 2048, 0), FGE_OK);
  ASSERT_EQ(object.set(FG_HEIGHT, 768, 0), FGE_OK);
  ASSERT_EQ(object.set(FG_GBE_CAMTYPE, 4, 0), FGE_OK);
  // One third has no exact double, so this value shows how many digits the saved text carries; the
  // load test's expectation for it depends on that.
  ASSERT_EQ(object.setDouble(FG_PROCESSING_GAMMA, 1.0 / 3.0, 0), FGE_OK);
  ASSERT_EQ(object.setDouble(FG_TRIGGER_FRAMESPERSECOND, 100.0, 1), FGE_OK);
  ASSERT_EQ(object.setDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 2.5, 1), FGE_OK);
  ASSERT_EQ(object.set(FG_TRIGGERIN_SRC, 3, 1), FGE_OK);
  ASSERT_EQ(object.set(FG_AREATRIGGERMODE, 2, 1), FGE_OK);
  ASSERT_EQ(object.set(FG_TIMEOUT, 5000, 3), FGE_OK);
}

class ConfigExchange : public ::testing::Test {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override { velmsim_reset(); }
};

TEST_F(ConfigExchange, SavesTheStateForTheOtherSystem) {
  const auto directory = exchangeDirectory();
  if (!directory) {
    GTEST_SKIP() << "VELM_CONFIG_EXCHANGE_DIR is not set (scripts/test.sh sets it)";
  }
  OstrelObject object;
  setExchangedState(object);
  // Only this build's own file name is written; the other build's file in the same folder is left
  // for the load test to read.
  EXPECT_EQ(object.save(savedFileOf(*directory, thisSystem)), FGE_OK);
}

TEST_F(ConfigExchange, LoadsTheStateTheOtherSystemSaved) {
  const auto directory = exchangeDirectory();
  if (!directory) {
    GTEST_SKIP() << "VELM_CONFIG_EXCHANGE_DIR is not set (scripts/test.sh sets it)";
  }
  const std::string theirs = savedFileOf(*directory, otherSystem);
  // Skips rather than fails when the other build has not saved yet, as in the first run of a
  // sequence that starts on this system.
  if (!std::filesystem::exists(theirs)) {
    GTEST_SKIP() << "no file from the " << otherSystem << " build in " << *directory << " yet";
  }

  OstrelObject loaded;
  ASSERT_EQ(loaded.load(theirs), FGE_OK);
  EXPECT_EQ(loaded.lastError(), FGE_OK);
  EXPECT_EQ(loaded.get(FG_WIDTH, 0), 2048u);
  EXPECT_EQ(loaded.get(FG_HEIGHT, 0), 768u);
  EXPECT_EQ(loaded.get(FG_GBE_CAMTYPE, 0), 4u);
  // The test expects 1/3 to come back as the twelve-decimal 0.333333333333, not as the full
  // double, so the saved text rounds and both builds must round alike.
  EXPECT_EQ(loaded.getDouble(FG_PROCESSING_GAMMA, 0), 0.333333333333);
  EXPECT_EQ(loaded.getDouble(FG_TRIGGER_FRAMESPERSECOND, 1), 100.0);
  // 2.5 is 156.25 ticks of 16 ns; only the whole 156 ticks are kept, and 156 × 16 ns = 2496 ns
  // reads back as 2.496, not 2.5.
  EXPECT_EQ(loaded.getDouble(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 1), 2.496) << "156 ticks of 16 ns";
  EXPECT_EQ(loaded.get(FG_TRIGGERIN_SRC, 1), 3u);
  EXPECT_EQ(loaded.get(FG_AREATRIGGERMODE, 1), 2u);
  EXPECT_EQ(loaded.get(FG_TIMEOUT, 3), 5000u);
  // Port 2 is never set, so its timeout keeps the value a fresh applet starts with; loading the
  // file must leave ports it does not name unchanged.
  EXPECT_EQ(loaded.get(FG_TIMEOUT, 2), 1000000u) << "a port the file leaves at its start value";

  // The same state saved here gives the same bytes, line ends included.
  TemporaryDirectory scratch;
  OstrelObject mine;
  setExchangedState(mine);
  // Named as the exchange file is, but in a private folder, so this save cannot overwrite the file
  // it is compared with.
  const std::string ours = scratch.path() + "/ostrel-" + thisSystem + ".mcf";
  ASSERT_EQ(mine.save(ours), FGE_OK);
  // Byte equality shows more than the loaded values do: the other system's writer produced the
  // same text as this build's writer, with numbers formatted alike and identical line ends.
  EXPECT_EQ(readWholeFile(ours), readWholeFile(theirs));
}

// The line-scan applets, each with a state of its own ports.
struct LineScanApplet {
  const char* name;
  const char* path;
};

// Each entry gives the file-name stem used in the exchange folder and the path the applet is
// started from.
const LineScanApplet lineScanApplets[] = {{"umbrel", UMBREL_PATH}, {"varnot", VARNOT_PATH}, {"wendal", WENDAL_PATH}};

void setLineScanState(StartedApplet& object) {
  ASSERT_EQ(object.set(FG_YOFFSET, 1000, 1), FGE_OK);
  ASSERT_EQ(object.set(FG_HEIGHT, 60000, 1), FGE_OK);
  ASSERT_EQ(object.set(FG_GEN_ACCURACY, 100, 2), FGE_OK);
  ASSERT_EQ(object.setDouble(FG_GEN_FREQ, 62.5, 2), FGE_OK);
  ASSERT_EQ(object.set(FG_DIGIO_OUTPUT, 3, 3), FGE_OK);
}

// Overload for the line-scan applets: directory /tmp/x, applet umbrel and system windows give
// /tmp/x/umbrel-windows.mcf.
std::string savedFileOf(const std::string& directory, const LineScanApplet& applet, const char* system) {
  return directory + "/" + applet.name + "-" + system + ".mcf";
}

TEST_F(ConfigExchange, LineScanAppletsSaveTheirStateForTheOtherSystem) {
  const auto directory = exchangeDirectory();
  if (!directory) {
    GTEST_SKIP() << "VELM_CONFIG_EXCHANGE_DIR is not set (scripts/test.sh sets it)";
  }
  for (const LineScanApplet& applet : lineScanApplets) {
    SCOPED_TRACE(applet.name);
    StartedApplet object(applet.path, 0);
    setLineScanState(object);
    EXPECT_EQ(object.save(savedFileOf(*directory, applet, thisSystem)), FGE_OK);
  }
}

TEST_F(ConfigExchange, LineScanAppletsLoadTheStateTheOtherSystemSaved) {
  const auto directory = exchangeDirectory();
  if (!directory) {
    GTEST_SKIP() << "VELM_CONFIG_EXCHANGE_DIR is not set (scripts/test.sh sets it)";
  }
  // Only the first applet's file decides whether to skip; once it exists, each of the others must
  // be there too, or that applet's load assertion fails.
  if (!std::filesystem::exists(savedFileOf(*directory, lineScanApplets[0], otherSystem))) {
    GTEST_SKIP() << "no file from the " << otherSystem << " build in " << *directory << " yet";
  }
  for (const LineScanApplet& applet : lineScanApplets) {
    SCOPED_TRACE(applet.name);
    const std::string theirs = savedFileOf(*directory, applet, otherSystem);
    StartedApplet loaded(applet.path, 0);
    ASSERT_EQ(loaded.load(theirs), FGE_OK);
    EXPECT_EQ(loaded.get(FG_YOFFSET, 1), 1000u);
    EXPECT_EQ(loaded.get(FG_HEIGHT, 1), 60000u);
    EXPECT_EQ(loaded.getDouble(FG_GEN_FREQ, 2), 62.5);
    EXPECT_EQ(loaded.get(FG_GEN_ACTIVE, 2), 50u);
    EXPECT_EQ(loaded.get(FG_DIGIO_OUTPUT, 3), 3u);
    // setLineScanState never touches port 0, so its height must still be the applet's start value,
    // 1024, after the load.
    EXPECT_EQ(loaded.get(FG_HEIGHT, 0), 1024u) << "a port the file leaves at its start value";

    // The same state saved here gives the same bytes, line ends included.
    TemporaryDirectory scratch;
    StartedApplet mine(applet.path, 0);
    setLineScanState(mine);
    const std::string ours = savedFileOf(scratch.path(), applet, thisSystem);
    ASSERT_EQ(mine.save(ours), FGE_OK);
    EXPECT_EQ(readWholeFile(ours), readWholeFile(theirs));
  }
}

// The other area-scan applets, each with the same state of its region, trigger
// and timeout.
struct AreaApplet {
  const char* name;
  const char* path;
};

// The loops visit the applets in this order, and the load test's skip depends on whether the first
// entry's file exists.
const AreaApplet areaApplets[] = {{"pellam", PELLAM_PATH},
                                  {"quiran", QUIRAN_PATH},
                                  {"rostev", ROSTEV_PATH},
                                  {"sablon", SABLON_PATH},
                                  {"tirsk", TIRSK_PATH}};

void setAreaState(StartedApplet& object) {
  ASSERT_EQ(object.set(FG_WIDTH, 2048, 0), FGE_OK);
  ASSERT_EQ(object.set(FG_HEIGHT, 768, 0), FGE_OK);
  ASSERT_EQ(object.setDouble(FG_TRIGGER_FRAMESPERSECOND, 100.0, 1), FGE_OK);
  ASSERT_EQ(object.set(FG_TIMEOUT, 5000, 1), FGE_OK);
}

std::string savedFileOf(const std::string& directory, const AreaApplet& applet, const char* system) {
  return directory + "/" + applet.name + "-" + system + ".mcf";
}

TEST_F(ConfigExchange, AreaAppletsSaveTheirStateForTheOtherSystem) {
  const auto directory = exchangeDirectory();
  if (!directory) {
    GTEST_SKIP() << "VELM_CONFIG_EXCHANGE_DIR is not set (scripts/test.sh sets it)";
  }
  for (const AreaApplet& applet : areaApplets) {
    SCOPED_TRACE(applet.name);
    StartedApplet object(applet.path, 0);
    setAreaState(object);
    EXPECT_EQ(object.save(savedFileOf(*directory, applet, thisSystem)), FGE_OK);
  }
}

TEST_F(ConfigExchange, AreaAppletsLoadTheStateTheOtherSystemSaved) {
  const auto directory = exchangeDirectory();
  if (!directory) {
    GTEST_SKIP() << "VELM_CONFIG_EXCHANGE_DIR is not set (scripts/test.sh sets it)";
  }
  if (!std::filesystem::exists(savedFileOf(*directory, areaApplets[0], otherSystem))) {
    GTEST_SKIP() << "no file from the " << otherSystem << " build in " << *directory << " yet";
  }
  for (const AreaApplet& applet : areaApplets) {
    SCOPED_TRACE(applet.name);
    const std::string theirs = savedFileOf(*directory, applet, otherSystem);
    StartedApplet loaded(applet.path, 0);
    ASSERT_EQ(loaded.load(theirs), FGE_OK);
    EXPECT_EQ(loaded.get(FG_WIDTH, 0), 2048u);
    EXPECT_EQ(loaded.get(FG_HEIGHT, 0), 768u);
    EXPECT_EQ(loaded.getDouble(FG_TRIGGER_FRAMESPERSECOND, 1), 100.0);
    EXPECT_EQ(loaded.get(FG_TIMEOUT, 1), 5000u);
    // Width on port 1 is never set, so after the load it must still be the start value the fresh
    // applet had.
    EXPECT_EQ(loaded.get(FG_WIDTH, 1), 1024u) << "a port the file leaves at its start value";

    // The same state saved here gives the same bytes, line ends included.
    TemporaryDirectory scratch;
    StartedApplet mine(applet.path, 0);
    setAreaState(mine);
    const std::string ours = savedFileOf(scratch.path(), applet, thisSystem);
    ASSERT_EQ(mine.save(ours), FGE_OK);
    EXPECT_EQ(readWholeFile(ours), readWholeFile(theirs));
  }
}

}  // namespace
}  // namespace velm::test
