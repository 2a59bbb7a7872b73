#pragma once

// The profiles of the applets the suites run over.

#include <string>
#include <vector>

#include "tests/suites/AppletProfile.h"

namespace velm::test {

const AppletProfile& ostrelProfile();
const AppletProfile& umbrelProfile();
const AppletProfile& varnotProfile();
const AppletProfile& wendalProfile();
const AppletProfile& pellamProfile();
const AppletProfile& quiranProfile();
// Quiran's layer with its own rows and names.
const AppletProfile& rostevProfile();
const AppletProfile& sablonProfile();
// Sablon's profile with Tirsk's differences.
const AppletProfile& tirskProfile();
// The kit's probe applets: two ports each, the earlier revision and four
// pulse form generators.
const AppletProfile& kitProbeProfile();
const AppletProfile& triggerProbeProfile();

// Every profile, in the order the suites name them.
std::vector<const AppletProfile*> allProfiles();

// The name gtest gives a suite's case of one profile.
struct ProfileName {
  std::string operator()(const auto& info) const { return info.param->name; }
};

}  // namespace velm::test
