#pragma once

// The lock implementations the framework uses: the applet object's critical
// section and the key store's recursive mutex, with their guards.

#include <cstdint>

#include "framework/os/Platform.h"
#include "framework/templates/GenericLock.h"

namespace velm::templates::platform {

// Non-recursive through enter/leave: the lock underneath is recursive for its
// owner, which lets GenericLock detect a nested enter instead of deadlocking.
class CriticalSection final : public patterns::GenericLock {
 public:
  CriticalSection() = default;
  ~CriticalSection() noexcept(false) override;

  void lock() override;
  bool tryLock() override;
  void unlock() override;

 private:
  os::RecursiveLock section;
};

// Recursive for the thread that owns it: each lock needs one unlock.
class RecursiveMutex {
 public:
  RecursiveMutex() = default;
  RecursiveMutex(const RecursiveMutex&) = delete;
  RecursiveMutex& operator=(const RecursiveMutex&) = delete;
  virtual ~RecursiveMutex() = default;

  // Waits without time limit, then counts the hold.
  void lock();
  void unlock();
  // Current holds; only meaningful on the owning thread.
  std::int32_t holdCount() const { return holds; }

 private:
  os::KernelMutex mutex;
  std::int32_t holds = 0;
};

class CriticalSectionGuard : public patterns::GenericLockGuard {
 public:
  explicit CriticalSectionGuard(CriticalSection* lock) : patterns::GenericLockGuard(lock, false) {}
  ~CriticalSectionGuard() noexcept(false) override = default;
};

class RecursiveMutexGuard : public patterns::Guard<RecursiveMutex*> {
 public:
  explicit RecursiveMutexGuard(RecursiveMutex* mutex);
  ~RecursiveMutexGuard() noexcept(false) override;
};

}  // namespace velm::templates::platform
