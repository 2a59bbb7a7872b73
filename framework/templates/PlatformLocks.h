#pragma once

// The lock implementations the framework uses: the applet object's critical
// section and the key store's recursive mutex, with their guards.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "framework/os/Platform.h"
#include "framework/templates/GenericLock.h"

namespace velm::templates::platform {

// Non-recursive through enter/leave. The lock underneath is the standard
// mutex; the owner check lets its holder take it again without waiting, so
// that GenericLock sees a nested enter and refuses it instead of deadlocking.
// Inline: every parameter access takes it once.
class CriticalSection final : public patterns::GenericLock {
 public:
  CriticalSection() = default;
  ~CriticalSection() noexcept(false) override;

  // GenericLock's enter and leave with this lock's own lock and unlock
  // called directly, as its guard takes them on every parameter access.
  void enter() {
    lock();
    markEntered();
  }
  void leave() {
    markLeft();
    unlock();
  }

  void lock() override {
    const std::thread::id self = std::this_thread::get_id();
    if (owner.load(std::memory_order_relaxed) == self) {
      ++extraHolds;
      return;
    }
    mutex.lock();
    owner.store(self, std::memory_order_relaxed);
  }
  bool tryLock() override {
    const std::thread::id self = std::this_thread::get_id();
    if (owner.load(std::memory_order_relaxed) == self) {
      ++extraHolds;
      return true;
    }
    if (!mutex.try_lock()) {
      return false;
    }
    owner.store(self, std::memory_order_relaxed);
    return true;
  }
  void unlock() override {
    if (extraHolds > 0) {
      --extraHolds;
      return;
    }
    owner.store(std::thread::id(), std::memory_order_relaxed);
    mutex.unlock();
  }

 private:
  std::mutex mutex;
  // The holder's id; no thread's id is the default one. Only the holder
  // stores its own id here, so another thread never reads its own id back:
  // a relaxed load is enough to tell the holder.
  std::atomic<std::thread::id> owner{};
  static_assert(std::atomic<std::thread::id>::is_always_lock_free);
  // The holder's holds beyond the first; touched by the holder only.
  std::int32_t extraHolds = 0;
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

// Enters the section for its life; never owns it.
class CriticalSectionGuard : public patterns::Guard<CriticalSection*> {
 public:
  explicit CriticalSectionGuard(CriticalSection* lock) : patterns::Guard<CriticalSection*>(lock) {
    this->lock->enter();
  }
  ~CriticalSectionGuard() noexcept(false) override {
    if (engaged) {
      lock->leave();
    }
  }
};

class RecursiveMutexGuard : public patterns::Guard<RecursiveMutex*> {
 public:
  explicit RecursiveMutexGuard(RecursiveMutex* mutex);
  ~RecursiveMutexGuard() noexcept(false) override;
};

}  // namespace velm::templates::platform
