#pragma once

// The Ostrel enumeration tables, rows in display order (not value order):
// the entries of the enumeration nodes, the values the setters accept and the
// symbols Info answers.

#include <iterator>

#include "applets/common/EnumTables.h"
#include "applets/common/ImagePathEnums.h"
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

// Used by FG_LUT_TYPE.
inline constexpr EnumEntry lutTypeEntries[] = {
    {.displayName = "Processor", .value = 3, .symbolName = "LUT_TYPE_PROCESSING"},
    {.displayName = "User file", .value = 0, .symbolName = "LUT_TYPE_CUSTOM"},
};

// Used by FG_LUT_IMPLEMENTATION_TYPE.
inline constexpr EnumEntry lutImplementationEntries[] = {
    {.displayName = "Full LUT", .value = 0, .symbolName = "LUT_IMPLEMENTATION_FULL_LUT"},
    {.displayName = "KneeLUT", .value = 1, .symbolName = "LUT_IMPLEMENTATION_KNEELUT"},
};

// Used by FG_AREATRIGGERMODE of port 0.
inline constexpr EnumEntry areaTriggerModeEntriesPort0[] = {
    {.displayName = "Generator", .value = 1, .symbolName = "ATM_GENERATOR"},
    {.displayName = "External", .value = 2, .symbolName = "ATM_EXTERNAL"},
    {.displayName = "Software", .value = 4, .symbolName = "ATM_SOFTWARE"},
};

// Used by the five clearing parameters FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR,
// FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR,
// FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR and FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR.
inline constexpr EnumEntry applyEntries[] = {
    {.displayName = "Apply", .value = 1, .symbolName = "FG_APPLY"},
};

// Used by FG_TRIGGERSTATE.
inline constexpr EnumEntry triggerStateEntries[] = {
    {.displayName = "Active", .value = 0, .symbolName = "TS_ACTIVE"},
    {.displayName = "Async Stop", .value = 1, .symbolName = "TS_ASYNC_STOP"},
    {.displayName = "Sync Stop", .value = 2, .symbolName = "TS_SYNC_STOP"},
};

// Used by the read-only flags FG_TRIGGER_EXCEEDED_PERIOD_LIMITS and FG_MISSING_CAMERA_FRAME_RESPONSE.
inline constexpr EnumEntry yesNoEntries[] = {
    {.displayName = "Yes", .value = 1, .symbolName = "FG_YES"},
    {.displayName = "No", .value = 0, .symbolName = "FG_NO"},
};

// Used by FG_TRIGGERIN_SRC and FG_TRIGGERIN_BYPASS_SRC.
inline constexpr EnumEntry triggerInSourceEntries[] = {
    {.displayName = "Trigger Source 0", .value = 0, .symbolName = "TRGINSRC_0"},
    {.displayName = "Trigger Source 1", .value = 1, .symbolName = "TRGINSRC_1"},
    {.displayName = "Trigger Source 2", .value = 2, .symbolName = "TRGINSRC_2"},
    {.displayName = "Trigger Source 3", .value = 3, .symbolName = "TRGINSRC_3"},
    {.displayName = "Trigger Source 4", .value = 4, .symbolName = "TRGINSRC_4"},
    {.displayName = "Trigger Source 5", .value = 5, .symbolName = "TRGINSRC_5"},
    {.displayName = "Trigger Source 6", .value = 6, .symbolName = "TRGINSRC_6"},
    {.displayName = "Trigger Source 7", .value = 7, .symbolName = "TRGINSRC_7"},
};

// Used by FG_TRIGGERIN_POLARITY.
inline constexpr EnumEntry polarityEntries[] = {
    {.displayName = "Low Active", .value = 1, .symbolName = "LOW_ACTIVE"},
    {.displayName = "High Active", .value = 0, .symbolName = "HIGH_ACTIVE"},
};

// Used by the read-only FG_SOFTWARETRIGGER_IS_BUSY.
inline constexpr EnumEntry busyEntries[] = {
    {.displayName = "Busy Flag is set", .value = 1, .symbolName = "IS_BUSY"},
    {.displayName = "Busy Flag is not set", .value = 0, .symbolName = "IS_NOT_BUSY"},
};

// Used by FG_TRIGGEROUT_SELECT0, FG_TRIGGEROUT_SELECT1 and FG_CAMERA_ACTION_COMMAND_SOURCE.
inline constexpr EnumEntry triggerOutSourceEntries[] = {
    {.displayName = "Pulse Generator 0", .value = 0, .symbolName = "PULSEGEN0"},
    {.displayName = "Pulse Generator 1", .value = 1, .symbolName = "PULSEGEN1"},
    {.displayName = "Gnd", .value = 4, .symbolName = "GND"},
    {.displayName = "Vcc", .value = 5, .symbolName = "VCC"},
    {.displayName = "Not Pulse Generator 0", .value = 6, .symbolName = "NOT_PULSEGEN0"},
    {.displayName = "Not Pulse Generator 1", .value = 7, .symbolName = "NOT_PULSEGEN1"},
    {.displayName = "Input Bypass", .value = 10, .symbolName = "INPUT_BYPASS"},
    {.displayName = "Not Input Bypass", .value = 11, .symbolName = "NOT_INPUT_BYPASS"},
};

// Used by FG_TRIGGEROUT_STATS_SOURCE and FG_TRIGGER_OUTPUT_EVENT_SELECT.
inline constexpr EnumEntry pulseGeneratorEntries[] = {
    {.displayName = "Pulse Generator 0", .value = 0, .symbolName = "PULSEGEN0"},
    {.displayName = "Pulse Generator 1", .value = 1, .symbolName = "PULSEGEN1"},
};

// Used by FG_AREATRIGGERMODE of ports 1, 2 and 3.
inline constexpr EnumEntry areaTriggerModeEntries[] = {
    {.displayName = "Generator", .value = 1, .symbolName = "ATM_GENERATOR"},
    {.displayName = "External", .value = 2, .symbolName = "ATM_EXTERNAL"},
    {.displayName = "Software", .value = 4, .symbolName = "ATM_SOFTWARE"},
    {.displayName = "Synchronized", .value = 3, .symbolName = "ATM_SYNCHRONIZED"},
};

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
