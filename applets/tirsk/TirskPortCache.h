#pragma once

// The current value of every writable FG_* parameter of one Tirsk camera
// port, and the Tirsk layer over these records: Sablon's link, region and
// output format, the trigger system and one gray table of 4096 entries.

#include <cstdint>

#include "applets/common/AppletLayer.h"
#include "applets/common/LookupTable.h"
#include "applets/common/TriggerSystem.h"
#include "applets/sablon/SablonPortCache.h"

namespace velm::tirsk {

inline constexpr std::int32_t portCount = sablon::portCount;

struct PortParameterCache : kit::TriggerCache, kit::LutCache<1, 4096>, sablon::LinkPortCache {};

using Layer = kit::Layer<PortParameterCache>;

}  // namespace velm::tirsk
