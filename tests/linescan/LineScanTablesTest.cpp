// What the three line-scan applets publish, through their exports: the 38
// parameters and their texts, the design-parameter and register lookups of
// the start-up, the register and design-parameter blocks and the event masks
// of an image, the tree of every port, and Info.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/linescan/LineScanSupport.h"
#include "velm/ParameterNode.h"

namespace velm::test {
namespace {

struct RegistryRow {
  const char* name;
  std::int32_t id;
};

// The 38 parameters in index order, the same in every applet.
const RegistryRow registry[] = {
    {"FG_TIMEOUT", 600},         {"FG_APPLET_VERSION", 24020},  {"FG_APPLET_REVISION", 24030},
    {"FG_APPLET_ID", 24010},     {"FG_HAP_FILE", 24108},        {"FG_DMASTATUS", 24092},
    {"FG_CAMSTATUS", 2000},      {"FG_CAMSTATUS_EXTENDED", 2050}, {"FG_TRANSFER_LEN", 5210},
    {"FG_NR_OF_PROCESSES", 3070}, {"FG_NR_OF_DMAS", 3050},      {"FG_NR_OF_CAMS", 3060},
    {"FG_DMA_PORT", 3080},       {"FG_CAM_PORT", 3090},         {"FG_APC_STOP_TIMEOUT", 601},
    {"FG_GBE_CAMTYPE", 11011},   {"FG_WIDTH", 100},             {"FG_HEIGHT", 200},
    {"FG_XOFFSET", 300},         {"FG_YOFFSET", 400},           {"FG_FILLLEVEL", 110086},
    {"FG_OVERFLOW", 110087},     {"FG_FORMAT", 700},            {"FG_BITALIGNMENT", 4010},
    {"FG_PIXELDEPTH", 4000},     {"FG_GEN_ENABLE", 30099},      {"FG_GEN_START", 30113},
    {"FG_GEN_WIDTH", 30102},     {"FG_GEN_HEIGHT", 30104},      {"FG_GEN_LINE_GAP", 30105},
    {"FG_GEN_FREQ", 30106},      {"FG_GEN_ACCURACY", 30107},    {"FG_GEN_ROLL", 30112},
    {"FG_GEN_ACTIVE", 30101},    {"FG_GEN_PASSIVE", 30100},     {"FG_GEN_LINE_WIDTH", 30103},
    {"FG_DIGIO_INPUT", 14010},   {"FG_DIGIO_OUTPUT", 14020},
};

using LineScanTables = LineScanTest;

TEST_F(LineScanTables, EveryAppletPublishesTheSameThirtyEightParametersInIndexOrder) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  for (const LineScanProfile& profile : lineScanProfiles) {
    SCOPED_TRACE(profile.name);
    AppletSession& session = start(profile).started();
    const AppletExports& call = session.exports();
    VelmAppletObject** handle = session.handle();
    ASSERT_EQ(call.getNrOfParameter(handle), 38);
    for (std::int32_t index = 0; index < 38; ++index) {
      const RegistryRow& row = registry[index];
      EXPECT_STREQ(call.getParameterName(handle, index), row.name) << index;
      EXPECT_EQ(call.getParameterId(handle, index), row.id) << row.name;
      EXPECT_EQ(call.getParameterIdByName(handle, row.name), row.id) << row.name;
    }
    EXPECT_EQ(call.getParameterName(handle, 38), nullptr);
    EXPECT_EQ(session.lastError(), FGE_BAD_ARGUMENT);
    for (const char* absent : {"FG_MEDIAN", "FG_LUT_TYPE", "FG_TRIGGERSTATE"}) {
      EXPECT_EQ(call.getParameterIdByName(handle, absent), FGE_BAD_ARGUMENT) << absent;
    }
  }
}

// The description query writes the text over the name the buffer holds.
TEST_F(LineScanTables, TheDigitalLinesDescribeThemselvesAndTheOthersKeepTheirTexts) {
  struct Case {
    const char* name;
    std::int32_t status;
    const char* text;
  };
  const Case cases[] = {
      {"FG_DIGIO_INPUT", FGE_OK, "Information about the digital input signals at the trigger board."},
      {"FG_DIGIO_OUTPUT", FGE_OK, "Select a value to be mapped to the digital outputs at the trigger board."},
      {"FG_GEN_WIDTH", FGE_OK, ""},
      {"FG_OVERFLOW", FGE_OK, "Fill level of the buffers."},
      {"FG_WIDTH", FGE_OK, "Image width of the acquisition ROI."},
      {"FG_MEDIAN", FGE_BAD_ARGUMENT, "FG_MEDIAN"},
  };
  for (const LineScanProfile& profile : lineScanProfiles) {
    AppletSession& session = start(profile).started();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(profile.name) + " " + c.name);
      std::string text;
      EXPECT_EQ(describeParameter(session, c.name, 2, text), c.status);
      EXPECT_EQ(text, c.text);
    }
  }
}

