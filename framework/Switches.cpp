/*
 * Turns environment variables into the host's switches. Two switches are on only for a value that
 * isSwitchedOn accepts, while the third needs only the variable to be present.
 */
#include "framework/Switches.h"

#include <optional>
#include <string>

#include <boost/algorithm/string/predicate.hpp>

#include "framework/os/Platform.h"

namespace velm {

namespace {

bool variableSwitchedOn(const char* name) {
  const std::optional<std::string> value = os::environmentVariable(name);
  return value && isSwitchedOn(*value);
}

}  // namespace

bool isSwitchedOn(std::string_view value) {
  // Each candidate is compared against the whole value, ignoring case, so "TRUE" counts but " yes"
  // or "2" do not.
  for (std::string_view on : {"yes", "true", "on", "1"}) {
    if (boost::algorithm::iequals(value, on)) {
      return true;
    }
  }
  return false;
}

HostSwitches readHostSwitches() {
  return HostSwitches{
      .directRegisterAccess = variableSwitchedOn("VELM_ENABLE_DRA"),
      .allDesignParameters = variableSwitchedOn("VELM_ENABLE_DKELA"),
      .externalImage = os::environmentVariable("__VELM_FORCE_EXTERNAL_HAP").has_value(),
  };
}

}  // namespace velm
