#pragma once

// The hardware elements an applet layer drives, named by what they do, once
// for every applet: design parameters (reached through velmsdk5) and
// registers (written through velm_hw). An applet's name rows give each family
// it has its own element text and name form; code names an element by
// (family, port) and never by the text, so the same family means the same
// thing in every applet.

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
  // Noise filter: one box, or one per colour.
  MedianOff,
  MedianOffRed,
  MedianOffGreen,
  MedianOffBlue,
  // Lookup table.
  LutContent,
  // Trigger block of a port.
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
  // Line scan: the lines of an output image (y offset plus height), and the
  // two input and two output lines of a port.
  SplitImageHeight,
  StatusIn0,
  StatusIn1,
  StatusOut0,
  StatusOut1,
};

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
