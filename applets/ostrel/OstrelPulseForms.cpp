// Frame rate and the two pulse form generators of an Ostrel port, as
// instances of the applet kit's generator piece.

#include <cstdint>

#include "applets/common/FgCatalogue.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/PulseFormGenerator.h"
#include "applets/common/TriggerTiming.h"
#include "applets/ostrel/OstrelOperations.h"
#include "applets/ostrel/OstrelPortCache.h"

namespace velm::ostrel {

namespace {

using Generators = kit::PulseFormGenerators<Layer, PortParameterCache, kit::Family>;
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

static_assert(generators[0].definition.downscaleId == kit::fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE"));
static_assert(generators[0].definition.widthId == kit::fgId("FG_TRIGGER_PULSEFORMGEN0_WIDTH"));
static_assert(generators[1].definition.downscaleId == kit::fgId("FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE"));
static_assert(generators[1].definition.widthId == kit::fgId("FG_TRIGGER_PULSEFORMGEN1_WIDTH"));

constexpr Generators::Binding triggerGenerator{.framesPerSecond = &C::triggerFramesPerSecond,
                                               .minimumPeriodParameter = F::GeneratorMinimumPeriod,
                                               .generators = generators};

}  // namespace

void setTriggerFramesPerSecond(Layer& layer, std::int32_t port, double hz, bool throwOnError) {
  Generators::setFramesPerSecond(layer, port, triggerGenerator, hz, throwOnError);
}

void getTriggerFramesPerSecond(Layer& layer, std::int32_t port, double* out) {
  Generators::getFramesPerSecond(layer, port, triggerGenerator, out);
}

void setPulseGen0Downscale(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError) {
  Generators::setDownscale(layer, port, triggerGenerator, generators[0], value, throwOnError);
}

void setPulseGen0DownscalePhase(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError) {
  Generators::setPhase(layer, port, generators[0], value, throwOnError);
}

void setPulseGen0Delay(Layer& layer, std::int32_t port, double microseconds, bool throwOnError) {
  Generators::setDelay(layer, port, triggerGenerator, generators[0], microseconds, throwOnError);
}

void setPulseGen0Width(Layer& layer, std::int32_t port, double microseconds, bool throwOnError) {
  Generators::setWidth(layer, port, triggerGenerator, generators[0], microseconds, throwOnError);
}

void getPulseGen0Delay(Layer& layer, std::int32_t port, double* out) {
  Generators::getDelay(layer, port, generators[0], out);
}

void getPulseGen0Width(Layer& layer, std::int32_t port, double* out) {
  Generators::getWidth(layer, port, generators[0], out);
}

void setPulseGen1Downscale(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError) {
  Generators::setDownscale(layer, port, triggerGenerator, generators[1], value, throwOnError);
}

void setPulseGen1DownscalePhase(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError) {
  Generators::setPhase(layer, port, generators[1], value, throwOnError);
}

void setPulseGen1Delay(Layer& layer, std::int32_t port, double microseconds, bool throwOnError) {
  Generators::setDelay(layer, port, triggerGenerator, generators[1], microseconds, throwOnError);
}

void setPulseGen1Width(Layer& layer, std::int32_t port, double microseconds, bool throwOnError) {
  Generators::setWidth(layer, port, triggerGenerator, generators[1], microseconds, throwOnError);
}

void getPulseGen1Delay(Layer& layer, std::int32_t port, double* out) {
  Generators::getDelay(layer, port, generators[1], out);
}

void getPulseGen1Width(Layer& layer, std::int32_t port, double* out) {
  Generators::getWidth(layer, port, generators[1], out);
}

void Layer::setTriggerFramesPerSecond(std::int32_t port, double hz, bool throwOnError) {
  ostrel::setTriggerFramesPerSecond(*this, port, hz, throwOnError);
}

void Layer::getTriggerFramesPerSecond(std::int32_t port, double* out) {
  ostrel::getTriggerFramesPerSecond(*this, port, out);
}

// The stored rate as the trigger block runs it, through the frame-rate
// setter with its checks.
void Layer::reapplyTriggerFrameRate(std::int32_t port) {
  ostrel::setTriggerFramesPerSecond(*this, port, kit::readBackFrameRate(cache(port).triggerFramesPerSecond), true);
}

}  // namespace velm::ostrel
