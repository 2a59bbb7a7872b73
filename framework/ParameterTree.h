#ifndef VELM_FRAMEWORK_PARAMETERTREE_H
#define VELM_FRAMEWORK_PARAMETERTREE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "velm/ParameterNode.h"

namespace velm {

// The parameter trees of the four camera ports, as handed to the SDK node by
// node. Each port owns its nodes in creation order; root-level categories are
// chained newest first through `next`, children sit in their parent's
// `children` array in creation order. Every text a node points to is the
// node's own copy, except a text given as lasting (see Text). Nodes are
// created zeroed, so every byte the SDK reads is deterministic.
//
// Adders return the new node or null when they refuse: a port outside 0..3, a
// closed port, or a parent that is missing (parameters) or not a category.
// A refused call allocates nothing. Parents must be nodes of this tree.
// There is no lock: the tree is filled at start-up and later changed in place
// under the applet object's critical section.
class ParameterTree {
 public:
  static constexpr int32_t portCount = 4;

  // A text handed to an adder. A plain `const char*` is copied into the
  // tree's storage. A lasting one (`lasting`) is pointed to as it stands: for
  // the applet library's constant tables, which outlive every tree, so a
  // start-up does not copy hundreds of texts per port. Null is none.
  class Text {
   public:
    Text(const char* text) : text_(text) {}
    static Text lasting(const char* text) {
      Text lastingText(text);
      lastingText.lasting_ = true;
      return lastingText;
    }
    const char* get() const { return text_; }
    bool isLasting() const { return lasting_; }

   private:
    const char* text_;
    bool lasting_ = false;
  };

  // A port's nodes laid out once in one piece, to be added again as a copy
  // (imageOf, addImage): a start-up that builds the same nodes from constant
  // rows on every port copies them instead of building them node by node.
  // The piece holds the nodes, their child and entry arrays and copies of the
  // texts that were the port's own; a lasting text stays pointed to.
  class Image {
   public:
    int32_t port() const { return port_; }
    std::size_t nodeCount() const { return nodeCount_; }
    // The same nodes for `port`: what the same adders would have made on
    // that port. Empty for a port outside 0..3 or an empty image.
    Image forPort(int32_t port) const;

   private:
    friend class ParameterTree;
    int32_t port_ = -1;
    std::size_t nodeCount_ = 0;
    // Root-level categories, oldest and newest.
    std::size_t oldestRoot_ = 0;
    std::size_t newestRoot_ = 0;
    // Nodes first, then arrays and texts; a pointer into the piece holds its
    // offset from the start, so an image can be copied and moved freely.
    std::vector<std::byte> bytes_;
    // Where those pointers sit.
    std::vector<uint32_t> inside_;
  };

  ParameterTree();
  ~ParameterTree();
  ParameterTree(const ParameterTree&) = delete;
  ParameterTree& operator=(const ParameterTree&) = delete;

  // A category at root level (parent null) or below `parent`.
  ParameterNode* addCategory(int32_t port, ParameterNode* parent, Text name);

