#include "applets/common/PortNodes.h"

#include <limits>
#include <stdexcept>

namespace velm::kit {

namespace {

template <typename Limit>
void writeSide(Limit& minimum, Limit& maximum, LimitSide side, Limit value) {
  (side == LimitSide::minimum ? minimum : maximum) = value;
}

void writeLimit(ParameterNode& node, LimitSide side, const LimitValue& limit) {
  if (const auto* value = std::get_if<std::uint32_t>(&limit)) {
    switch (node.type) {
      case PARAM_NODE_UINT:
        writeSide(node.uintRange.min, node.uintRange.max, side, *value);
        break;
      case PARAM_NODE_INT:
        if (*value <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
          writeSide(node.intRange.min, node.intRange.max, side, static_cast<std::int32_t>(*value));
        }
        break;
      case PARAM_NODE_INT64:
      case PARAM_NODE_TYPE_12:
        writeSide(node.int64Range.min, node.int64Range.max, side, static_cast<std::int64_t>(*value));
        break;
      default:
        break;
    }
  } else if (const auto* real = std::get_if<double>(&limit)) {
    if (node.type == PARAM_NODE_DOUBLE) {
      writeSide(node.doubleRange.min, node.doubleRange.max, side, *real);
    }
  }
}

}  // namespace

void PortNodeMap::enterWithin(std::int32_t id, ParameterNode* node) {
  const auto at = entries.begin() + (lowerBound(id) - entries.cbegin());
  if (at->id == id) {
    at->node = node;
  } else {
    entries.insert(at, {id, node});
  }
}

void PortNodeMap::enterCopies(std::span<const CopiedEntry> byId, ParameterNode* copies) {
  if (!entries.empty()) {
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
  const auto found = lowerBound(id);
  if (found == entries.end() || found->id != id) {
    throw std::out_of_range("no node entered under this id");
  }
  return found->node;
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
  if (port < 0 || port >= maxPorts || rule >= ruleIds.size()) {
    return;
  }
  if (!ruleNodesFound) {
    findRuleNodes();
  }
  if (ParameterNode* node = ruleNodes[static_cast<std::size_t>(port) * ruleIds.size() + rule]) {
    writeLimit(*node, side, limit);
  }
}

void PortNodes::setAccess(std::int32_t port, std::int32_t id, std::int32_t access) {
  if (ParameterNode* node = find(port, id)) {
    node->access = access;
  }
}

}  // namespace velm::kit
