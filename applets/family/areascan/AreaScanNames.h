#pragma once

// The hardware names of the four-port area-scan design, reached through
// velmsdk5: rows that give the kit's families their element texts (the
// trigger block's as every trigger system names them), in the groups every
// applet of the family resolves in the same order. An applet joins its own
// rows to them (the image path's tables and filters) and gives the blocks
// (designBlocks); the registers are the kit's 32 of the camera simulator,
// written through velm_hw. Each family has one member per camera port
// unless its row says otherwise.

#include <array>
#include <cstdint>
#include <span>

#include "applets/common/DependentLimits.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"

namespace velm::areascan {

inline constexpr std::int32_t portCount = 4;

namespace names {

// The design keeps its common trigger block in process 4.
inline constexpr std::int32_t triggerProcess = 4;

using kit::NameForm;
using kit::NameOrder;
using Design = kit::NameRow<kit::Family>;
using F = kit::Family;

// The trigger block's rows, as every applet with a trigger system names them.
consteval Design trigger(kit::Family family) { return kit::triggerNames::row(family); }

// The port's switches of the trigger block, port by port after the
// applet's own switches of the port.
inline constexpr Design triggerSwitches[] = {
    trigger(F::TriggerOutputSelect0),
    trigger(F::TriggerOutputSelect1),
    trigger(F::SynchronizeSlaveMode),
    trigger(F::TriggerModeSelectExternal),
    trigger(F::PulseFormGeneratorsEnable),
    trigger(F::CheckForMissingFrameResetMissing),
    trigger(F::PulseFormGenerator0ClearDownscale),
    trigger(F::PulseFormGenerator1ClearDownscale),
    trigger(F::GeneratorsClearQueuePulse),
    trigger(F::GeneratorsEnableQueue),
    trigger(F::DownscaleClear),
    trigger(F::GeneratorsClearDownscale),
};

// The camera's format and the image buffer, element by element before the
// applet's own elements of the port.
inline constexpr Design imageBuffer[] = {
    {.family = F::CamPixelFormat, .form = NameForm::process, .element = "Cam_PixelFormat"},
    {.family = F::BufferXLength, .form = NameForm::process, .element = "Buffer_XLength"},
    {.family = F::BufferYLength, .form = NameForm::process, .element = "Buffer_YLength"},
    {.family = F::BufferXOffset, .form = NameForm::process, .element = "Buffer_XOffset"},
    {.family = F::BufferYOffset, .form = NameForm::process, .element = "Buffer_YOffset"},
    {.family = F::BufferFillLevel, .form = NameForm::process, .element = "Buffer_FillLevel"},
    {.family = F::BufferOverflow, .form = NameForm::process, .element = "Buffer_Overflow"},
};

inline constexpr Design minimumPeriod[] = {
    trigger(F::GeneratorMinimumPeriod),
};

inline constexpr Design queueStatus[] = {
    trigger(F::QueueStatus),
};

inline constexpr Design clearOverride[] = {
    trigger(F::ClearOverride),
};

inline constexpr Design triggerInputShared[] = {
    trigger(F::TriggerInputDebouncePeriod),
    trigger(F::TriggerInputStatus),
};

inline constexpr Design triggerInput[] = {
    trigger(F::InputSelect),
    trigger(F::InputSelectPolarityInvert),
    trigger(F::Downscale),
    trigger(F::DownscaleSelectedPulse),
    trigger(F::InputSelectBypassSelect),
    trigger(F::TriggerModeSoftwareTrigger),
};

inline constexpr Design generatorStatus[] = {
    trigger(F::GeneratorMaximumReached),
    trigger(F::GeneratorsQueueValue),
};

inline constexpr Design inputStatistics[] = {
    trigger(F::InputStatisticsPulses), trigger(F::InputStatisticsClearPulses), trigger(F::InputStatisticsPeriod),
    trigger(F::InputStatisticsMax),    trigger(F::InputStatisticsMin),         trigger(F::InputStatisticsClearMinMax),
};

inline constexpr Design sequence[] = {
    trigger(F::GeneratorsSequenceDownscale),
    trigger(F::GeneratorsSequenceSelectedPulse),
};

inline constexpr Design queue[] = {
    trigger(F::GeneratorsQueueFullValue),
    trigger(F::GeneratorsQueueEnabled),
};

inline constexpr Design hysteresisAndPulseForms[] = {
    trigger(F::HysteresisLevelOn),
    trigger(F::HysteresisLevelOff),
    trigger(F::PulseFormGenerator0Downscale),
    trigger(F::PulseFormGenerator0DownscaleSelectedPulse),
    trigger(F::PulseFormGenerator0Delay),
    trigger(F::PulseFormGenerator0Width),
    trigger(F::PulseFormGenerator1Downscale),
    trigger(F::PulseFormGenerator1DownscaleSelectedPulse),
    trigger(F::PulseFormGenerator1Delay),
    trigger(F::PulseFormGenerator1Width),
};

inline constexpr Design triggerCamera[] = {
    trigger(F::SelectTriggerCamera),
    trigger(F::SelectTriggerCameraPolarityInvert),
};

inline constexpr Design outputs[] = {
    trigger(F::ActionCommandPendingCount),
    trigger(F::TriggerOutputSelect0PolarityInvert),
    trigger(F::TriggerOutputSelect1PolarityInvert),
    trigger(F::OutputStatisticsSelect),
    trigger(F::OutputStatisticsPulses),
    trigger(F::OutputStatisticsClearPulses),
    trigger(F::ClearMissingFrame),
    trigger(F::OutputEventSelect),
};

// The trigger block's groups, in their order after the image path's.
inline constexpr std::array<kit::NameBlock<kit::Family>, 12> triggerBlocks = {{
    {.order = NameOrder::elementByElement, .rows = minimumPeriod},
    {.order = NameOrder::elementByElement, .rows = queueStatus},
    {.order = NameOrder::elementByElement, .rows = clearOverride},
    {.order = NameOrder::elementByElement, .rows = triggerInputShared},
    {.order = NameOrder::elementByElement, .rows = triggerInput},
    {.order = NameOrder::portByPort, .rows = generatorStatus},
    {.order = NameOrder::elementByElement, .rows = inputStatistics},
    {.order = NameOrder::portByPort, .rows = sequence},
    {.order = NameOrder::portByPort, .rows = queue},
    {.order = NameOrder::elementByElement, .rows = hysteresisAndPulseForms},
    {.order = NameOrder::portByPort, .rows = triggerCamera},
    {.order = NameOrder::elementByElement, .rows = outputs},
}};

// The resolution order of an applet's design parameters: its switches of
// the port (port by port), its camera port's elements (element by element),
// its own blocks of the image path, then the trigger block.
template <std::size_t OwnBlocks>
constexpr auto designBlocks(std::span<const Design> portSwitches, std::span<const Design> cameraPort,
                            const std::array<kit::NameBlock<kit::Family>, OwnBlocks>& imagePath) {
  const std::array<kit::NameBlock<kit::Family>, 2> port{{
      {.order = NameOrder::portByPort, .rows = portSwitches},
      {.order = NameOrder::elementByElement, .rows = cameraPort},
  }};
  return kit::joined(port, imagePath, triggerBlocks);
}

}  // namespace names

// The camera simulator's registers, the same in every applet of the family.
inline const kit::HardwareNameList<kit::RegisterFamily>& registerNameList() {
  static const kit::HardwareNameList<kit::RegisterFamily> list(kit::cameraSimulatorRegisters, portCount,
                                                               names::triggerProcess);
  return list;
}

static_assert(kit::nameCount<kit::RegisterFamily>(kit::cameraSimulatorRegisters, portCount) == 32);

}  // namespace velm::areascan
