/*
 * Builds Quiran's design and register name lists over its four ports, each once per process on its
 * first call as a function-local static, and both take Ostrel's trigger process.
 */
#include "applets/quiran/QuiranHardwareNames.h"

namespace velm::quiran {

const kit::HardwareNameList<kit::Family>& designNameList() {
  static const kit::HardwareNameList<kit::Family> list(names::quiranBlocks, portCount, names::triggerProcess);
  return list;
}

const kit::HardwareNameList<kit::RegisterFamily>& registerNameList() {
  static const kit::HardwareNameList<kit::RegisterFamily> list(kit::cameraSimulatorRegisters, portCount,
                                                               names::triggerProcess);
  return list;
}

}  // namespace velm::quiran
