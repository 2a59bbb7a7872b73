#pragma once

// The trigger mode and state machine of the four-port area-scan design as
// data: the kit's transitions of the area applets with this design's steps
// out of the external mode, and the trigger parameters whose access flags
// each transition sets. The kit's engine runs them; the kit binds the labels
// to the trigger-block operations.

#include <cstdint>
#include <iterator>

#include "applets/common/AreaTriggerTransitions.h"
#include "applets/common/FgCatalogue.h"
#include "applets/common/TriggerStateMachine.h"

namespace velm::areascan::trigger {

using kit::fgId;

using enum kit::TriggerStep;
using kit::ATM_EXTERNAL;

// Out of the external mode: while active, external triggering goes off
// first; while stopped, the generator is held when it is the new mode and
// the synchronized mode switches slave mode on.
inline constexpr kit::ExternalModeExits externalModeExits{
    .active = {.oldMode = ATM_EXTERNAL,
               .cells = {{X0, OFF, CM, RA, R1}, {}, {X0, OFF, TD, RQ, GD, CM, RA}, {X0, OFF, CM, RA, PE1}}},
    .asyncStop = {.oldMode = ATM_EXTERNAL, .cells = {{R0}, {}, {}, {SL1, PE0}}},
    .syncStop = {.oldMode = ATM_EXTERNAL, .cells = {{R0}, {}, {}, {OFF, SL1, PE0}}},
};

inline constexpr kit::TriggerTransitionTables transitions = kit::areaTriggerTransitions(externalModeExits);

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

}  // namespace velm::areascan::trigger
