#pragma once

// What the end-to-end tests of Ostrel share: a session started on the
// stand-ins without the start-up defaults, set and get through the exports,
// the published nodes, and the presets and failures the stand-ins are given.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/applet/AppletHarness.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {

// What a failing stand-in call answers.
inline constexpr std::int32_t injectedStatus = -4711;

// The node of a parameter anywhere below a category; null when there is none.
inline const ParameterNode* findNode(const ParameterNode* category, std::int32_t id) {
  for (std::int32_t i = 0; category != nullptr && i < category->category.childCount; ++i) {
    const ParameterNode* child = category->category.children[i];
    if (child->type == PARAM_NODE_CATEGORY) {
      if (const ParameterNode* found = findNode(child, id)) {
        return found;
      }
    } else if (child->id == id) {
      return child;
    }
  }
  return nullptr;
}

// A port's published node of a parameter, through the exports.
inline const ParameterNode& publishedNode(AppletSession& session, std::int32_t port, std::int32_t id) {
  for (const ParameterNode* category = session.exports().getParameterInfo(session.handle(), port);
       category != nullptr; category = category->next) {
    if (const ParameterNode* found = findNode(category, id)) {
      return *found;
    }
  }
  throw std::runtime_error("no node " + std::to_string(id) + " on port " + std::to_string(port));
}

// The stand-in answers the nth call the rule matches with injectedStatus, once.
inline void failOnce(VelmsimFailure rule, std::uint32_t nth = 1) {
  rule.nth = nth;
  rule.times = 1;
  rule.status = injectedStatus;
  ASSERT_EQ(velmsim_failCall(&rule), 0);
}

// The same for a call of `function` (VELMSIM_FN_ANY: any) naming a design parameter.
inline void failOnce(std::int32_t function, const std::string& name, std::uint32_t nth = 1) {
  VelmsimFailure rule{};
  rule.function = function;
  rule.name = name.c_str();
  failOnce(rule, nth);
}
// A register write has no name: failRegisterWriteOnce.
void failOnce(std::int32_t function, std::nullptr_t, std::uint32_t nth = 1) = delete;

// The same for a write to one board register.
inline void failRegisterWriteOnce(std::uint32_t address) {
  VelmsimFailure rule{};
  rule.function = VELMSIM_FN_WRITE_BOARD_REGISTER;
  rule.address = address;
  rule.match = VELMSIM_MATCH_ADDRESS;
  failOnce(rule);
}

// The value the stand-in's design parameter reads until it is written.
inline void preset(const std::string& name, std::uint32_t dma, std::uint64_t value) {
  ASSERT_EQ(velmsim_presetValue(name.c_str(), dma, value), 0) << name;
}

// The value a board's velmsdk5 last received for a design parameter.
inline std::uint64_t designValueOf(VelmDeviceHandle* board, const std::string& name, std::uint32_t dma) {
  std::uint64_t value = 0;
  EXPECT_EQ(velmsim_designValue(board, name.c_str(), dma, &value, nullptr), 0) << name;
  return value;
}

// What a board's register holds.
inline std::uint64_t registerValueOf(VelmDeviceHandle* board, std::uint32_t address) {
  std::uint64_t value = 0;
  EXPECT_EQ(velmsim_registerValue(board, address, &value), 0) << address;
  return value;
}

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

  std::int32_t set(std::int32_t id, std::uint32_t value, std::uint32_t dma = 0,
                   std::int32_t type = PARAM_TYPE_UINT32) {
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
    EXPECT_EQ(session->exports().getParameterWithType(session->handle(), id, &value, dma, PARAM_TYPE_DOUBLE),
              FGE_OK)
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
