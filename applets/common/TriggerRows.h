#pragma once

// The parameter rows of the trigger system, written once for every applet
// that has one: an applet places them in its own index order with its own
// enumeration tables and its TriggerSystem (the same object its AppletData
// names as `trigger`). Each row keeps its value in the port's TriggerCache,
// which the applet's cache has as its base; the operations run for the port
// over the applet's trigger system (TriggerSystem.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "applets/common/DependentLimits.h"
#include "applets/common/EnumTables.h"
#include "applets/common/FgCatalogue.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/ImagePath.h"
#include "applets/common/ImagePathEnums.h"
#include "applets/common/ParameterRows.h"
#include "applets/common/TriggerControl.h"
#include "applets/common/TriggerEnums.h"
#include "applets/common/TriggerSystem.h"
#include "applets/common/TriggerTiming.h"
#include "framework/StartUpReport.h"
#include "velm/errors.h"

namespace velm::kit {

// The trigger operations' view of a layer's port.
template <typename Layer>
TriggerPort triggerPort(Layer& layer, std::int32_t port) {
  return {.cache = layer.cache(port),
          .design = layer.hardware(),
          .nodes = layer.nodes(),
          .system = *layer.data().trigger,
          .port = port};
}

// Start-up: port by port, outputs off, queue held cleared and stored sources
// written. A port whose preparation fails is left as far as it got, and the
// later ports are still prepared; the write the board refused is noted in
// the report.
template <typename Layer>
void initTriggerOutputs(Layer& layer, StartUpReport& report) {
  for (std::int32_t port = 0; port < layer.portCount(); ++port) {
    layer.hardware().forgetRefusals();
    try {
      prepareTriggerOutputs(triggerPort(layer, port));
    } catch (...) {
    }
    const DesignAccess::Refusal& refusal = layer.hardware().firstRefusalSinceForgotten();
    if (refusal.status != FGE_OK) {
      report.failed(refusal.name, port, refusal.status);
    }
  }
}

// A phase is below its downscale: a downscale of 0 (only a configuration file
// can leave one) admits no phase. The downscale side never wraps either (see
// downscaleMinimum).
constexpr LimitValue phaseMaximumBound(std::uint32_t downscale) {
  return downscale == 0 ? LimitValue{} : LimitValue{phaseMaximum(downscale)};
}

namespace detail {

inline constexpr const char* generatorDownscaleMinimumNames[maxPulseFormGenerators] = {
    "updatePulseFormGen0DownscaleMinimum", "updatePulseFormGen1DownscaleMinimum", "updatePulseFormGen2DownscaleMinimum",
    "updatePulseFormGen3DownscaleMinimum"};
inline constexpr const char* generatorPhaseMaximumNames[maxPulseFormGenerators] = {
    "updatePulseFormGen0PhaseMaximum", "updatePulseFormGen1PhaseMaximum", "updatePulseFormGen2PhaseMaximum",
    "updatePulseFormGen3PhaseMaximum"};

template <typename Cache, std::size_t Generator>
LimitValue generatorDownscaleMinimum(const Cache& cache) {
  return downscaleMinimum(cache.*pulseFormGeneratorPlaces[Generator].phase);
}
template <typename Cache, std::size_t Generator>
LimitValue generatorPhaseMaximum(const Cache& cache) {
  return phaseMaximumBound(cache.*pulseFormGeneratorPlaces[Generator].downscale);
}

template <typename Cache>
constexpr std::array<LimitRule<Cache>, 3> inputLimitRules() {
  return {{
      {.name = "updateTriggerInDownscaleMinimum",
       .boundingId = fgId("FG_TRIGGERIN_DOWNSCALE_PHASE"),
       .boundedId = fgId("FG_TRIGGERIN_DOWNSCALE"),
       .side = LimitSide::minimum,
       .limit = [](const Cache& c) -> LimitValue { return downscaleMinimum(c.triggerInDownscalePhase); }},
      {.name = "updateTriggerInDownscalePhaseMaximum",
       .boundingId = fgId("FG_TRIGGERIN_DOWNSCALE"),
       .boundedId = fgId("FG_TRIGGERIN_DOWNSCALE_PHASE"),
       .side = LimitSide::maximum,
       .limit = [](const Cache& c) { return phaseMaximumBound(c.triggerInDownscale); }},
      {.name = "updateSendSoftwareTriggerMaximum",
       .boundingId = fgId("FG_TRIGGERQUEUE_MODE"),
       .boundedId = fgId("FG_SENDSOFTWARETRIGGER"),
       .side = LimitSide::maximum,
       .limit = [](const Cache& c) -> LimitValue { return sendSoftwareTriggerMaximum(c.triggerQueueMode); }},
  }};
}

}  // namespace detail

// The trigger system's dependent limits, in this order: the input's downscale
// and phase bound each other, the queue switch bounds the software trigger's
// count, then each generator's downscale and phase bound each other.
template <typename Cache, std::size_t GeneratorCount>
constexpr std::array<LimitRule<Cache>, 3 + 2 * GeneratorCount> triggerLimitRules() {
  static_assert(GeneratorCount >= 1 && GeneratorCount <= maxPulseFormGenerators);
  std::array<LimitRule<Cache>, 3 + 2 * GeneratorCount> rules{};
  std::size_t at = 0;
  for (const LimitRule<Cache>& rule : detail::inputLimitRules<Cache>()) {
    rules[at++] = rule;
  }
  const auto addGenerator = [&](auto generator) {
    constexpr std::size_t g = decltype(generator)::value;
    const PulseFormGeneratorDefinition& definition = pulseFormGeneratorPlaces[g].definition;
    rules[at++] = {.name = detail::generatorDownscaleMinimumNames[g],
                   .boundingId = definition.phaseId,
                   .boundedId = definition.downscaleId,
                   .side = LimitSide::minimum,
                   .limit = &detail::generatorDownscaleMinimum<Cache, g>};
    rules[at++] = {.name = detail::generatorPhaseMaximumNames[g],
                   .boundingId = definition.downscaleId,
                   .boundedId = definition.phaseId,
                   .side = LimitSide::maximum,
                   .limit = &detail::generatorPhaseMaximum<Cache, g>};
  };
  [&]<std::size_t... Generator>(std::index_sequence<Generator...>) {
    (addGenerator(std::integral_constant<std::size_t, Generator>{}), ...);
  }
  (std::make_index_sequence<GeneratorCount>{});
  return rules;
}

namespace detail {

// The row operations: each builds the port's trigger view and runs the
// kit's operation; `At` is a generator's number or a source's place. An
// operation that acts on the port's stored values only gets none of the
// set's own.
template <typename Layer, typename Value, void (*Operation)(const TriggerPort&)>
void onTriggerPort(Layer& layer, std::int32_t port, Value, Value, WriteSequence&) {
  Operation(triggerPort(layer, port));
}
template <typename Layer, typename Value, void (*Operation)(const TriggerPort&, Value*)>
void getFromTriggerPort(Layer& layer, std::int32_t port, Value* out) {
  Operation(triggerPort(layer, port), out);
}
template <typename Layer, typename Value, void (*Operation)(const TriggerPort&, Value, Value, WriteSequence&)>
void setOnTriggerPort(Layer& layer, std::int32_t port, Value value, Value old, WriteSequence& writes) {
  Operation(triggerPort(layer, port), value, old, writes);
}
template <typename Layer, typename Index, typename Value,
          void (*Operation)(const TriggerPort&, Index, Value, Value, WriteSequence&), Index At>
void setOnTriggerPortAt(Layer& layer, std::int32_t port, Value value, Value old, WriteSequence& writes) {
  Operation(triggerPort(layer, port), At, value, old, writes);
}
template <typename Layer, typename Value, void (*Operation)(const TriggerPort&, std::uint32_t, Value*),
          std::uint32_t At>
void getFromTriggerPortAt(Layer& layer, std::int32_t port, Value* out) {
  Operation(triggerPort(layer, port), At, out);
}

inline constexpr const char* generatorNames[maxPulseFormGenerators][4] = {
    {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE", "FG_TRIGGER_PULSEFORMGEN0_DELAY",
     "FG_TRIGGER_PULSEFORMGEN0_WIDTH"},
    {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", "FG_TRIGGER_PULSEFORMGEN1_DELAY",
     "FG_TRIGGER_PULSEFORMGEN1_WIDTH"},
    {"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE", "FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE", "FG_TRIGGER_PULSEFORMGEN2_DELAY",
     "FG_TRIGGER_PULSEFORMGEN2_WIDTH"},
    {"FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE", "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE", "FG_TRIGGER_PULSEFORMGEN3_DELAY",
     "FG_TRIGGER_PULSEFORMGEN3_WIDTH"},
};
inline constexpr const char* outputSelectNames[maxTriggerOutputs] = {"FG_TRIGGEROUT_SELECT0", "FG_TRIGGEROUT_SELECT1",
                                                                     "FG_TRIGGEROUT_SELECT2", "FG_TRIGGEROUT_SELECT3"};

template <typename Layer, std::uint32_t Generator>
double widthFromFile(Layer&, std::int32_t, double microseconds) {
  return widthOfReadBack(pulseFormGeneratorPlaces[Generator].definition, microseconds);
}

template <typename Layer, std::uint32_t Generator>
constexpr std::array<Parameter<Layer>, 4> pulseFormGeneratorRows() {
  const PulseFormGeneratorPlace& place = pulseFormGeneratorPlaces[Generator];
  const char* const* names = generatorNames[Generator];
  return {{
      {.name = names[0],
       .accepts = {.min = 1, .max = maxPulseFormDownscale},
       .start = 1,
       .field = place.downscale,
       .setUInt32 = &setOnTriggerPortAt<Layer, std::uint32_t, std::uint32_t, &setPulseGenDownscale, Generator>},
      {.name = names[1],
       .accepts = {.max = maxPulseFormDownscale - 1},
       .start = 0,
       .field = place.phase,
       .setUInt32 = &setOnTriggerPortAt<Layer, std::uint32_t, std::uint32_t, &setPulseGenDownscalePhase, Generator>},
      {.name = names[2],
       .kind = ValueKind::real,
       .accepts = {.minReal = minDelayMicroseconds, .maxReal = maxDelayMicroseconds, .finite = true},
       .startReal = 0.0,
       .realField = place.delay,
       .setReal = &setOnTriggerPortAt<Layer, std::uint32_t, double, &setPulseGenDelay, Generator>,
       .getReal = &getFromTriggerPortAt<Layer, double, &getPulseGenDelay, Generator>},
      {.name = names[3],
       .kind = ValueKind::real,
       .accepts = {.minReal = minWidthMicroseconds, .maxReal = maxWidthMicroseconds, .finite = true},
       .startReal = Generator == 0 ? 4000.0 : 4.0,
       .realField = place.width,
       .setReal = &setOnTriggerPortAt<Layer, std::uint32_t, double, &setPulseGenWidth, Generator>,
       .getReal = &getFromTriggerPortAt<Layer, double, &getPulseGenWidth, Generator>,
       .fromFile = &widthFromFile<Layer, Generator>},
  }};
}

template <typename Layer, std::size_t Output>
constexpr Parameter<Layer> triggerOutSelectRow(const TriggerSystem& system, std::uint32_t start) {
  return {.name = outputSelectNames[Output],
          .accepts = {.entries = system.outputSources},
          .start = start,
          .field = triggerSourcePlaces[triggerOutputPlace(Output)].source,
          .setUInt32 =
              &setOnTriggerPortAt<Layer, std::size_t, std::uint32_t, &setTriggerSource, triggerOutputPlace(Output)>};
}
// A clear command: FG_APPLY is kept, one clearing pulse is written whatever
// was set.
template <typename Layer>
constexpr Parameter<Layer> clearCommand(const char* name, EnumTable apply, std::uint32_t Layer::Cache::*field,
                                        Family clear) {
  return {
      .name = name, .accepts = {.entries = apply}, .start = 1, .field = field, .writes = clear, .map = clearPulseOf};
}
// One of the applet's choices, starting at the first, written as it stands.
template <typename Layer>
constexpr Parameter<Layer> writtenChoice(const char* name, EnumTable choices, std::uint32_t Layer::Cache::*field,
                                         Family target) {
  return {.name = name, .accepts = {.entries = choices}, .start = 0, .field = field, .writes = target};
}

}  // namespace detail

namespace rows {

// --- Mode, state and frame rate ----------------------------------------------

// FG_AREATRIGGERMODE: the ports that may run synchronized accept that mode
// too. A set runs the transition from the old mode.
template <typename Layer>
constexpr Parameter<Layer> areaTriggerMode(const TriggerSystem& system, EnumTable withSynchronized,
                                           EnumTable withoutSynchronized) {
  Accepts accepts{.entries = withSynchronized};
  for (std::int32_t port = 0; port < maxHardwarePorts; ++port) {
    if (!system.runsSynchronized(port)) {
      accepts.entriesOnPort[static_cast<std::size_t>(port)] = withoutSynchronized;
    }
  }
  return {.name = "FG_AREATRIGGERMODE",
          .accepts = accepts,
          .start = ATM_GENERATOR,
          .field = &Layer::Cache::areaTriggerMode,
          .setUInt32 = &detail::setOnTriggerPort<Layer, std::uint32_t, &setAreaTriggerMode>};
}
template <typename Layer>
constexpr Parameter<Layer> triggerState(EnumTable states) {
  return {.name = "FG_TRIGGERSTATE",
          .accepts = {.entries = states},
          .start = TS_SYNC_STOP,
          .field = &Layer::Cache::triggerState,
          .setUInt32 = &detail::setOnTriggerPort<Layer, std::uint32_t, &setTriggerState>};
}
// In Hz, checked against every generator of the port; read back as the
// trigger block runs it.
template <typename Layer>
constexpr Parameter<Layer> triggerFramesPerSecond() {
  return {.name = "FG_TRIGGER_FRAMESPERSECOND",
          .kind = ValueKind::real,
          .accepts = {.minReal = minFrameRate, .maxReal = maxFrameRate, .finite = true},
          .startReal = 8.0,
          .realField = &Layer::Cache::triggerFramesPerSecond,
          .setReal = &detail::setOnTriggerPort<Layer, double, &setTriggerFramesPerSecond>,
          .getReal = &detail::getFromTriggerPort<Layer, double, &getTriggerFramesPerSecond>};
}
template <typename Layer>
constexpr Parameter<Layer> triggerExceededPeriodLimits(EnumTable yesNo) {
  return {.name = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS",
          .accepts = {.entries = yesNo},
          .getUInt32 = &detail::getFromTriggerPort<Layer, std::uint32_t, &getTriggerExceededPeriodLimits>};
}
template <typename Layer>
constexpr Parameter<Layer> triggerExceededPeriodLimitsClear(EnumTable apply) {
  return detail::clearCommand<Layer>("FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", apply,
                                     &Layer::Cache::triggerExceededPeriodLimitsClear, Family::ClearOverride);
}

// --- Trigger input -------------------------------------------------------------

// One design parameter for all ports: the last write of any port is in force
// and every port reads it back.
template <typename Layer>
constexpr Parameter<Layer> triggerInDebounce() {
  return {.name = "FG_TRIGGERIN_DEBOUNCE",
          .kind = ValueKind::real,
          .accepts = {.minReal = minDebounceMicroseconds, .maxReal = maxDebounceMicroseconds, .finite = true},
          .startReal = 1.0,
          .realField = &Layer::Cache::triggerInDebounce,
          .writes = Family::TriggerInputDebouncePeriod,
          .mapReal = debounceSteps,
          .getReal = &detail::getFromTriggerPort<Layer, double, &getTriggerInDebounce>};
}
// One input status for the whole trigger block; only the DMA index differs.
template <typename Layer>
constexpr Parameter<Layer> digitalInput() {
  return {.name = "FG_DIGIO_INPUT", .reads = Family::TriggerInputStatus};
}
template <typename Layer>
constexpr Parameter<Layer> triggerInSource(EnumTable sources) {
  return detail::writtenChoice<Layer>("FG_TRIGGERIN_SRC", sources, &Layer::Cache::triggerInSrc, Family::InputSelect);
}
template <typename Layer>
constexpr Parameter<Layer> triggerInPolarity(EnumTable polarities) {
  return detail::writtenChoice<Layer>("FG_TRIGGERIN_POLARITY", polarities, &Layer::Cache::triggerInPolarity,
                                      Family::InputSelectPolarityInvert);
}
// From phase + 1 (a limit rule) to the applet's maximum.
template <typename Layer>
constexpr Parameter<Layer> triggerInDownscale(const TriggerSystem& system) {
  return {.name = "FG_TRIGGERIN_DOWNSCALE",
          .accepts = {.min = 1, .max = system.inputDownscaleMaximum},
          .start = 1,
          .field = &Layer::Cache::triggerInDownscale,
          .writes = Family::Downscale};
}
template <typename Layer>
constexpr Parameter<Layer> triggerInDownscalePhase() {
  return {.name = "FG_TRIGGERIN_DOWNSCALE_PHASE",
          .accepts = {.max = 4294967294},
          .start = 0,
          .field = &Layer::Cache::triggerInDownscalePhase,
          .writes = Family::DownscaleSelectedPulse,
          .map = selectedPulse};
}
template <typename Layer>
constexpr Parameter<Layer> triggerInBypassSource(EnumTable sources) {
  return detail::writtenChoice<Layer>("FG_TRIGGERIN_BYPASS_SRC", sources, &Layer::Cache::triggerInBypassSrc,
                                      Family::InputSelectBypassSelect);
}
// The count is stored before the mode and state are checked; pulses already
// sent stay sent.
template <typename Layer>
constexpr Parameter<Layer> sendSoftwareTrigger() {
  return {.name = "FG_SENDSOFTWARETRIGGER",
          .accepts = {.min = 1},
          .start = 1,
          .field = &Layer::Cache::sendSoftwareTrigger,
          .setUInt32 = &detail::onTriggerPort<Layer, std::uint32_t, &kit::sendSoftwareTrigger>};
}
template <typename Layer>
constexpr Parameter<Layer> softwareTriggerIsBusy(EnumTable busy) {
  return {.name = "FG_SOFTWARETRIGGER_IS_BUSY",
          .accepts = {.entries = busy},
          .getUInt32 = &detail::getFromTriggerPort<Layer, std::uint32_t, &getSoftwareTriggerIsBusy>};
}
template <typename Layer>
constexpr Parameter<Layer> softwareTriggerQueueFillLevel() {
  return {.name = "FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL",
          .getUInt32 = &detail::getFromTriggerPort<Layer, std::uint32_t, &getSoftwareTriggerQueueFillLevel>};
}
// velmsdk5 writes the count straight into the caller's buffer.
template <typename Layer>
constexpr Parameter<Layer> triggerInPulseCount() {
  return {.name = "FG_TRIGGERIN_STATS_PULSECOUNT", .reads = Family::InputStatisticsPulses};
}
template <typename Layer>
constexpr Parameter<Layer> triggerInPulseCountClear(EnumTable apply) {
  return detail::clearCommand<Layer>("FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", apply,
                                     &Layer::Cache::triggerInStatsPulseCountClear, Family::InputStatisticsClearPulses);
}
template <typename Layer>
constexpr Parameter<Layer> triggerInFrequency() {
  return {.name = "FG_TRIGGERIN_STATS_FREQUENCY",
          .kind = ValueKind::real,
          .getReal = &detail::getFromTriggerPort<Layer, double, &getTriggerInStatsFrequency>};
}
template <typename Layer>
constexpr Parameter<Layer> triggerInMinFrequency() {
  return {.name = "FG_TRIGGERIN_STATS_MINFREQUENCY",
          .kind = ValueKind::real,
          .getReal = &detail::getFromTriggerPort<Layer, double, &getTriggerInStatsMinFrequency>};
}
template <typename Layer>
constexpr Parameter<Layer> triggerInMaxFrequency() {
  return {.name = "FG_TRIGGERIN_STATS_MAXFREQUENCY",
          .kind = ValueKind::real,
          .getReal = &detail::getFromTriggerPort<Layer, double, &getTriggerInStatsMaxFrequency>};
}
template <typename Layer>
constexpr Parameter<Layer> triggerInMinMaxFrequencyClear(EnumTable apply) {
  return {.name = "FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR",
          .accepts = {.entries = apply},
          .start = 1,
          .field = &Layer::Cache::triggerInStatsMinMaxFrequencyClear,
          .setUInt32 = &detail::onTriggerPort<Layer, std::uint32_t, &toggleMinMaxFrequencyClear>};
}
template <typename Layer>
constexpr Parameter<Layer> triggerMultiplyPulses() {
  return {.name = "FG_TRIGGER_MULTIPLY_PULSES",
          .accepts = {.min = 1, .max = 65535},
          .start = 1,
          .field = &Layer::Cache::triggerMultiplyPulses,
          .setUInt32 = &detail::setOnTriggerPort<Layer, std::uint32_t, &setTriggerMultiplyPulses>};
}
template <typename Layer>
constexpr Parameter<Layer> triggerQueueMode(EnumTable onOff) {
  return {.name = "FG_TRIGGERQUEUE_MODE",
          .accepts = {.entries = onOff},
          .start = triggerQueueOff,
          .field = &Layer::Cache::triggerQueueMode,
          .setUInt32 = &detail::onTriggerPort<Layer, std::uint32_t, &applyTriggerQueueMode>};
}
template <typename Layer>
constexpr Parameter<Layer> triggerQueueFillLevel() {
  return {.name = "FG_TRIGGERQUEUE_FILLLEVEL",
          .getUInt32 = &detail::getFromTriggerPort<Layer, std::uint32_t, &getTriggerQueueFillLevel>};
}
// The queue holds 2048 pulses; an event level needs room on both sides. The
// two levels are not compared with each other.
template <typename Layer>
constexpr Parameter<Layer> triggerQueueEventOnThreshold() {
  return {.name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD",
          .accepts = {.min = 2, .max = 2047},
          .start = 2047,
          .field = &Layer::Cache::triggerQueueFillLevelEventOnThreshold,
          .writes = Family::HysteresisLevelOn};
}
template <typename Layer>
constexpr Parameter<Layer> triggerQueueEventOffThreshold() {
  return {.name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD",
          .accepts = {.min = 2, .max = 2047},
          .start = 2,
          .field = &Layer::Cache::triggerQueueFillLevelEventOffThreshold,
          .writes = Family::HysteresisLevelOff};
}

// --- Pulse form generators -------------------------------------------------------

// Generator g's four rows, ids 300216 + 4g to 300219 + 4g: downscale (phase +
// 1 to 7), phase, delay and width in microseconds. Every generator starts at
// downscale 1, phase 0 and no delay; generator 0 starts 4000 µs wide, the
// others 4 µs. The delay and width read back as the hardware runs them.
template <typename Layer>
constexpr std::array<Parameter<Layer>, 4> pulseFormGenerator(std::uint32_t generator) {
  switch (generator) {
    case 0:
      return detail::pulseFormGeneratorRows<Layer, 0>();
    case 1:
      return detail::pulseFormGeneratorRows<Layer, 1>();
    case 2:
      return detail::pulseFormGeneratorRows<Layer, 2>();
    case 3:
      return detail::pulseFormGeneratorRows<Layer, 3>();
    default:
      // Reached only while a table is compiled: it fails to compile.
      throw "a port has pulse form generators 0 to 3";
  }
}

// --- Outputs ---------------------------------------------------------------------

// The camera's action command and output n take one of the applet's source
// codes; in TS_ASYNC_STOP a code is only stored, and written when the port
// becomes active again.
template <typename Layer>
constexpr Parameter<Layer> cameraActionCommandSource(const TriggerSystem& system) {
  return {
      .name = "FG_CAMERA_ACTION_COMMAND_SOURCE",
      .accepts = {.entries = system.outputSources},
      .start = 0,
      .field = &Layer::Cache::cameraActionCommandSource,
      .setUInt32 =
          &detail::setOnTriggerPortAt<Layer, std::size_t, std::uint32_t, &setTriggerSource, actionCommandSourcePlace>};
}
template <typename Layer>
constexpr Parameter<Layer> actionCommandPendingCount() {
  return {.name = "FG_CAMERA_ACTION_COMMAND_PENDING_COUNT", .reads = Family::ActionCommandPendingCount};
}
template <typename Layer>
constexpr Parameter<Layer> triggerOutSelect(const TriggerSystem& system, std::uint32_t output, std::uint32_t start) {
  switch (output) {
    case 0:
      return detail::triggerOutSelectRow<Layer, 0>(system, start);
    case 1:
      return detail::triggerOutSelectRow<Layer, 1>(system, start);
    case 2:
      return detail::triggerOutSelectRow<Layer, 2>(system, start);
    case 3:
      return detail::triggerOutSelectRow<Layer, 3>(system, start);
    default:
      // Reached only while a table is compiled: it fails to compile.
      throw "a port has outputs 0 to 3";
  }
}
template <typename Layer>
constexpr Parameter<Layer> triggerOutStatsSource(EnumTable generators) {
  return detail::writtenChoice<Layer>("FG_TRIGGEROUT_STATS_SOURCE", generators, &Layer::Cache::triggerOutStatsSource,
                                      Family::OutputStatisticsSelect);
}
template <typename Layer>
constexpr Parameter<Layer> triggerOutPulseCount() {
  return {.name = "FG_TRIGGEROUT_STATS_PULSECOUNT", .reads = Family::OutputStatisticsPulses};
}
template <typename Layer>
constexpr Parameter<Layer> triggerOutPulseCountClear(EnumTable apply) {
  return detail::clearCommand<Layer>("FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", apply,
                                     &Layer::Cache::triggerOutStatsPulseCountClear,
                                     Family::OutputStatisticsClearPulses);
}
template <typename Layer>
constexpr Parameter<Layer> missingCameraFrameResponse(EnumTable yesNo) {
  return {.name = "FG_MISSING_CAMERA_FRAME_RESPONSE",
          .accepts = {.entries = yesNo},
          .getUInt32 = &detail::getFromTriggerPort<Layer, std::uint32_t, &getMissingCameraFrameResponse>};
}
template <typename Layer>
constexpr Parameter<Layer> missingCameraFrameResponseClear(EnumTable apply) {
  return detail::clearCommand<Layer>("FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", apply,
                                     &Layer::Cache::missingCameraFrameResponseClear, Family::ClearMissingFrame);
}
template <typename Layer>
constexpr Parameter<Layer> triggerOutputEventSelect(EnumTable generators) {
  return detail::writtenChoice<Layer>("FG_TRIGGER_OUTPUT_EVENT_SELECT", generators,
                                      &Layer::Cache::triggerOutputEventSelect, Family::OutputEventSelect);
}
// The board's legacy digital output: one bit per line of the applet's
// trigger system, each line held at the constant level of that polarity.
template <typename Layer>
constexpr Parameter<Layer> digitalOutput(const TriggerSystem& system, std::uint32_t start) {
  return {.name = "FG_DIGIO_OUTPUT",
          .accepts = {.max = system.digitalOutputMaximum()},
          .start = start,
          .field = &Layer::Cache::digitalOutput,
          .setUInt32 = &detail::onTriggerPort<Layer, std::uint32_t, &applyDigitalOutput>};
}

// --- Groups in the order every trigger applet lists them -------------------------

// The enumeration tables the groups below take.
struct TriggerEntries {
  EnumTable modes;
  EnumTable modesWithoutSynchronized;
  EnumTable states;
  EnumTable yesNo;
  EnumTable apply;
  EnumTable inputSources;
  EnumTable polarities;
  EnumTable busy;
  EnumTable onOff;
  EnumTable generators;
};

// The kit's tables (TriggerEnums.h, ImagePathEnums.h) with a trigger
// system's own generators.
constexpr TriggerEntries triggerEntries(EnumTable generators) {
  return {.modes = areaTriggerModes,
          .modesWithoutSynchronized = areaTriggerModesWithoutSynchronized,
          .states = triggerStates,
          .yesNo = yesNo,
          .apply = applyCommand,
          .inputSources = triggerInputSources,
          .polarities = triggerInputPolarities,
          .busy = softwareTriggerBusy,
          .onOff = onOff,
          .generators = generators};
}

// Mode, state, frame rate and the exceeded period limits.
template <typename Layer>
constexpr std::array<Parameter<Layer>, 5> triggerModeGroup(const TriggerSystem& system, const TriggerEntries& e) {
  return {{areaTriggerMode<Layer>(system, e.modes, e.modesWithoutSynchronized), triggerState<Layer>(e.states),
           triggerFramesPerSecond<Layer>(), triggerExceededPeriodLimits<Layer>(e.yesNo),
           triggerExceededPeriodLimitsClear<Layer>(e.apply)}};
}

// The trigger input from its debounce to the queue's event levels.
template <typename Layer>
constexpr std::array<Parameter<Layer>, 21> triggerInputGroup(const TriggerSystem& system, const TriggerEntries& e) {
  return {{triggerInDebounce<Layer>(),
           digitalInput<Layer>(),
           triggerInSource<Layer>(e.inputSources),
           triggerInPolarity<Layer>(e.polarities),
           triggerInDownscale<Layer>(system),
           triggerInDownscalePhase<Layer>(),
           triggerInBypassSource<Layer>(e.inputSources),
           sendSoftwareTrigger<Layer>(),
           softwareTriggerIsBusy<Layer>(e.busy),
           softwareTriggerQueueFillLevel<Layer>(),
           triggerInPulseCount<Layer>(),
           triggerInPulseCountClear<Layer>(e.apply),
           triggerInFrequency<Layer>(),
           triggerInMinFrequency<Layer>(),
           triggerInMaxFrequency<Layer>(),
           triggerInMinMaxFrequencyClear<Layer>(e.apply),
           triggerMultiplyPulses<Layer>(),
           triggerQueueMode<Layer>(e.onOff),
           triggerQueueFillLevel<Layer>(),
           triggerQueueEventOnThreshold<Layer>(),
           triggerQueueEventOffThreshold<Layer>()}};
}

// The camera trigger's source and pending commands.
template <typename Layer>
constexpr std::array<Parameter<Layer>, 2> actionCommandGroup(const TriggerSystem& system) {
  return {{cameraActionCommandSource<Layer>(system), actionCommandPendingCount<Layer>()}};
}

// The outputs' statistics, missing frames and the event's generator.
template <typename Layer>
constexpr std::array<Parameter<Layer>, 6> triggerOutputStatisticsGroup(const TriggerEntries& e) {
  return {{triggerOutStatsSource<Layer>(e.generators), triggerOutPulseCount<Layer>(),
           triggerOutPulseCountClear<Layer>(e.apply), missingCameraFrameResponse<Layer>(e.yesNo),
           missingCameraFrameResponseClear<Layer>(e.apply), triggerOutputEventSelect<Layer>(e.generators)}};
}

}  // namespace rows

}  // namespace velm::kit
