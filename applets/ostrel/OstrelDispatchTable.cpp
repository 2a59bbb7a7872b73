// The id table of Ostrel's set and get dispatchers, ascending by id. A row
// names the setter (or none: read-only) and what answers a get: the cached
// field, a constant, a getter, or velmsdk5 itself.

#include "applets/common/ParameterDispatch.h"
#include "applets/ostrel/OstrelHardware.h"
#include "applets/ostrel/OstrelParameters.h"
#include "velm/parameter_values.h"

namespace velm::ostrel {

namespace {

using L = HardwareLayer;
using C = PortParameterCache;
using Row = kit::DispatchRow<HardwareLayer>;

// Each row is an aggregate built with designated initializers, which C++ requires in DispatchRow's
// member order; every row keeps id first, then the setter, then the getter, cached field or
// constant, and any member left unnamed keeps DispatchRow's own default. Each row uses one value
// type on both sides. For example, FG_GEN_FREQ pairs setDouble with cachedDouble: a set calls
// HardwareLayer::setGeneratorFrequency, and a get reads PortParameterCache::generatorFrequency.
// Rows such as the pulse-generator delays and widths name a HardwareLayer getter instead of a
// cached field. FG_LUT_VALUE uses a raw setter and getter pair.
constexpr Row rows[] = {
    {.id = fgId("FG_TRIGGER_FRAMESPERSECOND"), .setDouble = &L::setTriggerFramesPerSecond,
     .getDouble = &L::getTriggerFramesPerSecond},
    {.id = fgId("FG_WIDTH"), .setUInt32 = &L::setWidth, .cachedUInt32 = &C::width},
    {.id = fgId("FG_HEIGHT"), .setUInt32 = &L::setHeight, .cachedUInt32 = &C::height},
    {.id = fgId("FG_XOFFSET"), .setUInt32 = &L::setXOffset, .cachedUInt32 = &C::xOffset},
    {.id = fgId("FG_YOFFSET"), .setUInt32 = &L::setYOffset, .cachedUInt32 = &C::yOffset},
    {.id = fgId("FG_TIMEOUT"), .setUInt32 = &L::setTimeout, .cachedUInt32 = &C::timeout},
    {.id = fgId("FG_APC_STOP_TIMEOUT"), .answeredBySdk = true},
    {.id = fgId("FG_FORMAT"), .setUInt32 = &L::setFormat, .cachedUInt32 = &C::format},
    {.id = fgId("FG_CAMSTATUS"), .getUInt32 = &L::getCameraStatus},
    {.id = fgId("FG_CAMSTATUS_EXTENDED"), .getUInt32 = &L::getCamStatusExtended},
    {.id = fgId("FG_NR_OF_DMAS"), .answeredBySdk = true},
    {.id = fgId("FG_NR_OF_CAMS"), .answeredBySdk = true},
    {.id = fgId("FG_NR_OF_PROCESSES"), .answeredBySdk = true},
    {.id = fgId("FG_DMA_PORT"), .answeredBySdk = true},
    {.id = fgId("FG_CAM_PORT"), .answeredBySdk = true},
    {.id = fgId("FG_PIXELDEPTH"), .constantUInt32 = 8},
    {.id = fgId("FG_BITALIGNMENT"), .setUInt32 = &L::setBitAlignment, .cachedUInt32 = &C::bitAlignment},
    {.id = fgId("FG_TRANSFER_LEN"), .answeredBySdk = true},
    {.id = fgId("FG_TRIGGERIN_SRC"), .setUInt32 = &L::setTriggerInSrc, .cachedUInt32 = &C::triggerInSrc},
    {.id = fgId("FG_TRIGGERIN_POLARITY"), .setUInt32 = &L::setTriggerInPolarity,
     .cachedUInt32 = &C::triggerInPolarity},
    {.id = fgId("FG_SENDSOFTWARETRIGGER"), .setUInt32 = &L::setSendSoftwareTrigger,
     .cachedUInt32 = &C::sendSoftwareTrigger},
    {.id = fgId("FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL"), .getUInt32 = &L::getSoftwareTriggerQueueFillLevel},
    {.id = fgId("FG_GBE_CAMTYPE"), .setUInt32 = &L::setGbeCamType, .cachedUInt32 = &C::gbeCamType},
    {.id = fgId("FG_MEDIAN"), .setUInt32 = &L::setMedian, .cachedUInt32 = &C::median},
    {.id = fgId("FG_DIGIO_INPUT"), .getUInt32 = &L::getDigitalInput},
    {.id = fgId("FG_DIGIO_OUTPUT"), .setUInt32 = &L::setDigitalOutput, .cachedUInt32 = &C::digitalOutput},
    {.id = fgId("FG_APPLET_ID"), .constantUInt32 = 0},
    {.id = fgId("FG_APPLET_VERSION"), .constantUInt32 = 3},
    {.id = fgId("FG_APPLET_REVISION"), .constantUInt32 = 0},
    {.id = fgId("FG_DMASTATUS"), .getUInt32 = &L::getDmaStatus},
    {.id = fgId("FG_HAP_FILE"), .getText = &L::getHapFile},
    {.id = PARAM_ID_DESCRIPTION, .getText = &L::describeParameter},
    {.id = fgId("FG_GEN_ENABLE"), .setUInt32 = &L::setGeneratorEnable, .cachedUInt32 = &C::generatorEnable},
    {.id = fgId("FG_GEN_PASSIVE"), .getUInt32 = &L::getGeneratorPassive},
    {.id = fgId("FG_GEN_ACTIVE"), .getUInt32 = &L::getGeneratorActive},
    {.id = fgId("FG_GEN_WIDTH"), .setUInt32 = &L::setGeneratorWidth, .cachedUInt32 = &C::generatorWidth},
    {.id = fgId("FG_GEN_LINE_WIDTH"), .getUInt32 = &L::getGeneratorLineWidth},
    {.id = fgId("FG_GEN_HEIGHT"), .setUInt32 = &L::setGeneratorHeight, .cachedUInt32 = &C::generatorHeight},
    {.id = fgId("FG_GEN_LINE_GAP"), .setUInt32 = &L::setGeneratorLineGap, .cachedUInt32 = &C::generatorLineGap},
    {.id = fgId("FG_GEN_FREQ"), .setDouble = &L::setGeneratorFrequency, .cachedDouble = &C::generatorFrequency},
    {.id = fgId("FG_GEN_ACCURACY"), .setUInt32 = &L::setGeneratorAccuracy, .cachedUInt32 = &C::generatorAccuracy},
    {.id = fgId("FG_GEN_ROLL"), .setUInt32 = &L::setGeneratorRoll, .cachedUInt32 = &C::generatorRoll},
    {.id = fgId("FG_GEN_START"), .setUInt32 = &L::setGeneratorStart, .cachedUInt32 = &C::generatorStart},
    {.id = fgId("FG_LUT_TYPE"), .setUInt32 = &L::setLutType, .cachedUInt32 = &C::lutType},
    {.id = fgId("FG_LUT_SAVE_FILE"), .setText = &L::setLutSaveFile, .getText = &L::getLutSaveFile},
    {.id = fgId("FG_SOFTWARETRIGGER_IS_BUSY"), .getUInt32 = &L::getSoftwareTriggerIsBusy},
    {.id = fgId("FG_FILLLEVEL"), .getUInt32 = &L::getFillLevel},
    {.id = fgId("FG_OVERFLOW"), .getUInt32 = &L::getOverflow},
    {.id = fgId("FG_CAMERA_ACTION_COMMAND_SOURCE"), .setUInt32 = &L::setCameraActionCommandSource,
     .cachedUInt32 = &C::cameraActionCommandSource},
    {.id = fgId("FG_CAMERA_ACTION_COMMAND_PENDING_COUNT"), .getUInt32 = &L::getCameraActionCommandPendingCount},
    {.id = fgId("FG_LUT_CUSTOM_FILE"), .setText = &L::setLutCustomFile, .getText = &L::getLutCustomFile},
    {.id = fgId("FG_LUT_VALUE"), .setRaw = &L::setLutValueOfType, .getRaw = &L::getLutValueOfType},
    {.id = fgId("FG_PROCESSING_GAIN"), .setDouble = &L::setProcessingGain, .cachedDouble = &C::processingGain},
    {.id = fgId("FG_PROCESSING_GAMMA"), .setDouble = &L::setProcessingGamma, .cachedDouble = &C::processingGamma},
    {.id = fgId("FG_PROCESSING_OFFSET"), .setDouble = &L::setProcessingOffset, .cachedDouble = &C::processingOffset},
    {.id = fgId("FG_PROCESSING_INVERT"), .setUInt32 = &L::setProcessingInvert, .cachedUInt32 = &C::processingInvert},
    // LUT_IMPLEMENTATION_FULL_LUT; 8 bits in and out.
    {.id = fgId("FG_LUT_IMPLEMENTATION_TYPE"), .constantUInt32 = 0},
    {.id = fgId("FG_LUT_IN_BITS"), .constantUInt32 = 8},
    {.id = fgId("FG_LUT_OUT_BITS"), .constantUInt32 = 8},
    {.id = fgId("FG_AREATRIGGERMODE"), .setUInt32 = &L::setAreaTriggerMode, .cachedUInt32 = &C::areaTriggerMode},
    {.id = fgId("FG_TRIGGERSTATE"), .setUInt32 = &L::setTriggerState, .cachedUInt32 = &C::triggerState},
    {.id = fgId("FG_TRIGGER_EXCEEDED_PERIOD_LIMITS"), .getUInt32 = &L::getTriggerExceededPeriodLimits},
    {.id = fgId("FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR"), .setUInt32 = &L::setTriggerExceededPeriodLimitsClear,
     .cachedUInt32 = &C::triggerExceededPeriodLimitsClear},
    {.id = fgId("FG_TRIGGERIN_DEBOUNCE"), .setDouble = &L::setTriggerInDebounce,
     .getDouble = &L::getTriggerInDebounce},
    {.id = fgId("FG_TRIGGERIN_DOWNSCALE"), .setUInt32 = &L::setTriggerInDownscale,
     .cachedUInt32 = &C::triggerInDownscale},
    {.id = fgId("FG_TRIGGERIN_DOWNSCALE_PHASE"), .setUInt32 = &L::setTriggerInDownscalePhase,
     .cachedUInt32 = &C::triggerInDownscalePhase},
    {.id = fgId("FG_TRIGGERIN_STATS_PULSECOUNT"), .getUInt32 = &L::getTriggerInStatsPulseCount},
    {.id = fgId("FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR"), .setUInt32 = &L::setTriggerInStatsPulseCountClear,
     .cachedUInt32 = &C::triggerInStatsPulseCountClear},
    {.id = fgId("FG_TRIGGERIN_STATS_FREQUENCY"), .getDouble = &L::getTriggerInStatsFrequency},
    {.id = fgId("FG_TRIGGERIN_STATS_MINFREQUENCY"), .getDouble = &L::getTriggerInStatsMinFrequency},
    {.id = fgId("FG_TRIGGERIN_STATS_MAXFREQUENCY"), .getDouble = &L::getTriggerInStatsMaxFrequency},
    {.id = fgId("FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR"), .setUInt32 = &L::setTriggerInStatsMinMaxFrequencyClear,
     .cachedUInt32 = &C::triggerInStatsMinMaxFrequencyClear},
    {.id = fgId("FG_TRIGGER_MULTIPLY_PULSES"), .setUInt32 = &L::setTriggerMultiplyPulses,
     .cachedUInt32 = &C::triggerMultiplyPulses},
    {.id = fgId("FG_TRIGGERQUEUE_MODE"), .setUInt32 = &L::setTriggerQueueMode, .cachedUInt32 = &C::triggerQueueMode},
    {.id = fgId("FG_TRIGGERQUEUE_FILLLEVEL"), .getUInt32 = &L::getTriggerQueueFillLevel},
    {.id = fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE"), .setUInt32 = &L::setPulseGen0Downscale,
     .cachedUInt32 = &C::pulseGen0Downscale},
    {.id = fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE"), .setUInt32 = &L::setPulseGen0DownscalePhase,
     .cachedUInt32 = &C::pulseGen0DownscalePhase},
    {.id = fgId("FG_TRIGGER_PULSEFORMGEN0_DELAY"), .setDouble = &L::setPulseGen0Delay,
     .getDouble = &L::getPulseGen0Delay},
    {.id = fgId("FG_TRIGGER_PULSEFORMGEN0_WIDTH"), .setDouble = &L::setPulseGen0Width,
     .getDouble = &L::getPulseGen0Width},
    {.id = fgId("FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE"), .setUInt32 = &L::setPulseGen1Downscale,
     .cachedUInt32 = &C::pulseGen1Downscale},
    {.id = fgId("FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE"), .setUInt32 = &L::setPulseGen1DownscalePhase,
     .cachedUInt32 = &C::pulseGen1DownscalePhase},
    {.id = fgId("FG_TRIGGER_PULSEFORMGEN1_DELAY"), .setDouble = &L::setPulseGen1Delay,
     .getDouble = &L::getPulseGen1Delay},
    {.id = fgId("FG_TRIGGER_PULSEFORMGEN1_WIDTH"), .setDouble = &L::setPulseGen1Width,
     .getDouble = &L::getPulseGen1Width},
    {.id = fgId("FG_TRIGGEROUT_SELECT0"), .setUInt32 = &L::setTriggerOutSelect0, .cachedUInt32 = &C::triggerOutSelect0},
    {.id = fgId("FG_TRIGGEROUT_SELECT1"), .setUInt32 = &L::setTriggerOutSelect1, .cachedUInt32 = &C::triggerOutSelect1},
    {.id = fgId("FG_TRIGGEROUT_STATS_SOURCE"), .setUInt32 = &L::setTriggerOutStatsSource,
     .cachedUInt32 = &C::triggerOutStatsSource},
    {.id = fgId("FG_TRIGGEROUT_STATS_PULSECOUNT"), .getUInt32 = &L::getTriggerOutStatsPulseCount},
    {.id = fgId("FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR"), .setUInt32 = &L::setTriggerOutStatsPulseCountClear,
     .cachedUInt32 = &C::triggerOutStatsPulseCountClear},
    {.id = fgId("FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD"),
     .setUInt32 = &L::setTriggerQueueFillLevelEventOnThreshold,
     .cachedUInt32 = &C::triggerQueueFillLevelEventOnThreshold},
    {.id = fgId("FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD"),
     .setUInt32 = &L::setTriggerQueueFillLevelEventOffThreshold,
     .cachedUInt32 = &C::triggerQueueFillLevelEventOffThreshold},
    {.id = fgId("FG_TRIGGER_OUTPUT_EVENT_SELECT"), .setUInt32 = &L::setTriggerOutputEventSelect,
     .cachedUInt32 = &C::triggerOutputEventSelect},
    {.id = fgId("FG_TRIGGERIN_BYPASS_SRC"), .setUInt32 = &L::setTriggerInBypassSrc,
     .cachedUInt32 = &C::triggerInBypassSrc},
    {.id = fgId("FG_MISSING_CAMERA_FRAME_RESPONSE"), .getUInt32 = &L::getMissingCameraFrameResponse},
    {.id = fgId("FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR"), .setUInt32 = &L::setMissingCameraFrameResponseClear,
     .cachedUInt32 = &C::missingCameraFrameResponseClear},
};

// rows is constexpr, so this check runs during compilation: a row added or edited so that the
// kit's isWellFormedDispatchTable returns false stops the build before any dispatcher can see the
// table.
static_assert(kit::isWellFormedDispatchTable<HardwareLayer>(rows));

}  // namespace

// Returns a read-only view over the whole array. The array has static storage, so the span stays
// valid for the program's life, and callers neither own nor copy the rows. The length comes from
// the array's deduced bound, so adding a row above needs no count changed here.
std::span<const kit::DispatchRow<HardwareLayer>> dispatchTable() {
  // The array converts implicitly to a span of const rows; Row is an alias of
  // kit::DispatchRow<HardwareLayer>, so no cast is needed.
  return rows;
}

}  // namespace velm::ostrel
