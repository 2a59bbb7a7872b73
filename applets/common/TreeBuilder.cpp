#include "applets/common/TreeBuilder.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "applets/common/SdkTreeWalk.h"
#include "velm/parameter_values.h"

namespace velm::kit {

namespace {

// Entry names of the applet's enumerations reach the node through a text
// buffer of 256 bytes.
constexpr std::size_t entryNameLimit = 255;

// The texts of the applet's rows are constant data of the library, which
// outlives every tree: the nodes point to them.
ParameterTree::Text rowText(const char* text) { return ParameterTree::Text::lasting(text); }

void enterNode(PortNodeMap& nodesById, std::int32_t id, ParameterNode* node) {
  // A port tree that refuses leaves no dangling entry behind.
  if (node != nullptr) {
    nodesById.enter(id, node);
  }
}

// The runtime's answers about its registers, asked once and given again for
// every port: each port's block lists the same registers. A port's block asks
// for a register's name and then for that name's address, width and access,
// which are answered from the register just named.
class RememberedRegisters final : public RegisterCatalogue {
 public:
  explicit RememberedRegisters(RegisterCatalogue& source) {
    const std::int32_t total = source.count();
    registers.reserve(total > 0 ? static_cast<std::size_t>(total) : 0u);
    for (std::int32_t i = 1; i <= total; ++i) {
      const char* registerName = source.name(static_cast<std::uint32_t>(i));
      Register& entry = registers.emplace_back();
      if (registerName == nullptr) {
        continue;
      }
      // All names in one buffer, each with its zero byte.
      entry.nameAt = texts.size();
      texts.append(registerName).push_back('\0');
      if (registerName[0] == '\0') {
        continue;
      }
      // The runtime answers a name or an address from the first register
      // that has it, so each register's answers are already the ones a
      // later question about its name or address gets.
      entry.address = source.address(registerName);
      entry.width = source.width(entry.address);
      entry.writable = source.writable(entry.address);
      entry.answered = true;
    }
  }

  std::int32_t count() override { return static_cast<std::int32_t>(registers.size()); }
  const char* name(std::uint32_t index) override {
    if (index < 1 || index > registers.size() || registers[index - 1].nameAt == noName) {
      return nullptr;
    }
    named = &registers[index - 1];
    return textOf(*named);
  }
  std::uint32_t address(const char* registerName) override {
    if (named != nullptr && named->answered && registerName == textOf(*named)) {
      return named->address;
    }
    for (const Register& entry : registers) {
      if (entry.answered && registerName != nullptr && std::strcmp(textOf(entry), registerName) == 0) {
        return entry.address;
      }
    }
    return unknownAddress;
  }
  std::uint32_t width(std::uint32_t at) override {
    const Register* entry = withAddress(at);
    return entry != nullptr ? entry->width : 0u;
  }
  bool writable(std::uint32_t at) override {
    const Register* entry = withAddress(at);
    return entry != nullptr && entry->writable;
  }

 private:
  // What the runtime answers for a name it does not know.
  static constexpr std::uint32_t unknownAddress = 0xFFFFFFFFu;

  static constexpr std::size_t noName = static_cast<std::size_t>(-1);

  struct Register {
    std::size_t nameAt = noName;
    std::uint32_t address = 0;
    std::uint32_t width = 0;
    bool writable = false;
    bool answered = false;
  };

  const Register* withAddress(std::uint32_t at) const {
    if (named != nullptr && named->answered && named->address == at) {
      return named;
    }
    for (const Register& entry : registers) {
      if (entry.answered && entry.address == at) {
        return &entry;
      }
    }
    return nullptr;
  }

  const char* textOf(const Register& entry) const { return texts.c_str() + entry.nameAt; }

  std::vector<Register> registers;
  std::string texts;
  const Register* named = nullptr;
};

// Categories of one port, each created on first use, parents first.
class CategoryMaker {
 public:
  CategoryMaker(ParameterTree& tree, std::int32_t port, std::span<const TreeCategoryRow> rows)
      : tree(tree), port(port), rows(rows), made(rows.size(), nullptr) {}

