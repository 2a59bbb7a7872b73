/*
 * Builds the line-scan layer's two hardware name lists, design parameters and camera simulator
 * registers, for portCount ports; each is built on its first call and the same list is returned
 * after that.
 */
#include "applets/family/linescan/LineScanNames.h"

namespace velm::linescan {

const kit::HardwareNameList<kit::Family>& designNameList() {
  // The design list resolves in the order of the blocks, with no trigger process.
  static const kit::HardwareNameList<kit::Family> list(names::designBlocks, portCount, names::noTriggerProcess);
  return list;
}

const kit::HardwareNameList<kit::RegisterFamily>& registerNameList() {
  static const kit::HardwareNameList<kit::RegisterFamily> list(kit::cameraSimulatorRegisters, portCount,
                                                               names::noTriggerProcess);
  return list;
}

}  // namespace velm::linescan