// The 48 design parameters, then the 32 registers (cleared in their lookup
// order); the same in the three libraries.
TEST_F(LineScanTables, EveryAppletLooksUpTheSameEightyNamesInOrder) {
  std::vector<std::string> umbrelNames;
  for (const LineScanProfile& profile : lineScanProfiles) {
    SCOPED_TRACE(profile.name);
    velmsim_reset();
    applet.reset();
    applet = std::make_unique<StartedApplet>(profile.path, 0);
    std::vector<std::string> names;
    for (const VelmsimCall& lookup : callsOf(VELMSIM_FN_GET_PARAMETER_ID_BY_NAME)) {
      names.push_back(lookup.name);
      EXPECT_NE(lookup.id, 0) << lookup.name << " is unknown to the image";
    }
    const std::vector<VelmsimCall> clears = callsOf(VELMSIM_FN_WRITE_BOARD_REGISTER);
    ASSERT_GE(clears.size(), 32u);
    for (std::size_t i = 0; i < 32; ++i) {
      names.push_back(clears[i].name);
      EXPECT_EQ(clears[i].value, 0u) << clears[i].name;
    }
    ASSERT_EQ(names.size(), 80u);
    EXPECT_EQ(names[0], "Device1_Process0_Cam_PixelFormat");
    EXPECT_EQ(names[7], "Device1_Process3_Buffer_XLength");
    EXPECT_EQ(names[8], "Device1_Process0_Buffer_YLength");
    EXPECT_EQ(names[9], "Device1_Process0_Split_ImageHeight");
    EXPECT_EQ(names[15], "Device1_Process3_Split_ImageHeight");
    EXPECT_EQ(names[16], "Device1_Process0_Buffer_XOffset");
    EXPECT_EQ(names[31], "Device1_Process3_Buffer_Overflow");
    EXPECT_EQ(names[32], "Device1_Process0_StatusIn0_Status");
    EXPECT_EQ(names[33], "Device1_Process0_StatusIn1_Status");
    EXPECT_EQ(names[40], "Device1_Process0_StatusOut0_Mode");
    EXPECT_EQ(names[47], "Device1_Process3_StatusOut1_Mode");
    EXPECT_EQ(names[48], "CamGenEnable0");
    EXPECT_EQ(names[48 + 9], "CamGenLineWidth0");
    EXPECT_EQ(names[48 + 20], "CamGenActive0");
    EXPECT_EQ(names[48 + 21], "CamGenPassive0");
    EXPECT_EQ(names[79], "CamGenRoll3");
    if (umbrelNames.empty()) {
      umbrelNames = names;
    } else {
      EXPECT_EQ(names, umbrelNames);
    }
  }
}

// Registers of 32, 33 and 64 bits, events of kinds 1, 2 and 1, two design
// parameters.
constexpr const char* blocksImage =
    "VELMHAP 1\n"
    "register Word 0x10 32 rw\n"
    "register Wide 0x14 33 ro\n"
    "register Long 0x20 64 rw\n"
    "event 0 E0 1\n"
    "event 1 E1 2\n"
    "event 2 E2 1\n"
    "category Outer name=Device1_Outer\n"
    "param 17 Gain int32 category=Outer\n"
    "param 18 Zeta uint32 category=Outer\n"
    "end 3 3 2\n";

