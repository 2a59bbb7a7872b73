// The SDK reads the nodes byte by byte at fixed offsets; these tests read them
// the same way, so a field moved in the record shows up here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "framework/ParameterTree.h"

namespace {

using velm::ParameterTree;

// Reads a T from the node's bytes at a byte offset through memcpy, so a field can be read at any
// alignment without treating the node's storage as a T object; the expected offsets live in the
// tests below.
template <typename T>
T at(const ParameterNode* node, std::size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const unsigned char*>(node) + offset, sizeof value);
  return value;
}

// One reader per width the record uses: 32-bit and 64-bit integers, binary64 doubles and pointers.
// The head puts text pointers at 8 and 16, which makes each pointer 8 bytes wide.
int32_t i32(const ParameterNode* node, std::size_t offset) { return at<int32_t>(node, offset); }
uint32_t u32(const ParameterNode* node, std::size_t offset) { return at<uint32_t>(node, offset); }
int64_t i64(const ParameterNode* node, std::size_t offset) { return at<int64_t>(node, offset); }
uint64_t u64(const ParameterNode* node, std::size_t offset) { return at<uint64_t>(node, offset); }
double f64(const ParameterNode* node, std::size_t offset) { return at<double>(node, offset); }
const void* ptr(const ParameterNode* node, std::size_t offset) { return at<const void*>(node, offset); }
const char* text(const ParameterNode* node, std::size_t offset) { return at<const char*>(node, offset); }

// Bytes 0..39 of a parameter node.
void expectParameterHead(const ParameterNode* node, int32_t type, int32_t indexInParent, const char* displayName,
                         const char* name, int32_t access, int32_t level, int32_t exported, int32_t id) {
  // The head common to every parameter: type code at 0, index in the parent's child array at 4,
  // then display-name and name pointers, then access, level, exported flag and id as 32-bit ints.
  // In SetUp, Width's trailing arguments 3, 1, 1, "pixel", 100, 2 land at 24, 28 and 32, at 112,
  // at 36 and at 120.
  EXPECT_EQ(i32(node, 0), type);
  EXPECT_EQ(i32(node, 4), indexInParent);
  EXPECT_STREQ(text(node, 8), displayName);
  EXPECT_STREQ(text(node, 16), name);
  EXPECT_EQ(i32(node, 24), access);
  EXPECT_EQ(i32(node, 28), level);
  EXPECT_EQ(i32(node, 32), exported);
  EXPECT_EQ(i32(node, 36), id);
}

// Bytes 80..127 of a parameter node of port 2.
void expectParameterTail(const ParameterNode* node, const char* unit) {
  // Parameters sit in their category's child array, not on the root chain, so next at 80 and
  // previous at 88 read null. Depth at 96 and the parent-name pointer at 104 read zero for every
  // parameter checked here.
  EXPECT_EQ(ptr(node, 80), nullptr);
  EXPECT_EQ(ptr(node, 88), nullptr);
  EXPECT_EQ(i32(node, 96), 0);
  EXPECT_EQ(i32(node, 100), 0);
  EXPECT_EQ(ptr(node, 104), nullptr);
  // A node made without a unit keeps null at 112. A given unit, even the empty one of the type 12
  // node, is compared as text.
  if (unit == nullptr) {
    EXPECT_EQ(ptr(node, 112), nullptr);
  } else {
    EXPECT_STREQ(text(node, 112), unit);
  }
  // The port number is at 120, and every node of the fixture is on port 2; the four bytes after it
  // read zero.
  EXPECT_EQ(i32(node, 120), 2);
  EXPECT_EQ(i32(node, 124), 0);
}

