#include "framework/ParameterTree.h"

#include <cstring>
#include <new>
#include <utility>

#include "velm/errors.h"

namespace velm {

namespace {

char* copyText(const char* text) {
  if (text == nullptr) {
    return nullptr;
  }
  const std::size_t size = std::strlen(text) + 1;
  char* copy = new char[size];
  std::memcpy(copy, text, size);
  return copy;
}

// The enum entry name is the one copy whose failure is reported as a code.
char* copyTextOrNull(const char* text) {
  if (text == nullptr) {
    return nullptr;
  }
  const std::size_t size = std::strlen(text) + 1;
  char* copy = new (std::nothrow) char[size];
  if (copy != nullptr) {
    std::memcpy(copy, text, size);
  }
  return copy;
}

void releaseText(char*& text) {
  delete[] text;
  text = nullptr;
}

bool isCategory(const ParameterNode* node) { return node != nullptr && node->type == PARAM_NODE_CATEGORY; }

}  // namespace

// A node together with the storage behind its arrays. The arrays grow inside
// vectors (no copy of the whole array per child); the node's pointer fields
// always point at the vectors' current data.
struct ParameterTree::NodeRecord : ParameterNode {
  std::vector<ParameterNode*> childSlots;
  std::vector<char*> entryNameSlots;
  std::vector<int32_t> entryValueSlots;
  std::vector<char*> entryTextSlots;

  NodeRecord() : ParameterNode() {
    std::memset(static_cast<ParameterNode*>(this), 0, sizeof(ParameterNode));
  }

  ~NodeRecord() {
    releaseText(displayName);
    releaseText(name);
    releaseText(unit);
    releaseText(parentName);
    if (type == PARAM_NODE_STRING) {
      releaseText(string.filter);
    }
    for (char*& text : entryNameSlots) {
      releaseText(text);
    }
    for (char*& text : entryTextSlots) {
      releaseText(text);
    }
  }

  NodeRecord(const NodeRecord&) = delete;
  NodeRecord& operator=(const NodeRecord&) = delete;

