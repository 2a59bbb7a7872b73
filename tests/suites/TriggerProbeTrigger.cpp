// The trigger probe's trigger system is Sablon's kind: two ports, four pulse
// form generators and four outputs a port, twelve output source codes, the
// input's downscale up to 4294967295, the synchronized mode on port 1 only
// and no digital output; but four input sources, Ostrel's transitions and a
// tree of a few nodes.

#include "tests/suites/TriggerProfile.h"

namespace velm::test {

const TriggerProfile& triggerProbeTrigger() {
  static const TriggerProfile trigger = [] {
    TriggerProfile t = sablonTrigger();
    t.inputSourceCount = 4;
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