  ParameterNode* get(std::int32_t index) {
    assert(index >= 0 && static_cast<std::size_t>(index) < rows.size());
    ParameterNode*& slot = made[static_cast<std::size_t>(index)];
    if (slot == nullptr) {
      const TreeCategoryRow& row = rows[static_cast<std::size_t>(index)];
      assert(row.parent < index);
      ParameterNode* parent = row.parent == rootLevel ? nullptr : get(row.parent);
      slot = tree.addCategory(port, parent, rowText(row.name));
    }
    return slot;
  }

 private:
  ParameterTree& tree;
  std::int32_t port;
  std::span<const TreeCategoryRow> rows;
  std::vector<ParameterNode*> made;
};

ParameterNode* addRowNode(ParameterTree& tree, ParameterNode* parent, const TreeNodeRow& row, std::int32_t port) {
  const ParameterTree::Text displayName = rowText(row.displayName);
  const ParameterTree::Text name = rowText(row.name);
  const ParameterTree::Text unit = rowText(row.unit);
  switch (row.type) {
    case PARAM_NODE_UINT:
      return tree.addIntegerParameter(parent, displayName, name, row.uintRange.min, row.uintRange.max,
                                      row.uintRange.inc, row.access, row.level, row.exported, unit, row.id, port);
    case PARAM_NODE_DOUBLE:
      return tree.addDoubleParameter(parent, displayName, name, row.doubleRange.min, row.doubleRange.max,
                                     row.doubleRange.inc, row.access, row.level, row.exported, unit, row.id, port);
    case PARAM_NODE_STRING:
      return tree.addStringParameter(parent, displayName, name, rowText(row.filter), row.access, row.level,
                                     row.exported, unit, row.id, port);
    case PARAM_NODE_INT_ARRAY:
      return tree.addIntArrayParameter(parent, displayName, name, row.intArray.elementCount, row.intArray.min,
                                       row.intArray.max, row.intArray.inc, row.access, row.level, row.exported, unit,
                                       row.id, port);
    case PARAM_NODE_ENUM: {
      const EnumTable entries = row.entriesFor(port);
      ParameterNode* node = tree.addEnumParameter(parent, displayName, name, static_cast<std::int32_t>(entries.size()),
                                                  row.access, row.level, row.exported, unit, row.id, port);
      if (node != nullptr) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
          const char* entryName = entries[i].displayName;
          const std::size_t length = ::strnlen(entryName, entryNameLimit + 1);
          const auto index = static_cast<std::int32_t>(i);
          if (length <= entryNameLimit) {
            tree.setEnumEntry(node, index, rowText(entryName), entries[i].value, rowText(entries[i].symbolName));
          } else {
            // A longer name is cut, in a copy of its own.
            tree.setEnumEntry(node, index, std::string(entryName, entryNameLimit).c_str(), entries[i].value,
                              rowText(entries[i].symbolName));
          }
        }
      }
      return node;
    }
    default:
      assert(false && "node type without an adder in the applet's rows");
      return nullptr;
  }
}

ParameterNode* addMirrorNode(ParameterTree& tree, ParameterNode* parent, const ParameterNode& source,
                             const std::string& name, std::int32_t id, std::int32_t port) {
  const char* displayName = source.displayName;
  const char* unit = source.unit;
  switch (source.type) {
    case PARAM_NODE_UINT:
      return tree.addIntegerParameter(parent, displayName, name.c_str(), source.uintRange.min, source.uintRange.max,
                                      source.uintRange.inc, source.access, source.level, source.exported, unit, id,
                                      port);
    case PARAM_NODE_INT:
      return tree.addSignedIntegerParameter(parent, displayName, name.c_str(), source.intRange.min, source.intRange.max,
                                            source.intRange.inc, source.access, source.level, source.exported, unit, id,
                                            port);
    case PARAM_NODE_INT64:
      return tree.addInt64Parameter(parent, displayName, name.c_str(), source.int64Range.min, source.int64Range.max,
                                    source.int64Range.inc, source.access, source.level, source.exported, unit, id,
                                    port);
    case PARAM_NODE_TYPE_12:
      return tree.addType12Parameter(parent, displayName, name.c_str(), source.int64Range.min, source.int64Range.max,
                                     source.int64Range.inc, source.access, source.level, source.exported, unit, id,
                                     port);
    case PARAM_NODE_DOUBLE:
      return tree.addDoubleParameter(parent, displayName, name.c_str(), source.doubleRange.min, source.doubleRange.max,
                                     source.doubleRange.inc, source.access, source.level, source.exported, unit, id,
                                     port);
    case PARAM_NODE_STRING:
      return tree.addStringParameter(parent, displayName, name.c_str(), source.string.filter, source.access,
                                     source.level, source.exported, unit, id, port);
    case PARAM_NODE_ENUM: {
      const std::int32_t count = source.enumeration.entryCount > 0 ? source.enumeration.entryCount : 0;
      ParameterNode* node = tree.addEnumParameter(parent, displayName, name.c_str(), count, source.access, source.level,
                                                  source.exported, unit, id, port);
      if (node != nullptr) {
        for (std::int32_t j = 0; j < count; ++j) {
          // An entry without a name (or text) stays without one.
          const char* entryName = source.enumeration.entryNames != nullptr ? source.enumeration.entryNames[j] : nullptr;
          const char* entryText = source.enumeration.entryTexts != nullptr ? source.enumeration.entryTexts[j] : nullptr;
          const std::int32_t value = source.enumeration.entryValues != nullptr ? source.enumeration.entryValues[j] : 0;
          tree.setEnumEntry(node, j, entryName, value, entryText);
        }
      }
      return node;
    }
    default:
      return nullptr;
  }
}

