#pragma once

// Ordered views over an applet's rows that name a parameter and add only
// what is theirs: the tree (category, display name, access, level, unit,
// and the published start limits where they are not the row's own) and the
// start-up defaults (order only: the value is the row's start value). Each
// is bound to the rows while compiling, so a name without a row, or a node
// whose kind does not fit its row, does not compile. And what follows from
// the rows alone: the rows that keep a value, the enumeration tables, and
// one applet's rows as another's with some of them replaced.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "applets/common/ConfigValues.h"
#include "applets/common/EnumTables.h"
#include "applets/common/ParameterRows.h"
#include "applets/common/TreeBuilder.h"
#include "velm/ParameterNode.h"

namespace velm::kit {

// Limits a node publishes although its row does not give them.
template <typename Range, typename Value>
struct PublishedLimits {
  Range range{};
  bool given = false;

  constexpr PublishedLimits() = default;
  constexpr PublishedLimits(Value min, Value max, Value inc) : range{min, max, inc}, given(true) {}
  constexpr explicit operator bool() const { return given; }
  constexpr const Range& operator*() const { return range; }
};

// One node of the tree view, in creation order.
struct TreeNode {
  std::int32_t category;  // index into the applet's category rows
  const char* displayName;
  const char* name;
  std::int32_t access;
  std::int32_t level;
  const char* unit = "";
  // The published start limits of a node whose row does not bound its value
  // (read-only), or that publishes other limits than the row enforces.
  PublishedLimits<UIntRange, std::uint32_t> range = {};
  PublishedLimits<DoubleRange, double> realRange = {};
  // A double node's increment (the row enforces no step on doubles).
  double increment = 0.0;
  // The shape of a table's node: an integer array.
  IntArrayShape array = {};
  // A text node's file filter.
  const char* filter = nullptr;
};

// The engine's node rows from the view: id, kind and enum tables from the
// rows; an unsigned node's limits are its row's range and step, a double
// node's its row's range with the view's increment, unless the view
// publishes others. A read-only integer node must give its range: its row
// bounds nothing.
namespace detail {

template <typename Layer, std::size_t RowCount, std::size_t N>
consteval std::array<TreeNodeRow, N> treeRows(const std::array<Parameter<Layer>, RowCount>& rows,
                                              const TreeNode* nodes) {
  std::array<TreeNodeRow, N> built{};
  for (std::size_t i = 0; i < N; ++i) {
    const TreeNode& node = nodes[i];
    const Parameter<Layer>& row = rowNamed<Layer>(rows, node.name);
    TreeNodeRow& out = built[i];
    out.category = node.category;
    out.displayName = node.displayName;
    out.name = row.name;
    out.id = row.id;
    // The write bit a host is shown is the row's: a set of a row without a
    // place or an operation is refused whatever its node says.
    if (((node.access & access::write) != 0) != row.writable()) {
      throw row.writable() ? "a writable row published read-only" : "a read-only row published writable";
    }
    out.access = node.access;
    out.level = node.level;
    out.unit = node.unit;
    out.entries = row.accepts.entries;
    out.entriesOnPort = row.accepts.entriesOnPort;
    switch (row.kind) {
      case ValueKind::uint32:
        if (!row.accepts.entries.empty()) {
          out.type = PARAM_NODE_ENUM;
        } else {
          if (!node.range && !row.writable()) {
            throw "a read-only integer node gives its range";
          }
          out.type = PARAM_NODE_UINT;
          out.uintRange = node.range
                              ? *node.range
                              : UIntRange{.min = row.accepts.min, .max = row.accepts.max, .inc = row.accepts.step};
        }
        break;
      case ValueKind::real:
        out.type = PARAM_NODE_DOUBLE;
        out.doubleRange =
            node.realRange ? *node.realRange
                           : DoubleRange{.min = row.accepts.minReal, .max = row.accepts.maxReal, .inc = node.increment};
        break;
      case ValueKind::text:
        if (node.filter == nullptr) {
          throw "a text node gives its file filter";
        }
        out.type = PARAM_NODE_STRING;
        out.filter = node.filter;
        break;
      case ValueKind::table:
        if (node.array.elementCount == 0) {
          throw "a table node gives its array shape";
        }
        out.type = PARAM_NODE_INT_ARRAY;
        out.intArray = node.array;
        break;
    }
    if ((node.range && out.type != PARAM_NODE_UINT) || (node.realRange && out.type != PARAM_NODE_DOUBLE)) {
      throw "limits of another kind than the node's";
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (built[j].id == out.id) {
        throw "a parameter with two nodes";
      }
    }
  }
  return built;
}

}  // namespace detail

template <typename Layer, std::size_t RowCount, std::size_t N>
consteval std::array<TreeNodeRow, N> treeRows(const std::array<Parameter<Layer>, RowCount>& rows,
                                              const TreeNode (&nodes)[N]) {
  return detail::treeRows<Layer, RowCount, N>(rows, nodes);
}
// A view joined from the kit's groups of nodes (ImagePathNodes.h) and the
// applet's own.
template <typename Layer, std::size_t RowCount, std::size_t N>
consteval std::array<TreeNodeRow, N> treeRows(const std::array<Parameter<Layer>, RowCount>& rows,
                                              const std::array<TreeNode, N>& nodes) {
  return detail::treeRows<Layer, RowCount, N>(rows, nodes.data());
}

// The start-up defaults: rows in the order they are set. Only writable rows
// of a single value have one.
template <typename Layer, std::size_t RowCount, std::size_t N>
consteval std::array<const Parameter<Layer>*, N> defaultRows(const std::array<Parameter<Layer>, RowCount>& rows,
                                                             const std::array<const char*, N>& names) {
  std::array<const Parameter<Layer>*, N> bound{};
  for (std::size_t i = 0; i < N; ++i) {
    const Parameter<Layer>& row = rowNamed<Layer>(rows, names[i]);
    if (!row.writable() || (row.kind != ValueKind::uint32 && row.kind != ValueKind::real)) {
      throw "a start value only for a writable single value";
    }
    bound[i] = &row;
  }
  return bound;
}
template <typename Layer, std::size_t RowCount, std::size_t N>
consteval std::array<const Parameter<Layer>*, N> defaultRows(const std::array<Parameter<Layer>, RowCount>& rows,
                                                             const char* const (&names)[N]) {
  return defaultRows(rows, std::to_array(names));
}

namespace detail {

template <typename Layer, std::size_t N, std::size_t... I>
consteval std::array<Parameter<Layer>, N> cataloguedAsWritten(const std::array<Parameter<Layer>, N>& written,
                                                              std::span<const LimitRule<typename Layer::Cache>> rules,
                                                              std::index_sequence<I...>) {
  const Parameter<Layer> rows[N] = {written[I]...};
  return kit::catalogued<Layer, N>(rows, rules);
}

}  // namespace detail

// The rows of an applet joined from the kit's groups of rows
// (ImagePathRows.h) and its own, catalogued as written ones are.
template <typename Layer, std::size_t N>
consteval std::array<Parameter<Layer>, N> cataloguedList(const std::array<Parameter<Layer>, N>& written,
                                                         std::span<const LimitRule<typename Layer::Cache>> rules) {
  return detail::cataloguedAsWritten<Layer, N>(written, rules, std::make_index_sequence<N>{});
}

// --- What follows from the rows alone -----------------------------------------

// Rows that keep a single value in the port's record.
template <typename Layer>
constexpr bool keepsSingleValue(const Parameter<Layer>& row) {
  return row.field != nullptr || row.realField != nullptr;
}

template <typename Layer, std::size_t N>
constexpr std::size_t storedRowCount(const std::array<Parameter<Layer>, N>& rows) {
  std::size_t count = 0;
  for (const Parameter<Layer>& row : rows) {
    count += keepsSingleValue(row) ? 1 : 0;
  }
  return count;
}

// Every row that keeps a single value, in index order: the start-up defaults
// of an applet that sets each of them once, in that order. Count is
// storedRowCount(rows). constexpr, not consteval: clang 14 does not take a
// consteval call on a parameter of the consteval template that calls it
// (storedRowKeys).
template <std::size_t Count, typename Layer, std::size_t N>
constexpr std::array<const Parameter<Layer>*, Count> storedRows(const std::array<Parameter<Layer>, N>& rows) {
  std::array<const Parameter<Layer>*, Count> stored{};
  std::size_t at = 0;
  for (const Parameter<Layer>& row : rows) {
    if (keepsSingleValue(row)) {
      stored.at(at++) = &row;
    }
  }
  if (at != Count) {
    throw "the count is not the rows' own";
  }
  return stored;
}

// The configuration keys of an applet whose sections hold every such row in
// index order, saved from the port's record and set in both loading passes.
template <std::size_t Count, typename Layer, std::size_t N>
consteval std::array<BoundConfigKey<Layer>, Count> storedRowKeys(const std::array<Parameter<Layer>, N>& rows) {
  const std::array<const Parameter<Layer>*, Count> stored = storedRows<Count>(rows);
  std::array<BoundConfigKey<Layer>, Count> keys{};
  for (std::size_t i = 0; i < Count; ++i) {
    keys[i] = {.row = stored[i], .firstPass = true, .secondPass = true, .savedThroughGetter = false};
  }
  return keys;
}

// A stretch of a view that follows the rows' own order: the rows that keep a
// single value after the row named `after` (from the first row when null) and
// before the row named `before` (to the last when null), in index order.
namespace detail {

template <typename Layer, typename Visit>
constexpr void forStoredRowsBetween(std::span<const Parameter<Layer>> rows, const char* after, const char* before,
                                    Visit&& visit) {
  const auto indexOf = [&](const char* name) {
    return static_cast<std::size_t>(&rowNamed<Layer>(rows, name) - rows.data());
  };
  const std::size_t from = after == nullptr ? 0 : indexOf(after) + 1;
  const std::size_t to = before == nullptr ? rows.size() : indexOf(before);
  if (from > to) {
    throw "the stretch ends before it starts";
  }
  for (std::size_t i = from; i < to; ++i) {
    if (keepsSingleValue(rows[i])) {
      visit(rows[i]);
    }
  }
}

}  // namespace detail

template <typename Layer, std::size_t N>
constexpr std::size_t storedRowCount(const std::array<Parameter<Layer>, N>& rows, const char* after,
                                     const char* before) {
  std::size_t count = 0;
  detail::forStoredRowsBetween<Layer>(rows, after, before, [&](const Parameter<Layer>&) { ++count; });
  return count;
}

// Their names: the start-up defaults of the stretch. Count is
// storedRowCount(rows, after, before).
template <std::size_t Count, typename Layer, std::size_t N>
constexpr std::array<const char*, Count> storedRowNames(const std::array<Parameter<Layer>, N>& rows, const char* after,
                                                        const char* before) {
  std::array<const char*, Count> names{};
  std::size_t at = 0;
  detail::forStoredRowsBetween<Layer>(rows, after, before,
                                      [&](const Parameter<Layer>& row) { names.at(at++) = row.name; });
  if (at != Count) {
    throw "the count is not the rows' own";
  }
  return names;
}

// Their configuration keys, each read in both loading passes and saved from
// the port's record.
template <std::size_t Count, typename Layer, std::size_t N>
constexpr std::array<ConfigKey, Count> storedRowConfigKeys(const std::array<Parameter<Layer>, N>& rows,
                                                           const char* after, const char* before) {
  const std::array<const char*, Count> names = storedRowNames<Count>(rows, after, before);
  std::array<ConfigKey, Count> keys{};
  for (std::size_t i = 0; i < Count; ++i) {
    keys[i] = {.name = names[i]};
  }
  return keys;
}

template <typename Layer, std::size_t N>
constexpr std::size_t enumTableCount(const std::array<Parameter<Layer>, N>& rows) {
  std::size_t count = 0;
  for (const Parameter<Layer>& row : rows) {
    count += row.accepts.entries.empty() ? 0 : 1;
  }
  return count;
}

// The enumeration table of every row that has one, named by its parameter,
// in index order: the applet's symbols. Count is enumTableCount(rows).
template <std::size_t Count, typename Layer, std::size_t N>
consteval std::array<NamedEnumTable, Count> enumTablesOf(const std::array<Parameter<Layer>, N>& rows) {
  std::array<NamedEnumTable, Count> tables{};
  std::size_t at = 0;
  for (const Parameter<Layer>& row : rows) {
    if (!row.accepts.entries.empty()) {
      tables.at(at++) = {.name = row.name, .entries = row.accepts.entries};
    }
  }
  if (at != Count) {
    throw "the count is not the rows' own";
  }
  return tables;
}

// One applet's rows as another's: each replacement takes the place of the
// row with its id. A replacement whose id has no row does not compile.
template <typename Layer, std::size_t N, std::size_t M>
consteval std::array<Parameter<Layer>, N> replacedById(const std::array<Parameter<Layer>, N>& base,
                                                       const std::array<Parameter<Layer>, M>& replacements) {
  std::array<Parameter<Layer>, N> rows = base;
  for (const Parameter<Layer>& replacement : replacements) {
    bool found = false;
    for (Parameter<Layer>& row : rows) {
      if (row.id == replacement.id) {
        row = replacement;
        found = true;
      }
    }
    if (!found) {
      throw "a replacement without a row of that id";
    }
  }
  return rows;
}

}  // namespace velm::kit
