/*
 * Lists pointers to the eleven applet profiles, each taken from its accessor's returned reference,
 * for suites that run over every applet.
 */
#include "tests/suites/Profiles.h"

namespace velm::test {

std::vector<const AppletProfile*> allProfiles() {
  return {&ostrelProfile(), &umbrelProfile(),   &varnotProfile(),      &wendalProfile(),
          &pellamProfile(), &quiranProfile(),   &rostevProfile(),      &sablonProfile(),
          &tirskProfile(),  &kitProbeProfile(), &triggerProbeProfile()};
}

}  // namespace velm::test
