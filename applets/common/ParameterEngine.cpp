/*
 * Decides whether a text value is refused: the row's own text check when present, otherwise only
 * null.
 */
#include "applets/common/ParameterEngine.h"

namespace velm::kit {

std::int32_t textRefusal(const Accepts& accepts, const char* value) {
  if (accepts.text.present) {
    return accepts.text.function(value);
  }
  // Without a check of its own, any non-null text passes.
  return value != nullptr ? FGE_OK : FGE_BAD_ARGUMENT;
}

}  // namespace velm::kit
