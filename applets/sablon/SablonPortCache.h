#pragma once

// The current value of every writable FG_* parameter of one Sablon camera
// port (the set path stores here, plain getters and configurations read
// from here), and the Sablon layer over these records. Each value's start is
// its parameter row's; the trigger system's and the three lookup tables'
// values are the kit's parts of the record.

#include <cstdint>

#include "applets/common/AppletLayer.h"
#include "applets/common/LookupTable.h"
#include "applets/common/TriggerSystem.h"

namespace velm::sablon {

inline constexpr std::int32_t portCount = 2;

// The values of a port's camera link, region and output format, the same in
// every applet on Sablon's link aggregation.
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

struct PortParameterCache : kit::TriggerCache, kit::LutCache<3, 256>, LinkPortCache {
  // Bayer pattern and white balance.
  std::uint32_t bayerInit;
  double gainGreen;
  double gainRed;
  double gainBlue;

  // The pattern last applied to the hardware, which an offset change applies
  // again for the new parity. Not a parameter: no row keeps or saves it. It
  // holds the start pattern before anything is applied.
  std::int32_t lastAppliedBayerInit = 2;
};

using Layer = kit::Layer<PortParameterCache>;

}  // namespace velm::sablon
