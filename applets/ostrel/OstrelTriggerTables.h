#pragma once

// Ostrel's trigger mode and state machine as data: the steps of every state
// change and of every mode change in each state, and the trigger parameters
// whose access flags each transition sets. The kit's engine runs them; the
// kit binds the labels to the trigger-block operations.

#include <cstdint>
#include <iterator>

#include "applets/common/FgCatalogue.h"
#include "applets/common/TriggerStateMachine.h"
#include "applets/ostrel/OstrelEnums.h"

namespace velm::ostrel::trigger {

using kit::fgId;

using enum kit::TriggerStep;
using kit::ATM_EXTERNAL;
using kit::ATM_GENERATOR;
using kit::ATM_SOFTWARE;
using kit::ATM_SYNCHRONIZED;
using kit::TS_ACTIVE;
using kit::TS_ASYNC_STOP;
using kit::TS_SYNC_STOP;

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
                      .cells = {{X0, OFF, CM, RA, R1}, {}, {X0, OFF, TD, RQ, GD, CM, RA}, {X0, OFF, CM, RA, PE1}}},
                     {.oldMode = ATM_SOFTWARE,
                      .cells = {{OFF, CM, RA, R1}, {OFF, TD, RQ, GD, CM, RA, X1}, {}, {OFF, SL1, CM, RA, PE1}}},
                     {.oldMode = ATM_SYNCHRONIZED,
                      .cells = {{OFF, SL0, CM, RA, R1},
                                {OFF, SL0, TD, RQ, GD, CM, RA, X1},
                                {OFF, SL0, TD, RQ, GD, CM, RA},
                                {}}},
                 }},
            // Leaving the synchronized mode while stopped switches slave mode
            // off (and holds the generator when it is the new mode), so the
            // hardware matches the new mode when the port starts again.
            {.state = TS_ASYNC_STOP,
             .rows =
                 {
                     {.oldMode = ATM_GENERATOR, .cells = {{}, {}, {}, {SL1, PE0}}},
                     {.oldMode = ATM_EXTERNAL, .cells = {{R0}, {}, {}, {SL1, PE0}}},
                     {.oldMode = ATM_SOFTWARE, .cells = {{R0}, {}, {}, {SL1, PE0}}},
                     {.oldMode = ATM_SYNCHRONIZED, .cells = {{SL0, R0}, {SL0}, {SL0}, {}}},
                 }},
            {.state = TS_SYNC_STOP,
             .rows =
                 {
                     {.oldMode = ATM_GENERATOR, .cells = {{}, {}, {}, {OFF, SL1, PE0}}},
                     {.oldMode = ATM_EXTERNAL, .cells = {{R0}, {}, {}, {OFF, SL1, PE0}}},
                     {.oldMode = ATM_SOFTWARE, .cells = {{R0}, {}, {}, {OFF, SL1, PE0}}},
                     {.oldMode = ATM_SYNCHRONIZED, .cells = {{SL0, R0}, {SL0}, {SL0}, {}}},
                 }},
        },
};

static_assert(kit::isWellFormedTransitionTable(transitions));

// The parameters each transition makes writable again, in this order.
inline constexpr std::int32_t triggerParameterIds[] = {
    fgId("FG_AREATRIGGERMODE"),
    fgId("FG_TRIGGERSTATE"),
    fgId("FG_TRIGGER_FRAMESPERSECOND"),
    fgId("FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR"),
    fgId("FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD"),
    fgId("FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD"),
    fgId("FG_TRIGGER_OUTPUT_EVENT_SELECT"),
    fgId("FG_TRIGGERIN_DEBOUNCE"),
    fgId("FG_TRIGGERIN_SRC"),
    fgId("FG_TRIGGERIN_POLARITY"),
    fgId("FG_SENDSOFTWARETRIGGER"),
    fgId("FG_TRIGGERIN_DOWNSCALE"),
    fgId("FG_TRIGGERIN_DOWNSCALE_PHASE"),
    fgId("FG_TRIGGER_MULTIPLY_PULSES"),
    fgId("FG_TRIGGERQUEUE_MODE"),
    fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE"),
    fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE"),
    fgId("FG_TRIGGER_PULSEFORMGEN0_DELAY"),
    fgId("FG_TRIGGER_PULSEFORMGEN0_WIDTH"),
    fgId("FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE"),
    fgId("FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE"),
    fgId("FG_TRIGGER_PULSEFORMGEN1_DELAY"),
    fgId("FG_TRIGGER_PULSEFORMGEN1_WIDTH"),
    fgId("FG_CAMERA_ACTION_COMMAND_SOURCE"),
    fgId("FG_TRIGGEROUT_SELECT0"),
    fgId("FG_TRIGGEROUT_SELECT1"),
    fgId("FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR"),
};

static_assert(std::size(triggerParameterIds) == 27);

// Pulses sent in the external mode would go nowhere: there the software
// trigger is read-only.
inline constexpr kit::TriggerStateMachine stateMachine = {
    .transitions = transitions,
    .access = {.triggerParameterIds = triggerParameterIds,
               .softwareTriggerId = fgId("FG_SENDSOFTWARETRIGGER"),
               .softwareTriggerReadOnlyMode = ATM_EXTERNAL},
};

}  // namespace velm::ostrel::trigger
