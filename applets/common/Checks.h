#pragma once

// The checks an operation runs beyond its parameter's row, as rules with the
// code each gives when it fails. The set path itself (store, writes, put
// back, limits) is the engine's (ParameterEngine.h).

#include <cstdint>
#include <initializer_list>

#include "velm/errors.h"

namespace velm::kit {

// One rule of an operation's checks and the code it gives when it fails.
struct Check {
  bool passes;
  std::int32_t code = FGE_OUT_OF_RANGE;
};

// The code of the first rule that fails, in the order given; FGE_OK when all
// pass.
constexpr std::int32_t firstRefusal(std::initializer_list<Check> checks) {
  for (const Check& check : checks) {
    if (!check.passes) {
      return check.code;
    }
  }
  return FGE_OK;
}

}  // namespace velm::kit
