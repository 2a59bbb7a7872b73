#pragma once

// Platform-neutral lock pieces: the abstract lock and the scope guards that
// release locks. A guard holds its lock from construction to destruction.

namespace velm::templates::patterns {

// A lock that refuses re-entry: a nested enter on the holding thread raises
// instead of deadlocking or running nested.
class GenericLock {
 public:
  GenericLock() = default;
  GenericLock(const GenericLock&) = delete;
  GenericLock& operator=(const GenericLock&) = delete;
  // Raises std::logic_error when destroyed while held.
  virtual ~GenericLock() noexcept(false);

  virtual void lock() = 0;
  virtual bool tryLock() = 0;
  virtual void unlock() = 0;

  // Takes the lock; raises std::logic_error on re-entry by the holding thread.
  // Inline with the guards: every parameter access takes the lock once.
  void enter() {
    lock();
    markEntered();
  }
  // Gives the lock back; raises std::logic_error when it is not held.
  void leave() {
    markLeft();
    unlock();
  }

  // Only meaningful on the thread that holds the underlying lock.
  bool isHeld() const { return held; }

 protected:
  // The checks of enter and leave around the underlying lock, for a final
  // lock that binds its own lock and unlock without the table.
  void markEntered() {
    // The underlying lock is recursive for its owner, so a nested enter gets
    // here.
    if (held) {
      refuseNestedEnter();
    }
    held = true;
  }
  void markLeft() {
    if (!held) {
      refuseLeaveWithoutHold();
    }
    // Cleared before the release, so a thread waiting in lock() finds it false.
    held = false;
  }

 private:
  // Gives back the extra hold of a nested enter and raises.
  [[noreturn]] void refuseNestedEnter();
  [[noreturn]] static void refuseLeaveWithoutHold();

  bool held = false;
};

template <typename LockPointer>
class Guard {
 public:
  explicit Guard(LockPointer lock) : lock(lock), engaged(true) {}
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  // Releases nothing; the guards built on it do. May raise through them.
  virtual ~Guard() noexcept(false) {}

 protected:
  LockPointer lock;
  bool engaged;
};

class GenericLockGuard : public Guard<GenericLock*> {
 public:
  // Enters the lock. With deleteLock the guard owns the lock and destroys it
  // after leaving it.
  GenericLockGuard(GenericLock* lock, bool deleteLock) : Guard<GenericLock*>(lock), deleteLock(deleteLock) {
    this->lock->enter();
  }
  ~GenericLockGuard() noexcept(false) override {
    if (engaged) {
      lock->leave();
    }
    if (deleteLock && lock != nullptr) {
      delete lock;
    }
  }

 private:
  bool deleteLock;
};

}  // namespace velm::templates::patterns
