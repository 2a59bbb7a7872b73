#pragma once

// The trigger system of a camera port, once for every applet that has one:
// the trigger state a port keeps (TriggerCache, one part of the port's
// cache), the applet's data that sets its system apart (TriggerSystem: how
// many pulse form generators and outputs, its source codes, its transition
// tables, ...), and the operations of the trigger parameters over both. The
// operations run the kit's trigger engines (TriggerTiming, PulseFormGenerator,
// TriggerOutputs, TriggerControl, TriggerStateMachine); an applet places their
// parameters with the row makers of TriggerRows.h.

#include <cstddef>
#include <cstdint>
#include <span>

#include "applets/common/DesignAccess.h"
#include "applets/common/EnumTables.h"
#include "applets/common/FgCatalogue.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/PortNodes.h"
#include "applets/common/PulseFormGenerator.h"
#include "applets/common/TriggerOutputs.h"
#include "applets/common/TriggerStateMachine.h"

namespace velm::kit {

// What one camera port keeps of its trigger system: the value of every
// writable trigger parameter as the host sees it. A port's cache holds it as
// its base, so that the kit's rows place these values and its operations
// reach them without knowing the rest of the cache. Generators and outputs an
// applet lacks keep their start value 0 and are never used.
struct TriggerCache {
  // Mode and state; the frame rate in Hz.
  std::uint32_t areaTriggerMode;
  std::uint32_t triggerState;
  double triggerFramesPerSecond;
  std::uint32_t triggerExceededPeriodLimitsClear;

  // Trigger input; the debounce in microseconds.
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

  // Pulse form generators 0 to 3; times in microseconds.
  std::uint32_t pulseGen0Downscale;
  std::uint32_t pulseGen0DownscalePhase;
  double pulseGen0Delay;
  double pulseGen0Width;
  std::uint32_t pulseGen1Downscale;
  std::uint32_t pulseGen1DownscalePhase;
  double pulseGen1Delay;
  double pulseGen1Width;
  std::uint32_t pulseGen2Downscale;
  std::uint32_t pulseGen2DownscalePhase;
  double pulseGen2Delay;
  double pulseGen2Width;
  std::uint32_t pulseGen3Downscale;
  std::uint32_t pulseGen3DownscalePhase;
  double pulseGen3Delay;
  double pulseGen3Width;

  // Outputs: the source codes of the camera's action command and of the
  // digital outputs 0 to 3, statistics and events.
  std::uint32_t cameraActionCommandSource;
  std::uint32_t triggerOutSelect0;
  std::uint32_t triggerOutSelect1;
  std::uint32_t triggerOutSelect2;
  std::uint32_t triggerOutSelect3;
  std::uint32_t triggerOutStatsSource;
  std::uint32_t triggerOutStatsPulseCountClear;
  std::uint32_t missingCameraFrameResponseClear;
  std::uint32_t triggerOutputEventSelect;

