#pragma once

// The one set path of every port parameter setter: check, keep the old cached
// value, store the new one, write the hardware in order, put the old value
// back when a write fails, update the dependent limits when all went well,
// and report a failure by throwing its code only when the caller asked. A
// setter supplies its checks, its writes and its updater; nothing else.

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::kit {

// One rule of a setter's checks and the code it gives when it fails.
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

// The set path. `store` puts the new value into the cache and returns what
// undoes that; `apply` makes the writes in their order and throws the status
// of the first that fails (a code the setter raises after storing, such as a
// count the hardware cannot hold, is thrown the same way); `succeeded`
// updates the dependent limits and never fails. Writes that succeeded before
// a failure stay: the rule of the trigger mode and state transitions, whose
// steps are not undone. Writes that must be put back go through a
// WriteSequence (DesignAccess.h). Exceptions other than codes (an allocation failure) also
// restore the cache and always pass on.
template <typename Store, typename Apply, typename Succeeded>
void runSetter(std::int32_t refusal, bool throwOnError, Store&& store, Apply&& apply, Succeeded&& succeeded) {
  if (refusal != FGE_OK) {
    if (throwOnError) {
      throwError(refusal);
    }
    return;
  }
  auto undo = store();
  try {
    apply();
  } catch (int) {
    undo();
    if (throwOnError) {
      throw;
    }
    return;
  } catch (VelmErrorCode) {
    undo();
    if (throwOnError) {
      throw;
    }
    return;
  } catch (...) {
    undo();
    throw;
  }
  succeeded();
}

// The set path for a setter whose value is one field of the port's cache.
template <typename Value, typename Apply, typename Succeeded>
void setCachedValue(Value& cached, Value value, std::int32_t refusal, bool throwOnError, Apply&& apply,
                    Succeeded&& succeeded) {
  runSetter(
      refusal, throwOnError,
      [&cached, &value] {
        Value old = std::exchange(cached, std::move(value));
        return [&cached, old = std::move(old)]() mutable { cached = std::move(old); };
      },
      std::forward<Apply>(apply), std::forward<Succeeded>(succeeded));
}

// For setters that have no dependent limit.
inline constexpr auto noLimitUpdate = [] {};

}  // namespace velm::kit
