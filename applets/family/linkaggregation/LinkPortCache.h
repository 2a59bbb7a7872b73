#pragma once

// The values of a camera port's link aggregation, region and output format,
// kept alike by every applet of the two-port link-aggregation design (the
// kit's image path without its camera simulator): its record derives from
// this one (and from the kit's parts it has) and adds its own values.

#include <cstdint>

#include "applets/common/ImagePathCache.h"

namespace velm::linkaggregation {

// Two cameras, each on a link aggregation group of two ports.
inline constexpr std::int32_t portCount = 2;

struct LinkPortCache : kit::CameraLinkCache, kit::ImageRegionCache {
  // The camera link's aggregation.
  std::uint32_t mtuSize;
  std::uint32_t swapChannels;
  std::uint32_t cameraWidth;
};

}  // namespace velm::linkaggregation
