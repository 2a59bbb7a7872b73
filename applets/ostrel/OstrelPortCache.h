#pragma once

// The current value of every writable FG_* parameter of one Ostrel camera
// port, as the host sees it: the set path stores here before it writes the
// hardware (and puts the old value back when a write fails), plain getters
// copy from here, and configurations are saved from here. Each value's start
// is its parameter row's (OstrelParameters.h); the record itself starts all
// zero.
//
// And the Ostrel layer: the kit's layer over these records, with what the
// kit's trigger operations ask of it.

#include <array>
#include <cstdint>
#include <string>

#include "applets/common/AppletLayer.h"

namespace velm::ostrel {

inline constexpr std::size_t lutEntryCount = 256;

struct PortParameterCache {
  // Camera link, output format and region of interest.
  std::uint32_t timeout;
  std::uint32_t gbeCamType;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t xOffset;
  std::uint32_t yOffset;
  std::uint32_t format;
  std::uint32_t bitAlignment;

  // Camera simulator; the frequency in MHz.
  std::uint32_t generatorEnable;
  std::uint32_t generatorStart;
  std::uint32_t generatorWidth;
  std::uint32_t generatorHeight;
  std::uint32_t generatorLineGap;
  double generatorFrequency;
  std::uint32_t generatorAccuracy;
  std::uint32_t generatorRoll;

  // Noise filter, lookup table and processing curve.
  std::uint32_t median;
  std::uint32_t lutType;
  std::array<std::uint32_t, lutEntryCount> lut;
  std::string lutCustomFile;
  std::string lutSaveFile;
  double processingOffset;
  double processingGain;
  double processingGamma;
  std::uint32_t processingInvert;

  // Trigger system; times in microseconds, the frame rate in Hz.
  std::uint32_t areaTriggerMode;
  std::uint32_t triggerState;
  double triggerFramesPerSecond;
  std::uint32_t triggerExceededPeriodLimitsClear;
  double triggerInDebounce;
  std::uint32_t triggerInSrc;
  std::uint32_t triggerInPolarity;
  std::uint32_t triggerInDownscale;
  std::uint32_t triggerInDownscalePhase;
  std::uint32_t triggerInBypassSrc;
  std::uint32_t sendSoftwareTrigger;
  std::uint32_t triggerInStatsPulseCountClear;
  std::uint32_t triggerInStatsMinMaxFrequencyClear;
  std::uint32_t triggerMultiplyPulses;
  std::uint32_t triggerQueueMode;
  std::uint32_t triggerQueueFillLevelEventOnThreshold;
  std::uint32_t triggerQueueFillLevelEventOffThreshold;
  std::uint32_t pulseGen0Downscale;
  std::uint32_t pulseGen0DownscalePhase;
  double pulseGen0Delay;
  double pulseGen0Width;
  std::uint32_t pulseGen1Downscale;
  std::uint32_t pulseGen1DownscalePhase;
  double pulseGen1Delay;
  double pulseGen1Width;
  std::uint32_t cameraActionCommandSource;
  std::uint32_t triggerOutSelect0;
  std::uint32_t triggerOutSelect1;
  std::uint32_t triggerOutStatsSource;
  std::uint32_t triggerOutStatsPulseCountClear;
  std::uint32_t missingCameraFrameResponseClear;
  std::uint32_t triggerOutputEventSelect;
  std::uint32_t digitalOutput;
};

class Layer : public kit::Layer<PortParameterCache> {
 public:
  using kit::Layer<PortParameterCache>::Layer;

  // The frame rate's set and get, for the queue switch.
  void setTriggerFramesPerSecond(std::int32_t port, double hz, bool throwOnError);
  void getTriggerFramesPerSecond(std::int32_t port, double* out);
  // The stored rate applied again, as a restart of pulse generation does
  // between its writes.
  void reapplyTriggerFrameRate(std::int32_t port);
  // The transition's steps, then the access flags of the port's trigger
  // parameters; a failed step is thrown and the flags stay.
  void applyTriggerModeState(std::int32_t port, std::int32_t oldMode, std::int32_t oldState, std::int32_t newMode,
                             std::int32_t newState);
};

}  // namespace velm::ostrel