  // The board's legacy digital output, where the applet has one.
  std::uint32_t digitalOutput;
};

inline constexpr std::size_t maxTriggerOutputs = 4;

using PulseFormGeneratorPlace = PulseFormGeneratorBinding<TriggerCache, Family>;
using TriggerSourcePlace = TriggerSourceMultiplexer<TriggerCache, Family>;

// Where generator g lives, in every applet: its values, its design
// parameters and its FG_* ids (300216 + 4g on). Generator 0 rounds its width
// to the nearest tick, the others cut it.
inline constexpr PulseFormGeneratorPlace pulseFormGeneratorPlaces[maxPulseFormGenerators] = {
    {.definition = pulseFormGenerator(0, WidthRounding::nearestTick),
     .downscale = &TriggerCache::pulseGen0Downscale,
     .phase = &TriggerCache::pulseGen0DownscalePhase,
     .delay = &TriggerCache::pulseGen0Delay,
     .width = &TriggerCache::pulseGen0Width,
     .downscaleParameter = Family::PulseFormGenerator0Downscale,
     .selectedPulseParameter = Family::PulseFormGenerator0DownscaleSelectedPulse,
     .delayParameter = Family::PulseFormGenerator0Delay,
     .widthParameter = Family::PulseFormGenerator0Width},
    {.definition = pulseFormGenerator(1, WidthRounding::towardZero),
     .downscale = &TriggerCache::pulseGen1Downscale,
     .phase = &TriggerCache::pulseGen1DownscalePhase,
     .delay = &TriggerCache::pulseGen1Delay,
     .width = &TriggerCache::pulseGen1Width,
     .downscaleParameter = Family::PulseFormGenerator1Downscale,
     .selectedPulseParameter = Family::PulseFormGenerator1DownscaleSelectedPulse,
     .delayParameter = Family::PulseFormGenerator1Delay,
     .widthParameter = Family::PulseFormGenerator1Width},
    {.definition = pulseFormGenerator(2, WidthRounding::towardZero),
     .downscale = &TriggerCache::pulseGen2Downscale,
     .phase = &TriggerCache::pulseGen2DownscalePhase,
     .delay = &TriggerCache::pulseGen2Delay,
     .width = &TriggerCache::pulseGen2Width,
     .downscaleParameter = Family::PulseFormGenerator2Downscale,
     .selectedPulseParameter = Family::PulseFormGenerator2DownscaleSelectedPulse,
     .delayParameter = Family::PulseFormGenerator2Delay,
     .widthParameter = Family::PulseFormGenerator2Width},
    {.definition = pulseFormGenerator(3, WidthRounding::towardZero),
     .downscale = &TriggerCache::pulseGen3Downscale,
     .phase = &TriggerCache::pulseGen3DownscalePhase,
     .delay = &TriggerCache::pulseGen3Delay,
     .width = &TriggerCache::pulseGen3Width,
     .downscaleParameter = Family::PulseFormGenerator3Downscale,
     .selectedPulseParameter = Family::PulseFormGenerator3DownscaleSelectedPulse,
     .delayParameter = Family::PulseFormGenerator3Delay,
     .widthParameter = Family::PulseFormGenerator3Width},
};

// Each generator's downscaler clear, in generator order.
inline constexpr Family pulseFormGeneratorClears[maxPulseFormGenerators] = {
    Family::PulseFormGenerator0ClearDownscale,
    Family::PulseFormGenerator1ClearDownscale,
    Family::PulseFormGenerator2ClearDownscale,
    Family::PulseFormGenerator3ClearDownscale,
};

// The multiplexers a source code drives: the camera's action command, then
// the digital outputs 0 to 3, in the order enabling writes them again.
inline constexpr TriggerSourcePlace triggerSourcePlaces[1 + maxTriggerOutputs] = {
    {.parameterId = fgId("FG_CAMERA_ACTION_COMMAND_SOURCE"),
     .source = &TriggerCache::cameraActionCommandSource,
     .selectParameter = Family::SelectTriggerCamera,
     .invertParameter = Family::SelectTriggerCameraPolarityInvert},
    {.parameterId = fgId("FG_TRIGGEROUT_SELECT0"),
     .source = &TriggerCache::triggerOutSelect0,
     .selectParameter = Family::TriggerOutputSelect0,
     .invertParameter = Family::TriggerOutputSelect0PolarityInvert},
    {.parameterId = fgId("FG_TRIGGEROUT_SELECT1"),
     .source = &TriggerCache::triggerOutSelect1,
     .selectParameter = Family::TriggerOutputSelect1,
     .invertParameter = Family::TriggerOutputSelect1PolarityInvert},
    {.parameterId = fgId("FG_TRIGGEROUT_SELECT2"),
     .source = &TriggerCache::triggerOutSelect2,
     .selectParameter = Family::TriggerOutputSelect2,
     .invertParameter = Family::TriggerOutputSelect2PolarityInvert},
    {.parameterId = fgId("FG_TRIGGEROUT_SELECT3"),
     .source = &TriggerCache::triggerOutSelect3,
     .selectParameter = Family::TriggerOutputSelect3,
     .invertParameter = Family::TriggerOutputSelect3PolarityInvert},
};
inline constexpr std::size_t actionCommandSourcePlace = 0;
constexpr std::size_t triggerOutputPlace(std::size_t output) { return 1 + output; }

// One line of the board's legacy digital output: output `output` of port
// `triggerPort`'s trigger unit, held at the constant level, shows bit `bit`
// of FG_DIGIO_OUTPUT.
struct DigitalOutputLine {
  std::int32_t triggerPort;
  std::uint32_t output;
  std::uint32_t bit;
};

// What sets an applet's trigger system apart; the rest is the same in every
// applet.
struct TriggerSystem {
  // The trigger input's downscale reaches this.
  std::uint32_t inputDownscaleMaximum;
  // Pulse form generators and digital outputs of a port, 1 to 4 each.
  std::uint32_t generatorCount;
  std::uint32_t outputCount;
  // The source codes the action command and the outputs accept, how every
  // code (accepted or not) drives a multiplexer, and the select code of the
  // constant level (low; high when inverted), where disabled outputs rest.
  EnumTable outputSources;
  std::span<const TriggerSourceDecoding> sourceDecodings;
  std::uint32_t constantLevelSelect;
  // The ports that may run synchronized with another port: bit p for port p.
  std::uint32_t synchronizedPorts;
  // The steps of every mode and state change, and the parameters whose
  // access flags the changes set.
  const TriggerStateMachine& stateMachine;
  // The board's legacy digital output lines; none: no FG_DIGIO_OUTPUT.
  std::span<const DigitalOutputLine> digitalOutputLines = {};

