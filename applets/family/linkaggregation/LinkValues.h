#pragma once

// What the two-port link-aggregation applets keep alike of their
// configuration files and start-up defaults: the link's, the region's and
// the output format's values first, then the lookup table's, then the
// applet's own image processing, the trigger system's (four generators and
// outputs) last. Where a stretch is every value-keeping row in index order,
// it comes from the applet's rows.

#include <array>
#include <cstddef>

#include "applets/common/ConfigValues.h"
#include "applets/common/DependentLimits.h"
#include "applets/common/LookupTableViews.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TriggerViews.h"

namespace velm::linkaggregation::values {

// The stretches that follow the rows: the link's and the image path's
// before the lookup table, and the applet's own between the table's last
// row and the trigger system's first.
inline constexpr const char* lookupTableFirst = "FG_LUT_TYPE";
inline constexpr const char* lookupTableLast = "FG_PROCESSING_INVERT";
inline constexpr const char* triggerFirst = "FG_AREATRIGGERMODE";

// The configuration keys of an applet with these rows, in file order.
template <const auto& rows>
constexpr auto configKeys() {
  constexpr std::size_t link = kit::storedRowCount(rows, nullptr, lookupTableFirst);
  constexpr std::size_t own = kit::storedRowCount(rows, lookupTableLast, triggerFirst);
  return kit::joined(kit::storedRowConfigKeys<link>(rows, nullptr, lookupTableFirst), std::to_array(kit::lutConfigKeys),
                     kit::storedRowConfigKeys<own>(rows, lookupTableLast, triggerFirst),
                     kit::triggerConfigKeys<4, 4>());
}

// Its start-up defaults, in the order they are set.
template <const auto& rows>
constexpr auto defaults() {
  constexpr std::size_t link = kit::storedRowCount(rows, nullptr, lookupTableFirst);
  constexpr std::size_t own = kit::storedRowCount(rows, lookupTableLast, triggerFirst);
  return kit::joined(kit::storedRowNames<link>(rows, nullptr, lookupTableFirst), std::to_array(kit::lutDefaults),
                     kit::storedRowNames<own>(rows, lookupTableLast, triggerFirst), kit::triggerDefaults<4, 4>());
}

}  // namespace velm::linkaggregation::values
