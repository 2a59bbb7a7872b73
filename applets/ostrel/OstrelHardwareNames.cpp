#include "applets/ostrel/OstrelHardwareNames.h"

namespace velm::ostrel {

const kit::HardwareNameList<DesignFamily>& designNameList() {
  static const kit::HardwareNameList<DesignFamily> list(names::designBlocks, portCount, names::triggerProcess);
  return list;
}

const kit::HardwareNameList<CamGenRegister>& registerNameList() {
  static const kit::HardwareNameList<CamGenRegister> list(names::registerBlocks, portCount, names::triggerProcess);
  return list;
}

}  // namespace velm::ostrel
