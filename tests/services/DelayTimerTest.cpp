#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/DelayTimer.h"
#include "framework/os/Platform.h"

namespace {

using velm::DelayTime;
using velm::preciseDelay;

// A counter that advances by a fixed step on every read.
std::optional<std::int64_t> fakeFrequency;
std::int64_t fakeCounterValue = 0;
std::int64_t fakeCounterStep = 1;
std::int64_t counterReads = 0;
std::vector<std::uint64_t> sleeps;

class PreciseDelay : public ::testing::Test {
 protected:
  void SetUp() override {
    counterReads = 0;
    sleeps.clear();
    velm::os::setClockSource({
        .frequency = [] { return fakeFrequency; },
        .counter =
            [] {
              ++counterReads;
              const std::int64_t value = fakeCounterValue;
              // Held at the limit so that the huge waits below stay defined.
              fakeCounterValue =
                  fakeCounterValue > INT64_MAX - fakeCounterStep ? INT64_MAX : fakeCounterValue + fakeCounterStep;
              return value;
            },
        .ticks = nullptr,
        .sleep = [](std::uint64_t milliseconds) { sleeps.push_back(milliseconds); },
    });
  }
  void TearDown() override { velm::os::resetClockSource(); }
};

struct CounterCase {
  std::int64_t seconds;
  std::int32_t nanoseconds;
  std::int64_t step;
  std::int64_t expectedReads;  // the start read plus the polls; none for no wait
};

TEST_F(PreciseDelay, PollsTheCounterForWholeMicrosecondsAt10MHz) {
  fakeFrequency = 10'000'000;
  const std::vector<CounterCase> cases = {
      {0, 160, 1, 0},  // under a microsecond: no wait, no read
      {0, 999, 1, 0},
      {0, 0, 1, 0},
      {0, 2500, 1, 21},  // 2 whole microseconds = 20 ticks
      {0, 1000, 1, 11},  // 10 ticks
      {0, 1999, 1, 11},
      {1, 0, 1000, 10'001},        // 10000000 ticks in steps of 1000
      {1, 500'000, 1000, 10'006},  // + 5000 ticks
      {-1, 0, 1, 0},               // negative time is no wait
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testing::Message() << testCase.seconds << " s " << testCase.nanoseconds << " ns");
    fakeCounterValue = 5'000;
    fakeCounterStep = testCase.step;
    counterReads = 0;
    EXPECT_EQ(preciseDelay({testCase.seconds, testCase.nanoseconds}), 0);
    EXPECT_EQ(counterReads, testCase.expectedReads);
  }
  EXPECT_TRUE(sleeps.empty());
}

TEST_F(PreciseDelay, HugeSecondCountDoesNotWrapIntoNoWait) {
  // 10^12 s at 10 MHz is past the int64 range: the wait is held at the
  // longest one, so the counter must reach its own limit to end it.
  fakeFrequency = 10'000'000;
  fakeCounterValue = 0;
  fakeCounterStep = INT64_C(4'611'686'018'427'387'904);
  EXPECT_EQ(preciseDelay({INT64_C(1'000'000'000'000), 0}), 0);
  EXPECT_EQ(counterReads, 3);
}

TEST_F(PreciseDelay, WithoutCounterSleepsWholeMilliseconds) {
  fakeFrequency = std::nullopt;
  preciseDelay({1, 500'000});
  preciseDelay({0, 999'999});
  preciseDelay({0, 2'000'000});
  preciseDelay({5'000'000, 7'000'000});
  preciseDelay({-3, 0});
  preciseDelay({INT64_C(9'223'372'036'854'775'807), 0});
  EXPECT_EQ(sleeps, (std::vector<std::uint64_t>{1'000, 0, 2, 5'000'000'007, 0, UINT64_C(9'223'372'036'854'775'807)}));
  EXPECT_EQ(counterReads, 0);
}

}  // namespace