  // PARAM_NODE_UINT. `unit` may be null (no unit) or empty (an empty unit).
  ParameterNode* addIntegerParameter(ParameterNode* parent, Text displayName, Text name, uint32_t min, uint32_t max,
                                     uint32_t inc, int32_t access, int32_t level, int32_t exported, Text unit,
                                     int32_t id, int32_t port);
  // PARAM_NODE_INT
  ParameterNode* addSignedIntegerParameter(ParameterNode* parent, Text displayName, Text name, int32_t min, int32_t max,
                                           int32_t inc, int32_t access, int32_t level, int32_t exported, Text unit,
                                           int32_t id, int32_t port);
  // PARAM_NODE_INT64
  ParameterNode* addInt64Parameter(ParameterNode* parent, Text displayName, Text name, int64_t min, int64_t max,
                                   int64_t inc, int32_t access, int32_t level, int32_t exported, Text unit, int32_t id,
                                   int32_t port);
  // PARAM_NODE_TYPE_12, same layout as PARAM_NODE_INT64.
  ParameterNode* addType12Parameter(ParameterNode* parent, Text displayName, Text name, int64_t min, int64_t max,
                                    int64_t inc, int32_t access, int32_t level, int32_t exported, Text unit, int32_t id,
                                    int32_t port);
  // PARAM_NODE_DOUBLE
  ParameterNode* addDoubleParameter(ParameterNode* parent, Text displayName, Text name, double min, double max,
                                    double inc, int32_t access, int32_t level, int32_t exported, Text unit, int32_t id,
                                    int32_t port);
  // PARAM_NODE_ENUM with `entryCount` entries without name or text and value 0;
  // a negative count is refused.
  ParameterNode* addEnumParameter(ParameterNode* parent, Text displayName, Text name, int32_t entryCount,
                                  int32_t access, int32_t level, int32_t exported, Text unit, int32_t id, int32_t port);
  // Replaces entry `index` of an enumeration node: name (display text), value
  // and text (symbol name, null for none). 0; FGE_BUFFER_TOO_SMALL when the
  // name cannot be copied (the entry is then left without name, old value);
  // FGE_BAD_ARGUMENT for a node that is not an enumeration or an index outside
  // the entries, with nothing written.
  int32_t setEnumEntry(ParameterNode* node, int32_t index, Text entryName, int32_t value, Text entryText);
  // PARAM_NODE_STRING; `filter` is a file filter such as "*.lut" or null.
  ParameterNode* addStringParameter(ParameterNode* parent, Text displayName, Text name, Text filter, int32_t access,
                                    int32_t level, int32_t exported, Text unit, int32_t id, int32_t port);
  // PARAM_NODE_INT_ARRAY; `inc` is accepted and not stored.
  ParameterNode* addIntArrayParameter(ParameterNode* parent, Text displayName, Text name, int32_t elementCount,
                                      int32_t min, int32_t max, int32_t inc, int32_t access, int32_t level,
                                      int32_t exported, Text unit, int32_t id, int32_t port);
  // PARAM_NODE_TYPE_13, same layout as PARAM_NODE_INT_ARRAY.
  ParameterNode* addType13Parameter(ParameterNode* parent, Text displayName, Text name, int32_t elementCount,
                                    int32_t min, int32_t max, int32_t inc, int32_t access, int32_t level,
                                    int32_t exported, Text unit, int32_t id, int32_t port);
  // PARAM_NODE_TYPE_8; `inc` is accepted and not stored.
  ParameterNode* addType8Parameter(ParameterNode* parent, Text displayName, Text name, int32_t elementCount, double min,
                                   double max, double inc, int32_t access, int32_t level, int32_t exported, Text unit,
                                   int32_t id, int32_t port);

  // The port's nodes as an image, each category with its children, root-level
  // categories oldest first, depth first. `walked`, when given, receives the
  // nodes in that order: node i of an added image is the copy of walked[i].
  // Empty for a port outside 0..3, a port without nodes, or one whose
  // categories hold a node of another port.
  Image imageOf(int32_t port, std::vector<const ParameterNode*>* walked = nullptr) const;
  // Adds a copy of the image's nodes to the image's port, linked as they were,
  // its root-level categories in front of the port's root chain. The copies
  // in image order; null, with nothing allocated, for an empty image or a
  // closed port.
  ParameterNode* addImage(const Image& image);

  // A root-level category whose children are `children`, nodes made outside
  // this tree (in creation order, each with its `indexInParent`): what
  // addCategory and one adder per child would have linked. The nodes and the
  // array are not the port's and are never written through the tree; `keeper`
  // holds them until the port is cleared. Null, with nothing allocated, for a
  // closed port.
  ParameterNode* addCategoryOver(int32_t port, Text name, std::span<ParameterNode* const> children,
                                 std::shared_ptr<const void> keeper);

  // Replaces the node's `name` with a copy of `name` (null for none). Used for
  // categories that mirror the SDK's own categories, which carry a name.
  void setNodeName(ParameterNode* node, const char* name);

