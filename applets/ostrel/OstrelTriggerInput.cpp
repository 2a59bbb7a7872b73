// Trigger input of an Ostrel port, beyond its rows: the debounce as the
// hardware runs it, the input statistics' frequencies and their min/max
// clear, and the sequencer's pulse multiplication.

#include <cstdint>

#include "applets/common/FgCatalogue.h"
#include "applets/common/ImagePath.h"
#include "applets/common/PortSetter.h"
#include "applets/common/TriggerTiming.h"
#include "applets/ostrel/OstrelOperations.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::ostrel {

using F = kit::Family;

void getTriggerInDebounce(Layer& layer, std::int32_t port, double* out) {
  refuseNull(out);
  std::uint32_t steps = 0;
  layer.hardware().read(F::TriggerInputDebouncePeriod, port, steps);
  *out = kit::debounceMicroseconds(steps);
}

// The hardware clears its minimum and maximum on every change of the value,
// so each command toggles it.
void toggleMinMaxFrequencyClear(Layer& layer, std::int32_t port) {
  std::uint64_t current = 0;
  layer.hardware().read(F::InputStatisticsClearMinMax, port, current);
  const std::uint32_t toggled = current == 0 ? 1 : 0;
  layer.hardware().write(F::InputStatisticsClearMinMax, port, toggled);
}

// The selected pulse never exceeds the downscale in the hardware between the
// two writes: a growing count widens the downscale first, a shrinking one
// lowers the selected pulse first.
void setTriggerMultiplyPulses(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError) {
  PortParameterCache& cache = layer.cache(port);
  const std::uint32_t old = cache.triggerMultiplyPulses;
  kit::setCachedValue(
      cache.triggerMultiplyPulses, value, FGE_OK, throwOnError,
      [&] {
        if (old < value) {
          layer.hardware().write(F::GeneratorsSequenceDownscale, port, value);
          layer.hardware().write(F::GeneratorsSequenceSelectedPulse, port, value);
        } else {
          layer.hardware().write(F::GeneratorsSequenceSelectedPulse, port, value);
          layer.hardware().write(F::GeneratorsSequenceDownscale, port, value);
        }
        layer.hardware().write(F::GeneratorsClearDownscale, port, kit::clearPulseOf(value));
      },
      [&] { layer.updateDependentLimits(port, kit::fgId("FG_TRIGGER_MULTIPLY_PULSES")); });
}

void getTriggerInStatsFrequency(Layer& layer, std::int32_t port, double* out) {
  refuseNull(out);
  std::uint64_t period = 0;
  layer.hardware().read(F::InputStatisticsPeriod, port, period);
  *out = kit::periodFrequency(period);
}

// The lowest frequency is that of the longest period.
void getTriggerInStatsMinFrequency(Layer& layer, std::int32_t port, double* out) {
  refuseNull(out);
  std::uint64_t period = 0;
  layer.hardware().read(F::InputStatisticsMax, port, period);
  *out = kit::periodFrequency(period);
}

void getTriggerInStatsMaxFrequency(Layer& layer, std::int32_t port, double* out) {
  refuseNull(out);
  std::uint64_t period = 0;
  layer.hardware().read(F::InputStatisticsMin, port, period);
  *out = kit::periodFrequency(period);
}

}  // namespace velm::ostrel
