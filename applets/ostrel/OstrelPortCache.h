#pragma once

// The current value of every writable FG_* parameter of one Ostrel camera
// port, as the host sees it: setters store here before they write the
// hardware (and put the old value back when a write fails), plain getters
// copy from here, and configurations are saved from here. The member
// initialisers are the start values the applet object begins with.

#include <array>
#include <cstdint>
#include <string>

namespace velm::ostrel {

inline constexpr std::size_t lutEntryCount = 256;

struct PortParameterCache {
  // Camera link, output format and region of interest.
  std::uint32_t timeout = 1000000;
  std::uint32_t gbeCamType = 0;
  std::uint32_t width = 1024;
  std::uint32_t height = 1024;
  std::uint32_t xOffset = 0;
  std::uint32_t yOffset = 0;
  std::uint32_t format = 3;
  std::uint32_t bitAlignment = 1;

  // Camera simulator; the frequency in MHz.
  std::uint32_t generatorEnable = 0;
  std::uint32_t generatorStart = 1;
  std::uint32_t generatorWidth = 1024;
  std::uint32_t generatorHeight = 1024;
  std::uint32_t generatorLineGap = 4;
  double generatorFrequency = 40.0;
  std::uint32_t generatorAccuracy = 25;
  std::uint32_t generatorRoll = 0;

  // Noise filter, lookup table and processing curve.
  std::uint32_t median = 0;
  std::uint32_t lutType = 3;
  std::array<std::uint32_t, lutEntryCount> lut{};
  std::string lutCustomFile;
  std::string lutSaveFile;
  double processingOffset = 0.0;
  double processingGain = 1.0;
  double processingGamma = 1.0;
  std::uint32_t processingInvert = 0;

  // Trigger system; times in microseconds, the frame rate in Hz.
  std::uint32_t areaTriggerMode = 1;
  std::uint32_t triggerState = 2;
  double triggerFramesPerSecond = 8.0;
  std::uint32_t triggerExceededPeriodLimitsClear = 1;
  double triggerInDebounce = 1.0;
  std::uint32_t triggerInSrc = 0;
  std::uint32_t triggerInPolarity = 0;
  std::uint32_t triggerInDownscale = 1;
  std::uint32_t triggerInDownscalePhase = 0;
  std::uint32_t triggerInBypassSrc = 0;
  std::uint32_t sendSoftwareTrigger = 1;
  std::uint32_t triggerInStatsPulseCountClear = 1;
  std::uint32_t triggerInStatsMinMaxFrequencyClear = 1;
  std::uint32_t triggerMultiplyPulses = 1;
  std::uint32_t triggerQueueMode = 0;
  std::uint32_t triggerQueueFillLevelEventOnThreshold = 2047;
  std::uint32_t triggerQueueFillLevelEventOffThreshold = 2;
  std::uint32_t pulseGen0Downscale = 1;
  std::uint32_t pulseGen0DownscalePhase = 0;
  double pulseGen0Delay = 0.0;
  double pulseGen0Width = 4000.0;
  std::uint32_t pulseGen1Downscale = 1;
  std::uint32_t pulseGen1DownscalePhase = 0;
  double pulseGen1Delay = 0.0;
  double pulseGen1Width = 4.0;
  std::uint32_t cameraActionCommandSource = 0;
  std::uint32_t triggerOutSelect0 = 6;
  std::uint32_t triggerOutSelect1 = 7;
  std::uint32_t triggerOutStatsSource = 0;
  std::uint32_t triggerOutStatsPulseCountClear = 1;
  std::uint32_t missingCameraFrameResponseClear = 1;
  std::uint32_t triggerOutputEventSelect = 0;
  std::uint32_t digitalOutput = 3;
};

}  // namespace velm::ostrel
