// What Sablon publishes, through its exports: the 99 parameters and their
// texts, the 178 design-parameter lookups of the start-up, the event masks,
// the register and design-parameter blocks, the tree of both ports, Info and
// the status getters.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/sablon/SablonSupport.h"
#include "velm/ParameterNode.h"

namespace velm::test {
namespace {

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
    {"FG_LUT_VALUE_RED", 300009}, {"FG_LUT_VALUE_GREEN", 300010}, {"FG_LUT_VALUE_BLUE", 300011},
    {"FG_LUT_CUSTOM_FILE", 300000}, {"FG_LUT_SAVE_FILE", 110021}, {"FG_PROCESSING_OFFSET", 300004},
    {"FG_PROCESSING_GAIN", 300002}, {"FG_PROCESSING_GAMMA", 300003}, {"FG_PROCESSING_INVERT", 300005},
    {"FG_BAYERINIT", 13020}, {"FG_SCALINGFACTOR_GREEN", 13030}, {"FG_SCALINGFACTOR_RED", 13000},
    {"FG_SCALINGFACTOR_BLUE", 13010}, {"FG_AREATRIGGERMODE", 300200}, {"FG_TRIGGERSTATE", 300201},
    {"FG_TRIGGER_FRAMESPERSECOND", 90}, {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS", 300202},
    {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", 300203}, {"FG_TRIGGERIN_DEBOUNCE", 300204},
    {"FG_DIGIO_INPUT", 14010}, {"FG_TRIGGERIN_SRC", 8110}, {"FG_TRIGGERIN_POLARITY", 8116},
    {"FG_TRIGGERIN_DOWNSCALE", 300205}, {"FG_TRIGGERIN_DOWNSCALE_PHASE", 300206},
    {"FG_TRIGGERIN_BYPASS_SRC", 300243}, {"FG_SENDSOFTWARETRIGGER", 8800}, {"FG_SOFTWARETRIGGER_IS_BUSY", 110075},
    {"FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL", 8802}, {"FG_TRIGGERIN_STATS_PULSECOUNT", 300207},
    {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", 300208}, {"FG_TRIGGERIN_STATS_FREQUENCY", 300209},
    {"FG_TRIGGERIN_STATS_MINFREQUENCY", 300210}, {"FG_TRIGGERIN_STATS_MAXFREQUENCY", 300211},
    {"FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", 300212}, {"FG_TRIGGER_MULTIPLY_PULSES", 300213},
    {"FG_TRIGGERQUEUE_MODE", 300214}, {"FG_TRIGGERQUEUE_FILLLEVEL", 300215},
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
    {"FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", 300249}, {"FG_TRIGGER_OUTPUT_EVENT_SELECT", 300242},};
static_assert(std::size(registry) == 99);

using SablonTables = SablonTest;

TEST_F(SablonTables, NinetyNineParametersInIndexOrder) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  AppletSession& session = start().started();
  const AppletExports& call = session.exports();
  VelmAppletObject** handle = session.handle();
  ASSERT_EQ(call.getNrOfParameter(handle), 99);
  for (std::int32_t index = 0; index < 99; ++index) {
    const RegistryRow& row = registry[index];
    EXPECT_STREQ(call.getParameterName(handle, index), row.name) << index;
    EXPECT_EQ(call.getParameterId(handle, index), row.id) << row.name;
    EXPECT_EQ(call.getParameterIdByName(handle, row.name), row.id) << row.name;
  }
  EXPECT_EQ(call.getParameterName(handle, 99), nullptr);
  for (const char* absent : {"FG_MEDIAN", "FG_LUT_VALUE", "FG_DIGIO_OUTPUT", "FG_GEN_ENABLE"}) {
    EXPECT_EQ(call.getParameterIdByName(handle, absent), FGE_BAD_ARGUMENT) << absent;
  }
}

// The description query writes the port's text over the name in the buffer.
TEST_F(SablonTables, DescriptionsAreSablonsOnBothPorts) {
  struct Case {
    const char* name;
    std::int32_t status;
    const char* text;
  };
  const Case cases[] = {
      {"FG_TRANSFER_LEN", FGE_OK, ""},
      {"FG_OVERFLOW", FGE_OK, "Signals if the image buffer is in overflow state."},
      {"FG_HAP_FILE", FGE_OK, "The name of the Hardware-Applet (HAP) file on which this Ravenset Advanced is based."},
      {"FG_MTU_SIZE", FGE_OK, "Size of the MTU configured for the link. Value - 4 has to be a multiple of 8."},
      {"FG_SCALINGFACTOR_GREEN", FGE_OK, "Green gain of the Bayer white balancing."},
      {"FG_TRIGGEROUT_SELECT3", FGE_OK,
       "Select the output source. Note the differing pin allocation for each camera."},
      {"FG_WIDTH", FGE_OK, "Image width of the acquisition ROI."},
      {"DRA_Word", FGE_BAD_ARGUMENT, "DRA_Word"},
  };
  AppletSession& session = start().started();
  for (std::uint32_t dma = 0; dma < 2; ++dma) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " on DMA " + std::to_string(dma));
      char buffer[PARAM_DESCRIPTION_BUFFER_SIZE] = {};
      std::strcpy(buffer, c.name);
      EXPECT_EQ(session.exports().getParameterWithType(session.handle(), PARAM_ID_DESCRIPTION, buffer, dma,
                                                       PARAM_TYPE_UINT32),
                c.status);
      EXPECT_STREQ(buffer, c.text);
    }
  }
}

