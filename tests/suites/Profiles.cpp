#include "tests/suites/Profiles.h"

namespace velm::test {

std::vector<const AppletProfile*> allProfiles() {
  return {&ostrelProfile(), &umbrelProfile(), &varnotProfile(), &wendalProfile(),
          &kitProbeProfile(), &triggerProbeProfile()};
}

}  // namespace velm::test
