#pragma once

// The hardware elements an applet layer drives, named by what they do, once
// for every applet: design parameters (reached through velmsdk5) and
// registers (written through velm_hw). An applet's name rows give each family
// it has its own element text and name form; code names an element by
// (family, port) and never by the text, so the same family means the same
// thing in every applet. Elements that one applet family alone has are that
// family's own (FirstOwn onwards).

#include <cstdint>

#include "applets/common/HardwareNames.h"

namespace velm::kit {

enum class Family : std::uint16_t {
  // Image path of a camera port.
  CamPixelFormat,
  BufferXLength,
  BufferYLength,
  BufferXOffset,
  BufferYOffset,
  BufferFillLevel,
  BufferOverflow,
  // A second image buffer written beside the first, where an applet has one.
  SecondBufferXLength,
  SecondBufferYLength,
  SecondBufferXOffset,
  SecondBufferYOffset,
  SecondBufferFillLevel,
  // Output format and bit alignment, where the design switches them.
  OutputFormatSelect,
  BitAlignmentValue,
  // Noise filter: one box, or one per colour.
  MedianOff,
  MedianOffRed,
  MedianOffGreen,
  MedianOffBlue,
  // Lookup table: one gray table, or red, green and blue.
  LutContent,
  LutContentRed,
  LutContentGreen,
  LutContentBlue,
  // Trigger block of a port.
  TriggerOutputSelect0,
  TriggerOutputSelect1,
  TriggerOutputSelect2,
  TriggerOutputSelect3,
  SynchronizeSlaveMode,
  TriggerModeSelectExternal,
  PulseFormGeneratorsEnable,
  CheckForMissingFrameResetMissing,
  PulseFormGenerator0ClearDownscale,
  PulseFormGenerator1ClearDownscale,
  PulseFormGenerator2ClearDownscale,
  PulseFormGenerator3ClearDownscale,
  GeneratorsClearQueuePulse,
  GeneratorsEnableQueue,
  DownscaleClear,
  GeneratorsClearDownscale,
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
  PulseFormGenerator2Downscale,
  PulseFormGenerator2DownscaleSelectedPulse,
  PulseFormGenerator2Delay,
  PulseFormGenerator2Width,
  PulseFormGenerator3Downscale,
  PulseFormGenerator3DownscaleSelectedPulse,
  PulseFormGenerator3Delay,
  PulseFormGenerator3Width,
  SelectTriggerCamera,
  SelectTriggerCameraPolarityInvert,
  ActionCommandPendingCount,
  TriggerOutputSelect0PolarityInvert,
  TriggerOutputSelect1PolarityInvert,
  TriggerOutputSelect2PolarityInvert,
  TriggerOutputSelect3PolarityInvert,
  OutputStatisticsSelect,
  OutputStatisticsPulses,
  OutputStatisticsClearPulses,
  ClearMissingFrame,
  OutputEventSelect,
  // Line scan: the lines of an output image (y offset plus height), and the
  // two input and two output lines of a port.
  SplitImageHeight,
  StatusIn0,
  StatusIn1,
  StatusOut0,
  StatusOut1,
  // Bayer filter and white balance of a colour port: the pattern given to
  // the filter and to the white balance, and one gain per colour.
  BayerInit,
  WhiteBayerInit,
  WhiteBlueCoefficient,
  WhiteGreenCoefficient,
  WhiteRedCoefficient,
  // The first of the elements that only one applet family's design has: the
  // family numbers them from here (ownFamily) and names them itself. An
  // applet belongs to one family, so their numbers never meet.
  FirstOwn,
};

// The family's own element `index`, after the kit's.
consteval Family ownFamily(std::uint16_t index) {
  return static_cast<Family>(static_cast<std::uint16_t>(Family::FirstOwn) + index);
}

namespace triggerNames {

using F = Family;
using Row = NameRow<Family>;

// Every element of a port's part of the common trigger block, as the
// hardware applets of every trigger system name it.
inline constexpr Row rows[] = {
    // Mode switches, queue and the generator's period.
    {.family = F::SynchronizeSlaveMode,
     .form = NameForm::triggerCam,
     .element = "Synchronize_SlaveMode_Select",
     .ports = PortRange::fromSecondPort},
    {.family = F::TriggerModeSelectExternal,
     .form = NameForm::triggerCam,
     .element = "TriggerMode_SelectExternal_Select"},
    {.family = F::PulseFormGeneratorsEnable,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_Enable_Select"},
    {.family = F::CheckForMissingFrameResetMissing,
     .form = NameForm::monitoring,
     .element = "CheckForMissingFrame_Cam",
     .afterPort = "_ResetMissing_Mode"},
    {.family = F::GeneratorsClearQueuePulse,
     .form = NameForm::triggerCam,
     .element = "Generators_ClearQueuePulse_Mode"},
    {.family = F::GeneratorsEnableQueue, .form = NameForm::triggerCam, .element = "Generators_EnableQueue_Select"},
    {.family = F::DownscaleClear, .form = NameForm::triggerCam, .element = "Downscale_Clear_Mode"},
    {.family = F::GeneratorsClearDownscale, .form = NameForm::triggerCam, .element = "Generators_ClearDownscale_Mode"},
    {.family = F::GeneratorMinimumPeriod,
     .form = NameForm::triggerCam,
     .element = "Generators_Generator_MinimumPeriod_Number"},
    {.family = F::QueueStatus, .form = NameForm::triggerShared, .element = "Monitoring_ReadQueueStatus_Status"},
    // No underscore between "ClearOverride" and the port.
    {.family = F::ClearOverride, .form = NameForm::monitoring, .element = "ClearOverrideCam", .afterPort = "_Mode"},
    {.family = F::GeneratorMaximumReached,
     .form = NameForm::triggerCam,
     .element = "Generators_Generator_MaximumReached_Status"},
    {.family = F::GeneratorsQueueValue, .form = NameForm::triggerCam, .element = "Generators_QueueValue_Status"},
    {.family = F::GeneratorsSequenceDownscale,
     .form = NameForm::triggerCam,
     .element = "Generators_Sequence_Downscale"},
    {.family = F::GeneratorsSequenceSelectedPulse,
     .form = NameForm::triggerCam,
     .element = "Generators_Sequence_SelectedPulse"},
    {.family = F::GeneratorsQueueFullValue,
     .form = NameForm::triggerCam,
     .element = "Generators_Queue_QueueFullValue_Number"},
    {.family = F::GeneratorsQueueEnabled,
     .form = NameForm::triggerCam,
     .element = "Generators_Queue_QueueEnabled_Select"},
    {.family = F::HysteresisLevelOn, .form = NameForm::triggerCam, .element = "Hysteresis_OnLevel_Number"},
    {.family = F::HysteresisLevelOff, .form = NameForm::triggerCam, .element = "Hysteresis_OffLevel_Number"},
    // Trigger input, shared by the ports where the whole block has one.
    {.family = F::TriggerInputDebouncePeriod,
     .form = NameForm::triggerShared,
     .element = "TriggerInput_Debounce8_Prescale_Period"},
    {.family = F::TriggerInputStatus, .form = NameForm::triggerShared, .element = "TriggerInput_InputStatus_Status"},
    {.family = F::InputSelect, .form = NameForm::triggerCam, .element = "InputSelect_Select_Select"},
    {.family = F::InputSelectPolarityInvert, .form = NameForm::triggerCam, .element = "InputSelect_Polarity_Invert"},
    {.family = F::Downscale, .form = NameForm::triggerCam, .element = "Downscale_Downscale_Downscale"},
    {.family = F::DownscaleSelectedPulse, .form = NameForm::triggerCam, .element = "Downscale_Downscale_SelectedPulse"},
    {.family = F::InputSelectBypassSelect, .form = NameForm::triggerCam, .element = "InputSelect_BypassSelect_Select"},
    {.family = F::TriggerModeSoftwareTrigger,
     .form = NameForm::triggerCam,
     .element = "TriggerMode_SoftwareTrigger_Mode"},
    {.family = F::InputStatisticsPulses, .form = NameForm::triggerCam, .element = "InputStatistics_ReadPulses_Status"},
    {.family = F::InputStatisticsClearPulses,
     .form = NameForm::triggerCam,
     .element = "InputStatistics_ClearPulses_Mode"},
    {.family = F::InputStatisticsPeriod, .form = NameForm::triggerCam, .element = "InputStatistics_ReadPeriod_Status"},
    {.family = F::InputStatisticsMax, .form = NameForm::triggerCam, .element = "InputStatistics_ReadMax_Status"},
    {.family = F::InputStatisticsMin, .form = NameForm::triggerCam, .element = "InputStatistics_ReadMin_Status"},
    {.family = F::InputStatisticsClearMinMax,
     .form = NameForm::triggerCam,
     .element = "InputStatistics_ClearMinMax_Value"},
    // Pulse form generators 0 to 3.
    {.family = F::PulseFormGenerator0Downscale,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator0_Downscale_Downscale"},
    {.family = F::PulseFormGenerator0DownscaleSelectedPulse,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator0_Downscale_SelectedPulse"},
    {.family = F::PulseFormGenerator0Delay,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator0_Delay_Delay"},
    {.family = F::PulseFormGenerator0Width,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator0_Width_Width"},
    {.family = F::PulseFormGenerator0ClearDownscale,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator0_ClearDownscale_Mode"},
    {.family = F::PulseFormGenerator1Downscale,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator1_Downscale_Downscale"},
    {.family = F::PulseFormGenerator1DownscaleSelectedPulse,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator1_Downscale_SelectedPulse"},
    {.family = F::PulseFormGenerator1Delay,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator1_Delay_Delay"},
    {.family = F::PulseFormGenerator1Width,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator1_Width_Width"},
    {.family = F::PulseFormGenerator1ClearDownscale,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator1_ClearDownscale_Mode"},
    {.family = F::PulseFormGenerator2Downscale,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator2_Downscale_Downscale"},
    {.family = F::PulseFormGenerator2DownscaleSelectedPulse,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator2_Downscale_SelectedPulse"},
    {.family = F::PulseFormGenerator2Delay,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator2_Delay_Delay"},
    {.family = F::PulseFormGenerator2Width,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator2_Width_Width"},
    {.family = F::PulseFormGenerator2ClearDownscale,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator2_ClearDownscale_Mode"},
    {.family = F::PulseFormGenerator3Downscale,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator3_Downscale_Downscale"},
    {.family = F::PulseFormGenerator3DownscaleSelectedPulse,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator3_Downscale_SelectedPulse"},
    {.family = F::PulseFormGenerator3Delay,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator3_Delay_Delay"},
    {.family = F::PulseFormGenerator3Width,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator3_Width_Width"},
    {.family = F::PulseFormGenerator3ClearDownscale,
     .form = NameForm::triggerCam,
     .element = "PulseFormGenerators_PulseFormGenerator3_ClearDownscale_Mode"},
    // The camera's action command and the outputs 0 to 3.
    {.family = F::SelectTriggerCamera,
     .form = NameForm::triggerCam,
     .element = "TriggerCamera_SelectTriggerCamera_Select_Select"},
    {.family = F::SelectTriggerCameraPolarityInvert,
     .form = NameForm::triggerCam,
     .element = "TriggerCamera_SelectTriggerCamera_Polarity_Invert"},
    {.family = F::ActionCommandPendingCount,
     .form = NameForm::triggerCam,
     .element = "TriggerCamera_ActionCommand_PendingActionCmdCount"},
    {.family = F::TriggerOutputSelect0, .form = NameForm::triggerCam, .element = "TriggerOutput_Select0_Select_Select"},
    {.family = F::TriggerOutputSelect0PolarityInvert,
     .form = NameForm::triggerCam,
     .element = "TriggerOutput_Select0_Polarity_Invert"},
    {.family = F::TriggerOutputSelect1, .form = NameForm::triggerCam, .element = "TriggerOutput_Select1_Select_Select"},
    {.family = F::TriggerOutputSelect1PolarityInvert,
     .form = NameForm::triggerCam,
     .element = "TriggerOutput_Select1_Polarity_Invert"},
    {.family = F::TriggerOutputSelect2, .form = NameForm::triggerCam, .element = "TriggerOutput_Select2_Select_Select"},
    {.family = F::TriggerOutputSelect2PolarityInvert,
     .form = NameForm::triggerCam,
     .element = "TriggerOutput_Select2_Polarity_Invert"},
    {.family = F::TriggerOutputSelect3, .form = NameForm::triggerCam, .element = "TriggerOutput_Select3_Select_Select"},
    {.family = F::TriggerOutputSelect3PolarityInvert,
     .form = NameForm::triggerCam,
     .element = "TriggerOutput_Select3_Polarity_Invert"},
    {.family = F::OutputStatisticsSelect, .form = NameForm::triggerCam, .element = "OutputStatistics_Select_Select"},
    {.family = F::OutputStatisticsPulses,
     .form = NameForm::triggerCam,
     .element = "OutputStatistics_ReadPulses_Status"},
    {.family = F::OutputStatisticsClearPulses,
     .form = NameForm::triggerCam,
     .element = "OutputStatistics_ClearPulses_Mode"},
    {.family = F::ClearMissingFrame,
     .form = NameForm::monitoring,
     .element = "ClearMissingFrame_Cam",
     .afterPort = "_Mode"},
    {.family = F::OutputEventSelect, .form = NameForm::triggerCam, .element = "OutputEvent_Select_Select"},
};

// The row of a trigger family, for an applet's name blocks in its own order;
// a family without a row does not compile.
consteval Row row(Family family) {
  for (const Row& candidate : rows) {
    if (candidate.family == family) {
      return candidate;
    }
  }
  throw "no trigger-block name for this family";
}

}  // namespace triggerNames

// The camera simulator's registers, eight per camera port.
enum class RegisterFamily : std::uint16_t {
  CamGenEnable,
  CamGenStart,
  CamGenWidth,
  CamGenLineWidth,
  CamGenHeight,
  CamGenActive,
  CamGenPassive,
  CamGenRoll,
};

namespace simulator {

using R = RegisterFamily;
using Row = NameRow<RegisterFamily>;

inline constexpr Row enable[] = {
    {.family = R::CamGenEnable, .form = NameForm::registerName, .element = "CamGenEnable"},
};
inline constexpr Row start[] = {{.family = R::CamGenStart, .form = NameForm::registerName, .element = "CamGenStart"}};
inline constexpr Row widths[] = {
    {.family = R::CamGenWidth, .form = NameForm::registerName, .element = "CamGenWidth"},
    {.family = R::CamGenLineWidth, .form = NameForm::registerName, .element = "CamGenLineWidth"},
};
inline constexpr Row height[] = {
    {.family = R::CamGenHeight, .form = NameForm::registerName, .element = "CamGenHeight"},
};
inline constexpr Row counts[] = {
    {.family = R::CamGenActive, .form = NameForm::registerName, .element = "CamGenActive"},
    {.family = R::CamGenPassive, .form = NameForm::registerName, .element = "CamGenPassive"},
};
inline constexpr Row roll[] = {{.family = R::CamGenRoll, .form = NameForm::registerName, .element = "CamGenRoll"}};

}  // namespace simulator

// The camera simulator's registers in the order every applet that has them
// resolves (and, at start-up, clears) them: Enable0..3, Start0..3, Width and
// LineWidth of port 0..3, Height0..3, Active and Passive of port 0..3,
// Roll0..3.
inline constexpr NameBlock<RegisterFamily> cameraSimulatorRegisters[] = {
    {.order = NameOrder::elementByElement, .rows = simulator::enable},
    {.order = NameOrder::elementByElement, .rows = simulator::start},
    {.order = NameOrder::portByPort, .rows = simulator::widths},
    {.order = NameOrder::elementByElement, .rows = simulator::height},
    {.order = NameOrder::portByPort, .rows = simulator::counts},
    {.order = NameOrder::elementByElement, .rows = simulator::roll},
};

// What the shadows of the write-only simulator registers hold before
// anything is written.
inline constexpr RegisterStartValue<RegisterFamily> cameraSimulatorShadowStarts[] = {
    {.family = RegisterFamily::CamGenEnable, .value = 0},    {.family = RegisterFamily::CamGenStart, .value = 1},
    {.family = RegisterFamily::CamGenWidth, .value = 2048},  {.family = RegisterFamily::CamGenLineWidth, .value = 2080},
    {.family = RegisterFamily::CamGenHeight, .value = 1024}, {.family = RegisterFamily::CamGenActive, .value = 3},
    {.family = RegisterFamily::CamGenPassive, .value = 29},  {.family = RegisterFamily::CamGenRoll, .value = 1},
};

}  // namespace velm::kit
