#pragma once

// Ostrel's own operations, named by its parameter rows: what a set or a get
// does beyond the kit's set path (check, store, write, restore, limits) and
// its image-path families. Each takes the layer and the camera port; a
// row's `apply` runs after the value is stored and throws its first failure,
// a set operation takes the whole set over once the row's checks passed, a
// getter refuses a null out.

#include <cstddef>
#include <cstdint>

#include "applets/ostrel/OstrelPortCache.h"

namespace velm::ostrel {

// Lookup table and processing curve: one gray table of 256 entries, filled
// by the processing curve or a custom LUT file while the LUT type says so.
void applyLutType(Layer& layer, std::int32_t port);
// The access flags of the custom file and processing nodes follow the type.
void lutAccessFollowsType(Layer& layer, std::int32_t port);
void loadLutCustomFile(Layer& layer, std::int32_t port);
void saveLutFile(Layer& layer, std::int32_t port);
void applyProcessingLut(Layer& layer, std::int32_t port);
// FG_LUT_VALUE: the range form for PARAM_TYPE_TABLE, one entry for any other
// type.
void setLutValue(Layer& layer, std::int32_t port, const void* value, std::int32_t type, bool throwOnError);
void getLutValue(Layer& layer, std::int32_t port, void* out, std::int32_t type);
// The name and its NUL, lutFileNameBufferSize bytes at most.
void getLutCustomFile(Layer& layer, std::int32_t port, char* out);
void getLutSaveFile(Layer& layer, std::int32_t port, char* out);

// Trigger input.
void getTriggerInDebounce(Layer& layer, std::int32_t port, double* out);
void toggleMinMaxFrequencyClear(Layer& layer, std::int32_t port);
void setTriggerMultiplyPulses(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError);
// 0 Hz while no period has been measured.
void getTriggerInStatsFrequency(Layer& layer, std::int32_t port, double* out);
void getTriggerInStatsMinFrequency(Layer& layer, std::int32_t port, double* out);
void getTriggerInStatsMaxFrequency(Layer& layer, std::int32_t port, double* out);

// Frame rate and the two pulse form generators; times in microseconds. The
// getters answer what the trigger block runs with, in whole ticks.
void setTriggerFramesPerSecond(Layer& layer, std::int32_t port, double hz, bool throwOnError);
void getTriggerFramesPerSecond(Layer& layer, std::int32_t port, double* out);
// Generator g of the port; generators 0 and 1.
template <std::size_t Generator>
void setPulseGenDownscale(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError);
template <std::size_t Generator>
void setPulseGenDownscalePhase(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError);
template <std::size_t Generator>
void setPulseGenDelay(Layer& layer, std::int32_t port, double microseconds, bool throwOnError);
template <std::size_t Generator>
void setPulseGenWidth(Layer& layer, std::int32_t port, double microseconds, bool throwOnError);
template <std::size_t Generator>
void getPulseGenDelay(Layer& layer, std::int32_t port, double* out);
template <std::size_t Generator>
void getPulseGenWidth(Layer& layer, std::int32_t port, double* out);

// Trigger outputs. The three source setters only store while the port is in
// TS_ASYNC_STOP; the trigger state machine writes the stored sources when
// the port becomes active again.
void setCameraActionCommandSource(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError);
void setTriggerOutSelect0(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError);
void setTriggerOutSelect1(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError);
// Drives output 1 of ports 1 and 3 whatever the port; each port keeps its
// own value.
void applyDigitalOutput(Layer& layer, std::int32_t port);
void getTriggerExceededPeriodLimits(Layer& layer, std::int32_t port, std::uint32_t* out);
void getMissingCameraFrameResponse(Layer& layer, std::int32_t port, std::uint32_t* out);
// Start-up: every port's outputs off, its queue held cleared and its stored
// sources written. Reports nothing.
void initTriggerOutputs(Layer& layer);

// Operations on a port's trigger unit for the trigger state machine: no
// throw flag, the first failed write is thrown and the writes before it
// stay.
void setTriggerOutputsEnabled(Layer& layer, std::int32_t port, bool enabled);
void restartPulseGeneration(Layer& layer, std::int32_t port, bool restart);
void restartPulseGenerationQueued(Layer& layer, std::int32_t port);
void clearMissingAndDownscales(Layer& layer, std::int32_t port);
void clearTriggerDownscale(Layer& layer, std::int32_t port);
void clearGeneratorDownscale(Layer& layer, std::int32_t port);
void setSelectExternal(Layer& layer, std::int32_t port, bool on);
// Ports 1 to 3 only: port 0 has no synchronised trigger mode.
void setSlaveMode(Layer& layer, std::int32_t port, bool on);
void setPulseFormGeneratorsEnable(Layer& layer, std::int32_t port, bool on);

// Trigger mode and state: each set runs the transition from the old pair to
// the new one. The queue switch, the software trigger (pulses sent one write
// at a time) and the values that report the queue.
void setAreaTriggerMode(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError);
void setTriggerState(Layer& layer, std::int32_t port, std::uint32_t value, bool throwOnError);
void applyTriggerQueueMode(Layer& layer, std::int32_t port);
void sendSoftwareTrigger(Layer& layer, std::int32_t port);
void getTriggerQueueFillLevel(Layer& layer, std::int32_t port, std::uint32_t* out);
void getSoftwareTriggerIsBusy(Layer& layer, std::int32_t port, std::uint32_t* out);
void getSoftwareTriggerQueueFillLevel(Layer& layer, std::int32_t port, std::uint32_t* out);

}  // namespace velm::ostrel