  void appendChild(ParameterNode* child) {
    childSlots.push_back(child);
    category.children = childSlots.data();
    category.childCount = static_cast<int32_t>(childSlots.size());
  }
};

ParameterTree::ParameterTree() = default;
ParameterTree::~ParameterTree() = default;

ParameterTree::Port* ParameterTree::openPort(int32_t port) {
  if (port < 0 || port >= portCount || ports_[static_cast<std::size_t>(port)].closed) {
    return nullptr;
  }
  return &ports_[static_cast<std::size_t>(port)];
}

ParameterTree::Port* ParameterTree::portForParameter(ParameterNode* parent, int32_t port) {
  return isCategory(parent) ? openPort(port) : nullptr;
}

std::unique_ptr<ParameterTree::NodeRecord> ParameterTree::newParameter(int32_t type, const char* displayName,
                                                                       const char* name, int32_t access,
                                                                       int32_t level, int32_t exported,
                                                                       const char* unit, int32_t id, int32_t port) {
  auto record = std::make_unique<NodeRecord>();
  record->type = type;
  record->displayName = copyText(displayName);
  record->name = copyText(name);
  record->unit = copyText(unit);
  record->access = access;
  record->level = level;
  record->exported = exported;
  record->id = id;
  record->port = port;
  return record;
}

ParameterNode* ParameterTree::adopt(Port& owner, std::unique_ptr<NodeRecord> record, ParameterNode* parent) {
  NodeRecord* node = record.get();
  // Owned by the list first: should linking fail for lack of memory, the node
  // is still released with its port.
  owner.nodes.push_back(std::move(record));
  if (parent == nullptr) {
    if (owner.root != nullptr) {
      node->next = owner.root;
      owner.root->previous = node;
    }
    owner.root = node;
    return node;
  }
  auto* parentRecord = static_cast<NodeRecord*>(parent);
  node->indexInParent = parentRecord->category.nextChildIndex;
  parentRecord->appendChild(node);
  parentRecord->category.nextChildIndex += 1;
  return node;
}

ParameterNode* ParameterTree::addCategory(int32_t port, ParameterNode* parent, const char* name) {
  Port* owner = openPort(port);
  if (owner == nullptr || (parent != nullptr && !isCategory(parent))) {
    return nullptr;
  }
  auto record = std::make_unique<NodeRecord>();
  record->type = PARAM_NODE_CATEGORY;
  record->displayName = copyText(name);
  record->port = port;
  if (parent != nullptr) {
    record->depth = parent->depth + 1;
    record->parentName = copyText(parent->displayName);
  }
  return adopt(*owner, std::move(record), parent);
}

ParameterNode* ParameterTree::addIntegerParameter(ParameterNode* parent, const char* displayName, const char* name,
                                                  uint32_t min, uint32_t max, uint32_t inc, int32_t access,
                                                  int32_t level, int32_t exported, const char* unit, int32_t id,
                                                  int32_t port) {
  Port* owner = portForParameter(parent, port);
  if (owner == nullptr) {
    return nullptr;
  }
  auto record = newParameter(PARAM_NODE_UINT, displayName, name, access, level, exported, unit, id, port);
  record->uintRange.min = min;
  record->uintRange.max = max;
  record->uintRange.inc = inc;
  return adopt(*owner, std::move(record), parent);
}

ParameterNode* ParameterTree::addSignedIntegerParameter(ParameterNode* parent, const char* displayName,
                                                        const char* name, int32_t min, int32_t max, int32_t inc,
                                                        int32_t access, int32_t level, int32_t exported,
                                                        const char* unit, int32_t id, int32_t port) {
  Port* owner = portForParameter(parent, port);
  if (owner == nullptr) {
    return nullptr;
  }
  auto record = newParameter(PARAM_NODE_INT, displayName, name, access, level, exported, unit, id, port);
  record->intRange.min = min;
  record->intRange.max = max;
  record->intRange.inc = inc;
  return adopt(*owner, std::move(record), parent);
}

ParameterNode* ParameterTree::addInt64Parameter(ParameterNode* parent, const char* displayName, const char* name,
                                                int64_t min, int64_t max, int64_t inc, int32_t access, int32_t level,
                                                int32_t exported, const char* unit, int32_t id, int32_t port) {
  Port* owner = portForParameter(parent, port);
  if (owner == nullptr) {
    return nullptr;
  }
  auto record = newParameter(PARAM_NODE_INT64, displayName, name, access, level, exported, unit, id, port);
  record->int64Range.min = min;
  record->int64Range.max = max;
  record->int64Range.inc = inc;
  return adopt(*owner, std::move(record), parent);
}

ParameterNode* ParameterTree::addType12Parameter(ParameterNode* parent, const char* displayName, const char* name,
                                                 int64_t min, int64_t max, int64_t inc, int32_t access, int32_t level,
                                                 int32_t exported, const char* unit, int32_t id, int32_t port) {
  Port* owner = portForParameter(parent, port);
  if (owner == nullptr) {
    return nullptr;
  }
  auto record = newParameter(PARAM_NODE_TYPE_12, displayName, name, access, level, exported, unit, id, port);
  record->int64Range.min = min;
  record->int64Range.max = max;
  record->int64Range.inc = inc;
  return adopt(*owner, std::move(record), parent);
}

ParameterNode* ParameterTree::addDoubleParameter(ParameterNode* parent, const char* displayName, const char* name,
                                                 double min, double max, double inc, int32_t access, int32_t level,
                                                 int32_t exported, const char* unit, int32_t id, int32_t port) {
  Port* owner = portForParameter(parent, port);
  if (owner == nullptr) {
    return nullptr;
  }
  auto record = newParameter(PARAM_NODE_DOUBLE, displayName, name, access, level, exported, unit, id, port);
  record->doubleRange.min = min;
  record->doubleRange.max = max;
  record->doubleRange.inc = inc;
  return adopt(*owner, std::move(record), parent);
}

ParameterNode* ParameterTree::addEnumParameter(ParameterNode* parent, const char* displayName, const char* name,
                                               int32_t entryCount, int32_t access, int32_t level, int32_t exported,
                                               const char* unit, int32_t id, int32_t port) {
  Port* owner = portForParameter(parent, port);
  if (owner == nullptr || entryCount < 0) {
    return nullptr;
  }
  auto record = newParameter(PARAM_NODE_ENUM, displayName, name, access, level, exported, unit, id, port);
  const auto count = static_cast<std::size_t>(entryCount);
  record->entryNameSlots.assign(count, nullptr);
  record->entryValueSlots.assign(count, 0);
  record->entryTextSlots.assign(count, nullptr);
  record->enumeration.entryCount = entryCount;
  if (count != 0) {
    record->enumeration.entryNames = record->entryNameSlots.data();
    record->enumeration.entryValues = record->entryValueSlots.data();
    record->enumeration.entryTexts = record->entryTextSlots.data();
  }
  return adopt(*owner, std::move(record), parent);
}

int32_t ParameterTree::setEnumEntry(ParameterNode* node, int32_t index, const char* entryName, int32_t value,
                                    const char* entryText) {
  if (node == nullptr || node->type != PARAM_NODE_ENUM || index < 0 || index >= node->enumeration.entryCount) {
    return FGE_BAD_ARGUMENT;
  }
  auto* record = static_cast<NodeRecord*>(node);
  const auto i = static_cast<std::size_t>(index);
  char*& slotName = record->entryNameSlots[i];
  char*& slotText = record->entryTextSlots[i];
  releaseText(slotName);
  releaseText(slotText);
  // A missing name is stored as none, as the SDK's own entries may have one.
  slotName = copyTextOrNull(entryName);
  if (entryName != nullptr && slotName == nullptr) {
    return FGE_BUFFER_TOO_SMALL;
  }
  record->entryValueSlots[i] = value;
  slotText = copyTextOrNull(entryText);
  return FGE_OK;
}

ParameterNode* ParameterTree::addStringParameter(ParameterNode* parent, const char* displayName, const char* name,
                                                 const char* filter, int32_t access, int32_t level, int32_t exported,
                                                 const char* unit, int32_t id, int32_t port) {
  Port* owner = portForParameter(parent, port);
  if (owner == nullptr) {
    return nullptr;
  }
  auto record = newParameter(PARAM_NODE_STRING, displayName, name, access, level, exported, unit, id, port);
  record->string.filter = copyText(filter);
  return adopt(*owner, std::move(record), parent);
}

ParameterNode* ParameterTree::addIntArrayParameter(ParameterNode* parent, const char* displayName, const char* name,
                                                   int32_t elementCount, int32_t min, int32_t max, int32_t /*inc*/,
                                                   int32_t access, int32_t level, int32_t exported, const char* unit,
                                                   int32_t id, int32_t port) {
  Port* owner = portForParameter(parent, port);
  if (owner == nullptr) {
    return nullptr;
  }
  auto record = newParameter(PARAM_NODE_INT_ARRAY, displayName, name, access, level, exported, unit, id, port);
  record->intArray.min = min;
  record->intArray.max = max;
  record->intArray.elementCount = elementCount;
  record->intArray.minAgain = min;
  return adopt(*owner, std::move(record), parent);
}

ParameterNode* ParameterTree::addType13Parameter(ParameterNode* parent, const char* displayName, const char* name,
                                                 int32_t elementCount, int32_t min, int32_t max, int32_t /*inc*/,
                                                 int32_t access, int32_t level, int32_t exported, const char* unit,
                                                 int32_t id, int32_t port) {
  Port* owner = portForParameter(parent, port);
  if (owner == nullptr) {
    return nullptr;
  }
  auto record = newParameter(PARAM_NODE_TYPE_13, displayName, name, access, level, exported, unit, id, port);
  record->intArray.min = min;
  record->intArray.max = max;
  record->intArray.elementCount = elementCount;
  record->intArray.minAgain = min;
  return adopt(*owner, std::move(record), parent);
}

ParameterNode* ParameterTree::addType8Parameter(ParameterNode* parent, const char* displayName, const char* name,
                                                int32_t elementCount, double min, double max, double /*inc*/,
                                                int32_t access, int32_t level, int32_t exported, const char* unit,
                                                int32_t id, int32_t port) {
  Port* owner = portForParameter(parent, port);
  if (owner == nullptr) {
    return nullptr;
  }
  auto record = newParameter(PARAM_NODE_TYPE_8, displayName, name, access, level, exported, unit, id, port);
  record->type8.min = min;
  record->type8.max = max;
  record->type8.elementCount = elementCount;
  record->type8.minAgain = min;
  return adopt(*owner, std::move(record), parent);
}

void ParameterTree::setNodeName(ParameterNode* node, const char* name) {
  if (node == nullptr) {
    return;
  }
  char* copy = copyText(name);
  delete[] node->name;
  node->name = copy;
}

void ParameterTree::clearTree(int32_t port) {
  if (port < 0 || port >= portCount) {
    return;
  }
  Port& cleared = ports_[static_cast<std::size_t>(port)];
  cleared.root = nullptr;
  cleared.nodes.clear();
  cleared.closed = false;
}

void ParameterTree::closeTree(int32_t port) {
  if (port < 0 || port >= portCount) {
    return;
  }
  ports_[static_cast<std::size_t>(port)].closed = true;
}

ParameterNode* ParameterTree::treeRoot(int32_t port) const {
  if (port < 0 || port >= portCount) {
    return nullptr;
  }
  return ports_[static_cast<std::size_t>(port)].root;
}

ParameterNode* ParameterTree::nextParameterNode(const ParameterNode* node, int32_t port) const {
  return node == nullptr ? treeRoot(port) : node->next;
}

std::size_t ParameterTree::nodeCount(int32_t port) const {
  if (port < 0 || port >= portCount) {
    return 0;
  }
  return ports_[static_cast<std::size_t>(port)].nodes.size();
}

}  // namespace velm
