#pragma once

// The current value of every writable FG_* parameter of one line-scan camera
// port, as the host sees it: the set path stores here before it writes the
// hardware, plain getters copy from here, and configurations are saved from
// here. Each value's start is its parameter row's (UmbrelParameters.h).
//
// And the line-scan layer: the kit's layer over these records. Umbrel,
// Varnot and Wendal share it; their differences are data.

#include <cstdint>

#include "applets/common/AppletLayer.h"
#include "framework/AppletDefinition.h"

namespace velm::umbrel {

inline constexpr std::int32_t portCount = 4;
inline constexpr FrameworkRevision revision = FrameworkRevision::later;

struct PortParameterCache {
  // Camera link, region of interest and output format.
  std::uint32_t timeout;
  std::uint32_t gbeCamType;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t xOffset;
  std::uint32_t yOffset;
  std::uint32_t format;
  std::uint32_t bitAlignment;

  // Camera simulator; the frequency in MHz.
  std::uint32_t generatorEnable;
  std::uint32_t generatorStart;
  std::uint32_t generatorWidth;
  std::uint32_t generatorHeight;
  std::uint32_t generatorLineGap;
  double generatorFrequency;
  std::uint32_t generatorAccuracy;
  std::uint32_t generatorRoll;

  // The two output lines of the port, bit 0 and bit 1.
  std::uint32_t digitalOutput;
};

using Layer = kit::Layer<PortParameterCache>;

}  // namespace velm::umbrel
