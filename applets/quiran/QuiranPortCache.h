#pragma once

// The current value of every writable FG_* parameter of one Quiran camera
// port: the kit's image-path and trigger values and the noise filter's
// switch. The set path stores here before it writes the hardware, getters
// copy from here and configurations are saved from here; each value starts
// as its parameter row says (QuiranParameters.h).
//
// And the Quiran layer: the kit's layer over these records.

#include <cstdint>

#include "applets/common/AppletLayer.h"
#include "applets/common/ImagePathCache.h"
#include "applets/common/TriggerSystem.h"

namespace velm::quiran {

struct PortParameterCache : kit::ImagePathCache, kit::TriggerCache {
  // On or off for the three colour boxes together.
  std::uint32_t median;
};

using Layer = kit::Layer<PortParameterCache>;

}  // namespace velm::quiran
