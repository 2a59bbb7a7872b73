#include "applets/common/ParameterEngine.h"

namespace velm::kit {

// Written as "not outside", so that a NaN passes unless refused as not finite.
std::int32_t rangeRefusal(const Accepts& accepts, double value) {
  if (accepts.finite && !std::isfinite(value)) {
    return FGE_OUT_OF_RANGE;
  }
  return !(value < accepts.minReal) && !(value > accepts.maxReal) ? FGE_OK : FGE_OUT_OF_RANGE;
}

std::int32_t textRefusal(const Accepts& accepts, const char* value) {
  if (accepts.text.present) {
    return accepts.text.function(value);
  }
  return value != nullptr ? FGE_OK : FGE_BAD_ARGUMENT;
}

}  // namespace velm::kit
