#pragma once

// Dependent limits: parameters of a camera port that bound each other. An
// applet lists its rules together as data (which parameter's set moves which
// node's minimum or maximum, and how the limit follows from the port's cached
// values). A set of the bounded parameter is refused beyond the bound the
// rule computes; after every successful set of the bounding parameter the
// rule rewrites the limit of the port's published node, so the tree shows
// what the setters accept. Updates never fail their caller.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "applets/common/PortNodes.h"

namespace velm::kit {

// edge - used, computed without wrapping: a bound that would fall below zero
// is 0, so a region bound stays on the sensor whatever the cache holds.
constexpr std::uint32_t remainingExtent(std::int64_t edge, std::uint32_t used) {
  const std::int64_t rest = edge - static_cast<std::int64_t>(used);
  return rest < 0 ? 0u : static_cast<std::uint32_t>(rest);
}

// Whether a value lies on the allowed side of a bound; none admits nothing,
// and a bound of the other kind than the value is a programming error that
// admits nothing either.
inline bool withinBound(LimitSide side, const LimitValue& bound, std::uint32_t value) {
  const auto* limit = std::get_if<std::uint32_t>(&bound);
  return limit != nullptr && (side == LimitSide::minimum ? value >= *limit : value <= *limit);
}
inline bool withinBound(LimitSide side, const LimitValue& bound, double value) {
  const auto* limit = std::get_if<double>(&bound);
  return limit != nullptr && (side == LimitSide::minimum ? value >= *limit : value <= *limit);
}

template <typename Cache>
struct LimitRule {
  // The updater's name, for reading and for test messages.
  const char* name;
  // The parameter whose successful set runs the rule.
  std::int32_t boundingId;
  // The parameter the rule bounds, and whose node's limit it rewrites.
  std::int32_t boundedId;
  LimitSide side;
  // The bound: `edge` less the partner's cached value (never below 0), or
  // computed from the port's values. A computed bound of none admits no
  // value and leaves the node's limit as it is.
  std::int64_t edge = 0;
  std::uint32_t Cache::*partner = nullptr;
  LimitValue (*limit)(const Cache& cache) = nullptr;
  // False: the node shows the bound, the setter does not test it (the
  // setter's own steps decide).
  bool bindsSet = true;

  LimitValue boundFor(const Cache& cache) const {
    if (partner != nullptr) {
      return remainingExtent(edge, cache.*partner);
    }
    return limit(cache);
  }

  // Whether a value lies on the allowed side of the bound; a bound of none
  // admits nothing.
  template <typename Value>
  bool admits(const Cache& cache, Value value) const {
    if constexpr (std::is_same_v<Value, std::uint32_t>) {
      if (partner != nullptr) {
        const std::uint32_t bound = remainingExtent(edge, cache.*partner);
        return side == LimitSide::minimum ? value >= bound : value <= bound;
      }
    }
    return withinBound(side, limit(cache), value);
  }
};

// An applet's rules from the kit's families and its own, in order.
template <typename Rule, std::size_t... N>
constexpr std::array<Rule, (N + ...)> joined(const std::array<Rule, N>&... parts) {
  std::array<Rule, (N + ...)> all{};
  std::size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
  return all;
}

}  // namespace velm::kit
