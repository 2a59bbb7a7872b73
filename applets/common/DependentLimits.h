#pragma once

// Dependent limits: parameters of a camera port that bound each other. An
// applet lists its rules together as data (which parameter's set moves which
// node's minimum or maximum, and how the limit follows from the port's cached
// values); after every successful set the rules of that parameter rewrite the
// limits of the port's published nodes, so the tree shows what the setters
// accept. Updates never fail their caller.

#include <cstdint>
#include <map>
#include <span>
#include <variant>

#include "velm/ParameterNode.h"

namespace velm::kit {

enum class LimitSide : std::uint8_t { minimum, maximum };

// An unsigned 32-bit limit for an integer node, a double limit for a double
// node, or none: the node keeps what it has.
using LimitValue = std::variant<std::monostate, std::uint32_t, double>;

template <typename Cache>
struct LimitRule {
  // The updater's name, for reading and for test messages.
  const char* name;
  // The parameter whose successful set runs the rule.
  std::int32_t boundingId;
  // The node whose limit the rule rewrites.
  std::int32_t boundedId;
  LimitSide side;
  LimitValue (*limit)(const Cache& cache);
};

// edge - used, computed without wrapping: a bound that would fall below zero
// is 0, so a region bound stays on the sensor whatever the cache holds.
constexpr std::uint32_t remainingExtent(std::int64_t edge, std::uint32_t used) {
  const std::int64_t rest = edge - static_cast<std::int64_t>(used);
  return rest < 0 ? 0u : static_cast<std::uint32_t>(rest);
}

using PortNodes = std::map<std::int32_t, std::map<std::int32_t, ParameterNode*>>;

// Writes one limit of a node; nothing for a null node, a limit of another
// kind than the node's, or none.
void setNodeLimit(ParameterNode* node, LimitSide side, const LimitValue& limit);

// The node of (port, id), or null when the port's tree has none.
ParameterNode* findPortNode(const PortNodes& nodes, std::int32_t port, std::int32_t id);

template <typename Cache>
void applyLimitRule(const LimitRule<Cache>& rule, const Cache& cache, const PortNodes& nodes, std::int32_t port) {
  setNodeLimit(findPortNode(nodes, port, rule.boundedId), rule.side, rule.limit(cache));
}

// Every rule of the parameter just set, for that port only.
template <typename Cache>
void updateDependentLimits(std::span<const LimitRule<Cache>> rules, const Cache& cache, const PortNodes& nodes,
                           std::int32_t port, std::int32_t boundingId) {
  for (const LimitRule<Cache>& rule : rules) {
    if (rule.boundingId == boundingId) {
      applyLimitRule(rule, cache, nodes, port);
    }
  }
}

}  // namespace velm::kit