// The applet started from that image (as <Name>.hap) in a directory of its
// own, from a copy of its library with an inspect.conf beside it that
// switches both design parameters on.
std::unique_ptr<AppletSession> startWithBlocks(const LineScanProfile& profile, const TemporaryDirectory& directory) {
  const std::string name = profile.name;
  writeWholeFile(directory.path() + "/" + name + ".hap", blocksImage);
  writeWholeFile(directory.path() + "/inspect.conf", "[" + name + "]\nZeta = yes\nGain = TRUE\n");
  const std::string library = directory.path() + "/" + std::filesystem::path(profile.path).filename().string();
  std::filesystem::copy_file(profile.path, library);
  ScopedEnvironment force("__VELM_FORCE_EXTERNAL_HAP", "");
  ScopedWorkingDirectory here(directory.path());
  return std::make_unique<AppletSession>(library, 1);
}

TEST_F(LineScanTables, RegistersAndDesignParametersFollowAndComeFirstInTheTree) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", "1");
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  for (const LineScanProfile& profile : lineScanProfiles) {
    SCOPED_TRACE(profile.name);
    TemporaryDirectory directory;
    const std::unique_ptr<AppletSession> session = startWithBlocks(profile, directory);
    ASSERT_NE(session->object(), nullptr);
    const AppletExports& exports = session->exports();
    VelmAppletObject** handle = session->handle();

    // 38 + 3 registers + 2 design parameters.
    ASSERT_EQ(exports.getNrOfParameter(handle), 43);
    std::vector<std::string> names;
    for (std::int32_t index = 38; index < 43; ++index) {
      names.emplace_back(exports.getParameterName(handle, index));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"DRA_Word", "DRA_Wide", "DRA_Long", "DKELA_Gain", "DKELA_Zeta"}));
    EXPECT_EQ(exports.getParameterIdByName(handle, "DRA_Word"), 1000016);

    // Kind 1 only, each on the bit of its position.
    EXPECT_EQ(exports.getEventMask(handle, "E0"), 1u);
    EXPECT_EQ(exports.getEventMask(handle, "E1"), 0u);
    EXPECT_EQ(exports.getEventMask(handle, "E2"), 4u);
    EXPECT_STREQ(exports.getEventName(handle, 4), "E2");
    EXPECT_EQ(exports.getEventName(handle, 2), nullptr);

    struct Register {
      std::int32_t type;
      std::uint64_t max;
      std::int32_t access;
    };
    const Register registers[] = {{PARAM_NODE_UINT, 4294967295u, 7},
                                  {PARAM_NODE_INT64, 8589934591u, 1},
                                  {PARAM_NODE_INT64, 9223372036854775807u, 7}};
    for (std::int32_t port = 0; port < 4; ++port) {
      SCOPED_TRACE(port);
      const ParameterNode* root = exports.getParameterInfo(handle, port);
      ASSERT_NE(root, nullptr);
      EXPECT_EQ(rootChain(root),
                (std::vector<std::string>{"Direct Kel Access", "Direct Register Access", "Miscellaneous",
                                          "Camera Simulator", "Output Format", "Digital I/O", "ROI", "Camera"}));
      const ParameterNode* block = root->next;
      ASSERT_EQ(block->category.childCount, 3);
      for (int i = 0; i < 3; ++i) {
        const ParameterNode* node = block->category.children[i];
        EXPECT_EQ(node->type, registers[i].type);
        EXPECT_EQ(node->access, registers[i].access);
        const std::uint64_t max = node->type == PARAM_NODE_UINT ? node->uintRange.max
                                                                 : static_cast<std::uint64_t>(node->int64Range.max);
        EXPECT_EQ(max, registers[i].max);
      }
    }
  }
}

const ParameterNode& childAt(const ParameterNode* category, int index) {
  EXPECT_LT(index, category->category.childCount);
  return *category->category.children[index];
}

struct EntryRow {
  std::string name;
  std::int32_t value;
  std::string symbol;
  bool operator==(const EntryRow&) const = default;
};

