/*
 * Throws failures as int codes; inside a catch block, rethrows the active exception to turn it
 * into a status.
 */
#include "framework/ErrorStatus.h"

#include <new>

namespace velm {

void throwError(std::int32_t code) { throw static_cast<int>(code); }

std::int32_t statusOfCurrentException(std::int32_t otherwise) noexcept {
  try {
    throw;
  } catch (int code) {
    return code < 0 ? code : otherwise;
  } catch (const std::bad_alloc&) {
    return FGE_OUT_OF_MEMORY;
  } catch (...) {
    return otherwise;
  }
}

}  // namespace velm
