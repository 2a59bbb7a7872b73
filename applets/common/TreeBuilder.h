#pragma once

// Builds the parameter trees an applet hands to the SDK. An applet describes
// its own categories and nodes as rows (TreeCategoryRow, TreeNodeRow); the
// engine creates them port by port, enters every parameter node in the
// applet object's node map, and appends the two optional blocks every applet
// shares: one node per board register ("Direct Register Access") and mirrors
// of design parameters found in the SDK's own tree ("Direct Kel Access").

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <span>
#include <string>

#include "applets/common/EnumTables.h"
#include "applets/common/PortNodes.h"
#include "framework/ParameterTree.h"
#include "velm/ParameterNode.h"
#include "velm/parameter_values.h"

namespace velm::kit {

inline constexpr const char* directRegisterAccessCategory = "Direct Register Access";
inline constexpr const char* directKelAccessCategory = "Direct Kel Access";

// Parent index of a root-level category.
inline constexpr std::int32_t rootLevel = -1;

// A category of the applet's own tree. Rows are listed parents first; a
// category is created when its first node (or sub-category) reaches it.
struct TreeCategoryRow {
  const char* name;
  std::int32_t parent = rootLevel;  // index of the parent row
};

struct UIntRange {
  std::uint32_t min = 0;
  std::uint32_t max = 0;
  std::uint32_t inc = 0;
};

struct DoubleRange {
  double min = 0.0;
  double max = 0.0;
  double inc = 0.0;
};

struct IntArrayShape {
  std::int32_t elementCount = 0;
  std::int32_t min = 0;
  std::int32_t max = 0;
  std::int32_t inc = 0;  // accepted by the tree, not stored
};

// One parameter node of the applet's own tree, in creation order. `type`
// selects which of the range fields, `entries` or `filter` is used.
struct TreeNodeRow {
  std::int32_t category;  // index into the applet's category rows
  const char* displayName;
  const char* name;
  std::int32_t id;
  std::int32_t type;  // PARAM_NODE_UINT, _ENUM, _STRING, _DOUBLE or _INT_ARRAY
  std::int32_t access;
  std::int32_t level;
  UIntRange uintRange = {};
  DoubleRange doubleRange = {};
  IntArrayShape intArray = {};
  const char* unit = "";  // the applet's nodes always carry a unit text, maybe empty
  EnumTable entries = {};
  // A port whose enumeration differs from `entries`; empty: `entries`.
  std::array<EnumTable, ParameterTree::portCount> entriesOnPort = {};
  const char* filter = nullptr;
  std::int32_t exported = 1;

  EnumTable entriesFor(std::int32_t port) const {
    if (port >= 0 && port < ParameterTree::portCount && !entriesOnPort[static_cast<std::size_t>(port)].empty()) {
      return entriesOnPort[static_cast<std::size_t>(port)];
    }
    return entries;
  }
};

// What the register block asks of the hardware applet; an applet answers it
// from the runtime library with its image handle.
class RegisterCatalogue {
 public:
  virtual ~RegisterCatalogue() = default;
  virtual std::int32_t count() = 0;
  // Registers are numbered from 1 to count(); null for an index without a name.
  virtual const char* name(std::uint32_t index) = 0;
  virtual std::uint32_t address(const char* name) = 0;
  virtual std::uint32_t width(std::uint32_t address) = 0;
  virtual bool writable(std::uint32_t address) = 0;
};

// Largest value of a register node of 64 bits or more: applets differ.
inline constexpr std::int64_t wideRegisterMaximumSigned = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t wideRegisterMaximumAllOnes = -1;  // 0xFFFFFFFFFFFFFFFF

struct AppletTreeDefinition {
  std::int32_t portCount;
  std::span<const TreeCategoryRow> categories;
  std::span<const TreeNodeRow> rows;
  std::int64_t wideRegisterMaximum;
};

// Where the two optional blocks find their parameters.
struct TreeSources {
  // Null when direct register access is off.
  RegisterCatalogue* registers = nullptr;
  // The design parameters to mirror: name to id (design id + 2000000).
  const std::map<std::string, std::int32_t>* designParameterIds = nullptr;
  // The root of the SDK's own tree; asked once per port, may give null.
  std::function<const ParameterNode*()> sdkRoot;
};

// The applet's own categories and nodes of one port, each node entered in
// `nodesById` under its id. The nodes point to the rows' texts instead of
// copies: the rows must outlive the tree (an applet's are constant data).
void buildPortNodes(ParameterTree& tree, std::int32_t port, std::span<const TreeCategoryRow> categories,
                    std::span<const TreeNodeRow> rows, PortNodeMap& nodesById);

// "Direct Register Access" with one node per published register.
void addRegisterNodes(ParameterTree& tree, std::int32_t port, RegisterCatalogue& registers,
                      std::int64_t wideRegisterMaximum, PortNodeMap& nodesById);

// "Direct Kel Access" with a copy of each design parameter found below
// `sdkRoot`, under copies of the SDK categories on its path. Created even
// when nothing is found; nothing at all for an empty `designParameterIds`.
void addDesignParameterNodes(ParameterTree& tree, std::int32_t port,
                             const std::map<std::string, std::int32_t>& designParameterIds,
                             const ParameterNode* sdkRoot, PortNodeMap& nodesById);

// Every port 0..portCount-1: the applet's nodes, then the two blocks.
void buildParameterTrees(ParameterTree& tree, const AppletTreeDefinition& definition, const TreeSources& sources,
                         PortNodes& nodes);
// As buildParameterTrees, for the library's own definition: constant data of
// the library (static storage, never written), whose nodes are laid out on
// the first call and copied on every later one.
void buildLibraryParameterTrees(ParameterTree& tree, const AppletTreeDefinition& definition, const TreeSources& sources,
                                PortNodes& nodes);

}  // namespace velm::kit
