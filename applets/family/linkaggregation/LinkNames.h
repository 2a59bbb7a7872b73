#pragma once

// The design parameters of the two-port link-aggregation design as name
// rows, in the groups its applets look them up in: a port's switches (the
// links' settings, then the applet's own tables and filters, then the
// port's part of the trigger block), the links' selects, the image buffer's
// and its status, and the common trigger block of process 2 with four
// generators. An applet joins its own rows to these (designBlocks). The
// design has no registers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "applets/common/DependentLimits.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"
#include "applets/family/linkaggregation/LinkFamilies.h"
#include "applets/family/linkaggregation/LinkPortCache.h"

namespace velm::linkaggregation {

namespace names {

using F = kit::Family;
using kit::NameForm;
using kit::NameOrder;
using kit::triggerNames::row;

// Process 2 holds the trigger logic of both cameras.
inline constexpr std::int32_t triggerProcess = 2;

// A port's part of the trigger block that it switches: outputs, modes,
// generators' and queue's clears.
inline constexpr kit::NameRow<F> portTriggerSwitches[] = {
    row(F::TriggerOutputSelect0),
    row(F::TriggerOutputSelect1),
    row(F::TriggerOutputSelect2),
    row(F::TriggerOutputSelect3),
    row(F::SynchronizeSlaveMode),
    row(F::TriggerModeSelectExternal),
    row(F::PulseFormGeneratorsEnable),
    row(F::CheckForMissingFrameResetMissing),
    row(F::PulseFormGenerator0ClearDownscale),
    row(F::PulseFormGenerator1ClearDownscale),
    row(F::PulseFormGenerator2ClearDownscale),
    row(F::PulseFormGenerator3ClearDownscale),
    row(F::GeneratorsClearQueuePulse),
    row(F::GeneratorsEnableQueue),
    row(F::DownscaleClear),
    row(F::GeneratorsClearDownscale),
};

// The links' packet lengths and pixel formats, first among a port's
// switches.
inline constexpr kit::NameRow<F> linkSettings[] = {
    {.family = families::mtuSizeLink0, .form = NameForm::process, .element = "LAG_MTUSizeCam0_LineLength"},
    {.family = families::mtuSizeLink1, .form = NameForm::process, .element = "LAG_MTUSizeCam1_LineLength"},
    {.family = families::pixelFormatLink0, .form = NameForm::process, .element = "Camera0_PixelFormat"},
    {.family = families::pixelFormatLink1, .form = NameForm::process, .element = "Camera1_PixelFormat"},
};

inline constexpr kit::NameRow<F> linkSelects[] = {
    {.family = families::swap, .form = NameForm::process, .element = "LAG_Swap_Swap_Value"},
    {.family = families::selectTop, .form = NameForm::process, .element = "LAG_SelectTop_SelectSource"},
    {.family = families::selectBottom, .form = NameForm::process, .element = "LAG_SelectBottom_SelectSource"},
};

// The camera's line length and the image buffer, each a row of its own:
// an applet groups them as its design orders them.
inline constexpr kit::NameRow<F> cameraWidth = {
    .family = families::cameraWidth, .form = NameForm::process, .element = "LAG_CameraWidth_LineLength"};
inline constexpr kit::NameRow<F> bufferXLength = {
    .family = F::BufferXLength, .form = NameForm::process, .element = "Buffer_0_DRAM_A_0_XLength"};
inline constexpr kit::NameRow<F> bufferYLength = {
    .family = F::BufferYLength, .form = NameForm::process, .element = "Buffer_0_DRAM_A_0_YLength"};
inline constexpr kit::NameRow<F> bufferXOffset = {
    .family = F::BufferXOffset, .form = NameForm::process, .element = "Buffer_0_DRAM_A_0_XOffset"};
inline constexpr kit::NameRow<F> bufferYOffset = {
    .family = F::BufferYOffset, .form = NameForm::process, .element = "Buffer_0_DRAM_A_0_YOffset"};
inline constexpr kit::NameRow<F> bufferOverflow = {
    .family = F::BufferOverflow, .form = NameForm::process, .element = "Overflow_OverflowOccurred"};
inline constexpr kit::NameRow<F> bufferFillLevel = {
    .family = F::BufferFillLevel, .form = NameForm::process, .element = "Buffer_0_DRAM_A_0_FillLevel"};

// The common trigger block, after the image paths.
inline constexpr kit::NameRow<F> triggerInputs[] = {
    row(F::GeneratorMinimumPeriod),
    row(F::QueueStatus),
    row(F::ClearOverride),
    row(F::TriggerInputDebouncePeriod),
    row(F::TriggerInputStatus),
    row(F::InputSelect),
    row(F::InputSelectPolarityInvert),
    row(F::Downscale),
    row(F::DownscaleSelectedPulse),
    row(F::InputSelectBypassSelect),
    row(F::TriggerModeSoftwareTrigger),
};
inline constexpr kit::NameRow<F> generatorStatus[] = {row(F::GeneratorMaximumReached), row(F::GeneratorsQueueValue)};
inline constexpr kit::NameRow<F> inputStatistics[] = {
    row(F::InputStatisticsPulses), row(F::InputStatisticsClearPulses), row(F::InputStatisticsPeriod),
    row(F::InputStatisticsMax),    row(F::InputStatisticsMin),         row(F::InputStatisticsClearMinMax),
};
inline constexpr kit::NameRow<F> sequence[] = {row(F::GeneratorsSequenceDownscale),
                                               row(F::GeneratorsSequenceSelectedPulse)};
inline constexpr kit::NameRow<F> queue[] = {row(F::GeneratorsQueueFullValue), row(F::GeneratorsQueueEnabled)};
inline constexpr kit::NameRow<F> pulseForms[] = {
    row(F::HysteresisLevelOn),
    row(F::HysteresisLevelOff),
    row(F::PulseFormGenerator0Downscale),
    row(F::PulseFormGenerator0DownscaleSelectedPulse),
    row(F::PulseFormGenerator0Delay),
    row(F::PulseFormGenerator0Width),
    row(F::PulseFormGenerator1Downscale),
    row(F::PulseFormGenerator1DownscaleSelectedPulse),
    row(F::PulseFormGenerator1Delay),
    row(F::PulseFormGenerator1Width),
    row(F::PulseFormGenerator2Downscale),
    row(F::PulseFormGenerator2DownscaleSelectedPulse),
    row(F::PulseFormGenerator2Delay),
    row(F::PulseFormGenerator2Width),
    row(F::PulseFormGenerator3Downscale),
    row(F::PulseFormGenerator3DownscaleSelectedPulse),
    row(F::PulseFormGenerator3Delay),
    row(F::PulseFormGenerator3Width),
};
inline constexpr kit::NameRow<F> triggerCamera[] = {row(F::SelectTriggerCamera),
                                                    row(F::SelectTriggerCameraPolarityInvert)};
inline constexpr kit::NameRow<F> outputs[] = {
    row(F::ActionCommandPendingCount),
    row(F::TriggerOutputSelect0PolarityInvert),
    row(F::TriggerOutputSelect1PolarityInvert),
    row(F::TriggerOutputSelect2PolarityInvert),
    row(F::TriggerOutputSelect3PolarityInvert),
    row(F::OutputStatisticsSelect),
    row(F::OutputStatisticsPulses),
    row(F::OutputStatisticsClearPulses),
    row(F::ClearMissingFrame),
    row(F::OutputEventSelect),
};

// The trigger block's groups, in their order: the same in every two-port
// design with four generators.
inline constexpr std::array<kit::NameBlock<F>, 8> triggerBlocks = {{
    {.order = NameOrder::elementByElement, .rows = triggerInputs},
    {.order = NameOrder::portByPort, .rows = generatorStatus},
    {.order = NameOrder::elementByElement, .rows = inputStatistics},
    {.order = NameOrder::portByPort, .rows = sequence},
    {.order = NameOrder::portByPort, .rows = queue},
    {.order = NameOrder::elementByElement, .rows = pulseForms},
    {.order = NameOrder::portByPort, .rows = triggerCamera},
    {.order = NameOrder::elementByElement, .rows = outputs},
}};

// The resolution order of an applet's design parameters: its port's
// switches (the links', its own, the trigger block's) port by port, the
// links' selects, its own blocks of the image path, then the trigger block.
template <std::size_t OwnBlocks>
constexpr auto designBlocks(std::span<const kit::NameRow<F>> portSwitches,
                            const std::array<kit::NameBlock<F>, OwnBlocks>& imagePath) {
  const std::array<kit::NameBlock<F>, 2> port{{
      {.order = NameOrder::portByPort, .rows = portSwitches},
      {.order = NameOrder::portByPort, .rows = linkSelects},
  }};
  return kit::joined(port, imagePath, triggerBlocks);
}

}  // namespace names

// No registers.
inline const kit::HardwareNameList<kit::RegisterFamily>& registerNameList() {
  static const kit::HardwareNameList<kit::RegisterFamily> list({}, portCount, names::triggerProcess);
  return list;
}

}  // namespace velm::linkaggregation
