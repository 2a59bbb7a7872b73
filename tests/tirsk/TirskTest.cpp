// Tirsk through its exports: its 93 parameters and texts, the 178 design
// lookups, the tree, Info, the region on both buffers, the output format,
// the fill level of two buffers and the 12-bit gray table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/applet/SetFaultWalk.h"
#include "tests/applet/StartedAppletTest.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {
namespace {

namespace id {
constexpr std::int32_t FG_WIDTH = 100;
constexpr std::int32_t FG_HEIGHT = 200;
constexpr std::int32_t FG_XOFFSET = 300;
constexpr std::int32_t FG_YOFFSET = 400;
constexpr std::int32_t FG_FORMAT = 700;
constexpr std::int32_t FG_BITALIGNMENT = 4010;
constexpr std::int32_t FG_PIXELDEPTH = 4000;
constexpr std::int32_t FG_BAYERINIT = 13020;
constexpr std::int32_t FG_FILLLEVEL = 110086;
constexpr std::int32_t FG_CAMERA_WIDTH = 110133;
constexpr std::int32_t FG_LUT_TYPE = 110017;
constexpr std::int32_t FG_LUT_VALUE = 300001;
constexpr std::int32_t FG_PROCESSING_GAIN = 300002;
constexpr std::int32_t FG_LUT_VALUE_RED = 300009;
constexpr std::int32_t FG_LUT_IN_BITS = 300007;
}  // namespace id

class TirskTest : public StartedAppletTest {
 protected:
  TirskTest() : StartedAppletTest(TIRSK_PATH) {}
};

struct RegistryRow {
  const char* name;
  std::int32_t id;
};

// The parameters in index order.
const RegistryRow registry[] = {
    {"FG_TIMEOUT", 600}, {"FG_APPLET_VERSION", 24020}, {"FG_APPLET_REVISION", 24030}, {"FG_APPLET_ID", 24010},
    {"FG_HAP_FILE", 24108}, {"FG_DMASTATUS", 24092}, {"FG_CAMSTATUS", 2000}, {"FG_CAMSTATUS_EXTENDED", 2050},
    {"FG_TRANSFER_LEN", 5210}, {"FG_NR_OF_PROCESSES", 3070}, {"FG_NR_OF_DMAS", 3050}, {"FG_NR_OF_CAMS", 3060},
    {"FG_DMA_PORT", 3080}, {"FG_CAM_PORT", 3090}, {"FG_APC_STOP_TIMEOUT", 601}, {"FG_GBE_CAMTYPE", 11011},
    {"FG_MTU_SIZE", 200351}, {"FG_SWAP_CHANNELS", 200350}, {"FG_CAMERA_WIDTH", 110133}, {"FG_WIDTH", 100},
    {"FG_HEIGHT", 200}, {"FG_XOFFSET", 300}, {"FG_YOFFSET", 400}, {"FG_FILLLEVEL", 110086}, {"FG_OVERFLOW", 110087},
    {"FG_FORMAT", 700}, {"FG_BITALIGNMENT", 4010}, {"FG_PIXELDEPTH", 4000}, {"FG_LUT_TYPE", 110017},
    {"FG_LUT_IMPLEMENTATION_TYPE", 300006}, {"FG_LUT_IN_BITS", 300007}, {"FG_LUT_OUT_BITS", 300008},
    {"FG_LUT_VALUE", 300001}, {"FG_LUT_CUSTOM_FILE", 300000}, {"FG_LUT_SAVE_FILE", 110021},
    {"FG_PROCESSING_OFFSET", 300004}, {"FG_PROCESSING_GAIN", 300002}, {"FG_PROCESSING_GAMMA", 300003},
    {"FG_PROCESSING_INVERT", 300005}, {"FG_AREATRIGGERMODE", 300200}, {"FG_TRIGGERSTATE", 300201},
    {"FG_TRIGGER_FRAMESPERSECOND", 90}, {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS", 300202},
    {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", 300203}, {"FG_TRIGGERIN_DEBOUNCE", 300204}, {"FG_DIGIO_INPUT", 14010},
    {"FG_TRIGGERIN_SRC", 8110}, {"FG_TRIGGERIN_POLARITY", 8116}, {"FG_TRIGGERIN_DOWNSCALE", 300205},
    {"FG_TRIGGERIN_DOWNSCALE_PHASE", 300206}, {"FG_TRIGGERIN_BYPASS_SRC", 300243}, {"FG_SENDSOFTWARETRIGGER", 8800},
    {"FG_SOFTWARETRIGGER_IS_BUSY", 110075}, {"FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL", 8802},
    {"FG_TRIGGERIN_STATS_PULSECOUNT", 300207}, {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", 300208},
    {"FG_TRIGGERIN_STATS_FREQUENCY", 300209}, {"FG_TRIGGERIN_STATS_MINFREQUENCY", 300210},
    {"FG_TRIGGERIN_STATS_MAXFREQUENCY", 300211}, {"FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", 300212},
    {"FG_TRIGGER_MULTIPLY_PULSES", 300213}, {"FG_TRIGGERQUEUE_MODE", 300214}, {"FG_TRIGGERQUEUE_FILLLEVEL", 300215},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD", 300240},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD", 300241}, {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", 300216},
    {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE", 300217}, {"FG_TRIGGER_PULSEFORMGEN0_DELAY", 300218},
    {"FG_TRIGGER_PULSEFORMGEN0_WIDTH", 300219}, {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", 300220},
    {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", 300221}, {"FG_TRIGGER_PULSEFORMGEN1_DELAY", 300222},
    {"FG_TRIGGER_PULSEFORMGEN1_WIDTH", 300223}, {"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE", 300224},
    {"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE", 300225}, {"FG_TRIGGER_PULSEFORMGEN2_DELAY", 300226},
    {"FG_TRIGGER_PULSEFORMGEN2_WIDTH", 300227}, {"FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE", 300228},
    {"FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE", 300229}, {"FG_TRIGGER_PULSEFORMGEN3_DELAY", 300230},
    {"FG_TRIGGER_PULSEFORMGEN3_WIDTH", 300231}, {"FG_CAMERA_ACTION_COMMAND_SOURCE", 200394},
    {"FG_CAMERA_ACTION_COMMAND_PENDING_COUNT", 200395}, {"FG_TRIGGEROUT_SELECT0", 300232},
    {"FG_TRIGGEROUT_SELECT1", 300233}, {"FG_TRIGGEROUT_SELECT2", 300234}, {"FG_TRIGGEROUT_SELECT3", 300235},
    {"FG_TRIGGEROUT_STATS_SOURCE", 300236}, {"FG_TRIGGEROUT_STATS_PULSECOUNT", 300237},
    {"FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", 300238}, {"FG_MISSING_CAMERA_FRAME_RESPONSE", 300248},
    {"FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", 300249}, {"FG_TRIGGER_OUTPUT_EVENT_SELECT", 300242},
};
static_assert(std::size(registry) == 93);

using TirskTables = TirskTest;

TEST_F(TirskTables, NinetyThreeParametersInIndexOrder) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  AppletSession& session = start().started();
  const AppletExports& call = session.exports();
  VelmAppletObject** handle = session.handle();
  ASSERT_EQ(call.getNrOfParameter(handle), 93);
  for (std::int32_t index = 0; index < 93; ++index) {
    const RegistryRow& row = registry[index];
    EXPECT_STREQ(call.getParameterName(handle, index), row.name) << index;
    EXPECT_EQ(call.getParameterId(handle, index), row.id) << row.name;
    EXPECT_EQ(call.getParameterIdByName(handle, row.name), row.id) << row.name;
  }
  EXPECT_EQ(call.getParameterName(handle, 93), nullptr);
  EXPECT_EQ(call.getParameterId(handle, 93), FGE_BAD_ARGUMENT);
  for (const char* absent : {"FG_BAYERINIT", "FG_LUT_VALUE_RED", "FG_SCALINGFACTOR_GREEN", "FG_MEDIAN"}) {
    EXPECT_EQ(call.getParameterIdByName(handle, absent), FGE_BAD_ARGUMENT) << absent;
    char buffer[PARAM_DESCRIPTION_BUFFER_SIZE] = {};
    std::strcpy(buffer, absent);
    EXPECT_EQ(call.getParameterWithType(handle, PARAM_ID_DESCRIPTION, buffer, 0, PARAM_TYPE_UINT32), FGE_BAD_ARGUMENT)
        << absent;
  }
  for (std::uint32_t dma = 0; dma < 2; ++dma) {
    for (const auto& [name, text] : {std::pair{"FG_LUT_VALUE", "Field with LUT Values."},
                                     std::pair{"FG_NR_OF_DMAS", ""},
                                     std::pair{"FG_OVERFLOW", "Signals if the image buffer is in overflow state."}}) {
      char buffer[PARAM_DESCRIPTION_BUFFER_SIZE] = {};
      std::strcpy(buffer, name);
      EXPECT_EQ(call.getParameterWithType(handle, PARAM_ID_DESCRIPTION, buffer, dma, PARAM_TYPE_UINT32), FGE_OK);
      EXPECT_STREQ(buffer, text) << name << " on DMA " << dma;
    }
  }
}

TEST_F(TirskTables, ARegisterFollowsTheParameters) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", "Yes");
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  TemporaryDirectory directory;
  writeWholeFile(directory.path() + "/Tirsk.hap", "VELMHAP 1\nregister Word 0x14 32 rw\nend 1 0 0\n");
  const std::string library = directory.path() + "/" + std::filesystem::path(TIRSK_PATH).filename().string();
  std::filesystem::copy_file(TIRSK_PATH, library);
  ScopedEnvironment force("__VELM_FORCE_EXTERNAL_HAP", "");
  ScopedWorkingDirectory here(directory.path());
  AppletSession session(library, 1);
  ASSERT_NE(session.object(), nullptr);
  EXPECT_EQ(session.exports().getNrOfParameter(session.handle()), 94);
  EXPECT_STREQ(session.exports().getParameterName(session.handle(), 93), "DRA_Word");
}

TEST_F(TirskTables, TheStartUpLooksUpTheDesignsNamesInOrder) {
  // Written out from the design's list, one name a line.
  const std::vector<std::string> expected =
      linesOf(readWholeFile(std::string(TIRSK_TEST_DATA) + "/design-names.txt"));
  ASSERT_EQ(expected.size(), 178u);
  velmsim_reset();
  applet = std::make_unique<StartedApplet>(library, 1);
  std::vector<std::string> names;
  for (const VelmsimCall& lookup : callsOf(VELMSIM_FN_GET_PARAMETER_ID_BY_NAME)) {
    names.push_back(lookup.name);
    EXPECT_NE(lookup.id, 0) << lookup.name << " is unknown to the image";
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(names[4], "Device1_Process0_LookupTable_LookupTable_LUTcontent");
  EXPECT_EQ(names[24], "Device1_Process1_LookupTable_LookupTable_LUTcontent");
  EXPECT_EQ(names[29], "Device1_Process2_Trigger_TriggerCam1_Synchronize_SlaveMode_Select");
  EXPECT_EQ(names[49], "Device1_Process0_Buffer_0_DRAM_A_0_XLength");
  EXPECT_EQ(names[50], "Device1_Process0_Buffer_0_DRAM_A_1_XLength");
  EXPECT_EQ(names[74], "Device1_Process1_OutputFormat_FG_BITALIGNMENT_Value");
  for (const std::string& name : names) {
    EXPECT_EQ(name.find("Bayer"), std::string::npos) << name;
    EXPECT_EQ(name.find("LookupTable_R_"), std::string::npos) << name;
  }
}

// --- Tree -------------------------------------------------------------------------

std::int32_t nodeCount(const ParameterNode* category) {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < category->category.childCount; ++i) {
    const ParameterNode* child = category->category.children[i];
    count += child->type == PARAM_NODE_CATEGORY ? nodeCount(child) : 1;
  }
  return count;
}

std::int32_t categoryCount(const ParameterNode* category) {
  std::int32_t count = 1;
  for (std::int32_t i = 0; i < category->category.childCount; ++i) {
    const ParameterNode* child = category->category.children[i];
    count += child->type == PARAM_NODE_CATEGORY ? categoryCount(child) : 0;
  }
  return count;
}

TEST_F(TirskTables, BothPortsHaveEightRootCategoriesAndEightySixNodes) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  AppletSession& session = start().started();
  for (std::int32_t port = 0; port < 2; ++port) {
    SCOPED_TRACE(port);
    const ParameterNode* root = session.exports().getParameterInfo(session.handle(), port);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(rootChain(root), (std::vector<std::string>{"Miscellaneous", "Output Format", "Processing",
                                                         "Lookup Table", "Overflow", "Trigger", "ROI", "Camera"}));
    std::int32_t nodes = 0;
    std::int32_t categories = 0;
    const ParameterNode* lookupTable = nullptr;
    for (const ParameterNode* category = root; category != nullptr; category = category->next) {
      nodes += nodeCount(category);
      categories += categoryCount(category);
      if (std::string(category->displayName) == "Lookup Table") {
        lookupTable = category;
      }
    }
    EXPECT_EQ(nodes, 86);
    EXPECT_EQ(categories, 23);
    ASSERT_NE(lookupTable, nullptr);
    std::vector<std::string> children;
    for (std::int32_t i = 0; i < lookupTable->category.childCount; ++i) {
      children.push_back(lookupTable->category.children[i]->displayName);
    }
    EXPECT_EQ(children, (std::vector<std::string>{"Applet Properties", "Type", "LUT Values", "Load File",
                                                  "Save File"}));
    for (const std::int32_t absent : {13000, 13010, 13020, 13030, 300009, 300010, 300011}) {
      const ParameterNode* node = nullptr;
      for (const ParameterNode* category = root; category != nullptr && node == nullptr; category = category->next) {
        node = findNode(category, absent);
      }
      EXPECT_EQ(node, nullptr) << absent;
    }
  }
}

TEST_F(TirskTables, NodesTakeTirsksSteps) {
  struct UIntCase {
    std::int32_t id;
    std::uint32_t min;
    std::uint32_t max;
    std::uint32_t inc;
  };
  const UIntCase cases[] = {
      {id::FG_CAMERA_WIDTH, 16, 4096, 16}, {id::FG_WIDTH, 16, 4096, 16}, {id::FG_XOFFSET, 0, 4080, 16},
      {id::FG_HEIGHT, 2, 4096, 1},         {id::FG_LUT_IN_BITS, 0, 0, 0},
  };
  StartedApplet& tirsk = start();
  for (std::int32_t port = 0; port < 2; ++port) {
    for (const UIntCase& c : cases) {
      SCOPED_TRACE(std::to_string(c.id) + " port " + std::to_string(port));
      const ParameterNode& node = tirsk.node(port, c.id);
      EXPECT_EQ(node.uintRange.min, c.min);
      EXPECT_EQ(node.uintRange.max, c.max);
      EXPECT_EQ(node.uintRange.inc, c.inc);
    }
    const ParameterNode& format = tirsk.node(port, id::FG_FORMAT);
    ASSERT_EQ(format.enumeration.entryCount, 2);
    EXPECT_STREQ(format.enumeration.entryNames[0], "Gray 8bit");
    EXPECT_EQ(format.enumeration.entryValues[0], 3);
    EXPECT_STREQ(format.enumeration.entryNames[1], "Gray 16bit");
    EXPECT_EQ(format.enumeration.entryValues[1], 1);
    const ParameterNode& values = tirsk.node(port, id::FG_LUT_VALUE);
    EXPECT_STREQ(values.displayName, "LUT Values");
    EXPECT_EQ(values.intArray.elementCount, 4096);
    EXPECT_EQ(values.intArray.min, 0);
    EXPECT_EQ(values.intArray.max, 4095);
    EXPECT_EQ(tirsk.node(port, id::FG_PROCESSING_GAIN).doubleRange.max, 4096.0);
  }
}

// --- Info ---------------------------------------------------------------------------

TEST(TirskInfo, IdentityDmaCodesAndSymbols) {
  const Library library{TIRSK_PATH};
  const AppletExports exports{library};
  const auto text = [&](std::int32_t key) {
    void* value = nullptr;
    const char* answer = nullptr;
    EXPECT_EQ(exports.info(key, 0, 0, &value, &answer), FGE_OK) << std::hex << key;
    return std::string(answer == nullptr ? "(null)" : answer);
  };
  EXPECT_EQ(text(0x1050), "Tirsk");
  EXPECT_EQ(text(0x413), "8e1f47c2-6d3b-4a95-b720-c54e09d1a3f6");
  EXPECT_EQ(text(0x1070), "2.4.2.2.20161220.051137");
  EXPECT_EQ(text(0x1060), "2.4.2.2");
  EXPECT_EQ(text(0x1010), "Ravenset Advanced:LAG:Area");
  EXPECT_EQ(text(0x1020), "class=standard,family=ravenset,type=dual,sensortype=area,color=gray,interface=gige,lag=2");
  EXPECT_EQ(text(0x1000),
            "Ravenset Advanced LAG for compatible link aggregation cameras with 12Bit image processing and lookup "
            "table for two Gigabit Ethernet grayscale area scan cameras.");
  const auto number = [&](std::int32_t key, std::uint32_t index) {
    void* value = nullptr;
    const char* answer = nullptr;
    return exports.info(key, index, 0, &value, &answer);
  };
  EXPECT_EQ(number(0x1260, 0), 9);
  EXPECT_EQ(number(0x1260, 1), 8);
  EXPECT_EQ(number(0x1260, 2), FGE_BAD_ARGUMENT);
  EXPECT_EQ(number(0x1200, 0), 2);
  EXPECT_EQ(number(0x800, 0), 0x20004);
  struct Symbol {
    const char* name;
    std::int32_t value;
  };
  const Symbol symbols[] = {{"FG_GRAY", 3},          {"FG_GRAY16", 1},       {"FG_COL24", FGE_BAD_ARGUMENT},
                            {"GreenFollowedByRed", FGE_BAD_ARGUMENT},    {"ATM_SYNCHRONIZED", 3},
                            {"NOT_PULSEGEN3", 9},    {"MONO12", 4}};
  for (const Symbol& s : symbols) {
    EXPECT_EQ(exports.info(0x1100, 0, 0, const_cast<char*>(s.name), nullptr), s.value) << s.name;
  }
  // The icon is Tirsk's own, not Sablon's.
  const Library sablonLibrary{SABLON_PATH};
  const AppletExports sablon{sablonLibrary};
  void* size = nullptr;
  const char* icon = nullptr;
  void* sablonSize = nullptr;
  const char* sablonIcon = nullptr;
  ASSERT_EQ(exports.info(0x411, 0, 0, &size, &icon), FGE_OK);
  ASSERT_EQ(sablon.info(0x411, 0, 0, &sablonSize, &sablonIcon), FGE_OK);
  EXPECT_NE(std::string(icon, reinterpret_cast<std::uintptr_t>(size)),
            std::string(sablonIcon, reinterpret_cast<std::uintptr_t>(sablonSize)));
}

// --- Region, format, fill level ------------------------------------------------------

using TirskSettings = TirskTest;

std::vector<std::string> sets() {
  std::vector<std::string> lines;
  for (const std::string& line : hardwareCalls()) {
    if (line.rfind("set ", 0) == 0) {
      lines.push_back(line);
    }
  }
  return lines;
}

TEST_F(TirskSettings, TheRegionTakesStepsOfSixteenAndGoesToBothBuffers) {
  struct Case {
    std::uint32_t xOffset;
    std::int32_t id;
    std::uint32_t value;
    std::int32_t status;
  };
  const Case cases[] = {
      {0, id::FG_WIDTH, 4088, FGE_NOT_MULTIPLE}, {16, id::FG_WIDTH, 4080, FGE_OK},
      {32, id::FG_WIDTH, 4080, FGE_OUT_OF_RANGE}, {0, id::FG_XOFFSET, 8, FGE_NOT_MULTIPLE},
      {0, id::FG_CAMERA_WIDTH, 1032, FGE_NOT_MULTIPLE}, {0, id::FG_CAMERA_WIDTH, 1040, FGE_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " := " + std::to_string(c.value));
    StartedApplet& tirsk = start();
    ASSERT_EQ(tirsk.set(id::FG_XOFFSET, c.xOffset, 0), FGE_OK);
    velmsim_clearLog();
    EXPECT_EQ(tirsk.set(c.id, c.value, 0), c.status);
    if (c.status != FGE_OK) {
      EXPECT_TRUE(sets().empty());
    }
  }
  StartedApplet& tirsk = start();
  ASSERT_EQ(tirsk.set(id::FG_XOFFSET, 16, 1), FGE_OK);
  EXPECT_EQ(tirsk.node(1, id::FG_WIDTH).uintRange.max, 4080u);
  velmsim_clearLog();
  ASSERT_EQ(tirsk.set(id::FG_HEIGHT, 480, 1), FGE_OK);
  ASSERT_EQ(tirsk.set(id::FG_YOFFSET, 2, 1), FGE_OK);
  EXPECT_EQ(sets(), (std::vector<std::string>{"set Device1_Process1_Buffer_0_DRAM_A_0_YLength := 480 (DMA 1)",
                                              "set Device1_Process1_Buffer_0_DRAM_A_1_YLength := 480 (DMA 1)",
                                              "set Device1_Process1_Buffer_0_DRAM_A_0_YOffset := 2 (DMA 1)",
                                              "set Device1_Process1_Buffer_0_DRAM_A_1_YOffset := 2 (DMA 1)"}));
}

// The second buffer's refusal puts the first back and keeps the old width.
TEST_F(TirskSettings, AFailedSecondBufferPutsTheFirstBack) {
  StartedApplet& tirsk = start();
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, "Device1_Process0_Buffer_0_DRAM_A_1_XLength");
  EXPECT_EQ(tirsk.set(id::FG_WIDTH, 512, 0), injectedStatus);
  EXPECT_EQ(tirsk.get(id::FG_WIDTH, 0), 1024u);
  EXPECT_EQ(tirsk.designValue("Device1_Process0_Buffer_0_DRAM_A_0_XLength", 0), 1024u);
}

TEST_F(TirskSettings, FormatAndAlignmentSwitchTheDesign) {
  StartedApplet& tirsk = start();
  EXPECT_EQ(tirsk.get(id::FG_FORMAT, 0), 3u);
  EXPECT_EQ(tirsk.get(id::FG_PIXELDEPTH, 1), 12u);
  EXPECT_EQ(tirsk.set(id::FG_FORMAT, 1, 0), FGE_OK);
  EXPECT_EQ(tirsk.set(id::FG_FORMAT, 3, 1), FGE_OK);
  EXPECT_EQ(tirsk.set(id::FG_FORMAT, 2, 1), FGE_OUT_OF_RANGE);
  EXPECT_EQ(tirsk.set(id::FG_BITALIGNMENT, 0, 1), FGE_OK);
  EXPECT_EQ(sets(), (std::vector<std::string>{
                        "set Device1_Process0_OutputFormat_FG_FORMAT_SelectSource := 0 (DMA 0)",
                        "set Device1_Process1_OutputFormat_FG_FORMAT_SelectSource := 1 (DMA 1)",
                        "set Device1_Process1_OutputFormat_FG_BITALIGNMENT_Value := 0 (DMA 1)"}));
  EXPECT_EQ(tirsk.get(id::FG_FORMAT, 1), 3u);
  EXPECT_EQ(tirsk.set(id::FG_BAYERINIT, 2, 0), FGE_BAD_ARGUMENT);
}

TEST_F(TirskSettings, FillLevelIsTheFullerBufferOrFullOnOverflow) {
  struct Case {
    std::uint32_t overflow;
    std::uint32_t first;
    std::uint32_t second;
    std::uint32_t fill;
  };
  const Case cases[] = {{0, 20, 60, 60}, {0, 60, 20, 60}, {1, 20, 60, 100}, {2, 30, 10, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
    StartedApplet& tirsk = start();
    preset(processName(1, "Overflow_OverflowOccurred"), 1, c.overflow);
    preset(processName(1, "Buffer_0_DRAM_A_0_FillLevel"), 1, c.first);
    preset(processName(1, "Buffer_0_DRAM_A_1_FillLevel"), 1, c.second);
    EXPECT_EQ(tirsk.get(id::FG_FILLLEVEL, 1), c.fill);
  }
  // A failed second read gives its status and leaves the caller's memory.
  StartedApplet& tirsk = start();
  preset(processName(0, "Overflow_OverflowOccurred"), 0, 0);
  failOnce(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, processName(0, "Buffer_0_DRAM_A_1_FillLevel"));
  std::uint32_t value = 0;
  EXPECT_EQ(tirsk.get(id::FG_FILLLEVEL, 0, value), injectedStatus);
  EXPECT_EQ(value, 0xDEADBEEFu);
}

// --- Lookup table ---------------------------------------------------------------------

std::int32_t setEntry(StartedApplet& tirsk, std::uint32_t index, std::uint32_t value) {
  TableParameterEntry entry{.value = value, .index = index};
  return tirsk.started().exports().setParameterWithType(tirsk.started().handle(), id::FG_LUT_VALUE, &entry, 0,
                                                        PARAM_TYPE_TABLE_ENTRY);
}

std::int32_t getEntry(StartedApplet& tirsk, std::uint32_t index, std::uint32_t& value) {
  TableParameterEntry entry{.value = 0xDEADBEEF, .index = index};
  const std::int32_t status = tirsk.started().exports().getParameterWithType(
      tirsk.started().handle(), id::FG_LUT_VALUE, &entry, 0, PARAM_TYPE_TABLE_ENTRY);
  value = entry.value;
  return status;
}

TEST_F(TirskSettings, TheGrayTableHasFourThousandNinetySixTwelveBitEntries) {
  StartedApplet& tirsk = start();
  std::uint32_t value = 0;
  EXPECT_EQ(setEntry(tirsk, 4095, 4095), FGE_OK);
  EXPECT_EQ(setEntry(tirsk, 4096, 0), FGE_OUT_OF_RANGE);
  EXPECT_EQ(setEntry(tirsk, 0, 4096), FGE_OUT_OF_RANGE);
  EXPECT_EQ(getEntry(tirsk, 4095, value), FGE_OK);
  EXPECT_EQ(value, 4095u);
  EXPECT_EQ(getEntry(tirsk, 4096, value), FGE_BAD_ARGUMENT);
  EXPECT_EQ(tirsk.set(id::FG_LUT_VALUE_RED, 0, 0), FGE_BAD_ARGUMENT);
  EXPECT_EQ(tirsk.setDouble(id::FG_PROCESSING_GAIN, 4096.0, 0), FGE_OK);
  EXPECT_EQ(tirsk.setDouble(id::FG_PROCESSING_GAIN, 4096.5, 0), FGE_OUT_OF_RANGE);

  // Gain 1, gamma 1: the identity, one whole-table write of 4096.
  EXPECT_EQ(tirsk.setDouble(id::FG_PROCESSING_GAIN, 1.0, 0), FGE_OK);
  velmsim_clearLog();
  ASSERT_EQ(tirsk.set(id::FG_LUT_TYPE, 3, 0), FGE_OK);
  const std::vector<VelmsimCall> writes = callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_STREQ(writes[0].name, "Device1_Process0_LookupTable_LookupTable_LUTcontent");
  EXPECT_EQ(writes[0].type, PARAM_TYPE_TABLE);
  ASSERT_EQ(writes[0].tableCount, 4096u);
  for (const std::uint32_t i : {0u, 1u, 2048u, 4095u}) {
    EXPECT_EQ(writes[0].tableValues[i], i);
  }

  // A table record on the entry parameter is refused.
  std::uint32_t values[2] = {2, 0};
  TableParameterValue table{.elementType = PARAM_TYPE_UINT32, .startIndex = 0, .count = 2, .padding12 = 0,
                            .values = values};
  EXPECT_EQ(tirsk.started().exports().setParameterWithType(tirsk.started().handle(), id::FG_LUT_VALUE, &table, 0,
                                                           PARAM_TYPE_TABLE),
            FGE_BAD_ARGUMENT);
  EXPECT_EQ(tirsk.started().exports().getParameterWithType(tirsk.started().handle(), id::FG_LUT_VALUE, &table, 0,
                                                           PARAM_TYPE_TABLE),
            FGE_BAD_ARGUMENT);
  EXPECT_EQ(values[0], 2u);
}

// A gray file of 256 entries replaces the first 256 of the 4096 and keeps
// the others; the saved table is a "[gray]" file of 4096 with id 3.
TEST_F(TirskSettings, AGrayFileReplacesWhatItHoldsAndSavesAllEntries) {
  constexpr std::int32_t FG_LUT_CUSTOM_FILE = 300000;
  constexpr std::int32_t FG_LUT_SAVE_FILE = 110021;
  TemporaryDirectory directory;
  std::string text = "[gray]\nid=3;\nnrOfElements=256;\nformat=0;\nnumber=0;\n";
  for (int i = 0; i < 256; ++i) {
    text += std::to_string(i) + "," + std::to_string(4095 - i) + ";\n";
  }
  const std::string file = directory.path() + "/short.lut";
  writeWholeFile(file, text);
  StartedApplet& tirsk = start();
  ASSERT_EQ(tirsk.setDouble(id::FG_PROCESSING_GAIN, 2.0, 0), FGE_OK);
  ASSERT_EQ(tirsk.set(id::FG_LUT_TYPE, 3, 0), FGE_OK);  // entry i: min(2i, 4095)
  ASSERT_EQ(tirsk.setText(FG_LUT_CUSTOM_FILE, file.c_str(), 0), FGE_OK);
  velmsim_clearLog();
  ASSERT_EQ(tirsk.set(id::FG_LUT_TYPE, 0, 0), FGE_OK);
  const std::vector<VelmsimCall> writes = callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE);
  ASSERT_EQ(writes.size(), 1u);
  ASSERT_EQ(writes[0].tableCount, 4096u);
  const std::uint32_t at[] = {0, 255, 256, 2047, 4095};
  const std::uint64_t expected[] = {4095, 3840, 512, 4094, 4095};
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(writes[0].tableValues[at[k]], expected[k]) << at[k];
  }
  const std::string saved = directory.path() + "/saved.lut";
  ASSERT_EQ(tirsk.setText(FG_LUT_SAVE_FILE, saved.c_str(), 0), FGE_OK);
  const std::string savedText = readWholeFile(saved);
  EXPECT_NE(savedText.find("[gray]"), std::string::npos);
  EXPECT_NE(savedText.find("id=3;"), std::string::npos);
  EXPECT_NE(savedText.find("nrOfElements=4096;"), std::string::npos);
  EXPECT_NE(savedText.find("4095,4095;"), std::string::npos);
}

// Each write of Tirsk's own setters fails once: the set puts back what it
// wrote and keeps the old value.
TEST_F(TirskSettings, EachFailingWriteGivesItsStatusAndPutsBackTheBoard) {
  constexpr std::int32_t FG_GBE_CAMTYPE = 11011;
  constexpr std::int32_t FG_MTU_SIZE = 200351;
  constexpr std::int32_t FG_SWAP_CHANNELS = 200350;
  const SetFault cases[] = {
      {"camera type", FG_GBE_CAMTYPE, 2},      {"MTU", FG_MTU_SIZE, 9036},
      {"swap", FG_SWAP_CHANNELS, 0},           {"camera width", id::FG_CAMERA_WIDTH, 2048},
      {"width", id::FG_WIDTH, 512},            {"height", id::FG_HEIGHT, 480},
      {"x offset", id::FG_XOFFSET, 16},        {"y offset", id::FG_YOFFSET, 2},
      {"format", id::FG_FORMAT, 1},            {"bit alignment", id::FG_BITALIGNMENT, 0},
      {"gain", id::FG_PROCESSING_GAIN, 2, true},
  };
  for (const SetFault& c : cases) {
    expectEachFailingWritePutsBack([this]() -> StartedApplet& { return start(0); }, c);
  }
}

// --- Start-up and files -----------------------------------------------------------------

std::string tirskTestData(const std::string& name) { return std::string(TIRSK_TEST_DATA) + "/" + name; }

using TirskStartUp = TirskTest;

// The calls after those of a start-up without defaults are the defaults:
// port 0's setters, then port 1's, without a Bayer or gain write. Written out
// in data/defaults-hardware.log.
TEST_F(TirskStartUp, TheDefaultsSetEveryPortInOrder) {
  velmsim_reset();
  std::vector<std::string> withoutDefaults;
  {
    StartedApplet tirsk(library, 1);
    withoutDefaults = hardwareCalls();
  }
  velmsim_reset();
  StartedApplet tirsk(library, 0);
  const std::vector<std::string> all = hardwareCalls();
  ASSERT_GE(all.size(), withoutDefaults.size());
  ASSERT_TRUE(std::equal(withoutDefaults.begin(), withoutDefaults.end(), all.begin()));
  const std::vector<std::string> defaults(all.begin() + static_cast<std::ptrdiff_t>(withoutDefaults.size()),
                                          all.end());
  EXPECT_EQ(defaults, linesOf(readWholeFile(tirskTestData("defaults-hardware.log"))));
  for (std::int32_t port = 0; port < 2; ++port) {
    EXPECT_EQ(tirsk.get(200351, port), 7204u);
    EXPECT_EQ(tirsk.get(id::FG_FORMAT, port), 3u);
  }
}

// 53 keys a section, the trigger mode and state right after the processing
// values; what is saved loads back and saves the same.
TEST_F(TirskStartUp, TheDefaultsFileRoundTrips) {
  TemporaryDirectory directory;
  velmsim_reset();
  StartedApplet tirsk(library, 0);
  const std::string first = directory.path() + "/first.mcf";
  ASSERT_EQ(tirsk.save(first), FGE_OK);
  const std::string text = readWholeFile(first);
  EXPECT_EQ(text, readWholeFile(tirskTestData("defaults.mcf")));
  EXPECT_NE(text.find("FG_PROCESSING_INVERT=0;\r\nFG_AREATRIGGERMODE="), std::string::npos);
  ASSERT_EQ(tirsk.load(first), FGE_OK);
  const std::string second = directory.path() + "/second.mcf";
  ASSERT_EQ(tirsk.save(second), FGE_OK);
  EXPECT_EQ(readWholeFile(second), text);
}

// Neither applet takes the other's file.
TEST_F(TirskStartUp, SablonsFilesAreNotTirsksNorTheReverse) {
  TemporaryDirectory directory;
  const std::string tirskFile = directory.path() + "/tirsk.mcf";
  const std::string sablonFile = directory.path() + "/sablon.mcf";
  {
    StartedApplet sablon(SABLON_PATH, 1);
    ASSERT_EQ(sablon.save(sablonFile), FGE_OK);
  }
  StartedApplet& tirsk = start();
  ASSERT_EQ(tirsk.save(tirskFile), FGE_OK);
  EXPECT_EQ(tirsk.load(sablonFile), FGE_CONFIG_REJECTED);
  applet.reset();
  StartedApplet sablon(SABLON_PATH, 1);
  EXPECT_EQ(sablon.load(tirskFile), FGE_CONFIG_REJECTED);
}

}  // namespace
}  // namespace velm::test
