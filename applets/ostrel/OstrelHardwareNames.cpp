/*
 * Builds Ostrel's design name list once, on the first call, and returns that same list afterwards.
 */
#include "applets/ostrel/OstrelHardwareNames.h"

namespace velm::ostrel {

const kit::HardwareNameList<kit::Family>& designNameList() {
  static const kit::HardwareNameList<kit::Family> list(names::designBlocks, portCount, areascan::names::triggerProcess);
  return list;
}

}  // namespace velm::ostrel
