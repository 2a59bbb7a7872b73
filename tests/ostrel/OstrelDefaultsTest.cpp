// Ostrel's start-up defaults through Std_entry against the stand-ins: the
// register clears and setter writes in their order, the values and limits
// every port reads back, and a start-up on a board that refuses every write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/ostrel/ParameterValuesSupport.h"

namespace velm::test {
namespace {

struct ExpectedValue {
  const char* name;
  std::int32_t id;
  std::uint32_t value;
  double real = 0.0;
  bool isDouble = false;
};

// The 45 parameters the defaults set, as a get reads them back, and the two
// split counts of the camera simulator (40 MHz at accuracy 25: 8 + 17).
const std::vector<ExpectedValue> startValues = {
    {"FG_TIMEOUT", 600, 1000000},
    {"FG_GBE_CAMTYPE", 11011, 0},
    {"FG_WIDTH", 100, 1024},
    {"FG_HEIGHT", 200, 1024},
    {"FG_XOFFSET", 300, 0},
    {"FG_YOFFSET", 400, 0},
    {"FG_FORMAT", 700, 3},
    {"FG_BITALIGNMENT", 4010, 1},
    {"FG_GEN_ENABLE", 30099, 0},
    {"FG_GEN_START", 30113, 1},
    {"FG_GEN_WIDTH", 30102, 1024},
    {"FG_GEN_HEIGHT", 30104, 1024},
    {"FG_GEN_LINE_GAP", 30105, 4},
    {"FG_GEN_FREQ", 30106, 0, 40.0, true},
    {"FG_GEN_ACCURACY", 30107, 25},
    {"FG_GEN_ROLL", 30112, 0},
    {"FG_MEDIAN", 12200, 0},
    {"FG_LUT_TYPE", 110017, 3},
    {"FG_AREATRIGGERMODE", 300200, 1},
    {"FG_TRIGGERSTATE", 300201, 2},
    {"FG_TRIGGER_FRAMESPERSECOND", 90, 0, 8.0, true},
    {"FG_TRIGGERIN_DEBOUNCE", 300204, 0, 1.008, true},
    {"FG_TRIGGERIN_SRC", 8110, 0},
    {"FG_TRIGGERIN_POLARITY", 8116, 0},
    {"FG_TRIGGERIN_DOWNSCALE", 300205, 1},
    {"FG_TRIGGERIN_DOWNSCALE_PHASE", 300206, 0},
    {"FG_TRIGGERIN_BYPASS_SRC", 300243, 0},
    {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", 300208, 1},
    {"FG_TRIGGER_MULTIPLY_PULSES", 300213, 1},
    {"FG_TRIGGERQUEUE_MODE", 300214, 0},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD", 300240, 2047},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD", 300241, 2},
    {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", 300216, 1},
    {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE", 300217, 0},
    {"FG_TRIGGER_PULSEFORMGEN0_DELAY", 300218, 0, 0.0, true},
    {"FG_TRIGGER_PULSEFORMGEN0_WIDTH", 300219, 0, 4000.0, true},
    {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", 300220, 1},
    {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", 300221, 0},
    {"FG_TRIGGER_PULSEFORMGEN1_DELAY", 300222, 0, 0.0, true},
    {"FG_TRIGGER_PULSEFORMGEN1_WIDTH", 300223, 0, 4.0, true},
    {"FG_CAMERA_ACTION_COMMAND_SOURCE", 200394, 0},
    {"FG_TRIGGEROUT_SELECT0", 300232, 6},
    {"FG_TRIGGEROUT_SELECT1", 300233, 7},
    {"FG_TRIGGEROUT_STATS_SOURCE", 300236, 0},
    {"FG_TRIGGER_OUTPUT_EVENT_SELECT", 300242, 0},
    {"FG_GEN_ACTIVE", 30101, 8},
    {"FG_GEN_PASSIVE", 30100, 17},
};

enum class Side { minimum, maximum };

struct ExpectedLimit {
  const char* name;
  std::int32_t id;
  Side side;
  double value;
};

const std::vector<ExpectedLimit> limitsAfterDefaults = {
    {"FG_WIDTH", 100, Side::maximum, 8192},
    {"FG_HEIGHT", 200, Side::maximum, 65535},
    {"FG_XOFFSET", 300, Side::maximum, 7160},
    {"FG_YOFFSET", 400, Side::maximum, 64509},
    {"FG_GEN_FREQ", 30106, Side::minimum, 3.0},
    {"FG_GEN_FREQ", 30106, Side::maximum, 122.49999999999999},
    {"FG_GEN_ACCURACY", 30107, Side::minimum, 2},
    {"FG_TRIGGERIN_DOWNSCALE", 300205, Side::minimum, 1},
    {"FG_TRIGGERIN_DOWNSCALE_PHASE", 300206, Side::maximum, 0},
    {"FG_SENDSOFTWARETRIGGER", 8800, Side::maximum, 1},
    {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", 300216, Side::minimum, 1},
    {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE", 300217, Side::maximum, 0},
    {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", 300220, Side::minimum, 1},
    {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", 300221, Side::maximum, 0},
};

double limitOf(const ParameterNode& node, Side side) {
  if (node.type == PARAM_NODE_DOUBLE) {
    return side == Side::minimum ? node.doubleRange.min : node.doubleRange.max;
  }
  return side == Side::minimum ? node.uintRange.min : node.uintRange.max;
}

class OstrelDefaults : public ::testing::Test {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override { velmsim_reset(); }
};

// The calls after those of a start-up without defaults are the defaults: the
// 32 register clears, then the setters of port 0 to 3 in their order. The
// expected calls are written out in data/defaults-hardware.log.
TEST_F(OstrelDefaults, StartUpClearsTheRegistersThenSetsEveryPortInOrder) {
  std::vector<std::string> withoutDefaults;
  {
    OstrelObject object(1);
    withoutDefaults = hardwareCalls();
  }
  EXPECT_EQ(std::count_if(withoutDefaults.begin(), withoutDefaults.end(),
                          [](const std::string& line) { return line.starts_with("register "); }),
            0)
      << "with bit 0 of the flags the camera simulator stays untouched";
  velmsim_reset();

  OstrelObject object(0);
  const std::vector<std::string> all = hardwareCalls();
  ASSERT_GE(all.size(), withoutDefaults.size());
  ASSERT_TRUE(std::equal(withoutDefaults.begin(), withoutDefaults.end(), all.begin()))
      << "the defaults come last, after the same start-up";
  const std::vector<std::string> defaults(all.begin() + static_cast<std::ptrdiff_t>(withoutDefaults.size()),
                                          all.end());
  EXPECT_EQ(defaults, linesOf(readWholeFile(ostrelTestData("defaults-hardware.log"))));
}

TEST_F(OstrelDefaults, EveryPortReadsTheStartValuesAndLimitsBack) {
  OstrelObject object(0);
  for (std::int32_t port = 0; port < 4; ++port) {
    for (const ExpectedValue& expected : startValues) {
      SCOPED_TRACE(std::string(expected.name) + " on port " + std::to_string(port));
      // The rate reads back through the period in ticks, a few bits off 8.
      if (expected.isDouble) {
        EXPECT_DOUBLE_EQ(object.getDouble(expected.id, port), expected.real);
      } else {
        EXPECT_EQ(object.get(expected.id, port), expected.value);
      }
    }
    for (const ExpectedLimit& expected : limitsAfterDefaults) {
      SCOPED_TRACE(std::string(expected.name) + " on port " + std::to_string(port));
      EXPECT_EQ(limitOf(object.node(port, expected.id), expected.side), expected.value);
    }
  }
}

// velm_hw and velmsdk5 refuse every write and read: the start-up still
// completes, every register keeps its shadow, every cache its start value.
TEST_F(OstrelDefaults, ABoardThatRefusesEveryWriteStillStarts) {
  for (const std::int32_t function :
       {VELMSIM_FN_WRITE_BOARD_REGISTER, VELMSIM_FN_SET_PARAMETER_WITH_TYPE, VELMSIM_FN_GET_PARAMETER_WITH_TYPE}) {
    VelmsimFailure rule{};
    rule.function = function;
    rule.times = VELMSIM_ALWAYS;
    rule.status = injectedStatus;
    ASSERT_EQ(velmsim_failCall(&rule), 0);
  }
  OstrelObject object(0);
  const std::vector<std::string> calls = hardwareCalls();
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& line) { return line.starts_with("register "); }),
            32 + 4 * 8)
      << "the 32 clears, then the eight simulator setters of each port, each stopping at its first write";
  EXPECT_TRUE(std::all_of(calls.begin(), calls.end(),
                          [](const std::string& line) { return line.ends_with(" -> -4711"); }));
  velmsim_clearFailures();

  for (std::int32_t port = 0; port < 4; ++port) {
    SCOPED_TRACE("port " + std::to_string(port));
    // The shadows the registers had before anything was written: 3 and 29.
    EXPECT_EQ(object.get(30101, port), 4u) << "FG_GEN_ACTIVE";
    EXPECT_EQ(object.get(30100, port), 30u) << "FG_GEN_PASSIVE";
    EXPECT_EQ(object.get(100, port), 1024u) << "FG_WIDTH";
    EXPECT_EQ(object.getDouble(30106, port), 40.0) << "FG_GEN_FREQ";
    EXPECT_EQ(object.get(300200, port), 1u) << "FG_AREATRIGGERMODE";
    EXPECT_EQ(object.get(300201, port), 2u) << "FG_TRIGGERSTATE";
    EXPECT_EQ(object.get(300232, port), 6u) << "FG_TRIGGEROUT_SELECT0";
  }
}

}  // namespace
}  // namespace velm::test
