#pragma once

// The Sablon design parameters as name rows, in the order they are looked
// up: each port's switches (the image path's link, tables and Bayer pattern,
// then its part of the trigger block), the image paths of both ports, then
// the common trigger block of process 2. The trigger block's groups stand
// apart, so that a design with the same trigger block names them again.
// Sablon has no registers.

#include <array>
#include <cstdint>

#include "applets/common/DependentLimits.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"
#include "applets/sablon/SablonPortCache.h"

namespace velm::sablon {

const kit::HardwareNameList<kit::Family>& designNameList();
const kit::HardwareNameList<kit::RegisterFamily>& registerNameList();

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
    row(F::TriggerOutputSelect0),       row(F::TriggerOutputSelect1),
    row(F::TriggerOutputSelect2),       row(F::TriggerOutputSelect3),
    row(F::SynchronizeSlaveMode),       row(F::TriggerModeSelectExternal),
    row(F::PulseFormGeneratorsEnable),  row(F::CheckForMissingFrameResetMissing),
    row(F::PulseFormGenerator0ClearDownscale), row(F::PulseFormGenerator1ClearDownscale),
    row(F::PulseFormGenerator2ClearDownscale), row(F::PulseFormGenerator3ClearDownscale),
    row(F::GeneratorsClearQueuePulse),  row(F::GeneratorsEnableQueue),
    row(F::DownscaleClear),             row(F::GeneratorsClearDownscale),
};

// The image path's link settings, tables and Bayer pattern, before the
// port's trigger switches.
inline constexpr kit::NameRow<F> portImagePath[] = {
    {.family = F::LagMtuSizeLink0, .form = NameForm::process, .element = "LAG_MTUSizeCam0_LineLength"},
    {.family = F::LagMtuSizeLink1, .form = NameForm::process, .element = "LAG_MTUSizeCam1_LineLength"},
    {.family = F::LagPixelFormatLink0, .form = NameForm::process, .element = "Camera0_PixelFormat"},
    {.family = F::LagPixelFormatLink1, .form = NameForm::process, .element = "Camera1_PixelFormat"},
    {.family = F::LutContentRed, .form = NameForm::process, .element = "LookupTable_R_LUTcontent"},
    {.family = F::LutContentGreen, .form = NameForm::process, .element = "LookupTable_G_LUTcontent"},
    {.family = F::LutContentBlue, .form = NameForm::process, .element = "LookupTable_B_LUTcontent"},
    {.family = F::WhiteBayerInit, .form = NameForm::process, .element = "Bayer_White_BayerInit"},
    {.family = F::BayerInit, .form = NameForm::process, .element = "Bayer_Bayer_BayerInit"},
};

inline constexpr kit::NameRow<F> linkSelects[] = {
    {.family = F::LagSwap, .form = NameForm::process, .element = "LAG_Swap_Swap_Value"},
    {.family = F::LagSelectTop, .form = NameForm::process, .element = "LAG_SelectTop_SelectSource"},
    {.family = F::LagSelectBottom, .form = NameForm::process, .element = "LAG_SelectBottom_SelectSource"},
};
inline constexpr kit::NameRow<F> imageSize[] = {
    {.family = F::LagCameraWidth, .form = NameForm::process, .element = "LAG_CameraWidth_LineLength"},
    {.family = F::BufferXLength, .form = NameForm::process, .element = "Buffer_0_DRAM_A_0_XLength"},
    {.family = F::BufferYLength, .form = NameForm::process, .element = "Buffer_0_DRAM_A_0_YLength"},
    {.family = F::BufferXOffset, .form = NameForm::process, .element = "Buffer_0_DRAM_A_0_XOffset"},
    {.family = F::BufferYOffset, .form = NameForm::process, .element = "Buffer_0_DRAM_A_0_YOffset"},
};
inline constexpr kit::NameRow<F> bufferStatus[] = {
    {.family = F::BufferOverflow, .form = NameForm::process, .element = "Overflow_OverflowOccurred"},
    {.family = F::BufferFillLevel, .form = NameForm::process, .element = "Buffer_0_DRAM_A_0_FillLevel"},
};
inline constexpr kit::NameRow<F> whiteBalance[] = {
    {.family = F::WhiteGreenCoefficient, .form = NameForm::process, .element = "Bayer_White_GreenCoefficient"},
    {.family = F::WhiteRedCoefficient, .form = NameForm::process, .element = "Bayer_White_RedCoefficient"},
    {.family = F::WhiteBlueCoefficient, .form = NameForm::process, .element = "Bayer_White_BlueCoefficient"},
};

// The common trigger block, after the image paths.
inline constexpr kit::NameRow<F> triggerInputs[] = {
    row(F::GeneratorMinimumPeriod), row(F::QueueStatus),      row(F::ClearOverride),
    row(F::TriggerInputDebouncePeriod), row(F::TriggerInputStatus), row(F::InputSelect),
    row(F::InputSelectPolarityInvert), row(F::Downscale),     row(F::DownscaleSelectedPulse),
    row(F::InputSelectBypassSelect), row(F::TriggerModeSoftwareTrigger),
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

// The port's own names are the image path's and then its trigger switches,
// port by port: one block of both.
inline constexpr kit::NameRow<F> portGroup[] = {
    portImagePath[0], portImagePath[1], portImagePath[2], portImagePath[3], portImagePath[4],
    portImagePath[5], portImagePath[6], portImagePath[7], portImagePath[8],
    portTriggerSwitches[0], portTriggerSwitches[1], portTriggerSwitches[2], portTriggerSwitches[3],
    portTriggerSwitches[4], portTriggerSwitches[5], portTriggerSwitches[6], portTriggerSwitches[7],
    portTriggerSwitches[8], portTriggerSwitches[9], portTriggerSwitches[10], portTriggerSwitches[11],
    portTriggerSwitches[12], portTriggerSwitches[13], portTriggerSwitches[14], portTriggerSwitches[15],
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

inline constexpr std::array<kit::NameBlock<F>, 5> imagePathBlocks = {{
    {.order = NameOrder::portByPort, .rows = portGroup},
    {.order = NameOrder::portByPort, .rows = linkSelects},
    {.order = NameOrder::elementByElement, .rows = imageSize},
    {.order = NameOrder::portByPort, .rows = bufferStatus},
    {.order = NameOrder::elementByElement, .rows = whiteBalance},
}};

inline constexpr auto designBlocks = kit::joined(imagePathBlocks, triggerBlocks);

}  // namespace names

static_assert(kit::nameCount<kit::Family>(std::span(names::designBlocks), portCount) == 178);
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount, kit::Family::SynchronizeSlaveMode, 1) ==
              37);
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount, kit::Family::LagSelectTop, 0) == 50);
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount, kit::Family::OutputEventSelect, 1) ==
              177);
static_assert(kit::namePosition<kit::Family>(std::span(names::designBlocks), portCount, kit::Family::SynchronizeSlaveMode, 0) ==
              -1);

}  // namespace velm::sablon
