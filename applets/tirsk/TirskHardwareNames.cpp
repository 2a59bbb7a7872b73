/*
 * Builds Tirsk's design name list on the first call, then returns that same instance.
 */
#include "applets/tirsk/TirskHardwareNames.h"

namespace velm::tirsk {

const kit::HardwareNameList<kit::Family>& designNameList() {
  static const kit::HardwareNameList<kit::Family> list(names::designBlocks, portCount,
                                                       linkaggregation::names::triggerProcess);
  return list;
}

}  // namespace velm::tirsk