// The applet's rows by ascending id, a later row of an id after an earlier
// one: the same for every port, so found once for all of them.
std::vector<std::uint32_t> rowsById(std::span<const TreeNodeRow> rows) {
  std::vector<std::uint32_t> order(rows.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [rows](std::uint32_t a, std::uint32_t b) { return rows[a].id < rows[b].id; });
  return order;
}

void buildRowNodes(ParameterTree& tree, std::int32_t port, std::span<const TreeCategoryRow> categories,
                   std::span<const TreeNodeRow> rows, std::span<const std::uint32_t> order, PortNodeMap& nodesById) {
  CategoryMaker maker(tree, port, categories);
  std::vector<ParameterNode*> made(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    made[i] = addRowNode(tree, maker.get(rows[i].category), rows[i], port);
  }
  // Entered by ascending id, each node goes in at the end of the map; the
  // later row of an id comes last and wins, as entered in row order.
  for (const std::uint32_t i : order) {
    enterNode(nodesById, rows[i].id, made[i]);
  }
}

// The applet's own nodes of every port as images, with each port's map
// entries: the image index of the node entered under each id, by ascending
// id. Made from the rows alone, so the same for every start-up.
struct RowNodeImages {
  std::vector<ParameterTree::Image> ports;
  std::vector<std::vector<PortNodeMap::CopiedEntry>> entries;
};

// The first port whose nodes differ from the port's only in their port: the
// same table for every enumeration. The port itself when there is none.
std::int32_t firstPortAlike(std::span<const TreeNodeRow> rows, std::int32_t port) {
  if (port >= ParameterTree::portCount) {
    return port;
  }
  for (std::int32_t earlier = 0; earlier < port; ++earlier) {
    const bool alike = std::all_of(rows.begin(), rows.end(), [&](const TreeNodeRow& row) {
      if (row.type != PARAM_NODE_ENUM) {
        return true;
      }
      const EnumTable mine = row.entriesFor(port);
      const EnumTable theirs = row.entriesFor(earlier);
      return mine.data() == theirs.data() && mine.size() == theirs.size();
    });
    if (alike) {
      return earlier;
    }
  }
  return port;
}

// The rows built once, port by port, in a tree of their own, and taken as
// images of those ports.
RowNodeImages makeRowNodeImages(const AppletTreeDefinition& definition) {
  RowNodeImages made;
  ParameterTree built;
  const std::vector<std::uint32_t> order = rowsById(definition.rows);
  for (std::int32_t port = 0; port < definition.portCount; ++port) {
    // A port whose enumerations are those of an earlier port gets that
    // port's nodes, but for its port.
    const auto alike = static_cast<std::size_t>(firstPortAlike(definition.rows, port));
    if (alike < made.ports.size()) {
      made.ports.push_back(made.ports[alike].forPort(port));
      made.entries.push_back(made.entries[alike]);
      continue;
    }
    PortNodeMap nodesById;
    buildRowNodes(built, port, definition.categories, definition.rows, order, nodesById);
    std::vector<const ParameterNode*> walked;
    made.ports.push_back(built.imageOf(port, &walked));
    std::vector<std::pair<const ParameterNode*, std::uint32_t>> indexOf;
    for (std::size_t i = 0; i < walked.size(); ++i) {
      indexOf.emplace_back(walked[i], static_cast<std::uint32_t>(i));
    }
    std::sort(indexOf.begin(), indexOf.end());
    std::vector<PortNodeMap::CopiedEntry>& entries = made.entries.emplace_back();
    nodesById.forEach([&](std::int32_t id, const ParameterNode* node) {
      const auto found = std::lower_bound(indexOf.begin(), indexOf.end(), std::make_pair(node, std::uint32_t{0}));
      assert(found != indexOf.end() && found->first == node);
      entries.push_back({id, found->second});
    });
  }
  return made;
}

