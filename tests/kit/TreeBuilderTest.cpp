// The tree engine of the applet kit, driven directly on a ParameterTree with
// small hand-written rows, a register list and an SDK tree of its own.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "applets/common/TreeBuilder.h"
#include "framework/ParameterTree.h"
#include "tests/support/TreeDump.h"

namespace {

using velm::ParameterTree;
using namespace velm::kit;

// Returns a category's child by index, after checking the category and the index against its child
// count.
ParameterNode* child(const ParameterNode* category, int index) {
  EXPECT_NE(category, nullptr);
  EXPECT_LT(index, category->category.childCount);
  return category->category.children[index];
}

// Collects the display names along a port's root chain, following next from treeRoot. The result
// is empty for a port that has no tree.
std::vector<std::string> rootChain(const ParameterTree& tree, int port) {
  std::vector<std::string> names;
  for (const ParameterNode* node = tree.treeRoot(port); node != nullptr; node = node->next) {
    names.emplace_back(node->displayName);
  }
  return names;
}

// --- the applet's own rows -------------------------------------------------

constexpr EnumEntry modesAll[] = {
    {"Generator", 1, "ATM_GENERATOR"}, {"External", 2, "ATM_EXTERNAL"}, {"Synchronized", 3, "ATM_SYNCHRONIZED"}};
// Port 0's own table, given to the Mode row through entriesOnPort. Ports with no table there get
// modesAll, as the enumeration test shows.
constexpr EnumEntry modesPort0[] = {{"Generator", 1, "ATM_GENERATOR"}};

// "Outer" is listed first but first reached through "Inner".
constexpr TreeCategoryRow fixtureCategories[] = {
    {.name = "Outer"},
    {.name = "Inner", .parent = 0},
    {.name = "Plain"},
    {.name = "Never used"},
};

// The rows do not follow the category order: Count (Plain) comes first, then Rate (Inner), then
// Mode and File (Outer), then Values (Plain). The engine must therefore create each category when
// a row first reaches it. The ranges, units and filters are the values the next tests read back.
constexpr TreeNodeRow fixtureRows[] = {
    {.category = 2,
     .displayName = "Count",
     .name = "FG_COUNT",
     .id = 10,
     .type = PARAM_NODE_UINT,
     .access = 3,
     .level = 2,
     .uintRange = {2, 65534, 2},
     .unit = "pixel"},
    {.category = 1,
     .displayName = "Rate",
     .name = "FG_RATE",
     .id = 20,
     .type = PARAM_NODE_DOUBLE,
     .access = 7,
     .level = 1,
     .doubleRange = {0x1.0p-3, 125.0, 0x1.0p-52},
     .unit = "\xB5s"},
    {.category = 0,
     .displayName = "Mode",
     .name = "FG_MODE",
     .id = 30,
     .type = PARAM_NODE_ENUM,
     .access = 7,
     .level = 1,
     .entries = modesAll,
     .entriesOnPort = {modesPort0}},
    {.category = 0,
     .displayName = "File",
     .name = "FG_FILE",
     .id = 40,
     .type = PARAM_NODE_STRING,
     .access = 1,
     .level = 1,
     .filter = "*.lut"},
    {.category = 2,
     .displayName = "Values",
     .name = "FG_VALUES",
     .id = 50,
     .type = PARAM_NODE_INT_ARRAY,
     .access = 7,
     .level = 1,
     .intArray = {256, 0, 255, 1}},
};

TEST(TreeEngine, CategoriesAreMadeWhenFirstReachedAndNodesEnteredById) {
  ParameterTree tree;
  PortNodeMap nodes;
  // Port 1 is built from the fixture into a fresh tree and map.
  buildPortNodes(tree, 1, fixtureCategories, fixtureRows, nodes);

  // Creation order Plain, Outer (via Inner), so the chain is Outer, Plain;
  // the unused category is never made.
  EXPECT_EQ(rootChain(tree, 1), (std::vector<std::string>{"Outer", "Plain"}));
  // Outer is first on the chain, and Plain follows through next.
  const ParameterNode* outer = tree.treeRoot(1);
  const ParameterNode* plain = outer->next;
  // Outer holds Inner, made when Rate reached it before Mode, and then Mode and File in row order.
  ASSERT_EQ(outer->category.childCount, 3);
  const ParameterNode* inner = child(outer, 0);
  EXPECT_STREQ(inner->displayName, "Inner");
  EXPECT_EQ(inner->depth, 1);
  EXPECT_STREQ(child(outer, 1)->name, "FG_MODE");
  EXPECT_STREQ(child(outer, 2)->name, "FG_FILE");
  EXPECT_STREQ(child(inner, 0)->name, "FG_RATE");
  ASSERT_EQ(plain->category.childCount, 2);
  EXPECT_STREQ(child(plain, 0)->name, "FG_COUNT");
  EXPECT_STREQ(child(plain, 1)->name, "FG_VALUES");
  // Eight nodes: three categories and five parameters. Never used adds none.
  EXPECT_EQ(tree.nodeCount(1), 8u);

  // The map has one entry per row id, and each entry is the very node that sits in the tree.
  ASSERT_EQ(nodes.size(), 5u);
  EXPECT_EQ(nodes.at(10), child(plain, 0));
  EXPECT_EQ(nodes.at(20), child(inner, 0));
  EXPECT_EQ(nodes.at(30), child(outer, 1));
  EXPECT_EQ(nodes.at(40), child(outer, 2));
  EXPECT_EQ(nodes.at(50), child(plain, 1));
}

TEST(TreeEngine, NodesCarryTheirRowsValues) {
  ParameterTree tree;
  PortNodeMap nodes;
  buildPortNodes(tree, 3, fixtureCategories, fixtureRows, nodes);

  const ParameterNode* count = nodes.at(10);
  EXPECT_EQ(count->type, PARAM_NODE_UINT);
  EXPECT_STREQ(count->displayName, "Count");
  EXPECT_EQ(count->access, 3);
  EXPECT_EQ(count->level, 2);
  // Every row node is exported.
  EXPECT_EQ(count->exported, 1);
  EXPECT_EQ(count->id, 10);
  EXPECT_EQ(count->port, 3);
  EXPECT_EQ(count->uintRange.min, 2u);
  EXPECT_EQ(count->uintRange.max, 65534u);
  EXPECT_EQ(count->uintRange.inc, 2u);
  EXPECT_STREQ(count->unit, "pixel");

  const ParameterNode* rate = nodes.at(20);
  EXPECT_EQ(rate->type, PARAM_NODE_DOUBLE);
  // The row's 0x1.0p-3 and 0x1.0p-52 arrive exactly as 0.125 and 2.220446049250313e-16.
  EXPECT_EQ(rate->doubleRange.min, 0.125);
  EXPECT_EQ(rate->doubleRange.max, 125.0);
  EXPECT_EQ(rate->doubleRange.inc, 2.220446049250313e-16);
  EXPECT_STREQ(rate->unit, "\xB5\x73");

  // A row without a unit has the empty unit, not none.
  const ParameterNode* file = nodes.at(40);
  EXPECT_EQ(file->type, PARAM_NODE_STRING);
  // The File row sets no unit, yet its node points at an empty string.
  ASSERT_NE(file->unit, nullptr);
  EXPECT_STREQ(file->unit, "");
  EXPECT_STREQ(file->string.filter, "*.lut");

  const ParameterNode* values = nodes.at(50);
  EXPECT_EQ(values->type, PARAM_NODE_INT_ARRAY);
  // intArray {256, 0, 255, 1} gives 256 elements with limits 0 to 255.
  EXPECT_EQ(values->intArray.elementCount, 256);
  EXPECT_EQ(values->intArray.min, 0);
  EXPECT_EQ(values->intArray.max, 255);
}

TEST(TreeEngine, EnumerationTakesThePortsOwnTable) {
  ParameterTree tree;
  std::map<int, PortNodeMap> nodes;
  for (int port : {0, 2}) {
    // Ports 0 and 2 are built in one tree, each into its own map.
    buildPortNodes(tree, port, fixtureCategories, fixtureRows, nodes[port]);
  }
  const ParameterNode* port0 = nodes[0].at(30);
  // Port 0 finds its own table in entriesOnPort and takes that table's single entry.
  ASSERT_EQ(port0->enumeration.entryCount, 1);
  EXPECT_STREQ(port0->enumeration.entryNames[0], "Generator");
  EXPECT_EQ(port0->enumeration.entryValues[0], 1);
  EXPECT_STREQ(port0->enumeration.entryTexts[0], "ATM_GENERATOR");

  const ParameterNode* port2 = nodes[2].at(30);
  // Port 2 has no table of its own and takes all three entries of modesAll.
  ASSERT_EQ(port2->enumeration.entryCount, 3);
  EXPECT_STREQ(port2->enumeration.entryNames[2], "Synchronized");
  EXPECT_EQ(port2->enumeration.entryValues[2], 3);
  EXPECT_STREQ(port2->enumeration.entryTexts[2], "ATM_SYNCHRONIZED");
  EXPECT_EQ(port2->port, 2);
}

// One enumeration (id 1) in category 0, with the given entries.
constexpr TreeNodeRow enumRow(EnumTable entries) {
  // Only the fields an enumeration needs are set; it is used with a table of one category.
  return {.category = 0,
          .displayName = "E",
          .name = "FG_E",
          .id = 1,
          .type = PARAM_NODE_ENUM,
          .access = 7,
          .level = 1,
          .entries = entries};
}

TEST(TreeEngine, EntryNamesAreCutAt255Characters) {
  static const std::string longName(300, 'x');
  // A 300-character name next to a short one. Only the long name is cut, to its first 255
  // characters; names within the limit and the entry texts stay whole.
  const EnumEntry entries[] = {{longName.c_str(), 5, "LONG"}, {"short", 6, "SHORT"}};
  const TreeCategoryRow categories[] = {{.name = "C"}};
  const TreeNodeRow rows[] = {enumRow(entries)};
  ParameterTree tree;
  PortNodeMap nodes;
  buildPortNodes(tree, 0, categories, rows, nodes);
  const ParameterNode* node = nodes.at(1);
  EXPECT_EQ(std::string(node->enumeration.entryNames[0]), std::string(255, 'x'));
  EXPECT_STREQ(node->enumeration.entryNames[1], "short");
  EXPECT_STREQ(node->enumeration.entryTexts[0], "LONG");
}

// The rows are constant data of the applet library: their texts are not copied
// per port, but a cut entry name is a copy of its own.
TEST(TreeEngine, NodesPointAtTheRowsOwnTexts) {
  ParameterTree tree;
  std::map<int, PortNodeMap> nodes;
  for (int port : {0, 3}) {
    buildPortNodes(tree, port, fixtureCategories, fixtureRows, nodes[port]);
  }
  for (int port : {0, 3}) {
    SCOPED_TRACE(port);
    const ParameterNode* count = nodes[port].at(10);
    // Pointers are compared, not contents: every port's node points at the strings of the constant
    // rows.
    EXPECT_EQ(count->displayName, fixtureRows[0].displayName);
    EXPECT_EQ(count->name, fixtureRows[0].name);
    EXPECT_EQ(count->unit, fixtureRows[0].unit);
    EXPECT_EQ(nodes[port].at(40)->string.filter, fixtureRows[3].filter);
    EXPECT_EQ(tree.treeRoot(port)->displayName, fixtureCategories[0].name);
  }
  // Enumeration names and texts point into the port's own table: modesPort0 for port 0, modesAll
  // for port 3.
  EXPECT_EQ(nodes[0].at(30)->enumeration.entryNames[0], modesPort0[0].displayName);
  EXPECT_EQ(nodes[0].at(30)->enumeration.entryTexts[0], modesPort0[0].symbolName);
  EXPECT_EQ(nodes[3].at(30)->enumeration.entryNames[2], modesAll[2].displayName);
  EXPECT_EQ(nodes[3].at(30)->enumeration.entryTexts[2], modesAll[2].symbolName);

  // 256 characters, one over the limit, is enough to force a copy.
  static const std::string longName(256, 'y');
  const EnumEntry entries[] = {{longName.c_str(), 5, "LONG"}};
  const TreeNodeRow rows[] = {enumRow(entries)};
  PortNodeMap cut;
  buildPortNodes(tree, 1, fixtureCategories, rows, cut);
  // The cut name is a buffer of its own, not the source string.
  EXPECT_NE(cut.at(1)->enumeration.entryNames[0], longName.c_str());
  EXPECT_EQ(std::string(cut.at(1)->enumeration.entryNames[0]), std::string(255, 'y'));
}

// Nodes are entered in any id order (registers and design parameters follow
// the applet's rows); an id entered again keeps its latest node.
TEST(TreeEngine, NodeMapFindsEveryIdWhateverTheOrderItCameIn) {
  // Ids come in no order: 100 is entered twice, and 50 is entered with no node.
  ParameterNode a{}, b{}, c{}, d{}, e{};
  PortNodeMap map;
  map.enter(300, &a);
  map.enter(100, &b);
  map.enter(2000001, &c);
  map.enter(200, &d);
  map.enter(100, &e);
  map.enter(50, nullptr);

  // Five entries: entering 100 a second time replaced b with e rather than adding an entry.
  EXPECT_EQ(map.size(), 5u);
  EXPECT_EQ(map.at(300), &a);
  EXPECT_EQ(map.at(100), &e);
  EXPECT_EQ(map.at(2000001), &c);
  EXPECT_EQ(map.find(200), &d);
  // An id entered with a null node counts as present, yet find returns null for it, just as for a
  // missing id.
  EXPECT_EQ(map.find(50), nullptr);
  EXPECT_EQ(map.count(50), 1u);
  // Ids below, between and above the entered ones, plus a negative id.
  for (int missing : {0, 150, 250, 301, 2000002, -1}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(map.find(missing), nullptr);
    EXPECT_EQ(map.count(missing), 0u);
    EXPECT_THROW(map.at(missing), std::out_of_range);
  }

  // PortNodes keeps one map per port. A port that was never entered, or a negative one, finds
  // nothing.
  PortNodes nodes;
  nodes.enter(2, 100, &a);
  nodes.enter(2, 90, &b);
  EXPECT_EQ(nodes.find(2, 100), &a);
  EXPECT_EQ(nodes.find(2, 90), &b);
  // Port 1 has nothing entered, so an id that exists on port 2 is not found there.
  EXPECT_EQ(nodes.find(1, 100), nullptr);
  EXPECT_EQ(nodes.find(4, 100), nullptr);
  EXPECT_EQ(nodes.find(-1, 100), nullptr);
}

// A list's access reaches the nodes the port has when it is set, also
// those entered after the list was first set, and only on that port.
TEST(TreeEngine, AccessOfAListReachesTheNodesEnteredSince) {
  // 20 is in the list but never entered on port 0, so each call skips it.
  static constexpr std::int32_t ids[] = {30, 10, 20};
  ParameterNode first{};
  ParameterNode later{};
  ParameterNode otherPort{};
  PortNodes nodes;
  nodes.enter(0, 10, &first);
  nodes.enter(1, 30, &otherPort);
  // The access reaches the listed ids on port 0 only; node 30 on port 1 stays at 0.
  nodes.setAccessOfAll(0, ids, 3);
  EXPECT_EQ(first.access, 3);
  EXPECT_EQ(otherPort.access, 0);
  // later is entered after the first call. The second call sets it too, so the ids are looked up
  // again on every call.
  nodes.enter(0, 30, &later);
  nodes.setAccessOfAll(0, ids, 7);
  EXPECT_EQ(first.access, 7);
  EXPECT_EQ(later.access, 7);
  EXPECT_EQ(otherPort.access, 0);
  // Port 1's call leaves port 0's nodes at 7.
  nodes.setAccessOfAll(1, ids, 5);
  EXPECT_EQ(otherPort.access, 5);
  EXPECT_EQ(first.access, 7);
}

// Register nodes that the objects of one image share are looked up where
// they lie: the map answers them as its own, visits them in id order, and
// copies them in once an id is entered at or below their last.
TEST(TreeEngine, NodeMapLooksUpSharedEntriesWhereTheyLie) {
  ParameterNode row{}, first{}, second{}, design{}, late{};
  // Two shared entries, 1000000 and 1000004, in ascending order. The map gets both the entries and
  // the shared_ptr that owns them.
  const auto block = std::make_shared<const std::vector<PortNodeMap::Entry>>(
      std::vector<PortNodeMap::Entry>{{1000000, &first}, {1000004, &second}});
  PortNodeMap map;
  map.enter(100, &row);
  map.share(*block, block);
  // 2000001 is above the shared block's last id, so the shared entries are still looked up where
  // they lie.
  map.enter(2000001, &design);
  const auto visited = [&map] {
    std::vector<std::int32_t> ids;
    map.forEach([&ids](std::int32_t id, const ParameterNode*) { ids.push_back(id); });
    return ids;
  };
  // Four entries: two entered and two shared. 1000002 lies between the shared ids but is absent.
  EXPECT_EQ(map.size(), 4u);
  EXPECT_EQ(map.find(1000000), &first);
  EXPECT_EQ(map.at(1000004), &second);
  EXPECT_EQ(map.count(1000002), 0u);
  EXPECT_EQ(map.find(2000001), &design);
  // forEach visits the entered and the shared ids together, in ascending order.
  EXPECT_EQ(visited(), (std::vector<std::int32_t>{100, 1000000, 1000004, 2000001}));

  // 1000002 is at or below the block's last id, 1000004, so the shared entries are copied in and
  // the new id goes between them. The size grows by one only.
  map.enter(1000002, &late);
  EXPECT_EQ(map.size(), 5u);
  EXPECT_EQ(map.find(1000002), &late);
  EXPECT_EQ(map.find(1000004), &second);
  EXPECT_EQ(visited(), (std::vector<std::int32_t>{100, 1000000, 1000002, 1000004, 2000001}));
}

// Every length of map, with ids before, between and after its entries.
TEST(TreeEngine, NodeMapFindsEveryEntryAndNoOtherInMapsOfEveryLength) {
  ParameterNode nodes[9] = {};
  // Lengths 0 to 9, with ids 10, 20, … up to 10 × length.
  for (std::size_t length = 0; length <= 9; ++length) {
    SCOPED_TRACE(length);
    PortNodeMap map;
    for (std::size_t i = 0; i < length; ++i) {
      map.enter(static_cast<int>(10 * (i + 1)), &nodes[i]);
    }
    for (std::size_t i = 0; i < length; ++i) {
      EXPECT_EQ(map.find(static_cast<int>(10 * (i + 1))), &nodes[i]) << i;
    }
    // -5, 0 and 100 lie outside every map; the odd multiples of 5 fall between or beyond the
    // entries.
    for (int missing : {-5, 0, 5, 15, 25, 35, 45, 55, 65, 75, 85, 95, 100}) {
      EXPECT_EQ(map.find(missing), nullptr) << missing;
      EXPECT_EQ(map.count(missing), 0u) << missing;
    }
  }
}

// A copied image's nodes go in by index; in a map that has entries already
// they are entered one by one, an id there before taking the copy's node.
TEST(TreeEngine, NodeMapTakesACopiedImagesNodesByIndex) {
  ParameterNode copies[4] = {};
  // Each pair is an id and the index of its node in copies. The ids ascend; the indexes do not.
  const PortNodeMap::CopiedEntry byId[] = {{10, 3}, {20, 0}, {30, 2}};
  PortNodeMap empty;
  // An empty map takes all three copied nodes.
  empty.enterCopies(byId, copies);
  EXPECT_EQ(empty.size(), 3u);
  EXPECT_EQ(empty.at(10), &copies[3]);
  EXPECT_EQ(empty.at(20), &copies[0]);
  EXPECT_EQ(empty.at(30), &copies[2]);

  ParameterNode earlier{}, other{};
  PortNodeMap filled;
  filled.enter(20, &earlier);
  filled.enter(25, &other);
  // filled already has ids 20 and 25. Id 20 takes the copy's node and 25 keeps its own, so the map
  // holds four entries, not five.
  filled.enterCopies(byId, copies);
  EXPECT_EQ(filled.size(), 4u);
  EXPECT_EQ(filled.at(10), &copies[3]);
  EXPECT_EQ(filled.at(20), &copies[0]);
  EXPECT_EQ(filled.at(25), &other);
  EXPECT_EQ(filled.at(30), &copies[2]);
}

TEST(TreeEngine, AClosedPortGetsNoNodesAndNoMapEntries) {
  ParameterTree tree;
  // Port 0 is closed before the build, so the build makes no root and no map entries.
  tree.closeTree(0);
  PortNodeMap nodes;
  buildPortNodes(tree, 0, fixtureCategories, fixtureRows, nodes);
  EXPECT_TRUE(nodes.empty());
  EXPECT_EQ(tree.treeRoot(0), nullptr);
}

// --- the library's own definition: laid out once, copied per port ------------

constexpr auto longEntryName = [] {
  // 300 copies of 'z'. The zero-initialised 301st character ends the string. The text is built at
  // compile time so that longEntries can be constexpr.
  std::array<char, 301> text{};
  for (std::size_t i = 0; i < 300; ++i) {
    text[i] = 'z';
  }
  return text;
}();
// The first name is to be cut to 255 characters; the second stays pointing at its literal.
constexpr EnumEntry longEntries[] = {{longEntryName.data(), 7, "LONG"}, {"short", 8, "SHORT"}};

// The fixture's rows, a row with an entry name to cut and a later row of id 10.
constexpr TreeNodeRow libraryRows[] = {
    fixtureRows[0],
    fixtureRows[1],
    fixtureRows[2],
    fixtureRows[3],
    fixtureRows[4],
    {.category = 3,
     .displayName = "Long",
     .name = "FG_LONG",
     .id = 60,
     .type = PARAM_NODE_ENUM,
     .access = 7,
     .level = 1,
     .entries = longEntries},
    {.category = 1,
     .displayName = "Count again",
     .name = "FG_COUNT",
     .id = 10,
     .type = PARAM_NODE_UINT,
     .access = 1,
     .level = 1,
     .uintRange = {0, 9, 1}},
};

// The LibraryTrees test gives this definition no register source, so only the categories and rows
// shape its trees.
constexpr AppletTreeDefinition libraryDefinition{.portCount = 4,
                                                 .categories = fixtureCategories,
                                                 .rows = libraryRows,
                                                 .wideRegisterMaximum = wideRegisterMaximumSigned};

TEST(TreeEngine, LibraryTreesAreTheTreesBuiltRowByRow) {
  // Reference trees for all four ports, built row by row into one tree.
  ParameterTree byRow;
  std::array<PortNodeMap, 4> byRowNodes;
  for (int port = 0; port < 4; ++port) {
    buildPortNodes(byRow, port, fixtureCategories, libraryRows, byRowNodes[static_cast<std::size_t>(port)]);
  }
  // Laid out on the first call, copied from the kept layout on the second;
  // the third finds port 2 closed.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Each round uses a fresh tree and fills one map per port.
    ParameterTree tree;
    if (round == 2) {
      tree.closeTree(2);
    }
    PortNodes nodes;
    buildLibraryParameterTrees(tree, libraryDefinition, TreeSources{}, nodes);
    for (int port = 0; port < 4; ++port) {
      SCOPED_TRACE(port);
      const PortNodeMap& expected = byRowNodes[static_cast<std::size_t>(port)];
      if (round == 2 && port == 2) {
        EXPECT_EQ(tree.treeRoot(port), nullptr);
        EXPECT_EQ(tree.nodeCount(port), 0u);
        EXPECT_TRUE(nodes.of(port).empty());
        continue;
      }
      EXPECT_EQ(velm::test::dumpPort(tree, port), velm::test::dumpPort(byRow, port));
      // Eleven nodes: four categories, since the Long row now reaches Never used, and seven rows.
      // Both rows of id 10 get nodes in the tree.
      EXPECT_EQ(tree.nodeCount(port), 11u);
      // Six ids: the later row of id 10 replaces the first in the map.
      ASSERT_EQ(nodes.of(port).size(), 6u);
      for (int id : {10, 20, 30, 40, 50, 60}) {
        std::string built;
        std::string copied;
        velm::test::dumpNode(built, *expected.at(id), 0);
        velm::test::dumpNode(copied, *nodes.of(port).at(id), 0);
        EXPECT_EQ(copied, built) << id;
        EXPECT_EQ(nodes.of(port).at(id)->port, port);
      }
      // The map's node for id 10 is the later row's.
      EXPECT_STREQ(nodes.of(port).at(10)->displayName, "Count again");
      // Copies keep port 0's own single-entry Mode table.
      EXPECT_EQ(nodes.of(port).at(30)->enumeration.entryCount, port == 0 ? 1 : 3);
      const ParameterNode* cut = nodes.of(port).at(60);
      EXPECT_EQ(std::string(cut->enumeration.entryNames[0]), std::string(255, 'z'));
      // Only the cut name is a copy; the short entry still points at the row's text.
      EXPECT_EQ(cut->enumeration.entryNames[1], longEntries[1].displayName);
      EXPECT_EQ(nodes.of(port).at(20)->name, fixtureRows[1].name);
    }
  }
}

