#include "applets/common/TriggerSystem.h"

#include <array>

#include "applets/common/ImagePath.h"
#include "applets/common/TriggerControl.h"
#include "applets/common/TriggerTiming.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::kit {

namespace {

// The clears of a port's missing-frame flag and generators, in the order the
// CM step writes them; an applet writes the first 1 + generator count.
constexpr Family missingAndDownscaleClears[1 + maxPulseFormGenerators] = {
    Family::CheckForMissingFrameResetMissing,
    pulseFormGeneratorClears[0],
    pulseFormGeneratorClears[1],
    pulseFormGeneratorClears[2],
    pulseFormGeneratorClears[3],
};

// The outputs' select parameters, where disabling parks them.
constexpr Family outputSelects[maxTriggerOutputs] = {
    Family::TriggerOutputSelect0,
    Family::TriggerOutputSelect1,
    Family::TriggerOutputSelect2,
    Family::TriggerOutputSelect3,
};

constexpr TriggerControlBinding<TriggerCache, Family> control{
    .areaTriggerMode = &TriggerCache::areaTriggerMode,
    .triggerState = &TriggerCache::triggerState,
    .triggerQueueMode = &TriggerCache::triggerQueueMode,
    .sendSoftwareTrigger = &TriggerCache::sendSoftwareTrigger,
    .triggerMultiplyPulses = &TriggerCache::triggerMultiplyPulses,
    .minimumPeriod = Family::GeneratorMinimumPeriod,
    .queueFullValue = Family::GeneratorsQueueFullValue,
    .queueEnabled = Family::GeneratorsQueueEnabled,
    .softwareTrigger = Family::TriggerModeSoftwareTrigger,
    .maximumReached = Family::GeneratorMaximumReached,
    .queueValue = Family::GeneratorsQueueValue,
    .queueStatus = Family::QueueStatus,
};

// The status word of the trigger block holds three bits per port.
constexpr std::uint32_t exceededPeriodLimitsBit = 0;
constexpr std::uint32_t missingFrameBit = 2;

// One port as the kit's trigger engines see a layer: its record, its design
// parameters, its limit updates, and the trigger system's own bindings of
// the applet's data.
class PortLayer {
 public:
  explicit PortLayer(const TriggerPort& port)
      : p(port),
        unitBinding{
            .acceptedSources = port.system.outputSources,
            .decodings = port.system.sourceDecodings,
            .triggerState = &TriggerCache::triggerState,
            .multiplexers = std::span(triggerSourcePlaces).first(1 + port.system.outputCount),
            .disabledOutputs = std::span(outputSelects).first(port.system.outputCount),
            .constantLevelSelect = port.system.constantLevelSelect,
            .clearQueuePulse = Family::GeneratorsClearQueuePulse,
            .enableQueue = Family::GeneratorsEnableQueue,
            .pulseFormGeneratorsEnable = Family::PulseFormGeneratorsEnable,
            .selectExternal = Family::TriggerModeSelectExternal,
            .slaveMode = Family::SynchronizeSlaveMode,
            .missingAndDownscaleClears = std::span(missingAndDownscaleClears).first(1 + port.system.generatorCount),
            .triggerDownscaleClear = Family::DownscaleClear,
            .generatorDownscaleClear = Family::GeneratorsClearDownscale,
        },
        generatorBlock{.framesPerSecond = &TriggerCache::triggerFramesPerSecond,
                       .minimumPeriodParameter = Family::GeneratorMinimumPeriod,
                       .generators = std::span(pulseFormGeneratorPlaces).first(port.system.generatorCount)} {}

  TriggerCache& cache(std::int32_t) { return p.cache; }
  DesignAccess& hardware() { return p.design; }

  const TriggerPort& port() const { return p; }
  const TriggerUnitBinding<TriggerCache, Family>& unit() const { return unitBinding; }
  const TriggerGeneratorBinding<TriggerCache, Family>& generators() const { return generatorBlock; }

  void setTriggerFramesPerSecond(std::int32_t port, double hz);
  void getTriggerFramesPerSecond(std::int32_t, double* out) { kit::getTriggerFramesPerSecond(p, out); }
  // The stored rate as the trigger block runs it, through the frame-rate
  // setter with its checks.
  void reapplyTriggerFrameRate(std::int32_t port) {
    setTriggerFramesPerSecond(port, readBackFrameRate(p.cache.triggerFramesPerSecond));
  }
  // The transition's steps, then the access flags of the port's trigger
  // parameters; a failed step is thrown and the flags stay.
  void applyTriggerModeState(std::int32_t port, std::int32_t oldMode, std::int32_t oldState, std::int32_t newMode,
                             std::int32_t newState);

