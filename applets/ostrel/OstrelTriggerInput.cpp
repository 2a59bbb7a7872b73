// Trigger input of an Ostrel port: source, polarity, bypass, debounce,
// downscale and phase, the input statistics and their clear commands, the
// sequencer's pulse multiplication and the queue fill-level event levels.

#include <cstdint>

#include "applets/common/EnumTables.h"
#include "applets/common/PortSetter.h"
#include "applets/common/TriggerTiming.h"
#include "applets/ostrel/OstrelEnums.h"
#include "applets/ostrel/OstrelHardware.h"
#include "applets/ostrel/OstrelParameters.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::ostrel {

namespace {

using kit::firstRefusal;

constexpr std::uint32_t multiplyPulsesMinimum = 1;
constexpr std::uint32_t multiplyPulsesMaximum = 65535;
// The queue holds 2048 pulses; an event level needs room on both sides.
constexpr std::uint32_t fillLevelEventMinimum = 2;
constexpr std::uint32_t fillLevelEventMaximum = 2047;
// What a clear command writes to its Mode parameter: one reset pulse.
constexpr std::uint32_t resetPulse = 2;

bool inTable(kit::EnumTable table, std::uint32_t value) {
  return kit::enumTableHasValue(table, static_cast<std::int32_t>(value));
}

bool inRange(std::uint32_t value, std::uint32_t minimum, std::uint32_t maximum) {
  return value >= minimum && value <= maximum;
}

}  // namespace

// One design parameter serves every port: the last write of any port is in
// force, while each port's cache keeps what was set on it.
void HardwareLayer::setTriggerInDebounce(std::int32_t port, double microseconds, bool throwOnError) {
  setField(port, fgId("FG_TRIGGERIN_DEBOUNCE"), &Cache::triggerInDebounce, microseconds,
           kit::checkDebounceRange(microseconds), throwOnError,
           [&] { design.write(kit::Family::TriggerInputDebouncePeriod, port, kit::debounceSteps(microseconds)); });
}

void HardwareLayer::getTriggerInDebounce(std::int32_t port, double* out) {
  refuseNull(out);
  std::uint32_t steps = 0;
  design.read(kit::Family::TriggerInputDebouncePeriod, port, steps);
  *out = kit::debounceMicroseconds(steps);
}

void HardwareLayer::setTriggerInSrc(std::int32_t port, std::uint32_t value, bool throwOnError) {
  setField(port, fgId("FG_TRIGGERIN_SRC"), &Cache::triggerInSrc, value,
           firstRefusal({{inTable(triggerInSourceEntries, value)}}), throwOnError,
           [&] { design.write(kit::Family::InputSelect, port, value); });
}

void HardwareLayer::setTriggerInPolarity(std::int32_t port, std::uint32_t value, bool throwOnError) {
  setField(port, fgId("FG_TRIGGERIN_POLARITY"), &Cache::triggerInPolarity, value,
           firstRefusal({{inTable(polarityEntries, value)}}), throwOnError,
           [&] { design.write(kit::Family::InputSelectPolarityInvert, port, value); });
}

void HardwareLayer::setTriggerInBypassSrc(std::int32_t port, std::uint32_t value, bool throwOnError) {
  setField(port, fgId("FG_TRIGGERIN_BYPASS_SRC"), &Cache::triggerInBypassSrc, value,
           firstRefusal({{inTable(triggerInSourceEntries, value)}}), throwOnError,
           [&] { design.write(kit::Family::InputSelectBypassSelect, port, value); });
}

void HardwareLayer::setTriggerInDownscale(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const std::int32_t refusal =
      kit::checkDownscaleRange(value, cache(port).triggerInDownscalePhase, kit::maxInputDownscale);
  setField(port, fgId("FG_TRIGGERIN_DOWNSCALE"), &Cache::triggerInDownscale, value, refusal, throwOnError,
           [&] { design.write(kit::Family::Downscale, port, value); });
}

void HardwareLayer::setTriggerInDownscalePhase(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const std::int32_t refusal = kit::checkPhaseRange(value, cache(port).triggerInDownscale);
  setField(port, fgId("FG_TRIGGERIN_DOWNSCALE_PHASE"), &Cache::triggerInDownscalePhase, value, refusal,
           throwOnError, [&] { design.write(kit::Family::DownscaleSelectedPulse, port, kit::selectedPulse(value)); });
}

