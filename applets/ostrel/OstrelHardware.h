#pragma once

// The Ostrel hardware layer: per camera port, the setter and the getter of
// every FG_* parameter the applet answers itself, over the accessors of the
// design parameters and camera simulator registers; the set and get
// dispatch by id; the dependent limits. The applet object owns one and
// forwards its start-up step and its dispatchers to it.
//
// Setters take (port, value, throwOnError) and follow kit::runSetter;
// getters take (port, out) and throw FGE_BAD_ARGUMENT for a null out.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>

#include "applets/common/HardwareLink.h"
#include "applets/common/LookupTable.h"
#include "applets/common/ParameterDispatch.h"
#include "applets/common/PortSetter.h"
#include "applets/common/DesignAccess.h"
#include "applets/common/PortNodes.h"
#include "applets/ostrel/OstrelHardwareNames.h"
#include "applets/ostrel/OstrelPortCache.h"
#include "velm/parameter_values.h"

namespace velm {
class FgKelWrapperImplBase;
}

namespace velm::ostrel {

// Name of the hardware-applet file that FG_HAP_FILE reports.
inline constexpr char hapFileName[] = "Ostrel.hap";

class HardwareLayer {
 public:
  using Cache = PortParameterCache;
  using PortDescriptions = std::array<std::map<std::string, std::string>, portCount>;

  // `object` is the applet object the layer belongs to: its host context,
  // its DMA map and its parameter nodes. `descriptions` are its description
  // maps, which its registry fills.
  HardwareLayer(FgKelWrapperImplBase& object, const PortDescriptions& descriptions);
  HardwareLayer(const HardwareLayer&) = delete;
  HardwareLayer& operator=(const HardwareLayer&) = delete;

  // Start-up: the ids of the design parameters, then the register addresses.
  void resolveHardwareParameterIds();

  void setParameterById(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type);
  void getParameterById(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type);

  Cache& cache(std::int32_t port);
  kit::DesignAccess& hardware() { return design; }
  // The published nodes of every port, entered when the trees are built.
  kit::PortNodes& nodes() { return portNodes; }
  // The camera port of a DMA index; FGE_BAD_ARGUMENT without one.
  std::int32_t portOfDma(std::uint32_t dma) const;
  // The ids velmsdk5 answers itself: its status thrown when not 0.
  void forwardToSdk(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type);

