/*
 * Tests ParameterTree, which keeps for each port from 0 to 3 a chain of root categories with the
 * newest at the head, and under each category an array of children in the order they were added.
 * The adders copy their texts unless they are wrapped in Text::lasting. They refuse a bad port, a
 * parameter or missing parent, and a closed port, and a refused call leaves no node behind.
 * clearTree drops a port's nodes and reopens the port. imageOf lays a port's nodes out as one
 * block that addImage copies in front of a root chain, and forPort can move that block to another
 * port first. addCategoryOver puts a new root category over children built elsewhere and holds a
 * shared owner until the port is cleared or the tree ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ParameterTree.h"
#include "tests/support/TreeDump.h"
#include "velm/errors.h"

namespace {

using velm::ParameterTree;

TEST(ParameterTree, RootLevelCategoriesChainNewestFirst) {
  ParameterTree tree;
  ParameterNode* a = tree.addCategory(2, nullptr, "A");
  ParameterNode* b = tree.addCategory(2, nullptr, "B");
  ParameterNode* c = tree.addCategory(2, nullptr, "C");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);

  // Each new root category is pushed on the front, so after A, B and C the next links read C, B,
  // A, and each previous link points one step toward the head.
  EXPECT_EQ(tree.treeRoot(2), c);
  EXPECT_EQ(c->next, b);
  EXPECT_EQ(b->next, a);
  EXPECT_EQ(a->next, nullptr);
  EXPECT_EQ(a->previous, b);
  EXPECT_EQ(b->previous, c);
  EXPECT_EQ(c->previous, nullptr);

  // A null start gives the port's head, and each later call follows next; after the last root the
  // result is null.
  EXPECT_EQ(tree.nextParameterNode(nullptr, 2), c);
  EXPECT_EQ(tree.nextParameterNode(c, 2), b);
  EXPECT_EQ(tree.nextParameterNode(a, 2), nullptr);

  EXPECT_STREQ(b->displayName, "B");
  // addCategory gives no name or unit, depth 0 and no parent name, and no child array exists until
  // a child is added.
  EXPECT_EQ(b->name, nullptr);
  EXPECT_EQ(b->unit, nullptr);
  EXPECT_EQ(b->depth, 0);
  EXPECT_EQ(b->parentName, nullptr);
  EXPECT_EQ(b->port, 2);
  EXPECT_EQ(b->category.childCount, 0);
  EXPECT_EQ(b->category.children, nullptr);

  // Port 0 was never used, so it has no head and its walk ends at once.
  EXPECT_EQ(tree.treeRoot(0), nullptr);
  EXPECT_EQ(tree.nextParameterNode(nullptr, 0), nullptr);
}

TEST(ParameterTree, ChildrenKeepCreationOrderAndCategoriesKnowTheirPlace) {
  ParameterTree tree;
  ParameterNode* roi = tree.addCategory(0, nullptr, "ROI");
  ParameterNode* first = tree.addIntegerParameter(roi, "Width", "FG_WIDTH", 8, 8192, 4, 3, 1, 1, nullptr, 100, 0);
  ParameterNode* nested = tree.addCategory(0, roi, "Offsets");
  ParameterNode* third = tree.addStringParameter(roi, "File", "FG_FILE", "*.lut", 7, 2, 1, nullptr, 200, 0);
  ParameterNode* deepest = tree.addCategory(0, nested, "Fine");
  ASSERT_NE(third, nullptr);
  ASSERT_NE(deepest, nullptr);

  // ROI has three direct children. Fine belongs to Offsets, so it adds nothing to ROI's count.
  EXPECT_EQ(roi->category.childCount, 3);
  EXPECT_EQ(roi->category.nextChildIndex, 3);
  ASSERT_NE(roi->category.children, nullptr);
  EXPECT_EQ(roi->category.children[0], first);
  EXPECT_EQ(roi->category.children[1], nested);
  EXPECT_EQ(roi->category.children[2], third);
  EXPECT_EQ(first->indexInParent, 0);
  EXPECT_EQ(nested->indexInParent, 1);
  EXPECT_EQ(third->indexInParent, 2);

  EXPECT_EQ(nested->depth, 1);
  EXPECT_STREQ(nested->parentName, "ROI");
  // parentName holds its own copy of the parent's display name, not the same pointer.
  EXPECT_NE(nested->parentName, roi->displayName);
  EXPECT_EQ(deepest->depth, 2);
  EXPECT_STREQ(deepest->parentName, "Offsets");
  EXPECT_EQ(deepest->indexInParent, 0);
  EXPECT_EQ(nested->category.childCount, 1);

  // Children are not on the root chain.
  EXPECT_EQ(tree.treeRoot(0), roi);
  EXPECT_EQ(tree.nextParameterNode(third, 0), nullptr);
  EXPECT_EQ(tree.nextParameterNode(nested, 0), nullptr);
  EXPECT_EQ(nested->next, nullptr);
  EXPECT_EQ(nested->previous, nullptr);
  // nodeCount counts every node of the port at any depth: ROI, Width, Offsets, File and Fine make
  // 5.
  EXPECT_EQ(tree.nodeCount(0), 5u);
}

// Register trees put thousands of nodes below one category; the array a
// reader sees must stay exact while it grows.
TEST(ParameterTree, LargeCategoryHoldsEveryChildAtItsIndex) {
  ParameterTree tree;
  ParameterNode* registers = tree.addCategory(1, nullptr, "Direct Register Access");
  std::vector<ParameterNode*> added;
  for (int32_t i = 0; i < 3000; ++i) {
    // The ids run from 1000000 to 1002999, so the last child can be recognised at index 2999.
    added.push_back(tree.addIntegerParameter(registers, "R", "DRA_R", 0, 1, 1, 1, 1, 1, nullptr, 1000000 + i, 1));
  }
  ASSERT_EQ(registers->category.childCount, 3000);
  for (int32_t i = 0; i < 3000; ++i) {
    // Every index is checked after all 3000 appends, which shows that each growth of the child
    // array kept the earlier entries in place.
    ASSERT_EQ(registers->category.children[i], added[static_cast<std::size_t>(i)]) << i;
    ASSERT_EQ(added[static_cast<std::size_t>(i)]->indexInParent, i);
  }
  EXPECT_EQ(registers->category.children[2999]->id, 1002999);
}

// Every adder of the tree, applied to one port with one parent.
std::vector<std::pair<std::string, std::function<ParameterNode*(ParameterTree&, ParameterNode*, int32_t)>>>
everyAdder() {
  // Every adder gets arguments inside their ranges, so only the port, the parent and the port's
  // closed state decide whether a call is refused. The "root category" entry ignores the parent
  // and always passes null.
  return {
      {"category", [](ParameterTree& t, ParameterNode* p, int32_t port) { return t.addCategory(port, p, "C"); }},
      {"root category",
       [](ParameterTree& t, ParameterNode*, int32_t port) { return t.addCategory(port, nullptr, "C"); }},
      {"uint", [](ParameterTree& t, ParameterNode* p,
                  int32_t port) { return t.addIntegerParameter(p, "D", "N", 0, 1, 1, 7, 1, 1, nullptr, 1, port); }},
      {"int",
       [](ParameterTree& t, ParameterNode* p, int32_t port) {
         return t.addSignedIntegerParameter(p, "D", "N", -1, 1, 1, 7, 1, 1, nullptr, 1, port);
       }},
      {"int64", [](ParameterTree& t, ParameterNode* p,
                   int32_t port) { return t.addInt64Parameter(p, "D", "N", 0, 1, 1, 7, 1, 1, nullptr, 1, port); }},
      {"type 12", [](ParameterTree& t, ParameterNode* p,
                     int32_t port) { return t.addType12Parameter(p, "D", "N", 0, 1, 1, 7, 1, 1, nullptr, 1, port); }},
      {"double",
       [](ParameterTree& t, ParameterNode* p, int32_t port) {
         return t.addDoubleParameter(p, "D", "N", 0.0, 1.0, 0.5, 7, 1, 1, nullptr, 1, port);
       }},
      {"enum", [](ParameterTree& t, ParameterNode* p,
                  int32_t port) { return t.addEnumParameter(p, "D", "N", 2, 7, 1, 1, nullptr, 1, port); }},
      {"string", [](ParameterTree& t, ParameterNode* p,
                    int32_t port) { return t.addStringParameter(p, "D", "N", "*.lut", 7, 1, 1, nullptr, 1, port); }},
      {"int array",
       [](ParameterTree& t, ParameterNode* p, int32_t port) {
         return t.addIntArrayParameter(p, "D", "N", 4, 0, 9, 1, 7, 1, 1, nullptr, 1, port);
       }},
      {"type 13",
       [](ParameterTree& t, ParameterNode* p, int32_t port) {
         return t.addType13Parameter(p, "D", "N", 4, 0, 9, 1, 7, 1, 1, nullptr, 1, port);
       }},
      {"type 8",
       [](ParameterTree& t, ParameterNode* p, int32_t port) {
         return t.addType8Parameter(p, "D", "N", 4, 0.0, 9.0, 1.0, 7, 1, 1, nullptr, 1, port);
       }},
  };
}

TEST(ParameterTree, ClosedPortRefusesEveryAdderUntilClearedAndOtherPortsCarryOn) {
  ParameterTree tree;
  ParameterNode* parent1 = tree.addCategory(1, nullptr, "P1");
  ParameterNode* parent3 = tree.addCategory(3, nullptr, "P3");
  tree.closeTree(1);
  for (const auto& [kind, add] : everyAdder()) {
    // Each adder returns null on closed port 1, while the same adder succeeds on port 3, so
    // closing applies to one port only.
    EXPECT_EQ(add(tree, parent1, 1), nullptr) << kind;
    EXPECT_NE(add(tree, parent3, 3), nullptr) << kind;
  }
  // Only P1 is left on port 1, and it gained no children from the refused calls.
  EXPECT_EQ(tree.nodeCount(1), 1u);
  EXPECT_EQ(parent1->category.childCount, 0);
  EXPECT_EQ(tree.treeRoot(1), parent1);

  const std::size_t port3Count = tree.nodeCount(3);
  ParameterNode* port3Root = tree.treeRoot(3);
  // clearTree(1) drops port 1's nodes and leaves port 3's node count and head as they were.
  tree.clearTree(1);
  EXPECT_EQ(tree.nodeCount(1), 0u);
  EXPECT_EQ(tree.treeRoot(1), nullptr);
  EXPECT_EQ(tree.nodeCount(3), port3Count);
  EXPECT_EQ(tree.treeRoot(3), port3Root);

  ParameterNode* again = tree.addCategory(1, nullptr, "Again");
  ASSERT_NE(again, nullptr);
  // The new head has no next, so no cleared node is still linked into port 1.
  EXPECT_EQ(again->next, nullptr);
  EXPECT_NE(tree.addIntegerParameter(again, "D", "N", 0, 1, 1, 7, 1, 1, nullptr, 1, 1), nullptr);
  EXPECT_EQ(tree.nodeCount(1), 2u);

  // Clearing a port also reopens a closed one.
  tree.closeTree(3);
  tree.clearTree(3);
  EXPECT_NE(tree.addCategory(3, nullptr, "Open"), nullptr);
}

TEST(ParameterTree, RefusedAddersAllocateNothing) {
  ParameterTree tree;
  ParameterNode* category = tree.addCategory(0, nullptr, "Cat");
  ParameterNode* parameter = tree.addIntegerParameter(category, "D", "N", 0, 1, 1, 7, 1, 1, nullptr, 1, 0);
  ASSERT_NE(parameter, nullptr);

  for (const auto& [kind, add] : everyAdder()) {
    // Ports -1 and 4 lie outside the accepted range, and every adder refuses them.
    EXPECT_EQ(add(tree, category, -1), nullptr) << kind;
    EXPECT_EQ(add(tree, category, 4), nullptr) << kind;
    // A parameter cannot hold children. "root category" is skipped here because it ignores the
    // parent it is given.
    if (kind != "root category") {
      EXPECT_EQ(add(tree, parameter, 0), nullptr) << kind;
    }
    // Every parameter needs a parent; only a category may be made with a null parent, and it then
    // goes to root level.
    if (kind != "category" && kind != "root category") {
      EXPECT_EQ(add(tree, nullptr, 0), nullptr) << kind;
    }
  }
  // A negative entry count is refused as well.
  EXPECT_EQ(tree.addEnumParameter(category, "D", "N", -1, 7, 1, 1, nullptr, 1, 0), nullptr);
  // Only Cat and its one parameter exist, and Cat's count and next index are still 1, so no
  // refused call took a node or an index.
  EXPECT_EQ(tree.nodeCount(0), 2u);
  EXPECT_EQ(category->category.childCount, 1);
  EXPECT_EQ(category->category.nextChildIndex, 1);
  EXPECT_EQ(tree.treeRoot(0), category);
  EXPECT_EQ(tree.treeRoot(4), nullptr);
  EXPECT_EQ(tree.nodeCount(4), 0u);
}

TEST(ParameterTree, EnumEntriesStartEmptyAndAreReplacedWhole) {
  ParameterTree tree;
  ParameterNode* category = tree.addCategory(0, nullptr, "Cat");
  ParameterNode* node = tree.addEnumParameter(category, "Camera Format", "FG_GBE_CAMTYPE", 3, 7, 1, 1, nullptr, 1, 0);
  ASSERT_NE(node, nullptr);
  // addEnumParameter allocates entryCount slots, and each starts with a null name, value 0 and a
  // null text.
  ASSERT_EQ(node->enumeration.entryCount, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(node->enumeration.entryNames[i], nullptr);
    EXPECT_EQ(node->enumeration.entryValues[i], 0);
    EXPECT_EQ(node->enumeration.entryTexts[i], nullptr);
  }

  EXPECT_EQ(tree.setEnumEntry(node, 0, "Mono 8bit", 0, "MONO8"), 0);
  // Entries 0 and 2 are set, and entry 1 stays at its initial null.
  EXPECT_EQ(tree.setEnumEntry(node, 2, "Mono 10bit", 2, "MONO10"), 0);
  EXPECT_STREQ(node->enumeration.entryNames[2], "Mono 10bit");
  EXPECT_EQ(node->enumeration.entryValues[2], 2);
  EXPECT_STREQ(node->enumeration.entryTexts[2], "MONO10");
  EXPECT_EQ(node->enumeration.entryNames[1], nullptr);

  // Replacing an entry without a text leaves it without one.
  EXPECT_EQ(tree.setEnumEntry(node, 2, "Mono 12bit", 4, nullptr), 0);
  EXPECT_STREQ(node->enumeration.entryNames[2], "Mono 12bit");
  EXPECT_EQ(node->enumeration.entryValues[2], 4);
  EXPECT_EQ(node->enumeration.entryTexts[2], nullptr);

  // Entries as the SDK's own tree may carry them: no name.
  EXPECT_EQ(tree.setEnumEntry(node, 1, nullptr, -5, "NEG"), 0);
  EXPECT_EQ(node->enumeration.entryNames[1], nullptr);
  EXPECT_EQ(node->enumeration.entryValues[1], -5);
  EXPECT_STREQ(node->enumeration.entryTexts[1], "NEG");

  // Outside the entries or not an enumeration: refused, nothing written.
  ParameterNode* plain = tree.addIntegerParameter(category, "D", "N", 0, 1, 1, 7, 1, 1, nullptr, 2, 0);
  // Valid indices run from 0 to entryCount - 1, so 3 and -1 fall outside a 3-entry enumeration. A
  // non-enumeration, a category or a null node is refused with the same code.
  EXPECT_EQ(tree.setEnumEntry(node, 3, "X", 9, "X"), FGE_BAD_ARGUMENT);
  EXPECT_EQ(tree.setEnumEntry(node, -1, "X", 9, "X"), FGE_BAD_ARGUMENT);
  EXPECT_EQ(tree.setEnumEntry(plain, 0, "X", 9, "X"), FGE_BAD_ARGUMENT);
  EXPECT_EQ(tree.setEnumEntry(category, 0, "X", 9, "X"), FGE_BAD_ARGUMENT);
  EXPECT_EQ(tree.setEnumEntry(nullptr, 0, "X", 9, "X"), FGE_BAD_ARGUMENT);
  // The refused calls wrote nothing: entry 0 keeps its values, and the integer parameter keeps its
  // range of 0 to 1.
  EXPECT_STREQ(node->enumeration.entryNames[0], "Mono 8bit");
  EXPECT_EQ(node->enumeration.entryValues[0], 0);
  EXPECT_STREQ(node->enumeration.entryTexts[0], "MONO8");
  EXPECT_EQ(plain->uintRange.min, 0u);
  EXPECT_EQ(plain->uintRange.max, 1u);

  // An enumeration with zero entries is accepted, but any index into it is refused.
  ParameterNode* empty = tree.addEnumParameter(category, "E", "FG_E", 0, 7, 1, 1, nullptr, 3, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->enumeration.entryCount, 0);
  EXPECT_EQ(tree.setEnumEntry(empty, 0, "X", 1, "X"), FGE_BAD_ARGUMENT);
}

TEST(ParameterTree, TextsAreTheNodesOwnCopies) {
  ParameterTree tree;
  // Writable arrays are used so they can be overwritten after the adders return.
  char categoryName[] = "Trigger";
  char displayName[] = "Exposure";
  char name[] = "FG_EXPOSURE";
  char unit[] = "\xB5s";
  char entryName[] = "High Active";
  char entryText[] = "HIGH_ACTIVE";
  char filter[] = "*.lut";
  ParameterNode* category = tree.addCategory(0, nullptr, categoryName);
  ParameterNode* child = tree.addCategory(0, category, "Child");
  ParameterNode* node = tree.addDoubleParameter(category, displayName, name, 0.0, 1.0, 0.0, 7, 1, 1, unit, 5, 0);
  ParameterNode* choice = tree.addEnumParameter(category, displayName, name, 1, 7, 1, 1, "", 6, 0);
  ParameterNode* file = tree.addStringParameter(category, displayName, name, filter, 7, 1, 1, nullptr, 7, 0);
  ASSERT_EQ(tree.setEnumEntry(choice, 0, entryName, 0, entryText), 0);
  // Each array is overwritten except its terminator; a node that pointed at one of them would now
  // read x's.
  std::memset(categoryName, 'x', sizeof categoryName - 1);
  std::memset(displayName, 'x', sizeof displayName - 1);
  std::memset(name, 'x', sizeof name - 1);
  std::memset(unit, 'x', sizeof unit - 1);
  std::memset(entryName, 'x', sizeof entryName - 1);
  std::memset(entryText, 'x', sizeof entryText - 1);
  std::memset(filter, 'x', sizeof filter - 1);

  EXPECT_STREQ(category->displayName, "Trigger");
  // Child's parentName was copied from Trigger's display name, so it still reads "Trigger".
  EXPECT_STREQ(child->parentName, "Trigger");
  EXPECT_STREQ(node->displayName, "Exposure");
  EXPECT_STREQ(node->name, "FG_EXPOSURE");
  EXPECT_STREQ(node->unit, "\xB5s");
  EXPECT_STREQ(choice->enumeration.entryNames[0], "High Active");
  EXPECT_STREQ(choice->enumeration.entryTexts[0], "HIGH_ACTIVE");
  EXPECT_STREQ(file->string.filter, "*.lut");

  // An empty unit stays an empty text; no unit stays none.
  ASSERT_NE(choice->unit, nullptr);
  EXPECT_STREQ(choice->unit, "");
  EXPECT_EQ(file->unit, nullptr);
  // A null filter stays null instead of becoming an empty text.
  ParameterNode* noFilter = tree.addStringParameter(category, "D", "N", nullptr, 7, 1, 1, nullptr, 8, 0);
  EXPECT_EQ(noFilter->string.filter, nullptr);
}

// Constant texts of the applet library outlive the tree: the node points to
// them instead of a copy; plain texts beside them are still copied.
TEST(ParameterTree, LastingTextsArePointedToAndPlainOnesCopied) {
  // Static constexpr arrays have static storage duration, so they outlive the tree, as a lasting
  // text must.
  static constexpr char categoryName[] = "Trigger";
  static constexpr char displayName[] = "Exposure";
  static constexpr char unit[] = "\xB5s";
  static constexpr char entryName[] = "High Active";
  static constexpr char entryText[] = "HIGH_ACTIVE";
  static constexpr char filter[] = "*.lut";
  using Text = ParameterTree::Text;
  ParameterTree tree;
  char name[] = "FG_EXPOSURE";
  ParameterNode* category = tree.addCategory(1, nullptr, Text::lasting(categoryName));
  ParameterNode* node = tree.addDoubleParameter(category, Text::lasting(displayName), name, 0.0, 1.0, 0.0, 7, 1, 1,
                                                Text::lasting(unit), 5, 1);
  ParameterNode* choice = tree.addEnumParameter(category, Text::lasting(displayName), Text::lasting(nullptr), 2, 7, 1,
                                                1, Text::lasting(nullptr), 6, 1);
  ParameterNode* file =
      tree.addStringParameter(category, "File", "FG_FILE", Text::lasting(filter), 7, 1, 1, nullptr, 7, 1);
  ASSERT_EQ(tree.setEnumEntry(choice, 0, Text::lasting(entryName), 3, Text::lasting(entryText)), 0);
  // entryText is passed plainly this time, so entry 1 gets its own copy even though entry 0 points
  // at the same array.
  ASSERT_EQ(tree.setEnumEntry(choice, 1, Text::lasting(nullptr), 4, entryText), 0);
  std::memset(name, 'x', sizeof name - 1);

  EXPECT_EQ(category->displayName, categoryName);
  EXPECT_EQ(node->displayName, displayName);
  EXPECT_EQ(node->unit, unit);
  EXPECT_STREQ(node->name, "FG_EXPOSURE");
  // Text::lasting(nullptr) stores null, just as a plain null does.
  EXPECT_EQ(choice->name, nullptr);
  EXPECT_EQ(choice->unit, nullptr);
  EXPECT_EQ(choice->enumeration.entryNames[0], entryName);
  EXPECT_EQ(choice->enumeration.entryValues[0], 3);
  EXPECT_EQ(choice->enumeration.entryTexts[0], entryText);
  EXPECT_EQ(choice->enumeration.entryNames[1], nullptr);
  EXPECT_NE(choice->enumeration.entryTexts[1], entryText);
  EXPECT_STREQ(choice->enumeration.entryTexts[1], "HIGH_ACTIVE");
  EXPECT_EQ(file->string.filter, filter);
  EXPECT_STREQ(file->displayName, "File");
  // The category, the double, the enumeration and the string node make 4.
  EXPECT_EQ(tree.nodeCount(1), 4u);

  // Clearing the port releases its own storage; the lasting texts stay as they were.
  tree.clearTree(1);
  EXPECT_EQ(tree.nodeCount(1), 0u);
  EXPECT_STREQ(categoryName, "Trigger");
  EXPECT_STREQ(entryName, "High Active");
}

// setNodeName replaces a category's name, and a null call removes it.
TEST(ParameterTree, CategoryNameCanBeSetAndReplaced) {
  ParameterTree tree;
  ParameterNode* category = tree.addCategory(0, nullptr, "Sensor");
  tree.setNodeName(category, "SensorCategory");
  EXPECT_STREQ(category->name, "SensorCategory");
  tree.setNodeName(category, "Other");
  EXPECT_STREQ(category->name, "Other");
  tree.setNodeName(category, nullptr);
  EXPECT_EQ(category->name, nullptr);
}

// --- images: a port's nodes laid out once and added again as a copy ---------

// A port with a node of every type, categories two deep, one of them empty,
// plain and lasting texts and an entry left without name.
void buildImageFixture(ParameterTree& tree, int32_t port) {
  using Text = ParameterTree::Text;
  // The fixture's counts: A holds Width, B, File and Rate, which is 4; B holds 7; C holds 5. With
  // the three categories that makes 18 nodes.
  ParameterNode* a = tree.addCategory(port, nullptr, "A");
  // Width's name is lasting and its unit plain, so the image test can check both kinds on one
  // node.
  tree.addIntegerParameter(a, "Width", Text::lasting("FG_WIDTH"), 8, 8192, 4, 3, 1, 1, "pixel", 100, port);
  ParameterNode* b = tree.addCategory(port, a, Text::lasting("B"));
  // Mode has 3 entries. Entry 0 gets lasting texts, entry 1 plain ones, and entry 2 stays unset.
  ParameterNode* mode = tree.addEnumParameter(b, "Mode", "FG_MODE", 3, 7, 2, 1, "", 200, port);
  tree.setEnumEntry(mode, 0, Text::lasting("Off"), 0, Text::lasting("MODE_OFF"));
  tree.setEnumEntry(mode, 1, "On", 5, "MODE_ON");
  tree.addSignedIntegerParameter(b, "Offset", "FG_OFFSET", -5, 5, 1, 7, 1, 1, "px", 201, port);
  tree.addInt64Parameter(b, "Wide", "FG_WIDE", -7, 1LL << 40, 3, 7, 1, 1, nullptr, 202, port);
  tree.addType12Parameter(b, "Twelve", "FG_TWELVE", 1, 9, 2, 5, 1, 1, nullptr, 203, port);
  tree.addType13Parameter(b, "Thirteen", "FG_THIRTEEN", 16, -1, 7, 1, 3, 1, 1, nullptr, 204, port);
  tree.addType8Parameter(b, "Eight", "FG_EIGHT", 4, -0.5, 2.5, 0.5, 3, 1, 1, nullptr, 205, port);
  // Empty gets no children, so its child array stays null.
  tree.addCategory(port, b, "Empty");
  tree.addStringParameter(a, "File", "FG_FILE", "*.lut", 7, 2, 1, nullptr, 300, port);
  tree.addDoubleParameter(a, "Rate", "FG_RATE", 0.5, 125.0, 0.25, 7, 1, 0, Text::lasting("Hz"), 400, port);
  ParameterNode* c = tree.addCategory(port, nullptr, Text::lasting("C"));
  // C's name is set after creation from a plain text, so it is a copy.
  tree.setNodeName(c, "CName");
  for (int32_t i = 0; i < 5; ++i) {
    // Five arrays under C with ids 1000 to 1004, each at index i in C's child array.
    tree.addIntArrayParameter(c, "R", "FG_R", 3, 0, 255, 1, 1, 1, 1, nullptr, 1000 + i, port);
  }
}

// Follows next from the head, so the display names come out newest root first.
std::vector<std::string> rootNames(const ParameterTree& tree, int32_t port) {
  std::vector<std::string> names;
  for (const ParameterNode* node = tree.treeRoot(port); node != nullptr; node = node->next) {
    names.emplace_back(node->displayName);
  }
  return names;
}

TEST(ParameterTreeImage, CopyHasEveryFieldTextAndLinkOfTheBuiltPort) {
  ParameterTree tree;
  buildImageFixture(tree, 2);
  const std::string built = velm::test::dumpPort(tree, 2);
  std::vector<const ParameterNode*> walked;
  // imageOf also fills walked with the source nodes in image order: in this fixture A's subtree
  // depth first, then C's. copies[i] is the copy of walked[i].
  const ParameterTree::Image image = tree.imageOf(2, &walked);
  EXPECT_EQ(image.port(), 2);
  ASSERT_EQ(image.nodeCount(), 18u);
  std::vector<std::string> walkedNames;
  for (const ParameterNode* node : walked) {
    walkedNames.emplace_back(node->displayName);
  }
  EXPECT_EQ(walkedNames, (std::vector<std::string>{"A", "Width", "B", "Mode", "Offset", "Wide", "Twelve", "Thirteen",
                                                   "Eight", "Empty", "File", "Rate", "C", "R", "R", "R", "R", "R"}));

  ParameterTree copied;
  ParameterNode* copies = copied.addImage(image);
  ASSERT_NE(copies, nullptr);
  // Lasting texts are pointed to as they stand, the port's own are copied.
  EXPECT_EQ(copies[1].name, walked[1]->name);
  EXPECT_EQ(copies[2].displayName, walked[2]->displayName);
  EXPECT_EQ(copies[3].enumeration.entryNames[0], walked[3]->enumeration.entryNames[0]);
  EXPECT_EQ(copies[11].unit, walked[11]->unit);
  // Plain texts get new pointers: A's display name, pixel, B's parent name, On, the filter and
  // CName.
  EXPECT_NE(copies[0].displayName, walked[0]->displayName);
  EXPECT_NE(copies[1].unit, walked[1]->unit);
  EXPECT_NE(copies[2].parentName, walked[2]->parentName);
  EXPECT_NE(copies[3].enumeration.entryNames[1], walked[3]->enumeration.entryNames[1]);
  EXPECT_NE(copies[10].string.filter, walked[10]->string.filter);
  EXPECT_NE(copies[12].name, walked[12]->name);

  // The copy owns its storage: the built port goes before it is read.
  tree.clearTree(2);
  // The dump taken before clearing equals the dump of the copy taken after the source was cleared,
  // so the copy reads nothing from the cleared nodes.
  EXPECT_EQ(velm::test::dumpPort(copied, 2), built);
  EXPECT_EQ(copied.nodeCount(2), 18u);
  // C is copies[12] and heads the copied chain, as it heads the source; A is copies[0] and ends
  // the chain.
  EXPECT_EQ(copied.treeRoot(2), &copies[12]);
  EXPECT_EQ(copies[12].next, &copies[0]);
  EXPECT_EQ(copies[12].previous, nullptr);
  EXPECT_EQ(copies[0].previous, &copies[12]);
  EXPECT_EQ(copies[0].next, nullptr);
  // The child arrays point into the copied block: A's second child is B at copies[2], and B's
  // first child is Mode at copies[3].
  EXPECT_EQ(copies[0].category.childCount, 4);
  EXPECT_EQ(copies[0].category.children[1], &copies[2]);
  EXPECT_EQ(copies[2].category.children[0], &copies[3]);
  EXPECT_EQ(copies[2].category.childCount, 7);
  EXPECT_EQ(copies[9].category.children, nullptr);
  EXPECT_STREQ(copies[2].parentName, "A");
  EXPECT_STREQ(copies[3].enumeration.entryNames[1], "On");
  EXPECT_STREQ(copies[3].enumeration.entryTexts[1], "MODE_ON");
  EXPECT_EQ(copies[3].enumeration.entryValues[1], 5);
  // Mode's unset third entry copies as nulls.
  EXPECT_EQ(copies[3].enumeration.entryNames[2], nullptr);
  EXPECT_EQ(copies[3].enumeration.entryTexts[2], nullptr);
  EXPECT_STREQ(copies[10].string.filter, "*.lut");
  EXPECT_STREQ(copies[12].name, "CName");
  // copies[17] is the fifth R: its repeated minimum is 0, its id is 1000 + 4 and its index is 4.
  EXPECT_EQ(copies[17].intArray.minAgain, 0);
  EXPECT_EQ(copies[17].id, 1004);
  EXPECT_EQ(copies[17].indexInParent, 4);
}

TEST(ParameterTreeImage, CopiesGoInFrontOfTheRootChainAndTheirCategoriesTakeMoreChildren) {
  ParameterTree tree;
  buildImageFixture(tree, 1);
  // The source chain is C then A, so head->next is the built A.
  ParameterNode* builtA = tree.treeRoot(1)->next;
  const ParameterTree::Image image = tree.imageOf(1);
  ParameterNode* copies = tree.addImage(image);
  ASSERT_NE(copies, nullptr);
  // addImage pushes the copied roots in front, in their own order: the copied C and A, then the
  // built C and A. That gives 18 * 2 = 36 nodes.
  EXPECT_EQ(rootNames(tree, 1), (std::vector<std::string>{"C", "A", "C", "A"}));
  EXPECT_EQ(tree.nodeCount(1), 36u);
  // The copied A now links to the built C, and the built C's previous points back to the copied A.
  EXPECT_EQ(copies[0].next, tree.treeRoot(1)->next->next);
  EXPECT_EQ(copies[0].next->previous, &copies[0]);

  // A held 4 children (full), C holds 5 in room for 8.
  ParameterNode* a = &copies[0];
  ParameterNode* c = &copies[12];
  ParameterNode* fifth = tree.addIntegerParameter(a, "New", "FG_NEW", 0, 1, 1, 7, 1, 1, nullptr, 500, 1);
  std::vector<ParameterNode*> more;
  for (int32_t i = 0; i < 4; ++i) {
    more.push_back(tree.addIntegerParameter(c, "M", "FG_M", 0, 1, 1, 7, 1, 1, nullptr, 600 + i, 1));
  }
  // The full array of the copied A had to grow; the copied children keep indices 0 to 3, and the
  // new child takes 4.
  ASSERT_EQ(a->category.childCount, 5);
  EXPECT_EQ(a->category.nextChildIndex, 5);
  EXPECT_EQ(a->category.children[0], &copies[1]);
  EXPECT_EQ(a->category.children[1], &copies[2]);
  EXPECT_EQ(a->category.children[2], &copies[10]);
  EXPECT_EQ(a->category.children[3], &copies[11]);
  EXPECT_EQ(a->category.children[4], fifth);
  EXPECT_EQ(fifth->indexInParent, 4);
  // C's 5 copied children plus 4 new ones make 9, in order.
  ASSERT_EQ(c->category.childCount, 9);
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(c->category.children[i], &copies[13 + i]) << i;
  }
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(c->category.children[5 + i], more[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(more[static_cast<std::size_t>(i)]->indexInParent, 5 + i);
  }
  // The built A still has 4 children, so the copied A's array is a separate array.
  EXPECT_EQ(builtA->category.childCount, 4);
}

TEST(ParameterTreeImage, AnImageForAnotherPortIsWhatThatPortsAddersMake) {
  ParameterTree tree;
  buildImageFixture(tree, 1);
  buildImageFixture(tree, 3);
  // forPort(3) carries the same 18 nodes over to port 3.
  const ParameterTree::Image moved = tree.imageOf(1).forPort(3);
  EXPECT_EQ(moved.port(), 3);
  EXPECT_EQ(moved.nodeCount(), 18u);

  ParameterTree copied;
  ParameterNode* copies = copied.addImage(moved);
  ASSERT_NE(copies, nullptr);
  // Adding the moved image gives the same dump as port 3 built by the adders, and port 1 of the
  // copy stays empty.
  EXPECT_EQ(velm::test::dumpPort(copied, 3), velm::test::dumpPort(tree, 3));
  EXPECT_EQ(copies[17].port, 3);
  EXPECT_EQ(copied.nodeCount(1), 0u);

  // An image moved to an out-of-range port, or taken from the empty port 2, is empty, and adding
  // an empty image returns null.
  EXPECT_EQ(tree.imageOf(1).forPort(-1).nodeCount(), 0u);
  EXPECT_EQ(tree.imageOf(1).forPort(4).nodeCount(), 0u);
  EXPECT_EQ(tree.imageOf(2).forPort(3).nodeCount(), 0u);
  EXPECT_EQ(copied.addImage(tree.imageOf(1).forPort(4)), nullptr);
}

TEST(ParameterTreeImage, EmptyImagesAndClosedPortsAddNothing) {
  ParameterTree tree;
  // Out-of-range ports and a default-constructed Image give empty images, and adding one leaves
  // the port untouched.
  EXPECT_EQ(tree.imageOf(-1).nodeCount(), 0u);
  EXPECT_EQ(tree.imageOf(4).nodeCount(), 0u);
  const ParameterTree::Image none = tree.imageOf(0);
  EXPECT_EQ(none.nodeCount(), 0u);
  EXPECT_EQ(tree.addImage(none), nullptr);
  EXPECT_EQ(tree.addImage(ParameterTree::Image()), nullptr);
  EXPECT_EQ(tree.nodeCount(0), 0u);
  EXPECT_EQ(tree.treeRoot(0), nullptr);

  buildImageFixture(tree, 3);
  const ParameterTree::Image image = tree.imageOf(3);
  ParameterTree closed;
  ParameterNode* kept = closed.addCategory(3, nullptr, "Kept");
  closed.closeTree(3);
  // Closed port 3 refuses the image. Kept is still the head, and its previous is still null, so
  // nothing was linked in front of it.
  EXPECT_EQ(closed.addImage(image), nullptr);
  EXPECT_EQ(closed.nodeCount(3), 1u);
  EXPECT_EQ(closed.treeRoot(3), kept);
  EXPECT_EQ(kept->previous, nullptr);
  closed.clearTree(3);
  // Clearing reopens port 3, and the whole 18-node image is then added.
  EXPECT_NE(closed.addImage(image), nullptr);
  EXPECT_EQ(closed.nodeCount(3), 18u);

  // A category holding a node of another port cannot be taken alone.
  ParameterTree mixed;
  ParameterNode* shared = mixed.addCategory(0, nullptr, "Shared");
  ASSERT_NE(mixed.addIntegerParameter(shared, "D", "N", 0, 1, 1, 7, 1, 1, nullptr, 1, 1), nullptr);
  // Shared is on port 0 but holds a port-1 child, so neither port's image can be taken, and both
  // come back empty.
  EXPECT_EQ(mixed.imageOf(0).nodeCount(), 0u);
  EXPECT_EQ(mixed.imageOf(1).nodeCount(), 0u);
}

// --- a category over nodes made elsewhere ----------------------------------

// The nodes a category over `count` outside children is compared with: the
// same children added by the adders, in a tree of their own.
struct OutsideChildren {
  // The source tree owns the outside nodes; nodes holds them in creation order, with ids 1000000 +
  // i.
  ParameterTree source;
  std::vector<ParameterNode*> nodes;

  OutsideChildren(int32_t port, int count) {
    ParameterNode* category = source.addCategory(port, nullptr, "Direct Register Access");
    for (int32_t i = 0; i < count; ++i) {
      nodes.push_back(
          source.addIntegerParameter(category, "R", "DRA_R", 0, 255, 1, 7, 1, 1, nullptr, 1000000 + i, port));
    }
  }
};

TEST(ParameterTreeOver, LinksTheChildrenAsTheAddersWouldAndTakesMoreChildren) {
  // Child counts at, below and above the sizes at which a child array grows.
  for (const int count : {0, 1, 3, 4, 5, 8, 9, 4096}) {
    // SCOPED_TRACE labels each failure with the child count of that round.
    SCOPED_TRACE(count);
    OutsideChildren outside(2, count);
    const std::vector<ParameterNode*> sourceChildren = outside.nodes;
    ParameterTree tree;
    tree.addCategory(2, nullptr, "Before");
    // A token handed to the tree, whose lifetime the tree holds.
    auto keeper = std::make_shared<int>(0);
    // Makes a new root category on port 2 whose children are the given nodes, with the given
    // keeper.
    ParameterNode* category = tree.addCategoryOver(2, "Direct Register Access", outside.nodes, keeper);
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(tree.treeRoot(2), category);
    EXPECT_STREQ(category->next->displayName, "Before");
    EXPECT_EQ(category->next->previous, category);
    EXPECT_NE(category->displayName, outside.source.treeRoot(2)->displayName);  // the tree's own copy
    // Only the category is the port's.
    EXPECT_EQ(tree.nodeCount(2), 2u);
    // The newest root category is walked first; "Before" follows.
    const std::string built = velm::test::walkPort(outside.source, 2);
    // The source walk is its one category and that category's children. The tree's walk must begin
    // with the same text, since the new category heads the chain.
    EXPECT_EQ(velm::test::walkPort(tree, 2).substr(0, built.size()), built);
    ASSERT_EQ(category->category.childCount, count);
    EXPECT_EQ(category->category.nextChildIndex, count);
    EXPECT_EQ(category->depth, 0);
    // A category made this way is at root level, with no parent name and no name.
    EXPECT_EQ(category->parentName, nullptr);
    EXPECT_EQ(category->name, nullptr);
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(category->category.children[i], outside.nodes[static_cast<std::size_t>(i)]) << i;
    }
    // The given array itself, not a copy.
    EXPECT_EQ(category->category.children, count > 0 ? outside.nodes.data() : nullptr);

    // A later child goes after them, in an array of the category's own.
    ParameterNode* later = tree.addIntegerParameter(category, "L", "DRA_L", 0, 1, 1, 1, 1, 1, nullptr, 7, 2);
    // The appended child sits at index count, and the count becomes count + 1.
    ASSERT_EQ(category->category.childCount, count + 1);
    EXPECT_EQ(category->category.children[count], later);
    EXPECT_EQ(later->indexInParent, count);
    EXPECT_EQ(outside.source.treeRoot(2)->category.childCount, count);
    // The children now live in the category's own array, while outside.nodes and the source
    // category's array keep their original entries.
    EXPECT_NE(category->category.children, outside.nodes.data());
    EXPECT_EQ(outside.nodes, sourceChildren);
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(category->category.children[i], sourceChildren[static_cast<std::size_t>(i)]) << i;
      ASSERT_EQ(outside.source.treeRoot(2)->category.children[i], sourceChildren[static_cast<std::size_t>(i)]);
    }
  }
}

TEST(ParameterTreeOver, KeepsItsNodesUntilThePortIsClearedAndAClosedPortKeepsNothing) {
  OutsideChildren outside(0, 3);
  std::weak_ptr<int> kept;
  std::weak_ptr<int> refused;
  {
    ParameterTree tree;
    auto keeper = std::make_shared<int>(0);
    kept = keeper;
    // The keeper is moved into the tree, and kept shows that it is still alive.
    ASSERT_NE(tree.addCategoryOver(0, "Over", outside.nodes, std::move(keeper)), nullptr);
    EXPECT_FALSE(kept.expired());

    tree.closeTree(1);
    auto another = std::make_shared<int>(0);
    refused = another;
    // Closed port 1 refuses the call, and the keeper moved into it is released at once rather than
    // held.
    EXPECT_EQ(tree.addCategoryOver(1, "Over", outside.nodes, std::move(another)), nullptr);
    EXPECT_TRUE(refused.expired());
    EXPECT_EQ(tree.treeRoot(1), nullptr);
    EXPECT_EQ(tree.nodeCount(1), 0u);
    // Port 4 is refused even with no keeper given.
    EXPECT_EQ(tree.addCategoryOver(4, "Over", outside.nodes, nullptr), nullptr);

    // Clearing port 0 releases the keeper together with the category.
    tree.clearTree(0);
    EXPECT_TRUE(kept.expired());
    EXPECT_EQ(tree.treeRoot(0), nullptr);

    auto again = std::make_shared<int>(0);
    kept = again;
    ASSERT_NE(tree.addCategoryOver(0, "Over", outside.nodes, std::move(again)), nullptr);
  }
  // The tree's end releases it too; the nodes themselves are the source's.
  EXPECT_TRUE(kept.expired());
  // The third outside child still reads id 1000000 + 2 after the tree is destroyed.
  EXPECT_EQ(outside.nodes[2]->id, 1000002);
}

}  // namespace