std::vector<EntryRow> entriesOf(const ParameterNode& node) {
  std::vector<EntryRow> entries;
  for (std::int32_t i = 0; i < node.enumeration.entryCount; ++i) {
    entries.push_back({node.enumeration.entryNames[i], node.enumeration.entryValues[i], node.enumeration.entryTexts[i]});
  }
  return entries;
}

const std::vector<EntryRow> monoFormats = {
    {"Mono 8bit", 0, "MONO8"},           {"Mono 8bit signed", 1, "MONO8_SIGNED"}, {"Mono 10bit", 2, "MONO10"},
    {"Mono 10bit packed", 3, "MONO10_PACKED"}, {"Mono 12bit", 4, "MONO12"},    {"Mono 12bit packed", 5, "MONO12_PACKED"},
    {"Mono 14bit", 7, "MONO14"},         {"Mono 16bit", 6, "MONO16"}};

TEST_F(LineScanTables, EveryPortHasTheSixCategoriesAndThirtyOneNodes) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  struct Expected {
    const LineScanProfile& profile;
    std::vector<EntryRow> cameraFormats;
    std::vector<EntryRow> outputFormats;
  };
  const Expected expected[] = {
      {umbrel, monoFormats, {{"Gray 8bit", 3, "FG_GRAY"}}},
      {varnot, monoFormats, {{"Gray 16bit", 1, "FG_GRAY16"}}},
      {wendal,
       {{"RGB 8bit packed", 0, "RGB8_PACKED"},
        {"BGR 8bit packed", 1, "BGR8_PACKED"},
        {"RGBA 8bit packed", 2, "RGBA8_PACKED"},
        {"BGRA 8bit packed", 3, "BGRA8_PACKED"}},
       {{"Color 24bit", 2, "FG_COL24"}}},
  };
  // The seven parameters velmsdk5 answers have no node anywhere.
  const std::int32_t withoutNode[] = {601, 3050, 3060, 3070, 3080, 3090, 5210};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.profile.name);
    AppletSession& session = start(e.profile).started();
    for (std::int32_t port = 0; port < 4; ++port) {
      SCOPED_TRACE(port);
      const ParameterNode* root = session.exports().getParameterInfo(session.handle(), port);
      ASSERT_NE(root, nullptr);
      EXPECT_EQ(rootChain(root), (std::vector<std::string>{"Miscellaneous", "Camera Simulator", "Output Format",
                                                           "Digital I/O", "ROI", "Camera"}));
      std::vector<std::int32_t> counts;
      for (const ParameterNode* category = root; category != nullptr; category = category->next) {
        counts.push_back(category->category.childCount);
      }
      EXPECT_EQ(counts, (std::vector<std::int32_t>{10, 11, 3, 2, 4, 1}));

      const ParameterNode& cameraType = childAt(root->next->next->next->next->next, 0);
      EXPECT_STREQ(cameraType.displayName, "Input Format");
      EXPECT_EQ(entriesOf(cameraType), e.cameraFormats);
      const ParameterNode& format = childAt(root->next->next, 0);
      EXPECT_EQ(format.access, 3);
      EXPECT_EQ(entriesOf(format), e.outputFormats);

      const ParameterNode& input = childAt(root->next->next->next, 0);
      const ParameterNode& output = childAt(root->next->next->next, 1);
      EXPECT_STREQ(input.displayName, "Digital Input");
      EXPECT_EQ(input.id, 14010);
      EXPECT_EQ(input.access, 1);
      EXPECT_EQ(input.uintRange.max, 255u);
      EXPECT_STREQ(output.displayName, "Digital Output");
      EXPECT_EQ(output.id, 14020);
      EXPECT_EQ(output.access, 7);
      EXPECT_EQ(output.uintRange.min, 0u);
      EXPECT_EQ(output.uintRange.max, 3u);
      EXPECT_EQ(output.uintRange.inc, 1u);
      EXPECT_STREQ(output.unit, "");
      EXPECT_EQ(output.port, port);

      const ParameterNode* roi = root->next->next->next->next;
      EXPECT_EQ(childAt(roi, 0).uintRange.max, 16384u);
      EXPECT_EQ(childAt(roi, 0).uintRange.inc, 4u);
      EXPECT_EQ(childAt(roi, 1).uintRange.max, 65535u);
      EXPECT_EQ(childAt(roi, 2).uintRange.max, 16376u);
      EXPECT_EQ(childAt(roi, 3).uintRange.max, 65534u);

      for (const std::int32_t id : withoutNode) {
        for (const ParameterNode* category = root; category != nullptr; category = category->next) {
          EXPECT_EQ(findNode(category, id), nullptr) << id;
        }
      }
    }
    std::uint64_t length = 0;
    ASSERT_EQ(session.exports().getParameterInfoXML(session.handle(), 0, nullptr, &length), FGE_OK);
    std::string xml(length, '\0');
    ASSERT_EQ(session.exports().getParameterInfoXML(session.handle(), 0, xml.data(), &length), FGE_OK);
    EXPECT_NE(xml.find("FG_DIGIO_OUTPUT"), std::string::npos);
    for (const char* name : {"FG_APC_STOP_TIMEOUT", "FG_NR_OF_DMAS", "FG_NR_OF_CAMS", "FG_NR_OF_PROCESSES",
                             "FG_DMA_PORT", "FG_CAM_PORT", "FG_TRANSFER_LEN"}) {
      EXPECT_EQ(xml.find(name), std::string::npos) << name;
    }
  }
}

