#pragma once

// The values of a camera port's link aggregation, region and output format,
// kept alike by every applet of the two-port link-aggregation design: its
// record derives from this one (and from the kit's parts it has) and adds
// its own values.

#include <cstdint>

namespace velm::linkaggregation {

// Two cameras, each on a link aggregation group of two ports.
inline constexpr std::int32_t portCount = 2;

struct LinkPortCache {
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

}  // namespace velm::linkaggregation
