#pragma once

// How failures travel inside an applet: the layers throw integer codes, the
// frame and the exports turn them into a status. No exception may leave an
// export, so everything else an operation throws is mapped to a code here.

#include <cstdint>

#include "velm/errors.h"

namespace velm {

// The one way an applet layer reports a failed parameter operation.
[[noreturn]] void throwError(std::int32_t code);

// A getter refuses a null result pointer.
inline void refuseNull(const void* out) {
  if (out == nullptr) {
    throwError(FGE_BAD_ARGUMENT);
  }
}

// Every code but FGE_OK is thrown.
inline void throwIfRefused(std::int32_t code) {
  if (code != FGE_OK) {
    throwError(code);
  }
}

// Call only inside a catch block. An integer code (an int, as throwError
// throws it) is kept when negative; an allocation failure becomes
// FGE_OUT_OF_MEMORY (not FGE_BUFFER_TOO_SMALL, which tells an XML caller to
// ask for the size);
// everything else (the lock's nested-entry error, the not-implemented texts,
// unknown exceptions, a non-negative integer) becomes `otherwise`.
std::int32_t statusOfCurrentException(std::int32_t otherwise = FGE_NOT_SUPPORTED) noexcept;

}  // namespace velm
