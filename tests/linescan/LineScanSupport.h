#pragma once

// What the tests of the line-scan applets share: Umbrel, Varnot and Wendal
// as profiles of the one layer, each started on a board of its own through
// its exports, the ids the tests name, and the design-parameter names of a
// port.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "tests/applet/AppletSessionSupport.h"
#include "tests/support/ParameterIds.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {

struct LineScanProfile {
  const char* name;
  const char* path;
};

inline const LineScanProfile umbrel{"Umbrel", UMBREL_PATH};
inline const LineScanProfile varnot{"Varnot", VARNOT_PATH};
inline const LineScanProfile wendal{"Wendal", WENDAL_PATH};
inline const LineScanProfile lineScanProfiles[] = {umbrel, varnot, wendal};

// One applet at a time, started afresh for each case of a table: by default
// without the start-up defaults, so that nothing has been written and every
// value is its start value; the stand-ins' log starts empty.
class LineScanTest : public ::testing::Test {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override {
    applet.reset();
    velmsim_reset();
  }

  StartedApplet& start(const LineScanProfile& profile, std::uint32_t flags = 1) {
    applet.reset();
    velmsim_reset();
    applet = std::make_unique<StartedApplet>(profile.path, flags);
    velmsim_clearLog();
    return *applet;
  }

  std::unique_ptr<StartedApplet> applet;
};

}  // namespace velm::test
