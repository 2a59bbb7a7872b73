#include "framework/os/Platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <new>

namespace velm::os {
namespace {

static_assert(sizeof(CRITICAL_SECTION) <= 64 && alignof(CRITICAL_SECTION) <= alignof(std::max_align_t));

CRITICAL_SECTION* native(std::byte* storage) {
  return std::launder(reinterpret_cast<CRITICAL_SECTION*>(storage));
}

}  // namespace

// A critical section is recursive for its owning thread.
RecursiveLock::RecursiveLock() { InitializeCriticalSection(new (storage) CRITICAL_SECTION); }

RecursiveLock::~RecursiveLock() { DeleteCriticalSection(native(storage)); }

void RecursiveLock::lock() { EnterCriticalSection(native(storage)); }

bool RecursiveLock::tryLock() { return TryEnterCriticalSection(native(storage)) != 0; }

void RecursiveLock::unlock() { LeaveCriticalSection(native(storage)); }

}  // namespace velm::os
