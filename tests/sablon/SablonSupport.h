#pragma once

// What the Sablon tests share: the library started on a board of its own
// through its exports.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/applet/AppletSessionSupport.h"
#include "tests/applet/StartedAppletTest.h"
#include "tests/support/ParameterIds.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {

inline const std::string sablonPath = SABLON_PATH;

class SablonTest : public StartedAppletTest {
 protected:
  SablonTest() : StartedAppletTest(sablonPath) {}
};

}  // namespace velm::test
