#pragma once

// Every cell of Ostrel's trigger transition tables with the labels of its
// steps, written out as the tables of the trigger mode and state machine
// read. Modes: 1 generator, 2 external, 4 software, 3 synchronized; states:
// 0 active, 1 async stop, 2 sync stop.

#include <cstdint>
#include <vector>

namespace velm::test {

struct TransitionCell {
  std::int32_t oldMode;
  std::int32_t oldState;
  std::int32_t newMode;
  std::int32_t newState;
  const char* labels;  // space separated; "" for no step
};

inline const std::vector<TransitionCell>& stateChangeCells() {
  static const std::vector<TransitionCell> cells = {
      // Generator.
      {1, 0, 1, 1, "OFF R0"},
      {1, 0, 1, 2, "R0"},
      {1, 1, 1, 0, "CM RA R1"},
      {1, 2, 1, 0, "CM R1"},
      {1, 2, 1, 1, "OFF"},
      {1, 1, 1, 2, ""},
      // External.
      {2, 0, 2, 1, "OFF X0"},
      {2, 0, 2, 2, "X0"},
      {2, 1, 2, 0, "TD RQ GD CM RA X1"},
      {2, 2, 2, 0, "OFF TD RQ GD CM RA X1"},
      {2, 2, 2, 1, "OFF"},
      {2, 1, 2, 2, ""},
      // Software.
      {4, 0, 4, 1, "OFF"},
      {4, 0, 4, 2, ""},
      {4, 1, 4, 0, "TD RQ GD CM RA"},
      {4, 2, 4, 0, "OFF TD RQ GD CM RA"},
      {4, 2, 4, 1, "OFF"},
      {4, 1, 4, 2, ""},
      // Synchronized.
      {3, 0, 3, 1, "OFF PE0"},
      {3, 0, 3, 2, "PE0"},
      {3, 1, 3, 0, "CM RA PE1"},
      {3, 2, 3, 0, "OFF CM RA PE1"},
      {3, 2, 3, 1, "OFF"},
      {3, 1, 3, 2, ""},
  };
  return cells;
}

inline const std::vector<TransitionCell>& modeChangeCells() {
  static const std::vector<TransitionCell> cells = {
      // Active.
      {1, 0, 1, 0, ""},
      {1, 0, 2, 0, "OFF TD RQ GD CM RA X1"},
      {1, 0, 4, 0, "OFF TD RQ GD CM RA"},
      {1, 0, 3, 0, "OFF SL1 CM RA PE1"},
      {2, 0, 1, 0, "X0 OFF CM RA R1"},
      {2, 0, 2, 0, ""},
      {2, 0, 4, 0, "X0 OFF TD RQ GD CM RA"},
      {2, 0, 3, 0, "X0 OFF CM RA PE1"},
      {4, 0, 1, 0, "OFF CM RA R1"},
      {4, 0, 2, 0, "OFF TD RQ GD CM RA X1"},
      {4, 0, 4, 0, ""},
      {4, 0, 3, 0, "OFF SL1 CM RA PE1"},
      {3, 0, 1, 0, "OFF SL0 CM RA R1"},
      {3, 0, 2, 0, "OFF SL0 TD RQ GD CM RA X1"},
      {3, 0, 4, 0, "OFF SL0 TD RQ GD CM RA"},
      {3, 0, 3, 0, ""},
      // Async stop; leaving the synchronized mode switches slave mode off.
      {1, 1, 1, 1, ""},
      {1, 1, 2, 1, ""},
      {1, 1, 4, 1, ""},
      {1, 1, 3, 1, "SL1 PE0"},
      {2, 1, 1, 1, "R0"},
      {2, 1, 2, 1, ""},
      {2, 1, 4, 1, ""},
      {2, 1, 3, 1, "SL1 PE0"},
      {4, 1, 1, 1, "R0"},
      {4, 1, 2, 1, ""},
      {4, 1, 4, 1, ""},
      {4, 1, 3, 1, "SL1 PE0"},
      {3, 1, 1, 1, "SL0 R0"},
      {3, 1, 2, 1, "SL0"},
      {3, 1, 4, 1, "SL0"},
      {3, 1, 3, 1, ""},
      // Sync stop.
      {1, 2, 1, 2, ""},
      {1, 2, 2, 2, ""},
      {1, 2, 4, 2, ""},
      {1, 2, 3, 2, "OFF SL1 PE0"},
      {2, 2, 1, 2, "R0"},
      {2, 2, 2, 2, ""},
      {2, 2, 4, 2, ""},
      {2, 2, 3, 2, "OFF SL1 PE0"},
      {4, 2, 1, 2, "R0"},
      {4, 2, 2, 2, ""},
      {4, 2, 4, 2, ""},
      {4, 2, 3, 2, "OFF SL1 PE0"},
      {3, 2, 1, 2, "SL0 R0"},
      {3, 2, 2, 2, "SL0"},
      {3, 2, 4, 2, "SL0"},
      {3, 2, 3, 2, ""},
  };
  return cells;
}

}  // namespace velm::test
