#pragma once

// The output side of a port's trigger unit, and the small operations on the
// unit that the trigger state machine and the start-up run.
//
// The source multiplexers (the camera trigger sent as an action command and
// the digital trigger outputs) are each fed by a trigger-output source code,
// which the hardware sees as a select code and a polarity-invert flag.
// Applets differ in how many pulse form generators feed the multiplexers, and
// so in their select maps: each applet gives its decoding as a table, and its
// accepted codes as an enumeration table (an applet may decode codes that it
// does not accept). Everything else is the same in every applet with a
// trigger system; what sets one apart is its binding (families and fields).

#include <cstdint>
#include <span>

#include "applets/common/EnumTables.h"
#include "applets/common/Checks.h"
#include "applets/common/TriggerStateMachine.h"
#include "velm/errors.h"

namespace velm::kit {

struct TriggerSourceDecoding {
  std::int32_t code;
  std::uint32_t select;
  std::uint32_t inverted;
};

struct DecodedTriggerSource {
  std::uint32_t select;
  std::uint32_t inverted;
};

// Defined for every code: one without a row selects input 0, not inverted.
constexpr DecodedTriggerSource decodeTriggerSource(std::span<const TriggerSourceDecoding> table, std::int32_t code) {
  for (const TriggerSourceDecoding& row : table) {
    if (row.code == code) {
      return {.select = row.select, .inverted = row.inverted};
    }
  }
  return {.select = 0, .inverted = 0};
}

// What a clear parameter is written with: one clearing pulse.
inline constexpr std::uint32_t clearPulse = 2;

// One multiplexer: its FG_* parameter, the cached source code and the two
// design parameters.
template <typename Cache, typename Family>
struct TriggerSourceMultiplexer {
  std::int32_t parameterId;
  std::uint32_t Cache::*source;
  Family selectParameter;
  Family invertParameter;
};

// Where the trigger unit of a port lives in an applet.
template <typename Cache, typename Family>
struct TriggerUnitBinding {
  EnumTable acceptedSources;
  std::span<const TriggerSourceDecoding> decodings;
  std::uint32_t Cache::*triggerState;
  // Every multiplexer, in the order they are written again.
  std::span<const TriggerSourceMultiplexer<Cache, Family>> multiplexers;
  // The select parameters that disabling the outputs parks at the constant
  // level, in that order.
  std::span<const Family> disabledOutputs;
  std::uint32_t constantLevelSelect;
  Family clearQueuePulse;
  Family enableQueue;
  Family pulseFormGeneratorsEnable;
  Family selectExternal;
  Family slaveMode;
  // The missing-frame flag, then each pulse form generator's downscaler.
  std::span<const Family> missingAndDownscaleClears;
  Family triggerDownscaleClear;
  Family generatorDownscaleClear;
};

// The operations, the same for every applet. A Layer gives
//   Cache& cache(port)                 the port's record,
//   hardware()                         write by family and port, failures thrown,
//   reapplyTriggerFrameRate(port)      the stored frame rate through its
//                                      setter, failures thrown.
// The operations throw their first failure; the writes before it stay.
template <typename Layer, typename Cache, typename Family>
class TriggerUnit {
 public:
  using Binding = TriggerUnitBinding<Cache, Family>;
  using Multiplexer = TriggerSourceMultiplexer<Cache, Family>;

  // A stored source written again, as the trigger state machine's steps
  // and the start-up do: a code the port does not accept (only a loaded
  // file can leave one) is refused and writes nothing; in TS_ASYNC_STOP
  // nothing is written, the state machine writes it when the port becomes
  // active again; a failed invert write leaves the select write that went
  // through, as a transition keeps its earlier steps.
  static void writeStoredSource(Layer& layer, std::int32_t port, const Binding& unit, const Multiplexer& multiplexer) {
    const Cache& cache = layer.cache(port);
    const auto code = static_cast<std::int32_t>(cache.*multiplexer.source);
    throwIfRefused(firstRefusal({{enumTableHasValue(unit.acceptedSources, code)}}));
    if (cache.*unit.triggerState != static_cast<std::uint32_t>(TS_ASYNC_STOP)) {
      const DecodedTriggerSource decoded = decodeTriggerSource(unit.decodings, code);
      layer.hardware().write(multiplexer.selectParameter, port, decoded.select);
      layer.hardware().write(multiplexer.invertParameter, port, decoded.inverted);
    }
  }

