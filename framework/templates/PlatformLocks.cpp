#include "framework/templates/PlatformLocks.h"

namespace velm::templates::platform {

CriticalSection::~CriticalSection() noexcept(false) {
  // Destroying a lock that is still taken is undefined for the system's lock;
  // give the hold back first. The base destructor still reports the misuse.
  if (isHeld()) {
    unlock();
  }
}

void RecursiveMutex::lock() {
  mutex.lock();
  ++holds;
}

void RecursiveMutex::unlock() {
  // Counted down while still owned: after the release another thread may
  // already be counting up.
  --holds;
  mutex.unlock();
}

RecursiveMutexGuard::RecursiveMutexGuard(RecursiveMutex* mutex) : patterns::Guard<RecursiveMutex*>(mutex) {
  this->lock->lock();
}

RecursiveMutexGuard::~RecursiveMutexGuard() noexcept(false) {
  if (engaged) {
    lock->unlock();
  }
}

}  // namespace velm::templates::platform
