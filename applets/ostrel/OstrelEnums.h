#pragma once

// The Ostrel enumeration tables, rows in display order (not value order):
// the entries of the enumeration nodes, the values the setters accept and the
// symbols Info answers. Every one is the kit's or the area-scan family's.

#include <iterator>

#include "applets/common/EnumTables.h"
#include "applets/common/ImagePathEnums.h"
#include "applets/common/LookupTableRows.h"
#include "applets/common/TriggerEnums.h"
#include "applets/family/areascan/AreaScanTrigger.h"
#include "velm/ParameterNode.h"

namespace velm::ostrel {

// The image-path tables are the kit's: FG_FORMAT, FG_GBE_CAMTYPE,
// FG_BITALIGNMENT, FG_GEN_ENABLE, and FG_TRIGGERQUEUE_MODE, FG_MEDIAN,
// FG_PROCESSING_INVERT and FG_GEN_START on and off.
inline constexpr const auto& outputFormatEntries = kit::gray8OutputFormat;
inline constexpr const auto& cameraFormatEntries = kit::monoCameraFormats;
inline constexpr const auto& bitAlignmentEntries = kit::bitAlignments;
inline constexpr const auto& imageSourceEntries = kit::imageSources;
inline constexpr const auto& onOffEntries = kit::onOff;

// The lookup table's and the trigger system's tables are the kit's too.
inline constexpr const auto& lutTypeEntries = kit::lutTypes;
inline constexpr const auto& lutImplementationEntries = kit::lutImplementations;
inline constexpr const auto& areaTriggerModeEntriesPort0 = kit::areaTriggerModesWithoutSynchronized;
inline constexpr const auto& applyEntries = kit::applyCommand;
inline constexpr const auto& triggerStateEntries = kit::triggerStates;
inline constexpr const auto& yesNoEntries = kit::yesNo;
inline constexpr const auto& triggerInSourceEntries = kit::triggerInputSources;
inline constexpr const auto& polarityEntries = kit::triggerInputPolarities;
inline constexpr const auto& busyEntries = kit::softwareTriggerBusy;
inline constexpr const auto& areaTriggerModeEntries = kit::areaTriggerModes;

// The output sources and generators are those of the family's trigger
// system.
inline constexpr const auto& triggerOutSourceEntries = areascan::triggerOutSourceEntries;
inline constexpr const auto& pulseGeneratorEntries = areascan::pulseGeneratorEntries;

// Every table, for the table checks and Info's symbol map.
inline constexpr kit::NamedEnumTable enumTables[] = {
    {.name = "outputFormatEntries", .entries = outputFormatEntries},
    {.name = "cameraFormatEntries", .entries = cameraFormatEntries},
    {.name = "bitAlignmentEntries", .entries = bitAlignmentEntries},
    {.name = "imageSourceEntries", .entries = imageSourceEntries},
    {.name = "onOffEntries", .entries = onOffEntries},
    {.name = "lutTypeEntries", .entries = lutTypeEntries},
    {.name = "lutImplementationEntries", .entries = lutImplementationEntries},
    {.name = "areaTriggerModeEntriesPort0", .entries = areaTriggerModeEntriesPort0},
    {.name = "applyEntries", .entries = applyEntries},
    {.name = "triggerStateEntries", .entries = triggerStateEntries},
    {.name = "yesNoEntries", .entries = yesNoEntries},
    {.name = "triggerInSourceEntries", .entries = triggerInSourceEntries},
    {.name = "polarityEntries", .entries = polarityEntries},
    {.name = "busyEntries", .entries = busyEntries},
    {.name = "triggerOutSourceEntries", .entries = triggerOutSourceEntries},
    {.name = "pulseGeneratorEntries", .entries = pulseGeneratorEntries},
    {.name = "areaTriggerModeEntries", .entries = areaTriggerModeEntries},
};

static_assert(std::size(enumTables) == 17);
static_assert(kit::areWellFormedEnumTables(enumTables));

}  // namespace velm::ostrel
