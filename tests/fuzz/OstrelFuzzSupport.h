#pragma once

// What the harnesses that start Ostrel share: the library kept loaded, the
// ids it answers, and reads of every parameter that show the object still
// answers after an input.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"

namespace velm::fuzz {

// Loads the library once for the whole run, so that the start-up of each
// input finds it resident instead of loading and unloading it every time.
void keepLoaded(const std::string& libraryPath);

// The ids of Ostrel's FG_* parameters in table order.
std::vector<std::int32_t> ostrelParameterIds();

// What the hardware-applet image beside the library holds: register
// addresses and design-parameter ids, in image order.
struct ImageIds {
  std::vector<std::uint32_t> registerAddresses;
  std::vector<std::int32_t> designIds;
};
ImageIds imageIdsBeside(const std::string& libraryPath, const std::string& imageFileName);

// Reads every FG_* parameter of every port into buffers large enough for
// any of them; fails the run when a read gives a status that is not one of
// the system's codes or that differs from the last error.
void readEveryParameter(test::AppletSession& session);

}  // namespace velm::fuzz
