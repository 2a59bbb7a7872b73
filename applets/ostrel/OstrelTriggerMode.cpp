// Trigger mode and state of an Ostrel port with the transitions between
// them, the trigger queue switch, the software trigger and the queue's
// values.

#include <cstdint>

#include "applets/common/TriggerControl.h"
#include "applets/common/TriggerStateMachine.h"
#include "applets/ostrel/OstrelHardware.h"
#include "applets/ostrel/OstrelPortCache.h"
#include "applets/ostrel/OstrelTriggerTables.h"
#include "framework/FgKelWrapperImplBase.h"

namespace velm::ostrel {

namespace {

using Control = kit::TriggerControl<HardwareLayer, PortParameterCache, kit::Family>;
using Step = kit::TriggerStepOperation<HardwareLayer>;
using L = HardwareLayer;
using enum kit::TriggerStep;

// The trigger-block operation behind each label of the transition tables.
constexpr Step triggerSteps[] = {
    {.step = OFF, .run = [](L& l, std::int32_t p) { l.setTriggerOutputsEnabled(p, false); }},
    {.step = R0, .run = [](L& l, std::int32_t p) { l.restartPulseGeneration(p, false); }},
    {.step = R1, .run = [](L& l, std::int32_t p) { l.restartPulseGeneration(p, true); }},
    {.step = RQ, .run = [](L& l, std::int32_t p) { l.restartPulseGenerationQueued(p); }},
    {.step = TD, .run = [](L& l, std::int32_t p) { l.clearTriggerDownscale(p); }},
    {.step = GD, .run = [](L& l, std::int32_t p) { l.clearGeneratorDownscale(p); }},
    {.step = CM, .run = [](L& l, std::int32_t p) { l.clearMissingAndDownscales(p); }},
    // The three output setters with their stored sources, in this order.
    {.step = RA, .run = [](L& l, std::int32_t p) { l.setTriggerOutputsEnabled(p, true); }},
    {.step = X0, .run = [](L& l, std::int32_t p) { l.setSelectExternal(p, false); }},
    {.step = X1, .run = [](L& l, std::int32_t p) { l.setSelectExternal(p, true); }},
    {.step = SL0, .run = [](L& l, std::int32_t p) { l.setSlaveMode(p, false); }},
    {.step = SL1, .run = [](L& l, std::int32_t p) { l.setSlaveMode(p, true); }},
    {.step = PE0, .run = [](L& l, std::int32_t p) { l.setPulseFormGeneratorsEnable(p, false); }},
    {.step = PE1, .run = [](L& l, std::int32_t p) { l.setPulseFormGeneratorsEnable(p, true); }},
};

static_assert(kit::bindsEveryTableStep<HardwareLayer>(trigger::transitions, triggerSteps));

}  // namespace

void HardwareLayer::setAreaTriggerMode(std::int32_t port, std::uint32_t value, bool throwOnError) {
  Control::setAreaTriggerMode(*this, port, trigger::control, value, throwOnError);
}

void HardwareLayer::setTriggerState(std::int32_t port, std::uint32_t value, bool throwOnError) {
  Control::setTriggerState(*this, port, trigger::control, value, throwOnError);
}

void HardwareLayer::applyTriggerModeState(std::int32_t port, std::int32_t oldMode, std::int32_t oldState,
                                          std::int32_t newMode, std::int32_t newState) {
  kit::applyTriggerModeState<HardwareLayer>(*this, trigger::stateMachine, triggerSteps, portNodes, port,
                                            oldMode, oldState, newMode, newState);
}

void HardwareLayer::setTriggerQueueMode(std::int32_t port, std::uint32_t value, bool throwOnError) {
  Control::setTriggerQueueMode(*this, port, trigger::control, value, throwOnError);
}

void HardwareLayer::setSendSoftwareTrigger(std::int32_t port, std::uint32_t count, bool throwOnError) {
  Control::setSendSoftwareTrigger(*this, port, trigger::control, count, throwOnError);
}

void HardwareLayer::getTriggerQueueFillLevel(std::int32_t port, std::uint32_t* out) {
  Control::getTriggerQueueFillLevel(*this, port, trigger::control, out);
}

void HardwareLayer::getSoftwareTriggerIsBusy(std::int32_t port, std::uint32_t* out) {
  Control::getSoftwareTriggerIsBusy(*this, port, trigger::control, out);
}

void HardwareLayer::getSoftwareTriggerQueueFillLevel(std::int32_t port, std::uint32_t* out) {
  Control::getSoftwareTriggerQueueFillLevel(*this, port, trigger::control, out);
}

}  // namespace velm::ostrel
