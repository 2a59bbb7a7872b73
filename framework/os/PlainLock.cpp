#include "framework/os/Platform.h"

namespace velm::os {

// Marked as having waiters before each sleep, so that the holder's unlock
// wakes one. A thread that takes the lock here keeps the mark: others may
// still sleep on it, and a needless wake costs less than a lost one.
void PlainLock::lockContended() {
  while (state.exchange(lockedWithWaiters, std::memory_order_acquire) != unlocked) {
    waitWhileContended();
  }
}

}  // namespace velm::os
