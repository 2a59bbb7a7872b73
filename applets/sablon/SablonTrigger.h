#pragma once

// Sablon's trigger system as data for the kit's trigger families: four
// pulse form generators and four outputs a port, twelve output sources coded
// into a select and a polarity, an input downscale up to 4294967295, the
// synchronized mode on port 1 only.

#include <cstdint>
#include <iterator>

#include "applets/common/FgCatalogue.h"
#include "applets/common/TriggerStateMachine.h"
#include "applets/common/TriggerSystem.h"
#include "applets/sablon/SablonEnums.h"

namespace velm::sablon {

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
using kit::ATM_GENERATOR;
using kit::ATM_SOFTWARE;
using kit::ATM_SYNCHRONIZED;
using kit::TS_ACTIVE;
using kit::TS_ASYNC_STOP;
using kit::TS_SYNC_STOP;

// The steps of every state change and of every mode change in each state.
// Leaving the external or the synchronized mode switches the external input
// or the slave mode off first, also while stopped, so that the next mode
// does not start on the external input or slaved.
inline constexpr kit::TriggerTransitionTables transitions = {
    .modeColumns = {ATM_GENERATOR, ATM_EXTERNAL, ATM_SOFTWARE, ATM_SYNCHRONIZED},
    .stateColumns = {{TS_ACTIVE, TS_ASYNC_STOP},
                     {TS_ACTIVE, TS_SYNC_STOP},
                     {TS_ASYNC_STOP, TS_ACTIVE},
                     {TS_SYNC_STOP, TS_ACTIVE},
                     {TS_SYNC_STOP, TS_ASYNC_STOP},
                     {TS_ASYNC_STOP, TS_SYNC_STOP}},
    // State changes, mode kept:   0 -> 1        0 -> 2  1 -> 0                     2 -> 0  2 -> 1  1 -> 2
    .stateTable =
        {
            {.mode = ATM_GENERATOR, .cells = {{OFF, R0}, {R0}, {CM, RA, R1}, {CM, R1}, {OFF}, {}}},
            {.mode = ATM_EXTERNAL,
             .cells = {{OFF, X0}, {X0}, {TD, RQ, GD, CM, RA, X1}, {OFF, TD, RQ, GD, CM, RA, X1}, {OFF}, {}}},
            {.mode = ATM_SOFTWARE, .cells = {{OFF}, {}, {TD, RQ, GD, CM, RA}, {OFF, TD, RQ, GD, CM, RA}, {OFF}, {}}},
            {.mode = ATM_SYNCHRONIZED, .cells = {{OFF, PE0}, {PE0}, {CM, RA, PE1}, {OFF, CM, RA, PE1}, {OFF}, {}}},
        },
    // Mode changes, state kept: row the old mode, cells the new mode in the
    // order generator, external, software, synchronized.
    .modeTables =
        {
            {.state = TS_ACTIVE,
             .rows =
                 {
                     {.oldMode = ATM_GENERATOR,
                      .cells = {{}, {OFF, TD, RQ, GD, CM, RA, X1}, {OFF, TD, RQ, GD, CM, RA}, {OFF, SL1, CM, RA, PE1}}},
                     {.oldMode = ATM_EXTERNAL,
                      .cells = {{X0, OFF, CM, RA, R1},
                                {},
                                {X0, OFF, TD, RQ, GD, CM, RA},
                                {X0, OFF, SL1, CM, RA, PE1}}},
                     {.oldMode = ATM_SOFTWARE,
                      .cells = {{OFF, CM, RA, R1}, {OFF, TD, RQ, GD, CM, RA, X1}, {}, {OFF, SL1, CM, RA, PE1}}},
                     {.oldMode = ATM_SYNCHRONIZED,
                      .cells = {{OFF, SL0, CM, RA, R1},
                                {OFF, SL0, TD, RQ, GD, CM, RA, X1},
                                {OFF, SL0, TD, RQ, GD, CM, RA},
                                {}}},
                 }},
            {.state = TS_ASYNC_STOP,
             .rows =
                 {
                     {.oldMode = ATM_GENERATOR, .cells = {{}, {}, {}, {SL1, PE0}}},
                     {.oldMode = ATM_EXTERNAL, .cells = {{X0, R0}, {}, {X0}, {X0, SL1, PE0}}},
                     {.oldMode = ATM_SOFTWARE, .cells = {{R0}, {}, {}, {SL1, PE0}}},
                     {.oldMode = ATM_SYNCHRONIZED, .cells = {{SL0, R0}, {SL0}, {SL0}, {}}},
                 }},
            {.state = TS_SYNC_STOP,
             .rows =
                 {
                     {.oldMode = ATM_GENERATOR, .cells = {{}, {}, {}, {OFF, SL1, PE0}}},
                     {.oldMode = ATM_EXTERNAL, .cells = {{X0, R0}, {}, {X0}, {X0, OFF, SL1, PE0}}},
                     {.oldMode = ATM_SOFTWARE, .cells = {{R0}, {}, {}, {OFF, SL1, PE0}}},
                     {.oldMode = ATM_SYNCHRONIZED, .cells = {{SL0, R0}, {SL0}, {SL0}, {}}},
                 }},
        },
};

static_assert(kit::isWellFormedTransitionTable(transitions));

}  // namespace trigger

inline constexpr kit::TriggerStateMachine stateMachine = {
    .transitions = trigger::transitions,
    .access = {.triggerParameterIds = triggerParameterIds,
               .softwareTriggerId = kit::fgId("FG_SENDSOFTWARETRIGGER"),
               .softwareTriggerReadOnlyMode = kit::ATM_EXTERNAL},
};

inline constexpr kit::TriggerSystem triggerSystem{
    .inputDownscaleMaximum = 4294967295,
    .generatorCount = 4,
    .outputCount = 4,
    .outputSources = triggerOutSourceEntries,
    .sourceDecodings = triggerSourceDecodings,
    .constantLevelSelect = 5,
    .synchronizedPorts = 0b10,
    .stateMachine = stateMachine,
};
static_assert(kit::isWellFormedTriggerSystem(triggerSystem));

}  // namespace velm::sablon
