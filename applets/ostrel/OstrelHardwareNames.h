#pragma once

// The hardware names of Ostrel: the 246 design parameters reached through
// velmsdk5 and the 32 camera simulator registers written through velm_hw, as
// family rows in blocks that give the resolution order. Families are named by
// what they drive; each has one member per camera port unless its row says
// otherwise.

#include <cstdint>
#include <span>

#include "applets/common/HardwareNames.h"

namespace velm::ostrel {

inline constexpr std::int32_t portCount = 4;

enum class DesignFamily : std::uint16_t {
  LutContent,
  TriggerOutputSelect0,
  TriggerOutputSelect1,
  SynchronizeSlaveMode,
  TriggerModeSelectExternal,
  PulseFormGeneratorsEnable,
  CheckForMissingFrameResetMissing,
  PulseFormGenerator0ClearDownscale,
  PulseFormGenerator1ClearDownscale,
  GeneratorsClearQueuePulse,
  GeneratorsEnableQueue,
  DownscaleClear,
  GeneratorsClearDownscale,
  CamPixelFormat,
  BufferXLength,
  BufferYLength,
  BufferXOffset,
  BufferYOffset,
  BufferFillLevel,
  BufferOverflow,
  MedianOff,
  GeneratorMinimumPeriod,
  QueueStatus,
  ClearOverride,
  TriggerInputDebouncePeriod,
  TriggerInputStatus,
  InputSelect,
  InputSelectPolarityInvert,
  Downscale,
  DownscaleSelectedPulse,
  InputSelectBypassSelect,
  TriggerModeSoftwareTrigger,
  GeneratorMaximumReached,
  GeneratorsQueueValue,
  InputStatisticsPulses,
  InputStatisticsClearPulses,
  InputStatisticsPeriod,
  InputStatisticsMax,
  InputStatisticsMin,
  InputStatisticsClearMinMax,
  GeneratorsSequenceDownscale,
  GeneratorsSequenceSelectedPulse,
  GeneratorsQueueFullValue,
  GeneratorsQueueEnabled,
  HysteresisLevelOn,
  HysteresisLevelOff,
  PulseFormGenerator0Downscale,
  PulseFormGenerator0DownscaleSelectedPulse,
  PulseFormGenerator0Delay,
  PulseFormGenerator0Width,
  PulseFormGenerator1Downscale,
  PulseFormGenerator1DownscaleSelectedPulse,
  PulseFormGenerator1Delay,
  PulseFormGenerator1Width,
  SelectTriggerCamera,
  SelectTriggerCameraPolarityInvert,
  ActionCommandPendingCount,
  TriggerOutputSelect0PolarityInvert,
  TriggerOutputSelect1PolarityInvert,
  OutputStatisticsSelect,
  OutputStatisticsPulses,
  OutputStatisticsClearPulses,
  ClearMissingFrame,
  OutputEventSelect,
};

enum class CamGenRegister : std::uint16_t {
  Enable,
  Start,
  Width,
  LineWidth,
  Height,
  Active,
  Passive,
  Roll,
};

namespace names {

// The design keeps its common trigger block in process 4.
inline constexpr std::int32_t triggerProcess = 4;

using kit::NameForm;
using kit::NameOrder;
using kit::PortRange;
using Design = kit::NameRow<DesignFamily>;
using Register = kit::NameRow<CamGenRegister>;
using F = DesignFamily;
using R = CamGenRegister;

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
inline constexpr kit::NameBlock<DesignFamily> designBlocks[] = {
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

inline constexpr Register cameraSimulatorEnable[] = {
    {.family = R::Enable, .form = NameForm::registerName, .element = "CamGenEnable"},
};
inline constexpr Register cameraSimulatorStart[] = {
    {.family = R::Start, .form = NameForm::registerName, .element = "CamGenStart"},
};
inline constexpr Register cameraSimulatorWidths[] = {
    {.family = R::Width, .form = NameForm::registerName, .element = "CamGenWidth"},
    {.family = R::LineWidth, .form = NameForm::registerName, .element = "CamGenLineWidth"},
};
inline constexpr Register cameraSimulatorHeight[] = {
    {.family = R::Height, .form = NameForm::registerName, .element = "CamGenHeight"},
};
inline constexpr Register cameraSimulatorCounts[] = {
    {.family = R::Active, .form = NameForm::registerName, .element = "CamGenActive"},
    {.family = R::Passive, .form = NameForm::registerName, .element = "CamGenPassive"},
};
inline constexpr Register cameraSimulatorRoll[] = {
    {.family = R::Roll, .form = NameForm::registerName, .element = "CamGenRoll"},
};

// The resolution order of the camera simulator registers.
inline constexpr kit::NameBlock<CamGenRegister> registerBlocks[] = {
    {.order = NameOrder::elementByElement, .rows = cameraSimulatorEnable},
    {.order = NameOrder::elementByElement, .rows = cameraSimulatorStart},
    {.order = NameOrder::portByPort, .rows = cameraSimulatorWidths},
    {.order = NameOrder::elementByElement, .rows = cameraSimulatorHeight},
    {.order = NameOrder::portByPort, .rows = cameraSimulatorCounts},
    {.order = NameOrder::elementByElement, .rows = cameraSimulatorRoll},
};

// What the shadows hold before anything is written.
inline constexpr kit::RegisterStartValue<CamGenRegister> registerStartValues[] = {
    {.family = R::Enable, .value = 0},    {.family = R::Start, .value = 1},      {.family = R::Width, .value = 2048},
    {.family = R::LineWidth, .value = 2080}, {.family = R::Height, .value = 1024}, {.family = R::Active, .value = 3},
    {.family = R::Passive, .value = 29},  {.family = R::Roll, .value = 1},
};

}  // namespace names

static_assert(kit::nameCount<DesignFamily>(names::designBlocks, portCount) == 246);
static_assert(kit::nameCount<CamGenRegister>(names::registerBlocks, portCount) == 32);
static_assert(kit::namePosition<DesignFamily>(names::designBlocks, portCount, DesignFamily::LutContent, 1) == 12);
static_assert(kit::namePosition<DesignFamily>(names::designBlocks, portCount, DesignFamily::OutputEventSelect, 3) ==
              245);

// The lists built from the blocks, once per process.
const kit::HardwareNameList<DesignFamily>& designNameList();
const kit::HardwareNameList<CamGenRegister>& registerNameList();

}  // namespace velm::ostrel
