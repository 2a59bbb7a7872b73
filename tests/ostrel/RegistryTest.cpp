/*
 * Checks how buildParameterRegistry combines Ostrel's parameter table, a port count and an event
 * schedule with FakeRegistrySources and a case-sensitive ConfigKeyStore into RegistryMaps. Each
 * test sets registers, design ids, the environment switch or an SDK tree on the fake, builds, then
 * reads the name list, the id maps, the DMA map, the descriptions or the keys the walk wrote. The
 * indices are dense: the 93 table names come first, then any DRA_ register names, then DKELA_
 * design names. It also covers queryDescription and isSwitchedOn.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "RegistrySupport.h"
#include "applets/common/DescriptionQuery.h"
#include "applets/common/ParameterRegistry.h"
#include "applets/family/areascan/AreaScanEvents.h"
#include "applets/ostrel/OstrelParameters.h"
#include "framework/ConfigKeyStore.h"
#include "velm/errors.h"

namespace {

using velm::ConfigKeyStore;
using velm::kit::RegistryMaps;
using velm::testing::FakeRegistrySources;
using velm::testing::sdkNode;
using velm::testing::setChildren;

// Each test gets a fresh key store and fake sources, so values set by one test never reach
// another.
class OstrelRegistry : public ::testing::Test {
 protected:
  // With case-sensitive section names, "ostrel::Other" in one test is a different section from
  // "Ostrel" and is never looked at.
  OstrelRegistry() { keys.setCaseSensitive(true); }

  // Builds with the full Ostrel table, four ports and the area-scan event schedule;
  // directRegisterAccess decides whether the fake's registers become DRA_ names.
  RegistryMaps build(bool directRegisterAccess = false) {
    const velm::kit::RegistryLayout layout{
        .parameters = velm::ostrel::parameterTable, .portCount = 4, .eventSchedule = velm::areascan::eventSchedule};
    return velm::kit::buildParameterRegistry(
        layout, {.keys = keys, .baseName = "Ostrel", .directRegisterAccess = directRegisterAccess}, sources);
  }

  // Returns the names from index first to the end; with first = 93 that is only what follows the
  // table, that is, the register and design names.
  std::vector<std::string> namesFrom(const RegistryMaps& maps, std::int32_t first) {
    std::vector<std::string> names;
    for (std::size_t index = static_cast<std::size_t>(first); index < maps.paramNameByIndex.size(); ++index) {
      names.push_back(maps.paramNameByIndex[index]);
    }
    return names;
  }

  // The store that buildParameterRegistry reads the "Ostrel::" switches from and that the SDK tree
  // walk writes into.
  ConfigKeyStore keys{true, false};
  FakeRegistrySources sources;
};

// With no registers, keys or tree, only the table's 93 names exist, each with its own id from the
// table.
TEST_F(OstrelRegistry, PlainStartHasTheNinetyThreeNamesInTableOrder) {
  const RegistryMaps maps = build();

  ASSERT_EQ(maps.paramNameByIndex.size(), 93u);
  const std::vector<std::pair<std::int32_t, std::string>> expected = {{0, "FG_TIMEOUT"},
                                                                      {16, "FG_WIDTH"},
                                                                      {53, "FG_TRIGGERIN_DEBOUNCE"},
                                                                      {54, "FG_DIGIO_INPUT"},
                                                                      {82, "FG_CAMERA_ACTION_COMMAND_SOURCE"},
                                                                      {92, "FG_DIGIO_OUTPUT"}};
  for (const auto& [index, name] : expected) {
    EXPECT_EQ(maps.paramNameByIndex.at(index), name) << index;
  }
  EXPECT_EQ(maps.paramIdByName.size(), 93u);
  EXPECT_EQ(maps.paramIdByName.at("FG_TIMEOUT"), 600);
  EXPECT_EQ(maps.paramIdByName.at("FG_TRIGGERIN_DEBOUNCE"), 300204);
  EXPECT_EQ(maps.paramIdByName.at("FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR"), 300249);
  EXPECT_EQ(maps.paramIdByName.at("FG_DIGIO_OUTPUT"), 14020);
  EXPECT_TRUE(maps.dkelaIdByName.empty());
  // Four ports give four DMA channels, each mapped to the port of the same number.
  EXPECT_EQ(maps.dmaToPort, (std::map<std::int32_t, std::int32_t>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
}

// Register names go after the table in register order, and the design parameter after them, even
// though it was set first.
TEST_F(OstrelRegistry, RegistersFollowTheFgNamesAndDesignParametersFollowTheRegisters) {
  sources.registers = {{"CamGenWidth0", 0x100}, {"TrgOut", 0x2A0}, {"Lut", 0x0}};
  keys.setValue("Ostrel::Gain", "on");
  sources.designIds = {{"Gain", 7}};

  const RegistryMaps maps = build(true);

  EXPECT_EQ(namesFrom(maps, 93), (std::vector<std::string>{"DRA_CamGenWidth0", "DRA_TrgOut", "DRA_Lut", "DKELA_Gain"}));
  // A register's id is 1000000 plus its address: 0x100 is 256, giving 1000256; 0x2A0 is 672,
  // giving 1000672.
  EXPECT_EQ(maps.paramIdByName.at("DRA_CamGenWidth0"), 1000256);
  EXPECT_EQ(maps.paramIdByName.at("DRA_TrgOut"), 1000672);
  EXPECT_EQ(maps.paramIdByName.at("DRA_Lut"), 1000000);
  // A design parameter's id is 2000000 plus the SDK's id: 7 gives 2000007.
  EXPECT_EQ(maps.dkelaIdByName, (std::map<std::string, std::int32_t>{{"DKELA_Gain", 2000007}}));
  // A design parameter is counted and named, but its id only travels through the tree.
  EXPECT_FALSE(maps.paramIdByName.contains("DKELA_Gain"));
}

// Without direct register access the registers add no names, so the design parameter takes index
// 93 directly.
TEST_F(OstrelRegistry, RegistersStayOutWhileDirectRegisterAccessIsOff) {
  sources.registers = {{"TrgOut", 0x2A0}};
  keys.setValue("Ostrel::Gain", "1");
  sources.designIds = {{"Gain", 7}};

  const RegistryMaps maps = build(false);

  EXPECT_EQ(namesFrom(maps, 93), (std::vector<std::string>{"DKELA_Gain"}));
  EXPECT_FALSE(maps.paramIdByName.contains("DRA_TrgOut"));
}

// The unnamed register and the one with an empty name are dropped, as are addresses of 1000000 and
// above. The index list keeps both registers named First, so no index is left empty.
TEST_F(OstrelRegistry, UnusableRegistersAreSkippedAndTheIndicesStayDense) {
  sources.registers = {{"First", 10},        {nullptr, 20},        {"", 30},     {"AtRangeEnd", 999999},
                       {"TooHigh", 1000000}, {"Far", 0xFFFFFFF0u}, {"First", 40}};

  const RegistryMaps maps = build(true);

  EXPECT_EQ(namesFrom(maps, 93), (std::vector<std::string>{"DRA_First", "DRA_AtRangeEnd", "DRA_First"}));
  // Of two registers of one name the later one's id stays.
  EXPECT_EQ(maps.paramIdByName.at("DRA_First"), 1000040);
  // 999999 is the highest address kept, which gives the highest register id, 1999999.
  EXPECT_EQ(maps.paramIdByName.at("DRA_AtRangeEnd"), 1999999);
  EXPECT_FALSE(maps.paramIdByName.contains("DRA_TooHigh"));
  EXPECT_FALSE(maps.paramIdByName.contains("DRA_Far"));
}

// A section value switches a design parameter on only when it is a switch word in any case;
// padding, other words or an empty value leave it out.
TEST_F(OstrelRegistry, SectionValuesSwitchDesignParametersOnOrNot) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"YES", true},  {"True", true},     {"on", true},  {"1", true},  {"yes ", false},
      {" on", false}, {"enabled", false}, {"no", false}, {"0", false}, {"", false}};
  for (const auto& [value, published] : cases) {
    // A fresh store for each case, so the value from the case before cannot stay in the section.
    ConfigKeyStore fresh(true, true);
    fresh.setValue("Ostrel::Gain", value);
    sources.designIds = {{"Gain", 12}};
    const RegistryMaps maps = velm::kit::buildParameterRegistry(
        {.parameters = velm::ostrel::parameterTable, .portCount = 4, .eventSchedule = {}},
        {.keys = fresh, .baseName = "Ostrel", .directRegisterAccess = false}, sources);
    EXPECT_EQ(maps.dkelaIdByName.contains("DKELA_Gain"), published) << '"' << value << '"';
    // The one published name adds a 94th index to the 93 table names.
    EXPECT_EQ(maps.paramNameByIndex.size(), published ? 94u : 93u) << '"' << value << '"';
  }
}

// Names with no SDK id (Missing answers 0), a negative id, or an id too large are left out. Huge
// is dropped because 2147483000 plus 2000000 is more than the 32-bit maximum.
TEST_F(OstrelRegistry, DesignParametersTakeIndicesInByteOrderAndUnknownNamesGiveWay) {
  for (const char* key : {"alpha", "Zeta", "Missing", "Negative", "Beta", "Huge"}) {
    keys.setValue(std::string("Ostrel::") + key, "yes");
  }
  keys.setValue("ostrel::Other", "yes");  // another section: names compare with case
  sources.designIds = {{"alpha", 3}, {"Zeta", 4}, {"Negative", -12}, {"Beta", 5}, {"Huge", 2147483000}, {"Other", 9}};

  const RegistryMaps maps = build();

  // Byte order puts uppercase letters before lowercase ones, so Beta and Zeta come before alpha.
  EXPECT_EQ(namesFrom(maps, 93), (std::vector<std::string>{"DKELA_Beta", "DKELA_Zeta", "DKELA_alpha"}));
  EXPECT_EQ(maps.dkelaIdByName, (std::map<std::string, std::int32_t>{
                                    {"DKELA_Beta", 2000005}, {"DKELA_Zeta", 2000004}, {"DKELA_alpha", 2000003}}));
  // Every name is asked once; the index pass reuses the answer.
  EXPECT_EQ(sources.idRequests,
            (std::map<std::string, int>{
                {"Beta", 1}, {"Huge", 1}, {"Missing", 1}, {"Negative", 1}, {"Zeta", 1}, {"alpha", 1}}));
}

// The walk of the SDK tree starts only when the environment switch holds a switch word; an unset
// switch counts as off. Each name the walk finds is written into the section as "On", and that
// overrides the value already there.
TEST_F(OstrelRegistry, EnvironmentSwitchStartsTheWalkOfTheSdkTreeOnlyForItsWords) {
  ParameterNode gain = sdkNode(PARAM_NODE_INT, "Gain");
  ParameterNode root = sdkNode(PARAM_NODE_CATEGORY, "Root");
  std::vector<ParameterNode*> children{&gain};
  setChildren(root, children);

  const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
      {"TRUE", true},  {"On", true}, {"1", true},   {"yes", true}, {" yes", false},
      {"yes ", false}, {"0", false}, {"no", false}, {"", false},   {std::nullopt, false}};
  for (const auto& [value, walked] : cases) {
    ConfigKeyStore fresh(true, true);
    fresh.setValue("Ostrel::Gain", "no");
    sources.dkelaSwitch = value;
    sources.tree = &root;
    sources.designIds = {{"Gain", 21}};
    const RegistryMaps maps = velm::kit::buildParameterRegistry(
        {.parameters = velm::ostrel::parameterTable, .portCount = 4, .eventSchedule = {}},
        {.keys = fresh, .baseName = "Ostrel", .directRegisterAccess = false}, sources);
    // The walk turns inspect.conf's "no" into "On", which publishes the name.
    EXPECT_EQ(fresh.lookupValue("Ostrel::Gain"), walked ? "On" : "no") << value.value_or("(unset)");
    EXPECT_EQ(maps.dkelaIdByName.contains("DKELA_Gain"), walked) << value.value_or("(unset)");
  }
}

// The walk records uint, enum, string, double, int64, int and type-12 nodes. It skips int arrays,
// type-8 and type-13 nodes, nameless leaves and null children. It still goes down into a nameless
// category, and it ends on a child that leads back to the root and on a sibling that points to
// itself.
TEST_F(OstrelRegistry, TreeWalkTakesTheRecordedKindsAndSurvivesCyclesAndNamelessNodes) {
  ParameterNode uintNode = sdkNode(PARAM_NODE_UINT, "U");
  ParameterNode enumNode = sdkNode(PARAM_NODE_ENUM, "E");
  ParameterNode stringNode = sdkNode(PARAM_NODE_STRING, "S");
  ParameterNode doubleNode = sdkNode(PARAM_NODE_DOUBLE, "D");
  ParameterNode int64Node = sdkNode(PARAM_NODE_INT64, "L");
  ParameterNode intNode = sdkNode(PARAM_NODE_INT, "I");
  ParameterNode type12Node = sdkNode(PARAM_NODE_TYPE_12, "T12");
  ParameterNode arrayNode = sdkNode(PARAM_NODE_INT_ARRAY, "A");
  ParameterNode type8Node = sdkNode(PARAM_NODE_TYPE_8, "T8");
  ParameterNode type13Node = sdkNode(PARAM_NODE_TYPE_13, "T13");
  ParameterNode nameless = sdkNode(PARAM_NODE_INT, nullptr);
  ParameterNode deepNode = sdkNode(PARAM_NODE_INT, "Deep");
  ParameterNode nextNode = sdkNode(PARAM_NODE_INT, "InNext");

  ParameterNode root = sdkNode(PARAM_NODE_CATEGORY, "Root");
  ParameterNode sub = sdkNode(PARAM_NODE_CATEGORY, nullptr);
  ParameterNode second = sdkNode(PARAM_NODE_CATEGORY, "Second");
  // The null entry sits between real children; the walk must step past it to reach the
  // sub-category after it.
  std::vector<ParameterNode*> rootChildren{&uintNode, &enumNode,   &stringNode, &doubleNode, &int64Node,
                                           &intNode,  &type12Node, &arrayNode,  &type8Node,  &type13Node,
                                           &nameless, nullptr,     &sub};
  // The sub-category links back to the root, the second root-level category to itself.
  std::vector<ParameterNode*> subChildren{&deepNode, &root};
  std::vector<ParameterNode*> secondChildren{&nextNode};
  setChildren(root, rootChildren);
  setChildren(sub, subChildren);
  setChildren(second, secondChildren);
  // The root's next link brings in a second root-level category; that category's next link points
  // to itself.
  root.next = &second;
  second.next = &second;

  sources.dkelaSwitch = "on";
  sources.tree = &root;
  // The maps are not checked here; the test looks only at the keys the walk wrote.
  build();

  EXPECT_EQ(keys.listSectionNames("Ostrel"),
            (std::set<std::string>{"D", "Deep", "E", "I", "InNext", "L", "S", "T12", "U"}));
}

// The walk adds keys only below a category root; a single leaf as the root writes no keys.
TEST_F(OstrelRegistry, ARootThatIsNoCategoryAddsNothing) {
  ParameterNode lone = sdkNode(PARAM_NODE_INT, "Lone");
  sources.dkelaSwitch = "on";
  sources.tree = &lone;
  build();
  EXPECT_TRUE(keys.listSectionNames("Ostrel").empty());
}

// Descriptions are keyed by name, with one entry for each table parameter.
TEST_F(OstrelRegistry, EveryPortHasTheSameDescriptions) {
  // One map, which every port answers from.
  const RegistryMaps maps = build();
  const auto& texts = maps.paramDescriptions;
  EXPECT_EQ(texts.size(), 93u);
  EXPECT_EQ(texts.at("FG_OVERFLOW"), "Fill level of the buffers.");
  // A parameter with no text still has an entry, holding an empty string.
  EXPECT_EQ(texts.at("FG_GEN_FREQ"), "");
  EXPECT_EQ(texts.at("FG_HAP_FILE"), "The name of the Hardware-Applet (HAP) file on which this Ravenset is based.");
}

// A layout with the first 38 table entries and two ports: the names, descriptions and DMA channels
// follow that layout, not the full table.
TEST_F(OstrelRegistry, LayoutWithTwoPortsKnowsTwoDmaChannels) {
  const RegistryMaps maps = velm::kit::buildParameterRegistry(
      {.parameters = std::span(velm::ostrel::parameterTable).first(38), .portCount = 2, .eventSchedule = {}},
      {.keys = keys, .baseName = "Ostrel", .directRegisterAccess = false}, sources);
  EXPECT_EQ(maps.dmaToPort, (std::map<std::int32_t, std::int32_t>{{0, 0}, {1, 1}}));
  EXPECT_EQ(maps.paramDescriptions.size(), 38u);
  EXPECT_EQ(maps.paramNameByIndex.size(), 38u);
}

// queryDescription reads the name from the buffer and writes the text over it in place. The text
// ends with a zero byte, and the bytes after it keep their old values.
TEST(OstrelDescriptions, QueryWritesTheTextOverTheName) {
  FakeRegistrySources sources;
  ConfigKeyStore keys(true, true);
  const RegistryMaps maps = velm::kit::buildParameterRegistry(
      {.parameters = velm::ostrel::parameterTable, .portCount = 4, .eventSchedule = {}},
      {.keys = keys, .baseName = "Ostrel", .directRegisterAccess = true}, sources);
  const auto& port2 = maps.paramDescriptions;

  std::vector<char> buffer(300, '#');
  std::snprintf(buffer.data(), buffer.size(), "%s", "FG_CAMSTATUS_EXTENDED");
  // 256 is the capacity given; the text is 225 characters, so with its zero byte it fits.
  ASSERT_EQ(velm::kit::queryDescription(port2, buffer.data(), 256), FGE_OK);
  EXPECT_EQ(std::string(buffer.data()),
            "Returns the extended status of the camera. Bit = meaning: 0 = CameraPixelClk, 1 = CameraLval, 2 = "
            "CameraFval, 3 = Camera CC1 Signal, 4 = ExTrg / external trigger, 5 = BufferOverflow, 6 = "
            "BufferStatus-LSB, 7 = BufferStatus-MSB");
  // 225 characters and the zero byte; nothing after it is touched.
  EXPECT_EQ(buffer[224], 'B');
  EXPECT_EQ(buffer[225], '\0');
  EXPECT_EQ(buffer[226], '#');

  // An empty text writes only the zero byte at the start, so the rest of the old name stays.
  char empty[16] = "FG_GEN_FREQ";
  ASSERT_EQ(velm::kit::queryDescription(port2, empty, sizeof empty), FGE_OK);
  EXPECT_EQ(empty[0], '\0');
  EXPECT_EQ(empty[1], 'G');

  // Lookup is case-sensitive and covers only table names. Register and design names, unknown names
  // and the empty name are refused, and the buffer keeps the name.
  for (const char* unknown : {"fg_width", "DRA_TrgOut", "DKELA_Gain", "FG_NOTHING", ""}) {
    char name[32];
    std::snprintf(name, sizeof name, "%s", unknown);
    EXPECT_EQ(velm::kit::queryDescription(port2, name, sizeof name), FGE_BAD_ARGUMENT) << unknown;
    EXPECT_STREQ(name, unknown);
  }
}

// A switch word is yes, true or on in any case, or "1"; padding, abbreviations and "11" do not
// count.
TEST(SwitchWords, WholeWordInAnyCase) {
  for (const char* on : {"yes", "YES", "True", "TRUE", "on", "On", "1"}) {
    EXPECT_TRUE(velm::kit::isSwitchedOn(on)) << on;
  }
  for (const char* off : {" yes", "yes ", "y", "0", "no", "off", "enabled", "", "11"}) {
    EXPECT_FALSE(velm::kit::isSwitchedOn(off)) << off;
  }
}

}  // namespace
