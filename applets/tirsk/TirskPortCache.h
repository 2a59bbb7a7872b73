#pragma once

// The current value of every writable FG_* parameter of one Tirsk camera
// port, and the Tirsk layer over these records: Sablon's record without the
// Bayer pattern and white balance, with one gray table of 4096 entries.

#include <cstdint>

#include "applets/common/AppletLayer.h"
#include "applets/common/LookupTable.h"
#include "applets/common/TriggerSystem.h"
#include "applets/sablon/SablonPortCache.h"

namespace velm::tirsk {

inline constexpr std::int32_t portCount = sablon::portCount;

struct PortParameterCache : kit::TriggerCache, kit::LutCache<1, 4096> {
  // Camera link and its aggregation.
  std::uint32_t timeout;
  std::uint32_t gbeCamType;
  std::uint32_t mtuSize;
  std::uint32_t swapChannels;
  std::uint32_t cameraWidth;

  // Region of interest and output format.
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t xOffset;
  std::uint32_t yOffset;
  std::uint32_t format;
  std::uint32_t bitAlignment;
};

using Layer = kit::Layer<PortParameterCache>;

}  // namespace velm::tirsk
