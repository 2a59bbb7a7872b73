// Trigger outputs of an Ostrel port, and the operations on its trigger unit
// that the trigger state machine and the start-up run.

#include <cstdint>

#include "applets/common/HardwareFamilies.h"
#include "applets/common/TriggerOutputs.h"
#include "applets/common/TriggerStateMachine.h"
#include "applets/ostrel/OstrelOperations.h"
#include "applets/ostrel/OstrelTriggerSources.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::ostrel {

namespace {

using namespace outputs;
using Unit = kit::TriggerUnit<Layer, PortParameterCache, kit::Family>;

// Bit n of the trigger block's status word for the port.
std::uint32_t statusBit(Layer& layer, std::int32_t port, std::uint32_t bit) {
  std::uint32_t status = 0;
  layer.hardware().read(kit::Family::QueueStatus, port, status);
  return (status >> (statusBitsPerPort * static_cast<std::uint32_t>(port) + bit)) & 1u;
}

}  // namespace

void setCameraActionCommandSource(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError) {
  Unit::setSource(layer, port, triggerUnit, actionCommandSource, value, throwOnError);
}

void setTriggerOutSelect0(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError) {
  Unit::setSource(layer, port, triggerUnit, triggerOutput0, value, throwOnError);
}

void setTriggerOutSelect1(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError) {
  Unit::setSource(layer, port, triggerUnit, triggerOutput1, value, throwOnError);
}

// Whatever the port, the same two lines; the writes carry the DMA index of
// the port whose parameter was set. Ports 1 and 3 keep their cached
// FG_TRIGGEROUT_SELECT1 until it is written again.
void applyDigitalOutput(Layer& layer, std::int32_t port) {
  const std::uint32_t value = layer.cache(port).digitalOutput;
  const auto dma = static_cast<std::uint32_t>(port);
  for (const DigitalOutputLine& line : digitalOutputLines) {
    const std::uint32_t level = (value >> line.bit) & 1u;
    layer.hardware().write(kit::Family::TriggerOutputSelect1, line.triggerPort, &constantLevelSelect, dma,
                           kit::singleValueType, true);
    layer.hardware().write(kit::Family::TriggerOutputSelect1PolarityInvert, line.triggerPort, &level, dma,
                           kit::singleValueType, true);
  }
}

// The flag means nothing while the port's own generator sets the period.
void getTriggerExceededPeriodLimits(Layer& layer, std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  const auto mode = static_cast<std::int32_t>(layer.cache(port).areaTriggerMode);
  if (mode == kit::ATM_GENERATOR || (port > 0 && mode == kit::ATM_SYNCHRONIZED)) {
    *out = 0;
    return;
  }
  *out = statusBit(layer, port, exceededPeriodLimitsBit);
}

void getMissingCameraFrameResponse(Layer& layer, std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  *out = statusBit(layer, port, missingFrameBit);
}

void setTriggerOutputsEnabled(Layer& layer, std::int32_t port, bool enabled) {
  Unit::setOutputsEnabled(layer, port, triggerUnit, enabled);
}

void restartPulseGeneration(Layer& layer, std::int32_t port, bool restart) {
  Unit::restartPulseGeneration(layer, port, triggerUnit, restart);
}

void restartPulseGenerationQueued(Layer& layer, std::int32_t port) {
  Unit::restartPulseGenerationQueued(layer, port, triggerUnit);
}

void clearMissingAndDownscales(Layer& layer, std::int32_t port) {
  Unit::clearMissingAndDownscales(layer, port, triggerUnit);
}

void clearTriggerDownscale(Layer& layer, std::int32_t port) {
  Unit::clearTriggerDownscale(layer, port, triggerUnit);
}

void clearGeneratorDownscale(Layer& layer, std::int32_t port) {
  Unit::clearGeneratorDownscale(layer, port, triggerUnit);
}

void setSelectExternal(Layer& layer, std::int32_t port, bool on) {
  Unit::setSelectExternal(layer, port, triggerUnit, on);
}

void setSlaveMode(Layer& layer, std::int32_t port, bool on) {
  Unit::setSlaveMode(layer, port, triggerUnit, on);
}

void setPulseFormGeneratorsEnable(Layer& layer, std::int32_t port, bool on) {
  Unit::setPulseFormGeneratorsEnable(layer, port, triggerUnit, on);
}

void initTriggerOutputs(Layer& layer) {
  Unit::initOutputs(layer, layer.portCount(), triggerUnit);
}

}  // namespace velm::ostrel
