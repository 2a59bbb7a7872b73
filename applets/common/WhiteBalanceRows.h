#pragma once

// The white balance's gains, one row per colour, for every applet with a
// Bayer path: a finite double from 0 to the applet's maximum, kept and
// written as a double to the port's coefficient of that colour.

#include <cstdint>

#include "applets/common/HardwareFamilies.h"
#include "applets/common/ParameterRows.h"

namespace velm::kit {

// What an applet gives of its white balance: the largest gain it admits.
struct WhiteBalance {
  double gainMaximum;
};

namespace rows {

// FG_SCALINGFACTOR_RED, _GREEN or _BLUE: a gain refused when it is not
// finite (-6000) or outside 0 to the maximum; start 1.0.
template <typename Layer>
constexpr Parameter<Layer> whiteBalanceGain(const WhiteBalance& balance, const char* name,
                                            double Layer::Cache::*field, Family coefficient) {
  return {.name = name,
          .kind = ValueKind::real,
          .accepts = {.minReal = 0.0, .maxReal = balance.gainMaximum, .finite = true},
          .startReal = 1.0,
          .realField = field,
          .writes = coefficient};
}

}  // namespace rows

}  // namespace velm::kit