// Written out from the design's list, one name a line.
std::vector<std::string> designNames() {
  std::ifstream in(std::string(SABLON_TEST_DATA) + "/design-names.txt");
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    names.push_back(line);
  }
  return names;
}

TEST_F(SablonTables, TheStartUpLooksUpTheDesignsNamesInOrder) {
  const std::vector<std::string> expected = designNames();
  ASSERT_EQ(expected.size(), 178u);
  velmsim_reset();
  applet = std::make_unique<StartedApplet>(sablonPath, 1);
  std::vector<std::string> names;
  for (const VelmsimCall& lookup : callsOf(VELMSIM_FN_GET_PARAMETER_ID_BY_NAME)) {
    names.push_back(lookup.name);
    EXPECT_NE(lookup.id, 0) << lookup.name << " is unknown to the image";
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(names[37], "Device1_Process2_Trigger_TriggerCam1_Synchronize_SlaveMode_Select");
  EXPECT_EQ(names[50], "Device1_Process0_LAG_SelectTop_SelectSource");
  EXPECT_EQ(names[177], "Device1_Process2_Trigger_TriggerCam1_OutputEvent_Select_Select");
}

// A name the image does not know keeps velmsdk5's answer: the start-up still
// completes, and only the accesses through that name fail.
TEST_F(SablonTables, AnUnknownDesignNameLeavesTheStartUpWhole) {
  TemporaryDirectory directory;
  std::string image = readWholeFile(std::filesystem::path(sablonPath).parent_path().string() + "/Sablon.hap");
  const std::string name = "Device1_Process0_LAG_Swap_Swap_Value";
  image.replace(image.find(name), name.size(), "Device1_Process0_LAG_Swop_Swop_Value");
  writeWholeFile(directory.path() + "/Sablon.hap", image);
  const std::string library = directory.path() + "/" + std::filesystem::path(sablonPath).filename().string();
  std::filesystem::copy_file(sablonPath, library);
  ScopedEnvironment force("__VELM_FORCE_EXTERNAL_HAP", "");
  ScopedWorkingDirectory here(directory.path());
  AppletSession session(library, 0);
  ASSERT_NE(session.object(), nullptr);
  std::uint32_t swap = 0;
  EXPECT_NE(session.exports().setParameterWithType(session.handle(), id::FG_SWAP_CHANNELS, &swap, 0,
                                                   PARAM_TYPE_UINT32),
            FGE_OK);
  EXPECT_EQ(session.exports().setParameterWithType(session.handle(), id::FG_SWAP_CHANNELS, &swap, 1,
                                                   PARAM_TYPE_UINT32),
            FGE_OK);
}

// --- Events ---------------------------------------------------------------------

// 70 events: the aliases' runtime events at positions 0 to 31 (kinds as
// given), filler events up to 69; only positions 0 to 63 count.
std::string eventImage(std::int32_t overflowKind) {
  std::string image = "VELMHAP 1\n";
  const char* aliases[] = {"Device1_Process0_Overflow_Overflow",
                           "Device1_Process1_Overflow_Overflow",
                           "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam0_FrameStart",
                           "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin0",
                           "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1OutputEvent",
                           "Device1_Process2_Trigger_Monitoring_FVAL_CamPort0TransferStart"};
  std::int32_t index = 0;
  for (const char* alias : aliases) {
    const std::int32_t kind = index == 0 ? overflowKind : 1;
    image += "event " + std::to_string(index++) + " " + alias + " " + std::to_string(kind) + "\n";
  }
  while (index < 70) {
    image += "event " + std::to_string(index) + " Filler" + std::to_string(index) + " 1\n";
    ++index;
  }
  return image + "end 0 70 0\n";
}

std::unique_ptr<AppletSession> startWithImage(const TemporaryDirectory& directory, const std::string& image,
                                              const std::string& inspect = "") {
  writeWholeFile(directory.path() + "/Sablon.hap", image);
  if (!inspect.empty()) {
    writeWholeFile(directory.path() + "/inspect.conf", inspect);
  }
  const std::string library = directory.path() + "/" + std::filesystem::path(sablonPath).filename().string();
  std::filesystem::copy_file(sablonPath, library);
  ScopedEnvironment force("__VELM_FORCE_EXTERNAL_HAP", "");
  ScopedWorkingDirectory here(directory.path());
  return std::make_unique<AppletSession>(library, 1);
}

TEST_F(SablonTables, EachPortsStepNamesItsAliasesAfterThePass) {
  struct Case {
    std::int32_t overflowKind;
    const char* nameOfBit0;
  };
  // A port-0 alias on a kind-1 event reads back as the runtime name: port
  // 1's pass wrote it again.
  const Case cases[] = {{1, "Device1_Process0_Overflow_Overflow"}, {2, "FG_OVERFLOW_CAM0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.overflowKind);
    TemporaryDirectory directory;
    const auto session = startWithImage(directory, eventImage(c.overflowKind));
    ASSERT_NE(session->object(), nullptr);
    const AppletExports& call = session->exports();
    VelmAppletObject** handle = session->handle();
    EXPECT_EQ(call.getEventMask(handle, "FG_OVERFLOW_CAM0"), 1u);
    EXPECT_STREQ(call.getEventName(handle, 1), c.nameOfBit0);
    EXPECT_EQ(call.getEventMask(handle, "FG_OVERFLOW_CAM1"), 2u);
    EXPECT_STREQ(call.getEventName(handle, 2), "FG_OVERFLOW_CAM1");
    EXPECT_EQ(call.getEventMask(handle, "FG_START_OF_FRAME_CAM_PORT_0"), 4u);
    EXPECT_STREQ(call.getEventName(handle, 4), "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam0_FrameStart");
    EXPECT_EQ(call.getEventMask(handle, "FG_TRIGGER_INPUT0_RISING"), 8u);
    EXPECT_STREQ(call.getEventName(handle, 8), "FG_TRIGGER_INPUT0_RISING");
    EXPECT_EQ(call.getEventMask(handle, "FG_TRIGGER_OUTPUT_CAM1"), 16u);
    EXPECT_STREQ(call.getEventName(handle, 16), "FG_TRIGGER_OUTPUT_CAM1");
    // Not an alias of this applet.
    EXPECT_EQ(call.getEventMask(handle, "FG_START_OF_FRAME_CAM_PORT_A"), 0u);
    EXPECT_EQ(session->lastError(), FGE_BAD_ARGUMENT);
    EXPECT_EQ(call.getEventMask(handle, "Filler63"), std::uint64_t{1} << 63);
    EXPECT_EQ(call.getEventMask(handle, "Filler64"), 0u);
  }
}

// --- Direct register and design-parameter access ---------------------------------

TEST_F(SablonTables, RegistersFollowTheParametersAndDesignParametersThem) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", "Yes");
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  TemporaryDirectory directory;
  const std::string image =
      "VELMHAP 1\n"
      "register Bit 0x10 1 rw\n"
      "register Word 0x14 32 rw\n"
      "register Wide 0x18 33 ro\n"
      "register Long 0x20 64 rw\n"
      "register Last 0x24 8 rw\n"
      "category Outer name=Device1_Outer\n"
      "param 17 B int32 category=Outer\n"
      "param 18 A uint32 category=Outer\n"
      "param 19 C uint32 category=Outer\n"
      "end 5 0 3\n";
  const auto session = startWithImage(directory, image, "[Sablon]\nB = TRUE\nA = yes\nC = no\n");
  ASSERT_NE(session->object(), nullptr);
  const AppletExports& call = session->exports();
  VelmAppletObject** handle = session->handle();
  ASSERT_EQ(call.getNrOfParameter(handle), 106);
  const char* expected[] = {"DRA_Bit", "DRA_Word", "DRA_Wide", "DRA_Long", "DRA_Last", "DKELA_A", "DKELA_B"};
  for (std::int32_t index = 99; index < 106; ++index) {
    EXPECT_STREQ(call.getParameterName(handle, index), expected[index - 99]);
  }
  // A register's value goes to the board; no text of its own.
  EXPECT_EQ(call.getParameterIdByName(handle, "DRA_Word"), 1000020);
  char buffer[PARAM_DESCRIPTION_BUFFER_SIZE] = "DRA_Word";
  EXPECT_EQ(call.getParameterWithType(handle, PARAM_ID_DESCRIPTION, buffer, 0, PARAM_TYPE_UINT32), FGE_BAD_ARGUMENT);

  struct Register {
    std::int32_t type;
    std::uint64_t max;
    std::int32_t access;
  };
  const Register registers[] = {{PARAM_NODE_UINT, 1, 7},
                                {PARAM_NODE_UINT, 4294967295u, 7},
                                {PARAM_NODE_INT64, 8589934591u, 1},
                                {PARAM_NODE_INT64, 9223372036854775807u, 7},
                                {PARAM_NODE_UINT, 255, 7}};
  for (std::int32_t port = 0; port < 2; ++port) {
    SCOPED_TRACE(port);
    const ParameterNode* root = call.getParameterInfo(handle, port);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->displayName, "Direct Kel Access");
    // Both design parameters of one category: one copy of it, in name order.
    ASSERT_EQ(root->category.childCount, 1);
    const ParameterNode* outer = root->category.children[0];
    ASSERT_EQ(outer->category.childCount, 2);
    EXPECT_STREQ(outer->category.children[0]->name, "DKELA_A");
    EXPECT_STREQ(outer->category.children[1]->name, "DKELA_B");
    const ParameterNode* block = root->next;
    EXPECT_STREQ(block->displayName, "Direct Register Access");
    ASSERT_EQ(block->category.childCount, 5);
    for (int i = 0; i < 5; ++i) {
      const ParameterNode* node = block->category.children[i];
      EXPECT_EQ(node->type, registers[i].type) << i;
      EXPECT_EQ(node->access, registers[i].access) << i;
      const std::uint64_t max = node->type == PARAM_NODE_UINT ? node->uintRange.max
                                                               : static_cast<std::uint64_t>(node->int64Range.max);
      EXPECT_EQ(max, registers[i].max) << i;
    }
  }
}

