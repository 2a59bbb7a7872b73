#pragma once

// The trigger transitions of the area applets, written once: every state
// change, and every mode change out of the generator, software and
// synchronized modes, runs the same steps whatever the number of pulse form
// generators. Leaving the external mode is each trigger system's own: it
// writes those three rows (one per state) and areaTriggerTransitions sets
// them among the shared ones.

#include "applets/common/TriggerStateMachine.h"

namespace velm::kit {

namespace areaTrigger {

using enum TriggerStep;

// State changes, mode kept: a row for the mode, its cells the changes
//                                  0 -> 1    0 -> 2  1 -> 0        2 -> 0  2 -> 1  1 -> 2
inline constexpr StateTableRow generatorStates{.mode = ATM_GENERATOR,
                                               .cells = {{OFF, R0}, {R0}, {CM, RA, R1}, {CM, R1}, {OFF}, {}}};
inline constexpr StateTableRow externalStates{
    .mode = ATM_EXTERNAL,
    .cells = {{OFF, X0}, {X0}, {TD, RQ, GD, CM, RA, X1}, {OFF, TD, RQ, GD, CM, RA, X1}, {OFF}, {}}};
inline constexpr StateTableRow softwareStates{
    .mode = ATM_SOFTWARE, .cells = {{OFF}, {}, {TD, RQ, GD, CM, RA}, {OFF, TD, RQ, GD, CM, RA}, {OFF}, {}}};
inline constexpr StateTableRow synchronizedStates{
    .mode = ATM_SYNCHRONIZED, .cells = {{OFF, PE0}, {PE0}, {CM, RA, PE1}, {OFF, CM, RA, PE1}, {OFF}, {}}};

// Mode changes, state kept: a row for the old mode, its cells the new mode
// in the order generator, external, software, synchronized.

// Active.
inline constexpr ModeTableRow activeFromGenerator{
    .oldMode = ATM_GENERATOR,
    .cells = {{}, {OFF, TD, RQ, GD, CM, RA, X1}, {OFF, TD, RQ, GD, CM, RA}, {OFF, SL1, CM, RA, PE1}}};
inline constexpr ModeTableRow activeFromSoftware{
    .oldMode = ATM_SOFTWARE, .cells = {{OFF, CM, RA, R1}, {OFF, TD, RQ, GD, CM, RA, X1}, {}, {OFF, SL1, CM, RA, PE1}}};
inline constexpr ModeTableRow activeFromSynchronized{
    .oldMode = ATM_SYNCHRONIZED,
    .cells = {{OFF, SL0, CM, RA, R1}, {OFF, SL0, TD, RQ, GD, CM, RA, X1}, {OFF, SL0, TD, RQ, GD, CM, RA}, {}}};

// Stopped. Leaving the synchronized mode switches slave mode off (and holds
// the generator when it is the new mode), so the hardware matches the new
// mode when the port starts again.
inline constexpr ModeTableRow asyncStopFromGenerator{.oldMode = ATM_GENERATOR, .cells = {{}, {}, {}, {SL1, PE0}}};
inline constexpr ModeTableRow asyncStopFromSoftware{.oldMode = ATM_SOFTWARE, .cells = {{R0}, {}, {}, {SL1, PE0}}};
inline constexpr ModeTableRow syncStopFromGenerator{.oldMode = ATM_GENERATOR, .cells = {{}, {}, {}, {OFF, SL1, PE0}}};
inline constexpr ModeTableRow syncStopFromSoftware{.oldMode = ATM_SOFTWARE, .cells = {{R0}, {}, {}, {OFF, SL1, PE0}}};
inline constexpr ModeTableRow stoppedFromSynchronized{.oldMode = ATM_SYNCHRONIZED,
                                                      .cells = {{SL0, R0}, {SL0}, {SL0}, {}}};

}  // namespace areaTrigger

// A trigger system's own rows: the mode changes out of the external mode in
// each state.
struct ExternalModeExits {
  ModeTableRow active;
  ModeTableRow asyncStop;
  ModeTableRow syncStop;
};

// The shared rows with a trigger system's exits from the external mode.
constexpr TriggerTransitionTables areaTriggerTransitions(const ExternalModeExits& external) {
  using namespace areaTrigger;
  return {
      .modeColumns = {ATM_GENERATOR, ATM_EXTERNAL, ATM_SOFTWARE, ATM_SYNCHRONIZED},
      .stateColumns = {{TS_ACTIVE, TS_ASYNC_STOP},
                       {TS_ACTIVE, TS_SYNC_STOP},
                       {TS_ASYNC_STOP, TS_ACTIVE},
                       {TS_SYNC_STOP, TS_ACTIVE},
                       {TS_SYNC_STOP, TS_ASYNC_STOP},
                       {TS_ASYNC_STOP, TS_SYNC_STOP}},
      .stateTable = {generatorStates, externalStates, softwareStates, synchronizedStates},
      .modeTables =
          {{.state = TS_ACTIVE,
            .rows = {activeFromGenerator, external.active, activeFromSoftware, activeFromSynchronized}},
           {.state = TS_ASYNC_STOP,
            .rows = {asyncStopFromGenerator, external.asyncStop, asyncStopFromSoftware, stoppedFromSynchronized}},
           {.state = TS_SYNC_STOP,
            .rows = {syncStopFromGenerator, external.syncStop, syncStopFromSoftware, stoppedFromSynchronized}}},
  };
}

}  // namespace velm::kit
