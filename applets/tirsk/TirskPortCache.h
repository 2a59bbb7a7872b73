#pragma once

// The current value of every writable FG_* parameter of one Tirsk camera
// port, and the Tirsk layer over these records: the link-aggregation
// family's link, region and output format, the trigger system and one gray
// table of 4096 entries.

#include <cstdint>

#include "applets/common/AppletLayer.h"
#include "applets/common/LookupTable.h"
#include "applets/common/TriggerSystem.h"
#include "applets/family/linkaggregation/LinkPortCache.h"

namespace velm::tirsk {

using linkaggregation::portCount;

struct PortParameterCache : kit::TriggerCache, kit::LutCache<1, 4096>, linkaggregation::LinkPortCache {};

using Layer = kit::Layer<PortParameterCache>;

}  // namespace velm::tirsk
