/*
 * Gives Ostrel's design parameters and camera-generator registers one named member each over the
 * generic kit::DesignAccess base, so a caller picks the parameter by method name instead of
 * passing an enumerator. Three local macros stamp out the members: write and read templates that
 * forward the DesignFamily enumerator, the port and the value to the base's write and read, and
 * writeCamGen members that forward a CamGenRegister enumerator and a 64-bit value to
 * writeRegister. The macros are undefined once the members exist, so they do not leak into files
 * that include this header. Two const getters forward the Active and Passive camera-generator
 * registers to the base's getShadow.
 */
#pragma once

// Ostrel's accessors by name: write + the short form of a design parameter's
// name, read + the same, writeCamGen + a register's name, and the two shadow
// getters. Each named accessor passes the port's own DMA index, value type 2
// and throws a failure; the generic forms of kit::DesignAccess remain for
// the few calls that pass another DMA index or a table type.

#include <cstdint>

#include "applets/common/DesignAccess.h"
#include "applets/ostrel/OstrelHardwareNames.h"

namespace velm::ostrel {

// The base is instantiated on Ostrel's DesignFamily and CamGenRegister enumerations, so its write,
// read, writeRegister and getShadow take those enumerators; this class declares no fields of its
// own.
class OstrelDesignAccess : public kit::DesignAccess<DesignFamily, CamGenRegister> {
 public:
  // Hands the link to the base with Ostrel's design-name list, register-name list and register
  // start values; explicit stops a bare HardwareLink from converting silently into an accessor.
  explicit OstrelDesignAccess(kit::HardwareLink& link)
      : DesignAccess(link, designNameList(), registerNameList(), names::registerStartValues) {}

// A member template over Value, so one name serves whatever value types the base's write accepts
// for that family; the value goes by const reference, unchanged, along with the port.
#define VELM_OSTREL_WRITE(Family)                                \
  template <typename Value>                                      \
  void write##Family(std::int32_t port, const Value& value) {    \
    write(DesignFamily::Family, port, value);                    \
  }
// Mirrors the write macro but takes Value by non-const reference, so the result comes back through
// the argument in the type the caller chose.
#define VELM_OSTREL_READ(Family)                                 \
  template <typename Value>                                      \
  void read##Family(std::int32_t port, Value& value) {           \
    read(DesignFamily::Family, port, value);                     \
  }
