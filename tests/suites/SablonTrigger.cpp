// Sablon's trigger system (Tirsk's too): two ports, four pulse form
// generators and four outputs a port, twelve output source codes, the
// input's downscale up to 4294967295, the synchronized mode on port 1 only,
// no digital output, and transition tables of its own.

#include <vector>

#include "tests/suites/TriggerProfile.h"

namespace velm::test {
namespace {

// ON applies the stored sources again, S1/S0 switch the slave mode, P1/P0
// the pulse form generators.
const std::vector<TransitionCell>& sablonStateChangeCells() {
  static const std::vector<TransitionCell> cells = {
      // Generator.
      {1, 0, 1, 1, "OFF R0"},
      {1, 0, 1, 2, "R0"},
      {1, 1, 1, 0, "CM ON R1"},
      {1, 1, 1, 2, ""},
      {1, 2, 1, 0, "CM R1"},
      {1, 2, 1, 1, "OFF"},
      // External.
      {2, 0, 2, 1, "OFF X0"},
      {2, 0, 2, 2, "X0"},
      {2, 1, 2, 0, "TD RQ GD CM ON X1"},
      {2, 1, 2, 2, ""},
      {2, 2, 2, 0, "OFF TD RQ GD CM ON X1"},
      {2, 2, 2, 1, "OFF"},
      // Software.
      {4, 0, 4, 1, "OFF"},
      {4, 0, 4, 2, ""},
      {4, 1, 4, 0, "TD RQ GD CM ON"},
      {4, 1, 4, 2, ""},
      {4, 2, 4, 0, "OFF TD RQ GD CM ON"},
      {4, 2, 4, 1, "OFF"},
      // Synchronized.
      {3, 0, 3, 1, "OFF P0"},
      {3, 0, 3, 2, "P0"},
      {3, 1, 3, 0, "CM ON P1"},
      {3, 1, 3, 2, ""},
      {3, 2, 3, 0, "OFF CM ON P1"},
      {3, 2, 3, 1, "OFF"},
  };
  return cells;
}

const std::vector<TransitionCell>& sablonModeChangeCells() {
  static const std::vector<TransitionCell> cells = {
      // Active.
      {1, 0, 1, 0, ""},
      {1, 0, 2, 0, "OFF TD RQ GD CM ON X1"},
      {1, 0, 4, 0, "OFF TD RQ GD CM ON"},
      {1, 0, 3, 0, "OFF S1 CM ON P1"},
      {2, 0, 1, 0, "X0 OFF CM ON R1"},
      {2, 0, 2, 0, ""},
      {2, 0, 4, 0, "X0 OFF TD RQ GD CM ON"},
      {2, 0, 3, 0, "X0 OFF S1 CM ON P1"},
      {4, 0, 1, 0, "OFF CM ON R1"},
      {4, 0, 2, 0, "OFF TD RQ GD CM ON X1"},
      {4, 0, 4, 0, ""},
      {4, 0, 3, 0, "OFF S1 CM ON P1"},
      {3, 0, 1, 0, "OFF S0 CM ON R1"},
      {3, 0, 2, 0, "OFF S0 TD RQ GD CM ON X1"},
      {3, 0, 4, 0, "OFF S0 TD RQ GD CM ON"},
      {3, 0, 3, 0, ""},
      // Async stop; leaving the external or the synchronized mode switches
      // its input or the slave mode off first.
      {1, 1, 1, 1, ""},
      {1, 1, 2, 1, ""},
      {1, 1, 4, 1, ""},
      {1, 1, 3, 1, "S1 P0"},
      {2, 1, 1, 1, "X0 R0"},
      {2, 1, 2, 1, ""},
      {2, 1, 4, 1, "X0"},
      {2, 1, 3, 1, "X0 S1 P0"},
      {4, 1, 1, 1, "R0"},
      {4, 1, 2, 1, ""},
      {4, 1, 4, 1, ""},
      {4, 1, 3, 1, "S1 P0"},
      {3, 1, 1, 1, "S0 R0"},
      {3, 1, 2, 1, "S0"},
      {3, 1, 4, 1, "S0"},
      {3, 1, 3, 1, ""},
      // Sync stop.
      {1, 2, 1, 2, ""},
      {1, 2, 2, 2, ""},
      {1, 2, 4, 2, ""},
      {1, 2, 3, 2, "OFF S1 P0"},
      {2, 2, 1, 2, "X0 R0"},
      {2, 2, 2, 2, ""},
      {2, 2, 4, 2, "X0"},
      {2, 2, 3, 2, "X0 OFF S1 P0"},
      {4, 2, 1, 2, "R0"},
      {4, 2, 2, 2, ""},
      {4, 2, 4, 2, ""},
      {4, 2, 3, 2, "OFF S1 P0"},
      {3, 2, 1, 2, "S0 R0"},
      {3, 2, 2, 2, "S0"},
      {3, 2, 4, 2, "S0"},
      {3, 2, 3, 2, ""},
  };
  return cells;
}

}  // namespace

const TriggerProfile& sablonTrigger() {
  static const TriggerProfile trigger = [] {
    TriggerProfile t;
    t.process = 2;
    t.generatorCount = 4;
    t.outputCount = 4;
    t.inputDownscaleMaximum = 4294967295;
    t.inputSourceCount = 8;
    // Generators 0 to 3 are selects 0 to 3, the input bypass 4, the constant
    // level 5; 5 to 9 and 11 invert.
    t.sourceCodes = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 5, 0},  {5, 5, 1},
                     {6, 0, 1}, {7, 1, 1}, {8, 2, 1}, {9, 3, 1}, {10, 4, 0}, {11, 4, 1}};
    t.refusedSourceCodes = {12, 0xFFFFFFFF};
    t.constantLevelSelect = 5;
    // PULSEGEN0, NOT_PULSEGEN0, NOT_PULSEGEN1, VCC, VCC.
    t.startSources = {0, 6, 7, 5, 5};
    t.synchronizedPorts = {1};
    t.flagIds = {300200, 300201, 90,     300203, 300240, 300241, 300242, 300204, 8110,   8116,   8800,   300205, 300206,
                 300213, 300214, 300216, 300217, 300218, 300219, 300220, 300221, 300222, 300223, 300224, 300225, 300226,
                 300227, 300228, 300229, 300230, 300231, 200394, 300232, 300233, 300234, 300235, 300249};
    t.readOnlyInMode = {{8800, 2, 1}};
    t.idsWithOwnFlags = {300243};
    t.stateChangeCells = &sablonStateChangeCells();
    t.modeChangeCells = &sablonModeChangeCells();
    return t;
  }();
  return trigger;
}

}  // namespace velm::test
