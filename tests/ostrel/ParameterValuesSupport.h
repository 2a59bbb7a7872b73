#pragma once

// What the tests of Ostrel's start-up defaults and configuration files share:
// an Ostrel object started on its own simulated board with set, get, save and
// load through the exports.

#include <cstdint>
#include <string>

#include "tests/applet/AppletSessionSupport.h"
#include "tests/ostrel/OstrelSessionSupport.h"

namespace velm::test {

// An Ostrel object on a fresh board of its own; two may live side by side.
class OstrelObject : public StartedApplet {
 public:
  explicit OstrelObject(std::uint32_t flags = 0) : StartedApplet(OSTREL_PATH, flags) {}
};

}  // namespace velm::test
