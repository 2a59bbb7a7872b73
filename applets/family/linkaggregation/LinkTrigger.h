#pragma once

// The trigger system of the two-port link-aggregation design as data for
// the kit's trigger families: four pulse form generators and four outputs a
// port, twelve output sources coded into a select and a polarity, an input
// downscale up to 4294967295, the synchronized mode on port 1 only.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "applets/common/AreaTriggerTransitions.h"
#include "applets/common/EnumTables.h"
#include "applets/common/FgCatalogue.h"
#include "applets/common/TriggerRows.h"
#include "applets/common/TriggerStateMachine.h"
#include "applets/common/TriggerSystem.h"
#include "velm/ParameterNode.h"

namespace velm::linkaggregation {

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

// The tables the trigger rows take: the kit's with the four generators.
inline constexpr kit::rows::TriggerEntries triggerEntries = kit::rows::triggerEntries(pulseGeneratorEntries);

// Generators 0 to 3 are selects 0 to 3, the input bypass 4, the constant
// level 5 (uninverted GND, inverted VCC); the NOT_ codes invert.
inline constexpr kit::TriggerSourceDecoding triggerSourceDecodings[] = {
    {.code = 0, .select = 0, .inverted = 0},  {.code = 1, .select = 1, .inverted = 0},
    {.code = 2, .select = 2, .inverted = 0},  {.code = 3, .select = 3, .inverted = 0},
    {.code = 4, .select = 5, .inverted = 0},  {.code = 5, .select = 5, .inverted = 1},
    {.code = 6, .select = 0, .inverted = 1},  {.code = 7, .select = 1, .inverted = 1},
    {.code = 8, .select = 2, .inverted = 1},  {.code = 9, .select = 3, .inverted = 1},
    {.code = 10, .select = 4, .inverted = 0}, {.code = 11, .select = 4, .inverted = 1},
};
static_assert(std::size(triggerSourceDecodings) == 12);

// The 37 parameters whose access each transition sets.
inline constexpr std::int32_t triggerParameterIds[] = {
    300200, 300201, 90,     300203, 300240, 300241, 300242, 300204, 8110,   8116,   8800,   300205, 300206,
    300213, 300214, 300216, 300217, 300218, 300219, 300220, 300221, 300222, 300223, 300224, 300225, 300226,
    300227, 300228, 300229, 300230, 300231, 200394, 300232, 300233, 300234, 300235, 300249,
};
static_assert(std::size(triggerParameterIds) == 37);

namespace trigger {

using enum kit::TriggerStep;
using kit::ATM_EXTERNAL;

// Out of the external mode: external triggering goes off first, also while
// stopped, so that the next mode does not start on it; into the synchronized
// mode the slave mode goes on, also while active.
inline constexpr kit::ExternalModeExits externalModeExits{
    .active = {.oldMode = ATM_EXTERNAL,
               .cells = {{X0, OFF, CM, RA, R1}, {}, {X0, OFF, TD, RQ, GD, CM, RA}, {X0, OFF, SL1, CM, RA, PE1}}},
    .asyncStop = {.oldMode = ATM_EXTERNAL, .cells = {{X0, R0}, {}, {X0}, {X0, SL1, PE0}}},
    .syncStop = {.oldMode = ATM_EXTERNAL, .cells = {{X0, R0}, {}, {X0}, {X0, OFF, SL1, PE0}}},
};

inline constexpr kit::TriggerTransitionTables transitions = kit::areaTriggerTransitions(externalModeExits);

static_assert(kit::isWellFormedTransitionTable(transitions));

}  // namespace trigger

// The state machine over transition tables: which parameters each
// transition makes writable, and when the software trigger is read-only.
constexpr kit::TriggerStateMachine triggerStateMachine(const kit::TriggerTransitionTables& transitions) {
  return {
      .transitions = transitions,
      .access = {.triggerParameterIds = triggerParameterIds,
                 .softwareTriggerId = kit::fgId("FG_SENDSOFTWARETRIGGER"),
                 .softwareTriggerReadOnlyMode = kit::ATM_EXTERNAL},
  };
}

// The trigger system over a state machine.
constexpr kit::TriggerSystem fourGeneratorTriggerSystem(const kit::TriggerStateMachine& machine) {
  return {
      .inputDownscaleMaximum = 4294967295,
      .generatorCount = 4,
      .outputCount = 4,
      .outputSources = triggerOutSourceEntries,
      .sourceDecodings = triggerSourceDecodings,
      .constantLevelSelect = 5,
      .synchronizedPorts = 0b10,
      .stateMachine = machine,
  };
}

inline constexpr kit::TriggerStateMachine stateMachine = triggerStateMachine(trigger::transitions);
inline constexpr kit::TriggerSystem triggerSystem = fourGeneratorTriggerSystem(stateMachine);
static_assert(kit::isWellFormedTriggerSystem(triggerSystem));

}  // namespace velm::linkaggregation
