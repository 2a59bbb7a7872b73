// Ostrel's trigger system: two pulse form generators and two outputs a port,
// eight output source codes, the synchronized mode on ports 1 to 3, and the
// board's digital output on output 1 of ports 1 and 3.

#include "tests/suites/TriggerProfile.h"

namespace velm::test {

const TriggerProfile& ostrelTrigger() {
  static const TriggerProfile trigger = [] {
    TriggerProfile t;
    t.process = 4;
    t.generatorCount = 2;
    t.outputCount = 2;
    t.inputDownscaleMaximum = 2147483647;
    t.inputSourceCount = 8;
    // Generators 0 and 1, the input bypass and the constant level are selects
    // 0 to 3; VCC and the NOT_ codes invert.
    t.sourceCodes = {{0, 0, 0}, {1, 1, 0}, {4, 3, 0}, {5, 3, 1}, {6, 0, 1}, {7, 1, 1}, {10, 2, 0}, {11, 2, 1}};
    // 2, 3, 8 and 9 would be pulse form generators 2 and 3, which Ostrel lacks.
    t.refusedSourceCodes = {2, 3, 8, 9, 12, 0xFFFFFFFF};
    t.constantLevelSelect = 3;
    // PULSEGEN0, NOT_PULSEGEN0, NOT_PULSEGEN1.
    t.startSources = {0, 6, 7};
    t.synchronizedPorts = {1, 2, 3};
    t.flagIds = {300200, 300201, 90,     300203, 300240, 300241, 300242, 300204, 8110,
                 8116,   8800,   300205, 300206, 300213, 300214, 300216, 300217, 300218,
                 300219, 300220, 300221, 300222, 300223, 200394, 300232, 300233, 300249};
    // The software trigger is read-only in the external mode.
    t.readOnlyInMode = {{8800, 2, 1}};
    t.idsWithOwnFlags = {300243};
    t.stateChangeCells = &stateChangeCells();
    t.modeChangeCells = &modeChangeCells();
    t.digitalOutputLines = {{1, 1}, {3, 1}};
    t.digitalOutputStart = 3;
    return t;
  }();
  return trigger;
}

}  // namespace velm::test
