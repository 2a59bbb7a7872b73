// The SDK stand-in's own parameter tree: the image's design parameters below
// the image's categories, in the shared node layout of velm/ParameterNode.h.
// A category enters the tree when its first parameter (or first
// sub-category) does, so the tree follows the image's order; declared
// categories that stay empty come last. Root-level categories are chained
// newest first; a parameter without a category has no place in the tree.
// Every byte the layout does not name a use for stays zero.
#include <cstring>

#include "World.h"

namespace velmsim {
namespace {

// Builds one port's tree into a NodeStore in a single pass; created_ caches each category's node
// by catalogue index, so each category gets exactly one node however many parameters name it.
class TreeBuilder {
 public:
  // created_ starts with one null slot per catalogue category; a slot is filled the first time
  // that category is asked for.
  TreeBuilder(const SdkHandle& handle, NodeStore& store, int32_t port)
      : handle_(handle), store_(store), port_(port), created_(handle.catalogue->categories.size(), nullptr) {}

  // Parameters go first, in catalogue order, so each category is created at its first use. The
  // second loop then creates only the categories still missing, which is why empty ones come last.
  void build() {
    for (const NodeCopy& node : handle_.catalogue->nodes) addParameter(node);
    for (std::size_t i = 0; i < handle_.catalogue->categories.size(); ++i) category(static_cast<int32_t>(i));
  }

 private:
  // Copies the string into the store, so nodes point at text the store owns rather than at
  // catalogue data.
  char* text(const std::string& value) { return store_.texts.emplace_back(value).data(); }
  // An absent value yields a null pointer, not an empty string.
  char* text(const std::optional<std::string>& value) { return value ? text(*value) : nullptr; }

  // Zeroing the whole node first is what keeps every unnamed byte zero; the node is owned by
  // store_.nodes.
  ParameterNode* newNode(int32_t type) {
    ParameterNode& node = store_.nodes.emplace_back();
    std::memset(&node, 0, sizeof node);
    node.type = type;
    node.port = port_;
    return &node;
  }

  // Below `parent`, or at the head of the root chain without one.
  void link(ParameterNode* node, ParameterNode* parent) {
    // Each new root node becomes the head, and the old head's previous points back to it, so root
    // categories end up newest first.
    if (parent == nullptr) {
      node->next = store_.root;
      if (store_.root != nullptr) store_.root->previous = node;
      store_.root = node;
      return;
    }
    // The child list lives in the store. The parent's pointer and count are refreshed after every
    // push because push_back may move the buffer. indexInParent is read before the increment, so
    // children are numbered 0, 1, 2 in the order they are linked.
    std::vector<ParameterNode*>& children = store_.children[parent];
    node->indexInParent = parent->category.nextChildIndex;
    children.push_back(node);
    parent->category.children = children.data();
    parent->category.childCount = static_cast<int32_t>(children.size());
    parent->category.nextChildIndex += 1;
  }

  ParameterNode* category(int32_t index) {
    // A negative index means no category: parameters are dropped, and categories become
    // root-level.
    if (index < 0) return nullptr;
    ParameterNode*& node = created_[static_cast<std::size_t>(index)];
    if (node == nullptr) {
      const CategoryCopy& copy = handle_.catalogue->categories[static_cast<std::size_t>(index)];
      // The parent is resolved and linked before this node, so it always precedes its children.
      // depth stays 0 for root categories because of the zeroing, and a child gets the parent's
      // depth plus 1.
      ParameterNode* parent = category(copy.parentIndex);
      node = newNode(PARAM_NODE_CATEGORY);
      node->displayName = text(copy.displayName);
      node->name = text(copy.name);
      if (parent != nullptr) {
        node->depth = parent->depth + 1;
        node->parentName = text(std::string(parent->displayName));
      }
      link(node, parent);
    }
    return node;
  }

