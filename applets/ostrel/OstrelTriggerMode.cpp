// Trigger mode and state of an Ostrel port with the transitions between
// them, the trigger queue switch, the software trigger and the queue's
// values.

#include <cstdint>

#include "applets/common/TriggerControl.h"
#include "applets/common/TriggerStateMachine.h"
#include "applets/ostrel/OstrelOperations.h"
#include "applets/ostrel/OstrelPortCache.h"
#include "applets/ostrel/OstrelTriggerTables.h"

namespace velm::ostrel {

namespace {

using Control = kit::TriggerControl<Layer, PortParameterCache, kit::Family>;
using Step = kit::TriggerStepOperation<Layer>;
using L = Layer;
using enum kit::TriggerStep;

// The trigger-block operation behind each label of the transition tables.
constexpr Step triggerSteps[] = {
    {.step = OFF, .run = [](L& l, std::int32_t p) { setTriggerOutputsEnabled(l, p, false); }},
    {.step = R0, .run = [](L& l, std::int32_t p) { restartPulseGeneration(l, p, false); }},
    {.step = R1, .run = [](L& l, std::int32_t p) { restartPulseGeneration(l, p, true); }},
    {.step = RQ, .run = [](L& l, std::int32_t p) { restartPulseGenerationQueued(l, p); }},
    {.step = TD, .run = [](L& l, std::int32_t p) { clearTriggerDownscale(l, p); }},
    {.step = GD, .run = [](L& l, std::int32_t p) { clearGeneratorDownscale(l, p); }},
    {.step = CM, .run = [](L& l, std::int32_t p) { clearMissingAndDownscales(l, p); }},
    // The three output setters with their stored sources, in this order.
    {.step = RA, .run = [](L& l, std::int32_t p) { setTriggerOutputsEnabled(l, p, true); }},
    {.step = X0, .run = [](L& l, std::int32_t p) { setSelectExternal(l, p, false); }},
    {.step = X1, .run = [](L& l, std::int32_t p) { setSelectExternal(l, p, true); }},
    {.step = SL0, .run = [](L& l, std::int32_t p) { setSlaveMode(l, p, false); }},
    {.step = SL1, .run = [](L& l, std::int32_t p) { setSlaveMode(l, p, true); }},
    {.step = PE0, .run = [](L& l, std::int32_t p) { setPulseFormGeneratorsEnable(l, p, false); }},
    {.step = PE1, .run = [](L& l, std::int32_t p) { setPulseFormGeneratorsEnable(l, p, true); }},
};

// Checks when the code compiles that every step label used in trigger::transitions has an
// operation in triggerSteps, so a table label with no binding fails the build instead of being
// skipped when the tables run.
static_assert(kit::bindsEveryTableStep<Layer>(trigger::transitions, triggerSteps));

}  // namespace

// The mode and state setters both use trigger::control, so they consult the same description of
// the trigger block.
void setAreaTriggerMode(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError) {
  Control::setAreaTriggerMode(layer, port, trigger::control, value, throwOnError);
}

void setTriggerState(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError) {
  Control::setTriggerState(layer, port, trigger::control, value, throwOnError);
}

// Hands the kit the state machine, the step bindings and the layer's nodes. The change from
// oldMode and oldState to newMode and newState is then carried out as the labelled steps of the
// transition tables, each run through its entry in triggerSteps.
void Layer::applyTriggerModeState(std::int32_t port, std::int32_t oldMode, std::int32_t oldState,
                                  std::int32_t newMode, std::int32_t newState) {
  kit::applyTriggerModeState<Layer>(*this, trigger::stateMachine, triggerSteps, nodes(), port, oldMode, oldState,
                                    newMode, newState);
}

// Takes no value, so the queue mode applied is the one the layer holds for the port.
void applyTriggerQueueMode(Layer& layer, std::int32_t port) {
  Control::applyTriggerQueueMode(layer, port, trigger::control);
}

// The software trigger goes through the same control description as the mode and state setters.
void sendSoftwareTrigger(Layer& layer, std::int32_t port) {
  Control::sendSoftwareTrigger(layer, port, trigger::control);
}

// The three queue getters read through trigger::control and pass out to the kit as given.
void getTriggerQueueFillLevel(Layer& layer, std::int32_t port, std::uint32_t* out) {
  Control::getTriggerQueueFillLevel(layer, port, trigger::control, out);
}

void getSoftwareTriggerIsBusy(Layer& layer, std::int32_t port, std::uint32_t* out) {
  Control::getSoftwareTriggerIsBusy(layer, port, trigger::control, out);
}

void getSoftwareTriggerQueueFillLevel(Layer& layer, std::int32_t port, std::uint32_t* out) {
  Control::getSoftwareTriggerQueueFillLevel(layer, port, trigger::control, out);
}

}  // namespace velm::ostrel