// Not a template: every camera-generator register value is a std::uint64_t taken by value and
// handed to writeRegister with the enumerator of the same name.
#define VELM_OSTREL_CAMGEN(Family)                               \
  void writeCamGen##Family(std::int32_t port, std::uint64_t value) { \
    writeRegister(CamGenRegister::Family, port, value);          \
  }

  // Each line expands by token pasting to one member named write plus the family, so an enumerator
  // of exactly that name must exist in DesignFamily or this header fails to compile.
  VELM_OSTREL_WRITE(LutContent)
  VELM_OSTREL_WRITE(TriggerOutputSelect0)
  VELM_OSTREL_WRITE(TriggerOutputSelect1)
  VELM_OSTREL_WRITE(TriggerModeSelectExternal)
  VELM_OSTREL_WRITE(PulseFormGeneratorsEnable)
  VELM_OSTREL_WRITE(CheckForMissingFrameResetMissing)
  VELM_OSTREL_WRITE(PulseFormGenerator0ClearDownscale)
  VELM_OSTREL_WRITE(PulseFormGenerator1ClearDownscale)
  VELM_OSTREL_WRITE(GeneratorsClearQueuePulse)
  VELM_OSTREL_WRITE(GeneratorsEnableQueue)
  VELM_OSTREL_WRITE(DownscaleClear)
  VELM_OSTREL_WRITE(GeneratorsClearDownscale)
  // Ports 1 to 3 only.
  VELM_OSTREL_WRITE(SynchronizeSlaveMode)
  VELM_OSTREL_WRITE(CamPixelFormat)
  VELM_OSTREL_WRITE(BufferXLength)
  VELM_OSTREL_WRITE(BufferYLength)
  VELM_OSTREL_WRITE(BufferXOffset)
  VELM_OSTREL_WRITE(BufferYOffset)
  VELM_OSTREL_WRITE(MedianOff)
  VELM_OSTREL_WRITE(GeneratorMinimumPeriod)
  // One parameter that every port shares; the port still picks the DMA index.
  VELM_OSTREL_WRITE(TriggerInputDebouncePeriod)
  VELM_OSTREL_WRITE(InputSelect)
  VELM_OSTREL_WRITE(InputSelectPolarityInvert)
  VELM_OSTREL_WRITE(Downscale)
  VELM_OSTREL_WRITE(DownscaleSelectedPulse)
  VELM_OSTREL_WRITE(InputSelectBypassSelect)
  VELM_OSTREL_WRITE(InputStatisticsClearPulses)
  VELM_OSTREL_WRITE(GeneratorsSequenceDownscale)
  VELM_OSTREL_WRITE(GeneratorsSequenceSelectedPulse)
  VELM_OSTREL_WRITE(GeneratorsQueueFullValue)
  VELM_OSTREL_WRITE(GeneratorsQueueEnabled)
  VELM_OSTREL_WRITE(HysteresisLevelOn)
  VELM_OSTREL_WRITE(HysteresisLevelOff)
  VELM_OSTREL_WRITE(PulseFormGenerator0Downscale)
  VELM_OSTREL_WRITE(PulseFormGenerator0DownscaleSelectedPulse)
  VELM_OSTREL_WRITE(PulseFormGenerator0Delay)
  VELM_OSTREL_WRITE(PulseFormGenerator0Width)
  VELM_OSTREL_WRITE(PulseFormGenerator1Downscale)
  VELM_OSTREL_WRITE(PulseFormGenerator1DownscaleSelectedPulse)
  VELM_OSTREL_WRITE(PulseFormGenerator1Delay)
  VELM_OSTREL_WRITE(PulseFormGenerator1Width)
  VELM_OSTREL_WRITE(SelectTriggerCamera)
  VELM_OSTREL_WRITE(SelectTriggerCameraPolarityInvert)
  VELM_OSTREL_WRITE(TriggerOutputSelect0PolarityInvert)
  VELM_OSTREL_WRITE(TriggerOutputSelect1PolarityInvert)
  VELM_OSTREL_WRITE(OutputStatisticsSelect)
  VELM_OSTREL_WRITE(OutputEventSelect)
  VELM_OSTREL_WRITE(ClearOverride)
  VELM_OSTREL_WRITE(TriggerModeSoftwareTrigger)
  VELM_OSTREL_WRITE(InputStatisticsClearMinMax)
  VELM_OSTREL_WRITE(OutputStatisticsClearPulses)
  VELM_OSTREL_WRITE(ClearMissingFrame)

  VELM_OSTREL_READ(PulseFormGenerator0Delay)
  VELM_OSTREL_READ(PulseFormGenerator0Width)
  VELM_OSTREL_READ(PulseFormGenerator1Delay)
  VELM_OSTREL_READ(PulseFormGenerator1Width)
  VELM_OSTREL_READ(BufferFillLevel)
  VELM_OSTREL_READ(BufferOverflow)
  // Shared by every port, like the debounce period.
  VELM_OSTREL_READ(QueueStatus)
  VELM_OSTREL_READ(TriggerInputDebouncePeriod)
  VELM_OSTREL_READ(TriggerInputStatus)
  VELM_OSTREL_READ(GeneratorMaximumReached)
  VELM_OSTREL_READ(GeneratorsQueueValue)
  VELM_OSTREL_READ(InputStatisticsPulses)
  VELM_OSTREL_READ(InputStatisticsPeriod)
  VELM_OSTREL_READ(InputStatisticsMax)
  VELM_OSTREL_READ(InputStatisticsMin)
  VELM_OSTREL_READ(InputStatisticsClearMinMax)
  VELM_OSTREL_READ(ActionCommandPendingCount)
  VELM_OSTREL_READ(OutputStatisticsPulses)

  VELM_OSTREL_CAMGEN(Enable)
  VELM_OSTREL_CAMGEN(Start)
  VELM_OSTREL_CAMGEN(Width)
  VELM_OSTREL_CAMGEN(LineWidth)
  VELM_OSTREL_CAMGEN(Height)
  VELM_OSTREL_CAMGEN(Active)
  VELM_OSTREL_CAMGEN(Passive)
  VELM_OSTREL_CAMGEN(Roll)

#undef VELM_OSTREL_WRITE
#undef VELM_OSTREL_READ
#undef VELM_OSTREL_CAMGEN

  void getCamGenActiveShadow(std::int32_t port, std::uint64_t* value, bool throwOnError) const {
    // The output pointer and the throwOnError flag pass straight through to getShadow; the method
    // is const, so taking a shadow reading never changes the accessor.
    getShadow(CamGenRegister::Active, port, value, throwOnError);
  }
  // Identical to the Active getter except for the CamGenRegister enumerator it forwards.
  void getCamGenPassiveShadow(std::int32_t port, std::uint64_t* value, bool throwOnError) const {
    getShadow(CamGenRegister::Passive, port, value, throwOnError);
  }
};

}  // namespace velm::ostrel
