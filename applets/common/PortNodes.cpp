/*
 * Implements the port node maps and the writes that change published nodes. Each write finds a
 * node through the port's sorted map, checks that the limit's kind suits the node's type, and
 * stores the field with a relaxed atomic store, so a host reading on its own thread sees whole
 * values. A PortNodeMap keeps its own sorted vector and may also search a shared span that an
 * owner keeps alive; an id entered at or below that span's end merges it in. Rule nodes and
 * id-list nodes are found once and reused until a node is entered or the rule ids change.
 */
#include "applets/common/PortNodes.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <stdexcept>

namespace velm::kit {

namespace {

// A host holds the published nodes and may read them on a thread of its own
// while a set rewrites them, so the fields a set changes are stored as
// relaxed atomics. std::atomic_ref works in place: the node's layout, which
// the host shares, stays as it is.
template <typename Field>
void storeRelaxed(Field& field, Field value) {
  std::atomic_ref<Field>(field).store(value, std::memory_order_relaxed);
}

// Every field stored above must sit where its atomic_ref may point, and be
// stored without a lock: a host's own atomic loads take no lock either.
template <typename Field>
constexpr bool atomicInPlace(std::size_t offset) {
  // required_alignment may exceed alignof(Field), and an offset that is a multiple of it places
  // the field right only when the node itself is aligned at least that much, hence both tests.
  constexpr std::size_t alignment = std::atomic_ref<Field>::required_alignment;
  return std::atomic_ref<Field>::is_always_lock_free && alignof(ParameterNode) % alignment == 0 &&
         offset % alignment == 0;
}
static_assert(atomicInPlace<decltype(ParameterNode::access)>(offsetof(ParameterNode, access)));
static_assert(atomicInPlace<decltype(ParameterNodeUIntArea::min)>(offsetof(ParameterNode, uintRange.min)));
static_assert(atomicInPlace<decltype(ParameterNodeUIntArea::max)>(offsetof(ParameterNode, uintRange.max)));
static_assert(atomicInPlace<decltype(ParameterNodeIntArea::min)>(offsetof(ParameterNode, intRange.min)));
static_assert(atomicInPlace<decltype(ParameterNodeIntArea::max)>(offsetof(ParameterNode, intRange.max)));
static_assert(atomicInPlace<decltype(ParameterNodeInt64Area::min)>(offsetof(ParameterNode, int64Range.min)));
static_assert(atomicInPlace<decltype(ParameterNodeInt64Area::max)>(offsetof(ParameterNode, int64Range.max)));
static_assert(atomicInPlace<decltype(ParameterNodeDoubleArea::min)>(offsetof(ParameterNode, doubleRange.min)));
static_assert(atomicInPlace<decltype(ParameterNodeDoubleArea::max)>(offsetof(ParameterNode, doubleRange.max)));

template <typename Limit>
void writeSide(Limit& minimum, Limit& maximum, LimitSide side, Limit value) {
  storeRelaxed(side == LimitSide::minimum ? minimum : maximum, value);
}

void writeLimit(ParameterNode& node, LimitSide side, std::uint32_t value) {
  // Only integer node types take an unsigned limit; a double node or any other type keeps its
  // limits.
  switch (node.type) {
    case PARAM_NODE_UINT:
      writeSide(node.uintRange.min, node.uintRange.max, side, value);
      break;
    case PARAM_NODE_INT:
      // A limit above the int32 maximum of 2147483647 is dropped, not wrapped: 3000000000 leaves
      // the INT node's limit as it was.
      if (value <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        writeSide(node.intRange.min, node.intRange.max, side, static_cast<std::int32_t>(value));
      }
      break;
    case PARAM_NODE_INT64:
    case PARAM_NODE_TYPE_12:
      writeSide(node.int64Range.min, node.int64Range.max, side, static_cast<std::int64_t>(value));
      break;
    default:
      break;
  }
}

void writeLimit(ParameterNode& node, LimitSide side, const LimitValue& limit) {
  // A monostate limit matches neither branch, so the node keeps its limits; a double limit reaches
  // only DOUBLE nodes.
  if (const auto* value = std::get_if<std::uint32_t>(&limit)) {
    writeLimit(node, side, *value);
  } else if (const auto* real = std::get_if<double>(&limit)) {
    if (node.type == PARAM_NODE_DOUBLE) {
      writeSide(node.doubleRange.min, node.doubleRange.max, side, *real);
    }
  }
}

}  // namespace

void PortNodeMap::enterWithin(std::int32_t id, ParameterNode* node) {
  // enter calls this only when entries is non-empty and its last id is not below id, so the lower
  // bound always lands on an entry that may be dereferenced; begin plus its distance turns the
  // const iterator into a mutable one.
  const auto at = entries.begin() + (lowerBound(id) - entries.cbegin());
  if (at->id == id) {
    at->node = node;
  } else {
    entries.insert(at, {id, node});
  }
}

void PortNodeMap::share(std::span<const Entry> byId, std::shared_ptr<const void> owner) {
  // A map that already shares a span, or whose own last id is at or above byId's first, cannot
  // keep byId as a separate run: each entry is copied through enter, and owner is released on
  // return.
  if (!shared.empty() || (!entries.empty() && !byId.empty() && byId.front().id <= entries.back().id)) {
    // Not above what the map holds: entered one by one.
    for (const Entry& entry : byId) {
      enter(entry.id, entry.node);
    }
    return;
  }
  shared = byId;
  sharedOwner = std::move(owner);
}

void PortNodeMap::takeShared() {
  // Own entries never lie inside the shared range, since enter merges before inserting at or below
  // its end, so own entries below the span, then the span, then the rest stay ascending.
  // shared.front() needs a non-empty span, which enter checks.
  std::vector<Entry> merged;
  merged.reserve(entries.size() + shared.size());
  auto own = entries.begin();
  for (; own != entries.end() && own->id < shared.front().id; ++own) {
    merged.push_back(*own);
  }
  merged.insert(merged.end(), shared.begin(), shared.end());
  merged.insert(merged.end(), own, entries.end());
  entries = std::move(merged);
  shared = {};
  sharedOwner.reset();
}

void PortNodeMap::enterCopies(std::span<const CopiedEntry> byId, ParameterNode* copies) {
  // A non-empty map goes through enter so each id lands in order and replaces an earlier node
  // under it.
  if (!entries.empty() || !shared.empty()) {
    for (const CopiedEntry& entry : byId) {
      enter(entry.id, copies + entry.index);
    }
    return;
  }
  // An empty map takes them as they come, already in order.
  entries.reserve(byId.size());
  for (const CopiedEntry& entry : byId) {
    entries.push_back({entry.id, copies + entry.index});
  }
}

ParameterNode* PortNodeMap::at(std::int32_t id) const {
  const Entry* entry = entryOf(id);
  if (entry == nullptr) {
    throw std::out_of_range("no node entered under this id");
  }
  return entry->node;
}

const PortNodeMap PortNodes::none;

void PortNodes::setLimit(std::int32_t port, std::int32_t id, LimitSide side, const LimitValue& limit) {
  if (ParameterNode* node = find(port, id)) {
    writeLimit(*node, side, limit);
  }
}

void PortNodes::findRuleNodes() {
  // Sized at once, not grown node by node.
  ruleNodes.resize(byPort.size() * ruleIds.size());
  for (std::size_t port = 0; port < byPort.size(); ++port) {
    for (std::size_t rule = 0; rule < ruleIds.size(); ++rule) {
      ruleNodes[port * ruleIds.size() + rule] = byPort[port].find(ruleIds[rule]);
    }
  }
  ruleNodesFound = true;
}

void PortNodes::setRuleLimit(std::int32_t port, std::size_t rule, LimitSide side, const LimitValue& limit) {
  if (ParameterNode* node = ruleNode(port, rule)) {
    writeLimit(*node, side, limit);
  }
}

void PortNodes::setOtherRuleLimit(ParameterNode& node, LimitSide side, std::uint32_t limit) {
  writeLimit(node, side, limit);
}

void PortNodes::setAccess(std::int32_t port, std::int32_t id, std::int32_t access) {
  if (ParameterNode* node = find(port, id)) {
    storeRelaxed(node->access, access);
  }
}

void PortNodes::setAccessOfAll(std::int32_t port, std::span<const std::int32_t> ids, std::int32_t access) {
  // A list is known by the address and length of its ids and by the port, not by its contents; an
  // equal list at another address is found anew.
  const auto known = std::find_if(listNodes.begin(), listNodes.end(), [&](const ListNodes& list) {
    return list.ids == ids.data() && list.count == ids.size() && list.port == port;
  });
  const ListNodes* list = known != listNodes.end() ? &*known : nullptr;
  if (list == nullptr) {
    ListNodes found{.ids = ids.data(), .count = ids.size(), .port = port, .nodes = {}};
    found.nodes.reserve(ids.size());
    for (const std::int32_t id : ids) {
      // Ids the port has no node for are left out, so later calls skip them as well.
      if (ParameterNode* node = find(port, id)) {
        found.nodes.push_back(node);
      }
    }
    listNodes.push_back(std::move(found));
    list = &listNodes.back();
  }
  for (ParameterNode* node : list->nodes) {
    storeRelaxed(node->access, access);
  }
}

}  // namespace velm::kit
