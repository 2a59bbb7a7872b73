#pragma once

// The current value of every writable FG_* parameter of one Ostrel camera
// port, as the host sees it: the set path stores here before it writes the
// hardware (and puts the old value back when a write fails), plain getters
// copy from here, and configurations are saved from here. Each value's start
// is its parameter row's (OstrelParameters.h); the record itself starts all
// zero. The image path's, the trigger system's and the lookup table's values
// are the kit's parts of the record.
//
// And the Ostrel layer: the kit's layer over these records.

#include <cstdint>

#include "applets/common/AppletLayer.h"
#include "applets/common/ImagePathCache.h"
#include "applets/common/LookupTable.h"
#include "applets/common/TriggerSystem.h"

namespace velm::ostrel {

struct PortParameterCache : kit::ImagePathCache, kit::TriggerCache, kit::LutCache<1, 256> {
  // Noise filter.
  std::uint32_t median;
};

using Layer = kit::Layer<PortParameterCache>;

}  // namespace velm::ostrel