// --- registers ---------------------------------------------------------------

struct FakeRegister {
  // The catalogue's answers for one register: its name, its address, its width in bits and whether
  // it can be written.
  const char* name;
  std::uint32_t address;
  std::uint32_t width;
  bool writable;
};

// Serves a fixed register list through the RegisterCatalogue interface.
class FakeRegisters final : public RegisterCatalogue {
 public:
  explicit FakeRegisters(std::vector<FakeRegister> list) : list(std::move(list)) {}
  std::int32_t count() override { return static_cast<std::int32_t>(list.size()); }
  // Names are indexed from 1, so name(1) is the first register.
  const char* name(std::uint32_t index) override { return list.at(index - 1).name; }
  // Finds the register by name, skipping null names. An unknown name fails the test and answers 0.
  std::uint32_t address(const char* name) override {
    for (const FakeRegister& r : list) {
      if (r.name != nullptr && std::string(r.name) == name) {
        // Remembered because width and writable are asked by address, and two registers may share
        // an address.
        lastAsked = &r;
        return r.address;
      }
    }
    ADD_FAILURE() << "unknown register " << name;
    return 0;
  }
  // Answers for the register whose address was asked last (addresses may repeat).
  std::uint32_t width(std::uint32_t address) override {
    // The test fails if width is asked for any address other than that of the register looked up
    // last.
    EXPECT_EQ(lastAsked->address, address);
    return lastAsked->width;
  }
  bool writable(std::uint32_t address) override {
    EXPECT_EQ(lastAsked->address, address);
    return lastAsked->writable;
  }

