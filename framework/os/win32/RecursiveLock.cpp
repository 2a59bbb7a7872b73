#include "framework/os/Platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <new>

namespace velm::os {
namespace {

static_assert(sizeof(CRITICAL_SECTION) <= 64 && alignof(CRITICAL_SECTION) <= alignof(std::max_align_t));

CRITICAL_SECTION* native(std::byte* storage) { return std::launder(reinterpret_cast<CRITICAL_SECTION*>(storage)); }

HANDLE* mutexHandle(std::byte* storage) { return std::launder(reinterpret_cast<HANDLE*>(storage)); }

}  // namespace

// A critical section is recursive for its owning thread.
RecursiveLock::RecursiveLock() { InitializeCriticalSection(new (storage) CRITICAL_SECTION); }

RecursiveLock::~RecursiveLock() { DeleteCriticalSection(native(storage)); }

void RecursiveLock::lock() { EnterCriticalSection(native(storage)); }

bool RecursiveLock::tryLock() { return TryEnterCriticalSection(native(storage)) != 0; }

void RecursiveLock::unlock() { LeaveCriticalSection(native(storage)); }

// A mutex object the creating thread does not own, with default security and
// no name, so no other process can open it.
KernelMutex::KernelMutex() { new (storage) HANDLE(CreateMutexA(nullptr, FALSE, nullptr)); }

KernelMutex::~KernelMutex() { CloseHandle(*mutexHandle(storage)); }

void KernelMutex::lock() { WaitForSingleObject(*mutexHandle(storage), INFINITE); }

void KernelMutex::unlock() { ReleaseMutex(*mutexHandle(storage)); }

}  // namespace velm::os
