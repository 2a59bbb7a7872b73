/*
 * Keeps one parameter tree per port, each port's nodes, texts, enumeration arrays and child arrays
 * living in its own arena of 16 KiB blocks, so that a port is discarded at once by releasing the
 * arena. Parameters are added under a category of an open port, and root-level categories form a
 * list through next and previous, newest first. `imageOf` turns a port's nodes into one piece of
 * bytes whose internal pointers are offsets, noted in `inside_`; `forPort` retargets that piece,
 * and `addImage` copies it into an arena and turns the offsets back into pointers. `clearTree`
 * releases a port and counts the release; `closeTree` only refuses further additions.
 */
#include "framework/ParameterTree.h"

#include <algorithm>
#include <cstring>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "velm/errors.h"

namespace velm {

namespace {

// Texts and entry arrays of a port share blocks of this size; larger ones get
// a block of their own.
constexpr std::size_t arenaBlockSize = 16384;

// A null node is no category, so a null parent is refused wherever this guards a parameter's
// parent.
bool isCategory(const ParameterNode* node) { return node != nullptr && node->type == PARAM_NODE_CATEGORY; }

}  // namespace

// A node; its texts, entry arrays and child array live in the port's arena.
// The child array doubles when full (no copy of the whole array per child),
// and the node's pointer always points at its current place. A node holds
// nothing that needs releasing, so a port's nodes go with its arena.
struct ParameterTree::NodeRecord : ParameterNode {
  // Every field the adders do not set reads as zero or null; for example a new category's
  // childCount of 0 makes its first appendChild allocate room.
  NodeRecord() : ParameterNode() { std::memset(static_cast<ParameterNode*>(this), 0, sizeof(ParameterNode)); }

  NodeRecord(const NodeRecord&) = delete;
  NodeRecord& operator=(const NodeRecord&) = delete;

  // Also for the categories of an added image, which were copied, not made
  // as records.
  static void appendChild(ParameterNode& parent, Arena& arena, ParameterNode* child) {
    // The array is only grown here, never shrunk; when it grows, the old array is not handed back
    // to the arena.
    ParameterNodeCategoryArea& category = parent.category;
    const auto count = static_cast<std::size_t>(category.childCount);
    // The array holds 4, 8, 16, ... children: full at those counts (powers
    // of two by a mask: the bit-count instruction is not everywhere).
    if (count == 0 || (count >= 4 && (count & (count - 1)) == 0)) {
      // Traced: count 0 gives room 4; counts 1 to 3 fit; at count 4 room becomes 8, at count 8
      // room becomes 16, and so on.
      const std::size_t room = count == 0 ? 4 : 2 * count;
      auto* grown =
          static_cast<ParameterNode**>(arena.allocate(room * sizeof(ParameterNode*), alignof(ParameterNode*)));
      std::copy_n(category.children, count, grown);
      category.children = grown;
    }
    // Safe only because the array in hand has room above count: a borrowed array is replaced by
    // adopt first, and an image gives each category childRoom slots.
    category.children[count] = child;
    category.childCount = static_cast<int32_t>(count + 1);
  }