 private:
  std::vector<FakeRegister> list;
  const FakeRegister* lastAsked = nullptr;
};

TEST(TreeEngine, RegisterWidthSelectsTypeAndMaximum) {
  // Widths 0, 1, 32, 33, 64 and 70 lie on both sides of the change from a 32-bit node to a 64-bit
  // one.
  FakeRegisters registers({{"Bit", 0x10, 1, true},
                           {"Word", 0x20, 32, false},
                           {"Wide", 0x30, 33, true},
                           {"Long", 0x40, 64, true},
                           {"Longer", 0x50, 70, false},
                           {"Empty", 0x60, 0, true}});
  struct Expected {
    int id;
    const char* name;
    const char* displayName;
    int type;
    std::uint64_t max;  // the node's maximum, as its bits
    int access;
  };
  // The id is 1000000 plus the address, so 0x10, which is 16, gives 1000016. The name gets a DRA_
  // prefix and the display name the width in parentheses. Widths up to 32 give an unsigned node
  // with maximum 2^width − 1: 0 for width 0 and 4294967295 for 32. Wider registers give a 64-bit
  // node: 2^33 − 1 = 8589934591 for width 33, and the signed maximum for 64 and above. Writable
  // registers get access 7 and read-only ones 1.
  const Expected ostrel[] = {
      {1000016, "DRA_Bit", "Bit (1)", PARAM_NODE_UINT, 1u, 7},
      {1000032, "DRA_Word", "Word (32)", PARAM_NODE_UINT, 4294967295u, 1},
      {1000048, "DRA_Wide", "Wide (33)", PARAM_NODE_INT64, 8589934591u, 7},
      {1000064, "DRA_Long", "Long (64)", PARAM_NODE_INT64, 0x7FFFFFFFFFFFFFFFu, 7},
      {1000080, "DRA_Longer", "Longer (70)", PARAM_NODE_INT64, 0x7FFFFFFFFFFFFFFFu, 1},
      {1000096, "DRA_Empty", "Empty (0)", PARAM_NODE_UINT, 0u, 7},
  };

  ParameterTree tree;
  PortNodeMap nodes;
  // All of port 2's registers go, in list order, into one category at that port's root.
  addRegisterNodes(tree, 2, registers, wideRegisterMaximumSigned, nodes);
  const ParameterNode* block = tree.treeRoot(2);
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block->displayName, "Direct Register Access");
  ASSERT_EQ(block->category.childCount, 6);
  ASSERT_EQ(nodes.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    const Expected& e = ostrel[i];
    SCOPED_TRACE(e.name);
    const ParameterNode* node = child(block, i);
    EXPECT_EQ(nodes.at(e.id), node);
    EXPECT_EQ(node->id, e.id);
    EXPECT_STREQ(node->name, e.name);
    EXPECT_STREQ(node->displayName, e.displayName);
    EXPECT_EQ(node->type, e.type);
    EXPECT_EQ(node->access, e.access);
    EXPECT_EQ(node->level, 1);
    EXPECT_EQ(node->exported, 1);
    // Unlike the rows' empty unit, register nodes have no unit at all.
    EXPECT_EQ(node->unit, nullptr);
    EXPECT_EQ(node->port, 2);
    if (e.type == PARAM_NODE_UINT) {
      EXPECT_EQ(node->uintRange.min, 0u);
      EXPECT_EQ(node->uintRange.max, e.max);
      EXPECT_EQ(node->uintRange.inc, 1u);
    } else {
      EXPECT_EQ(node->int64Range.min, 0);
      EXPECT_EQ(static_cast<std::uint64_t>(node->int64Range.max), e.max);
      EXPECT_EQ(node->int64Range.inc, 1);
    }
  }
}