// The images of the library's own definition, made on first use: the
// definition is constant data of the library, so they hold for the library's
// lifetime.
const RowNodeImages& libraryRowNodeImages(const AppletTreeDefinition& definition) {
  static std::mutex guard;
  static std::vector<std::pair<const AppletTreeDefinition*, std::unique_ptr<const RowNodeImages>>> made;
  const std::lock_guard<std::mutex> lock(guard);
  for (const auto& [madeFor, images] : made) {
    if (madeFor == &definition) {
      return *images;
    }
  }
  made.emplace_back(&definition, std::make_unique<const RowNodeImages>(makeRowNodeImages(definition)));
  return *made.back().second;
}

// The applet's own nodes of one port, copied from its image.
void addRowNodes(ParameterTree& tree, std::int32_t port, const RowNodeImages& images, PortNodeMap& nodesById) {
  const auto at = static_cast<std::size_t>(port);
  if (at >= images.ports.size()) {
    return;
  }
  ParameterNode* copies = tree.addImage(images.ports[at]);
  if (copies == nullptr) {
    return;
  }
  nodesById.enterCopies(images.entries[at], copies);
}

// The register block of every port, built once for a set of registers in a
// tree of its own and shared by every object that starts with the same set:
// a few thousand registers make four thousand nodes per port. Nothing writes
// these nodes after they are built (no limit or access rule names a register
// id), so objects on any thread may link them.
class SharedRegisterNodes {
 public:
  // What the block was built from: the ports, the largest wide value and
  // each register's answers, so that equal keys build equal nodes.
  using Key = std::string;

  SharedRegisterNodes(RegisterCatalogue& registers, std::int32_t portCount, std::int64_t wideRegisterMaximum,
                      Key madeFrom)
      : key(std::move(madeFrom)) {
    for (std::int32_t port = 0; port < portCount && port < ParameterTree::portCount; ++port) {
      PortBlock& block = ports[static_cast<std::size_t>(port)];
      PortNodeMap entered;
      addRegisterNodes(built, port, registers, wideRegisterMaximum, entered);
      const ParameterNode* category = built.treeRoot(port);
      if (category != nullptr && category->category.childCount > 0) {
        block.children.assign(category->category.children, category->category.children + category->category.childCount);
      }
      block.entries.reserve(block.children.size());
      entered.forEach([&block](std::int32_t id, const ParameterNode* node) {
        block.entries.push_back({id, const_cast<ParameterNode*>(node)});
      });
    }
  }

  const Key& madeFrom() const { return key; }

  using Entry = PortNodeMap::Entry;
  struct PortBlock {
    std::vector<ParameterNode*> children;
    // The nodes by ascending id, as the port's map holds them.
    std::vector<Entry> entries;
  };
  const PortBlock& of(std::int32_t port) const { return ports[static_cast<std::size_t>(port)]; }

 private:
  Key key;
  ParameterTree built;
  std::array<PortBlock, ParameterTree::portCount> ports;
};

SharedRegisterNodes::Key registerKey(RegisterCatalogue& registers, std::int32_t portCount,
                                     std::int64_t wideRegisterMaximum) {
  // Names are not allowed to hold a zero byte, so a zero ends each.
  SharedRegisterNodes::Key key;
  const auto append = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
  append(portCount);
  append(wideRegisterMaximum);
  const std::int32_t count = registers.count();
  append(count);
  for (std::int32_t i = 1; i <= count; ++i) {
    const char* registerName = registers.name(static_cast<std::uint32_t>(i));
    if (registerName == nullptr || registerName[0] == '\0') {
      key.push_back(registerName == nullptr ? '\1' : '\2');
      continue;
    }
    key.push_back('\3');
    key.append(registerName).push_back('\0');
    const std::uint32_t address = registers.address(registerName);
    append(address);
    append(registers.width(address));
    key.push_back(registers.writable(address) ? '\1' : '\0');
  }
  return key;
}