  // The room appendChild has made for `count` children.
  static std::size_t childRoom(std::size_t count) {
    // Traced: counts 0 to 4 give 4, 5 gives 8, 9 gives 16, the same room appendChild has after
    // appending that many children one by one.
    std::size_t room = 4;
    while (room < count) {
      room *= 2;
    }
    return room;
  }
};

void* ParameterTree::Arena::allocateInNewBlock(std::size_t size, std::size_t alignment, bool orNull) {
  // A piece too large for a standard block gets one of size plus alignment, so it fits after
  // aligning: 20000 bytes at alignment 8 take a 20008-byte block.
  const std::size_t blockSize = size + alignment > arenaBlockSize ? size + alignment : arenaBlockSize;
  // With orNull a failed allocation returns null to the caller; otherwise new throws
  // std::bad_alloc.
  std::unique_ptr<std::byte[]> block(orNull ? new (std::nothrow) std::byte[blockSize] : new std::byte[blockSize]);
  if (block == nullptr) {
    return nullptr;
  }
  // The new block becomes the current one, so the previous block's leftover room is no longer
  // used.
  free = block.get();
  blocks.push_back({std::move(block), blockSize});
  room = blockSize;
  // The retry fits: the fresh block holds at least size plus alignment bytes.
  return allocate(size, alignment, orNull);
}

void ParameterTree::Arena::release() {
  // Every node, text and array of the port goes with its blocks; pointers into them must not be
  // used afterwards.
  blocks.clear();
  free = nullptr;
  room = 0;
}

bool ParameterTree::Arena::holds(const void* at) const {
  // Compared as addresses: the blocks are unrelated arrays.
  const auto address = reinterpret_cast<std::uintptr_t>(at);
  return std::any_of(blocks.begin(), blocks.end(), [address](const Block& block) {
    const auto start = reinterpret_cast<std::uintptr_t>(block.bytes.get());
    // Written as a difference so that start plus size is never formed; an address below start
    // wraps to a large value and fails the test.
    return address >= start && address - start < block.size;
  });
}

void ParameterTree::Port::release() {
  // The keepers are released only after the arena, so no node outlives the borrowed arrays it
  // points at.
  arena.release();
  borrowedChildren.clear();
  kept.clear();
  nodes = 0;
  root = nullptr;
  // clearCount reports this count, so a holder of node pointers can tell that the port was emptied
  // since.
  ++clears;
}

char* ParameterTree::copyPlainText(Port& owner, const char* text, bool orNull) {
  // The size includes the terminating zero; text must not be null, because strlen reads it.
  const std::size_t size = std::strlen(text) + 1;
  // Alignment 1, since a text needs none; with orNull a failed allocation yields null and nothing
  // is copied.
  char* copy = static_cast<char*>(owner.arena.allocate(size, 1, orNull));
  if (copy != nullptr) {
    std::memcpy(copy, text, size);
  }
  return copy;
}

ParameterTree::NodeRecord* ParameterTree::newNode(Port& owner) {
  // Released with the arena, without a destructor call.
  static_assert(std::is_trivially_destructible_v<NodeRecord>);
  // The placement constructor zeroes the record in place; the count is what imageOf checks its
  // walk against.
  void* storage = owner.arena.allocate(sizeof(NodeRecord), alignof(NodeRecord));
  auto* node = new (storage) NodeRecord();
  ++owner.nodes;
  return node;
}

ParameterTree::Port* ParameterTree::ownerOf(const ParameterNode* node) {
  // The port is taken from the node's own port field, not from where the node lives, and a closed
  // port still counts here.
  if (node == nullptr || node->port < 0 || node->port >= portCount) {
    return nullptr;
  }
  return &ports_[static_cast<std::size_t>(node->port)];
}

ParameterTree::ParameterTree() = default;
ParameterTree::~ParameterTree() = default;

ParameterTree::Port* ParameterTree::openPort(int32_t port) {
  // Every adder goes through this check, so after closeTree nothing is added to the port until
  // clearTree opens it again.
  if (port < 0 || port >= portCount || ports_[static_cast<std::size_t>(port)].closed) {
    return nullptr;
  }
  return &ports_[static_cast<std::size_t>(port)];
}

ParameterTree::Port* ParameterTree::portForParameter(ParameterNode* parent, int32_t port) {
  // Unlike a category, a parameter needs a category parent; at root level it is refused. The port
  // comes from the fields, not from the parent.
  return isCategory(parent) ? openPort(port) : nullptr;
}

ParameterTree::NodeRecord* ParameterTree::newParameter(Port& owner, int32_t type, const ParameterFields& fields) {
  // Fields not set here (ranges, arrays, indexInParent, depth) remain zero from NodeRecord until
  // fill and adopt run.
  NodeRecord* record = newNode(owner);
  record->type = type;
  record->displayName = copyText(owner, fields.displayName);
  record->name = copyText(owner, fields.name);
  record->unit = copyText(owner, fields.unit);
  record->access = fields.access;
  record->level = fields.level;
  record->exported = fields.exported;
  record->id = fields.id;
  record->port = fields.port;
  return record;
}

namespace {

template <typename Range, typename Value>
void setRange(Range& range, Value min, Value max, Value inc) {
  range.min = min;
  range.max = max;
  range.inc = inc;
}

// Arrays keep their minimum twice.
template <typename Array, typename Value>
void setArray(Array& array, int32_t elementCount, Value min, Value max) {
  array.min = min;
  array.max = max;
  array.elementCount = elementCount;
  array.minAgain = min;
}

}  // namespace

template <typename Fill>
ParameterNode* ParameterTree::addParameter(ParameterNode* parent, int32_t type, const ParameterFields& fields,
                                           Fill fill) {
  Port* owner = portForParameter(parent, fields.port);
  // Checked before newNode, so a refused parent leaves no record behind and the port's node count
  // unchanged.
  if (owner == nullptr) {
    return nullptr;
  }
  NodeRecord* record = newParameter(*owner, type, fields);
  // Runs before adopt, so a node's ranges and arrays are filled in before any category lists it.
  fill(*owner, *record);
  return adopt(*owner, record, parent);
}

ParameterNode* ParameterTree::adopt(Port& owner, NodeRecord* node, ParameterNode* parent) {
  if (parent == nullptr) {
    // A root-level node goes to the front: after categories A and then B, root is B, B.next is A
    // and A.previous is B.
    if (owner.root != nullptr) {
      node->next = owner.root;
      owner.root->previous = node;
    }
    owner.root = node;
    return node;
  }
  // Taken from nextChildIndex rather than childCount, which matches the number of borrowed
  // children for a category from addCategoryOver.
  node->indexInParent = parent->category.nextChildIndex;
  Port* parentOwner = ownerOf(parent);
  // A borrowed array belongs to a keeper and is read only, so it is copied before appendChild
  // writes into it.
  if (parentOwner != nullptr && !parentOwner->borrowedChildren.empty()) {
    ownChildren(*parentOwner, *parent);
  }
  // The child array goes into the parent's port when that port is known, so it is released with
  // the parent even if the child belongs to another port.
  NodeRecord::appendChild(*parent, parentOwner != nullptr ? parentOwner->arena : owner.arena, node);
  parent->category.nextChildIndex += 1;
  return node;
}

void ParameterTree::ownChildren(Port& owner, ParameterNode& category) {
  const auto borrowed = std::find(owner.borrowedChildren.begin(), owner.borrowedChildren.end(), &category);
  // Only categories still listed as borrowing qualify; erasing the entry means each array is
  // copied at most once.
  if (borrowed == owner.borrowedChildren.end()) {
    return;
  }
  owner.borrowedChildren.erase(borrowed);
  // The room appendChild would have made, so that the next child goes in as
  // it would there.
  const auto count = static_cast<std::size_t>(category.category.childCount);
  // Traced: 5 borrowed children give room 8, so the next child goes into slot 5 without growing; 4
  // give room 4, so the next child doubles it to 8.
  auto* array = static_cast<ParameterNode**>(
      owner.arena.allocate(NodeRecord::childRoom(count) * sizeof(ParameterNode*), alignof(ParameterNode*)));
  std::copy_n(category.category.children, count, array);
  category.category.children = array;
}

ParameterNode* ParameterTree::addCategory(int32_t port, ParameterNode* parent, Text name) {
  Port* owner = openPort(port);
  // A null parent makes a root-level category; a parent that is a parameter is refused.
  if (owner == nullptr || (parent != nullptr && !isCategory(parent))) {
    return nullptr;
  }
  NodeRecord* record = newNode(*owner);
  record->type = PARAM_NODE_CATEGORY;
  record->displayName = copyText(*owner, name);
  record->port = port;
  if (parent != nullptr) {
    // Root-level categories keep depth 0 and a null parentName from the zeroing.
    record->depth = parent->depth + 1;
    record->parentName = copyText(*owner, parent->displayName);
  }
  return adopt(*owner, record, parent);
}

ParameterNode* ParameterTree::addCategoryOver(int32_t port, Text name, std::span<ParameterNode* const> children,
                                              std::shared_ptr<const void> keeper) {
  Port* owner = openPort(port);
  if (owner == nullptr) {
    return nullptr;
  }
  NodeRecord* record = newNode(*owner);
  record->type = PARAM_NODE_CATEGORY;
  record->displayName = copyText(*owner, name);
  record->port = port;
  // The array is the keeper's, read only: a later child gets the category
  // an array of its own first (adopt).
  record->category.children = children.empty() ? nullptr : const_cast<ParameterNode**>(children.data());
  record->category.childCount = static_cast<int32_t>(children.size());
  // Set to the borrowed count so that later children continue the numbering after them.
  record->category.nextChildIndex = static_cast<int32_t>(children.size());
  if (!children.empty()) {
    owner->borrowedChildren.push_back(record);
  }
  // Kept even with no children; it lives until the port is released, keeping the borrowed array
  // alive.
  owner->kept.push_back(std::move(keeper));
  return adopt(*owner, record, nullptr);
}

ParameterNode* ParameterTree::addIntegerParameter(ParameterNode* parent, Text displayName, Text name, uint32_t min,
                                                  uint32_t max, uint32_t inc, int32_t access, int32_t level,
                                                  int32_t exported, Text unit, int32_t id, int32_t port) {
  // The lambda captures by reference and runs inside addParameter, before the arguments go out of
  // scope.
  return addParameter(parent, PARAM_NODE_UINT, {displayName, name, access, level, exported, unit, id, port},
                      [&](Port&, NodeRecord& record) { setRange(record.uintRange, min, max, inc); });
}

ParameterNode* ParameterTree::addSignedIntegerParameter(ParameterNode* parent, Text displayName, Text name, int32_t min,
                                                        int32_t max, int32_t inc, int32_t access, int32_t level,
                                                        int32_t exported, Text unit, int32_t id, int32_t port) {
  return addParameter(parent, PARAM_NODE_INT, {displayName, name, access, level, exported, unit, id, port},
                      [&](Port&, NodeRecord& record) { setRange(record.intRange, min, max, inc); });
}

ParameterNode* ParameterTree::addInt64Parameter(ParameterNode* parent, Text displayName, Text name, int64_t min,
                                                int64_t max, int64_t inc, int32_t access, int32_t level,
                                                int32_t exported, Text unit, int32_t id, int32_t port) {
  return addParameter(parent, PARAM_NODE_INT64, {displayName, name, access, level, exported, unit, id, port},
                      [&](Port&, NodeRecord& record) { setRange(record.int64Range, min, max, inc); });
}

ParameterNode* ParameterTree::addType12Parameter(ParameterNode* parent, Text displayName, Text name, int64_t min,
                                                 int64_t max, int64_t inc, int32_t access, int32_t level,
                                                 int32_t exported, Text unit, int32_t id, int32_t port) {
  // Stored in the same int64Range as INT64; only the type differs.
  return addParameter(parent, PARAM_NODE_TYPE_12, {displayName, name, access, level, exported, unit, id, port},
                      [&](Port&, NodeRecord& record) { setRange(record.int64Range, min, max, inc); });
}

ParameterNode* ParameterTree::addDoubleParameter(ParameterNode* parent, Text displayName, Text name, double min,
                                                 double max, double inc, int32_t access, int32_t level,
                                                 int32_t exported, Text unit, int32_t id, int32_t port) {
  return addParameter(parent, PARAM_NODE_DOUBLE, {displayName, name, access, level, exported, unit, id, port},
                      [&](Port&, NodeRecord& record) { setRange(record.doubleRange, min, max, inc); });
}

ParameterNode* ParameterTree::addEnumParameter(ParameterNode* parent, Text displayName, Text name, int32_t entryCount,
                                               int32_t access, int32_t level, int32_t exported, Text unit, int32_t id,
                                               int32_t port) {
  // Refused before addParameter, so a negative count creates no node.
  if (entryCount < 0) {
    return nullptr;
  }
  return addParameter(parent, PARAM_NODE_ENUM, {displayName, name, access, level, exported, unit, id, port},
                      [&](Port& owner, NodeRecord& record) {
                        const auto count = static_cast<std::size_t>(entryCount);
                        record.enumeration.entryCount = entryCount;
                        if (count != 0) {
                          // The three arrays in one piece, zeroed at once: names, texts, values.
                          const std::size_t bytes = count * (2 * sizeof(char*) + sizeof(int32_t));
                          void* arrays = owner.arena.allocate(bytes, alignof(char*));
                          // Every entry starts with null name, null text and value 0 until
                          // setEnumEntry fills it.
                          std::memset(arrays, 0, bytes);
                          record.enumeration.entryNames = static_cast<char**>(arrays);
                          record.enumeration.entryTexts = static_cast<char**>(arrays) + count;
                          record.enumeration.entryValues =
                              reinterpret_cast<int32_t*>(static_cast<std::byte*>(arrays) + 2 * count * sizeof(char*));
                        }
                      });
}

int32_t ParameterTree::setEnumEntry(ParameterNode* node, int32_t index, Text entryName, int32_t value, Text entryText) {
  // The index must lie in 0 to entryCount minus 1 of an enumeration node.
  if (node == nullptr || node->type != PARAM_NODE_ENUM || index < 0 || index >= node->enumeration.entryCount) {
    return FGE_BAD_ARGUMENT;
  }
  Port* owner = ownerOf(node);
  if (owner == nullptr) {
    return FGE_BAD_ARGUMENT;
  }
  // The entry name is the one copy whose failure is reported as a code.
  const auto i = static_cast<std::size_t>(index);
  char*& slotName = node->enumeration.entryNames[i];
  char*& slotText = node->enumeration.entryTexts[i];
  // Cleared first, so that if the name copy fails and returns early, no earlier entry text is left
  // in the slot.
  slotText = nullptr;
  // A missing name is stored as none, as the SDK's own entries may have one.
  slotName = copyText(*owner, entryName, true);
  // A null name is stored as null and still succeeds; a failed copy of a given name returns this
  // code with the old value kept.
  if (entryName.get() != nullptr && slotName == nullptr) {
    return FGE_BUFFER_TOO_SMALL;
  }
  node->enumeration.entryValues[i] = value;
  // A failed text copy is not reported: the slot stays null and the call returns FGE_OK.
  slotText = copyText(*owner, entryText, true);
  return FGE_OK;
}

ParameterNode* ParameterTree::addStringParameter(ParameterNode* parent, Text displayName, Text name, Text filter,
                                                 int32_t access, int32_t level, int32_t exported, Text unit, int32_t id,
                                                 int32_t port) {
  return addParameter(parent, PARAM_NODE_STRING, {displayName, name, access, level, exported, unit, id, port},
                      [&](Port& owner, NodeRecord& record) { record.string.filter = copyText(owner, filter); });
}

// The increment is not stored for arrays.
ParameterNode* ParameterTree::addIntArrayParameter(ParameterNode* parent, Text displayName, Text name,
                                                   int32_t elementCount, int32_t min, int32_t max, int32_t /*inc*/,
                                                   int32_t access, int32_t level, int32_t exported, Text unit,
                                                   int32_t id, int32_t port) {
  return addParameter(parent, PARAM_NODE_INT_ARRAY, {displayName, name, access, level, exported, unit, id, port},
                      [&](Port&, NodeRecord& record) { setArray(record.intArray, elementCount, min, max); });
}

ParameterNode* ParameterTree::addType13Parameter(ParameterNode* parent, Text displayName, Text name,
                                                 int32_t elementCount, int32_t min, int32_t max, int32_t /*inc*/,
                                                 int32_t access, int32_t level, int32_t exported, Text unit, int32_t id,
                                                 int32_t port) {
  return addParameter(parent, PARAM_NODE_TYPE_13, {displayName, name, access, level, exported, unit, id, port},
                      [&](Port&, NodeRecord& record) { setArray(record.intArray, elementCount, min, max); });
}

ParameterNode* ParameterTree::addType8Parameter(ParameterNode* parent, Text displayName, Text name,
                                                int32_t elementCount, double min, double max, double /*inc*/,
                                                int32_t access, int32_t level, int32_t exported, Text unit, int32_t id,
                                                int32_t port) {
  // Stored in type8 rather than intArray, with double limits.
  return addParameter(parent, PARAM_NODE_TYPE_8, {displayName, name, access, level, exported, unit, id, port},
                      [&](Port&, NodeRecord& record) { setArray(record.type8, elementCount, min, max); });
}

namespace {

// Writes a pointer into an image's piece as its offset from the start, and
// notes where it sits.
void putInside(std::vector<std::byte>& bytes, std::vector<uint32_t>& inside, std::size_t at, std::size_t offset) {
  // Stored pointer-sized, so addImage can add the piece's address in place; the position must fit
  // in 32 bits.
  const auto value = static_cast<std::uintptr_t>(offset);
  std::memcpy(bytes.data() + at, &value, sizeof value);
  inside.push_back(static_cast<uint32_t>(at));
}

}  // namespace

ParameterTree::Image ParameterTree::imageOf(int32_t port, std::vector<const ParameterNode*>* walked) const {
  Image image;
  // An empty image, with nodeCount 0, for a bad or empty port; addImage and forPort refuse it.
  if (port < 0 || port >= portCount || ports_[static_cast<std::size_t>(port)].root == nullptr) {
    return image;
  }
  const Port& source = ports_[static_cast<std::size_t>(port)];

  // The nodes in image order: depth first from the oldest root-level category.
  std::vector<const ParameterNode*> nodes;
  std::vector<const ParameterNode*> pending;
  for (const ParameterNode* root = source.root; root != nullptr; root = root->next) {
    // Pushed newest first, so the back of the stack is the oldest root and is popped first.
    pending.push_back(root);
  }
  const ParameterNode* const newestRoot = pending.front();
  const ParameterNode* const oldestRoot = pending.back();
  while (!pending.empty()) {
    const ParameterNode* node = pending.back();
    pending.pop_back();
    // The image holds one port's nodes only; a node of another port reachable here gives an empty
    // image.
    if (node->port != port) {
      return Image();
    }
    nodes.push_back(node);
    if (node->type == PARAM_NODE_CATEGORY) {
      // Children pushed in reverse, so child 0 is popped first. With roots B then A, and A having
      // c1 and c2, the order is A, c1, c2, B.
      for (int32_t k = node->category.childCount; k > 0; --k) {
        pending.push_back(node->category.children[k - 1]);
      }
    }
  }
  // A node reached twice, or one never reached from the roots, makes the walk differ from the
  // count newNode and addImage kept, and no image is made.
  if (nodes.size() != source.nodes) {
    return Image();
  }

  // Each node's index, found by its address.
  std::vector<std::pair<const ParameterNode*, std::size_t>> indexOf;
  indexOf.reserve(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    indexOf.emplace_back(nodes[i], i);
  }
  // Sorted by address for a binary search; nodeAt is only called with nodes of the walk, so the
  // search always finds its node.
  std::sort(indexOf.begin(), indexOf.end());
  const auto nodeAt = [&indexOf](const ParameterNode* node) {
    const auto found = std::lower_bound(indexOf.begin(), indexOf.end(), std::make_pair(node, std::size_t{0}));
    // The result is the byte offset of that node's copy: index times the node size.
    return found->second * sizeof(ParameterNode);
  };

  std::vector<std::byte>& bytes = image.bytes_;
  std::vector<uint32_t>& inside = image.inside_;
  // Twice over the nodes: the first pass only finds the size of the piece,
  // the second writes it.
  bool sizing = true;
  std::size_t end = 0;
  // Room at the end of the piece (zeroed).
  const auto place = [&end](std::size_t size, std::size_t alignment) {
    // Rounds up to the alignment: end 100 with alignment 8 places at 104 and moves end to 104 plus
    // size.
    const std::size_t at = (end + alignment - 1) / alignment * alignment;
    end = at + size;
    return at;
  };
  const auto point = [&](std::size_t at, std::size_t offset) {
    // In the sizing pass only place runs, so both passes lay out the same offsets.
    if (!sizing) {
      putInside(bytes, inside, at, offset);
    }
  };
  // The port's own texts are copied into the piece; a lasting one was
  // copied with its field as it stands.
  const auto text = [&](std::size_t at, const char* value) {
    if (value != nullptr && source.arena.holds(value)) {
      const std::size_t size = std::strlen(value) + 1;
      const std::size_t copy = place(size, 1);
      if (!sizing) {
        std::memcpy(bytes.data() + copy, value, size);
      }
      point(at, copy);
    }
  };
  // The first pass leaves end at the piece's full size, which the second pass allocates before
  // writing.
  for (const bool sizingPass : {true, false}) {
    sizing = sizingPass;
    if (!sizing) {
      // The piece starts zeroed, then holds raw copies of the nodes; pointer fields into the arena
      // are overwritten below with offsets.
      bytes.assign(end, std::byte{0});
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        std::memcpy(bytes.data() + i * sizeof(ParameterNode), nodes[i], sizeof(ParameterNode));
      }
    }
    // Restarted in each pass so that texts and arrays are placed at the same offsets both times.
    end = nodes.size() * sizeof(ParameterNode);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const ParameterNode& node = *nodes[i];
      const std::size_t at = i * sizeof(ParameterNode);
      text(at + offsetof(ParameterNode, displayName), node.displayName);
      text(at + offsetof(ParameterNode, name), node.name);
      text(at + offsetof(ParameterNode, parentName), node.parentName);
      text(at + offsetof(ParameterNode, unit), node.unit);
      // Only in the writing pass: these take no room, only offsets.
      if (node.next != nullptr && !sizing) {
        point(at + offsetof(ParameterNode, next), nodeAt(node.next));
      }
      if (node.previous != nullptr && !sizing) {
        point(at + offsetof(ParameterNode, previous), nodeAt(node.previous));
      }
      // Room for childRoom slots, not just count, so appendChild on the added copy can go on
      // without growing at once: 5 children get 8 slots.
      if (node.type == PARAM_NODE_CATEGORY && node.category.childCount > 0) {
        const auto count = static_cast<std::size_t>(node.category.childCount);
        // As much room as the children's own growth made, for later ones.
        const std::size_t children =
            place(NodeRecord::childRoom(count) * sizeof(ParameterNode*), alignof(ParameterNode*));
        point(at + offsetof(ParameterNode, category.children), children);
        for (std::size_t k = 0; k < count && !sizing; ++k) {
          point(children + k * sizeof(ParameterNode*), nodeAt(node.category.children[k]));
        }
      } else if (node.type == PARAM_NODE_ENUM && node.enumeration.entryCount > 0) {
        // The arrays in one piece as the adder lays them out: names, texts, values.
        const auto count = static_cast<std::size_t>(node.enumeration.entryCount);
        const std::size_t names = place(count * (2 * sizeof(char*) + sizeof(int32_t)), alignof(char*));
        const std::size_t texts = names + count * sizeof(char*);
        const std::size_t values = texts + count * sizeof(char*);
        point(at + offsetof(ParameterNode, enumeration.entryNames), names);
        point(at + offsetof(ParameterNode, enumeration.entryTexts), texts);
        point(at + offsetof(ParameterNode, enumeration.entryValues), values);
        // The raw pointers and values are copied first; the text calls after them overwrite the
        // arena-held entries with offsets, so the order matters.
        if (!sizing) {
          std::memcpy(bytes.data() + names, node.enumeration.entryNames, count * sizeof(char*));
          std::memcpy(bytes.data() + texts, node.enumeration.entryTexts, count * sizeof(char*));
          std::memcpy(bytes.data() + values, node.enumeration.entryValues, count * sizeof(int32_t));
        }
        // Also runs in the sizing pass, where it only places the texts.
        for (std::size_t k = 0; k < count; ++k) {
          text(names + k * sizeof(char*), node.enumeration.entryNames[k]);
          text(texts + k * sizeof(char*), node.enumeration.entryTexts[k]);
        }
      } else if (node.type == PARAM_NODE_STRING) {
        text(at + offsetof(ParameterNode, string.filter), node.string.filter);
      }
    }
  }
  image.port_ = port;
  image.nodeCount_ = nodes.size();
  // The oldest root is always index 0, as the walk starts there; these indices let addImage relink
  // the copy.
  image.oldestRoot_ = nodeAt(oldestRoot) / sizeof(ParameterNode);
  image.newestRoot_ = nodeAt(newestRoot) / sizeof(ParameterNode);
  if (walked != nullptr) {
    *walked = std::move(nodes);
  }
  return image;
}

