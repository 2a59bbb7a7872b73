#pragma once

// Everything an applet layer asks of the world outside the applet object:
// design parameters and the SDK's own parameters through velmsdk5, register
// addresses through velmrun and register writes through velm_hw. The layer's
// engines see nothing else, so they can also be driven by a test's own link.
// It is the framework's board link, the one the parameter frame uses too, so
// the form of each call (typed or untyped, by revision; 32 or 64 bits, by
// register width) is decided in one place.

#include "framework/BoardLink.h"

namespace velm::kit {

using HardwareLink = BoardLink;
// The link of an applet object, answered from its host context.
using HostHardwareLink = HostBoardLink;

}  // namespace velm::kit
