#pragma once

// The hardware names of Ostrel: the 246 design parameters reached through
// velmsdk5, as rows that give the kit's families Ostrel's element texts (the
// trigger block's as every trigger system names them), in blocks that give
// the resolution order; then the kit's 32 camera simulator registers written
// through velm_hw. Each family has one member per camera port unless its row
// says otherwise.

#include <cstdint>
#include <span>

#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"

namespace velm::ostrel {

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

inline constexpr Design portGroup[] = {
    {.family = F::LutContent, .form = NameForm::process, .element = "LookupTable_LookupTable_LUTcontent"},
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

inline constexpr Design cameraPort[] = {
    {.family = F::CamPixelFormat, .form = NameForm::process, .element = "Cam_PixelFormat"},
    {.family = F::BufferXLength, .form = NameForm::process, .element = "Buffer_XLength"},
    {.family = F::BufferYLength, .form = NameForm::process, .element = "Buffer_YLength"},
    {.family = F::BufferXOffset, .form = NameForm::process, .element = "Buffer_XOffset"},
    {.family = F::BufferYOffset, .form = NameForm::process, .element = "Buffer_YOffset"},
    {.family = F::BufferFillLevel, .form = NameForm::process, .element = "Buffer_FillLevel"},
    {.family = F::BufferOverflow, .form = NameForm::process, .element = "Buffer_Overflow"},
    {.family = F::MedianOff, .form = NameForm::process, .element = "MedianOff_Value"},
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
    trigger(F::InputStatisticsPulses),
    trigger(F::InputStatisticsClearPulses),
    trigger(F::InputStatisticsPeriod),
    trigger(F::InputStatisticsMax),
    trigger(F::InputStatisticsMin),
    trigger(F::InputStatisticsClearMinMax),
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

// The resolution order of the design parameters.
inline constexpr kit::NameBlock<kit::Family> designBlocks[] = {
    {.order = NameOrder::portByPort, .rows = portGroup},
    {.order = NameOrder::elementByElement, .rows = cameraPort},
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
};

}  // namespace names

static_assert(kit::nameCount<kit::Family>(names::designBlocks, portCount) == 246);
static_assert(kit::nameCount<kit::RegisterFamily>(kit::cameraSimulatorRegisters, portCount) == 32);
static_assert(kit::namePosition<kit::Family>(names::designBlocks, portCount, kit::Family::LutContent, 1) == 12);
static_assert(kit::namePosition<kit::Family>(names::designBlocks, portCount, kit::Family::OutputEventSelect, 3) ==
              245);

// The lists built from the blocks, once per process.
const kit::HardwareNameList<kit::Family>& designNameList();
const kit::HardwareNameList<kit::RegisterFamily>& registerNameList();

}  // namespace velm::ostrel
