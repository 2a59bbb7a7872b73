#pragma once

// A test fixture over one applet library: started afresh for each case, by
// default without the start-up defaults so that nothing has been written and
// every value is its start value; the stand-ins' log starts empty.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "tests/applet/AppletSessionSupport.h"

namespace velm::test {

class StartedAppletTest : public ::testing::Test {
 protected:
  explicit StartedAppletTest(std::string libraryPath) : library(std::move(libraryPath)) {}

  void SetUp() override { velmsim_reset(); }
  void TearDown() override {
    applet.reset();
    velmsim_reset();
  }

  StartedApplet& start(std::uint32_t flags = 1) {
    applet.reset();
    velmsim_reset();
    applet = std::make_unique<StartedApplet>(library, flags);
    velmsim_clearLog();
    return *applet;
  }

  const std::string library;
  std::unique_ptr<StartedApplet> applet;
};

}  // namespace velm::test
