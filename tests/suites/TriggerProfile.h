#pragma once

// What the trigger suites expect of one applet's trigger system, written out
// by hand: where its design parameters live, how many pulse form generators
// and outputs a port has, how each output source code drives a multiplexer,
// the ports that run synchronized, the parameters whose flags the mode and
// state changes set, and the steps of every change.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/suites/TriggerTransitionCells.h"

namespace velm::test {

// An output source code and the select and polarity it writes.
struct SourceCode {
  std::uint32_t code;
  std::uint64_t select;
  std::uint64_t inverted;
};

// A parameter whose flags a change into `mode` sets to `access` instead of 7.
struct ModeAccess {
  std::int32_t id;
  std::int32_t mode;
  std::int32_t access;
};

// A line of the board's digital output: output `output` of port `port`'s
// trigger unit shows the bit of the line's place in the list.
struct DigitalOutputLine {
  std::int32_t port;
  std::int32_t output;
};

struct TriggerProfile {
  // The trigger block's design parameters are "Device1_Process<process>_Trigger_...".
  std::int32_t process = 4;
  std::int32_t generatorCount = 2;
  std::int32_t outputCount = 2;
  std::uint32_t inputDownscaleMaximum = 0;

  // Every code the action command and the outputs accept; the codes they refuse.
  std::vector<SourceCode> sourceCodes;
  std::vector<std::uint32_t> refusedSourceCodes;
  // The select of the constant level, where stopped outputs rest.
  std::uint64_t constantLevelSelect = 0;
  // The start codes of the action command, then of output 0 on.
  std::vector<std::uint32_t> startSources;

  // FG_TRIGGERIN_SRC and FG_TRIGGERIN_BYPASS_SRC take 0 to inputSourceCount - 1.
  std::uint32_t inputSourceCount = 0;

  // The ports that take ATM_SYNCHRONIZED.
  std::vector<std::int32_t> synchronizedPorts;
  // The parameters whose flags every mode and state change sets to 7, but for
  // those `readOnlyInMode` names.
  std::vector<std::int32_t> flagIds;
  std::vector<ModeAccess> readOnlyInMode;
  // Parameters off that list, whose flags no change touches.
  std::vector<std::int32_t> idsWithOwnFlags;
  const std::vector<TransitionCell>* stateChangeCells = nullptr;
  const std::vector<TransitionCell>* modeChangeCells = nullptr;

  // False: some trigger parameters have no node in the port's tree, and the
  // checks of flags and limits pass over them.
  bool everyParameterHasANode = true;

  // The lines of FG_DIGIO_OUTPUT; none: the applet has no such parameter.
  std::vector<DigitalOutputLine> digitalOutputLines;
  std::uint32_t digitalOutputStart = 0;
};

// Each applet's trigger data, in <Name>Trigger.cpp; Pellam, Quiran and
// Rostev have Ostrel's.
const TriggerProfile& ostrelTrigger();
const TriggerProfile& triggerProbeTrigger();
// Sablon's and Tirsk's.
const TriggerProfile& sablonTrigger();

// The trigger's values a file saved after a start-up without the defaults
// holds (AppletProfile::savedWithoutDefaults): the debounce and every pulse
// form generator's width, whose getters read a board no default reached.
inline std::vector<std::pair<std::string, std::string>> triggerValuesSavedWithoutDefaults(
    const TriggerProfile& trigger) {
  std::vector<std::pair<std::string, std::string>> values = {{"FG_TRIGGERIN_DEBOUNCE", "0"}};
  for (std::int32_t g = 0; g < trigger.generatorCount; ++g) {
    values.emplace_back("FG_TRIGGER_PULSEFORMGEN" + std::to_string(g) + "_WIDTH", "0");
  }
  return values;
}

}  // namespace velm::test