// --- Info -----------------------------------------------------------------------

// The three libraries stay loaded while the texts they hand out are read.
class LineScanInfo : public ::testing::Test {
 protected:
  struct Answer {
    std::int32_t status;
    const char* text;
    std::uintptr_t value;
  };
  const AppletExports& exportsOf(const LineScanProfile& profile) {
    for (std::size_t i = 0; i < std::size(lineScanProfiles); ++i) {
      if (std::string_view(lineScanProfiles[i].path) == profile.path) {
        return exports[i];
      }
    }
    throw std::runtime_error("not a line-scan profile");
  }
  // The status, with both outputs offered.
  Answer ask(const LineScanProfile& profile, std::int32_t key, std::uint32_t index = 0) {
    void* value = nullptr;
    const char* text = nullptr;
    const std::int32_t status = exportsOf(profile).info(key, index, 0, &value, &text);
    return {status, text, reinterpret_cast<std::uintptr_t>(value)};
  }
  std::int32_t symbol(const LineScanProfile& profile, const char* name) {
    return exportsOf(profile).info(0x1100, 0, 0, const_cast<char*>(name), nullptr);
  }

  const Library libraries[3] = {Library(umbrel.path), Library(varnot.path), Library(wendal.path)};
  const AppletExports exports[3] = {AppletExports(libraries[0]), AppletExports(libraries[1]),
                                    AppletExports(libraries[2])};
};

TEST_F(LineScanInfo, EachAppletAnswersWithItsOwnIdentity) {
  struct Expected {
    const LineScanProfile& profile;
    const char* guid;
    const char* description;
    const char* tags;
    const char* build;
    std::int32_t perDmaCode;
    std::int32_t key350;
  };
  const Expected expected[] = {
      {umbrel, "6b0f3c2e-91d4-4a57-8e2b-3f5a7c19d840",
       "Ravenset with 8 bit image processing for 4 GigE Vision grayscale line scan cameras.",
       "class=standard,family=legacy,type=quad,sensortype=line,color=gray,interface=gige,lag=1",
       "3.0.2.2.20170412.022540", 2, 0},
      {varnot, "c48e1a95-2d7b-4f06-b3c1-8a9e05d6f217",
       "Ravenset with 16 bit image processing for 4 GigE Vision grayscale line scan cameras.",
       "class=standard,family=legacy,type=quad,sensortype=line,color=gray,interface=gige,lag=1",
       "3.0.2.2.20170412.022446", 3, 0},
      {wendal, "1e7d9b40-58a3-4c2f-9d61-e4b20f8a7c35",
       "Ravenset with 8 bit image processing (per color component) for 4 GigE Vision RGB line scan cameras.",
       "class=standard,family=legacy,type=quad,sensortype=line,color=rgb,interface=gige,lag=1",
       "3.0.2.2.20170412.022634", 8, 1},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.profile.name);
    EXPECT_STREQ(ask(e.profile, 0x1050).text, e.profile.name);
    EXPECT_STREQ(ask(e.profile, 0x413).text, e.guid);
    EXPECT_STREQ(ask(e.profile, 0x1000).text, e.description);
    EXPECT_STREQ(ask(e.profile, 0x1010).text, "Ravenset:Line");
    EXPECT_STREQ(ask(e.profile, 0x1020).text, e.tags);
    EXPECT_STREQ(ask(e.profile, 0x1060).text, "3.0.2.2");
    EXPECT_STREQ(ask(e.profile, 0x1070).text, e.build);
    EXPECT_EQ(ask(e.profile, 0x1260, 3).status, e.perDmaCode);
    EXPECT_EQ(ask(e.profile, 0x1260, 4).status, FGE_BAD_ARGUMENT);
    EXPECT_EQ(ask(e.profile, 0x350).status, e.key350);
    EXPECT_EQ(ask(e.profile, 0xb00).status, 0);
    EXPECT_EQ(ask(e.profile, 0x880).status, 3652);
    EXPECT_EQ(ask(e.profile, 0x800).status, 196608);
    EXPECT_EQ(ask(e.profile, 0x1200).status, 4);
    EXPECT_EQ(ask(e.profile, 0x999).status, FGE_NOT_SUPPORTED);
  }
}

