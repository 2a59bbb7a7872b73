#pragma once

// The Tirsk enumeration tables: the kit's and the link-aggregation family's,
// with Tirsk's gray output formats.

#include <array>
#include <iterator>

#include "applets/common/DependentLimits.h"
#include "applets/common/EnumTables.h"
#include "applets/common/ImagePathEnums.h"
#include "applets/family/linkaggregation/LinkEnums.h"
#include "velm/ParameterNode.h"

namespace velm::tirsk {

// Used by FG_FORMAT: 8-bit gray, then 16-bit gray.
inline constexpr EnumEntry outputFormatEntries[] = {
    kit::gray8OutputFormat[0],
    kit::gray16OutputFormat[0],
};

// Every table, for the table checks and Info's symbol map.
inline constexpr auto enumTables = kit::joined(linkaggregation::imagePathEnumTables(outputFormatEntries),
                                               std::to_array(linkaggregation::triggerEnumTables));
static_assert(std::size(enumTables) == 16);
static_assert(kit::areWellFormedEnumTables(enumTables));

}  // namespace velm::tirsk