 private:
  const TriggerPort& p;
  TriggerUnitBinding<TriggerCache, Family> unitBinding;
  TriggerGeneratorBinding<TriggerCache, Family> generatorBlock;
};

using Generators = PulseFormGenerators<PortLayer, TriggerCache, Family>;
using Unit = TriggerUnit<PortLayer, TriggerCache, Family>;
using Control = TriggerControl<PortLayer, TriggerCache, Family>;
using Step = TriggerStepOperation<PortLayer>;

void PortLayer::setTriggerFramesPerSecond(std::int32_t port, double hz) {
  Generators::setFramesPerSecond(*this, port, generatorBlock, hz);
}
using L = PortLayer;
using enum TriggerStep;

// The trigger-block operation behind each label of the transition tables.
constexpr Step triggerSteps[] = {
    {.step = OFF, .run = [](L& l, std::int32_t p) { Unit::setOutputsEnabled(l, p, l.unit(), false); }},
    {.step = R0, .run = [](L& l, std::int32_t p) { Unit::restartPulseGeneration(l, p, l.unit(), false); }},
    {.step = R1, .run = [](L& l, std::int32_t p) { Unit::restartPulseGeneration(l, p, l.unit(), true); }},
    {.step = RQ, .run = [](L& l, std::int32_t p) { Unit::restartPulseGenerationQueued(l, p, l.unit()); }},
    {.step = TD, .run = [](L& l, std::int32_t p) { Unit::clearTriggerDownscale(l, p, l.unit()); }},
    {.step = GD, .run = [](L& l, std::int32_t p) { Unit::clearGeneratorDownscale(l, p, l.unit()); }},
    {.step = CM, .run = [](L& l, std::int32_t p) { Unit::clearMissingAndDownscales(l, p, l.unit()); }},
    // The source setters with their stored sources: action command, then the
    // outputs in order.
    {.step = RA, .run = [](L& l, std::int32_t p) { Unit::setOutputsEnabled(l, p, l.unit(), true); }},
    {.step = X0, .run = [](L& l, std::int32_t p) { Unit::setSelectExternal(l, p, l.unit(), false); }},
    {.step = X1, .run = [](L& l, std::int32_t p) { Unit::setSelectExternal(l, p, l.unit(), true); }},
    {.step = SL0, .run = [](L& l, std::int32_t p) { Unit::setSlaveMode(l, p, l.unit(), false); }},
    {.step = SL1, .run = [](L& l, std::int32_t p) { Unit::setSlaveMode(l, p, l.unit(), true); }},
    {.step = PE0, .run = [](L& l, std::int32_t p) { Unit::setPulseFormGeneratorsEnable(l, p, l.unit(), false); }},
    {.step = PE1, .run = [](L& l, std::int32_t p) { Unit::setPulseFormGeneratorsEnable(l, p, l.unit(), true); }},
};

// Every label has its operation, so every applet's tables are bound.
constexpr bool bindsEveryLabel() {
  for (std::size_t label = 0; label < triggerStepCount; ++label) {
    int bound = 0;
    for (const Step& operation : triggerSteps) {
      bound += operation.step == static_cast<TriggerStep>(label) ? 1 : 0;
    }
    if (bound != 1) {
      return false;
    }
  }
  return true;
}
static_assert(bindsEveryLabel());

void PortLayer::applyTriggerModeState(std::int32_t port, std::int32_t oldMode, std::int32_t oldState,
                                      std::int32_t newMode, std::int32_t newState) {
  kit::applyTriggerModeState<PortLayer>(*this, p.system.stateMachine, triggerSteps, p.nodes, port, oldMode, oldState,
                                        newMode, newState);
}

const PulseFormGeneratorPlace& generatorOf(const TriggerPort& p, std::uint32_t generator) {
  if (generator >= p.system.generatorCount) {
    throwError(FGE_BAD_ARGUMENT);
  }
  return pulseFormGeneratorPlaces[generator];
}

// Bit n of the trigger block's status word for the port.
std::uint32_t statusBit(const TriggerPort& p, std::uint32_t bit) {
  std::uint32_t status = 0;
  p.design.read(Family::QueueStatus, p.port, status);
  return (status >> (triggerStatusBitsPerPort * static_cast<std::uint32_t>(p.port) + bit)) & 1u;
}

}  // namespace

