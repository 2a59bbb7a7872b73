#pragma once

// The parameters that drive a port's trigger system as a whole: its trigger
// mode and state (each change runs the trigger mode and state machine), the
// trigger queue switch, the software trigger and the values that report the
// queue. Every applet with a trigger system has them with the same values
// and constants; what sets one apart is its binding (fields and families).

#include <cstdint>

#include "applets/common/EnumTables.h"
#include "applets/common/Checks.h"
#include "applets/common/TriggerStateMachine.h"
#include "framework/DelayTimer.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::kit {

// Values of FG_TRIGGERQUEUE_MODE.
inline constexpr std::uint32_t triggerQueueOff = 0;
inline constexpr std::uint32_t triggerQueueOn = 1;

// The queue holds this many pulses; a software trigger sends as many at once
// while the queue is on, one while it is off.
inline constexpr std::uint32_t triggerQueueDepth = 2040;
constexpr std::uint32_t sendSoftwareTriggerMaximum(std::uint32_t queueMode) {
  return queueMode == triggerQueueOn ? triggerQueueDepth : 1u;
}

// Switching the queue off: the generator's minimum period and the full mark
// of a queue of one.
inline constexpr std::uint32_t queueOffMinimumPeriod = 10;
inline constexpr std::uint32_t queueOffFullValue = 1;

// One software trigger pulse, and the pause after it.
inline constexpr std::uint32_t softwareTriggerPulse = 2;
inline constexpr DelayTime softwareTriggerPause{.seconds = 0, .nanoseconds = 160};

// The trigger status word holds three bits per port; the middle one is set
// while the port's queue is full.
inline constexpr std::uint32_t triggerStatusBitsPerPort = 3;
inline constexpr std::uint32_t queueFullStatusBit = 1;

template <typename Cache, typename Family>
struct TriggerControlBinding {
  std::uint32_t Cache::*areaTriggerMode;
  std::uint32_t Cache::*triggerState;
  std::uint32_t Cache::*triggerQueueMode;
  std::uint32_t Cache::*sendSoftwareTrigger;
  std::uint32_t Cache::*triggerMultiplyPulses;
  Family minimumPeriod;
  Family queueFullValue;
  Family queueEnabled;
  Family softwareTrigger;
  Family maximumReached;
  Family queueValue;
  Family queueStatus;
};

// The operations, the same for every applet; the values reach them checked
// by their parameter rows. A Layer gives
//   Cache& cache(port)                       the port's record,
//   hardware()                               write and read by family and
//                                            port, failures thrown,
//   applyTriggerModeState(port, oldMode, oldState, newMode, newState)
//                                            the transition, failures thrown,
//   setTriggerFramesPerSecond(port, hz) and
//   getTriggerFramesPerSecond(port, out)     the frame rate.
template <typename Layer, typename Cache, typename Family>
class TriggerControl {
 public:
  using Binding = TriggerControlBinding<Cache, Family>;

  // The transition from the old pair to the new one, once the set path
  // stored the new mode or state: a failed step is thrown, the steps before
  // it stay, and the set path puts the old value back into the cache.
  static void applyAreaTriggerMode(Layer& layer, std::int32_t port, const Binding& b, std::uint32_t mode,
                                   std::uint32_t oldMode) {
    const std::uint32_t state = layer.cache(port).*b.triggerState;
    layer.applyTriggerModeState(port, signedValue(oldMode), signedValue(state), signedValue(mode), signedValue(state));
  }

  static void applyTriggerState(Layer& layer, std::int32_t port, const Binding& b, std::uint32_t state,
                                std::uint32_t oldState) {
    const std::uint32_t mode = layer.cache(port).*b.areaTriggerMode;
    layer.applyTriggerModeState(port, signedValue(mode), signedValue(oldState), signedValue(mode), signedValue(state));
  }

  // The stored queue switch reaches the hardware only outside the generator
  // mode; the software trigger's maximum follows it in every mode (a limit
  // rule of the applet). Like a transition's steps, the writes before a
  // failure stay: the old switch comes back into the cache only.
  static void applyTriggerQueueMode(Layer& layer, std::int32_t port, const Binding& b) {
    Cache& cache = layer.cache(port);
    if (cache.*b.areaTriggerMode == ATM_GENERATOR) {
      return;
    }
    std::uint32_t fullValue = queueOffFullValue;
    std::uint32_t enabled = 0;
    if (cache.*b.triggerQueueMode == triggerQueueOn) {
      double hz = 0.0;
      layer.getTriggerFramesPerSecond(port, &hz);
      layer.setTriggerFramesPerSecond(port, hz);
      fullValue = triggerQueueDepth;
      enabled = 1;
    } else {
      layer.hardware().write(b.minimumPeriod, port, queueOffMinimumPeriod);
    }
    layer.hardware().write(b.queueFullValue, port, fullValue);
    layer.hardware().write(b.queueEnabled, port, enabled);
  }