ParameterTree::Image ParameterTree::Image::forPort(int32_t port) const {
  // An empty image or a bad port gives an empty image.
  if (port < 0 || port >= portCount || nodeCount_ == 0) {
    return Image();
  }
  // A node's port is the one field that differs between the ports.
  Image image = *this;
  image.port_ = port;
  // Offsets and inside stay valid, since the layout is unchanged; only the port field of each node
  // is rewritten.
  for (std::size_t i = 0; i < nodeCount_; ++i) {
    std::memcpy(image.bytes_.data() + i * sizeof(ParameterNode) + offsetof(ParameterNode, port), &port, sizeof port);
  }
  return image;
}

ParameterNode* ParameterTree::addImage(const Image& image) {
  // Both an empty image and a closed or bad port refuse the image before any allocation.
  Port* owner = image.nodeCount_ == 0 ? nullptr : openPort(image.port_);
  if (owner == nullptr) {
    return nullptr;
  }
  const std::size_t size = image.bytes_.size();
  // Aligned for nodes, as the piece starts with the node array at offset 0.
  auto* piece = static_cast<std::byte*>(owner->arena.allocate(size, alignof(ParameterNode)));
  // Copied a node's size at a time: a fixed-size copy is a few moves, where
  // one long copy takes the string-move path, a step per byte as the start-up's
  // instructions are counted.
  const std::byte* from = image.bytes_.data();
  std::size_t copied = 0;
  for (; copied + sizeof(ParameterNode) <= size; copied += sizeof(ParameterNode)) {
    std::memcpy(piece + copied, from + copied, sizeof(ParameterNode));
  }
  std::memcpy(piece + copied, from + copied, size - copied);
  // Offsets into the piece become pointers into the copy.
  const auto start = reinterpret_cast<std::uintptr_t>(piece);
  for (const uint32_t at : image.inside_) {
    std::uintptr_t pointer = 0;
    std::memcpy(&pointer, piece + at, sizeof pointer);
    // Traced: offset 0x40 with the piece at 0x1000 becomes pointer 0x1040.
    pointer += start;
    std::memcpy(piece + at, &pointer, sizeof pointer);
  }
  auto* nodes = reinterpret_cast<ParameterNode*>(piece);
  ParameterNode* oldest = nodes + image.oldestRoot_;
  if (owner->root != nullptr) {
    // The image's oldest root had no next; linking it to the current root puts the image's
    // categories in front, as if they were added after the existing ones.
    oldest->next = owner->root;
    owner->root->previous = oldest;
  }
  owner->root = nodes + image.newestRoot_;
  owner->nodes += image.nodeCount_;
  // Returns the piece's first node, which is the image's oldest root.
  return nodes;
}

