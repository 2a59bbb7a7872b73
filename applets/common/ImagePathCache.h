#pragma once

// The values of the image-path families that a camera port's record keeps,
// under the names the kit's rows and operations use (ImagePathRows.h,
// ImagePath.h). An applet's record derives from it and adds its own values.

#include <cstdint>

namespace velm::kit {

struct ImagePathCache {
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
};

}  // namespace velm::kit
