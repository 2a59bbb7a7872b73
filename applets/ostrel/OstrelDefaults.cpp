// The start-up defaults of Ostrel: the camera simulator registers cleared,
// then every port's parameters set to the start values its cache begins
// with, so that the hardware, the caches and the published limits agree.

#include <iterator>
#include <span>

#include "applets/common/HardwareNames.h"
#include "applets/common/ParameterValueTables.h"
#include "applets/ostrel/OstrelHardware.h"
#include "applets/ostrel/OstrelHardwareNames.h"
#include "applets/ostrel/OstrelParameterValues.h"

namespace velm::ostrel {

namespace {

using L = HardwareLayer;
using Row = kit::DefaultValueRow<HardwareLayer>;
using kit::NameOrder;

// The order matters where a setter checks another stored value or acts on
// the hardware: the region's width and height before its offsets, the
// simulator frequency before its accuracy, the trigger mode before the
// state, each downscale before its phase (and a generator's downscale before
// its delay and width), the queue switch before the queue's event levels.
constexpr Row defaults[] = {
    {.setUInt32 = &L::setTimeout, .uint32Value = 1000000},
    {.setUInt32 = &L::setGbeCamType, .uint32Value = 0},  // MONO8
    {.setUInt32 = &L::setWidth, .uint32Value = 1024},
    {.setUInt32 = &L::setHeight, .uint32Value = 1024},
    {.setUInt32 = &L::setXOffset, .uint32Value = 0},
    {.setUInt32 = &L::setYOffset, .uint32Value = 0},
    {.setUInt32 = &L::setFormat, .uint32Value = 3},        // FG_GRAY
    {.setUInt32 = &L::setBitAlignment, .uint32Value = 1},  // FG_LEFT_ALIGNED
    {.setUInt32 = &L::setGeneratorEnable, .uint32Value = 0},  // FG_CAMPORT
    {.setUInt32 = &L::setGeneratorStart, .uint32Value = 1},   // FG_ON
    {.setUInt32 = &L::setGeneratorWidth, .uint32Value = 1024},
    {.setUInt32 = &L::setGeneratorHeight, .uint32Value = 1024},
    {.setUInt32 = &L::setGeneratorLineGap, .uint32Value = 4},
    {.setDouble = &L::setGeneratorFrequency, .doubleValue = 40.0},  // MHz
    {.setUInt32 = &L::setGeneratorAccuracy, .uint32Value = 25},
    {.setUInt32 = &L::setGeneratorRoll, .uint32Value = 0},
    {.setUInt32 = &L::setMedian, .uint32Value = 0},   // FG_OFF
    {.setUInt32 = &L::setLutType, .uint32Value = 3},  // LUT_TYPE_PROCESSING
    {.setUInt32 = &L::setAreaTriggerMode, .uint32Value = 1},  // ATM_GENERATOR
    {.setUInt32 = &L::setTriggerState, .uint32Value = 2},     // TS_SYNC_STOP
    {.setDouble = &L::setTriggerFramesPerSecond, .doubleValue = 8.0},  // Hz
    {.setDouble = &L::setTriggerInDebounce, .doubleValue = 1.0},       // µs
    {.setUInt32 = &L::setTriggerInSrc, .uint32Value = 0},       // TRGINSRC_0
    {.setUInt32 = &L::setTriggerInPolarity, .uint32Value = 0},  // HIGH_ACTIVE
    {.setUInt32 = &L::setTriggerInDownscale, .uint32Value = 1},
    {.setUInt32 = &L::setTriggerInDownscalePhase, .uint32Value = 0},
    {.setUInt32 = &L::setTriggerInBypassSrc, .uint32Value = 0},             // TRGINSRC_0
    {.setUInt32 = &L::setTriggerInStatsPulseCountClear, .uint32Value = 1},  // FG_APPLY
    {.setUInt32 = &L::setTriggerMultiplyPulses, .uint32Value = 1},
    {.setUInt32 = &L::setTriggerQueueMode, .uint32Value = 0},  // FG_OFF
    {.setUInt32 = &L::setTriggerQueueFillLevelEventOnThreshold, .uint32Value = 2047},
    {.setUInt32 = &L::setTriggerQueueFillLevelEventOffThreshold, .uint32Value = 2},
    {.setUInt32 = &L::setPulseGen0Downscale, .uint32Value = 1},
    {.setUInt32 = &L::setPulseGen0DownscalePhase, .uint32Value = 0},
    {.setDouble = &L::setPulseGen0Delay, .doubleValue = 0.0},     // µs
    {.setDouble = &L::setPulseGen0Width, .doubleValue = 4000.0},  // µs
    {.setUInt32 = &L::setPulseGen1Downscale, .uint32Value = 1},
    {.setUInt32 = &L::setPulseGen1DownscalePhase, .uint32Value = 0},
    {.setDouble = &L::setPulseGen1Delay, .doubleValue = 0.0},  // µs
    {.setDouble = &L::setPulseGen1Width, .doubleValue = 4.0},  // µs; generator 0 has 4000
    {.setUInt32 = &L::setCameraActionCommandSource, .uint32Value = 0},  // PULSEGEN0
    {.setUInt32 = &L::setTriggerOutSelect0, .uint32Value = 6},          // NOT_PULSEGEN0
    {.setUInt32 = &L::setTriggerOutSelect1, .uint32Value = 7},          // NOT_PULSEGEN1
    {.setUInt32 = &L::setTriggerOutStatsSource, .uint32Value = 0},      // PULSEGEN0
    {.setUInt32 = &L::setTriggerOutputEventSelect, .uint32Value = 0},   // PULSEGEN0
};
static_assert(std::size(defaults) == 45);
static_assert(kit::isWellFormedDefaultTable<HardwareLayer>(defaults));

}  // namespace

void writeStartUpDefaults(HardwareLayer& layer) {
  layer.hardware().clearRegisters();
  kit::writeStartUpDefaults<HardwareLayer>(layer, defaults, portCount);
}

}  // namespace velm::ostrel
