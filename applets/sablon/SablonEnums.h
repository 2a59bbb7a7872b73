#pragma once

// The Sablon enumeration tables, rows in display order: the entries of the
// enumeration nodes, the values the setters accept and the symbols Info
// answers. The kit's image-path, trigger and lookup-table tables serve as
// they stand; Sablon's own are its five camera formats, the twelve output
// sources of four generators, the generators themselves and the Bayer
// patterns.

#include <iterator>
#include <span>

#include "applets/common/EnumTables.h"
#include "applets/common/ImagePathEnums.h"
#include "applets/common/LookupTableRows.h"
#include "applets/common/TriggerEnums.h"
#include "velm/ParameterNode.h"

namespace velm::sablon {

// Used by FG_GBE_CAMTYPE: the unpacked mono formats a link group carries.
inline constexpr EnumEntry cameraFormatEntries[] = {
    {.displayName = "Mono 8bit", .value = 0, .symbolName = "MONO8"},
    {.displayName = "Mono 8bit signed", .value = 1, .symbolName = "MONO8_SIGNED"},
    {.displayName = "Mono 10bit", .value = 2, .symbolName = "MONO10"},
    {.displayName = "Mono 12bit", .value = 4, .symbolName = "MONO12"},
    {.displayName = "Mono 16bit", .value = 6, .symbolName = "MONO16"},
};

// Used by FG_CAMERA_ACTION_COMMAND_SOURCE and FG_TRIGGEROUT_SELECT0 to 3.
inline constexpr EnumEntry triggerOutSourceEntries[] = {
    {.displayName = "Pulse Generator 0", .value = 0, .symbolName = "PULSEGEN0"},
    {.displayName = "Pulse Generator 1", .value = 1, .symbolName = "PULSEGEN1"},
    {.displayName = "Pulse Generator 2", .value = 2, .symbolName = "PULSEGEN2"},
    {.displayName = "Pulse Generator 3", .value = 3, .symbolName = "PULSEGEN3"},
    {.displayName = "Gnd", .value = 4, .symbolName = "GND"},
    {.displayName = "Vcc", .value = 5, .symbolName = "VCC"},
    {.displayName = "Not Pulse Generator 0", .value = 6, .symbolName = "NOT_PULSEGEN0"},
    {.displayName = "Not Pulse Generator 1", .value = 7, .symbolName = "NOT_PULSEGEN1"},
    {.displayName = "Not Pulse Generator 2", .value = 8, .symbolName = "NOT_PULSEGEN2"},
    {.displayName = "Not Pulse Generator 3", .value = 9, .symbolName = "NOT_PULSEGEN3"},
    {.displayName = "Input Bypass", .value = 10, .symbolName = "INPUT_BYPASS"},
    {.displayName = "Not Input Bypass", .value = 11, .symbolName = "NOT_INPUT_BYPASS"},
};

// Used by FG_TRIGGEROUT_STATS_SOURCE and FG_TRIGGER_OUTPUT_EVENT_SELECT: the
// output sources' first four rows.
inline constexpr kit::EnumTable pulseGeneratorEntries = std::span(triggerOutSourceEntries).first(4);

// Used by FG_BAYERINIT: the colours of the top left corner.
inline constexpr EnumEntry bayerPatternEntries[] = {
    {.displayName = "Green Followed By Red", .value = 3, .symbolName = "GreenFollowedByRed"},
    {.displayName = "Green Followed By Blue", .value = 0, .symbolName = "GreenFollowedByBlue"},
    {.displayName = "Red Followed By Green", .value = 2, .symbolName = "RedFollowedByGreen"},
    {.displayName = "Blue Followed By Green", .value = 1, .symbolName = "BlueFollowedByGreen"},
};

// Every table, for the table checks and Info's symbol map.
inline constexpr kit::NamedEnumTable enumTables[] = {
    {.name = "cameraFormatEntries", .entries = cameraFormatEntries},
    {.name = "yesNoEntries", .entries = kit::yesNo},
    {.name = "outputFormatEntries", .entries = kit::color24OutputFormat},
    {.name = "bitAlignmentEntries", .entries = kit::bitAlignments},
    {.name = "lutTypeEntries", .entries = kit::lutTypes},
    {.name = "lutImplementationEntries", .entries = kit::lutImplementations},
    {.name = "onOffEntries", .entries = kit::onOff},
    {.name = "bayerPatternEntries", .entries = bayerPatternEntries},
    {.name = "areaTriggerModeEntriesPort0", .entries = kit::areaTriggerModesWithoutSynchronized},
    {.name = "triggerStateEntries", .entries = kit::triggerStates},
    {.name = "applyEntries", .entries = kit::applyCommand},
    {.name = "triggerInSourceEntries", .entries = kit::triggerInputSources},
    {.name = "polarityEntries", .entries = kit::triggerInputPolarities},
    {.name = "busyEntries", .entries = kit::softwareTriggerBusy},
    {.name = "pulseGeneratorEntries", .entries = pulseGeneratorEntries},
    {.name = "triggerOutSourceEntries", .entries = triggerOutSourceEntries},
    {.name = "areaTriggerModeEntries", .entries = kit::areaTriggerModes},
};

static_assert(std::size(enumTables) == 17);
static_assert(kit::areWellFormedEnumTables(enumTables));

}  // namespace velm::sablon
