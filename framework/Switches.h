#ifndef VELM_FRAMEWORK_SWITCHES_H
#define VELM_FRAMEWORK_SWITCHES_H

#include <string_view>

namespace velm {

// An on/off switch from the environment or inspect.conf: "yes", "true", "on"
// or "1" in any case switch on; the whole text counts, nothing is trimmed.
bool isSwitchedOn(std::string_view value);

}  // namespace velm

#endif