// The register blocks in use, one per set of registers: a block lives while
// an object's tree links it.
std::shared_ptr<const SharedRegisterNodes> sharedRegisterNodes(RegisterCatalogue& registers, std::int32_t portCount,
                                                               std::int64_t wideRegisterMaximum) {
  SharedRegisterNodes::Key key = registerKey(registers, portCount, wideRegisterMaximum);
  static std::mutex guard;
  static std::vector<std::weak_ptr<const SharedRegisterNodes>> made;
  const std::lock_guard<std::mutex> lock(guard);
  std::erase_if(made, [](const auto& block) { return block.expired(); });
  for (const auto& weak : made) {
    std::shared_ptr<const SharedRegisterNodes> block = weak.lock();
    if (block != nullptr && block->madeFrom() == key) {
      return block;
    }
  }
  // Built under the lock: a second object with the same registers waits and
  // shares it.
  auto block = std::make_shared<const SharedRegisterNodes>(registers, portCount, wideRegisterMaximum, std::move(key));
  made.push_back(block);
  return block;
}

// The port's register block: a category of the object's own over the shared
// nodes, which the port's map looks up where they lie.
void linkRegisterNodes(ParameterTree& tree, std::int32_t port, const std::shared_ptr<const SharedRegisterNodes>& shared,
                       PortNodeMap& nodesById) {
  const SharedRegisterNodes::PortBlock& block = shared->of(port);
  if (tree.addCategoryOver(port, directRegisterAccessCategory, block.children, shared) == nullptr) {
    return;
  }
  nodesById.share(block.entries, shared);
}

void buildTrees(ParameterTree& tree, const AppletTreeDefinition& definition, const RowNodeImages& rowNodes,
                const TreeSources& sources, PortNodes& nodes) {
  std::optional<RememberedRegisters> registers;
  std::shared_ptr<const SharedRegisterNodes> registerNodes;
  if (sources.registers != nullptr) {
    registers.emplace(*sources.registers);
    if (definition.portCount > 0) {
      registerNodes = sharedRegisterNodes(*registers, definition.portCount, definition.wideRegisterMaximum);
    }
  }
  for (std::int32_t port = 0; port < definition.portCount; ++port) {
    PortNodeMap& nodesById = nodes.entered(port);
    // Shared register nodes are looked up where they lie (linkRegisterNodes).
    const bool copiesRegisters = registers && port >= ParameterTree::portCount;
    nodesById.reserve(definition.rows.size() + (copiesRegisters ? static_cast<std::size_t>(registers->count()) : 0u));
    addRowNodes(tree, port, rowNodes, nodesById);
    if (registers) {
      if (port < ParameterTree::portCount) {
        linkRegisterNodes(tree, port, registerNodes, nodesById);
      } else {
        addRegisterNodes(tree, port, *registers, definition.wideRegisterMaximum, nodesById);
      }
    }
    if (sources.designParameterIds != nullptr && !sources.designParameterIds->empty()) {
      const ParameterNode* sdkRoot = sources.sdkRoot ? sources.sdkRoot() : nullptr;
      addDesignParameterNodes(tree, port, *sources.designParameterIds, sdkRoot, nodesById);
    }
  }
}

}  // namespace

void buildPortNodes(ParameterTree& tree, std::int32_t port, std::span<const TreeCategoryRow> categories,
                    std::span<const TreeNodeRow> rows, PortNodeMap& nodesById) {
  buildRowNodes(tree, port, categories, rows, rowsById(rows), nodesById);
}

