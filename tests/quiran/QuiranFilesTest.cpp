// The start-up of Quiran and its configuration files, through the exports
// against the stand-ins: start-ups that meet failures, files from another
// object, with keys missing and with values the setters refuse (the calls of
// the defaults and the file of the start state are in Quiran's profile of
// the generic suites).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/quiran/QuiranSupport.h"
#include "tests/support/GoldenFiles.h"

namespace velm::test {
namespace {

using QuiranStartUp = QuiranTest;

// Bit 1 of the flags plays no part in the defaults: with bit 0 as well
// nothing reaches the simulator's registers, without it the start-up makes
// the calls of a start-up with flags 0 (the generic suites check those).
TEST_F(QuiranStartUp, TheSecondBitOfTheFlagsLeavesTheDefaultsAlone) {
  { StartedApplet quiet(quiranPath, 3); }
  EXPECT_TRUE(callsOf(VELMSIM_FN_WRITE_BOARD_REGISTER).empty());
  std::vector<std::string> withFlagsZero;
  velmsim_reset();
  {
    StartedApplet started(quiranPath, 0);
    withFlagsZero = hardwareCalls();
  }
  velmsim_reset();
  StartedApplet withSecondBit(quiranPath, 2);
  EXPECT_EQ(hardwareCalls(), withFlagsZero);
}

// A refused register write stops nothing: the setter keeps its value and
// the start-up goes on to the other parameters and ports.
TEST_F(QuiranStartUp, AFailingRegisterWriteDoesNotStopTheStartUp) {
  failRegisterWriteOnce(reg::start(0));
  applet = std::make_unique<StartedApplet>(quiranPath, 0);
  EXPECT_EQ(applet->get(id::FG_GEN_WIDTH, 0), 1024u);
  EXPECT_EQ(applet->registerValue(reg::width(0)), 1024u);
  EXPECT_EQ(applet->registerValue(reg::start(1)), 1u);
  EXPECT_EQ(applet->registerValue(reg::lineWidth(3)), 1028u);
}

// A port-0 design refusal during the defaults leaves ports 1 to 3 set.
TEST_F(QuiranStartUp, APortsRefusalLeavesTheLaterPortsSet) {
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, "Device1_Process0_Buffer_XLength");
  applet = std::make_unique<StartedApplet>(quiranPath, 0);
  for (std::int32_t port = 1; port < 4; ++port) {
    EXPECT_EQ(applet->designValue("Device1_Process" + std::to_string(port) + "_Buffer_XLength",
                                  static_cast<std::uint32_t>(port)),
              1024u);
    EXPECT_EQ(applet->designValue(medianBox(port, 'R'), static_cast<std::uint32_t>(port)), 1u);
  }
}

// The file of the start state, as golden/quiran/defaults.mcf holds it.
std::string defaultsFile() { return readWholeFile(goldenFile("quiran/defaults.mcf")); }

// The file of the start state with the changes made.
std::string changedFile(const std::vector<KeyChange>& changes) { return withKeyChanges(defaultsFile(), changes); }

class QuiranFiles : public StartedAppletFilesTest {
 protected:
  QuiranFiles() : StartedAppletFilesTest(quiranPath) {}
};

TEST_F(QuiranFiles, AChangedStateLoadsIntoAnotherObject) {
  StartedApplet& first = start(0);
  ASSERT_EQ(first.set(id::FG_WIDTH, 2048, 1), FGE_OK);
  ASSERT_EQ(first.set(id::FG_XOFFSET, 2040, 1), FGE_OK);
  ASSERT_EQ(first.set(id::FG_MEDIAN, 1, 2), FGE_OK);
  ASSERT_EQ(first.set(id::FG_GBE_CAMTYPE, 3, 3), FGE_OK);
  ASSERT_EQ(first.set(id::FG_GEN_WIDTH, 640, 3), FGE_OK);
  ASSERT_EQ(first.save(path("changed.mcf")), FGE_OK);

  StartedApplet second(quiranPath, 0);
  EXPECT_EQ(second.load(path("changed.mcf")), FGE_OK);
  EXPECT_EQ(second.get(id::FG_XOFFSET, 1), 2040u);
  EXPECT_EQ(second.designValue("Device1_Process1_Buffer_XOffset", 1), 2040u);
  EXPECT_EQ(second.get(id::FG_MEDIAN, 2), 1u);
  EXPECT_EQ(second.designValue(medianBox(2, 'G'), 2), 0u);
  EXPECT_EQ(second.designValue(medianBox(1, 'G'), 1), 1u);
  EXPECT_EQ(second.get(id::FG_GBE_CAMTYPE, 3), 3u);
  EXPECT_EQ(second.registerValue(reg::lineWidth(3)), 644u);
}

struct LoadCase {
  const char* what;
  std::vector<KeyChange> changes;
  std::int32_t status;
  // Port, parameter and what a get gives afterwards.
  std::vector<std::tuple<std::int32_t, std::int32_t, std::uint32_t>> values;
};

TEST_F(QuiranFiles, MissingKeysAndRefusedValues) {
  const LoadCase cases[] = {
      // The digital output is saved, never loaded.
      {"another digital output", {{'A', "FG_DIGIO_OUTPUT", "1"}}, FGE_OK, {{0, id::FG_DIGIO_OUTPUT, 3}}},
      // Another applet's output format is refused; the load succeeds.
      {"output format 3", {{'A', "FG_FORMAT", "3"}}, FGE_OK, {{0, id::FG_FORMAT, 2}}},
      // A key missing in port A is read from the next section that has it.
      {"port A without the median",
       {{'A', "FG_MEDIAN", std::nullopt}, {'B', "FG_MEDIAN", "1"}},
       FGE_OK,
       {{0, id::FG_MEDIAN, 1}, {1, id::FG_MEDIAN, 1}, {2, id::FG_MEDIAN, 0}}},
      // Without a trigger state in any section the second pass ends in port
      // A; ports B to D keep what they had.
      {"no trigger state",
       {{'A', "FG_TRIGGERSTATE", std::nullopt},
        {'B', "FG_TRIGGERSTATE", std::nullopt},
        {'C', "FG_TRIGGERSTATE", std::nullopt},
        {'D', "FG_TRIGGERSTATE", std::nullopt},
        {'B', "FG_WIDTH", "512"}},
       FGE_CONFIG_REJECTED,
       {{0, id::FG_TRIGGERSTATE, 2}}},
      // Values no host would set: the board keeps what the object reads.
      {"camera type 9, frequency 0, nan",
       {{'B', "FG_GBE_CAMTYPE", "9"},
        {'B', "FG_GEN_FREQ", "0"},
        {'C', "FG_GEN_FREQ", "nan"},
        {'D', "FG_TRIGGERIN_DOWNSCALE", "0"}},
       FGE_OK,
       {{1, id::FG_GBE_CAMTYPE, 0}, {1, id::FG_GEN_ACTIVE, 8}, {2, id::FG_GEN_ACTIVE, 8}}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(load(changedFile(c.changes)), c.status);
    for (const auto& [port, id, value] : c.values) {
      EXPECT_EQ(applet->get(id, port), value) << "parameter " << id << " of port " << port;
    }
  }
  // The phase line does not answer the downscale's key.
  EXPECT_EQ(load(changedFile({{'A', "FG_TRIGGERIN_DOWNSCALE", std::nullopt},
                              {'A', "FG_TRIGGERIN_DOWNSCALE_PHASE", "0"},
                              {'B', "FG_TRIGGERIN_DOWNSCALE", "5"}})),
            FGE_OK);
  EXPECT_EQ(applet->get(300205, 0), 5u);
}

}  // namespace
}  // namespace velm::test
