// Frame rate and the two pulse form generators of an Ostrel port, as
// instances of the applet kit's generator piece.

#include <cstdint>

#include "applets/common/PulseFormGenerator.h"
#include "applets/ostrel/OstrelHardware.h"
#include "applets/ostrel/OstrelHardwareNames.h"
#include "applets/ostrel/OstrelParameters.h"
#include "applets/ostrel/OstrelPortCache.h"

namespace velm::ostrel {

namespace {

using Generators = kit::PulseFormGenerators<HardwareLayer, PortParameterCache, kit::Family>;
using F = kit::Family;
using C = PortParameterCache;

// Generator 0 rounds its width to the nearest tick, generator 1 cuts it.
constexpr Generators::Generator generators[] = {
    {.definition = kit::pulseFormGenerator(0, kit::WidthRounding::nearestTick),
     .downscale = &C::pulseGen0Downscale,
     .phase = &C::pulseGen0DownscalePhase,
     .delay = &C::pulseGen0Delay,
     .width = &C::pulseGen0Width,
     .downscaleParameter = F::PulseFormGenerator0Downscale,
     .selectedPulseParameter = F::PulseFormGenerator0DownscaleSelectedPulse,
     .delayParameter = F::PulseFormGenerator0Delay,
     .widthParameter = F::PulseFormGenerator0Width},
    {.definition = kit::pulseFormGenerator(1, kit::WidthRounding::towardZero),
     .downscale = &C::pulseGen1Downscale,
     .phase = &C::pulseGen1DownscalePhase,
     .delay = &C::pulseGen1Delay,
     .width = &C::pulseGen1Width,
     .downscaleParameter = F::PulseFormGenerator1Downscale,
     .selectedPulseParameter = F::PulseFormGenerator1DownscaleSelectedPulse,
     .delayParameter = F::PulseFormGenerator1Delay,
     .widthParameter = F::PulseFormGenerator1Width},
};

static_assert(generators[0].definition.downscaleId == fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE"));
static_assert(generators[0].definition.widthId == fgId("FG_TRIGGER_PULSEFORMGEN0_WIDTH"));
static_assert(generators[1].definition.downscaleId == fgId("FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE"));
static_assert(generators[1].definition.widthId == fgId("FG_TRIGGER_PULSEFORMGEN1_WIDTH"));

constexpr Generators::Binding triggerGenerator{.framesPerSecond = &C::triggerFramesPerSecond,
                                               .minimumPeriodParameter = F::GeneratorMinimumPeriod,
                                               .generators = generators};

}  // namespace

void HardwareLayer::setTriggerFramesPerSecond(std::int32_t port, double hz, bool throwOnError) {
  Generators::setFramesPerSecond(*this, port, triggerGenerator, hz, throwOnError);
}

void HardwareLayer::getTriggerFramesPerSecond(std::int32_t port, double* out) {
  Generators::getFramesPerSecond(*this, port, triggerGenerator, out);
}

void HardwareLayer::setPulseGen0Downscale(std::int32_t port, std::uint32_t value, bool throwOnError) {
  Generators::setDownscale(*this, port, triggerGenerator, generators[0], value, throwOnError);
}

void HardwareLayer::setPulseGen0DownscalePhase(std::int32_t port, std::uint32_t value, bool throwOnError) {
  Generators::setPhase(*this, port, generators[0], value, throwOnError);
}

void HardwareLayer::setPulseGen0Delay(std::int32_t port, double microseconds, bool throwOnError) {
  Generators::setDelay(*this, port, triggerGenerator, generators[0], microseconds, throwOnError);
}

void HardwareLayer::setPulseGen0Width(std::int32_t port, double microseconds, bool throwOnError) {
  Generators::setWidth(*this, port, triggerGenerator, generators[0], microseconds, throwOnError);
}

void HardwareLayer::getPulseGen0Delay(std::int32_t port, double* out) {
  Generators::getDelay(*this, port, generators[0], out);
}

void HardwareLayer::getPulseGen0Width(std::int32_t port, double* out) {
  Generators::getWidth(*this, port, generators[0], out);
}

void HardwareLayer::setPulseGen1Downscale(std::int32_t port, std::uint32_t value, bool throwOnError) {
  Generators::setDownscale(*this, port, triggerGenerator, generators[1], value, throwOnError);
}

void HardwareLayer::setPulseGen1DownscalePhase(std::int32_t port, std::uint32_t value, bool throwOnError) {
  Generators::setPhase(*this, port, generators[1], value, throwOnError);
}

void HardwareLayer::setPulseGen1Delay(std::int32_t port, double microseconds, bool throwOnError) {
  Generators::setDelay(*this, port, triggerGenerator, generators[1], microseconds, throwOnError);
}

void HardwareLayer::setPulseGen1Width(std::int32_t port, double microseconds, bool throwOnError) {
  Generators::setWidth(*this, port, triggerGenerator, generators[1], microseconds, throwOnError);
}

void HardwareLayer::getPulseGen1Delay(std::int32_t port, double* out) {
  Generators::getDelay(*this, port, generators[1], out);
}

void HardwareLayer::getPulseGen1Width(std::int32_t port, double* out) {
  Generators::getWidth(*this, port, generators[1], out);
}

}  // namespace velm::ostrel
