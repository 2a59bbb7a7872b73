#include "applets/sablon/SablonHardwareNames.h"

namespace velm::sablon {

const kit::HardwareNameList<kit::Family>& designNameList() {
  static const kit::HardwareNameList<kit::Family> list(names::designBlocks, portCount, names::triggerProcess);
  return list;
}

const kit::HardwareNameList<kit::RegisterFamily>& registerNameList() {
  static const kit::HardwareNameList<kit::RegisterFamily> list({}, portCount, names::triggerProcess);
  return list;
}

}  // namespace velm::sablon
