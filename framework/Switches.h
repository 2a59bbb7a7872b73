#ifndef VELM_FRAMEWORK_SWITCHES_H
#define VELM_FRAMEWORK_SWITCHES_H

#include <string_view>

namespace velm {

// An on/off switch from the environment or inspect.conf: "yes", "true", "on"
// or "1" in any case switch on; the whole text counts, nothing is trimmed.
bool isSwitchedOn(std::string_view value);

// The host's switches, read from the environment once, when an applet object
// starts, and kept with it: changing a variable later changes nothing for an
// object that exists.
struct HostSwitches {
  // VELM_ENABLE_DRA: the image's registers become DRA_ parameters and ids
  // above 1000000 reach velm_hw.
  bool directRegisterAccess = false;
  // VELM_ENABLE_DKELA: every design parameter of velmsdk5's own tree is
  // published as a DKELA_ parameter.
  bool allDesignParameters = false;
  // __VELM_FORCE_EXTERNAL_HAP: the image is opened from its file. Only the
  // variable's presence counts, an empty value included.
  bool externalImage = false;
};

HostSwitches readHostSwitches();

}  // namespace velm

#endif
