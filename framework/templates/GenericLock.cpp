#include "framework/templates/GenericLock.h"

#include <stdexcept>

namespace velm::templates::patterns {

GenericLock::~GenericLock() noexcept(false) {
  if (held) {
    throw std::logic_error("GenericLock object destroyed with lock still held");
  }
}

void GenericLock::enter() {
  lock();
  // The underlying lock is recursive for its owner, so a nested enter gets
  // here; give back the extra hold and report it.
  if (held) {
    unlock();
    throw std::logic_error("GenericLock object got lock but is already marked as locked");
  }
  held = true;
}

void GenericLock::leave() {
  if (!held) {
    throw std::logic_error("GenericLock::leave() called with lock not held");
  }
  // Cleared before the release, so a thread waiting in lock() finds it false.
  held = false;
  unlock();
}

GenericLockGuard::GenericLockGuard(GenericLock* lock, bool deleteLock)
    : Guard<GenericLock*>(lock), deleteLock(deleteLock) {
  this->lock->enter();
}

GenericLockGuard::~GenericLockGuard() noexcept(false) {
  if (engaged) {
    lock->leave();
  }
  if (deleteLock && lock != nullptr) {
    delete lock;
  }
}

}  // namespace velm::templates::patterns
