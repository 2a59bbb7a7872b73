#include "framework/os/Platform.h"

#include <pthread.h>

#include <new>

namespace velm::os {
namespace {

static_assert(sizeof(pthread_mutex_t) <= 64 && alignof(pthread_mutex_t) <= alignof(std::max_align_t));

pthread_mutex_t* native(std::byte* storage) {
  return std::launder(reinterpret_cast<pthread_mutex_t*>(storage));
}

}  // namespace

RecursiveLock::RecursiveLock() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(new (storage) pthread_mutex_t, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

RecursiveLock::~RecursiveLock() { pthread_mutex_destroy(native(storage)); }

void RecursiveLock::lock() { pthread_mutex_lock(native(storage)); }

bool RecursiveLock::tryLock() { return pthread_mutex_trylock(native(storage)) == 0; }

void RecursiveLock::unlock() { pthread_mutex_unlock(native(storage)); }

}  // namespace velm::os
