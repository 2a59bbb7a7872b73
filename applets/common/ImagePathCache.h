#pragma once

// The values of the image-path families that a camera port's record keeps,
// under the names the kit's rows and operations use (ImagePathRows.h,
// ImagePath.h). An applet's record derives from the whole image path, or
// from the parts of it that its design has, and adds its own values.

#include <cstdint>

namespace velm::kit {

// Camera link.
struct CameraLinkCache {
  std::uint32_t timeout;
  std::uint32_t gbeCamType;
};

// Region of interest and output format.
struct ImageRegionCache {
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t xOffset;
  std::uint32_t yOffset;
  std::uint32_t format;
  std::uint32_t bitAlignment;
};

// Camera simulator; the frequency in MHz.
struct CameraSimulatorCache {
  std::uint32_t generatorEnable;
  std::uint32_t generatorStart;
  std::uint32_t generatorWidth;
  std::uint32_t generatorHeight;
  std::uint32_t generatorLineGap;
  double generatorFrequency;
  std::uint32_t generatorAccuracy;
  std::uint32_t generatorRoll;
};

struct ImagePathCache : CameraLinkCache, ImageRegionCache, CameraSimulatorCache {};

}  // namespace velm::kit
