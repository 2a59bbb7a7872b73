// Pellam's start-up and configuration files through the exports: the calls
// of the defaults, and files with missing keys and values the setters refuse
// (the start values, the file of the start state and a changed state carried
// over are in Pellam's profile of the generic suites).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/pellam/PellamSupport.h"
#include "tests/support/GoldenFiles.h"

namespace velm::test {
namespace {

using PellamStartUp = PellamTest;

// The defaults of each port set the pattern and the gains after the
// simulator and before the trigger mode.
TEST_F(PellamStartUp, TheDefaultsWriteThePatternAndNeutralGainsOfEveryPort) {
  velmsim_reset();
  applet = std::make_unique<StartedApplet>(pellamPath, 0);
  for (std::int32_t port = 0; port < 4; ++port) {
    SCOPED_TRACE(port);
    const std::vector<std::string> calls = hardwareCalls();
    const std::string dma = " (DMA " + std::to_string(port) + ")";
    const std::string gainDma = " (DMA " + std::to_string(port) + ", type 5)";
    const std::vector<std::string> own = {
        "set " + processName(port, "Bayerfilter_BayerInit") + " := 2" + dma,
        "set " + processName(port, "White_BayerInit") + " := 2" + dma,
        "set " + processName(port, "White_BlueCoefficient") + " := 0" + gainDma,
        "set " + processName(port, "White_GreenCoefficient") + " := 0" + gainDma,
        "set " + processName(port, "White_RedCoefficient") + " := 0" + gainDma,
    };
    const auto at = std::search(calls.begin(), calls.end(), own.begin(), own.end());
    ASSERT_NE(at, calls.end());
    EXPECT_EQ(*(at - 1), "register CamGenRoll" + std::to_string(port) + " := 0");
  }
  for (const VelmsimCall& c : callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE)) {
    if (std::string(c.name).find("Coefficient") != std::string::npos) {
      EXPECT_EQ(c.realValue, 1.0) << c.name;
    }
  }
}

// --- Configuration files ----------------------------------------------------------

std::string defaultsFile() { return readWholeFile(goldenFile("pellam/Pellam-defaults.mcf")); }

std::string changedFile(const std::vector<KeyChange>& changes) { return withKeyChanges(defaultsFile(), changes); }

class PellamFiles : public StartedAppletFilesTest {
 protected:
  PellamFiles() : StartedAppletFilesTest(pellamPath) {}
};

struct LoadCase {
  const char* what;
  std::vector<KeyChange> changes;
  std::int32_t status;
  // Port, parameter and what a get gives afterwards.
  std::vector<std::tuple<std::int32_t, std::int32_t, std::uint32_t>> values;
  // Port, gain and what a get gives afterwards.
  std::vector<std::tuple<std::int32_t, std::int32_t, double>> gains;
};

TEST_F(PellamFiles, MissingKeysAndRefusedValues) {
  const LoadCase cases[] = {
      // Port D's second pass stops at the trigger mode, after its rows 1 to
      // 20: the pattern and the gains are in, the trigger values are not.
      {"port D without the trigger mode",
       {{'D', "FG_AREATRIGGERMODE", std::nullopt},
        {'D', "FG_BAYERINIT", "0"},
        {'D', "FG_SCALINGFACTOR_RED", "2"},
        {'C', "FG_TRIGGERIN_SRC", "4"}},
       FGE_CONFIG_REJECTED,
       {{3, id::FG_BAYERINIT, 0}, {2, 8110, 4}},
       {{3, id::FG_SCALINGFACTOR_RED, 2.0}}},
      // A multiple of 4 is taken; one that is not is refused, and the value
      // from before the load stays.
      {"width 1000", {{'A', "FG_WIDTH", "1000"}}, FGE_OK, {{0, id::FG_WIDTH, 1000}}, {}},
      {"width 1002", {{'A', "FG_WIDTH", "1002"}}, FGE_OK, {{0, id::FG_WIDTH, 1024}}, {}},
      // Values no host would set: refused, and the object reads what the
      // board holds.
      {"camera type 99, gain nan, frequency 0",
       {{'B', "FG_GBE_CAMTYPE", "99"},
        {'B', "FG_SCALINGFACTOR_GREEN", "nan"},
        {'B', "FG_GEN_FREQ", "0"},
        {'B', "FG_BAYERINIT", "7"}},
       FGE_OK,
       {{1, id::FG_GBE_CAMTYPE, 0}, {1, id::FG_BAYERINIT, 2}, {1, id::FG_GEN_ACTIVE, 8}},
       {{1, id::FG_SCALINGFACTOR_GREEN, 1.0}, {1, id::FG_GEN_FREQ, 40.0}}},
      {"gain 4", {{'C', "FG_SCALINGFACTOR_BLUE", "4"}}, FGE_OK, {}, {{2, id::FG_SCALINGFACTOR_BLUE, 1.0}}},
      // The digital output is saved, never loaded.
      {"port A without the digital output, port B with 0",
       {{'A', "FG_DIGIO_OUTPUT", std::nullopt}, {'B', "FG_DIGIO_OUTPUT", "0"}},
       FGE_OK,
       {{0, 14020, 3}, {1, 14020, 3}},
       {}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(load(changedFile(c.changes)), c.status);
    for (const auto& [port, id, value] : c.values) {
      EXPECT_EQ(applet->get(id, port), value) << "parameter " << id << " of port " << port;
    }
    for (const auto& [port, id, value] : c.gains) {
      EXPECT_EQ(applet->getDouble(id, port), value) << "parameter " << id << " of port " << port;
    }
  }
  // What the board holds is what the object reads after the refusals.
  ASSERT_EQ(load(changedFile({{'B', "FG_GBE_CAMTYPE", "99"}, {'B', "FG_SCALINGFACTOR_GREEN", "nan"}})), FGE_OK);
  EXPECT_EQ(applet->designValue(processName(1, "Cam_PixelFormat"), 1), 0u);
  const std::vector<VelmsimCall> writes = callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE);
  for (const VelmsimCall& c : writes) {
    if (std::string(c.name) == processName(1, "White_GreenCoefficient")) {
      EXPECT_EQ(c.realValue, 1.0);
    }
  }
}

}  // namespace
}  // namespace velm::test
