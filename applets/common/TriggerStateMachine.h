#pragma once

// The trigger mode and state machine of a camera port. A port runs in one
// trigger mode (where its pulses come from) and one trigger state (running
// or stopped); changing either one runs a fixed sequence of trigger-block
// operations and then re-flags the port's trigger parameters. Which
// operations run for which change is data: an applet writes its state table
// and its three mode tables (one per state) as rows of step labels, and names
// the operation behind each label. The engine only looks the cell up, runs
// its labels in order and sets the access flags.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>

#include "applets/common/PortNodes.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::kit {

// Values of FG_AREATRIGGERMODE and FG_TRIGGERSTATE.
enum TriggerModeValue : std::int32_t {
  ATM_GENERATOR = 1,
  ATM_EXTERNAL = 2,
  ATM_SYNCHRONIZED = 3,
  ATM_SOFTWARE = 4,
};
enum TriggerStateValue : std::int32_t {
  TS_ACTIVE = 0,
  TS_ASYNC_STOP = 1,
  TS_SYNC_STOP = 2,
};

// The step labels of the transition tables. Each stands for one trigger-block
// operation of the port; the applet binds them.
enum class TriggerStep : std::uint8_t {
  OFF,  // outputs switched off
  R0,   // pulse generation held (queue cleared)
  R1,   // pulse generation restarted
  RQ,   // pulse generation restarted with the queue on
  TD,   // trigger-input downscaler cleared
  GD,   // generator downscaler cleared
  CM,   // missing-frame flag and pulse form generator downscalers cleared
  RA,   // outputs re-applied from their stored sources
  X0,   // external triggering off
  X1,   // external triggering on
  SL0,  // slave mode off
  SL1,  // slave mode on
  PE0,  // pulse form generators off
  PE1,  // pulse form generators on
};
inline constexpr std::size_t triggerStepCount = 14;

// The label as the tables write it ("OFF", "SL1", ...).
const char* triggerStepLabel(TriggerStep step);

// The steps of one cell, in order; empty for a cell without hardware step.
class StepSequence {
 public:
  static constexpr std::size_t capacity = 8;

  constexpr StepSequence() = default;
  constexpr StepSequence(std::initializer_list<TriggerStep> steps) {
    if (steps.size() > capacity) {
      // Reached only while a table is being compiled: it fails to compile.
      throw std::length_error("more steps than a cell holds");
    }
    for (const TriggerStep step : steps) {
      items[count++] = step;
    }
  }

  constexpr std::span<const TriggerStep> steps() const { return {items, count}; }

 private:
  TriggerStep items[capacity]{};
  std::size_t count = 0;
};

inline constexpr std::size_t triggerModeCount = 4;
inline constexpr std::size_t triggerStateCount = 3;
inline constexpr std::size_t stateChangeCount = 6;

struct StateChange {
  std::int32_t from;
  std::int32_t to;
};

// State changes with the mode kept: one row per mode, one cell per state
// change in the order of the table's state columns.
struct StateTableRow {
  std::int32_t mode;
  StepSequence cells[stateChangeCount];
};

// Mode changes within one state: one row per old mode, one cell per new mode
// in the order of the table's mode columns.
struct ModeTableRow {
  std::int32_t oldMode;
  StepSequence cells[triggerModeCount];
};
struct ModeTable {
  std::int32_t state;
  ModeTableRow rows[triggerModeCount];
};

struct TriggerTransitionTables {
  std::int32_t modeColumns[triggerModeCount];
  StateChange stateColumns[stateChangeCount];
  StateTableRow stateTable[triggerModeCount];
  ModeTable modeTables[triggerStateCount];
};