TEST(TreeEngine, WideRegisterMaximumIsTheAppletsChoice) {
  FakeRegisters registers({{"Long", 0x40, 64, true}, {"Wide", 0x30, 63, true}});
  ParameterTree tree;
  PortNodeMap nodes;
  addRegisterNodes(tree, 0, registers, wideRegisterMaximumAllOnes, nodes);
  // Only the 64-bit register takes all ones. A 63-bit register reaches 2^63 − 1 either way.
  EXPECT_EQ(static_cast<std::uint64_t>(nodes.at(1000064)->int64Range.max), 0xFFFFFFFFFFFFFFFFu);
  EXPECT_EQ(static_cast<std::uint64_t>(nodes.at(1000048)->int64Range.max), 0x7FFFFFFFFFFFFFFFu);
}

TEST(TreeEngine, RegistersTheRegistryLeftOutGetNoNode) {
  // No name, and addresses whose id would leave the register range.
  FakeRegisters registers({{"Low", 0x4, 8, true},
                           {nullptr, 0x8, 8, true},
                           {"", 0xC, 8, true},
                           {"Edge", 999999, 8, true},
                           {"Beyond", 1000000, 8, true},
                           {"Far", 0xFFFFFFF0u, 8, true}});
  ParameterTree tree;
  PortNodeMap nodes;
  // Low at 0x4, with id 1000004, and Edge at 999999, with id 1999999, are kept. The null and empty
  // names are dropped, and so are 1000000 (id 2000000) and 0xFFFFFFF0.
  addRegisterNodes(tree, 0, registers, wideRegisterMaximumSigned, nodes);
  const ParameterNode* block = tree.treeRoot(0);
  ASSERT_EQ(block->category.childCount, 2);
  EXPECT_STREQ(child(block, 0)->name, "DRA_Low");
  EXPECT_STREQ(child(block, 1)->name, "DRA_Edge");
  EXPECT_EQ(child(block, 1)->id, 1999999);
  EXPECT_EQ(nodes.size(), 2u);
}

