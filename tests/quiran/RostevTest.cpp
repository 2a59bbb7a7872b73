// Rostev, the Quiran layer with Rostev's rows and names, through its
// exports: what sets it apart from Quiran (formats, region, the one median
// box, simulator lines in bytes of the gray formats, design names, tree
// entries, Info and its files); everything else is Quiran's, tested there.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/quiran/QuiranSupport.h"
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
  for (const std::string& name : linesOf(readWholeFile(quiranTestData("lookups.txt")))) {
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
  EXPECT_EQ(applet->setDouble(90, 10.0, 0), FGE_OK);
  bool wrotePort0 = false;
  for (const VelmsimCall& set : callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE)) {
    EXPECT_EQ(std::string(set.name).find("ClearOverrideCam3"), std::string::npos) << set.name;
    wrotePort0 = wrotePort0 || std::string(set.name) ==
                                   "Device1_Process4_Trigger_TriggerCam0_Generators_Generator_MinimumPeriod_Number";
  }
  EXPECT_TRUE(wrotePort0);
}

TEST_F(Rostev, HasItsOwnFormatsRegionAndImageName) {
  StartedApplet& applet = start();
  EXPECT_EQ(applet.started().exports().getNrOfParameter(applet.started().handle()), 82);
  for (std::int32_t port = 0; port < 4; ++port) {
    EXPECT_EQ(applet.get(id::FG_FORMAT, port), 1u);
  }
  for (const std::uint32_t format : {1u, 2u, 3u}) {
    EXPECT_EQ(applet.set(id::FG_FORMAT, format, 2), format == 1 ? FGE_OK : FGE_OUT_OF_RANGE) << format;
  }
  EXPECT_EQ(applet.set(id::FG_GBE_CAMTYPE, 7, 1), FGE_OK);
  EXPECT_EQ(applet.set(id::FG_GBE_CAMTYPE, 8, 1), FGE_OUT_OF_RANGE);
  EXPECT_EQ(applet.get(id::FG_PIXELDEPTH, 0), 16u);
  char name[PARAM_HAP_FILE_BUFFER_SIZE] = {};
  EXPECT_EQ(applet.started().exports().getParameterWithType(applet.started().handle(), id::FG_HAP_FILE, name, 1,
                                                            PARAM_TYPE_UINT32),
            FGE_OK);
  EXPECT_STREQ(name, "Rostev.hap");

  EXPECT_EQ(applet.set(id::FG_WIDTH, 8196, 0), FGE_OUT_OF_RANGE);
  EXPECT_EQ(applet.set(id::FG_WIDTH, 8192, 0), FGE_OK);
  EXPECT_EQ(applet.node(0, id::FG_XOFFSET).uintRange.max, 0u);
}

// Width 1024 with a gap of 4, in bytes of each gray format.
TEST_F(Rostev, SimulatorLinesAreBytesOfTheGrayFormats) {
  StartedApplet& applet = start();
  struct Case {
    std::uint32_t type;
    std::uint64_t width;
    std::uint64_t lineWidth;
  };
  const Case cases[] = {{0, 1024, 1028}, {1, 1024, 1028}, {3, 1536, 1542}, {5, 1536, 1542},
                        {2, 2048, 2056}, {4, 2048, 2056}, {6, 2048, 2056}, {7, 2048, 2056}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_EQ(applet.set(id::FG_GBE_CAMTYPE, c.type, 1), FGE_OK);
    ASSERT_EQ(applet.set(id::FG_GEN_WIDTH, 1024, 1), FGE_OK);
    EXPECT_EQ(applet.registerValue(reg::width(1)), c.width);
    EXPECT_EQ(applet.registerValue(reg::lineWidth(1)), c.lineWidth);
  }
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

TEST_F(Rostev, InfoAnswersWithRostevsIdentityAndSymbols) {
  const Library library(rostevPath);
  const AppletExports exports(library);
  const auto text = [&](std::int32_t key) {
    const char* out = nullptr;
    EXPECT_EQ(exports.info(key, 0, 0, nullptr, &out), FGE_OK) << key;
    return std::string(out != nullptr ? out : "(null)");
  };
  EXPECT_EQ(text(0x1050), "Rostev");
  EXPECT_EQ(text(0x413), "a8e71c87-5e51-44fe-b6d2-3a85b205bb09");
  EXPECT_EQ(text(0x1000), "Ravenset with 16 bit image processing and median noise filter for four GigE Vision "
                          "grayscale area scan cameras.");
  EXPECT_EQ(text(0x1020), "class=standard,family=legacy,type=quad,sensortype=area,color=gray,interface=gige,lag=1");
  EXPECT_EQ(text(0x1070), "3.0.2.2.20170412.021838");
  EXPECT_EQ(exports.info(0x350, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(exports.info(0x1260, 3, 0, nullptr, nullptr), 3);
  EXPECT_EQ(exports.info(0x1260, 4, 0, nullptr, nullptr), FGE_BAD_ARGUMENT);
  struct Case {
    const char* symbol;
    std::int32_t value;
  };
  const Case cases[] = {{"MONO14", 7},        {"MONO16", 6},           {"FG_GRAY16", 1},      {"MONO8_SIGNED", 1},
                        {"ATM_SYNCHRONIZED", 3}, {"NOT_INPUT_BYPASS", 11}, {"FG_COL24", FGE_BAD_ARGUMENT},
                        {"RGB8_PACKED", FGE_BAD_ARGUMENT}};
  for (const Case& c : cases) {
    EXPECT_EQ(exports.info(0x1100, 0, 0, const_cast<char*>(c.symbol), nullptr), c.value) << c.symbol;
  }
}

TEST_F(Rostev, StartsWithItsDefaultsAndExchangesOnlyItsOwnFiles) {
  StartedApplet& applet = start(0);
  for (std::int32_t port = 0; port < 4; ++port) {
    EXPECT_EQ(applet.registerValue(reg::width(port)), 1024u);
    EXPECT_EQ(applet.registerValue(reg::lineWidth(port)), 1028u);
    EXPECT_EQ(applet.designValue("Device1_Process" + std::to_string(port) + "_MedianOff_Value",
                                 static_cast<std::uint32_t>(port)),
              1u);
  }
  ASSERT_EQ(applet.save(path("start.mcf")), FGE_OK);
  EXPECT_EQ(readWholeFile(path("start.mcf")), readWholeFile(quiranTestData("Rostev-defaults.mcf")));

  // Quiran's file names another applet.
  EXPECT_EQ(applet.load(quiranTestData("defaults.mcf")), FGE_CONFIG_REJECTED);

  // Another output format is refused and the load goes on.
  std::string text = readWholeFile(quiranTestData("Rostev-defaults.mcf"));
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
