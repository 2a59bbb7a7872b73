#include "framework/os/Platform.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <new>

namespace velm::os {
namespace {

static_assert(sizeof(pthread_mutex_t) <= 64 && alignof(pthread_mutex_t) <= alignof(std::max_align_t));

pthread_mutex_t* native(std::byte* storage) {
  return std::launder(reinterpret_cast<pthread_mutex_t*>(storage));
}

void initRecursive(std::byte* storage) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(new (storage) pthread_mutex_t, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

}  // namespace

RecursiveLock::RecursiveLock() { initRecursive(storage); }

RecursiveLock::~RecursiveLock() { pthread_mutex_destroy(native(storage)); }

void RecursiveLock::lock() { pthread_mutex_lock(native(storage)); }

bool RecursiveLock::tryLock() { return pthread_mutex_trylock(native(storage)) == 0; }

void RecursiveLock::unlock() { pthread_mutex_unlock(native(storage)); }

// POSIX has no separate kernel object for this; a recursive mutex behaves the
// same for its owner.
KernelMutex::KernelMutex() { initRecursive(storage); }

KernelMutex::~KernelMutex() { pthread_mutex_destroy(native(storage)); }

void KernelMutex::lock() { pthread_mutex_lock(native(storage)); }

void KernelMutex::unlock() { pthread_mutex_unlock(native(storage)); }

// Sleeps only while the word still reads lockedWithWaiters; a wake, a
// change before the sleep or a signal returns, and the caller looks again.
void PlainLock::waitWhileContended() {
  syscall(SYS_futex, reinterpret_cast<std::int32_t*>(&state), FUTEX_WAIT_PRIVATE, lockedWithWaiters, nullptr,
          nullptr, 0);
}

void PlainLock::wakeOneWaiter() {
  syscall(SYS_futex, reinterpret_cast<std::int32_t*>(&state), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

#if !defined(VELM_OS_INLINE_THREAD_TAG)
// A thread's handle is an integer on some systems, a pointer on others.
std::uintptr_t currentThreadTag() noexcept {
  const pthread_t self = pthread_self();
  static_assert(sizeof self <= sizeof(std::uintptr_t));
  std::uintptr_t tag = 0;
  std::memcpy(&tag, &self, sizeof self);
  return tag;
}
#endif

}  // namespace velm::os