  // The name and id come from the referenced definition; the display name, unit, access and ranges
  // come from the node copy.
  void addParameter(const NodeCopy& copy) {
    ParameterNode* parent = category(copy.categoryIndex);
    if (parent == nullptr) return;
    const Definition& definition = handle_.catalogue->definitions[copy.definition];
    ParameterNode* node = newNode(copy.nodeType);
    node->displayName = text(copy.displayName);
    node->name = text(definition.name);
    node->unit = text(copy.unit);
    node->access = copy.access;
    node->level = copy.level;
    node->exported = copy.exported;
    node->id = definition.id;
    const auto count = static_cast<int32_t>(copy.elementCount);
    // Only the range member for this node type is filled. The 64-bit bounds are narrowed for the
    // 32-bit types: for example, an intMin of -1 stored into uintRange.min becomes 4294967295.
    switch (copy.nodeType) {
      case PARAM_NODE_UINT:
        node->uintRange.min = static_cast<uint32_t>(copy.intMin);
        node->uintRange.max = static_cast<uint32_t>(copy.intMax);
        node->uintRange.inc = static_cast<uint32_t>(copy.intIncrement);
        break;
      case PARAM_NODE_INT:
        node->intRange.min = static_cast<int32_t>(copy.intMin);
        node->intRange.max = static_cast<int32_t>(copy.intMax);
        node->intRange.inc = static_cast<int32_t>(copy.intIncrement);
        break;
      case PARAM_NODE_INT64:
      case PARAM_NODE_TYPE_12:
        node->int64Range.min = copy.intMin;
        node->int64Range.max = copy.intMax;
        node->int64Range.inc = copy.intIncrement;
        break;
      case PARAM_NODE_DOUBLE:
        node->doubleRange.min = copy.realMin;
        node->doubleRange.max = copy.realMax;
        node->doubleRange.inc = copy.realIncrement;
        break;
      case PARAM_NODE_ENUM:
        addEntries(*node, copy.entries);
        break;
      case PARAM_NODE_STRING:
        node->string.filter = text(copy.filter);
        break;
      // Array node types store their minimum twice, in min and in minAgain.
      case PARAM_NODE_INT_ARRAY:
      case PARAM_NODE_TYPE_13:
        node->intArray.min = static_cast<int32_t>(copy.intMin);
        node->intArray.max = static_cast<int32_t>(copy.intMax);
        node->intArray.elementCount = count;
        node->intArray.minAgain = static_cast<int32_t>(copy.intMin);
        break;
      case PARAM_NODE_TYPE_8:
        node->type8.min = copy.realMin;
        node->type8.max = copy.realMax;
        node->type8.elementCount = count;
        node->type8.minAgain = copy.realMin;
        break;
      default:
        break;  // the image reader admits no other node type
    }
    link(node, parent);
  }

  // entryCount is set even when there are no entries; the three pointers then stay null from the
  // zeroing.
  void addEntries(ParameterNode& node, const std::vector<EntryCopy>& entries) {
    node.enumeration.entryCount = static_cast<int32_t>(entries.size());
    if (entries.empty()) return;
    // These are three parallel arrays, where index i in each describes entry i. Names and symbols
    // both go into entryTexts and values into entryValues, and the data pointers are taken only
    // after the loop.
    std::vector<char*>& names = store_.entryTexts.emplace_back();
    std::vector<int32_t>& values = store_.entryValues.emplace_back();
    std::vector<char*>& symbols = store_.entryTexts.emplace_back();
    for (const EntryCopy& entry : entries) {
      names.push_back(text(entry.displayName));
      values.push_back(entry.value);
      symbols.push_back(text(entry.symbol));
    }
    node.enumeration.entryNames = names.data();
    node.enumeration.entryValues = values.data();
    node.enumeration.entryTexts = symbols.data();
  }

  const SdkHandle& handle_;
  NodeStore& store_;
  int32_t port_;
  std::vector<ParameterNode*> created_;
};

}  // namespace

// A port outside 0..kTreePorts-1 gives null. Each port's tree is built once, on first request, and
// cached in the handle, so later calls return the same root; the root is null when no category was
// made.
ParameterNode* sdkTreeRoot(SdkHandle& handle, int32_t port) {
  if (port < 0 || port >= kTreePorts) return nullptr;
  std::unique_ptr<NodeStore>& store = handle.trees[static_cast<std::size_t>(port)];
  if (!store) {
    store = std::make_unique<NodeStore>();
    TreeBuilder(handle, *store, port).build();
  }
  return store->root;
}

}  // namespace velmsim