// One port-2 tree: root categories Older and then Root, and under Root a nested category followed
// by one parameter of each kind. Each child's index in Root's array is its creation position, from
// 0 for Sub to 10 for type8Node.
class ParameterNodeLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // Older is added first, so Root, added second, heads port 2's root chain with Older as its
    // next node.
    older = tree.addCategory(2, nullptr, "Older");
    root = tree.addCategory(2, nullptr, "Root");
    sub = tree.addCategory(2, root, "Sub");
    uintNode = tree.addIntegerParameter(root, "Width", "FG_WIDTH", 8, 8192, 4, 3, 1, 1, "pixel", 100, 2);
    intNode = tree.addSignedIntegerParameter(root, "Offset", "FG_OFFSET", -100, 100, 2, 7, 2, 0, nullptr, 101, 2);
    int64Node =
        tree.addInt64Parameter(root, "Wide", "DRA_WIDE", -5000000000, 8589934591, 3, 1, 1, 1, nullptr, 1000016, 2);
    type12Node = tree.addType12Parameter(root, "Big", "DKELA_BIG", 1, INT64_MAX, 1, 7, 1, 1, "", 2000007, 2);
    doubleNode = tree.addDoubleParameter(root, "Rate", "FG_RATE", 0.5, 1000000.0, 0.25, 7, 1, 1, "Hz", 102, 2);
    enumNode = tree.addEnumParameter(root, "Polarity", "FG_POLARITY", 2, 7, 1, 1, nullptr, 103, 2);
    stringNode = tree.addStringParameter(root, "Lut File", "FG_LUT_FILE", "*.lut", 7, 1, 1, nullptr, 104, 2);
    intArrayNode = tree.addIntArrayParameter(root, "Table", "FG_TABLE", 16, -3, 77, 5, 7, 1, 1, nullptr, 105, 2);
    type13Node = tree.addType13Parameter(root, "Table 13", "FG_T13", 32, 1, 9, 1, 3, 2, 1, nullptr, 106, 2);
    type8Node = tree.addType8Parameter(root, "Doubles", "FG_D8", 8, 1.5, 2.5, 0.5, 1, 1, 0, "mm", 107, 2);
    ASSERT_NE(type8Node, nullptr);
    // The enumeration was made with 2 entries, and both are filled. The second has no text, so the
    // layout test can see a null text slot.
    ASSERT_EQ(tree.setEnumEntry(enumNode, 0, "Low Active", 1, "LOW_ACTIVE"), 0);
    ASSERT_EQ(tree.setEnumEntry(enumNode, 1, "High Active", 0, nullptr), 0);
  }

  ParameterTree tree;
  ParameterNode* older = nullptr;
  ParameterNode* root = nullptr;
  ParameterNode* sub = nullptr;
  ParameterNode* uintNode = nullptr;
  ParameterNode* intNode = nullptr;
  ParameterNode* int64Node = nullptr;
  ParameterNode* type12Node = nullptr;
  ParameterNode* doubleNode = nullptr;
  ParameterNode* enumNode = nullptr;
  ParameterNode* stringNode = nullptr;
  ParameterNode* intArrayNode = nullptr;
  ParameterNode* type13Node = nullptr;
  ParameterNode* type8Node = nullptr;
};

TEST_F(ParameterNodeLayout, RootLevelCategory) {
  // A category has type 0, and a root-level one has index 0. Its name pointer at 16 is null
  // because addCategory takes only a display name.
  EXPECT_EQ(i32(root, 0), 0);
  EXPECT_EQ(i32(root, 4), 0);
  EXPECT_STREQ(text(root, 8), "Root");
  EXPECT_EQ(ptr(root, 16), nullptr);
  EXPECT_EQ(u64(root, 24), 0u);
  EXPECT_EQ(u64(root, 32), 0u);
  // The child count at 40 and the next child index at 56 both read 11 after Root's 11 appends, and
  // the child array pointer is at 48.
  EXPECT_EQ(i32(root, 40), 11);
  EXPECT_EQ(i32(root, 44), 0);
  const auto* children = at<ParameterNode* const*>(root, 48);
  ASSERT_NE(children, nullptr);
  EXPECT_EQ(children[0], sub);
  EXPECT_EQ(children[1], uintNode);
  EXPECT_EQ(children[10], type8Node);
  EXPECT_EQ(i32(root, 56), 11);
  EXPECT_EQ(i32(root, 60), 0);
  EXPECT_EQ(u64(root, 64), 0u);
  EXPECT_EQ(u64(root, 72), 0u);
  // Root is the newest root, so its next at 80 is Older and its previous at 88 is null. Older
  // points back to Root and ends the chain.
  EXPECT_EQ(ptr(root, 80), older);
  EXPECT_EQ(ptr(root, 88), nullptr);
  EXPECT_EQ(ptr(older, 80), nullptr);
  EXPECT_EQ(ptr(older, 88), root);
  EXPECT_EQ(i32(root, 96), 0);
  EXPECT_EQ(i32(root, 100), 0);
  EXPECT_EQ(ptr(root, 104), nullptr);
  EXPECT_EQ(ptr(root, 112), nullptr);
  EXPECT_EQ(i32(root, 120), 2);
  EXPECT_EQ(i32(root, 124), 0);
}

