#include "applets/pellam/PellamHardwareNames.h"

namespace velm::pellam {

const kit::HardwareNameList<kit::Family>& designNameList() {
  static const kit::HardwareNameList<kit::Family> list(names::designBlocks, portCount, ostrel::names::triggerProcess);
  return list;
}

const kit::HardwareNameList<kit::RegisterFamily>& registerNameList() {
  static const kit::HardwareNameList<kit::RegisterFamily> list(kit::cameraSimulatorRegisters, portCount,
                                                               ostrel::names::triggerProcess);
  return list;
}

}  // namespace velm::pellam
