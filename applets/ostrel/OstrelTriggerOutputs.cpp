// Trigger outputs of an Ostrel port, and the operations on its trigger unit
// that the trigger state machine and the start-up run.

#include "applets/common/EnumTables.h"
#include "applets/common/PortSetter.h"
#include "applets/common/TriggerOutputs.h"
#include "applets/common/TriggerStateMachine.h"
#include "applets/common/TriggerTiming.h"
#include "applets/ostrel/OstrelEnums.h"
#include "applets/ostrel/OstrelHardware.h"
#include "applets/ostrel/OstrelParameters.h"
#include "applets/ostrel/OstrelTriggerSources.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::ostrel {

namespace {

using namespace outputs;
using Unit = kit::TriggerUnit<HardwareLayer, PortParameterCache, kit::Family>;

void setGeneratorSelect(HardwareLayer& layer, std::int32_t port, const GeneratorSelect& select,
                        std::uint32_t value, bool throwOnError) {
  const auto code = static_cast<std::int32_t>(value);
  const std::int32_t refusal = kit::firstRefusal({{kit::enumTableHasValue(pulseGeneratorEntries, code)}});
  kit::setCachedValue(
      layer.cache(port).*select.value, value, refusal, throwOnError,
      [&] { layer.hardware().write(select.parameter, port, value); },
      [&] { layer.updateDependentLimits(port, select.parameterId); });
}

void applyClear(HardwareLayer& layer, std::int32_t port, const ClearParameter& clear, std::uint32_t value,
                bool throwOnError) {
  const auto code = static_cast<std::int32_t>(value);
  const std::int32_t refusal = kit::firstRefusal({{kit::enumTableHasValue(applyEntries, code)}});
  kit::setCachedValue(
      layer.cache(port).*clear.value, value, refusal, throwOnError,
      [&] { layer.hardware().write(clear.parameter, port, kit::clearPulse); },
      [&] { layer.updateDependentLimits(port, clear.parameterId); });
}

// Bit n of the trigger block's status word for the port.
std::uint32_t statusBit(HardwareLayer& layer, std::int32_t port, std::uint32_t bit) {
  std::uint32_t status = 0;
  layer.hardware().read(kit::Family::QueueStatus, port, status);
  return (status >> (statusBitsPerPort * static_cast<std::uint32_t>(port) + bit)) & 1u;
}

}  // namespace

void HardwareLayer::setCameraActionCommandSource(std::int32_t port, std::uint32_t value, bool throwOnError) {
  Unit::setSource(*this, port, triggerUnit, actionCommandSource, value, throwOnError);
}

void HardwareLayer::setTriggerOutSelect0(std::int32_t port, std::uint32_t value, bool throwOnError) {
  Unit::setSource(*this, port, triggerUnit, triggerOutput0, value, throwOnError);
}

void HardwareLayer::setTriggerOutSelect1(std::int32_t port, std::uint32_t value, bool throwOnError) {
  Unit::setSource(*this, port, triggerUnit, triggerOutput1, value, throwOnError);
}

void HardwareLayer::setTriggerOutStatsSource(std::int32_t port, std::uint32_t value, bool throwOnError) {
  setGeneratorSelect(*this, port, statisticsSource, value, throwOnError);
}

void HardwareLayer::setTriggerOutputEventSelect(std::int32_t port, std::uint32_t value, bool throwOnError) {
  setGeneratorSelect(*this, port, outputEventSource, value, throwOnError);
}

void HardwareLayer::setTriggerExceededPeriodLimitsClear(std::int32_t port, std::uint32_t value, bool throwOnError) {
  applyClear(*this, port, exceededPeriodLimitsClear, value, throwOnError);
}

void HardwareLayer::setTriggerOutStatsPulseCountClear(std::int32_t port, std::uint32_t value, bool throwOnError) {
  applyClear(*this, port, outputPulseCountClear, value, throwOnError);
}

void HardwareLayer::setMissingCameraFrameResponseClear(std::int32_t port, std::uint32_t value, bool throwOnError) {
  applyClear(*this, port, missingFrameResponseClear, value, throwOnError);
}