TEST_F(ParameterNodeLayout, NestedCategory) {
  // Sub is Root's first child. It has no children, so its count is 0 and its array pointer is
  // null.
  EXPECT_EQ(i32(sub, 0), 0);
  EXPECT_EQ(i32(sub, 4), 0);
  EXPECT_STREQ(text(sub, 8), "Sub");
  EXPECT_EQ(ptr(sub, 16), nullptr);
  EXPECT_EQ(i32(sub, 40), 0);
  EXPECT_EQ(ptr(sub, 48), nullptr);
  EXPECT_EQ(i32(sub, 56), 0);
  EXPECT_EQ(ptr(sub, 80), nullptr);
  EXPECT_EQ(ptr(sub, 88), nullptr);
  // A nested category keeps its depth at 96, one below a root category, and its parent's display
  // name at 104. It is off the root chain, so 80 and 88 are null.
  EXPECT_EQ(i32(sub, 96), 1);
  EXPECT_STREQ(text(sub, 104), "Root");
  EXPECT_EQ(ptr(sub, 112), nullptr);
  EXPECT_EQ(i32(sub, 120), 2);
}

TEST_F(ParameterNodeLayout, ThirtyTwoBitIntegers) {
  expectParameterHead(uintNode, 1, 1, "Width", "FG_WIDTH", 3, 1, 1, 100);
  // The unsigned 32-bit layout holds the minimum at 40, the maximum at 44 and the step at 48, with
  // zeros through byte 79.
  EXPECT_EQ(u32(uintNode, 40), 8u);
  EXPECT_EQ(u32(uintNode, 44), 8192u);
  EXPECT_EQ(u32(uintNode, 48), 4u);
  EXPECT_EQ(u32(uintNode, 52), 0u);
  EXPECT_EQ(u64(uintNode, 56), 0u);
  EXPECT_EQ(u64(uintNode, 64), 0u);
  EXPECT_EQ(u64(uintNode, 72), 0u);
  expectParameterTail(uintNode, "pixel");

  expectParameterHead(intNode, 11, 2, "Offset", "FG_OFFSET", 7, 2, 0, 101);
  EXPECT_EQ(i32(intNode, 40), -100);
  // The same four bytes read unsigned: -100 in two's complement is 2^32 - 100 = 0xFFFFFF9C, so the
  // signed minimum is stored as its plain bit pattern.
  EXPECT_EQ(u32(intNode, 40), 0xFFFFFF9Cu);
  EXPECT_EQ(i32(intNode, 44), 100);
  EXPECT_EQ(i32(intNode, 48), 2);
  EXPECT_EQ(u32(intNode, 52), 0u);
  EXPECT_EQ(u64(intNode, 56), 0u);
  EXPECT_EQ(u64(intNode, 64), 0u);
  EXPECT_EQ(u64(intNode, 72), 0u);
  expectParameterTail(intNode, nullptr);
}

TEST_F(ParameterNodeLayout, SixtyFourBitIntegersAndDoubles) {
  expectParameterHead(int64Node, 9, 3, "Wide", "DRA_WIDE", 1, 1, 1, 1000016);
  // In the 64-bit layout the minimum, maximum and step take 8 bytes each, at 40, 48 and 56.
  // -5000000000 and 8589934591 both need more than 32 bits.
  EXPECT_EQ(i64(int64Node, 40), -5000000000);
  EXPECT_EQ(i64(int64Node, 48), 8589934591);
  EXPECT_EQ(i64(int64Node, 56), 3);
  EXPECT_EQ(u64(int64Node, 64), 0u);
  EXPECT_EQ(u64(int64Node, 72), 0u);
  expectParameterTail(int64Node, nullptr);

  expectParameterHead(type12Node, 12, 4, "Big", "DKELA_BIG", 7, 1, 1, 2000007);
  EXPECT_EQ(i64(type12Node, 40), 1);
  // INT64_MAX read unsigned is 0x7FFFFFFFFFFFFFFF, so the maximum fills all 8 bytes at 48.
  EXPECT_EQ(u64(type12Node, 48), 0x7FFFFFFFFFFFFFFFu);
  EXPECT_EQ(i64(type12Node, 56), 1);
  EXPECT_EQ(u64(type12Node, 72), 0u);
  // The unit "" was given, so 112 holds a pointer to an empty text rather than null.
  expectParameterTail(type12Node, "");

  expectParameterHead(doubleNode, 6, 5, "Rate", "FG_RATE", 7, 1, 1, 102);
  EXPECT_EQ(u64(doubleNode, 40), 0x3FE0000000000000u);  // 0.5 as IEEE binary64
  EXPECT_EQ(f64(doubleNode, 40), 0.5);
  EXPECT_EQ(f64(doubleNode, 48), 1000000.0);
  EXPECT_EQ(f64(doubleNode, 56), 0.25);
  EXPECT_EQ(u64(doubleNode, 64), 0u);
  EXPECT_EQ(u64(doubleNode, 72), 0u);
  expectParameterTail(doubleNode, "Hz");
}