  // Releases every node of the port and reopens it.
  void clearTree(int32_t port);
  // From now on the port's adders refuse, until clearTree.
  void closeTree(int32_t port);
  // The newest root-level node of the port, or null.
  ParameterNode* treeRoot(int32_t port) const;
  // Null `node`: the port's root; otherwise the node's `next` (null for the
  // oldest root-level node and for every node with a parent).
  ParameterNode* nextParameterNode(const ParameterNode* node, int32_t port) const;
  // Number of nodes the port owns, linked or not.
  std::size_t nodeCount(int32_t port) const;
  // How often the port was cleared: the addresses of a cleared port's nodes
  // and texts may be given out again to new ones. 0 outside 0..3.
  uint64_t clearCount(int32_t port) const;

 private:
  struct NodeRecord;
  // Storage of a port's nodes, texts and entry arrays in a few large blocks:
  // a start-up builds hundreds of nodes, and allocating each text on its own
  // costs more than everything else the tree does. Nothing in a block moves
  // or is released before the port is cleared.
  class Arena {
   public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    // Null only when `orNull` and memory ran out; otherwise throws then.
    void* allocate(std::size_t size, std::size_t alignment, bool orNull = false) {
      // Alignments are powers of two: the bytes to skip by a mask, not a division.
      const std::size_t skip = (0 - reinterpret_cast<std::uintptr_t>(free)) & (alignment - 1);
      if (free == nullptr || skip + size > room) {
        return allocateInNewBlock(size, alignment, orNull);
      }
      std::byte* at = free + skip;
      free += skip + size;
      room -= skip + size;
      return at;
    }
    void release();
    // Whether the bytes at `at` lie in one of the blocks.
    bool holds(const void* at) const;

   private:
    void* allocateInNewBlock(std::size_t size, std::size_t alignment, bool orNull);

    struct Block {
      std::unique_ptr<std::byte[]> bytes;
      std::size_t size;
    };
    std::vector<Block> blocks;
    std::byte* free = nullptr;
    std::size_t room = 0;
  };
  struct Port {
    Port() = default;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;
    // Releases the nodes with their storage.
    void release();

    ParameterNode* root = nullptr;
    std::size_t nodes = 0;
    Arena arena;
    // What holds the nodes of addCategoryOver, and its categories whose
    // child array is still the keeper's.
    std::vector<std::shared_ptr<const void>> kept;
    std::vector<ParameterNode*> borrowedChildren;
    bool closed = false;
    uint64_t clears = 0;
  };

  // The port when it is in range and open, else null.
  Port* openPort(int32_t port);
  // As openPort, and also null unless `parent` is a category.
  Port* portForParameter(ParameterNode* parent, int32_t port);
  // A zeroed node in the port's storage, counted among its nodes.
  static NodeRecord* newNode(Port& owner);
  // What every parameter node carries, whatever its type.
  struct ParameterFields {
    Text displayName;
    Text name;
    int32_t access;
    int32_t level;
    int32_t exported;
    Text unit;
    int32_t id;
    int32_t port;
  };
  static NodeRecord* newParameter(Port& owner, int32_t type, const ParameterFields& fields);
  // The frame of every parameter adder: a parameter node of `type` below a
  // category of an open port, its own fields written by `fill`; null when the
  // parent is no category or the port is not open.
  template <typename Fill>
  ParameterNode* addParameter(ParameterNode* parent, int32_t type, const ParameterFields& fields, Fill fill);
  // A copy of the text in the port's storage, or a lasting text itself;
  // null for null. Null also when `orNull` and memory ran out.
  static char* copyText(Port& owner, Text text, bool orNull = false) {
    // Nothing writes through a node's text pointers; the field is not const
    // only because the record is shared with C.
    return text.isLasting() || text.get() == nullptr ? const_cast<char*>(text.get())
                                                     : copyPlainText(owner, text.get(), orNull);
  }
  static char* copyPlainText(Port& owner, const char* text, bool orNull);
  // Links the node below `parent`, or at the head of the root chain when
  // there is no parent. The parent's child array grows in the storage of the
  // parent's own port.
  ParameterNode* adopt(Port& owner, NodeRecord* node, ParameterNode* parent);
  // The port that owns the node, or null.
  Port* ownerOf(const ParameterNode* node);
  // Gives a category of addCategoryOver a copy of its child array in the
  // port's storage, before a child is added to it.
  static void ownChildren(Port& owner, ParameterNode& category);

  std::array<Port, portCount> ports_;
};

}  // namespace velm

#endif