void getTriggerInDebounce(const TriggerPort& p, double* out) {
  refuseNull(out);
  std::uint32_t steps = 0;
  p.design.read(Family::TriggerInputDebouncePeriod, p.port, steps);
  *out = debounceMicroseconds(steps);
}

void toggleMinMaxFrequencyClear(const TriggerPort& p) {
  std::uint64_t current = 0;
  p.design.read(Family::InputStatisticsClearMinMax, p.port, current);
  const std::uint32_t toggled = current == 0 ? 1 : 0;
  p.design.write(Family::InputStatisticsClearMinMax, p.port, toggled);
}

void getTriggerInStatsFrequency(const TriggerPort& p, double* out) {
  refuseNull(out);
  std::uint64_t period = 0;
  p.design.read(Family::InputStatisticsPeriod, p.port, period);
  *out = periodFrequency(period);
}

// The lowest frequency is that of the longest period.
void getTriggerInStatsMinFrequency(const TriggerPort& p, double* out) {
  refuseNull(out);
  std::uint64_t period = 0;
  p.design.read(Family::InputStatisticsMax, p.port, period);
  *out = periodFrequency(period);
}

void getTriggerInStatsMaxFrequency(const TriggerPort& p, double* out) {
  refuseNull(out);
  std::uint64_t period = 0;
  p.design.read(Family::InputStatisticsMin, p.port, period);
  *out = periodFrequency(period);
}

// The selected pulse never exceeds the downscale in the hardware between the
// two writes: a growing count widens the downscale first, a shrinking one
// lowers the selected pulse first. A failed write puts back the ones before
// it, last first, which keeps that order too; the clear comes last and has
// nothing after it to fail.
void setTriggerMultiplyPulses(const TriggerPort& p, std::uint32_t value, std::uint32_t old, WriteSequence& writes) {
  if (old < value) {
    writes.writeOver(Family::GeneratorsSequenceDownscale, p.port, value, old);
    writes.writeOver(Family::GeneratorsSequenceSelectedPulse, p.port, value, old);
  } else {
    writes.writeOver(Family::GeneratorsSequenceSelectedPulse, p.port, value, old);
    writes.writeOver(Family::GeneratorsSequenceDownscale, p.port, value, old);
  }
  p.design.write(Family::GeneratorsClearDownscale, p.port, clearPulseOf(value));
}

void setTriggerFramesPerSecond(const TriggerPort& p, double hz, double, WriteSequence&) {
  PortLayer layer(p);
  Generators::applyFramesPerSecond(layer, p.port, layer.generators(), hz);
}

void getTriggerFramesPerSecond(const TriggerPort& p, double* out) {
  PortLayer layer(p);
  Generators::getFramesPerSecond(layer, p.port, layer.generators(), out);
}

void setPulseGenDownscale(const TriggerPort& p, std::uint32_t generator, std::uint32_t value, std::uint32_t,
                          WriteSequence&) {
  PortLayer layer(p);
  Generators::applyDownscale(layer, p.port, layer.generators(), generatorOf(p, generator), value);
}

void setPulseGenDownscalePhase(const TriggerPort& p, std::uint32_t generator, std::uint32_t value, std::uint32_t,
                               WriteSequence&) {
  PortLayer layer(p);
  Generators::applyPhase(layer, p.port, generatorOf(p, generator), value);
}

void setPulseGenDelay(const TriggerPort& p, std::uint32_t generator, double microseconds, double, WriteSequence&) {
  PortLayer layer(p);
  Generators::applyDelay(layer, p.port, layer.generators(), generatorOf(p, generator), microseconds);
}

void setPulseGenWidth(const TriggerPort& p, std::uint32_t generator, double microseconds, double, WriteSequence&) {
  PortLayer layer(p);
  Generators::applyWidth(layer, p.port, layer.generators(), generatorOf(p, generator), microseconds);
}

void getPulseGenDelay(const TriggerPort& p, std::uint32_t generator, double* out) {
  PortLayer layer(p);
  Generators::getDelay(layer, p.port, generatorOf(p, generator), out);
}

void getPulseGenWidth(const TriggerPort& p, std::uint32_t generator, double* out) {
  PortLayer layer(p);
  Generators::getWidth(layer, p.port, generatorOf(p, generator), out);
}