  // Enabling writes every stored source again (nothing in TS_ASYNC_STOP).
  // Disabling parks the outputs at the constant level of their current
  // invert flag; the action command source stays as it is.
  static void setOutputsEnabled(Layer& layer, std::int32_t port, const Binding& unit, bool enabled) {
    if (enabled) {
      for (const Multiplexer& multiplexer : unit.multiplexers) {
        writeStoredSource(layer, port, unit, multiplexer);
      }
      return;
    }
    for (const Family output : unit.disabledOutputs) {
      layer.hardware().write(output, port, unit.constantLevelSelect);
    }
  }

  // Without a restart the queue is only held cleared.
  static void restartPulseGeneration(Layer& layer, std::int32_t port, const Binding& unit, bool restart) {
    if (!restart) {
      layer.hardware().write(unit.clearQueuePulse, port, 1u);
      return;
    }
    restartWithQueue(layer, port, unit, 0u);
  }

  static void restartPulseGenerationQueued(Layer& layer, std::int32_t port, const Binding& unit) {
    restartWithQueue(layer, port, unit, 1u);
  }

  static void clearMissingAndDownscales(Layer& layer, std::int32_t port, const Binding& unit) {
    for (const Family clear : unit.missingAndDownscaleClears) {
      layer.hardware().write(clear, port, clearPulse);
    }
  }

  static void clearTriggerDownscale(Layer& layer, std::int32_t port, const Binding& unit) {
    layer.hardware().write(unit.triggerDownscaleClear, port, clearPulse);
  }

  static void clearGeneratorDownscale(Layer& layer, std::int32_t port, const Binding& unit) {
    layer.hardware().write(unit.generatorDownscaleClear, port, clearPulse);
  }

  static void setSelectExternal(Layer& layer, std::int32_t port, const Binding& unit, bool on) {
    layer.hardware().write(unit.selectExternal, port, on ? 1u : 0u);
  }

  static void setSlaveMode(Layer& layer, std::int32_t port, const Binding& unit, bool on) {
    layer.hardware().write(unit.slaveMode, port, on ? 1u : 0u);
  }

  static void setPulseFormGeneratorsEnable(Layer& layer, std::int32_t port, const Binding& unit, bool on) {
    layer.hardware().write(unit.pulseFormGeneratorsEnable, port, on ? 1u : 0u);
  }

  // Start-up, port by port: outputs off, queue held, stored sources written.
  // Nothing is reported; a port whose preparation fails is left as far as it
  // got, and the later ports are still prepared.
  static void initOutputs(Layer& layer, std::int32_t portCount, const Binding& unit) noexcept {
    for (std::int32_t port = 0; port < portCount; ++port) {
      try {
        setOutputsEnabled(layer, port, unit, false);
        restartPulseGeneration(layer, port, unit, false);
        setOutputsEnabled(layer, port, unit, true);
      } catch (...) {
      }
    }
  }

 private:
  // A restart that fails part-way leaves its earlier writes, so the queue
  // may stay held cleared.
  static void restartWithQueue(Layer& layer, std::int32_t port, const Binding& unit, std::uint32_t enableQueue) {
    layer.hardware().write(unit.clearQueuePulse, port, 1u);
    layer.hardware().write(unit.enableQueue, port, enableQueue);
    layer.reapplyTriggerFrameRate(port);
    layer.hardware().write(unit.pulseFormGeneratorsEnable, port, 1u);
    layer.hardware().write(unit.clearQueuePulse, port, 0u);
  }
};

}  // namespace velm::kit