  constexpr bool runsSynchronized(std::int32_t port) const {
    return port >= 0 && port < 32 && ((synchronizedPorts >> port) & 1u) != 0;
  }
  // FG_DIGIO_OUTPUT holds one bit per line.
  constexpr std::uint32_t digitalOutputMaximum() const { return (std::uint32_t{1} << digitalOutputLines.size()) - 1u; }
};

// Every count within what the cache holds, every decoding's select below the
// constant level or equal to it, every output line on an output the port has,
// no more lines than one set can put back.
constexpr bool isWellFormedTriggerSystem(const TriggerSystem& system) {
  if (system.generatorCount < 1 || system.generatorCount > maxPulseFormGenerators || system.outputCount < 1 ||
      system.outputCount > maxTriggerOutputs || system.inputDownscaleMaximum < 1) {
    return false;
  }
  for (const TriggerSourceDecoding& decoding : system.sourceDecodings) {
    if (decoding.select > system.constantLevelSelect || decoding.inverted > 1) {
      return false;
    }
  }
  for (const DigitalOutputLine& line : system.digitalOutputLines) {
    if (line.output >= system.outputCount || line.triggerPort < 0 || line.triggerPort >= maxHardwarePorts) {
      return false;
    }
  }
  // Each line writes two design parameters, and one set writes every line
  // through one sequence.
  return system.digitalOutputLines.size() < 32 && 2 * system.digitalOutputLines.size() <= WriteSequence::capacity;
}

// What the trigger operations of one port act on.
struct TriggerPort {
  TriggerCache& cache;
  DesignAccess& design;
  PortNodes& nodes;
  const TriggerSystem& system;
  std::int32_t port;
};

// --- Trigger input -----------------------------------------------------------

// The debounce as the hardware runs it (one design parameter for all ports).
void getTriggerInDebounce(const TriggerPort& p, double* out);
// The hardware clears its minimum and maximum on every change of the value.
void toggleMinMaxFrequencyClear(const TriggerPort& p);
// 0 Hz while no period has been measured.
void getTriggerInStatsFrequency(const TriggerPort& p, double* out);
void getTriggerInStatsMinFrequency(const TriggerPort& p, double* out);
void getTriggerInStatsMaxFrequency(const TriggerPort& p, double* out);
// The sequencer's pulse multiplication.
void setTriggerMultiplyPulses(const TriggerPort& p, std::uint32_t value, std::uint32_t old, WriteSequence& writes);

// --- Frame rate and pulse form generators --------------------------------------

// The frame rate against every generator of the port; the getters answer what
// the trigger block runs with, in whole ticks. The operations of the set path
// (ParameterRows.h): the value is checked against its row and stored.
void setTriggerFramesPerSecond(const TriggerPort& p, double hz, double old, WriteSequence& writes);
void getTriggerFramesPerSecond(const TriggerPort& p, double* out);
void setPulseGenDownscale(const TriggerPort& p, std::uint32_t generator, std::uint32_t value, std::uint32_t old,
                          WriteSequence& writes);
void setPulseGenDownscalePhase(const TriggerPort& p, std::uint32_t generator, std::uint32_t value, std::uint32_t old,
                               WriteSequence& writes);
void setPulseGenDelay(const TriggerPort& p, std::uint32_t generator, double microseconds, double old,
                      WriteSequence& writes);
void setPulseGenWidth(const TriggerPort& p, std::uint32_t generator, double microseconds, double old,
                      WriteSequence& writes);
void getPulseGenDelay(const TriggerPort& p, std::uint32_t generator, double* out);
void getPulseGenWidth(const TriggerPort& p, std::uint32_t generator, double* out);

// --- Outputs -------------------------------------------------------------------

// A source of the action command (place 0) or of output n (place 1 + n): in
// TS_ASYNC_STOP only stored, written when the port becomes active again. A
// failed invert write puts the select back.
void setTriggerSource(const TriggerPort& p, std::size_t place, std::uint32_t code, std::uint32_t old,
                      WriteSequence& writes);
// Drives every line whatever the port; the writes carry the DMA index of the
// port whose parameter was set. A failed write puts back the ones before it.
void applyDigitalOutput(const TriggerPort& p);
// The flag means nothing while the port's own generator sets the period.
void getTriggerExceededPeriodLimits(const TriggerPort& p, std::uint32_t* out);
void getMissingCameraFrameResponse(const TriggerPort& p, std::uint32_t* out);
// Start-up of one port: outputs off, queue held cleared, stored sources
// written. The first failure is thrown; the writes before it stay.
void prepareTriggerOutputs(const TriggerPort& p);

// --- Mode, state, queue and software trigger -----------------------------------

// Each set runs the transition from the old pair to the new one.
void setAreaTriggerMode(const TriggerPort& p, std::uint32_t value, std::uint32_t old, WriteSequence& writes);
void setTriggerState(const TriggerPort& p, std::uint32_t value, std::uint32_t old, WriteSequence& writes);
void applyTriggerQueueMode(const TriggerPort& p);
// The stored count of pulses, sent one write at a time.
void sendSoftwareTrigger(const TriggerPort& p);
void getTriggerQueueFillLevel(const TriggerPort& p, std::uint32_t* out);
void getSoftwareTriggerIsBusy(const TriggerPort& p, std::uint32_t* out);
void getSoftwareTriggerQueueFillLevel(const TriggerPort& p, std::uint32_t* out);

}  // namespace velm::kit
