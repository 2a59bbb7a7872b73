#pragma once

// The published parameter nodes of an applet object, by camera port and
// parameter id. The tree builder enters each node once; afterwards the
// limits and access flags of a node change only through this class, so that
// every change of what the tree publishes has one way in. A host may read
// the nodes on its own threads: that way in stores with relaxed atomics.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "velm/ParameterNode.h"

namespace velm::kit {

// The bits of a parameter node's access flags. velmsdk5 reads the third,
// set with the other two on most writable nodes; the applets only hand it on.
namespace access {
inline constexpr std::int32_t read = PARAM_ACCESS_READ;
inline constexpr std::int32_t write = PARAM_ACCESS_WRITE;
inline constexpr std::int32_t sdkFlag = PARAM_ACCESS_BIT2;

// What the tree rows publish.
inline constexpr std::int32_t readOnly = read;
inline constexpr std::int32_t readWrite = read | write;
inline constexpr std::int32_t readWriteSdk = read | write | sdkFlag;
}  // namespace access

enum class LimitSide : std::uint8_t { minimum, maximum };

// An unsigned 32-bit limit for an integer node, a double limit for a double
// node, or none: the node keeps what it has.
using LimitValue = std::variant<std::monostate, std::uint32_t, double>;

// One port's parameter nodes by id: an array sorted by id. A port's nodes are
// entered once at start-up, mostly in ascending id order, and afterwards only
// looked up, so one array costs less than a heap node per parameter.
class PortNodeMap {
 public:
  struct Entry {
    std::int32_t id;
    ParameterNode* node;
  };

  // Enters the node under `id`, replacing the node entered before under it.
  void enter(std::int32_t id, ParameterNode* node) {
    if (!shared.empty() && id <= shared.back().id) {
      takeShared();
    }
    // Ascending ids go in at the end without a search.
    if (entries.empty() || entries.back().id < id) {
      entries.push_back({id, node});
    } else {
      enterWithin(id, node);
    }
  }
  // A node of a copied image (ParameterTree::addImage) by its index there.
  struct CopiedEntry {
    std::int32_t id;
    std::uint32_t index;
  };
  // enter(id, copies + index) for each entry, given by strictly ascending id.
  void enterCopies(std::span<const CopiedEntry> byId, ParameterNode* copies);

  // Entries by strictly ascending id that lie elsewhere (the register
  // nodes that the objects of one image share), above every id entered so
  // far: looked up where they lie, not copied; `owner` keeps them. An id
  // entered later at or below the last of them copies them in first.
  void share(std::span<const Entry> byId, std::shared_ptr<const void> owner);

  // The node entered under `id`, null for none.
  ParameterNode* find(std::int32_t id) const {
    const Entry* entry = entryOf(id);
    return entry != nullptr ? entry->node : nullptr;
  }
  // As find; throws std::out_of_range for an id without an entry.
  ParameterNode* at(std::int32_t id) const;
  std::size_t count(std::int32_t id) const { return entryOf(id) != nullptr ? 1u : 0u; }
  std::size_t size() const { return entries.size() + shared.size(); }
  bool empty() const { return entries.empty() && shared.empty(); }
  void reserve(std::size_t count) { entries.reserve(count); }
  // Calls visit(id, node) for every entry, by ascending id.
  template <typename Visit>
  void forEach(Visit visit) const {
    auto own = entries.begin();
    if (!shared.empty()) {
      for (; own != entries.end() && own->id < shared.front().id; ++own) {
        visit(own->id, static_cast<const ParameterNode*>(own->node));
      }
      for (const Entry& entry : shared) {
        visit(entry.id, static_cast<const ParameterNode*>(entry.node));
      }
    }
    for (; own != entries.end(); ++own) {
      visit(own->id, static_cast<const ParameterNode*>(own->node));
    }
  }

 private:
  // The entry of `id`, shared or the map's own; null for none.
  const Entry* entryOf(std::int32_t id) const {
    const auto less = [](const Entry& entry, std::int32_t wanted) { return entry.id < wanted; };
    if (!shared.empty() && id >= shared.front().id && id <= shared.back().id) {
      const auto at = std::lower_bound(shared.begin(), shared.end(), id, less);
      return at != shared.end() && at->id == id ? &*at : nullptr;
    }
    const auto at = lowerBound(id);
    return at != entries.end() && at->id == id ? &*at : nullptr;
  }
  // The first entry whose id is not below `id`.
  std::vector<Entry>::const_iterator lowerBound(std::int32_t id) const {
    return std::lower_bound(entries.begin(), entries.end(), id,
                            [](const Entry& entry, std::int32_t wanted) { return entry.id < wanted; });
  }

