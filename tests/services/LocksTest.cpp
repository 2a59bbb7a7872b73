/*
 * Tests the lock templates: GenericLock's bookkeeping of holds, seen through a lock that records
 * each call, the non-recursive CriticalSection with its guard, and the counting RecursiveMutex
 * with its guard. Misuse is reported as std::logic_error, which logicErrorText turns into its
 * message for comparison. Whether a section is held is probed from a separate thread through
 * tryLock, so the probe never blocks and the result reflects what other threads see. Several tests
 * rely on short sleeps to let a second thread reach its blocking call first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/templates/GenericLock.h"
#include "framework/templates/PlatformLocks.h"

namespace {

using velm::templates::patterns::GenericLock;
using velm::templates::patterns::GenericLockGuard;
using velm::templates::platform::CriticalSection;
using velm::templates::platform::CriticalSectionGuard;
using velm::templates::platform::RecursiveMutex;
using velm::templates::platform::RecursiveMutexGuard;

// Records what the generic logic asks of the lock underneath.
class RecordingLock : public GenericLock {
 public:
  explicit RecordingLock(std::vector<std::string>& events) : events(events) {}
  // Records its destruction so the tests can see when an owning guard deletes it.
  ~RecordingLock() noexcept(false) override { events.push_back("destroyed"); }
  void lock() override { events.push_back("lock"); }
  // Always succeeds and records nothing, so the event lists show only lock, unlock and
  // destruction.
  bool tryLock() override { return true; }
  void unlock() override { events.push_back("unlock"); }

 private:
  std::vector<std::string>& events;
};

// Runs the action and returns the message of any std::logic_error it throws, or "no error"; other
// exceptions pass through.
template <typename Action>
std::string logicErrorText(Action action) {
  try {
    action();
  } catch (const std::logic_error& error) {
    return error.what();
  }
  return "no error";
}

// True when a thread other than the caller can take the lock right now.
bool freeForOtherThreads(CriticalSection& section) {
  bool taken = false;
  // The thread is joined at once, so the answer holds for the moment of the call; a lock it took
  // is given back before it ends.
  std::thread([&] {
    taken = section.tryLock();
    if (taken) {
      section.unlock();
    }
  }).join();
  return taken;
}

TEST(CriticalSection, NestedEnterOnSameThreadIsReportedAndLeavesOneHold) {
  CriticalSection section;
  section.enter();
  // The nested enter throws, yet the first hold remains, so exactly one leave frees the section.
  EXPECT_EQ(logicErrorText([&] { section.enter(); }), "GenericLock object got lock but is already marked as locked");
  EXPECT_FALSE(freeForOtherThreads(section));
  section.leave();
  EXPECT_TRUE(freeForOtherThreads(section));
}

TEST(CriticalSection, NestedGuardIsReportedAndOuterGuardStillReleases) {
  CriticalSection section;
  {
    CriticalSectionGuard outer(&section);
    // The inner guard's constructor throws, so it never releases anything; the outer guard's
    // release at scope end frees the section.
    EXPECT_EQ(logicErrorText([&] { CriticalSectionGuard inner(&section); }),
              "GenericLock object got lock but is already marked as locked");
    EXPECT_FALSE(freeForOtherThreads(section));
  }
  EXPECT_TRUE(freeForOtherThreads(section));
}

TEST(CriticalSection, OtherThreadWaitsUntilHolderLeaves) {
  CriticalSection section;
  section.enter();
  std::atomic<bool> otherEntered{false};
  std::thread other([&] {
    section.enter();
    otherEntered = true;
    section.leave();
  });
  EXPECT_FALSE(freeForOtherThreads(section));
  EXPECT_FALSE(otherEntered.load());
  section.leave();
  other.join();
  EXPECT_TRUE(otherEntered.load());
  EXPECT_TRUE(freeForOtherThreads(section));
}

// The holder's nested enter is refused while another thread waits for the
// section, and gives back only its own extra hold: the waiter gets in only
// after the holder's one leave.
TEST(CriticalSection, NestedEnterIsRefusedWhileAnotherThreadWaits) {
  CriticalSection section;
  section.enter();
  std::atomic<bool> otherEntered{false};
  std::thread other([&] {
    section.enter();
    otherEntered = true;
    section.leave();
  });
  // The sleep gives the other thread time to block in enter before the nested enter is tried.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(logicErrorText([&] { section.enter(); }), "GenericLock object got lock but is already marked as locked");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(otherEntered.load());
  EXPECT_FALSE(freeForOtherThreads(section));
  section.leave();
  other.join();
  EXPECT_TRUE(otherEntered.load());
  EXPECT_TRUE(freeForOtherThreads(section));
}

// Four threads each add 20000 to a plain counter under the section, so that
// they keep finding it taken and sleep on it: none of the adds is lost.
TEST(CriticalSection, ThreadsFindingItTakenWaitAndLoseNoWrite) {
  CriticalSection section;
  std::int64_t counter = 0;
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([&] {
      for (int add = 0; add < 20000; ++add) {
        CriticalSectionGuard guard(&section);
        ++counter;
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  // Four threads times 20000 adds each.
  EXPECT_EQ(counter, 80000);
  EXPECT_TRUE(freeForOtherThreads(section));
}

TEST(CriticalSection, GuardReleasesWhileIntegerErrorPropagates) {
  CriticalSection section;
  int caught = 0;
  try {
    CriticalSectionGuard guard(&section);
    // The guard's destructor runs during unwinding and releases the section before the handler
    // runs.
    throw -2070;
  } catch (int code) {
    caught = code;
  }
  EXPECT_EQ(caught, -2070);
  EXPECT_TRUE(freeForOtherThreads(section));
  EXPECT_NO_THROW(section.enter());
  section.leave();
}

TEST(CriticalSection, DestroyingHeldSectionIsReported) {
  auto* section = new CriticalSection;
  section->enter();
  // Deleting the held section throws from its destructor with this message.
  EXPECT_EQ(logicErrorText([&] { delete section; }), "GenericLock object destroyed with lock still held");
}

TEST(GenericLock, LeaveWithoutEnterIsReportedAndTouchesNothing) {
  std::vector<std::string> events;
  {
    RecordingLock lock(events);
    // leave without a hold throws before calling unlock, so only the destruction gets recorded.
    EXPECT_EQ(logicErrorText([&] { lock.leave(); }), "GenericLock::leave() called with lock not held");
  }
  EXPECT_EQ(events, (std::vector<std::string>{"destroyed"}));
}

TEST(GenericLock, NestedEnterUndoesItsOwnHold) {
  std::vector<std::string> events;
  {
    RecordingLock lock(events);
    lock.enter();
    EXPECT_THROW(lock.enter(), std::logic_error);
    lock.leave();
  }
  // Trace: the first enter locks; the nested enter locks, finds the object marked, unlocks its own
  // hold and throws; the leave unlocks the first hold; then the lock is destroyed.
  EXPECT_EQ(events, (std::vector<std::string>{"lock", "lock", "unlock", "unlock", "destroyed"}));
}

TEST(GenericLockGuard, OwningGuardDestroysLockAfterLeavingIt) {
  std::vector<std::string> events;
  { GenericLockGuard guard(new RecordingLock(events), true); }
  EXPECT_EQ(events, (std::vector<std::string>{"lock", "unlock", "destroyed"}));
}

TEST(RecursiveMutex, NestedGuardsOnOneThreadCountHolds) {
  RecursiveMutex mutex;
  {
    RecursiveMutexGuard outer(&mutex);
    EXPECT_EQ(mutex.holdCount(), 1);
    {
      RecursiveMutexGuard inner(&mutex);
      EXPECT_EQ(mutex.holdCount(), 2);
    }
    EXPECT_EQ(mutex.holdCount(), 1);
  }
  EXPECT_EQ(mutex.holdCount(), 0);
}

TEST(RecursiveMutex, AnotherThreadWaitsUntilEveryHoldIsGivenBack) {
  RecursiveMutex mutex;
  std::atomic<bool> entered{false};
  std::thread other;
  {
    RecursiveMutexGuard outer(&mutex);
    // Two holds on this thread; the other thread has to wait for both to be given back.
    RecursiveMutexGuard inner(&mutex);
    other = std::thread([&] {
      RecursiveMutexGuard guard(&mutex);
      entered = true;
    });
    // The sleep gives the other thread time to reach its guard and block.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered);
  }
  other.join();
  EXPECT_TRUE(entered);
  EXPECT_EQ(mutex.holdCount(), 0);
}

}  // namespace
