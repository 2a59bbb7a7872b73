#include "applets/tirsk/TirskHardwareNames.h"

namespace velm::tirsk {

const kit::HardwareNameList<kit::Family>& designNameList() {
  static const kit::HardwareNameList<kit::Family> list(names::designBlocks, portCount, sablon::names::triggerProcess);
  return list;
}

const kit::HardwareNameList<kit::RegisterFamily>& registerNameList() {
  static const kit::HardwareNameList<kit::RegisterFamily> list({}, portCount, sablon::names::triggerProcess);
  return list;
}

}  // namespace velm::tirsk
