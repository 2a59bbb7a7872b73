#pragma once

// The Sablon enumeration tables, rows in display order: the entries of the
// enumeration nodes, the values the setters accept and the symbols Info
// answers. The kit's and the link-aggregation family's tables serve as they
// stand; Sablon's own are the Bayer patterns.

#include <array>
#include <iterator>

#include "applets/common/DependentLimits.h"
#include "applets/common/EnumTables.h"
#include "applets/common/ImagePathEnums.h"
#include "applets/family/linkaggregation/LinkEnums.h"
#include "velm/ParameterNode.h"

namespace velm::sablon {

// Used by FG_BAYERINIT: the colours of the top left corner.
inline constexpr EnumEntry bayerPatternEntries[] = {
    {.displayName = "Green Followed By Red", .value = 3, .symbolName = "GreenFollowedByRed"},
    {.displayName = "Green Followed By Blue", .value = 0, .symbolName = "GreenFollowedByBlue"},
    {.displayName = "Red Followed By Green", .value = 2, .symbolName = "RedFollowedByGreen"},
    {.displayName = "Blue Followed By Green", .value = 1, .symbolName = "BlueFollowedByGreen"},
};

inline constexpr kit::NamedEnumTable ownEnumTables[] = {
    {.name = "bayerPatternEntries", .entries = bayerPatternEntries},
};

// Every table, for the table checks and Info's symbol map: the family's
// with the colour output, and Sablon's before the trigger system's.
inline constexpr auto enumTables =
    kit::joined(linkaggregation::imagePathEnumTables(kit::color24OutputFormat), std::to_array(ownEnumTables),
                std::to_array(linkaggregation::triggerEnumTables));

static_assert(std::size(enumTables) == 17);
static_assert(kit::areWellFormedEnumTables(enumTables));

}  // namespace velm::sablon
