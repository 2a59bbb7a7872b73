#pragma once

// The enumeration tables of the trigger system that every area applet with
// one shares, whatever its number of pulse form generators: modes, states,
// the input's sources and polarity, the read-only flags and the clearing
// commands. Rows in display order (not value order). The output sources and
// the generators are each trigger system's own (TriggerSystem::outputSources).

#include "applets/common/EnumTables.h"
#include "velm/ParameterNode.h"

namespace velm::kit {

// FG_AREATRIGGERMODE of a port that may run synchronized.
inline constexpr EnumEntry areaTriggerModes[] = {
    {.displayName = "Generator", .value = 1, .symbolName = "ATM_GENERATOR"},
    {.displayName = "External", .value = 2, .symbolName = "ATM_EXTERNAL"},
    {.displayName = "Software", .value = 4, .symbolName = "ATM_SOFTWARE"},
    {.displayName = "Synchronized", .value = 3, .symbolName = "ATM_SYNCHRONIZED"},
};

// FG_AREATRIGGERMODE of a port that may not.
inline constexpr EnumEntry areaTriggerModesWithoutSynchronized[] = {
    {.displayName = "Generator", .value = 1, .symbolName = "ATM_GENERATOR"},
    {.displayName = "External", .value = 2, .symbolName = "ATM_EXTERNAL"},
    {.displayName = "Software", .value = 4, .symbolName = "ATM_SOFTWARE"},
};

// FG_TRIGGERSTATE.
inline constexpr EnumEntry triggerStates[] = {
    {.displayName = "Active", .value = 0, .symbolName = "TS_ACTIVE"},
    {.displayName = "Async Stop", .value = 1, .symbolName = "TS_ASYNC_STOP"},
    {.displayName = "Sync Stop", .value = 2, .symbolName = "TS_SYNC_STOP"},
};

// The five clearing parameters FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR,
// FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR,
// FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR and FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR.
inline constexpr EnumEntry applyCommand[] = {
    {.displayName = "Apply", .value = 1, .symbolName = "FG_APPLY"},
};

// FG_TRIGGERIN_SRC and FG_TRIGGERIN_BYPASS_SRC.
inline constexpr EnumEntry triggerInputSources[] = {
    {.displayName = "Trigger Source 0", .value = 0, .symbolName = "TRGINSRC_0"},
    {.displayName = "Trigger Source 1", .value = 1, .symbolName = "TRGINSRC_1"},
    {.displayName = "Trigger Source 2", .value = 2, .symbolName = "TRGINSRC_2"},
    {.displayName = "Trigger Source 3", .value = 3, .symbolName = "TRGINSRC_3"},
    {.displayName = "Trigger Source 4", .value = 4, .symbolName = "TRGINSRC_4"},
    {.displayName = "Trigger Source 5", .value = 5, .symbolName = "TRGINSRC_5"},
    {.displayName = "Trigger Source 6", .value = 6, .symbolName = "TRGINSRC_6"},
    {.displayName = "Trigger Source 7", .value = 7, .symbolName = "TRGINSRC_7"},
};

// FG_TRIGGERIN_POLARITY.
inline constexpr EnumEntry triggerInputPolarities[] = {
    {.displayName = "Low Active", .value = 1, .symbolName = "LOW_ACTIVE"},
    {.displayName = "High Active", .value = 0, .symbolName = "HIGH_ACTIVE"},
};

// The read-only FG_SOFTWARETRIGGER_IS_BUSY.
inline constexpr EnumEntry softwareTriggerBusy[] = {
    {.displayName = "Busy Flag is set", .value = 1, .symbolName = "IS_BUSY"},
    {.displayName = "Busy Flag is not set", .value = 0, .symbolName = "IS_NOT_BUSY"},
};

}  // namespace velm::kit
