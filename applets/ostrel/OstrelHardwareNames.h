#pragma once

// The hardware names of Ostrel: the 246 design parameters reached through
// velmsdk5, as rows that give the kit's families Ostrel's element texts, in
// blocks that give the resolution order; then the kit's 32 camera simulator
// registers written through velm_hw. Each family has one member per camera
// port unless its row says otherwise.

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
using kit::PortRange;
using Design = kit::NameRow<kit::Family>;
using F = kit::Family;

inline constexpr Design portGroup[] = {
    {.family = F::LutContent, .form = NameForm::process, .element = "LookupTable_LookupTable_LUTcontent"},
    {.family = F::TriggerOutputSelect0, .form = NameForm::triggerCam, .element = "TriggerOutput_Select0_Select_Select"},
    {.family = F::TriggerOutputSelect1, .form = NameForm::triggerCam, .element = "TriggerOutput_Select1_Select_Select"},
    {.family = F::SynchronizeSlaveMode, .form = NameForm::triggerCam, .element = "Synchronize_SlaveMode_Select",
     .ports = PortRange::fromSecondPort},
    {.family = F::TriggerModeSelectExternal, .form = NameForm::triggerCam,
     .element = "TriggerMode_SelectExternal_Select"},
    {.family = F::PulseFormGeneratorsEnable, .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_Enable_Select"},
    {.family = F::CheckForMissingFrameResetMissing, .form = NameForm::monitoring,
     .element = "CheckForMissingFrame_Cam", .afterPort = "_ResetMissing_Mode"},
    {.family = F::PulseFormGenerator0ClearDownscale, .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator0_ClearDownscale_Mode"},
    {.family = F::PulseFormGenerator1ClearDownscale, .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator1_ClearDownscale_Mode"},
    {.family = F::GeneratorsClearQueuePulse, .form = NameForm::triggerCam, .element = "Generators_ClearQueuePulse_Mode"},
    {.family = F::GeneratorsEnableQueue, .form = NameForm::triggerCam, .element = "Generators_EnableQueue_Select"},
    {.family = F::DownscaleClear, .form = NameForm::triggerCam, .element = "Downscale_Clear_Mode"},
    {.family = F::GeneratorsClearDownscale, .form = NameForm::triggerCam, .element = "Generators_ClearDownscale_Mode"},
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
    {.family = F::GeneratorMinimumPeriod, .form = NameForm::triggerCam,
     .element = "Generators_Generator_MinimumPeriod_Number"},
};

inline constexpr Design queueStatus[] = {
    {.family = F::QueueStatus, .form = NameForm::whole,
     .element = "Device1_Process4_Trigger_Monitoring_ReadQueueStatus_Status"},
};

// No underscore between "ClearOverride" and the port.
inline constexpr Design clearOverride[] = {
    {.family = F::ClearOverride, .form = NameForm::monitoring, .element = "ClearOverrideCam", .afterPort = "_Mode"},
};

inline constexpr Design triggerInputShared[] = {
    {.family = F::TriggerInputDebouncePeriod, .form = NameForm::whole,
     .element = "Device1_Process4_Trigger_TriggerInput_Debounce8_Prescale_Period"},
    {.family = F::TriggerInputStatus, .form = NameForm::whole,
     .element = "Device1_Process4_Trigger_TriggerInput_InputStatus_Status"},
};

inline constexpr Design triggerInput[] = {
    {.family = F::InputSelect, .form = NameForm::triggerCam, .element = "InputSelect_Select_Select"},
    {.family = F::InputSelectPolarityInvert, .form = NameForm::triggerCam, .element = "InputSelect_Polarity_Invert"},
    {.family = F::Downscale, .form = NameForm::triggerCam, .element = "Downscale_Downscale_Downscale"},
    {.family = F::DownscaleSelectedPulse, .form = NameForm::triggerCam, .element = "Downscale_Downscale_SelectedPulse"},
    {.family = F::InputSelectBypassSelect, .form = NameForm::triggerCam, .element = "InputSelect_BypassSelect_Select"},
    {.family = F::TriggerModeSoftwareTrigger, .form = NameForm::triggerCam, .element = "TriggerMode_SoftwareTrigger_Mode"},
};

inline constexpr Design generatorStatus[] = {
    {.family = F::GeneratorMaximumReached, .form = NameForm::triggerCam,
     .element = "Generators_Generator_MaximumReached_Status"},
    {.family = F::GeneratorsQueueValue, .form = NameForm::triggerCam, .element = "Generators_QueueValue_Status"},
};

inline constexpr Design inputStatistics[] = {
    {.family = F::InputStatisticsPulses, .form = NameForm::triggerCam, .element = "InputStatistics_ReadPulses_Status"},
    {.family = F::InputStatisticsClearPulses, .form = NameForm::triggerCam,
     .element = "InputStatistics_ClearPulses_Mode"},
    {.family = F::InputStatisticsPeriod, .form = NameForm::triggerCam, .element = "InputStatistics_ReadPeriod_Status"},
    {.family = F::InputStatisticsMax, .form = NameForm::triggerCam, .element = "InputStatistics_ReadMax_Status"},
    {.family = F::InputStatisticsMin, .form = NameForm::triggerCam, .element = "InputStatistics_ReadMin_Status"},
    {.family = F::InputStatisticsClearMinMax, .form = NameForm::triggerCam,
     .element = "InputStatistics_ClearMinMax_Value"},
};

inline constexpr Design sequence[] = {
    {.family = F::GeneratorsSequenceDownscale, .form = NameForm::triggerCam, .element = "Generators_Sequence_Downscale"},
    {.family = F::GeneratorsSequenceSelectedPulse, .form = NameForm::triggerCam,
     .element = "Generators_Sequence_SelectedPulse"},
};

inline constexpr Design queue[] = {
    {.family = F::GeneratorsQueueFullValue, .form = NameForm::triggerCam,
     .element = "Generators_Queue_QueueFullValue_Number"},
    {.family = F::GeneratorsQueueEnabled, .form = NameForm::triggerCam,
     .element = "Generators_Queue_QueueEnabled_Select"},
};

inline constexpr Design hysteresisAndPulseForms[] = {
    {.family = F::HysteresisLevelOn, .form = NameForm::triggerCam, .element = "Hysteresis_OnLevel_Number"},
    {.family = F::HysteresisLevelOff, .form = NameForm::triggerCam, .element = "Hysteresis_OffLevel_Number"},
    {.family = F::PulseFormGenerator0Downscale, .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator0_Downscale_Downscale"},
    {.family = F::PulseFormGenerator0DownscaleSelectedPulse, .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator0_Downscale_SelectedPulse"},
    {.family = F::PulseFormGenerator0Delay, .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator0_Delay_Delay"},
    {.family = F::PulseFormGenerator0Width, .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator0_Width_Width"},
    {.family = F::PulseFormGenerator1Downscale, .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator1_Downscale_Downscale"},
    {.family = F::PulseFormGenerator1DownscaleSelectedPulse, .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator1_Downscale_SelectedPulse"},
    {.family = F::PulseFormGenerator1Delay, .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator1_Delay_Delay"},
    {.family = F::PulseFormGenerator1Width, .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator1_Width_Width"},
};

inline constexpr Design triggerCamera[] = {
    {.family = F::SelectTriggerCamera, .form = NameForm::triggerCam,
     .element = "TriggerCamera_SelectTriggerCamera_Select_Select"},
    {.family = F::SelectTriggerCameraPolarityInvert, .form = NameForm::triggerCam,
     .element = "TriggerCamera_SelectTriggerCamera_Polarity_Invert"},
};

inline constexpr Design outputs[] = {
    {.family = F::ActionCommandPendingCount, .form = NameForm::triggerCam,
     .element = "TriggerCamera_ActionCommand_PendingActionCmdCount"},
    {.family = F::TriggerOutputSelect0PolarityInvert, .form = NameForm::triggerCam,
     .element = "TriggerOutput_Select0_Polarity_Invert"},
    {.family = F::TriggerOutputSelect1PolarityInvert, .form = NameForm::triggerCam,
     .element = "TriggerOutput_Select1_Polarity_Invert"},
    {.family = F::OutputStatisticsSelect, .form = NameForm::triggerCam, .element = "OutputStatistics_Select_Select"},
    {.family = F::OutputStatisticsPulses, .form = NameForm::triggerCam,
     .element = "OutputStatistics_ReadPulses_Status"},
    {.family = F::OutputStatisticsClearPulses, .form = NameForm::triggerCam,
     .element = "OutputStatistics_ClearPulses_Mode"},
    {.family = F::ClearMissingFrame, .form = NameForm::monitoring, .element = "ClearMissingFrame_Cam",
     .afterPort = "_Mode"},
    {.family = F::OutputEventSelect, .form = NameForm::triggerCam, .element = "OutputEvent_Select_Select"},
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