namespace detail {

constexpr bool isTriggerState(std::int32_t state) {
  return state == TS_ACTIVE || state == TS_ASYNC_STOP || state == TS_SYNC_STOP;
}

constexpr std::optional<std::size_t> modeColumn(const TriggerTransitionTables& tables, std::int32_t mode) {
  for (std::size_t i = 0; i < triggerModeCount; ++i) {
    if (tables.modeColumns[i] == mode) {
      return i;
    }
  }
  return std::nullopt;
}

constexpr std::optional<std::size_t> stateColumn(const TriggerTransitionTables& tables, std::int32_t from,
                                                 std::int32_t to) {
  for (std::size_t i = 0; i < stateChangeCount; ++i) {
    if (tables.stateColumns[i].from == from && tables.stateColumns[i].to == to) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace detail

// Every mode once as a column and once as a row key of each table, every
// state once as a mode table, every state change once as a column, and no
// steps on the diagonal of a mode table (a mode written again changes
// nothing in the hardware).
constexpr bool isWellFormedTransitionTable(const TriggerTransitionTables& tables) {
  for (std::size_t i = 0; i < triggerModeCount; ++i) {
    const std::int32_t mode = tables.modeColumns[i];
    for (std::size_t j = i + 1; j < triggerModeCount; ++j) {
      if (tables.modeColumns[j] == mode) {
        return false;
      }
    }
    int stateRows = 0;
    for (const StateTableRow& row : tables.stateTable) {
      stateRows += row.mode == mode ? 1 : 0;
    }
    if (stateRows != 1) {
      return false;
    }
    for (const ModeTable& table : tables.modeTables) {
      int modeRows = 0;
      for (const ModeTableRow& row : table.rows) {
        modeRows += row.oldMode == mode ? 1 : 0;
      }
      if (modeRows != 1) {
        return false;
      }
    }
  }
  for (std::size_t i = 0; i < stateChangeCount; ++i) {
    const StateChange change = tables.stateColumns[i];
    if (change.from == change.to || !detail::isTriggerState(change.from) || !detail::isTriggerState(change.to)) {
      return false;
    }
    for (std::size_t j = i + 1; j < stateChangeCount; ++j) {
      if (tables.stateColumns[j].from == change.from && tables.stateColumns[j].to == change.to) {
        return false;
      }
    }
  }
  for (std::size_t i = 0; i < triggerStateCount; ++i) {
    const ModeTable& table = tables.modeTables[i];
    if (!detail::isTriggerState(table.state)) {
      return false;
    }
    for (std::size_t j = i + 1; j < triggerStateCount; ++j) {
      if (tables.modeTables[j].state == table.state) {
        return false;
      }
    }
    for (const ModeTableRow& row : table.rows) {
      const std::optional<std::size_t> diagonal = detail::modeColumn(tables, row.oldMode);
      if (!diagonal || !row.cells[*diagonal].steps().empty()) {
        return false;
      }
    }
  }
  return true;
}

// The cell of one transition. The callers change one of mode and state, or
// neither (no steps); both at once, or a value without a row, has no cell.
constexpr std::optional<std::span<const TriggerStep>> transitionSteps(const TriggerTransitionTables& tables,
                                                                      std::int32_t oldMode, std::int32_t oldState,
                                                                      std::int32_t newMode, std::int32_t newState) {
  const std::optional<std::size_t> newColumn = detail::modeColumn(tables, newMode);
  if (!detail::modeColumn(tables, oldMode) || !newColumn || !detail::isTriggerState(oldState) ||
      !detail::isTriggerState(newState)) {
    return std::nullopt;
  }
  const bool modeChanges = oldMode != newMode;
  const bool stateChanges = oldState != newState;
  if (modeChanges && stateChanges) {
    return std::nullopt;
  }
  if (stateChanges) {
    const std::optional<std::size_t> column = detail::stateColumn(tables, oldState, newState);
    for (const StateTableRow& row : tables.stateTable) {
      if (row.mode == oldMode && column) {
        return row.cells[*column].steps();
      }
    }
    return std::nullopt;
  }
  if (modeChanges) {
    for (const ModeTable& table : tables.modeTables) {
      if (table.state != oldState) {
        continue;
      }
      for (const ModeTableRow& row : table.rows) {
        if (row.oldMode == oldMode) {
          return row.cells[*newColumn].steps();
        }
      }
    }
    return std::nullopt;
  }
  return std::span<const TriggerStep>{};
}

// The flag step: the port's trigger parameters, in list order, become
// writable; in one mode the software trigger becomes read-only after them,
// since its pulses would go nowhere there.
struct TriggerAccessRules {
  std::span<const std::int32_t> triggerParameterIds;
  std::int32_t softwareTriggerId;
  std::int32_t softwareTriggerReadOnlyMode;
};

inline constexpr std::int32_t triggerWritableAccess = access::readWriteSdk;
inline constexpr std::int32_t triggerReadOnlyAccess = access::readOnly;

// The flag step of a new mode; a node the port's tree lacks is skipped.
void applyTriggerAccess(const TriggerAccessRules& rules, PortNodes& nodes, std::int32_t port, std::int32_t newMode);

struct TriggerStateMachine {
  const TriggerTransitionTables& transitions;
  TriggerAccessRules access;
};

// One transition of a port: the labels of its cell through `runStep`, in
// order, then the flag step of the new mode. A step that throws ends the
// transition there: later steps and the flag step do not run, and the code
// passes on. Both mode and state changed at once: FGE_BAD_ARGUMENT, no step.
template <typename RunStep>
void applyTriggerModeState(const TriggerStateMachine& machine, PortNodes& nodes, std::int32_t port,
                           std::int32_t oldMode, std::int32_t oldState, std::int32_t newMode, std::int32_t newState,
                           RunStep&& runStep) {
  const std::optional<std::span<const TriggerStep>> steps =
      transitionSteps(machine.transitions, oldMode, oldState, newMode, newState);
  if (!steps) {
    throwError(FGE_BAD_ARGUMENT);
  }
  for (const TriggerStep step : *steps) {
    runStep(step);
  }
  applyTriggerAccess(machine.access, nodes, port, newMode);
}

// An applet's operation behind a label, run for one port.
template <typename Layer>
struct TriggerStepOperation {
  TriggerStep step;
  void (*run)(Layer& layer, std::int32_t port);
};

// The operation bound to `step`; null when the applet binds none.
template <typename Layer>
constexpr auto findTriggerStepOperation(std::span<const TriggerStepOperation<Layer>> operations, TriggerStep step)
    -> void (*)(Layer&, std::int32_t) {
  for (const TriggerStepOperation<Layer>& operation : operations) {
    if (operation.step == step) {
      return operation.run;
    }
  }
  return nullptr;
}

// Every label that a cell of the tables uses has exactly one operation.
template <typename Layer>
constexpr bool bindsEveryTableStep(const TriggerTransitionTables& tables,
                                   std::span<const TriggerStepOperation<Layer>> operations) {
  auto bound = [&](TriggerStep step) {
    int found = 0;
    for (const TriggerStepOperation<Layer>& operation : operations) {
      found += operation.step == step && operation.run != nullptr ? 1 : 0;
    }
    return found == 1;
  };
  for (const StateTableRow& row : tables.stateTable) {
    for (const StepSequence& cell : row.cells) {
      for (const TriggerStep step : cell.steps()) {
        if (!bound(step)) {
          return false;
        }
      }
    }
  }
  for (const ModeTable& table : tables.modeTables) {
    for (const ModeTableRow& row : table.rows) {
      for (const StepSequence& cell : row.cells) {
        for (const TriggerStep step : cell.steps()) {
          if (!bound(step)) {
            return false;
          }
        }
      }
    }
  }
  return true;
}

// The transition of a layer: each label runs the layer's bound operation.
template <typename Layer>
void applyTriggerModeState(Layer& layer, const TriggerStateMachine& machine,
                           std::span<const TriggerStepOperation<Layer>> operations, PortNodes& nodes, std::int32_t port,
                           std::int32_t oldMode, std::int32_t oldState, std::int32_t newMode, std::int32_t newState) {
  applyTriggerModeState(machine, nodes, port, oldMode, oldState, newMode, newState, [&](TriggerStep step) {
    const auto run = findTriggerStepOperation(operations, step);
    if (run == nullptr) {
      throwError(FGE_BAD_ARGUMENT);
    }
    run(layer, port);
  });
}

}  // namespace velm::kit
