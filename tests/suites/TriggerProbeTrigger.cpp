// The trigger probe's trigger system: four pulse form generators and four
// outputs a port, twelve output source codes, the input's downscale up to
// 4294967295, the synchronized mode on port 1 only, Ostrel's transitions, no
// digital output and a tree of a few nodes.

#include "tests/suites/TriggerProfile.h"

namespace velm::test {

const TriggerProfile& triggerProbeTrigger() {
  static const TriggerProfile trigger = [] {
    TriggerProfile t;
    t.process = 2;
    t.generatorCount = 4;
    t.outputCount = 4;
    t.inputDownscaleMaximum = 4294967295;
    t.inputSourceCount = 4;
    // Generators 0 to 3 are selects 0 to 3, the input bypass 4, the constant
    // level 5; the NOT_ codes, VCC and NOT_INPUT_BYPASS invert.
    t.sourceCodes = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0},  {4, 5, 0},  {5, 5, 1},
                     {6, 0, 1}, {7, 1, 1}, {8, 2, 1}, {9, 3, 1}, {10, 4, 0}, {11, 4, 1}};
    t.refusedSourceCodes = {12, 0xFFFFFFFF};
    t.constantLevelSelect = 5;
    // PULSEGEN0, NOT_PULSEGEN0, NOT_PULSEGEN1, VCC, VCC.
    t.startSources = {0, 6, 7, 5, 5};
    t.synchronizedPorts = {1};
    t.flagIds = {300200, 300201, 90,     300203, 300240, 300241, 300242, 300204, 8110,   8116,
                 8800,   300205, 300206, 300213, 300214, 300216, 300217, 300218, 300219, 300220,
                 300221, 300222, 300223, 300224, 300225, 300226, 300227, 300228, 300229, 300230,
                 300231, 200394, 300232, 300233, 300234, 300235, 300249};
    t.readOnlyInMode = {{8800, 2, 1}};
    t.idsWithOwnFlags = {300243};
    t.stateChangeCells = &stateChangeCells();
    t.modeChangeCells = &modeChangeCells();
    // The probe's tree holds only the mode, the state, generator 3's
    // downscale and phase and output 3.
    t.everyParameterHasANode = false;
    return t;
  }();
  return trigger;
}

}  // namespace velm::test