void HardwareLayer::setTriggerInStatsPulseCountClear(std::int32_t port, std::uint32_t value, bool throwOnError) {
  setField(port, fgId("FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR"), &Cache::triggerInStatsPulseCountClear, value,
           firstRefusal({{inTable(applyEntries, value)}}), throwOnError,
           [&] { design.write(kit::Family::InputStatisticsClearPulses, port, resetPulse); });
}

// The hardware clears its minimum and maximum on every change of the value,
// so each command toggles it.
void HardwareLayer::setTriggerInStatsMinMaxFrequencyClear(std::int32_t port, std::uint32_t value,
                                                          bool throwOnError) {
  setField(port, fgId("FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR"), &Cache::triggerInStatsMinMaxFrequencyClear,
           value, firstRefusal({{inTable(applyEntries, value)}}), throwOnError, [&] {
             std::uint64_t current = 0;
             design.read(kit::Family::InputStatisticsClearMinMax, port, current);
             const std::uint32_t toggled = current == 0 ? 1 : 0;
             design.write(kit::Family::InputStatisticsClearMinMax, port, toggled);
           });
}

// The selected pulse never exceeds the downscale in the hardware between the
// two writes: a growing count widens the downscale first, a shrinking one
// lowers the selected pulse first.
void HardwareLayer::setTriggerMultiplyPulses(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const std::uint32_t old = cache(port).triggerMultiplyPulses;
  setField(port, fgId("FG_TRIGGER_MULTIPLY_PULSES"), &Cache::triggerMultiplyPulses, value,
           firstRefusal({{inRange(value, multiplyPulsesMinimum, multiplyPulsesMaximum)}}), throwOnError, [&] {
             if (old < value) {
               design.write(kit::Family::GeneratorsSequenceDownscale, port, value);
               design.write(kit::Family::GeneratorsSequenceSelectedPulse, port, value);
             } else {
               design.write(kit::Family::GeneratorsSequenceSelectedPulse, port, value);
               design.write(kit::Family::GeneratorsSequenceDownscale, port, value);
             }
             design.write(kit::Family::GeneratorsClearDownscale, port, resetPulse);
           });
}

// The two levels are not compared with each other.
void HardwareLayer::setTriggerQueueFillLevelEventOnThreshold(std::int32_t port, std::uint32_t value,
                                                             bool throwOnError) {
  setField(port, fgId("FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD"),
           &Cache::triggerQueueFillLevelEventOnThreshold, value,
           firstRefusal({{inRange(value, fillLevelEventMinimum, fillLevelEventMaximum)}}), throwOnError,
           [&] { design.write(kit::Family::HysteresisLevelOn, port, value); });
}

void HardwareLayer::setTriggerQueueFillLevelEventOffThreshold(std::int32_t port, std::uint32_t value,
                                                              bool throwOnError) {
  setField(port, fgId("FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD"),
           &Cache::triggerQueueFillLevelEventOffThreshold, value,
           firstRefusal({{inRange(value, fillLevelEventMinimum, fillLevelEventMaximum)}}), throwOnError,
           [&] { design.write(kit::Family::HysteresisLevelOff, port, value); });
}

// velmsdk5 writes the count straight into the caller's buffer.
void HardwareLayer::getTriggerInStatsPulseCount(std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  design.read(kit::Family::InputStatisticsPulses, port, out, static_cast<std::uint32_t>(port),
              kit::singleValueType, true);
}

void HardwareLayer::getTriggerInStatsFrequency(std::int32_t port, double* out) {
  refuseNull(out);
  std::uint64_t period = 0;
  design.read(kit::Family::InputStatisticsPeriod, port, period);
  *out = kit::periodFrequency(period);
}

// The lowest frequency is that of the longest period.
void HardwareLayer::getTriggerInStatsMinFrequency(std::int32_t port, double* out) {
  refuseNull(out);
  std::uint64_t period = 0;
  design.read(kit::Family::InputStatisticsMax, port, period);
  *out = kit::periodFrequency(period);
}

void HardwareLayer::getTriggerInStatsMaxFrequency(std::int32_t port, double* out) {
  refuseNull(out);
  std::uint64_t period = 0;
  design.read(kit::Family::InputStatisticsMin, port, period);
  *out = kit::periodFrequency(period);
}

}  // namespace velm::ostrel
