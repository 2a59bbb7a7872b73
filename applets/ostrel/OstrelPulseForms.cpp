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

// The ids in each definition come from pulseFormGenerator with the index given above, and these
// checks tie generator 0 and generator 1 to their catalogue names when the code compiles, so
// swapping the entries or their indices fails the build instead of writing the other generator's
// parameters.
static_assert(generators[0].definition.downscaleId == kit::fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE"));
static_assert(generators[0].definition.widthId == kit::fgId("FG_TRIGGER_PULSEFORMGEN0_WIDTH"));
static_assert(generators[1].definition.downscaleId == kit::fgId("FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE"));
static_assert(generators[1].definition.widthId == kit::fgId("FG_TRIGGER_PULSEFORMGEN1_WIDTH"));

// Binds the cached frame rate, the minimum-period parameter and both generators together. The
// downscale, delay and width setters take this binding as well as their own generator. The phase
// setter and the getters take only the generator's entry.
constexpr Generators::Binding triggerGenerator{.framesPerSecond = &C::triggerFramesPerSecond,
                                               .minimumPeriodParameter = F::GeneratorMinimumPeriod,
                                               .generators = generators};

}  // namespace

// Goes through the shared binding, so the kit sees both generators next to the rate, and
// throwOnError is passed on unchanged.
void setTriggerFramesPerSecond(Layer& layer, std::int32_t port, double hz, bool throwOnError) {
  Generators::setFramesPerSecond(layer, port, triggerGenerator, hz, throwOnError);
}

void getTriggerFramesPerSecond(Layer& layer, std::int32_t port, double* out) {
  Generators::getFramesPerSecond(layer, port, triggerGenerator, out);
}

// Generator indexes the generators array, and the explicit instantiations below provide indices 0
// and 1 only.
template <std::size_t Generator>
void setPulseGenDownscale(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError) {
  Generators::setDownscale(layer, port, triggerGenerator, generators[Generator], value, throwOnError);
}

template <std::size_t Generator>
void setPulseGenDownscalePhase(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError) {
  // Unlike downscale, delay and width, the phase setter is given no binding, only its generator's
  // entry.
  Generators::setPhase(layer, port, generators[Generator], value, throwOnError);
}

template <std::size_t Generator>
void setPulseGenDelay(Layer& layer, std::int32_t port, double microseconds, bool throwOnError) {
  // Delay and width are taken in microseconds.
  Generators::setDelay(layer, port, triggerGenerator, generators[Generator], microseconds, throwOnError);
}

template <std::size_t Generator>
void setPulseGenWidth(Layer& layer, std::int32_t port, double microseconds, bool throwOnError) {
  // Rounding comes from the generator's definition. A width worth 2.6 ticks becomes 3 ticks on
  // generator 0, which rounds to the nearest tick, and 2 ticks on generator 1, which cuts toward
  // zero. The same microseconds can therefore give different widths on the two generators.
  Generators::setWidth(layer, port, triggerGenerator, generators[Generator], microseconds, throwOnError);
}

template <std::size_t Generator>
void getPulseGenDelay(Layer& layer, std::int32_t port, double* out) {
  // Getters read through the generator's entry alone, without the frame-rate binding.
  Generators::getDelay(layer, port, generators[Generator], out);
}

template <std::size_t Generator>
void getPulseGenWidth(Layer& layer, std::int32_t port, double* out) {
  Generators::getWidth(layer, port, generators[Generator], out);
}

// The operations of each generator that the rows name.
template void setPulseGenDownscale<0>(Layer&, std::int32_t, std::uint32_t, bool);
template void setPulseGenDownscale<1>(Layer&, std::int32_t, std::uint32_t, bool);
template void setPulseGenDownscalePhase<0>(Layer&, std::int32_t, std::uint32_t, bool);
template void setPulseGenDownscalePhase<1>(Layer&, std::int32_t, std::uint32_t, bool);
template void setPulseGenDelay<0>(Layer&, std::int32_t, double, bool);
template void setPulseGenDelay<1>(Layer&, std::int32_t, double, bool);
template void setPulseGenWidth<0>(Layer&, std::int32_t, double, bool);
template void setPulseGenWidth<1>(Layer&, std::int32_t, double, bool);
// Getters exist only for delay and width; downscale and phase have none here.
template void getPulseGenDelay<0>(Layer&, std::int32_t, double*);
template void getPulseGenDelay<1>(Layer&, std::int32_t, double*);
template void getPulseGenWidth<0>(Layer&, std::int32_t, double*);
template void getPulseGenWidth<1>(Layer&, std::int32_t, double*);

// The call is qualified with ostrel:: because, inside the member, unqualified lookup would find
// the member of the same name and not the free function.
void Layer::setTriggerFramesPerSecond(std::int32_t port, double hz, bool throwOnError) {
  ostrel::setTriggerFramesPerSecond(*this, port, hz, throwOnError);
}

void Layer::getTriggerFramesPerSecond(std::int32_t port, double* out) {
  ostrel::getTriggerFramesPerSecond(*this, port, out);
}

// The stored rate as the trigger block runs it, through the frame-rate
// setter with its checks.
void Layer::reapplyTriggerFrameRate(std::int32_t port) {
  // throwOnError is true here, so a stored rate that the setter's checks refuse raises an error
  // instead of being passed over.
  ostrel::setTriggerFramesPerSecond(*this, port, kit::readBackFrameRate(cache(port).triggerFramesPerSecond), true);
}

}  // namespace velm::ostrel
