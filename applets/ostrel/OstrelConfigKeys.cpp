// The port sections of an Ostrel configuration file: 50 keys per port in
// file order, with the form of each value, where a saved value comes from,
// whether the first loading pass stores it and the setter of the second.
// Not saved: read-only values, the clear and trigger commands, the lookup
// table's entries (FG_LUT_VALUE) and its save file; of the lookup table the
// file holds the type, the custom file's name and the processing values,
// which reach the hardware through the type's setter.

#include <iterator>
#include <span>

#include "applets/common/LookupTable.h"
#include "applets/common/ParameterValueTables.h"
#include "applets/ostrel/OstrelHardware.h"
#include "applets/ostrel/OstrelHardwareNames.h"
#include "applets/ostrel/OstrelParameterValues.h"
#include "applets/ostrel/OstrelPortCache.h"

namespace velm::ostrel {

namespace {

using L = HardwareLayer;
using C = PortParameterCache;
using Key = kit::ConfigKeyRow<HardwareLayer>;
using enum kit::ConfigValueForm;

// The trigger mode and state are set right after the lookup table type and
// before every other trigger value; only the second pass reads them. The
// custom file's name and the processing values reach the hardware through
// the type's setter, so the load checks them by their own setters' rules. The
// rate, the debounce and the generators' delays and widths are saved as the
// hardware runs them. The digital output is saved and never read.
constexpr Key keys[] = {
    {.key = "FG_TIMEOUT", .form = integer, .storedUInt32 = &C::timeout, .setUInt32 = &L::setTimeout},
    {.key = "FG_GBE_CAMTYPE", .form = integer, .storedUInt32 = &C::gbeCamType, .setUInt32 = &L::setGbeCamType},
    {.key = "FG_WIDTH", .form = integer, .storedUInt32 = &C::width, .setUInt32 = &L::setWidth},
    {.key = "FG_HEIGHT", .form = integer, .storedUInt32 = &C::height, .setUInt32 = &L::setHeight},
    {.key = "FG_XOFFSET", .form = integer, .storedUInt32 = &C::xOffset, .setUInt32 = &L::setXOffset},
    {.key = "FG_YOFFSET", .form = integer, .storedUInt32 = &C::yOffset, .setUInt32 = &L::setYOffset},
    {.key = "FG_FORMAT", .form = integer, .storedUInt32 = &C::format, .setUInt32 = &L::setFormat},
    {.key = "FG_BITALIGNMENT", .form = integer, .storedUInt32 = &C::bitAlignment, .setUInt32 = &L::setBitAlignment},
    {.key = "FG_GEN_ENABLE", .form = integer, .storedUInt32 = &C::generatorEnable,
     .setUInt32 = &L::setGeneratorEnable},
    {.key = "FG_GEN_START", .form = integer, .storedUInt32 = &C::generatorStart, .setUInt32 = &L::setGeneratorStart},
    {.key = "FG_GEN_WIDTH", .form = integer, .storedUInt32 = &C::generatorWidth, .setUInt32 = &L::setGeneratorWidth},
    {.key = "FG_GEN_HEIGHT", .form = integer, .storedUInt32 = &C::generatorHeight,
     .setUInt32 = &L::setGeneratorHeight},
    {.key = "FG_GEN_LINE_GAP", .form = integer, .storedUInt32 = &C::generatorLineGap,
     .setUInt32 = &L::setGeneratorLineGap},
    {.key = "FG_GEN_FREQ", .form = real, .storedDouble = &C::generatorFrequency,
     .setDouble = &L::setGeneratorFrequency},
    {.key = "FG_GEN_ACCURACY", .form = integer, .storedUInt32 = &C::generatorAccuracy,
     .setUInt32 = &L::setGeneratorAccuracy},
    {.key = "FG_GEN_ROLL", .form = integer, .storedUInt32 = &C::generatorRoll, .setUInt32 = &L::setGeneratorRoll},
    {.key = "FG_MEDIAN", .form = integer, .storedUInt32 = &C::median, .setUInt32 = &L::setMedian},
    {.key = "FG_LUT_TYPE", .form = integer, .storedUInt32 = &C::lutType, .setUInt32 = &L::setLutType},
    {.key = "FG_LUT_CUSTOM_FILE", .form = text, .storedText = &C::lutCustomFile,
     .checkText = &kit::checkSavedLutFileName},
    {.key = "FG_PROCESSING_OFFSET", .form = real, .storedDouble = &C::processingOffset,
     .checkDouble = &L::checkProcessingOffset},
    {.key = "FG_PROCESSING_GAIN", .form = real, .storedDouble = &C::processingGain,
     .checkDouble = &L::checkProcessingGain},
    {.key = "FG_PROCESSING_GAMMA", .form = real, .storedDouble = &C::processingGamma,
     .checkDouble = &L::checkProcessingGamma},
    {.key = "FG_PROCESSING_INVERT", .form = integer, .storedUInt32 = &C::processingInvert,
     .checkUInt32 = &L::checkProcessingInvert},
    {.key = "FG_AREATRIGGERMODE", .form = integer, .storedUInt32 = &C::areaTriggerMode, .readInFirstPass = false,
     .setUInt32 = &L::setAreaTriggerMode},
    {.key = "FG_TRIGGERSTATE", .form = integer, .storedUInt32 = &C::triggerState, .readInFirstPass = false,
     .setUInt32 = &L::setTriggerState},
    {.key = "FG_TRIGGER_FRAMESPERSECOND", .form = real, .storedDouble = &C::triggerFramesPerSecond,
     .savedThrough = &L::getTriggerFramesPerSecond, .setDouble = &L::setTriggerFramesPerSecond},
    {.key = "FG_TRIGGERIN_DEBOUNCE", .form = real, .storedDouble = &C::triggerInDebounce,
     .savedThrough = &L::getTriggerInDebounce, .setDouble = &L::setTriggerInDebounce},
    {.key = "FG_TRIGGERIN_SRC", .form = integer, .storedUInt32 = &C::triggerInSrc, .setUInt32 = &L::setTriggerInSrc},
    {.key = "FG_TRIGGERIN_POLARITY", .form = integer, .storedUInt32 = &C::triggerInPolarity,
     .setUInt32 = &L::setTriggerInPolarity},
    {.key = "FG_TRIGGERIN_DOWNSCALE", .form = integer, .storedUInt32 = &C::triggerInDownscale,
     .setUInt32 = &L::setTriggerInDownscale},
    {.key = "FG_TRIGGERIN_DOWNSCALE_PHASE", .form = integer, .storedUInt32 = &C::triggerInDownscalePhase,
     .setUInt32 = &L::setTriggerInDownscalePhase},
    {.key = "FG_TRIGGERIN_BYPASS_SRC", .form = integer, .storedUInt32 = &C::triggerInBypassSrc,
     .setUInt32 = &L::setTriggerInBypassSrc},
    {.key = "FG_TRIGGER_MULTIPLY_PULSES", .form = integer, .storedUInt32 = &C::triggerMultiplyPulses,
     .setUInt32 = &L::setTriggerMultiplyPulses},
    {.key = "FG_TRIGGERQUEUE_MODE", .form = integer, .storedUInt32 = &C::triggerQueueMode,
     .setUInt32 = &L::setTriggerQueueMode},
    {.key = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD", .form = integer,
     .storedUInt32 = &C::triggerQueueFillLevelEventOnThreshold,
     .setUInt32 = &L::setTriggerQueueFillLevelEventOnThreshold},
    {.key = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD", .form = integer,
     .storedUInt32 = &C::triggerQueueFillLevelEventOffThreshold,
     .setUInt32 = &L::setTriggerQueueFillLevelEventOffThreshold},
    {.key = "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", .form = integer, .storedUInt32 = &C::pulseGen0Downscale,
     .setUInt32 = &L::setPulseGen0Downscale},
    {.key = "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE", .form = integer, .storedUInt32 = &C::pulseGen0DownscalePhase,
     .setUInt32 = &L::setPulseGen0DownscalePhase},
    {.key = "FG_TRIGGER_PULSEFORMGEN0_DELAY", .form = real, .storedDouble = &C::pulseGen0Delay,
     .savedThrough = &L::getPulseGen0Delay, .setDouble = &L::setPulseGen0Delay},
    {.key = "FG_TRIGGER_PULSEFORMGEN0_WIDTH", .form = real, .storedDouble = &C::pulseGen0Width,
     .savedThrough = &L::getPulseGen0Width, .setDouble = &L::setPulseGen0Width},
    {.key = "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", .form = integer, .storedUInt32 = &C::pulseGen1Downscale,
     .setUInt32 = &L::setPulseGen1Downscale},
    {.key = "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", .form = integer, .storedUInt32 = &C::pulseGen1DownscalePhase,
     .setUInt32 = &L::setPulseGen1DownscalePhase},
    {.key = "FG_TRIGGER_PULSEFORMGEN1_DELAY", .form = real, .storedDouble = &C::pulseGen1Delay,
     .savedThrough = &L::getPulseGen1Delay, .setDouble = &L::setPulseGen1Delay},
    {.key = "FG_TRIGGER_PULSEFORMGEN1_WIDTH", .form = real, .storedDouble = &C::pulseGen1Width,
     .savedThrough = &L::getPulseGen1Width, .setDouble = &L::setPulseGen1Width},
    {.key = "FG_CAMERA_ACTION_COMMAND_SOURCE", .form = integer, .storedUInt32 = &C::cameraActionCommandSource,
     .setUInt32 = &L::setCameraActionCommandSource},
    {.key = "FG_TRIGGEROUT_SELECT0", .form = integer, .storedUInt32 = &C::triggerOutSelect0,
     .setUInt32 = &L::setTriggerOutSelect0},
    {.key = "FG_TRIGGEROUT_SELECT1", .form = integer, .storedUInt32 = &C::triggerOutSelect1,
     .setUInt32 = &L::setTriggerOutSelect1},
    {.key = "FG_TRIGGEROUT_STATS_SOURCE", .form = integer, .storedUInt32 = &C::triggerOutStatsSource,
     .setUInt32 = &L::setTriggerOutStatsSource},
    {.key = "FG_TRIGGER_OUTPUT_EVENT_SELECT", .form = integer, .storedUInt32 = &C::triggerOutputEventSelect,
     .setUInt32 = &L::setTriggerOutputEventSelect},
    {.key = "FG_DIGIO_OUTPUT", .form = integer, .storedUInt32 = &C::digitalOutput, .readInFirstPass = false},
};
static_assert(std::size(keys) == 50);
static_assert(kit::isWellFormedConfigKeyTable<HardwareLayer>(keys));
static_assert(kit::firstPassKeyCount<HardwareLayer>(keys) == 47);
static_assert(kit::secondPassKeyCount<HardwareLayer>(keys) == 44);

}  // namespace

void saveConfigValues(HardwareLayer& layer, Fg_ConfigFileParser& parser) {
  kit::saveConfigValues<HardwareLayer>(layer, keys, portCount, parser);
}

bool loadConfigValues(HardwareLayer& layer, Fg_ConfigFileParser& parser) {
  return kit::loadConfigValues<HardwareLayer>(layer, keys, portCount, parser);
}

}  // namespace velm::ostrel
