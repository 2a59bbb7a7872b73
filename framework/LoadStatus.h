#pragma once

// What loading the port sections of a configuration file came to, as the
// applet layer tells the frame.

#include <cstdint>

namespace velm {

// FGE_OK when every key was read and the board took every value it was
// given; FGE_CONFIG_REJECTED when a key cannot be read; otherwise the status
// of the board's failure, or the code a value was refused with where the
// applet reports that refusal (a LUT file that cannot be loaded). A type of its own, so that an applet that still
// answers yes or no does not compile.
struct LoadStatus {
  std::int32_t code;
};

}  // namespace velm
