#pragma once

// The current value of every writable FG_* parameter of one line-scan camera
// port (the image path's and the digital output), as the host sees it: the
// set path stores here before it writes the hardware, plain getters copy from
// here, and configurations are saved from here. Each value's start is its
// parameter row's (LineScanParameters.h).
//
// And the line-scan layer: the kit's layer over these records. Umbrel,
// Varnot and Wendal share it; their differences are data.

#include <cstdint>

#include "applets/common/AppletLayer.h"
#include "applets/common/ImagePathCache.h"
#include "framework/AppletDefinition.h"

namespace velm::linescan {

inline constexpr std::int32_t portCount = 4;
inline constexpr FrameworkRevision revision = FrameworkRevision::later;

struct PortParameterCache : kit::ImagePathCache {
  // The two output lines of the port, bit 0 and bit 1.
  std::uint32_t digitalOutput;
};

using Layer = kit::Layer<PortParameterCache>;

}  // namespace velm::linescan