TEST(TreeEngine, RegistersAtOneAddressAreBothShownAndTheLaterIsMapped) {
  // Both registers at 0x100 share id 1000256.
  FakeRegisters registers({{"First", 0x100, 8, true}, {"Second", 0x100, 16, false}});
  ParameterTree tree;
  PortNodeMap nodes;
  addRegisterNodes(tree, 0, registers, wideRegisterMaximumSigned, nodes);
  const ParameterNode* block = tree.treeRoot(0);
  ASSERT_EQ(block->category.childCount, 2);
  // Both registers get a child node in the category; the map keeps the later one.
  EXPECT_EQ(nodes.at(1000256), child(block, 1));
  EXPECT_STREQ(nodes.at(1000256)->displayName, "Second (16)");
}

TEST(TreeEngine, NoRegistersLeaveTheCategoryEmpty) {
  // An empty list still makes the category, with no children and no map entries.
  FakeRegisters registers({});
  ParameterTree tree;
  PortNodeMap nodes;
  addRegisterNodes(tree, 0, registers, wideRegisterMaximumSigned, nodes);
  ASSERT_NE(tree.treeRoot(0), nullptr);
  EXPECT_STREQ(tree.treeRoot(0)->displayName, "Direct Register Access");
  EXPECT_EQ(tree.treeRoot(0)->category.childCount, 0);
  EXPECT_TRUE(nodes.empty());
}

// --- design parameters from the SDK's tree -----------------------------------

// The SDK's own tree, built with the same tree code (its layout is the same).
struct SdkTree {
  ParameterTree tree;
  ParameterNode* a = nullptr;
  ParameterNode* b = nullptr;
  ParameterNode* top = nullptr;

  // Top holds Exposure (SDK id 11). A holds B, which holds Mode (id 21, three entries, the middle
  // one with neither name nor text) and Gain (id 22). A also holds Path, Shift, Counter, Twelve
  // and Table (ids 23 to 27). Only Top and A are given node names.
  SdkTree() {
    top = tree.addCategory(0, nullptr, "Top");
    tree.setNodeName(top, "TopCategory");
    tree.addIntegerParameter(top, "Exposure", "Exposure", 1, 1000, 1, 7, 1, 1, "us", 11, 0);
    a = tree.addCategory(0, nullptr, "A");
    tree.setNodeName(a, "CatA");
    b = tree.addCategory(0, a, "B");
    // The Mode enumeration carries access 3, level 2 and exported 0, as the mirroring test reads
    // back.
    ParameterNode* e = tree.addEnumParameter(b, "Mode", "ModeSelect", 3, 3, 2, 0, "", 21, 0);
    tree.setEnumEntry(e, 0, "Off", 4, "OFF");
    tree.setEnumEntry(e, 1, nullptr, 9, nullptr);  // an entry without a name
    tree.setEnumEntry(e, 2, "On", -1, "ON");
    tree.addDoubleParameter(b, "Gain", "GainValue", -1.5, 0x1.8p3, 0x1.0p-10, 7, 1, 1, nullptr, 22, 0);
    tree.addStringParameter(a, "Path", "FilePath", "*.bin", 7, 1, 1, "", 23, 0);
    tree.addSignedIntegerParameter(a, "Shift", "Shift", -8, 8, 2, 7, 1, 1, nullptr, 24, 0);
    tree.addInt64Parameter(a, "Counter", "Counter", -5, 0x7FFFFFFFFFFFFFFF, 3, 1, 1, 1, nullptr, 25, 0);
    tree.addType12Parameter(a, "Twelve", "Twelve", 1, 2, 1, 1, 1, 1, nullptr, 26, 0);
    tree.addIntArrayParameter(a, "Table", "Table", 16, 0, 15, 1, 7, 1, 1, nullptr, 27, 0);
  }
};

