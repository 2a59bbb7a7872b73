/*
 * Builds Pellam's design name list from its name blocks on the first call and returns that same
 * list after.
 */
#include "applets/pellam/PellamHardwareNames.h"

namespace velm::pellam {

const kit::HardwareNameList<kit::Family>& designNameList() {
  // A function-local static, so construction runs once and is thread-safe under C++11 and later.
  static const kit::HardwareNameList<kit::Family> list(names::designBlocks, portCount, areascan::names::triggerProcess);
  return list;
}

}  // namespace velm::pellam