void ParameterTree::setNodeName(ParameterNode* node, const char* name) {
  Port* owner = ownerOf(node);
  // Nodes without a valid port are ignored; the previous name stays in the arena.
  if (owner == nullptr) {
    return;
  }
  node->name = copyText(*owner, name);
}

void ParameterTree::clearTree(int32_t port) {
  if (port < 0 || port >= portCount) {
    return;
  }
  Port& cleared = ports_[static_cast<std::size_t>(port)];
  // Releasing also reopens a closed port, so the port can be filled again.
  cleared.release();
  cleared.closed = false;
}

uint64_t ParameterTree::clearCount(int32_t port) const {
  // A bad port reads 0; the count grows by one with every clearTree.
  return port < 0 || port >= portCount ? 0 : ports_[static_cast<std::size_t>(port)].clears;
}

void ParameterTree::closeTree(int32_t port) {
  if (port < 0 || port >= portCount) {
    return;
  }
  // Existing nodes remain, and setEnumEntry and setNodeName, which use ownerOf, still work on
  // them.
  ports_[static_cast<std::size_t>(port)].closed = true;
}

ParameterNode* ParameterTree::treeRoot(int32_t port) const {
  if (port < 0 || port >= portCount) {
    return nullptr;
  }
  // The newest root-level node, or null for an empty port.
  return ports_[static_cast<std::size_t>(port)].root;
}

ParameterNode* ParameterTree::nextParameterNode(const ParameterNode* node, int32_t port) const {
  // Starting from null gives the root; after that only next is followed, and next links root-level
  // nodes only, newest to oldest, with the port argument then unused.
  return node == nullptr ? treeRoot(port) : node->next;
}

std::size_t ParameterTree::nodeCount(int32_t port) const {
  if (port < 0 || port >= portCount) {
    return 0;
  }
  return ports_[static_cast<std::size_t>(port)].nodes;
}

}  // namespace velm
