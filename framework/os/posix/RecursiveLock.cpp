/*
 * Backs RecursiveLock and KernelMutex with one POSIX recursive mutex built in place inside each
 * object's storage bytes. The constructor must run before any lock call, and the destructor tears
 * the mutex down.
 */
#include "framework/os/Platform.h"

#include <pthread.h>

#include <new>

namespace velm::os {
namespace {

// The mutex is placed directly in the storage bytes, so its size and alignment must stay within
// these bounds.
static_assert(sizeof(pthread_mutex_t) <= 64 && alignof(pthread_mutex_t) <= alignof(std::max_align_t));

// std::launder is needed to reach the object that placement new put in these bytes.
pthread_mutex_t* native(std::byte* storage) { return std::launder(reinterpret_cast<pthread_mutex_t*>(storage)); }

void initRecursive(std::byte* storage) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(new (storage) pthread_mutex_t, &attributes);
  // The mutex keeps its recursive type after the attributes are destroyed.
  pthread_mutexattr_destroy(&attributes);
}

}  // namespace

RecursiveLock::RecursiveLock() { initRecursive(storage); }

RecursiveLock::~RecursiveLock() { pthread_mutex_destroy(native(storage)); }

void RecursiveLock::lock() { pthread_mutex_lock(native(storage)); }

// Any nonzero result, such as another thread holding it, counts as not taken.
bool RecursiveLock::tryLock() { return pthread_mutex_trylock(native(storage)) == 0; }

void RecursiveLock::unlock() { pthread_mutex_unlock(native(storage)); }

// POSIX has no separate kernel object for this; a recursive mutex behaves the
// same for its owner.
KernelMutex::KernelMutex() { initRecursive(storage); }

KernelMutex::~KernelMutex() { pthread_mutex_destroy(native(storage)); }

void KernelMutex::lock() { pthread_mutex_lock(native(storage)); }

void KernelMutex::unlock() { pthread_mutex_unlock(native(storage)); }

}  // namespace velm::os