TEST(TreeEngine, DesignParametersAreMirroredUnderTheirCategoryPath) {
  SdkTree sdk;
  // Keys as registered: the node's name comes from the SDK, not from the key.
  const std::map<std::string, std::int32_t> ids = {
      {"DKELA_Gain", 2000022}, {"DKELA_Mode", 2000021}, {"DKELA_Exposure", 2000011}};
  ParameterTree tree;
  std::map<int, PortNodeMap> nodes;
  for (int port : {0, 1}) {
    // Each id is matched by its offset from 2000000, so 2000022 finds SDK id 22. Each port gets
    // its own copy of the mirrored path and nodes.
    addDesignParameterNodes(tree, port, ids, sdk.tree.treeRoot(0), nodes[port]);
  }

  for (int port : {0, 1}) {
    SCOPED_TRACE(port);
    const ParameterNode* block = tree.treeRoot(port);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block->displayName, "Direct Kel Access");
    EXPECT_EQ(block->next, nullptr);
    // Ascending key order: Exposure, Gain, Mode; A and B made once per port.
    ASSERT_EQ(block->category.childCount, 2);
    // Keys are taken in ascending order, so Exposure comes first and brings Top in before A. B is
    // made once inside A.
    const ParameterNode* top = child(block, 0);
    const ParameterNode* a = child(block, 1);
    EXPECT_STREQ(top->displayName, "Top");
    EXPECT_STREQ(top->name, "TopCategory");
    EXPECT_STREQ(a->displayName, "A");
    EXPECT_STREQ(a->name, "CatA");
    EXPECT_EQ(a->depth, 1);
    ASSERT_EQ(a->category.childCount, 1);
    const ParameterNode* b = child(a, 0);
    EXPECT_STREQ(b->displayName, "B");
    // B has no name in the SDK and keeps none; parentName carries A's display name.
    EXPECT_EQ(b->name, nullptr);
    EXPECT_EQ(b->depth, 2);
    EXPECT_STREQ(b->parentName, "A");
    ASSERT_EQ(b->category.childCount, 2);

    // Gain comes before Mode inside B, though Mode was added first in the SDK: the order follows
    // the keys.
    const ParameterNode* gain = child(b, 0);
    EXPECT_EQ(nodes[port].at(2000022), gain);
    EXPECT_EQ(gain->type, PARAM_NODE_DOUBLE);
    // The node's name is DKELA_ plus the SDK node's name. The display name stays the SDK's.
    EXPECT_STREQ(gain->name, "DKELA_GainValue");
    EXPECT_STREQ(gain->displayName, "Gain");
    EXPECT_EQ(gain->id, 2000022);
    EXPECT_EQ(gain->doubleRange.min, -1.5);
    EXPECT_EQ(gain->doubleRange.max, 12.0);
    EXPECT_EQ(gain->doubleRange.inc, 0.0009765625);
    EXPECT_EQ(gain->unit, nullptr);
    EXPECT_EQ(gain->port, port);

    const ParameterNode* mode = child(b, 1);
    EXPECT_EQ(nodes[port].at(2000021), mode);
    EXPECT_STREQ(mode->name, "DKELA_ModeSelect");
    // Access, level and exported are copied from the SDK node, so Mode is not exported, unlike the
    // rows' nodes.
    EXPECT_EQ(mode->access, 3);
    EXPECT_EQ(mode->level, 2);
    EXPECT_EQ(mode->exported, 0);
    EXPECT_STREQ(mode->unit, "");
    ASSERT_EQ(mode->enumeration.entryCount, 3);
    EXPECT_STREQ(mode->enumeration.entryNames[0], "Off");
    // The nameless entry is copied with a null name and a null text.
    EXPECT_EQ(mode->enumeration.entryNames[1], nullptr);
    EXPECT_STREQ(mode->enumeration.entryNames[2], "On");
    EXPECT_EQ(mode->enumeration.entryValues[0], 4);
    EXPECT_EQ(mode->enumeration.entryValues[1], 9);
    EXPECT_EQ(mode->enumeration.entryValues[2], -1);
    EXPECT_STREQ(mode->enumeration.entryTexts[0], "OFF");
    EXPECT_EQ(mode->enumeration.entryTexts[1], nullptr);

    const ParameterNode* exposure = child(top, 0);
    EXPECT_EQ(nodes[port].at(2000011), exposure);
    EXPECT_STREQ(exposure->name, "DKELA_Exposure");
    EXPECT_EQ(exposure->uintRange.max, 1000u);
    EXPECT_STREQ(exposure->unit, "us");
  }
  // Each port has its own node for the same id.
  EXPECT_NE(nodes[0].at(2000022), nodes[1].at(2000022));
}

TEST(TreeEngine, EveryMirroredTypeKeepsItsLimitsAndArraysAreLeftOut) {
  SdkTree sdk;
  // One key per mirrored type, plus the int array Table and an id that no SDK node has.
  const std::map<std::string, std::int32_t> ids = {{"DKELA_Counter", 2000025}, {"DKELA_FilePath", 2000023},
                                                   {"DKELA_Shift", 2000024},   {"DKELA_Table", 2000027},
                                                   {"DKELA_Twelve", 2000026},  {"DKELA_Unknown", 2000099}};
  ParameterTree tree;
  PortNodeMap nodes;
  addDesignParameterNodes(tree, 3, ids, sdk.tree.treeRoot(0), nodes);

  // Four nodes: Table is an int array and is left out, and 2000099 matches nothing.
  ASSERT_EQ(nodes.size(), 4u);
  const ParameterNode* counter = nodes.at(2000025);
  EXPECT_EQ(counter->type, PARAM_NODE_INT64);
  EXPECT_EQ(counter->int64Range.min, -5);
  EXPECT_EQ(counter->int64Range.max, 0x7FFFFFFFFFFFFFFF);
  EXPECT_EQ(counter->int64Range.inc, 3);
  const ParameterNode* path = nodes.at(2000023);
  EXPECT_EQ(path->type, PARAM_NODE_STRING);
  EXPECT_STREQ(path->string.filter, "*.bin");
  const ParameterNode* shift = nodes.at(2000024);
  EXPECT_EQ(shift->type, PARAM_NODE_INT);
  // Signed integers keep their negative minimum and their step.
  EXPECT_EQ(shift->intRange.min, -8);
  EXPECT_EQ(shift->intRange.max, 8);
  EXPECT_EQ(shift->intRange.inc, 2);
  const ParameterNode* twelve = nodes.at(2000026);
  // Type 12 keeps its limits in int64Range.
  EXPECT_EQ(twelve->type, PARAM_NODE_TYPE_12);
  EXPECT_EQ(twelve->int64Range.max, 2);
  EXPECT_EQ(nodes.count(2000027), 0u);
  EXPECT_EQ(nodes.count(2000099), 0u);
}

TEST(TreeEngine, DesignParameterBlockWithoutSdkTreeOrNames) {
  const std::map<std::string, std::int32_t> ids = {{"DKELA_X", 2000001}};
  ParameterTree tree;
  PortNodeMap nodes;
  // With no SDK tree the category is still made, but it stays empty.
  addDesignParameterNodes(tree, 0, ids, nullptr, nodes);
  ASSERT_NE(tree.treeRoot(0), nullptr);
  EXPECT_STREQ(tree.treeRoot(0)->displayName, "Direct Kel Access");
  EXPECT_EQ(tree.treeRoot(0)->category.childCount, 0);

  SdkTree sdk;
  // With no ids nothing is made, not even the category, and the shared map stays empty.
  addDesignParameterNodes(tree, 1, {}, sdk.tree.treeRoot(0), nodes);
  EXPECT_EQ(tree.treeRoot(1), nullptr);
  EXPECT_TRUE(nodes.empty());
}

TEST(TreeEngine, RootLevelCategoriesAreSearchedBeforeSubCategories) {
  // Two parameters with id 5: one below a sub-category of the newest
  // root-level category, one directly in the older root-level category.
  ParameterTree sdk;
  ParameterNode* older = sdk.addCategory(0, nullptr, "Older");
  sdk.addIntegerParameter(older, "Older five", "OlderFive", 0, 1, 1, 7, 1, 1, nullptr, 5, 0);
  ParameterNode* newer = sdk.addCategory(0, nullptr, "Newer");
  ParameterNode* deep = sdk.addCategory(0, newer, "Deep");
  sdk.addIntegerParameter(deep, "Deep five", "DeepFive", 0, 1, 1, 7, 1, 1, nullptr, 5, 0);

  ParameterTree tree;
  PortNodeMap nodes;
  // Both parameters have SDK id 5. The one directly in a root-level category wins, and only its
  // category, Older, is mirrored.
  addDesignParameterNodes(tree, 0, {{"DKELA_Five", 2000005}}, sdk.treeRoot(0), nodes);
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_STREQ(nodes.at(2000005)->name, "DKELA_OlderFive");
  const ParameterNode* block = tree.treeRoot(0);
  ASSERT_EQ(block->category.childCount, 1);
  // The block holds only Older; Newer and Deep are never mirrored.
  EXPECT_STREQ(child(block, 0)->displayName, "Older");
}

