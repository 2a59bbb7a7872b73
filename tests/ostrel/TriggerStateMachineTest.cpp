// The trigger mode and state machine engine with Ostrel's tables, over a
// recorder of step labels: the labels of every cell, the flag step, and a
// step that fails.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "applets/common/TriggerStateMachine.h"
#include "applets/family/areascan/AreaScanTriggerTables.h"
#include "tests/suites/TriggerTransitionCells.h"
#include "tests/support/ParameterIds.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"

namespace {

using velm::areascan::trigger::stateMachine;
using velm::kit::PortNodes;
using velm::kit::TriggerStep;
using velm::test::TransitionCell;
using velm::test::id::FG_SENDSOFTWARETRIGGER;

// The single port every tree enters its nodes under, and the port every transition is applied to.
constexpr std::int32_t port = 2;

// The 27 trigger parameters and two that are not on the list.
const std::vector<std::int32_t> triggerIds = {300200, 300201, 90,     300203, 300240, 300241, 300242, 300204, 8110,
                                              8116,   8800,   300205, 300206, 300213, 300214, 300216, 300217, 300218,
                                              300219, 300220, 300221, 300222, 300223, 200394, 300232, 300233, 300249};
// Two ids the flag step must never touch; they keep access 3 in every test.
const std::vector<std::int32_t> otherIds = {300243, 14020};

// A port tree of nodes with the flags 3 (neither 7 nor 1).
struct PortTree {
  // Each node lives in the std::map, whose elements never move, so the pointers given to nodes
  // stay valid while the tree exists.
  explicit PortTree(const std::vector<std::int32_t>& ids) {
    for (const std::int32_t id : ids) {
      ParameterNode& node = storage[id];
      node.access = 3;
      nodes.enter(port, id, &node);
    }
  }
  // at throws for an id removed from storage, so a test reads only ids that are still there.
  std::int32_t access(std::int32_t id) { return storage.at(id).access; }

  std::map<std::int32_t, ParameterNode> storage;
  PortNodes nodes;
};

// All 29 ids, 27 trigger ids and 2 others, so every check sees both kinds.
std::vector<std::int32_t> allIds() {
  std::vector<std::int32_t> ids = triggerIds;
  ids.insert(ids.end(), otherIds.begin(), otherIds.end());
  return ids;
}

// Runs the transition and answers its labels, space separated.
std::string runTransition(const TransitionCell& cell, PortTree& tree) {
  // The callback adds a space before every label except the first, so three steps give for example
  // "OFF TD RQ".
  std::string labels;
  velm::kit::applyTriggerModeState(stateMachine, tree.nodes, port, cell.oldMode, cell.oldState, cell.newMode,
                                   cell.newState, [&](TriggerStep step) {
                                     labels += labels.empty() ? "" : " ";
                                     labels += velm::kit::triggerStepLabel(step);
                                   });
  return labels;
}

// After the flag step every trigger id has access 7, except the software trigger in mode 2, which
// gets 1; the two other ids keep 3.
void expectFlagsOfMode(PortTree& tree, std::int32_t mode) {
  for (const std::int32_t id : triggerIds) {
    const std::int32_t expected = id == FG_SENDSOFTWARETRIGGER && mode == 2 ? 1 : 7;
    EXPECT_EQ(tree.access(id), expected) << "id " << id;
  }
  for (const std::int32_t id : otherIds) {
    EXPECT_EQ(tree.access(id), 3) << "id " << id;
  }
}

// Each cell gets a new tree, so flags set by one cell cannot hide a missing flag step in the next.
void expectCellsRun(const std::vector<TransitionCell>& cells) {
  for (const TransitionCell& cell : cells) {
    SCOPED_TRACE(testing::Message() << "mode " << cell.oldMode << " -> " << cell.newMode << ", state " << cell.oldState
                                    << " -> " << cell.newState);
    PortTree tree(allIds());
    EXPECT_EQ(runTransition(cell, tree), cell.labels);
    expectFlagsOfMode(tree, cell.newMode);
  }
}

TEST(TriggerStateMachine, EveryStateChangeRunsTheLabelsOfItsCellThenTheFlagStep) {
  expectCellsRun(velm::test::stateChangeCells());
}

TEST(TriggerStateMachine, EveryModeChangeRunsTheLabelsOfItsCellThenTheFlagStep) {
  expectCellsRun(velm::test::modeChangeCells());
}

// Twelve mode and state pairs with nothing changed: no labels reach the callback, yet the flags
// are still set for the mode.
TEST(TriggerStateMachine, UnchangedModeAndStateRunOnlyTheFlagStep) {
  for (const std::int32_t mode : {1, 2, 3, 4}) {
    for (const std::int32_t state : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " state " << state);
      PortTree tree(allIds());
      EXPECT_EQ(runTransition({mode, state, mode, state, ""}, tree), "");
      expectFlagsOfMode(tree, mode);
    }
  }
}

