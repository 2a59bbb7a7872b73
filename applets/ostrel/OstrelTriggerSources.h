#pragma once

// Ostrel's trigger outputs as data: how the source codes drive a port's
// multiplexers, where the multiplexers, clears and switches of the trigger
// unit live, and the board's digital output lines.
//
// Select 0 and 1 are the port's two pulse form generators, 2 the trigger
// input bypass, 3 the constant level (low; high when inverted). Codes 2, 3,
// 8 and 9 name pulse form generators 2 and 3, which Ostrel's ports lack: they
// decode, but no setter accepts them (triggerOutSourceEntries).

#include <cstdint>

#include "applets/common/FgCatalogue.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/TriggerOutputs.h"
#include "applets/ostrel/OstrelEnums.h"
#include "applets/ostrel/OstrelPortCache.h"

namespace velm::ostrel::outputs {

using kit::fgId;

inline constexpr kit::TriggerSourceDecoding sourceDecodings[] = {
    {.code = 0, .select = 0, .inverted = 0},   // PULSEGEN0
    {.code = 1, .select = 1, .inverted = 0},   // PULSEGEN1
    {.code = 2, .select = 2, .inverted = 0},   // (PULSEGEN2)
    {.code = 3, .select = 3, .inverted = 0},   // (PULSEGEN3)
    {.code = 4, .select = 3, .inverted = 0},   // GND
    {.code = 5, .select = 3, .inverted = 1},   // VCC
    {.code = 6, .select = 0, .inverted = 1},   // NOT_PULSEGEN0
    {.code = 7, .select = 1, .inverted = 1},   // NOT_PULSEGEN1
    {.code = 8, .select = 2, .inverted = 1},   // (NOT_PULSEGEN2)
    {.code = 9, .select = 3, .inverted = 1},   // (NOT_PULSEGEN3)
    {.code = 10, .select = 2, .inverted = 0},  // INPUT_BYPASS
    {.code = 11, .select = 2, .inverted = 1},  // NOT_INPUT_BYPASS
};

using Multiplexer = kit::TriggerSourceMultiplexer<PortParameterCache, kit::Family>;

// In the order the outputs are written again.
inline constexpr Multiplexer multiplexers[] = {
    {.parameterId = fgId("FG_CAMERA_ACTION_COMMAND_SOURCE"),
     .source = &PortParameterCache::cameraActionCommandSource,
     .selectParameter = kit::Family::SelectTriggerCamera,
     .invertParameter = kit::Family::SelectTriggerCameraPolarityInvert},
    {.parameterId = fgId("FG_TRIGGEROUT_SELECT0"),
     .source = &PortParameterCache::triggerOutSelect0,
     .selectParameter = kit::Family::TriggerOutputSelect0,
     .invertParameter = kit::Family::TriggerOutputSelect0PolarityInvert},
    {.parameterId = fgId("FG_TRIGGEROUT_SELECT1"),
     .source = &PortParameterCache::triggerOutSelect1,
     .selectParameter = kit::Family::TriggerOutputSelect1,
     .invertParameter = kit::Family::TriggerOutputSelect1PolarityInvert},
};
inline constexpr const Multiplexer& actionCommandSource = multiplexers[0];
inline constexpr const Multiplexer& triggerOutput0 = multiplexers[1];
inline constexpr const Multiplexer& triggerOutput1 = multiplexers[2];

inline constexpr kit::Family disabledOutputs[] = {kit::Family::TriggerOutputSelect0,
                                                   kit::Family::TriggerOutputSelect1};

inline constexpr kit::Family missingAndDownscaleClears[] = {
    kit::Family::CheckForMissingFrameResetMissing,
    kit::Family::PulseFormGenerator0ClearDownscale,
    kit::Family::PulseFormGenerator1ClearDownscale,
};

// Select code of the constant level (low; high when inverted).
inline constexpr std::uint32_t constantLevelSelect = 3;

inline constexpr kit::TriggerUnitBinding<PortParameterCache, kit::Family> triggerUnit{
    .acceptedSources = triggerOutSourceEntries,
    .decodings = sourceDecodings,
    .triggerState = &PortParameterCache::triggerState,
    .multiplexers = multiplexers,
    .disabledOutputs = disabledOutputs,
    .constantLevelSelect = constantLevelSelect,
    .clearQueuePulse = kit::Family::GeneratorsClearQueuePulse,
    .enableQueue = kit::Family::GeneratorsEnableQueue,
    .pulseFormGeneratorsEnable = kit::Family::PulseFormGeneratorsEnable,
    .selectExternal = kit::Family::TriggerModeSelectExternal,
    .slaveMode = kit::Family::SynchronizeSlaveMode,
    .missingAndDownscaleClears = missingAndDownscaleClears,
    .triggerDownscaleClear = kit::Family::DownscaleClear,
    .generatorDownscaleClear = kit::Family::GeneratorsClearDownscale,
};

// The board's two digital output lines are output 1 of the trigger units of
// ports 1 and 3, held at the constant level; bit n of FG_DIGIO_OUTPUT is
// the level of line n.
struct DigitalOutputLine {
  std::int32_t triggerPort;
  std::uint32_t bit;
};

inline constexpr DigitalOutputLine digitalOutputLines[] = {
    {.triggerPort = 1, .bit = 0},
    {.triggerPort = 3, .bit = 1},
};

inline constexpr std::uint32_t digitalOutputMaximum = 3;

// The status word of the trigger block holds three bits per port.
inline constexpr std::uint32_t statusBitsPerPort = 3;
inline constexpr std::uint32_t exceededPeriodLimitsBit = 0;
inline constexpr std::uint32_t missingFrameBit = 2;

}  // namespace velm::ostrel::outputs