// Whatever the port, the same two lines; the writes carry the DMA index of
// the port whose parameter was set. Ports 1 and 3 keep their cached
// FG_TRIGGEROUT_SELECT1 until it is written again.
void HardwareLayer::setDigitalOutput(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const std::int32_t refusal = kit::firstRefusal({{value <= digitalOutputMaximum}});
  setField(port, fgId("FG_DIGIO_OUTPUT"), &Cache::digitalOutput, value, refusal, throwOnError, [&] {
    const auto dma = static_cast<std::uint32_t>(port);
    for (const DigitalOutputLine& line : digitalOutputLines) {
      const std::uint32_t level = (value >> line.bit) & 1u;
      design.write(kit::Family::TriggerOutputSelect1, line.triggerPort, &constantLevelSelect, dma,
                   kit::singleValueType, true);
      design.write(kit::Family::TriggerOutputSelect1PolarityInvert, line.triggerPort, &level, dma,
                   kit::singleValueType, true);
    }
  });
}

// The flag means nothing while the port's own generator sets the period.
void HardwareLayer::getTriggerExceededPeriodLimits(std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  const auto mode = static_cast<std::int32_t>(cache(port).areaTriggerMode);
  if (mode == kit::ATM_GENERATOR || (port > 0 && mode == kit::ATM_SYNCHRONIZED)) {
    *out = 0;
    return;
  }
  *out = statusBit(*this, port, exceededPeriodLimitsBit);
}

void HardwareLayer::getMissingCameraFrameResponse(std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  *out = statusBit(*this, port, missingFrameBit);
}

void HardwareLayer::getCameraActionCommandPendingCount(std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  design.read(kit::Family::ActionCommandPendingCount, port, *out);
}

void HardwareLayer::getTriggerOutStatsPulseCount(std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  design.read(kit::Family::OutputStatisticsPulses, port, *out);
}

// One input status for the whole trigger block; only the DMA index differs.
void HardwareLayer::getDigitalInput(std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  design.read(kit::Family::TriggerInputStatus, port, *out);
}

void HardwareLayer::setTriggerOutputsEnabled(std::int32_t port, bool enabled) {
  Unit::setOutputsEnabled(*this, port, triggerUnit, enabled);
}

void HardwareLayer::restartPulseGeneration(std::int32_t port, bool restart) {
  Unit::restartPulseGeneration(*this, port, triggerUnit, restart);
}

void HardwareLayer::restartPulseGenerationQueued(std::int32_t port) {
  Unit::restartPulseGenerationQueued(*this, port, triggerUnit);
}

// The stored rate as the trigger block runs it, through the frame-rate
// setter with its checks.
void HardwareLayer::reapplyTriggerFrameRate(std::int32_t port) {
  setTriggerFramesPerSecond(port, kit::readBackFrameRate(cache(port).triggerFramesPerSecond), true);
}

void HardwareLayer::clearMissingAndDownscales(std::int32_t port) {
  Unit::clearMissingAndDownscales(*this, port, triggerUnit);
}

void HardwareLayer::clearTriggerDownscale(std::int32_t port) {
  Unit::clearTriggerDownscale(*this, port, triggerUnit);
}

void HardwareLayer::clearGeneratorDownscale(std::int32_t port) {
  Unit::clearGeneratorDownscale(*this, port, triggerUnit);
}

void HardwareLayer::setSelectExternal(std::int32_t port, bool on) {
  Unit::setSelectExternal(*this, port, triggerUnit, on);
}

void HardwareLayer::setSlaveMode(std::int32_t port, bool on) {
  Unit::setSlaveMode(*this, port, triggerUnit, on);
}

void HardwareLayer::setPulseFormGeneratorsEnable(std::int32_t port, bool on) {
  Unit::setPulseFormGeneratorsEnable(*this, port, triggerUnit, on);
}

void HardwareLayer::initTriggerOutputs() {
  Unit::initOutputs(*this, portCount, triggerUnit);
}

}  // namespace velm::ostrel