  // Camera link, output format, region of interest.
  void setTimeout(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setGbeCamType(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setFormat(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setBitAlignment(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setWidth(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setHeight(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setXOffset(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setYOffset(std::int32_t port, std::uint32_t value, bool throwOnError);
  // Writes exactly the name and its NUL (PARAM_HAP_FILE_BUFFER_SIZE bytes at
  // most).
  void getHapFile(std::int32_t port, char* out);

  // Camera simulator; the frequency in MHz.
  void setGeneratorEnable(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setGeneratorStart(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setGeneratorHeight(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setGeneratorRoll(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setGeneratorWidth(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setGeneratorLineGap(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setGeneratorFrequency(std::int32_t port, double value, bool throwOnError);
  void setGeneratorAccuracy(std::int32_t port, std::uint32_t value, bool throwOnError);
  void getGeneratorActive(std::int32_t port, std::uint32_t* out);
  void getGeneratorPassive(std::int32_t port, std::uint32_t* out);
  void getGeneratorLineWidth(std::int32_t port, std::uint32_t* out);

  // Noise filter, lookup table and processing curve. The processing values
  // and the custom file take effect through the LUT type in force.
  void setMedian(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setLutType(std::int32_t port, std::uint32_t value, bool throwOnError);
  // Names of lutFileNameBufferSize (1024) bytes or more are refused.
  void setLutCustomFile(std::int32_t port, const char* name, bool throwOnError);
  void setLutSaveFile(std::int32_t port, const char* name, bool throwOnError);
  // FG_LUT_VALUE: the range form for PARAM_TYPE_TABLE, one entry for any
  // other type.
  void setLutValueOfType(std::int32_t port, const void* value, std::int32_t type, bool throwOnError);
  void setLutValue(std::int32_t port, const TableParameterEntry* entry, bool throwOnError);
  void setLutValueTable(std::int32_t port, const TableParameterValue* range, bool throwOnError);
  void setProcessingOffset(std::int32_t port, double value, bool throwOnError);
  void setProcessingGain(std::int32_t port, double value, bool throwOnError);
  void setProcessingGamma(std::int32_t port, double value, bool throwOnError);
  void setProcessingInvert(std::int32_t port, std::uint32_t value, bool throwOnError);
  // The processing setters' rules on the value alone (0 or the refusal's
  // code), which loading a configuration file applies as well.
  static std::int32_t checkProcessingOffset(double value);
  static std::int32_t checkProcessingGain(double value);
  static std::int32_t checkProcessingGamma(double value);
  static std::int32_t checkProcessingInvert(std::uint32_t value);
  void getLutValueOfType(std::int32_t port, void* out, std::int32_t type);
  // Write the name and its NUL, lutFileNameBufferSize bytes at most.
  void getLutCustomFile(std::int32_t port, char* out);
  void getLutSaveFile(std::int32_t port, char* out);
  // The port's table: the curve computed and written while the type is
  // processing; a custom file read and written while it is custom; the
  // table saved to a file. Failures are thrown.
  void applyProcessingLut(std::int32_t port);
  void loadCustomLutFile(std::int32_t port, const std::string& path);
  void saveLutFile(std::int32_t port, const std::string& path);

  // Trigger input. The debounce is one design parameter for all ports: the
  // last write of any port is in force and every port reads it back.
  void setTriggerInDebounce(std::int32_t port, double microseconds, bool throwOnError);
  void setTriggerInSrc(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerInPolarity(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerInBypassSrc(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerInDownscale(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerInDownscalePhase(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerInStatsPulseCountClear(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerInStatsMinMaxFrequencyClear(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerMultiplyPulses(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerQueueFillLevelEventOnThreshold(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerQueueFillLevelEventOffThreshold(std::int32_t port, std::uint32_t value, bool throwOnError);
  void getTriggerInDebounce(std::int32_t port, double* out);
  void getTriggerInStatsPulseCount(std::int32_t port, std::uint32_t* out);
  // 0 Hz while no period has been measured.
  void getTriggerInStatsFrequency(std::int32_t port, double* out);
  void getTriggerInStatsMinFrequency(std::int32_t port, double* out);
  void getTriggerInStatsMaxFrequency(std::int32_t port, double* out);

  // Frame rate and the two pulse form generators; times in microseconds.
  // The getters of the rate, delays and widths answer what the trigger block
  // runs with, in whole ticks; the rate read back can always be set again.
  void setTriggerFramesPerSecond(std::int32_t port, double hz, bool throwOnError);
  void setPulseGen0Downscale(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setPulseGen0DownscalePhase(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setPulseGen0Delay(std::int32_t port, double microseconds, bool throwOnError);
  void setPulseGen0Width(std::int32_t port, double microseconds, bool throwOnError);
  void setPulseGen1Downscale(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setPulseGen1DownscalePhase(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setPulseGen1Delay(std::int32_t port, double microseconds, bool throwOnError);
  void setPulseGen1Width(std::int32_t port, double microseconds, bool throwOnError);
  void getTriggerFramesPerSecond(std::int32_t port, double* out);
  void getPulseGen0Delay(std::int32_t port, double* out);
  void getPulseGen0Width(std::int32_t port, double* out);
  void getPulseGen1Delay(std::int32_t port, double* out);
  void getPulseGen1Width(std::int32_t port, double* out);

  // Trigger outputs. The three source setters only store while the port is
  // in TS_ASYNC_STOP; the trigger state machine writes the stored sources
  // when the port becomes active again.
  void setCameraActionCommandSource(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerOutSelect0(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerOutSelect1(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerOutStatsSource(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerOutputEventSelect(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerExceededPeriodLimitsClear(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerOutStatsPulseCountClear(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setMissingCameraFrameResponseClear(std::int32_t port, std::uint32_t value, bool throwOnError);
  // Drives output 1 of ports 1 and 3 whatever the port; each port keeps its
  // own value.
  void setDigitalOutput(std::int32_t port, std::uint32_t value, bool throwOnError);
  void getTriggerExceededPeriodLimits(std::int32_t port, std::uint32_t* out);
  void getMissingCameraFrameResponse(std::int32_t port, std::uint32_t* out);
  void getCameraActionCommandPendingCount(std::int32_t port, std::uint32_t* out);
  void getTriggerOutStatsPulseCount(std::int32_t port, std::uint32_t* out);
  void getDigitalInput(std::int32_t port, std::uint32_t* out);

  // Operations on a port's trigger unit for the trigger state machine and
  // the start-up: no throw flag, the first failed write is thrown and the
  // writes before it stay.
  void setTriggerOutputsEnabled(std::int32_t port, bool enabled);
  void restartPulseGeneration(std::int32_t port, bool restart);
  void restartPulseGenerationQueued(std::int32_t port);
  void clearMissingAndDownscales(std::int32_t port);
  void clearTriggerDownscale(std::int32_t port);
  void clearGeneratorDownscale(std::int32_t port);
  void setSelectExternal(std::int32_t port, bool on);
  // Ports 1 to 3 only: port 0 has no synchronised trigger mode.
  void setSlaveMode(std::int32_t port, bool on);
  void setPulseFormGeneratorsEnable(std::int32_t port, bool on);
  // Start-up: every port's outputs off, its queue held cleared and its
  // stored sources written. Reports nothing.
  void initTriggerOutputs();
  // The stored frame rate applied again, as a restart of pulse generation
  // does between its writes.
  void reapplyTriggerFrameRate(std::int32_t port);

  // Trigger mode and state: each set runs the transition from the old pair
  // to the new one. The queue switch, the software trigger (pulses sent one
  // write at a time) and the values that report the queue.
  void setAreaTriggerMode(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerState(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setTriggerQueueMode(std::int32_t port, std::uint32_t value, bool throwOnError);
  void setSendSoftwareTrigger(std::int32_t port, std::uint32_t count, bool throwOnError);
  void getTriggerQueueFillLevel(std::int32_t port, std::uint32_t* out);
  void getSoftwareTriggerIsBusy(std::int32_t port, std::uint32_t* out);
  void getSoftwareTriggerQueueFillLevel(std::int32_t port, std::uint32_t* out);
  // The transition's steps, then the access flags of the port's trigger
  // parameters; a failed step is thrown and the flags stay.
  void applyTriggerModeState(std::int32_t port, std::int32_t oldMode, std::int32_t oldState, std::int32_t newMode,
                             std::int32_t newState);

  // Status of the port's image path, read on every get.
  void getDmaStatus(std::int32_t port, std::uint32_t* out);
  void getFillLevel(std::int32_t port, std::uint32_t* out);
  void getOverflow(std::int32_t port, std::uint32_t* out);

  // Status of the port's camera and buffer.
  void getCamStatusExtended(std::int32_t port, std::uint32_t* out);
  void getCameraStatus(std::int32_t port, std::uint32_t* out);

  // The description query: the buffer holds a parameter name on entry and
  // the name's description on return (PARAM_DESCRIPTION_BUFFER_SIZE bytes at
  // most, read or written).
  void describeParameter(std::int32_t port, char* buffer);

  // The dependent limits of the parameter just set, for that port.
  void updateDependentLimits(std::int32_t port, std::int32_t boundingId);

 private:
  // The set path of a setter whose value is one field of the port's cache:
  // after all writes succeeded, the dependent limits of `id` follow.
  template <typename Value, typename Apply>
  void setField(std::int32_t port, std::int32_t id, Value Cache::*field, Value value, std::int32_t refusal,
                bool throwOnError, Apply&& apply) {
    kit::setCachedValue(cache(port).*field, value, refusal, throwOnError, std::forward<Apply>(apply),
                        [this, port, id] { updateDependentLimits(port, id); });
  }

  // Writes to the port's LUT content design parameter, answering the status.
  kit::LutContentWriter lutContentWriter(std::int32_t port);

  // The camera simulator's two split registers from the cached frequency and
  // accuracy; -2075 for counts the registers cannot hold.
  void writeGeneratorCounts(std::int32_t port);
  // The byte counts of a line and its gap from the cached width, gap and
  // camera format; -2075 for a format without a known pixel size.
  void writeGeneratorWidths(std::int32_t port);

  FgKelWrapperImplBase& object;
  const PortDescriptions& descriptions;
  const kit::DispatchIndex<HardwareLayer> dispatchIndex;
  kit::HostHardwareLink link;
  kit::DesignAccess design;
  kit::PortNodes portNodes;
  std::array<Cache, portCount> caches{};
};

// The id table of the dispatchers, ascending by id. Ids of parameters whose
// setters and getters are not part of the layer yet have no row and are
// refused as unknown.
std::span<const kit::DispatchRow<HardwareLayer>> dispatchTable();

}  // namespace velm::ostrel