// These cells change mode and state at once, or use mode 5, mode 0, state 3 or state -1. The test
// accepts either a thrown FGE_BAD_ARGUMENT or no steps, but every flag must keep 3.
TEST(TriggerStateMachine, ModeAndStateChangedAtOnceOrUnknownValuesAreRefusedWithoutAStep) {
  const std::vector<TransitionCell> refused = {
      {1, 0, 2, 1, ""}, {2, 2, 4, 0, ""}, {1, 0, 5, 0, ""}, {0, 0, 1, 0, ""}, {1, 3, 1, 0, ""}, {1, 0, 1, -1, ""},
  };
  for (const TransitionCell& cell : refused) {
    SCOPED_TRACE(testing::Message() << cell.oldMode << "/" << cell.oldState << " -> " << cell.newMode << "/"
                                    << cell.newState);
    PortTree tree(allIds());
    // The start value makes sure a call that neither returns nor throws cannot pass as an empty
    // result.
    std::string labels = "not thrown";
    try {
      labels = runTransition(cell, tree);
    } catch (int code) {
      EXPECT_EQ(code, FGE_BAD_ARGUMENT);
      labels.clear();
    }
    EXPECT_EQ(labels, "");
    for (const std::int32_t id : allIds()) {
      EXPECT_EQ(tree.access(id), 3);
    }
  }
}

// The code thrown by a step leaves applyTriggerModeState unchanged. The steps after it and the
// flag step do not run, so all flags keep 3.
TEST(TriggerStateMachine, AFailingStepEndsTheTransitionWithItsCodeAndLeavesTheFlags) {
  PortTree tree(allIds());
  std::vector<TriggerStep> ran;
  // Generator to external in the active state: OFF TD RQ GD CM RA X1, RQ fails.
  try {
    velm::kit::applyTriggerModeState(stateMachine, tree.nodes, port, 1, 0, 2, 0, [&](TriggerStep step) {
      ran.push_back(step);
      if (step == TriggerStep::RQ) {
        throw static_cast<int>(FGE_PULSE_TIMING_CONFLICT);
      }
    });
    FAIL() << "no code thrown";
  } catch (int code) {
    EXPECT_EQ(code, FGE_PULSE_TIMING_CONFLICT);
  }
  // Only the steps up to and including the failing RQ ran.
  EXPECT_EQ(ran, (std::vector<TriggerStep>{TriggerStep::OFF, TriggerStep::TD, TriggerStep::RQ}));
  for (const std::int32_t id : allIds()) {
    EXPECT_EQ(tree.access(id), 3);
  }
}

// The flag step skips ids the port lacks and a null node. A node of the same id on port 3 keeps
// its access.
TEST(TriggerStateMachine, FlagStepSkipsNodesTheTreeLacksAndTouchesOnlyThePort) {
  // No software trigger node on this port, and a second port that stays as it is.
  std::vector<std::int32_t> ids = triggerIds;
  std::erase(ids, FG_SENDSOFTWARETRIGGER);
  PortTree tree(ids);
  ParameterNode otherPortNode{};
  otherPortNode.access = 3;
  tree.nodes.enter(port + 1, FG_SENDSOFTWARETRIGGER, &otherPortNode);
  // 300201 is entered again with a null node and removed from storage, so the flag step must skip
  // it; the check loop skips reading it.
  tree.nodes.enter(port, 300201, nullptr);
  tree.storage.erase(300201);

  EXPECT_EQ(runTransition({1, 0, 2, 0, ""}, tree), "OFF TD RQ GD CM RA X1");
  for (const std::int32_t id : ids) {
    if (id != 300201) {
      EXPECT_EQ(tree.access(id), 7) << "id " << id;
    }
  }
  // Only nodes entered for port 2 are changed; the port-3 node keeps its access 3.
  EXPECT_EQ(otherPortNode.access, 3);
}

// A layer whose operations record their label and the port.
struct RecordingLayer {
  // Each operation adds its label and the port number, for example "OFF@2".
  std::vector<std::string> calls;
};

// Binds only OFF and R0; every other step of the table has no operation here.
constexpr velm::kit::TriggerStepOperation<RecordingLayer> partialOperations[] = {
    {.step = TriggerStep::OFF,
     .run = [](RecordingLayer& l, std::int32_t p) { l.calls.push_back("OFF@" + std::to_string(p)); }},
    {.step = TriggerStep::R0,
     .run = [](RecordingLayer& l, std::int32_t p) { l.calls.push_back("R0@" + std::to_string(p)); }},
};

TEST(TriggerStateMachine, LayerOperationsRunForThePortAndAnUnboundLabelIsRefused) {
  // Checked at compile time: the partial list does not bind every step the transitions table uses.
  static_assert(
      !velm::kit::bindsEveryTableStep<RecordingLayer>(velm::areascan::trigger::transitions, partialOperations));
  RecordingLayer layer;
  PortTree tree(allIds());
  // Mode 1, state 0 to state 1 runs OFF then R0, each for port 2.
  velm::kit::applyTriggerModeState<RecordingLayer>(layer, stateMachine, partialOperations, tree.nodes, port, 1, 0, 1,
                                                   1);
  EXPECT_EQ(layer.calls, (std::vector<std::string>{"OFF@2", "R0@2"}));

  // CM has no operation here: refused where it stands, before the flag step.
  PortTree untouched(allIds());
  try {
    // State 2 to state 0 needs CM. With CM unbound, FGE_BAD_ARGUMENT is thrown before the flag
    // step, so 300200 keeps access 3.
    velm::kit::applyTriggerModeState<RecordingLayer>(layer, stateMachine, partialOperations, untouched.nodes, port, 1,
                                                     2, 1, 0);
    FAIL() << "no code thrown";
  } catch (int code) {
    EXPECT_EQ(code, FGE_BAD_ARGUMENT);
  }
  EXPECT_EQ(untouched.access(300200), 3);
}

}  // namespace
