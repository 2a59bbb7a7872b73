/*
 * Builds Sablon's design name list once, on the first call, from its design blocks and the
 * family's trigger process.
 */
#include "applets/sablon/SablonHardwareNames.h"

namespace velm::sablon {

const kit::HardwareNameList<kit::Family>& designNameList() {
  static const kit::HardwareNameList<kit::Family> list(names::designBlocks, portCount,
                                                       linkaggregation::names::triggerProcess);
  return list;
}

}  // namespace velm::sablon
