// Rostev, the Quiran layer with Rostev's rows and names, through its
// exports, beyond its profile of the generic suites: its design names in
// full, the one median box, tree entries and the files of another applet;
// everything else is Quiran's, tested there.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/quiran/QuiranSupport.h"
#include "tests/support/GoldenFiles.h"
#include "velm/ParameterNode.h"

namespace velm::test {
namespace {

const std::string rostevPath = ROSTEV_PATH;

class Rostev : public StartedAppletFilesTest {
 protected:
  Rostev() : StartedAppletFilesTest(rostevPath) {}
};

// Quiran's list with its twelve box names replaced by the four single boxes.
std::vector<std::string> expectedLookups() {
  std::vector<std::string> names;
  for (const std::string& name : linesOf(readWholeFile(goldenFile("quiran/lookups.txt")))) {
    if (name == "Device1_Process0_MedianBoxR_MedianOff_Value") {
      for (int port = 0; port < 4; ++port) {
        names.push_back("Device1_Process" + std::to_string(port) + "_MedianOff_Value");
      }
    } else if (name.find("_MedianBox") == std::string::npos) {
      names.push_back(name);
    }
  }
  return names;
}

TEST_F(Rostev, LooksUpQuiransNamesWithTheOneBoxInPlaceOfTheThree) {
  velmsim_reset();
  applet = std::make_unique<StartedApplet>(rostevPath, 0);
  std::vector<std::string> names;
  for (const VelmsimCall& lookup : callsOf(VELMSIM_FN_GET_PARAMETER_ID_BY_NAME)) {
    names.push_back(lookup.name);
    EXPECT_NE(lookup.id, 0) << lookup.name << " is unknown to the image";
  }
  ASSERT_EQ(names.size(), 242u);
  const std::vector<VelmsimCall> clears = callsOf(VELMSIM_FN_WRITE_BOARD_REGISTER);
  ASSERT_GE(clears.size(), 32u);
  for (std::size_t i = 0; i < 32; ++i) {
    names.push_back(clears[i].name);
  }
  ASSERT_EQ(names.size(), 274u);
  EXPECT_EQ(names, expectedLookups());
  EXPECT_EQ(names[77], "Device1_Process2_MedianOff_Value");
  EXPECT_EQ(names[79], "Device1_Process4_Trigger_TriggerCam0_Generators_Generator_MinimumPeriod_Number");

  // A frame rate set on port 0 writes port 0's minimum period.
  velmsim_clearLog();
  EXPECT_EQ(applet->setDouble(id::FG_TRIGGER_FRAMESPERSECOND, 10.0, 0), FGE_OK);
  bool wrotePort0 = false;
  for (const VelmsimCall& set : callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE)) {
    EXPECT_EQ(std::string(set.name).find("ClearOverrideCam3"), std::string::npos) << set.name;
    wrotePort0 = wrotePort0 || std::string(set.name) ==
                                   "Device1_Process4_Trigger_TriggerCam0_Generators_Generator_MinimumPeriod_Number";
  }
  EXPECT_TRUE(wrotePort0);
}

TEST_F(Rostev, TheTreeShowsTheGrayFormatsAndTheWiderRegion) {
  StartedApplet& applet = start();
  for (std::int32_t port = 0; port < 4; ++port) {
    SCOPED_TRACE(port);
    const ParameterNode& cameraType = applet.node(port, id::FG_GBE_CAMTYPE);
    std::vector<std::int32_t> values;
    for (std::int32_t i = 0; i < cameraType.enumeration.entryCount; ++i) {
      values.push_back(cameraType.enumeration.entryValues[i]);
    }
    EXPECT_EQ(values, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 7, 6}));
    EXPECT_STREQ(cameraType.enumeration.entryNames[6], "Mono 14bit");
    EXPECT_EQ(applet.node(port, id::FG_WIDTH).uintRange.max, 8192u);
    EXPECT_EQ(applet.node(port, id::FG_XOFFSET).uintRange.max, 8184u);
    const ParameterNode& format = applet.node(port, id::FG_FORMAT);
    ASSERT_EQ(format.enumeration.entryCount, 1);
    EXPECT_STREQ(format.enumeration.entryNames[0], "Gray 16bit");
    EXPECT_EQ(format.enumeration.entryValues[0], 1);
    EXPECT_EQ(applet.node(port, 300200).enumeration.entryCount, port == 0 ? 3 : 4);
  }
}

TEST_F(Rostev, ExchangesOnlyItsOwnFiles) {
  StartedApplet& applet = start(0);
  // Quiran's file names another applet.
  EXPECT_EQ(applet.load(goldenFile("quiran/defaults.mcf")), FGE_CONFIG_REJECTED);

  // Another output format is refused and the load goes on.
  std::string text = readWholeFile(goldenFile("quiran/Rostev-defaults.mcf"));
  text.replace(text.find("FG_FORMAT=1;"), 12, "FG_FORMAT=2;");
  text.replace(text.find("FG_GBE_CAMTYPE=0;"), 17, "FG_GBE_CAMTYPE=5;");
  writeWholeFile(path("other.mcf"), text);
  EXPECT_EQ(applet.load(path("other.mcf")), FGE_OK);
  EXPECT_EQ(applet.get(id::FG_FORMAT, 0), 1u);
  EXPECT_EQ(applet.get(id::FG_GBE_CAMTYPE, 0), 5u);

  StartedApplet second(rostevPath, 0);
  EXPECT_EQ(second.load(path("other.mcf")), FGE_OK);
  EXPECT_EQ(second.get(id::FG_GBE_CAMTYPE, 0), 5u);
  EXPECT_EQ(second.registerValue(reg::width(0)), 1536u);
}

}  // namespace
}  // namespace velm::test