// The environment switches every design parameter of the SDK's tree on,
// also one inspect.conf switched off; " yes" is not a yes.
TEST_F(SablonTables, TheEnvironmentSwitchesDesignParametersOnOnlyWithAWholeWord) {
  struct Case {
    const char* value;
    std::int32_t count;
  };
  const Case cases[] = {{"Yes", 102}, {" yes", 101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
    ScopedEnvironment dkela("VELM_ENABLE_DKELA", c.value);
    TemporaryDirectory directory;
    const std::string image =
        "VELMHAP 1\n"
        "category Outer name=Device1_Outer\n"
        "param 17 B int32 category=Outer\n"
        "param 18 A uint32 category=Outer\n"
        "param 19 C uint32 category=Outer\n"
        "end 0 0 3\n";
    const auto session = startWithImage(directory, image, "[Sablon]\nB = TRUE\nA = yes\nC = no\n");
    ASSERT_NE(session->object(), nullptr);
    EXPECT_EQ(session->exports().getNrOfParameter(session->handle()), c.count);
    EXPECT_STREQ(session->exports().getParameterName(session->handle(), 99), "DKELA_A");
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

TEST_F(SablonTables, BothPortsHaveTheTenRootCategoriesAndNinetyTwoNodes) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  StartedApplet& sablon = start();
  AppletSession& session = sablon.started();
  for (std::int32_t port = 0; port < 2; ++port) {
    SCOPED_TRACE(port);
    const ParameterNode* root = session.exports().getParameterInfo(session.handle(), port);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(rootChain(root),
              (std::vector<std::string>{"Miscellaneous", "Output Format", "Processing", "Lookup Table",
                                        "Bayer Filter", "White Balance", "Overflow", "Trigger", "ROI", "Camera"}));
    std::int32_t count = 0;
    for (const ParameterNode* category = root; category != nullptr; category = category->next) {
      count += nodeCount(category);
    }
    EXPECT_EQ(count, 92);
    for (const RegistryRow& row : registry) {
      const bool answeredBySdk = row.id == 601 || row.id == 5210 || (row.id >= 3050 && row.id <= 3090);
      const ParameterNode* node = nullptr;
      for (const ParameterNode* category = root; category != nullptr && node == nullptr; category = category->next) {
        node = findNode(category, row.id);
      }
      EXPECT_EQ(node == nullptr, answeredBySdk) << row.name;
    }
  }
}

// Spot rows of the node table.
TEST_F(SablonTables, NodesCarryTheirTypesLimitsAndUnits) {
  struct UIntCase {
    std::int32_t id;
    const char* displayName;
    std::uint32_t min;
    std::uint32_t max;
    std::uint32_t inc;
    std::int32_t access;
    std::int32_t level;
    const char* unit;
  };
  const UIntCase uints[] = {
      {id::FG_MTU_SIZE, "MTU size", 44, 9036, 4, 3, 2, "byte"},
      {id::FG_CAMERA_WIDTH, "Camera Width", 16, 4096, 8, 3, 1, "pixel"},
      {id::FG_WIDTH, "Width", 16, 4096, 8, 3, 2, "pixel"},
      {id::FG_HEIGHT, "Height", 2, 4096, 1, 3, 2, "pixel"},
      {id::FG_XOFFSET, "XOffset", 0, 4080, 8, 3, 2, "pixel"},
      {id::FG_YOFFSET, "YOffset", 0, 4095, 1, 3, 2, "pixel"},
      {300205, "Input Downscale", 1, 4294967295u, 1, 7, 2, ""},
      {300228, "Downscale", 1, 7, 1, 7, 2, ""},
      {id::FG_FILLLEVEL, "Buffer fill level", 0, 100, 1, 1, 1, "%"},
      {id::FG_OVERFLOW, "Buffer overflow", 0, 1, 1, 1, 1, ""},
      {300007, "LUT In Bits", 0, 0, 0, 1, 1, "bit"},
      {id::FG_TIMEOUT, "Timeout", 2, 2147483646, 1, 7, 1, "seconds"},
      {id::FG_DMASTATUS, "DMA Status", 0, 0, 0, 1, 1, ""},
  };
  struct DoubleCase {
    std::int32_t id;
    const char* displayName;
    double min;
    double max;
    double inc;
    const char* unit;
  };
  const DoubleCase doubles[] = {
      {300204, "Input Debounce", 0.096, 3.024, 0.048, "\xB5s"},
      {300231, "Signal Width", 1.0, 68000000.0, 0.016, "\xB5s"},
      {id::FG_SCALINGFACTOR_RED, "Red Gain", 0.0, 4.0, 0.0009765625, ""},
      {300002, "Gain", 0.0, 256.0, 2.220446049250313e-16, ""},
  };
  StartedApplet& sablon = start();
  for (std::int32_t port = 0; port < 2; ++port) {
    SCOPED_TRACE(port);
    for (const UIntCase& c : uints) {
      SCOPED_TRACE(c.displayName);
      const ParameterNode& node = sablon.node(port, c.id);
      EXPECT_EQ(node.type, PARAM_NODE_UINT);
      EXPECT_STREQ(node.displayName, c.displayName);
      EXPECT_EQ(node.uintRange.min, c.min);
      EXPECT_EQ(node.uintRange.max, c.max);
      EXPECT_EQ(node.uintRange.inc, c.inc);
      EXPECT_EQ(node.access, c.access);
      EXPECT_EQ(node.level, c.level);
      EXPECT_STREQ(node.unit, c.unit);
    }
    for (const DoubleCase& c : doubles) {
      SCOPED_TRACE(c.displayName);
      const ParameterNode& node = sablon.node(port, c.id);
      EXPECT_EQ(node.type, PARAM_NODE_DOUBLE);
      EXPECT_STREQ(node.displayName, c.displayName);
      EXPECT_EQ(node.doubleRange.min, c.min);
      EXPECT_EQ(node.doubleRange.max, c.max);
      EXPECT_EQ(node.doubleRange.inc, c.inc);
      EXPECT_STREQ(node.unit, c.unit);
    }
    const ParameterNode& green = sablon.node(port, id::FG_LUT_VALUE_GREEN);
    EXPECT_EQ(green.type, PARAM_NODE_INT_ARRAY);
    EXPECT_STREQ(green.displayName, "Green LUT Values");
    const ParameterNode& bayer = sablon.node(port, id::FG_BAYERINIT);
    EXPECT_EQ(bayer.type, PARAM_NODE_ENUM);
    EXPECT_EQ(bayer.access, 3);
    ASSERT_EQ(bayer.enumeration.entryCount, 4);
    EXPECT_STREQ(bayer.enumeration.entryTexts[0], "GreenFollowedByRed");
    EXPECT_EQ(bayer.enumeration.entryValues[0], 3);
    const ParameterNode& select3 = sablon.node(port, 300235);
    EXPECT_STREQ(select3.displayName, "Output 3");
    EXPECT_EQ(select3.enumeration.entryCount, 12);
    EXPECT_EQ(sablon.node(port, 300242).enumeration.entryCount, 4);
    EXPECT_EQ(sablon.node(port, 300200).enumeration.entryCount, port == 0 ? 3 : 4);
  }
}

// --- Info ---------------------------------------------------------------------------

class SablonInfo : public AppletInfoTest {
 protected:
  SablonInfo() : AppletInfoTest(sablonPath) {}
};

TEST_F(SablonInfo, IdentityAndDmaFacts) {
  EXPECT_STREQ(ask(0x1050).text, "Sablon");
  EXPECT_STREQ(ask(0x413).text, "5a3c9e17-2b84-4f6d-a0c1-7d93e4b2f658");
  EXPECT_STREQ(ask(0x1010).text, "Ravenset Advanced:LAG:Area");
  EXPECT_STREQ(ask(0x1020).text,
               "class=standard,family=ravenset,type=dual,sensortype=area,color=bayer,interface=gige,lag=2");
  EXPECT_STREQ(ask(0x1060).text, "2.4.2.2");
  EXPECT_STREQ(ask(0x1070).text, "2.4.2.2.20161220.051008");
  EXPECT_STREQ(ask(0x414).text, "");
  EXPECT_EQ(std::string(ask(0x1000).text).substr(0, 37), "Ravenset Advanced LAG for compatible ");
  struct Number {
    std::int32_t key;
    std::uint32_t index;
    std::uint32_t sub;
    std::int32_t status;
  };
  const Number numbers[] = {
      {0x350, 0, 0, 0},   {0x415, 0, 0, 1},      {0x700, 0, 0, 2},      {0x760, 0, 0, 2},
      {0x800, 0, 0, 0x20004}, {0x880, 0, 0, 3652}, {0xb00, 0, 0, 1},     {0x1200, 0, 0, 2},
      {0x1260, 1, 0, 8},  {0x1260, 2, 0, FGE_BAD_ARGUMENT},          {0x1230, 1, 0, 1},
      {0x1230, 1, 1, FGE_BAD_ARGUMENT},          {0x1210, 1, 0, 1},     {0x9999, 0, 0, FGE_NOT_SUPPORTED},
  };
  for (const Number& n : numbers) {
    EXPECT_EQ(ask(n.key, n.index, n.sub).status, n.status) << std::hex << n.key << " index " << n.index;
  }
  // The icon with any index and sub; four zero bytes for 0x900.
  const Answer icon = ask(0x411, 5, 5);
  EXPECT_EQ(icon.status, FGE_OK);
  EXPECT_GT(icon.value, 0u);
  ASSERT_NE(icon.text, nullptr);
  EXPECT_EQ(std::string(icon.text + 12, 4), "IHDR");
  std::uint32_t word = 0xFFFFFFFF;
  EXPECT_EQ(exports.info(0x900, 0, 0, reinterpret_cast<void**>(&word), nullptr), FGE_OK);
  EXPECT_EQ(word, 0u);
  // The image linked in is the one beside the library, with this GUID.
  const std::string hap = readWholeFile(std::filesystem::path(sablonPath).parent_path().string() + "/Sablon.hap");
  const Answer image = ask(0x412);
  ASSERT_EQ(image.value, hap.size());
  EXPECT_EQ(std::string(image.text, hap.size()), hap);
  EXPECT_NE(hap.find("5a3c9e17-2b84-4f6d-a0c1-7d93e4b2f658"), std::string::npos);
}

TEST_F(SablonInfo, SymbolsAreTheValuesOfSablonsEntries) {
  struct Case {
    const char* symbol;
    std::int32_t value;
  };
  const Case cases[] = {
      {"ATM_SYNCHRONIZED", 3},     {"atm_synchronized", FGE_BAD_ARGUMENT}, {"GreenFollowedByRed", 3},
      {"BlueFollowedByGreen", 1},  {"FG_COL24", 2},                      {"FG_GRAY", FGE_BAD_ARGUMENT},
      {"NOT_PULSEGEN3", 9},        {"PULSEGEN2", 2},                     {"MONO16", 6},
      {"TRGINSRC_7", 7},           {"FG_APPLY", 1},                      {"LUT_TYPE_PROCESSING", 3},
      {"FG_GENERATOR", FGE_BAD_ARGUMENT}, {"MONO10_PACKED", FGE_BAD_ARGUMENT}, {"MONO12", 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(symbol(c.symbol), c.value) << c.symbol;
  }
  EXPECT_EQ(exports.info(0x1100, 0, 0, nullptr, nullptr), FGE_BAD_ARGUMENT);
}

// --- Status -------------------------------------------------------------------------

TEST_F(SablonTables, FillLevelIsFullOnOverflowAndTheBuffersElse) {
  struct Case {
    std::uint32_t overflow;
    std::uint32_t level;
    std::uint32_t fill;
    std::uint32_t extendedOwnBits;
  };
  // Bit 5 the overflow, bits 6 and 7 the class of the fill level. Only an
  // overflow of exactly 1 fills the buffer; the flag goes into the word as
  // read, so a 2 lands on bit 6.
  const Case cases[] = {
      {1, 10, 100, 0xE0}, {2, 24, 24, 0x40}, {0, 25, 25, 0x40}, {0, 49, 49, 0x40},
      {0, 50, 50, 0x80},  {0, 74, 74, 0x80}, {0, 75, 75, 0xC0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    start();
    for (std::int32_t port = 0; port < 2; ++port) {
      preset(processName(port, "Overflow_OverflowOccurred"), static_cast<std::uint32_t>(port), c.overflow);
      preset(processName(port, "Buffer_0_DRAM_A_0_FillLevel"), static_cast<std::uint32_t>(port), c.level);
      EXPECT_EQ(applet->get(id::FG_FILLLEVEL, port), c.fill);
      EXPECT_EQ(applet->get(id::FG_CAMSTATUS_EXTENDED, port) & 0xE0u, c.extendedOwnBits);
    }
  }
}

TEST_F(SablonTables, StatusWordsAndTheirFailures) {
  start();
  // velmsdk5's own word with every bit set, no overflow, an empty buffer:
  // the applet's three bits replace velmsdk5's.
  ASSERT_EQ(velmsim_presetValueById(id::FG_CAMSTATUS_EXTENDED, 1, 0xFFFFFFFF), 0);
  preset(processName(1, "Overflow_OverflowOccurred"), 1, 0);
  preset(processName(1, "Buffer_0_DRAM_A_0_FillLevel"), 1, 0);
  EXPECT_EQ(applet->get(id::FG_CAMSTATUS_EXTENDED, 1), 0xFFFFFF1Fu);
  EXPECT_EQ(applet->get(id::FG_CAMSTATUS, 1), 1u);
  // A failed level read gives its code and leaves the caller's memory.
  std::uint32_t value = 0;
  preset(processName(0, "Overflow_OverflowOccurred"), 0, 0);
  failOnce(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, processName(0, "Buffer_0_DRAM_A_0_FillLevel"));
  EXPECT_EQ(applet->get(id::FG_FILLLEVEL, 0, value), injectedStatus);
  EXPECT_EQ(value, 0xDEADBEEFu);
  // Read-only, velmsdk5's own and unknown ids.
  EXPECT_EQ(applet->set(id::FG_NR_OF_DMAS, 1, 0), FGE_UNAVAILABLE);
  EXPECT_EQ(applet->set(id::FG_FILLLEVEL, 1, 0), FGE_UNAVAILABLE);
  EXPECT_EQ(applet->get(300001, 0, value), FGE_BAD_ARGUMENT);
  EXPECT_EQ(applet->get(id::FG_TIMEOUT, 2, value), FGE_BAD_ARGUMENT);
  char hap[PARAM_HAP_FILE_BUFFER_SIZE] = {};
  EXPECT_EQ(applet->started().exports().getParameterWithType(applet->started().handle(), id::FG_HAP_FILE, hap, 1,
                                                             PARAM_TYPE_UINT32),
            FGE_OK);
  EXPECT_STREQ(hap, "Sablon.hap");
}

}  // namespace
}  // namespace velm::test
