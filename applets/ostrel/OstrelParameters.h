#pragma once

// Ostrel's FG_* parameters, one row each in index order (the registry's
// order): what a set accepts, the value each port starts with, where it is
// kept, what a set writes and what answers a get. Ids and description texts
// come from the kit's catalogue; the seven parameters that velmsdk5 answers
// and the camera simulator's have no text.

#include <array>
#include <cstdint>
#include <iterator>

#include "applets/common/FgCatalogue.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/ImagePath.h"
#include "applets/common/ImagePathRows.h"
#include "applets/common/LookupTable.h"
#include "applets/common/ParameterRows.h"
#include "applets/common/TriggerTiming.h"
#include "applets/ostrel/OstrelEnums.h"
#include "applets/ostrel/OstrelLimits.h"
#include "applets/ostrel/OstrelOperations.h"
#include "applets/ostrel/OstrelPortCache.h"
#include "applets/ostrel/OstrelTriggerSources.h"
#include "framework/AppletDefinition.h"

namespace velm::ostrel {

using kit::fgId;

inline constexpr FrameworkRevision revision = FrameworkRevision::later;

namespace rows {

using C = PortParameterCache;
using F = kit::Family;
using Row = kit::Parameter<Layer>;
using enum kit::ValueKind;
using limits::region;

// Accepted processing values; bounds included, and a NaN, which no bound
// refuses, gives a curve of zeros.
inline constexpr kit::Accepts processingOffset{.minReal = -1.0, .maxReal = 1.0};
inline constexpr kit::Accepts processingGain{.minReal = 0.0, .maxReal = 256.0};
inline constexpr kit::Accepts processingGamma{.minReal = -1000.0, .maxReal = 1000.0};

// The queue holds 2048 pulses; an event level needs room on both sides.
inline constexpr kit::Accepts queueEventLevel{.min = 2, .max = 2047};

inline constexpr Row written[] = {
    // Camera link, status and identity.
    kit::rows::timeout<Layer>(1000000),
    kit::rows::appletVersion<Layer>(revision),
    kit::rows::appletRevision<Layer>(revision),
    kit::rows::appletId<Layer>(),
    kit::rows::hapFile<Layer>(),
    kit::rows::dmaStatus<Layer>(),
    kit::rows::cameraStatus<Layer>(),
    kit::rows::camStatusExtended<Layer>(),
    kit::rows::answeredBySdk<Layer>("FG_TRANSFER_LEN"),
    kit::rows::answeredBySdk<Layer>("FG_NR_OF_PROCESSES"),
    kit::rows::answeredBySdk<Layer>("FG_NR_OF_DMAS"),
    kit::rows::answeredBySdk<Layer>("FG_NR_OF_CAMS"),
    kit::rows::answeredBySdk<Layer>("FG_DMA_PORT"),
    kit::rows::answeredBySdk<Layer>("FG_CAM_PORT"),
    kit::rows::answeredBySdk<Layer>("FG_APC_STOP_TIMEOUT"),
    kit::rows::cameraType<Layer>(cameraFormatEntries, 0),

    // Region of interest; the bounds of each side also follow the other side.
    kit::rows::regionWidth<Layer>(region, 1024, F::BufferXLength),
    kit::rows::regionHeight<Layer>(region, 1024, F::BufferYLength),
    kit::rows::regionXOffset<Layer>(region, 0, F::BufferXOffset),
    kit::rows::regionYOffset<Layer>(region, 0, F::BufferYOffset),
    kit::rows::fillLevel<Layer>(),
    kit::rows::overflow<Layer>(),

    // Output format: one format, stored without a write.
    kit::rows::outputFormat<Layer>(outputFormatEntries, 3),
    kit::rows::bitAlignment<Layer>(bitAlignmentEntries, 1),
    kit::rows::pixelDepth<Layer>(8),

    // Camera simulator.
    kit::rows::simulatorEnable<Layer>(imageSourceEntries),
    kit::rows::simulatorStart<Layer>(onOffEntries),
    kit::rows::simulatorWidth<Layer>(),
    kit::rows::simulatorHeight<Layer>(),
    kit::rows::simulatorLineGap<Layer>(),
    kit::rows::simulatorFrequency<Layer>(),
    kit::rows::simulatorAccuracy<Layer>(),
    kit::rows::simulatorRoll<Layer>(),
    kit::rows::simulatorActive<Layer>(),
    kit::rows::simulatorPassive<Layer>(),
    kit::rows::simulatorLineWidth<Layer>(),

    // Noise filter, lookup table and processing curve. The processing values
    // and the custom file take effect through the LUT type in force; every
    // set of the type applies it again, also an unchanged one.
    kit::rows::median<Layer>(onOffEntries, F::MedianOff),
    {.name = "FG_LUT_TYPE", .accepts = {.entries = lutTypeEntries}, .start = 3, .field = &C::lutType,
     .apply = &applyLutType, .succeeded = &lutAccessFollowsType},
    {.name = "FG_LUT_IMPLEMENTATION_TYPE", .accepts = {.entries = lutImplementationEntries}, .constant = 0},
    {.name = "FG_LUT_IN_BITS", .constant = 8},
    {.name = "FG_LUT_OUT_BITS", .constant = 8},
    {.name = "FG_LUT_VALUE", .kind = table, .setTable = &setLutValue, .getTable = &getLutValue},
    {.name = "FG_LUT_CUSTOM_FILE", .kind = text, .accepts = {.text = kit::checkSavedLutFileName},
     .textField = &C::lutCustomFile, .apply = &loadLutCustomFile, .getText = &getLutCustomFile},
    {.name = "FG_LUT_SAVE_FILE", .kind = text, .accepts = {.text = kit::checkLutFileName},
     .textField = &C::lutSaveFile, .apply = &saveLutFile, .getText = &getLutSaveFile},
    {.name = "FG_PROCESSING_OFFSET", .kind = real, .accepts = processingOffset, .startReal = 0.0,
     .realField = &C::processingOffset, .apply = &applyProcessingLut},
    {.name = "FG_PROCESSING_GAIN", .kind = real, .accepts = processingGain, .startReal = 1.0,
     .realField = &C::processingGain, .apply = &applyProcessingLut},
    {.name = "FG_PROCESSING_GAMMA", .kind = real, .accepts = processingGamma, .startReal = 1.0,
     .realField = &C::processingGamma, .apply = &applyProcessingLut},
    {.name = "FG_PROCESSING_INVERT", .accepts = {.entries = onOffEntries}, .start = 0, .field = &C::processingInvert,
     .apply = &applyProcessingLut},

    // Trigger mode and state; port 0 has no synchronized mode.
    {.name = "FG_AREATRIGGERMODE",
     .accepts = {.entries = areaTriggerModeEntries, .entriesOnPort = {areaTriggerModeEntriesPort0}}, .start = 1,
     .field = &C::areaTriggerMode, .setUInt32 = &setAreaTriggerMode},
    {.name = "FG_TRIGGERSTATE", .accepts = {.entries = triggerStateEntries}, .start = 2, .field = &C::triggerState,
     .setUInt32 = &setTriggerState},
    {.name = "FG_TRIGGER_FRAMESPERSECOND", .kind = real,
     .accepts = {.minReal = kit::minFrameRate, .maxReal = kit::maxFrameRate, .finite = true}, .startReal = 8.0,
     .realField = &C::triggerFramesPerSecond, .setReal = &setTriggerFramesPerSecond,
     .getReal = &getTriggerFramesPerSecond},
    {.name = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS", .accepts = {.entries = yesNoEntries},
     .getUInt32 = &getTriggerExceededPeriodLimits},
    {.name = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", .accepts = {.entries = applyEntries}, .start = 1,
     .field = &C::triggerExceededPeriodLimitsClear, .writes = F::ClearOverride, .map = kit::clearPulseOf},

    // Trigger input. The debounce is one design parameter for all ports: the
    // last write of any port is in force and every port reads it back.
    {.name = "FG_TRIGGERIN_DEBOUNCE", .kind = real,
     .accepts = {.minReal = kit::minDebounceMicroseconds, .maxReal = kit::maxDebounceMicroseconds, .finite = true},
     .startReal = 1.0, .realField = &C::triggerInDebounce, .writes = F::TriggerInputDebouncePeriod,
     .mapReal = kit::debounceSteps, .getReal = &getTriggerInDebounce},
    // One input status for the whole trigger block; only the DMA index differs.
    {.name = "FG_DIGIO_INPUT", .reads = F::TriggerInputStatus},
    {.name = "FG_TRIGGERIN_SRC", .accepts = {.entries = triggerInSourceEntries}, .start = 0, .field = &C::triggerInSrc,
     .writes = F::InputSelect},
    {.name = "FG_TRIGGERIN_POLARITY", .accepts = {.entries = polarityEntries}, .start = 0,
     .field = &C::triggerInPolarity, .writes = F::InputSelectPolarityInvert},
    {.name = "FG_TRIGGERIN_DOWNSCALE", .accepts = {.min = 1, .max = kit::maxInputDownscale}, .start = 1,
     .field = &C::triggerInDownscale, .writes = F::Downscale},
    {.name = "FG_TRIGGERIN_DOWNSCALE_PHASE", .accepts = {.max = 4294967294}, .start = 0,
     .field = &C::triggerInDownscalePhase, .writes = F::DownscaleSelectedPulse, .map = kit::selectedPulse},
    {.name = "FG_TRIGGERIN_BYPASS_SRC", .accepts = {.entries = triggerInSourceEntries}, .start = 0,
     .field = &C::triggerInBypassSrc, .writes = F::InputSelectBypassSelect},
    // The count is stored before the mode and state are checked; pulses
    // already sent stay sent.
    {.name = "FG_SENDSOFTWARETRIGGER", .accepts = {.min = 1}, .start = 1, .field = &C::sendSoftwareTrigger,
     .apply = &sendSoftwareTrigger},
    {.name = "FG_SOFTWARETRIGGER_IS_BUSY", .accepts = {.entries = busyEntries},
     .getUInt32 = &getSoftwareTriggerIsBusy},
    {.name = "FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL", .getUInt32 = &getSoftwareTriggerQueueFillLevel},
    // velmsdk5 writes the count straight into the caller's buffer.
    {.name = "FG_TRIGGERIN_STATS_PULSECOUNT", .reads = F::InputStatisticsPulses},
    {.name = "FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", .accepts = {.entries = applyEntries}, .start = 1,
     .field = &C::triggerInStatsPulseCountClear, .writes = F::InputStatisticsClearPulses, .map = kit::clearPulseOf},
    {.name = "FG_TRIGGERIN_STATS_FREQUENCY", .kind = real, .getReal = &getTriggerInStatsFrequency},
    {.name = "FG_TRIGGERIN_STATS_MINFREQUENCY", .kind = real, .getReal = &getTriggerInStatsMinFrequency},
    {.name = "FG_TRIGGERIN_STATS_MAXFREQUENCY", .kind = real, .getReal = &getTriggerInStatsMaxFrequency},
    {.name = "FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", .accepts = {.entries = applyEntries}, .start = 1,
     .field = &C::triggerInStatsMinMaxFrequencyClear, .apply = &toggleMinMaxFrequencyClear},
    {.name = "FG_TRIGGER_MULTIPLY_PULSES", .accepts = {.min = 1, .max = 65535}, .start = 1,
     .field = &C::triggerMultiplyPulses, .setUInt32 = &setTriggerMultiplyPulses},
    {.name = "FG_TRIGGERQUEUE_MODE", .accepts = {.entries = onOffEntries}, .start = 0, .field = &C::triggerQueueMode,
     .apply = &applyTriggerQueueMode},
    {.name = "FG_TRIGGERQUEUE_FILLLEVEL", .getUInt32 = &getTriggerQueueFillLevel},
    // The two levels are not compared with each other.
    {.name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD", .accepts = queueEventLevel, .start = 2047,
     .field = &C::triggerQueueFillLevelEventOnThreshold, .writes = F::HysteresisLevelOn},
    {.name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD", .accepts = queueEventLevel, .start = 2,
     .field = &C::triggerQueueFillLevelEventOffThreshold, .writes = F::HysteresisLevelOff},

    // Pulse form generators; times in microseconds, downscale phase + 1 to 7.
    {.name = "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", .accepts = {.min = 1, .max = kit::maxPulseFormDownscale},
     .start = 1, .field = &C::pulseGen0Downscale, .setUInt32 = &setPulseGenDownscale<0>},
    {.name = "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE", .accepts = {.max = kit::maxPulseFormDownscale - 1},
     .start = 0, .field = &C::pulseGen0DownscalePhase, .setUInt32 = &setPulseGenDownscalePhase<0>},
    {.name = "FG_TRIGGER_PULSEFORMGEN0_DELAY", .kind = real,
     .accepts = {.minReal = kit::minDelayMicroseconds, .maxReal = kit::maxDelayMicroseconds, .finite = true},
     .startReal = 0.0, .realField = &C::pulseGen0Delay, .setReal = &setPulseGenDelay<0>,
     .getReal = &getPulseGenDelay<0>},
    {.name = "FG_TRIGGER_PULSEFORMGEN0_WIDTH", .kind = real,
     .accepts = {.minReal = kit::minWidthMicroseconds, .maxReal = kit::maxWidthMicroseconds, .finite = true},
     .startReal = 4000.0, .realField = &C::pulseGen0Width, .setReal = &setPulseGenWidth<0>,
     .getReal = &getPulseGenWidth<0>},
    {.name = "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", .accepts = {.min = 1, .max = kit::maxPulseFormDownscale},
     .start = 1, .field = &C::pulseGen1Downscale, .setUInt32 = &setPulseGenDownscale<1>},
    {.name = "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", .accepts = {.max = kit::maxPulseFormDownscale - 1},
     .start = 0, .field = &C::pulseGen1DownscalePhase, .setUInt32 = &setPulseGenDownscalePhase<1>},
    {.name = "FG_TRIGGER_PULSEFORMGEN1_DELAY", .kind = real,
     .accepts = {.minReal = kit::minDelayMicroseconds, .maxReal = kit::maxDelayMicroseconds, .finite = true},
     .startReal = 0.0, .realField = &C::pulseGen1Delay, .setReal = &setPulseGenDelay<1>,
     .getReal = &getPulseGenDelay<1>},
    // Generator 0 starts 4000 µs wide, generator 1 4 µs.
    {.name = "FG_TRIGGER_PULSEFORMGEN1_WIDTH", .kind = real,
     .accepts = {.minReal = kit::minWidthMicroseconds, .maxReal = kit::maxWidthMicroseconds, .finite = true},
     .startReal = 4.0, .realField = &C::pulseGen1Width, .setReal = &setPulseGenWidth<1>,
     .getReal = &getPulseGenWidth<1>},

    // Trigger outputs.
    {.name = "FG_CAMERA_ACTION_COMMAND_SOURCE", .accepts = {.entries = triggerOutSourceEntries}, .start = 0,
     .field = &C::cameraActionCommandSource, .setUInt32 = &setCameraActionCommandSource},
    {.name = "FG_CAMERA_ACTION_COMMAND_PENDING_COUNT", .reads = F::ActionCommandPendingCount},
    {.name = "FG_TRIGGEROUT_SELECT0", .accepts = {.entries = triggerOutSourceEntries}, .start = 6,
     .field = &C::triggerOutSelect0, .setUInt32 = &setTriggerOutSelect0},
    {.name = "FG_TRIGGEROUT_SELECT1", .accepts = {.entries = triggerOutSourceEntries}, .start = 7,
     .field = &C::triggerOutSelect1, .setUInt32 = &setTriggerOutSelect1},
    {.name = "FG_TRIGGEROUT_STATS_SOURCE", .accepts = {.entries = pulseGeneratorEntries}, .start = 0,
     .field = &C::triggerOutStatsSource, .writes = F::OutputStatisticsSelect},
    {.name = "FG_TRIGGEROUT_STATS_PULSECOUNT", .reads = F::OutputStatisticsPulses},
    {.name = "FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", .accepts = {.entries = applyEntries}, .start = 1,
     .field = &C::triggerOutStatsPulseCountClear, .writes = F::OutputStatisticsClearPulses, .map = kit::clearPulseOf},
    {.name = "FG_MISSING_CAMERA_FRAME_RESPONSE", .accepts = {.entries = yesNoEntries},
     .getUInt32 = &getMissingCameraFrameResponse},
    {.name = "FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", .accepts = {.entries = applyEntries}, .start = 1,
     .field = &C::missingCameraFrameResponseClear, .writes = F::ClearMissingFrame, .map = kit::clearPulseOf},
    {.name = "FG_TRIGGER_OUTPUT_EVENT_SELECT", .accepts = {.entries = pulseGeneratorEntries}, .start = 0,
     .field = &C::triggerOutputEventSelect, .writes = F::OutputEventSelect},
    {.name = "FG_DIGIO_OUTPUT", .accepts = {.max = outputs::digitalOutputMaximum}, .start = 3,
     .field = &C::digitalOutput, .apply = &applyDigitalOutput},
};

}  // namespace rows

inline constexpr auto parameterRows = kit::catalogued<Layer>(rows::written, limits::rules);
inline constexpr auto parameterTable = kit::registryOf(parameterRows);

static_assert(std::size(parameterRows) == 93);
static_assert(kit::isWellFormedRows<Layer>(parameterRows));
static_assert(kit::isWellFormedParameterTable(parameterTable));
static_assert(kit::everyFormatHasAPixelSize(cameraFormatEntries, kit::monoPixelSizes));

}  // namespace velm::ostrel