TEST_F(LineScanInfo, SymbolsAreTheValuesOfTheAppletsOwnEntries) {
  struct Case {
    const char* symbol;
    std::int32_t umbrel;
    std::int32_t varnot;
    std::int32_t wendal;
  };
  constexpr std::int32_t absent = FGE_BAD_ARGUMENT;
  const Case cases[] = {
      {"MONO16", 6, 6, absent},          {"mono16", absent, absent, absent},   {"MONO8", 0, 0, absent},
      {"MONO14", 7, 7, absent},          {"RGBA8_PACKED", absent, absent, 2},  {"BGRA8_PACKED", absent, absent, 3},
      {"FG_GRAY", 3, absent, absent},    {"FG_GRAY16", absent, 1, absent},     {"FG_COL24", absent, absent, 2},
      {"FG_LEFT_ALIGNED", 1, 1, 1},      {"FG_GENERATOR", 1, 1, 1},            {"FG_OFF", 0, 0, 0},
      {"FG_APPLY", absent, absent, absent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    EXPECT_EQ(symbol(umbrel, c.symbol), c.umbrel);
    EXPECT_EQ(symbol(varnot, c.symbol), c.varnot);
    EXPECT_EQ(symbol(wendal, c.symbol), c.wendal);
  }
}

// Each its own 32 x 32 icon, and the image linked into it, the bytes of
// <Name>.hap beside the library; all sizes are the linked bytes'.
TEST_F(LineScanInfo, IconAndImageAreEachAppletsOwn) {
  std::vector<std::vector<char>> icons;
  std::vector<std::vector<char>> images;
  for (const LineScanProfile& profile : lineScanProfiles) {
    SCOPED_TRACE(profile.name);
    const Answer icon = ask(profile, 0x411);
    ASSERT_EQ(icon.status, FGE_OK);
    ASSERT_EQ(icon.value, 4196u);
    icons.emplace_back(icon.text, icon.text + 4196);
    EXPECT_EQ(std::string(icon.text + 12, 4), "IHDR");

    const std::filesystem::path hap =
        std::filesystem::path(profile.path).parent_path() / (std::string(profile.name) + ".hap");
    const std::string expected = readWholeFile(hap.string());
    const Answer image = ask(profile, 0x412);
    ASSERT_EQ(image.status, FGE_OK);
    ASSERT_EQ(image.value, expected.size());
    EXPECT_EQ(std::string(image.text, expected.size()), expected);
    images.emplace_back(image.text, image.text + expected.size());
  }
  EXPECT_NE(icons[0], icons[1]);
  EXPECT_NE(icons[0], icons[2]);
  EXPECT_NE(icons[1], icons[2]);
  EXPECT_NE(images[0], images[1]);
  EXPECT_NE(images[1], images[2]);
}

}  // namespace
}  // namespace velm::test
