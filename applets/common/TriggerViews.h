#pragma once

// The trigger system's part of an applet's configuration keys and start-up
// defaults, in the order every trigger applet keeps it, for any number of
// pulse form generators and outputs: the mode and state, the input, the
// queue, each generator's four values, the camera trigger, the outputs and
// their statistics.

#include <array>
#include <cstddef>
#include <cstdint>

#include "applets/common/ConfigValues.h"
#include "applets/common/FgCatalogue.h"

namespace velm::kit {

// The catalogue's name of an id; an id it lacks does not compile.
constexpr const char* fgName(std::int32_t id) {
  for (const FgParameterRow& row : fgCatalogue) {
    if (row.id == id) {
      return row.name;
    }
  }
  throw "no such FG_* id in the catalogue";
}

// Generator g's downscale, phase, delay and width.
constexpr const char* generatorParameterName(std::size_t generator, std::size_t value) {
  return fgName(fgId("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE") + static_cast<std::int32_t>(4 * generator + value));
}
constexpr const char* outputSelectName(std::size_t output) {
  return fgName(fgId("FG_TRIGGEROUT_SELECT0") + static_cast<std::int32_t>(output));
}

// Mode and state only in the second pass; the rate, the debounce and the
// generators' delays and widths saved as the hardware runs them.
template <std::size_t Generators, std::size_t Outputs>
constexpr std::array<ConfigKey, 13 + 4 * Generators + 1 + Outputs + 2> triggerConfigKeys() {
  std::array<ConfigKey, 13 + 4 * Generators + 1 + Outputs + 2> keys{{
      {.name = "FG_AREATRIGGERMODE", .firstPass = false},
      {.name = "FG_TRIGGERSTATE", .firstPass = false},
      {.name = "FG_TRIGGER_FRAMESPERSECOND", .savedThroughGetter = true},
      {.name = "FG_TRIGGERIN_DEBOUNCE", .savedThroughGetter = true},
      {.name = "FG_TRIGGERIN_SRC"},
      {.name = "FG_TRIGGERIN_POLARITY"},
      {.name = "FG_TRIGGERIN_DOWNSCALE"},
      {.name = "FG_TRIGGERIN_DOWNSCALE_PHASE"},
      {.name = "FG_TRIGGERIN_BYPASS_SRC"},
      {.name = "FG_TRIGGER_MULTIPLY_PULSES"},
      {.name = "FG_TRIGGERQUEUE_MODE"},
      {.name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD"},
      {.name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD"},
  }};
  std::size_t at = 13;
  for (std::size_t g = 0; g < Generators; ++g) {
    for (std::size_t v = 0; v < 4; ++v) {
      keys[at++] = {.name = generatorParameterName(g, v), .savedThroughGetter = v >= 2};
    }
  }
  keys[at++] = {.name = "FG_CAMERA_ACTION_COMMAND_SOURCE"};
  for (std::size_t output = 0; output < Outputs; ++output) {
    keys[at++] = {.name = outputSelectName(output)};
  }
  keys[at++] = {.name = "FG_TRIGGEROUT_STATS_SOURCE"};
  keys[at++] = {.name = "FG_TRIGGER_OUTPUT_EVENT_SELECT"};
  return keys;
}

// The mode before the state, each downscale before its phase and a
// generator's downscale before its delay and width, the queue switch before
// the queue's event levels. No start write for the output clears.
template <std::size_t Generators, std::size_t Outputs>
constexpr std::array<const char*, 14 + 4 * Generators + 1 + Outputs + 2> triggerDefaults() {
  std::array<const char*, 14 + 4 * Generators + 1 + Outputs + 2> names{{
      "FG_AREATRIGGERMODE",
      "FG_TRIGGERSTATE",
      "FG_TRIGGER_FRAMESPERSECOND",
      "FG_TRIGGERIN_DEBOUNCE",
      "FG_TRIGGERIN_SRC",
      "FG_TRIGGERIN_POLARITY",
      "FG_TRIGGERIN_DOWNSCALE",
      "FG_TRIGGERIN_DOWNSCALE_PHASE",
      "FG_TRIGGERIN_BYPASS_SRC",
      "FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR",
      "FG_TRIGGER_MULTIPLY_PULSES",
      "FG_TRIGGERQUEUE_MODE",
      "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD",
      "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD",
  }};
  std::size_t at = 14;
  for (std::size_t g = 0; g < Generators; ++g) {
    for (std::size_t v = 0; v < 4; ++v) {
      names[at++] = generatorParameterName(g, v);
    }
  }
  names[at++] = "FG_CAMERA_ACTION_COMMAND_SOURCE";
  for (std::size_t output = 0; output < Outputs; ++output) {
    names[at++] = outputSelectName(output);
  }
  names[at++] = "FG_TRIGGEROUT_STATS_SOURCE";
  names[at++] = "FG_TRIGGER_OUTPUT_EVENT_SELECT";
  return names;
}

}  // namespace velm::kit