TEST_F(ParameterNodeLayout, EnumerationAndString) {
  expectParameterHead(enumNode, 3, 6, "Polarity", "FG_POLARITY", 7, 1, 1, 103);
  // The enumeration layout holds the entry count at 40 and three parallel arrays indexed by entry:
  // display names at 48, values at 56 and texts at 72, with 64 left zero.
  EXPECT_EQ(i32(enumNode, 40), 2);
  EXPECT_EQ(i32(enumNode, 44), 0);
  const auto* names = at<const char* const*>(enumNode, 48);
  const auto* values = at<const int32_t*>(enumNode, 56);
  const auto* texts = at<const char* const*>(enumNode, 72);
  ASSERT_NE(names, nullptr);
  ASSERT_NE(values, nullptr);
  ASSERT_NE(texts, nullptr);
  EXPECT_STREQ(names[0], "Low Active");
  EXPECT_EQ(values[0], 1);
  EXPECT_STREQ(texts[0], "LOW_ACTIVE");
  EXPECT_STREQ(names[1], "High Active");
  EXPECT_EQ(values[1], 0);
  EXPECT_EQ(texts[1], nullptr);
  EXPECT_EQ(u64(enumNode, 64), 0u);
  expectParameterTail(enumNode, nullptr);

  expectParameterHead(stringNode, 5, 7, "Lut File", "FG_LUT_FILE", 7, 1, 1, 104);
  // A string node uses only the filter pointer at 48; 40 and 56 through 79 read zero.
  EXPECT_EQ(u64(stringNode, 40), 0u);
  EXPECT_STREQ(text(stringNode, 48), "*.lut");
  EXPECT_EQ(u64(stringNode, 56), 0u);
  EXPECT_EQ(u64(stringNode, 64), 0u);
  EXPECT_EQ(u64(stringNode, 72), 0u);
  expectParameterTail(stringNode, nullptr);
}

TEST_F(ParameterNodeLayout, ArrayKinds) {
  expectParameterHead(intArrayNode, 7, 8, "Table", "FG_TABLE", 7, 1, 1, 105);
  // The integer array layout holds the minimum at 40, the maximum at 44, the element count at 48
  // and the minimum again at 56.
  EXPECT_EQ(i32(intArrayNode, 40), -3);
  EXPECT_EQ(i32(intArrayNode, 44), 77);
  EXPECT_EQ(i32(intArrayNode, 48), 16);
  EXPECT_EQ(i32(intArrayNode, 52), 0);
  EXPECT_EQ(i32(intArrayNode, 56), -3);
  EXPECT_EQ(i32(intArrayNode, 60), 0);
  EXPECT_EQ(u64(intArrayNode, 64), 0u);
  EXPECT_EQ(u64(intArrayNode, 72), 0u);
  expectParameterTail(intArrayNode, nullptr);

  expectParameterHead(type13Node, 13, 9, "Table 13", "FG_T13", 3, 2, 1, 106);
  // The type 13 node reads at the same offsets as the integer array: the adder's 32, 1, 9 appear
  // as count 32 at 48, minimum 1 at 40 and maximum 9 at 44.
  EXPECT_EQ(i32(type13Node, 40), 1);
  EXPECT_EQ(i32(type13Node, 44), 9);
  EXPECT_EQ(i32(type13Node, 48), 32);
  EXPECT_EQ(i32(type13Node, 52), 0);
  EXPECT_EQ(i32(type13Node, 56), 1);
  EXPECT_EQ(i32(type13Node, 60), 0);
  EXPECT_EQ(u64(type13Node, 64), 0u);
  EXPECT_EQ(u64(type13Node, 72), 0u);
  expectParameterTail(type13Node, nullptr);

  expectParameterHead(type8Node, 8, 10, "Doubles", "FG_D8", 1, 1, 0, 107);
  // Type 8 holds its minimum and maximum as doubles at 40 and 48, its count 8 as a 32-bit int at
  // 56, and the minimum again as a double at 64.
  EXPECT_EQ(f64(type8Node, 40), 1.5);
  EXPECT_EQ(f64(type8Node, 48), 2.5);
  EXPECT_EQ(i32(type8Node, 56), 8);
  EXPECT_EQ(i32(type8Node, 60), 0);
  EXPECT_EQ(f64(type8Node, 64), 1.5);
  EXPECT_EQ(u64(type8Node, 72), 0u);
  expectParameterTail(type8Node, "mm");
}

}  // namespace
