// Ostrel's start-up defaults through Std_entry against the stand-ins, on a
// board that refuses every write (the calls in their order and the values
// read back are the generic start-up suite's).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/ostrel/ParameterValuesSupport.h"
#include "tests/support/ParameterIds.h"

namespace velm::test {
namespace {

class OstrelDefaults : public ::testing::Test {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override { velmsim_reset(); }
};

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
  EXPECT_EQ(
      std::count_if(calls.begin(), calls.end(), [](const std::string& line) { return line.starts_with("register "); }),
      32 + 4 * 8)
      << "the 32 clears, then the eight simulator setters of each port, each stopping at its first write";
  EXPECT_TRUE(
      std::all_of(calls.begin(), calls.end(), [](const std::string& line) { return line.ends_with(" -> -4711"); }));
  velmsim_clearFailures();

  for (std::int32_t port = 0; port < 4; ++port) {
    SCOPED_TRACE("port " + std::to_string(port));
    // The shadows the registers had before anything was written: 3 and 29.
    EXPECT_EQ(object.get(id::FG_GEN_ACTIVE, port), 4u) << "FG_GEN_ACTIVE";
    EXPECT_EQ(object.get(id::FG_GEN_PASSIVE, port), 30u) << "FG_GEN_PASSIVE";
    EXPECT_EQ(object.get(id::FG_WIDTH, port), 1024u) << "FG_WIDTH";
    EXPECT_EQ(object.getDouble(id::FG_GEN_FREQ, port), 40.0) << "FG_GEN_FREQ";
    EXPECT_EQ(object.get(id::FG_AREATRIGGERMODE, port), 1u) << "FG_AREATRIGGERMODE";
    EXPECT_EQ(object.get(id::FG_TRIGGERSTATE, port), 2u) << "FG_TRIGGERSTATE";
    EXPECT_EQ(object.get(id::FG_TRIGGEROUT_SELECT0, port), 6u) << "FG_TRIGGEROUT_SELECT0";
  }
}

}  // namespace
}  // namespace velm::test