  // enter for an id not above the last one.
  void enterWithin(std::int32_t id, ParameterNode* node);
  // The shared entries become the map's own.
  void takeShared();

  std::vector<Entry> entries;
  std::span<const Entry> shared;
  std::shared_ptr<const void> sharedOwner;
};

class PortNodes {
 public:
  static constexpr std::int32_t maxPorts = 4;

  // The port's map, for the tree builder to enter the nodes it creates.
  PortNodeMap& entered(std::int32_t port) {
    ruleNodesFound = false;
    listNodes.clear();
    return byPort.at(static_cast<std::size_t>(port));
  }
  // One node, entered by hand (a test's own tree).
  void enter(std::int32_t port, std::int32_t id, ParameterNode* node) { entered(port).enter(id, node); }

  // The ids of the nodes the applet's limit rules write, in rule order:
  // their nodes are found once per port (again after any node is entered),
  // so a set reaches them by the rule's index.
  void keepRuleIds(std::vector<std::int32_t> ids) {
    ruleIds = std::move(ids);
    ruleNodesFound = false;
  }
  // setLimit of the node of the rule at that index (of keepRuleIds).
  void setRuleLimit(std::int32_t port, std::size_t rule, LimitSide side, const LimitValue& limit);
  // The unsigned node every region rule bounds is written inline in the set.
  void setRuleLimit(std::int32_t port, std::size_t rule, LimitSide side, std::uint32_t limit) {
    ParameterNode* node = ruleNode(port, rule);
    if (node != nullptr && node->type == PARAM_NODE_UINT) {
      // Relaxed, as every field a set changes in a published node.
      std::atomic_ref<std::uint32_t>(side == LimitSide::minimum ? node->uintRange.min : node->uintRange.max)
          .store(limit, std::memory_order_relaxed);
    } else if (node != nullptr) {
      setOtherRuleLimit(*node, side, limit);
    }
  }

  // The port's nodes; empty for a port without a tree.
  const PortNodeMap& of(std::int32_t port) const {
    return port >= 0 && port < maxPorts ? byPort[static_cast<std::size_t>(port)] : none;
  }
  // The node of (port, id), or null when the port's tree has none.
  ParameterNode* find(std::int32_t port, std::int32_t id) const { return of(port).find(id); }

  // Writes one limit of the node; nothing for a missing node, a limit of
  // another kind than the node's, or none.
  void setLimit(std::int32_t port, std::int32_t id, LimitSide side, const LimitValue& limit);
  // Sets the node's access flags; nothing for a missing node.
  void setAccess(std::int32_t port, std::int32_t id, std::int32_t access);
  // The same for each id of a list that lives as long as the applet (a
  // trigger mode sets a few dozen each time): the list's nodes on the port
  // are found once, again after any node is entered.
  void setAccessOfAll(std::int32_t port, std::span<const std::int32_t> ids, std::int32_t access);

 private:
  void findRuleNodes();

  static const PortNodeMap none;
  std::array<PortNodeMap, maxPorts> byPort;
  std::vector<std::int32_t> ruleIds;
  // Per port in turn, the node of each rule's id or null.
  ParameterNode* ruleNode(std::int32_t port, std::size_t rule) {
    if (port < 0 || port >= maxPorts || rule >= ruleIds.size()) {
      return nullptr;
    }
    if (!ruleNodesFound) {
      findRuleNodes();
    }
    return ruleNodes[static_cast<std::size_t>(port) * ruleIds.size() + rule];
  }
  static void setOtherRuleLimit(ParameterNode& node, LimitSide side, std::uint32_t limit);
  std::vector<ParameterNode*> ruleNodes;
  bool ruleNodesFound = false;
  // The nodes of each id list setAccessOfAll met, by list and port.
  struct ListNodes {
    const std::int32_t* ids;
    std::size_t count;
    std::int32_t port;
    std::vector<ParameterNode*> nodes;
  };
  std::vector<ListNodes> listNodes;
};

}  // namespace velm::kit
