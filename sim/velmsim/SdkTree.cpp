// The SDK stand-in's own parameter tree: the image's design parameters below
// the image's categories, in the shared node layout, built with the same
// ParameterTree the applets use. A category enters the tree when its first
// parameter (or first sub-category) does, so the tree follows the image's
// order; declared categories that stay empty come last.
#include "World.h"

namespace velmsim {
namespace {

const char* textOrNull(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

class TreeBuilder {
public:
  TreeBuilder(SdkHandle& handle, int32_t port)
      : handle_(handle), tree_(*handle.tree), port_(port), created_(handle.categories.size(), nullptr) {}

  void build() {
    for (const NodeCopy& node : handle_.nodes) addParameter(node);
    for (std::size_t i = 0; i < handle_.categories.size(); ++i) category(static_cast<int32_t>(i));
  }

private:
  ParameterNode* category(int32_t index) {
    if (index < 0) return nullptr;
    ParameterNode*& node = created_[static_cast<std::size_t>(index)];
    if (node == nullptr) {
      const CategoryCopy& copy = handle_.categories[static_cast<std::size_t>(index)];
      ParameterNode* parent = category(copy.parentIndex);
      node = tree_.addCategory(port_, parent, copy.displayName.c_str());
      if (node != nullptr && copy.name) tree_.setNodeName(node, copy.name->c_str());
    }
    return node;
  }

  void addParameter(const NodeCopy& node) {
    ParameterNode* parent = category(node.categoryIndex);
    const Definition& definition = handle_.definitions[node.definition];
    const char* display = node.displayName.c_str();
    const char* name = definition.name.c_str();
    const char* unit = textOrNull(node.unit);
    const int32_t id = definition.id;
    const auto count = static_cast<int32_t>(node.elementCount);
    switch (node.nodeType) {
      case PARAM_NODE_UINT:
        tree_.addIntegerParameter(parent, display, name, static_cast<uint32_t>(node.intMin),
                                  static_cast<uint32_t>(node.intMax), static_cast<uint32_t>(node.intIncrement),
                                  node.access, node.level, node.exported, unit, id, port_);
        break;
      case PARAM_NODE_INT:
        tree_.addSignedIntegerParameter(parent, display, name, static_cast<int32_t>(node.intMin),
                                        static_cast<int32_t>(node.intMax), static_cast<int32_t>(node.intIncrement),
                                        node.access, node.level, node.exported, unit, id, port_);
        break;
      case PARAM_NODE_INT64:
        tree_.addInt64Parameter(parent, display, name, node.intMin, node.intMax, node.intIncrement, node.access,
                                node.level, node.exported, unit, id, port_);
        break;
      case PARAM_NODE_TYPE_12:
        tree_.addType12Parameter(parent, display, name, node.intMin, node.intMax, node.intIncrement, node.access,
                                 node.level, node.exported, unit, id, port_);
        break;
      case PARAM_NODE_DOUBLE:
        tree_.addDoubleParameter(parent, display, name, node.realMin, node.realMax, node.realIncrement, node.access,
                                 node.level, node.exported, unit, id, port_);
        break;
      case PARAM_NODE_ENUM: {
        ParameterNode* added = tree_.addEnumParameter(parent, display, name, static_cast<int32_t>(node.entries.size()),
                                                      node.access, node.level, node.exported, unit, id, port_);
        for (std::size_t i = 0; added != nullptr && i < node.entries.size(); ++i) {
          const EntryCopy& entry = node.entries[i];
          tree_.setEnumEntry(added, static_cast<int32_t>(i), textOrNull(entry.displayName), entry.value,
                             textOrNull(entry.symbol));
        }
        break;
      }
      case PARAM_NODE_STRING:
        tree_.addStringParameter(parent, display, name, textOrNull(node.filter), node.access, node.level,
                                 node.exported, unit, id, port_);
        break;
      case PARAM_NODE_INT_ARRAY:
        tree_.addIntArrayParameter(parent, display, name, count, static_cast<int32_t>(node.intMin),
                                   static_cast<int32_t>(node.intMax), static_cast<int32_t>(node.intIncrement),
                                   node.access, node.level, node.exported, unit, id, port_);
        break;
      case PARAM_NODE_TYPE_13:
        tree_.addType13Parameter(parent, display, name, count, static_cast<int32_t>(node.intMin),
                                 static_cast<int32_t>(node.intMax), static_cast<int32_t>(node.intIncrement),
                                 node.access, node.level, node.exported, unit, id, port_);
        break;
      case PARAM_NODE_TYPE_8:
        tree_.addType8Parameter(parent, display, name, count, node.realMin, node.realMax, node.realIncrement,
                                node.access, node.level, node.exported, unit, id, port_);
        break;
      default:
        break;  // the image reader admits no other node type
    }
  }

  SdkHandle& handle_;
  velm::ParameterTree& tree_;
  int32_t port_;
  std::vector<ParameterNode*> created_;
};

}  // namespace

ParameterNode* sdkTreeRoot(SdkHandle& handle, int32_t port) {
  if (port < 0 || port >= velm::ParameterTree::portCount) return nullptr;
  if (!handle.tree) handle.tree = std::make_unique<velm::ParameterTree>();
  auto& built = handle.portBuilt[static_cast<std::size_t>(port)];
  if (!built) {
    TreeBuilder(handle, port).build();
    built = true;
  }
  return handle.tree->treeRoot(port);
}

}  // namespace velmsim