TEST(TreeEngine, CyclesInTheSdkTreeEndTheSearch) {
  // Hand-made nodes: a category listing itself as a child, and a root chain
  // that loops back.
  ParameterNode first{};
  ParameterNode second{};
  ParameterNode parameter{};
  ParameterNode* firstChildren[] = {&first, &parameter};
  char firstName[] = "First";
  char secondName[] = "Second";
  char parameterName[] = "Looped";
  // first lists itself as its own first child, with the parameter second. second's next points
  // back to first.
  first.type = PARAM_NODE_CATEGORY;
  first.displayName = firstName;
  first.category.childCount = 2;
  first.category.children = firstChildren;
  first.next = &second;
  second.type = PARAM_NODE_CATEGORY;
  second.displayName = secondName;
  second.next = &first;
  parameter.type = PARAM_NODE_UINT;
  parameter.name = parameterName;
  parameter.displayName = parameterName;
  parameter.id = 7;

  ParameterTree tree;
  PortNodeMap nodes;
  // Looped is found below first despite both loops. Missing, id 8, matches nothing, and the search
  // still ends.
  addDesignParameterNodes(tree, 0, {{"DKELA_Looped", 2000007}, {"DKELA_Missing", 2000008}}, &first, nodes);
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_STREQ(nodes.at(2000007)->name, "DKELA_Looped");
  const ParameterNode* block = tree.treeRoot(0);
  ASSERT_EQ(block->category.childCount, 1);
  EXPECT_STREQ(child(block, 0)->displayName, "First");
  // The mirrored parameter is the first child of the copy of First.
  EXPECT_EQ(child(child(block, 0), 0), nodes.at(2000007));
}

TEST(TreeEngine, ParameterWithoutNameKeepsTheRegisteredName) {
  ParameterTree sdk;
  ParameterNode* top = sdk.addCategory(0, nullptr, "Top");
  // The SDK node has a null name, so the node keeps the key, DKELA_Three.
  sdk.addIntegerParameter(top, "Nameless", nullptr, 0, 1, 1, 7, 1, 1, nullptr, 3, 0);
  ParameterTree tree;
  PortNodeMap nodes;
  addDesignParameterNodes(tree, 0, {{"DKELA_Three", 2000003}}, sdk.treeRoot(0), nodes);
  EXPECT_STREQ(nodes.at(2000003)->name, "DKELA_Three");
}

// --- a whole applet ----------------------------------------------------------

TEST(TreeEngine, BothBlocksFollowTheAppletsCategoriesOnEveryPort) {
  SdkTree sdk;
  FakeRegisters registers({{"Reg", 0x8, 12, true}});
  const std::map<std::string, std::int32_t> ids = {{"DKELA_Exposure", 2000011}};
  int sdkAsked = 0;
  // Two ports and both sources. sdkRoot is a callable asked for the SDK root.
  const AppletTreeDefinition definition{.portCount = 2,
                                        .categories = fixtureCategories,
                                        .rows = fixtureRows,
                                        .wideRegisterMaximum = wideRegisterMaximumSigned};
  const TreeSources sources{.registers = &registers, .designParameterIds = &ids, .sdkRoot = [&] {
                              ++sdkAsked;
                              return sdk.tree.treeRoot(0);
                            }};
  ParameterTree tree;
  PortNodes nodes;
  buildParameterTrees(tree, definition, sources, nodes);

  // sdkRoot is called once per port.
  EXPECT_EQ(sdkAsked, 2);
  for (int port : {0, 1}) {
    SCOPED_TRACE(port);
    // Each port's chain starts with the design parameter block, then the register block, then the
    // applet's categories.
    EXPECT_EQ(rootChain(tree, port),
              (std::vector<std::string>{"Direct Kel Access", "Direct Register Access", "Outer", "Plain"}));
    // Seven ids: the five rows, the register at 0x8 (id 1000008) and the one design parameter.
    EXPECT_EQ(nodes.of(port).size(), 7u);
    EXPECT_STREQ(nodes.of(port).at(1000008)->displayName, "Reg (12)");
    EXPECT_EQ(nodes.of(port).at(2000011)->port, port);
  }
  // Port 2 is past portCount and gets no tree.
  EXPECT_EQ(rootChain(tree, 2), std::vector<std::string>{});

  // Without either source only the applet's own categories.
  ParameterTree plainTree;
  PortNodes plainNodes;
  // With neither source only the five rows are made.
  buildParameterTrees(plainTree, definition, TreeSources{}, plainNodes);
  EXPECT_EQ(rootChain(plainTree, 1), (std::vector<std::string>{"Outer", "Plain"}));
  EXPECT_EQ(plainNodes.of(1).size(), 5u);
}

// --- register nodes shared between objects -----------------------------------

// Registers of every kind a block meets: the widths of each node type, one
// left out without a name, one past the id range, two at one address.
std::vector<FakeRegister> mixedRegisters() {
  // Kept are Bit, Word, Wide, Long, First and Second: six nodes, with five map ids, since First
  // and Second share 1000256.
  return {{"Bit", 0x10, 1, true},    {"Word", 0x20, 32, false},   {nullptr, 0x24, 8, true},
          {"Wide", 0x30, 33, true},  {"Long", 0x40, 64, true},    {"Beyond", 1000000, 8, true},
          {"First", 0x100, 8, true}, {"Second", 0x100, 16, false}};
}

// What one object's start-up gives: its tree and its node map.
struct StartedTrees {
  ParameterTree tree;
  PortNodes nodes;
};

// Builds one object's trees from a fresh register catalogue, optionally closing one port first.
// Only the register source is given, and the catalogue is destroyed on return.
std::unique_ptr<StartedTrees> startTrees(const AppletTreeDefinition& definition, std::vector<FakeRegister> list,
                                         int closedPort = -1) {
  auto started = std::make_unique<StartedTrees>();
  if (closedPort >= 0) {
    started->tree.closeTree(closedPort);
  }
  FakeRegisters registers(std::move(list));
  TreeSources sources;
  sources.registers = &registers;
  buildParameterTrees(started->tree, definition, sources, started->nodes);
  return started;
}

// Each port as the rows and addRegisterNodes make it, node by node.
struct TreesByHand {
  ParameterTree tree;
  std::array<PortNodeMap, 4> nodes;

  // For each port the rows come first, then the registers, into the same map, each port with a new
  // catalogue.
  TreesByHand(const AppletTreeDefinition& definition, const std::vector<FakeRegister>& list) {
    for (int port = 0; port < definition.portCount; ++port) {
      PortNodeMap& map = nodes[static_cast<std::size_t>(port)];
      buildPortNodes(tree, port, definition.categories, definition.rows, map);
      FakeRegisters registers(list);
      addRegisterNodes(tree, port, registers, definition.wideRegisterMaximum, map);
    }
  }
};

// The port's map written out: each id with its node's fields and texts.
std::string dumpMap(const PortNodeMap& map) {
  std::string out;
  // forEach visits ids in ascending order, so maps with equal content dump the same.
  map.forEach([&out](std::int32_t id, const ParameterNode* node) {
    out += std::to_string(id) + ": ";
    velm::test::dumpNode(out, *node, 0);
  });
  return out;
}

