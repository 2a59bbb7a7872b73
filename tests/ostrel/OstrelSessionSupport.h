#pragma once

// What the end-to-end tests of Ostrel share: a session started on the
// stand-ins without the start-up defaults, set and get through the exports,
// and the published nodes (with the helpers every applet's tests share).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/applet/AppletHarness.h"
#include "tests/applet/AppletSessionSupport.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {

// An Ostrel session started without the start-up defaults: every cache holds
// its start values (trigger state TS_SYNC_STOP, mode ATM_GENERATOR, the queue
// off), nothing has been written and every design parameter reads 0 until
// written or preset; the log starts empty.
class OstrelSessionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    velmsim_reset();
    session = std::make_unique<AppletSession>(OSTREL_PATH, 1);
    ASSERT_EQ(session->startError(), FGE_OK);
    velmsim_clearLog();
  }
  void TearDown() override {
    session.reset();
    velmsim_reset();
  }
  // A fresh object on a fresh board, for each case of a table.
  void restart() {
    TearDown();
    SetUp();
  }

  std::int32_t set(std::int32_t id, std::uint32_t value, std::uint32_t dma = 0, std::int32_t type = PARAM_TYPE_UINT32) {
    return session->exports().setParameterWithType(session->handle(), id, &value, dma, type);
  }
  std::int32_t setDouble(std::int32_t id, double value, std::uint32_t dma = 0) {
    return session->exports().setParameterWithType(session->handle(), id, &value, dma, PARAM_TYPE_DOUBLE);
  }
  // The status of the read; `value` holds 0xDEADBEEF unless the read gives it one.
  std::int32_t get(std::int32_t id, std::uint32_t dma, std::uint32_t& value) {
    value = 0xDEADBEEF;
    return session->exports().getParameterWithType(session->handle(), id, &value, dma, PARAM_TYPE_UINT32);
  }
  std::uint32_t get(std::int32_t id, std::uint32_t dma = 0) {
    std::uint32_t value = 0;
    EXPECT_EQ(get(id, dma, value), FGE_OK) << "get of " << id;
    return value;
  }
  double getDouble(std::int32_t id, std::uint32_t dma = 0) {
    double value = -1.0;
    EXPECT_EQ(session->exports().getParameterWithType(session->handle(), id, &value, dma, PARAM_TYPE_DOUBLE), FGE_OK)
        << "get of " << id;
    return value;
  }
  // The value the board's velmsdk5 last received for a design parameter.
  std::uint64_t designValue(const std::string& name, std::uint32_t dma) {
    return designValueOf(session->board(), name, dma);
  }
  // What the board's register holds.
  std::uint64_t registerValue(std::uint32_t address) { return registerValueOf(session->board(), address); }
  // The port's published node of a parameter.
  const ParameterNode& node(std::int32_t port, std::int32_t id) { return publishedNode(*session, port, id); }

  std::unique_ptr<AppletSession> session;
};

}  // namespace velm::test