// The select and invert pair goes through a sequence: a failed invert puts
// the select back to what the board held, which may be the constant level of
// a stop or of the legacy digital output rather than the old code's. The
// trigger state machine's steps write the stored sources without it (their
// earlier steps stay).
void setTriggerSource(const TriggerPort& p, std::size_t place, std::uint32_t code, std::uint32_t old,
                      WriteSequence& writes) {
  if (place > p.system.outputCount) {
    throwError(FGE_BAD_ARGUMENT);
  }
  // Only stored while stopped at once: the state machine writes it when the
  // port becomes active again.
  if (p.cache.triggerState == static_cast<std::uint32_t>(TS_ASYNC_STOP)) {
    return;
  }
  const TriggerSourcePlace& multiplexer = triggerSourcePlaces[place];
  const DecodedTriggerSource was = decodeTriggerSource(p.system.sourceDecodings, static_cast<std::int32_t>(old));
  const DecodedTriggerSource decoded = decodeTriggerSource(p.system.sourceDecodings, static_cast<std::int32_t>(code));
  writes.writeOver(multiplexer.selectParameter, p.port, decoded.select, was.select);
  writes.writeOver(multiplexer.invertParameter, p.port, decoded.inverted, was.inverted);
}

// Ports other than the lines' keep their cached sources until these are
// written again. A failed write puts back the lines' writes before it, last
// first, each to what the board held for it with this DMA index (where
// nothing was written with it yet, the constant level of the new value).
void applyDigitalOutput(const TriggerPort& p) {
  const std::uint32_t value = p.cache.digitalOutput;
  WriteSequence writes(p.design, p.port);
  writes.run([&] {
    for (const DigitalOutputLine& line : p.system.digitalOutputLines) {
      const TriggerSourcePlace& output = triggerSourcePlaces[triggerOutputPlace(line.output)];
      const std::uint32_t level = (value >> line.bit) & 1u;
      writes.writeOver(output.selectParameter, line.triggerPort, p.system.constantLevelSelect,
                       p.system.constantLevelSelect);
      writes.writeOver(output.invertParameter, line.triggerPort, level, level);
    }
  });
}

void getTriggerExceededPeriodLimits(const TriggerPort& p, std::uint32_t* out) {
  refuseNull(out);
  const auto mode = static_cast<std::int32_t>(p.cache.areaTriggerMode);
  if (mode == ATM_GENERATOR || (p.system.runsSynchronized(p.port) && mode == ATM_SYNCHRONIZED)) {
    *out = 0;
    return;
  }
  *out = statusBit(p, exceededPeriodLimitsBit);
}

void getMissingCameraFrameResponse(const TriggerPort& p, std::uint32_t* out) {
  refuseNull(out);
  *out = statusBit(p, missingFrameBit);
}

void prepareTriggerOutputs(const TriggerPort& p) {
  PortLayer layer(p);
  Unit::setOutputsEnabled(layer, p.port, layer.unit(), false);
  Unit::restartPulseGeneration(layer, p.port, layer.unit(), false);
  Unit::setOutputsEnabled(layer, p.port, layer.unit(), true);
}

void setAreaTriggerMode(const TriggerPort& p, std::uint32_t value, std::uint32_t old, WriteSequence&) {
  PortLayer layer(p);
  Control::applyAreaTriggerMode(layer, p.port, control, value, old);
}

void setTriggerState(const TriggerPort& p, std::uint32_t value, std::uint32_t old, WriteSequence&) {
  PortLayer layer(p);
  Control::applyTriggerState(layer, p.port, control, value, old);
}

void applyTriggerQueueMode(const TriggerPort& p) {
  PortLayer layer(p);
  Control::applyTriggerQueueMode(layer, p.port, control);
}

void sendSoftwareTrigger(const TriggerPort& p) {
  PortLayer layer(p);
  Control::sendSoftwareTrigger(layer, p.port, control);
}

void getTriggerQueueFillLevel(const TriggerPort& p, std::uint32_t* out) {
  PortLayer layer(p);
  Control::getTriggerQueueFillLevel(layer, p.port, control, out);
}

void getSoftwareTriggerIsBusy(const TriggerPort& p, std::uint32_t* out) {
  PortLayer layer(p);
  Control::getSoftwareTriggerIsBusy(layer, p.port, control, out);
}

void getSoftwareTriggerQueueFillLevel(const TriggerPort& p, std::uint32_t* out) {
  PortLayer layer(p);
  Control::getSoftwareTriggerQueueFillLevel(layer, p.port, control, out);
}

}  // namespace velm::kit
