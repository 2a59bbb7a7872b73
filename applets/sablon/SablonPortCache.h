#pragma once

// The current value of every writable FG_* parameter of one Sablon camera
// port (the set path stores here, plain getters and configurations read
// from here), and the Sablon layer over these records. Each value's start is
// its parameter row's; the trigger system's and the three lookup tables'
// values are the kit's parts of the record, the link's and the region's the
// link-aggregation family's.

#include <cstdint>

#include "applets/common/AppletLayer.h"
#include "applets/common/LookupTable.h"
#include "applets/common/TriggerSystem.h"
#include "applets/family/linkaggregation/LinkPortCache.h"

namespace velm::sablon {

using linkaggregation::portCount;

struct PortParameterCache : kit::TriggerCache, kit::LutCache<3, 256>, linkaggregation::LinkPortCache {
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