TEST(TreeEngine, RegisterBlocksAreTheBlocksBuiltRegisterByRegisterAndSharedBetweenObjects) {
  struct Case {
    const char* what;
    std::int32_t portCount;
    std::int64_t wideRegisterMaximum;
    int closedPort;  // -1: none
  };
  // Cases vary the wide maximum, the port count, and a port closed on the first object only.
  const Case cases[] = {
      {"four ports", 4, wideRegisterMaximumSigned, -1},
      {"all ones for the widest", 4, wideRegisterMaximumAllOnes, -1},
      {"two ports", 2, wideRegisterMaximumSigned, -1},
      {"port 1 closed", 4, wideRegisterMaximumSigned, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AppletTreeDefinition definition{.portCount = c.portCount,
                                          .categories = fixtureCategories,
                                          .rows = fixtureRows,
                                          .wideRegisterMaximum = c.wideRegisterMaximum};
    // The reference is built node by node. The first object may have a closed port; the second
    // never does.
    const TreesByHand byHand(definition, mixedRegisters());
    std::unique_ptr<StartedTrees> first = startTrees(definition, mixedRegisters(), c.closedPort);
    std::unique_ptr<StartedTrees> second = startTrees(definition, mixedRegisters());
    for (int port = 0; port < 4; ++port) {
      SCOPED_TRACE(port);
      const std::string expected = velm::test::walkPort(byHand.tree, port);
      const std::string expectedMap = dumpMap(byHand.nodes[static_cast<std::size_t>(port)]);
      // The second object matches the hand-built trees on every port.
      EXPECT_EQ(velm::test::walkPort(second->tree, port), expected);
      EXPECT_EQ(dumpMap(second->nodes.of(port)), expectedMap);
      if (port == c.closedPort) {
        EXPECT_EQ(first->tree.treeRoot(port), nullptr);
        EXPECT_TRUE(first->nodes.of(port).empty());
        continue;
      }
      EXPECT_EQ(velm::test::walkPort(first->tree, port), expected);
      EXPECT_EQ(dumpMap(first->nodes.of(port)), expectedMap);
      // Ports past portCount are empty in the reference and in both objects, so only the
      // comparisons above apply to them.
      if (port >= c.portCount) {
        continue;
      }
      // Registers 0x10, 0x20, 0x30, 0x40 and the later of the two at 0x100.
      const ParameterNode* bit = second->nodes.of(port).find(1000016);
      ASSERT_NE(bit, nullptr);
      // Both objects hold the very same register node, which carries this port's number.
      EXPECT_EQ(first->nodes.of(port).find(1000016), bit);
      EXPECT_EQ(bit->port, port);
      EXPECT_STREQ(second->nodes.of(port).at(1000256)->displayName, "Second (16)");
      EXPECT_EQ(static_cast<std::uint64_t>(second->nodes.of(port).at(1000064)->int64Range.max),
                c.wideRegisterMaximum == wideRegisterMaximumSigned ? 0x7FFFFFFFFFFFFFFFu : 0xFFFFFFFFFFFFFFFFu);
      // Each object's category, linked into its own root chain.
      EXPECT_NE(first->tree.treeRoot(port), second->tree.treeRoot(port));
    }
    // The nodes outlive the first object while the second links them.
    first.reset();
    // After the first object is gone, the second's trees still walk as built.
    for (int port = 0; port < c.portCount; ++port) {
      EXPECT_EQ(velm::test::walkPort(second->tree, port), velm::test::walkPort(byHand.tree, port)) << port;
    }
  }
}

TEST(TreeEngine, RegisterBlocksOfOtherRegistersAreNotShared) {
  const AppletTreeDefinition definition{.portCount = 2,
                                        .categories = fixtureCategories,
                                        .rows = fixtureRows,
                                        .wideRegisterMaximum = wideRegisterMaximumSigned};
  const AppletTreeDefinition allOnes{.portCount = 2,
                                     .categories = fixtureCategories,
                                     .rows = fixtureRows,
                                     .wideRegisterMaximum = wideRegisterMaximumAllOnes};
  // Each differs from the first in one answer.
  struct Case {
    const char* what;
    const AppletTreeDefinition* definition;
    std::vector<FakeRegister> registers;
    const char* displayName;  // of the node of 0x10 (0x14 for the moved one)
    int access;
    std::int32_t id;
  };
  // Every case has the 64-bit register at 0x40. The moved register at 0x14 takes id 1000020.
  const Case cases[] = {
      {"the first", &definition, {{"Reg", 0x10, 8, true}, {"Long", 0x40, 64, true}}, "Reg (8)", 7, 1000016},
      {"another width", &definition, {{"Reg", 0x10, 9, true}, {"Long", 0x40, 64, true}}, "Reg (9)", 7, 1000016},
      {"read only", &definition, {{"Reg", 0x10, 8, false}, {"Long", 0x40, 64, true}}, "Reg (8)", 1, 1000016},
      {"another name", &definition, {{"Rex", 0x10, 8, true}, {"Long", 0x40, 64, true}}, "Rex (8)", 7, 1000016},
      {"another address", &definition, {{"Reg", 0x14, 8, true}, {"Long", 0x40, 64, true}}, "Reg (8)", 7, 1000020},
      {"another maximum", &allOnes, {{"Reg", 0x10, 8, true}, {"Long", 0x40, 64, true}}, "Reg (8)", 7, 1000016},
  };
  std::vector<std::unique_ptr<StartedTrees>> started;
  for (const Case& c : cases) {
    // All six objects stay alive together, so any later object could find an earlier block.
    started.push_back(startTrees(*c.definition, c.registers));
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const ParameterNode* node = started[i]->nodes.of(1).find(cases[i].id);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->displayName, cases[i].displayName);
    EXPECT_EQ(node->access, cases[i].access);
    EXPECT_EQ(static_cast<std::uint64_t>(started[i]->nodes.of(1).at(1000064)->int64Range.max),
              cases[i].definition == &allOnes ? 0xFFFFFFFFFFFFFFFFu : 0x7FFFFFFFFFFFFFFFu);
    // No two objects share the node of the register at 0x40, since each case differs from every
    // other in some answer.
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_NE(started[j]->nodes.of(1).find(1000064), started[i]->nodes.of(1).find(1000064)) << cases[j].what;
    }
  }
}

TEST(TreeEngine, ObjectsStartedOnTwoThreadsAtOnceShareOneRegisterBlock) {
  const AppletTreeDefinition definition{.portCount = 4,
                                        .categories = fixtureCategories,
                                        .rows = fixtureRows,
                                        .wideRegisterMaximum = wideRegisterMaximumSigned};
  // 512 registers at 0x1000, 0x1004 and so on, the even-indexed ones writable. All the names exist
  // before any c_str is taken, so no pointer is lost to the vector growing.
  std::vector<FakeRegister> many;
  std::vector<std::string> names;
  names.reserve(512);
  for (std::uint32_t i = 0; i < 512; ++i) {
    names.push_back("Reg" + std::to_string(i));
  }
  for (std::uint32_t i = 0; i < 512; ++i) {
    many.push_back({names[i].c_str(), 0x1000 + 4 * i, 32, i % 2 == 0});
  }
  const TreesByHand byHand(definition, many);
  // Four rounds, each starting two objects at once on two threads.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    std::unique_ptr<StartedTrees> left;
    std::unique_ptr<StartedTrees> right;
    // Each thread writes only its own pointer, and both threads are joined before either pointer
    // is read.
    std::thread leftThread([&] { left = startTrees(definition, many); });
    std::thread rightThread([&] { right = startTrees(definition, many); });
    leftThread.join();
    rightThread.join();
    for (int port = 0; port < 4; ++port) {
      EXPECT_EQ(velm::test::walkPort(left->tree, port), velm::test::walkPort(byHand.tree, port)) << port;
      EXPECT_EQ(velm::test::walkPort(right->tree, port), velm::test::walkPort(byHand.tree, port)) << port;
      // The last register's id, 1000000 + 0x1000 + 4 × 511 = 1006140, gives one node shared by
      // both objects.
      EXPECT_EQ(left->nodes.of(port).at(1004096 + 4 * 511), right->nodes.of(port).at(1004096 + 4 * 511));
    }
  }
}

}  // namespace
