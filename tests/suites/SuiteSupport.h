#pragma once

// What the generic suites share: a case runs over one profile, starts the
// profile's applet on a board of its own, and names the applet, the port and
// the parameter when it fails.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/applet/AppletSessionSupport.h"
#include "tests/suites/Profiles.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {

class AppletSuite : public ::testing::TestWithParam<const AppletProfile*> {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override {
    applet.reset();
    velmsim_reset();
  }

  const AppletProfile& profile() const { return *GetParam(); }

  // The applet on a fresh board, with the defaults (flags 0) or without (1);
  // the stand-ins' log starts empty.
  StartedApplet& start(std::uint32_t flags = 1) {
    applet.reset();
    velmsim_reset();
    applet = std::make_unique<StartedApplet>(profile().path, flags);
    velmsim_clearLog();
    return *applet;
  }

  // "Ostrel port 2 FG_WIDTH"
  std::string where(std::int32_t port, const std::string& parameter) const {
    return profile().name + " port " + std::to_string(port) + " " + parameter;
  }
  std::string where(const std::string& what) const { return profile().name + " " + what; }

  std::unique_ptr<StartedApplet> applet;
};

// A read-back as the expected value says: a double or an unsigned value.
template <typename Expected>
void expectValue(StartedApplet& applet, std::int32_t port, const Expected& expected, const std::string& where) {
  if (expected.isDouble && expected.nearly) {
    EXPECT_DOUBLE_EQ(applet.getDouble(expected.id, port), expected.real) << where;
  } else if (expected.isDouble) {
    EXPECT_EQ(applet.getDouble(expected.id, port), expected.real) << where;
  } else {
    EXPECT_EQ(applet.get(expected.id, port), expected.value) << where;
  }
}

inline double limitOf(const ParameterNode& node, Side side) {
  if (node.type == PARAM_NODE_DOUBLE) {
    return side == Side::minimum ? node.doubleRange.min : node.doubleRange.max;
  }
  return side == Side::minimum ? node.uintRange.min : node.uintRange.max;
}

// The profiles a suite applies to: those that hold its expected data.
inline std::vector<const AppletProfile*> profilesWhere(bool (*applies)(const AppletProfile&)) {
  std::vector<const AppletProfile*> profiles;
  for (const AppletProfile* profile : allProfiles()) {
    if (applies(*profile)) {
      profiles.push_back(profile);
    }
  }
  return profiles;
}

// One instantiation per suite over the profiles it applies to.
#define VELM_SUITE_OVER_PROFILES(Suite, applies)        \
  GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Suite); \
  INSTANTIATE_TEST_SUITE_P(Applets, Suite, ::testing::ValuesIn(profilesWhere(applies)), ProfileName())

}  // namespace velm::test