  // The stored count of pulses, sent one write at a time; pulses already
  // sent stay sent when a later one fails.
  static void sendSoftwareTrigger(Layer& layer, std::int32_t port, const Binding& b) {
    Cache& cache = layer.cache(port);
    throwIfRefused(firstRefusal({{cache.*b.areaTriggerMode == ATM_SOFTWARE, FGE_TRIGGER_MODE_MISMATCH},
                                 {cache.*b.triggerState == TS_ACTIVE, FGE_TRIGGER_STATE_MISMATCH}}));
    // With the queue on, pulses wait in the queue: no need to ask.
    if (cache.*b.triggerQueueMode == triggerQueueOff) {
      std::uint32_t busy = 0;
      getSoftwareTriggerIsBusy(layer, port, b, &busy);
      throwIfRefused(firstRefusal({{busy == 0, FGE_SOFTWARE_TRIGGER_BUSY}}));
    }
    const std::uint32_t count = cache.*b.sendSoftwareTrigger;
    for (std::uint32_t pulse = 0; pulse < count; ++pulse) {
      layer.hardware().write(b.softwareTrigger, port, softwareTriggerPulse);
      preciseDelay(softwareTriggerPause);
    }
  }

  // 1 while a software trigger is still being worked off; 0 outside the
  // software mode, without a read.
  static void getSoftwareTriggerIsBusy(Layer& layer, std::int32_t port, const Binding& b, std::uint32_t* out) {
    refuseNull(out);
    if (layer.cache(port).*b.areaTriggerMode != ATM_SOFTWARE) {
      *out = 0;
      return;
    }
    std::uint32_t maximumReached = 0;
    std::uint32_t queued = 0;
    layer.hardware().read(b.maximumReached, port, maximumReached);
    layer.hardware().read(b.queueValue, port, queued);
    *out = maximumReached != 0 && queued == 0 ? 0u : 1u;
  }

  // Pulses waiting in the port's queue. Without a queue in use (the
  // generator and synchronized modes) or while stopped at once, 0 without a
  // read.
  static void getTriggerQueueFillLevel(Layer& layer, std::int32_t port, const Binding& b, std::uint32_t* out) {
    refuseNull(out);
    const Cache& cache = layer.cache(port);
    const std::uint32_t mode = cache.*b.areaTriggerMode;
    if (mode == ATM_GENERATOR || mode == ATM_SYNCHRONIZED || cache.*b.triggerState == TS_ASYNC_STOP) {
      *out = 0;
      return;
    }
    std::uint32_t status = 0;
    layer.hardware().read(b.queueStatus, port, status);
    const std::uint32_t queueFullBit = triggerStatusBitsPerPort * static_cast<std::uint32_t>(port) + queueFullStatusBit;
    if (((status >> queueFullBit) & 1u) != 0) {
      *out = triggerQueueDepth;
      return;
    }
    std::uint32_t queued = 0;
    layer.hardware().read(b.queueValue, port, queued);
    if (queued != 0) {
      *out = queued;
      return;
    }
    // An empty queue whose generator has not reached its maximum still has
    // one pulse on its way.
    std::uint32_t maximumReached = 0;
    layer.hardware().read(b.maximumReached, port, maximumReached);
    *out = maximumReached == 0 ? 1u : 0u;
  }

  // The queue's pulses as camera triggers: each is multiplied.
  static void getSoftwareTriggerQueueFillLevel(Layer& layer, std::int32_t port, const Binding& b, std::uint32_t* out) {
    refuseNull(out);
    if (layer.cache(port).*b.areaTriggerMode != ATM_SOFTWARE) {
      *out = 0;
      return;
    }
    std::uint32_t level = 0;
    getTriggerQueueFillLevel(layer, port, b, &level);
    *out = level * (layer.cache(port).*b.triggerMultiplyPulses);
  }

 private:
  static std::int32_t signedValue(std::uint32_t value) { return static_cast<std::int32_t>(value); }
};

}  // namespace velm::kit
