#pragma once

// What the Pellam tests share: the library started on a board of its own
// through its exports, and where its expected files are.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/applet/AppletSessionSupport.h"
#include "tests/applet/StartedAppletTest.h"
#include "tests/support/ParameterIds.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {

inline const char* const pellamPath = PELLAM_PATH;

class PellamTest : public StartedAppletTest {
 protected:
  PellamTest() : StartedAppletTest(pellamPath) {}
};

}  // namespace velm::test
