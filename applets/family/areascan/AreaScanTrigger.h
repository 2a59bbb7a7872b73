#pragma once

// The trigger system of the four-port area-scan design as data: its output
// sources and generators, how the source codes drive a port's multiplexers,
// the board's digital output lines, and what else sets it apart (two
// generators and two outputs a port, the input's downscale maximum, the
// ports that may run synchronized).
//
// Select 0 and 1 are the port's two pulse form generators, 2 the trigger
// input bypass, 3 the constant level (low; high when inverted). Codes 2, 3,
// 8 and 9 name pulse form generators 2 and 3, which these ports lack: they
// decode, but no setter accepts them (triggerOutSourceEntries).

#include <cstdint>

#include "applets/common/EnumTables.h"
#include "applets/common/TriggerOutputs.h"
#include "applets/common/TriggerRows.h"
#include "applets/common/TriggerSystem.h"
#include "applets/family/areascan/AreaScanTriggerTables.h"
#include "velm/ParameterNode.h"

namespace velm::areascan {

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

// The tables the trigger rows take: the kit's with the two generators.
inline constexpr kit::rows::TriggerEntries triggerEntries = kit::rows::triggerEntries(pulseGeneratorEntries);

}  // namespace velm::areascan

namespace velm::areascan::outputs {

inline constexpr kit::TriggerSourceDecoding sourceDecodings[] = {
    {.code = 0, .select = 0, .inverted = 0},   // PULSEGEN0
    {.code = 1, .select = 1, .inverted = 0},   // PULSEGEN1
    {.code = 2, .select = 2, .inverted = 0},   // (PULSEGEN2)
    {.code = 3, .select = 3, .inverted = 0},   // (PULSEGEN3)
    {.code = 4, .select = 3, .inverted = 0},   // GND
    {.code = 5, .select = 3, .inverted = 1},   // VCC
    {.code = 6, .select = 0, .inverted = 1},   // NOT_PULSEGEN0
    {.code = 7, .select = 1, .inverted = 1},   // NOT_PULSEGEN1
    {.code = 8, .select = 2, .inverted = 1},   // (NOT_PULSEGEN2)
    {.code = 9, .select = 3, .inverted = 1},   // (NOT_PULSEGEN3)
    {.code = 10, .select = 2, .inverted = 0},  // INPUT_BYPASS
    {.code = 11, .select = 2, .inverted = 1},  // NOT_INPUT_BYPASS
};

// The board's two digital output lines are output 1 of the trigger units of
// ports 1 and 3, held at the constant level; bit n of FG_DIGIO_OUTPUT is
// the level of line n.
inline constexpr kit::DigitalOutputLine digitalOutputLines[] = {
    {.triggerPort = 1, .output = 1, .bit = 0},
    {.triggerPort = 3, .output = 1, .bit = 1},
};

}  // namespace velm::areascan::outputs

namespace velm::areascan {

// Port 0 has no synchronized mode.
inline constexpr kit::TriggerSystem triggerSystem{
    .inputDownscaleMaximum = 2147483647,
    .generatorCount = 2,
    .outputCount = 2,
    .outputSources = triggerOutSourceEntries,
    .sourceDecodings = outputs::sourceDecodings,
    .constantLevelSelect = 3,
    .synchronizedPorts = 0b1110,
    .stateMachine = trigger::stateMachine,
    .digitalOutputLines = outputs::digitalOutputLines,
};

static_assert(kit::isWellFormedTriggerSystem(triggerSystem));
static_assert(triggerSystem.digitalOutputMaximum() == 3);

}  // namespace velm::areascan