void addRegisterNodes(ParameterTree& tree, std::int32_t port, RegisterCatalogue& registers,
                      std::int64_t wideRegisterMaximum, PortNodeMap& nodesById) {
  ParameterNode* category = tree.addCategory(port, nullptr, directRegisterAccessCategory);
  if (category == nullptr) {
    return;
  }
  const std::int32_t count = registers.count();
  // Reused for every register, so that their texts cost no allocation each.
  std::string name;
  std::string displayName;
  for (std::int32_t i = 1; i <= count; ++i) {
    // The registers the registry left out: no name, or an id that would
    // fall into the design-parameter range or past 32 bits.
    const char* registerName = registers.name(static_cast<std::uint32_t>(i));
    if (registerName == nullptr || registerName[0] == '\0') {
      continue;
    }
    const std::uint32_t address = registers.address(registerName);
    if (address >= PARAM_ID_DRA_BASE) {
      continue;
    }
    name.assign("DRA_").append(registerName);
    const std::uint32_t width = registers.width(address);
    char digits[16];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), width);
    displayName.assign(registerName).append(" (").append(digits, written.ptr).append(")");
    const std::int32_t access = registers.writable(address) ? access::readWriteSdk : access::readOnly;
    const std::int32_t id = static_cast<std::int32_t>(address) + PARAM_ID_DRA_BASE;
    ParameterNode* node = nullptr;
    if (width > 32) {
      const std::int64_t max =
          width >= 64 ? wideRegisterMaximum : static_cast<std::int64_t>((std::uint64_t{1} << width) - 1);
      node = tree.addInt64Parameter(category, displayName.c_str(), name.c_str(), 0, max, 1, access, 1, 1, nullptr, id,
                                    port);
    } else {
      const auto max = static_cast<std::uint32_t>((std::uint64_t{1} << width) - 1);
      node = tree.addIntegerParameter(category, displayName.c_str(), name.c_str(), 0, max, 1, access, 1, 1, nullptr, id,
                                      port);
    }
    enterNode(nodesById, id, node);
  }
}

void addDesignParameterNodes(ParameterTree& tree, std::int32_t port,
                             const std::map<std::string, std::int32_t>& designParameterIds,
                             const ParameterNode* sdkRoot, PortNodeMap& nodesById) {
  if (designParameterIds.empty()) {
    return;
  }
  ParameterNode* block = tree.addCategory(port, nullptr, directKelAccessCategory);
  if (block == nullptr || sdkRoot == nullptr) {
    return;
  }
  // One walk finds every design parameter: the first node met with an id wins.
  SdkTreeWalk walk;
  std::unordered_map<std::int64_t, const ParameterNode*> firstById;
  walk.run(sdkRoot, [&firstById](const ParameterNode* node, const ParameterNode*) {
    firstById.try_emplace(std::int64_t{node->id} + PARAM_ID_DKELA_BASE, node);
  });
  // Each SDK category is re-created once per port.
  std::unordered_map<const ParameterNode*, ParameterNode*> madeFor;
  for (const auto& [registeredName, id] : designParameterIds) {
    const auto first = firstById.find(id);
    if (first == firstById.end() || !isDesignParameterType(first->second->type)) {
      continue;
    }
    const ParameterNode& sdkNode = *first->second;
    ParameterNode* current = block;
    for (const ParameterNode* sdkCategory : walk.categoriesAbove(&sdkNode)) {
      auto made = madeFor.find(sdkCategory);
      if (made != madeFor.end()) {
        current = made->second;
        continue;
      }
      current = tree.addCategory(port, current, sdkCategory->displayName);
      if (current == nullptr) {
        break;  // a refusing tree: the node below is refused as well
      }
      tree.setNodeName(current, sdkCategory->name);
      madeFor.emplace(sdkCategory, current);
    }
    // The SDK's own name, not the registered key; a node without a name
    // keeps the registered one.
    const std::string name = sdkNode.name != nullptr ? std::string("DKELA_") + sdkNode.name : registeredName;
    enterNode(nodesById, id, addMirrorNode(tree, current, sdkNode, name, id, port));
  }
}

void buildParameterTrees(ParameterTree& tree, const AppletTreeDefinition& definition, const TreeSources& sources,
                         PortNodes& nodes) {
  buildTrees(tree, definition, makeRowNodeImages(definition), sources, nodes);
}

void buildLibraryParameterTrees(ParameterTree& tree, const AppletTreeDefinition& definition, const TreeSources& sources,
                                PortNodes& nodes) {
  buildTrees(tree, definition, libraryRowNodeImages(definition), sources, nodes);
}

}  // namespace velm::kit
