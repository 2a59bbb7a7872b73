/*
 * Lays out, at compile time, the node rows of an area applet's trigger system as constexpr arrays
 * of TreeNode. triggerInput gives a fixed block of 21 rows, pulseFormGenerator gives four rows per
 * generator, and triggerOutputs gives a block whose length depends on the number of outputs and on
 * whether the digital output is shown. triggerSystem joins the three blocks in that order into one
 * array whose size it computes from the same counts, so a row added to or removed from any block
 * must also change those counts. Category indices come from AreaCategories<Generators>, so the
 * same row can land in a different category depending on the generator count.
 */
#pragma once

// The tree nodes of the trigger system, written once for every area applet
// with one: the groups in the order every such applet shows them, each
// under its category of the area categories (AreaCategories.h) for the
// system's number of pulse form generators. The nodes take their
// enumerations and the limits they enforce from the applet's rows.

#include <array>
#include <cstddef>
#include <cstdint>

#include "applets/common/AreaCategories.h"
#include "applets/common/ParameterViews.h"
#include "applets/common/TriggerViews.h"

namespace velm::kit::nodes {

// µs in Windows code page 1252, as the SDK shows it.
inline constexpr const char* microseconds =
    "\xB5"
    "s";

// Indexed by output number in triggerOutputs. Its length caps the Outputs template argument
// through the static_assert there, so supporting more than four outputs needs more names here.
inline constexpr const char* outputSelectDisplayNames[] = {"Output 0", "Output 1", "Output 2", "Output 3"};

// The trigger input: external, software, statistics, sequencer and queue.
template <std::int32_t Generators>
constexpr std::array<TreeNode, 21> triggerInput() {
  using C = AreaCategories<Generators>;
  // The braced list must hold exactly 21 rows to match the return type. triggerSystem hardcodes
  // the same 21 in its size, so a change here means changing both counts. Rows that set no unit,
  // range or increment keep TreeNode's defaults for those fields.
  return {{
      {.category = C::triggerInputExternal,
       .displayName = "Input Debounce",
       .name = "FG_TRIGGERIN_DEBOUNCE",
       .access = access::readWriteSdk,
       .level = 1,
       .unit = microseconds,
       .increment = 0.048},
      {.category = C::triggerInputExternal,
       .displayName = "Digital Input",
       .name = "FG_DIGIO_INPUT",
       .access = access::readOnly,
       .level = 1,
       .range = {0, 255, 1}},
      {.category = C::triggerInputExternal,
       .displayName = "Source",
       .name = "FG_TRIGGERIN_SRC",
       .access = access::readWriteSdk,
       .level = 1},
      {.category = C::triggerInputExternal,
       .displayName = "Polarity",
       .name = "FG_TRIGGERIN_POLARITY",
       .access = access::readWriteSdk,
       .level = 1},
      {.category = C::triggerInputExternal,
       .displayName = "Input Downscale",
       .name = "FG_TRIGGERIN_DOWNSCALE",
       .access = access::readWriteSdk,
       .level = 2},
      {.category = C::triggerInputExternal,
       .displayName = "Downscale Phase",
       .name = "FG_TRIGGERIN_DOWNSCALE_PHASE",
       .access = access::readWriteSdk,
       .level = 2},
      {.category = C::triggerInputExternal,
       .displayName = "Bypass Source",
       .name = "FG_TRIGGERIN_BYPASS_SRC",
       .access = access::readWriteSdk,
       .level = 1},
      {.category = C::softwareTrigger,
       .displayName = "Send Pulses",
       .name = "FG_SENDSOFTWARETRIGGER",
       .access = access::readWriteSdk,
       .level = 2,
       .unit = "pulses",
       .range = {1, 1, 1}},
      {.category = C::softwareTrigger,
       .displayName = "Software Trigger Busy",
       .name = "FG_SOFTWARETRIGGER_IS_BUSY",
       .access = access::readOnly,
       .level = 1},
      {.category = C::softwareTrigger,
       .displayName = "Software Trigger Queue Filllevel",
       .name = "FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL",
       .access = access::readOnly,
       .level = 2,
       .unit = "pulses",
       .range = {0, 2040, 1}},
      {.category = C::triggerInputStatistics,
       .displayName = "Input Pulses",
       .name = "FG_TRIGGERIN_STATS_PULSECOUNT",
       .access = access::readOnly,
       .level = 1,
       .unit = "pulses",
       .range = {0, 65535, 1}},
      {.category = C::triggerInputStatistics,
       .displayName = "Clear Pulse Count",
       .name = "FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR",
       .access = access::readWriteSdk,
       .level = 1},
      {.category = C::triggerInputStatistics,
       .displayName = "Current Frequency",
       .name = "FG_TRIGGERIN_STATS_FREQUENCY",
       .access = access::readOnly,
       .level = 1,
       .unit = "Hz",
       .realRange = {0.0, 62500000.0, 0x1p-52}},
      {.category = C::triggerInputStatistics,
       .displayName = "Minimum Frequency",
       .name = "FG_TRIGGERIN_STATS_MINFREQUENCY",
       .access = access::readOnly,
       .level = 1,
       .unit = "Hz",
       .realRange = {0.0, 62500000.0, 0x1p-52}},
      {.category = C::triggerInputStatistics,
       .displayName = "Maximum Frequency",
       .name = "FG_TRIGGERIN_STATS_MAXFREQUENCY",
       .access = access::readOnly,
       .level = 1,
       .unit = "Hz",
       .realRange = {0.0, 62500000.0, 0x1p-52}},
      {.category = C::triggerInputStatistics,
       .displayName = "Clear MinMax Frequency",
       .name = "FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR",
       .access = access::readWriteSdk,
       .level = 1},
      {.category = C::sequencer,
       .displayName = "Upscale Trigger Pulses",
       .name = "FG_TRIGGER_MULTIPLY_PULSES",
       .access = access::readWriteSdk,
       .level = 1},
      {.category = C::queue,
       .displayName = "Queue Mode",
       .name = "FG_TRIGGERQUEUE_MODE",
       .access = access::readWriteSdk,
       .level = 1},
      {.category = C::queue,
       .displayName = "Filllevel",
       .name = "FG_TRIGGERQUEUE_FILLLEVEL",
       .access = access::readOnly,
       .level = 1,
       .unit = "pulses",
       .range = {0, 2040, 1}},
      {.category = C::queue,
       .displayName = "Queue Fill Level Event On Threshold",
       .name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD",
       .access = access::readWriteSdk,
       .level = 1,
       .unit = "pulses"},
      {.category = C::queue,
       .displayName = "Queue Fill Level Event Off Threshold",
       .name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD",
       .access = access::readWriteSdk,
       .level = 1,
       .unit = "pulses"},
  }};
}

// Generator g's downscale, phase, delay and width, in its own category.
template <std::int32_t Generators>
constexpr std::array<TreeNode, 4> pulseFormGenerator(std::int32_t generator) {
  // Generator categories are taken to be consecutive from pulseFormGenerator0; generator 2 lands
  // in pulseFormGenerator0 + 2. generator is not checked here, and triggerSystem only passes 0 to
  // Generators - 1.
  const std::int32_t category = AreaCategories<Generators>::pulseFormGenerator0 + generator;
  // name(v) gives the generator's v-th parameter name. The rows below use v = 0 to 3 in the order
  // downscale, phase, delay and signal width.
  const auto name = [generator](std::size_t value) {
    return generatorParameterName(static_cast<std::size_t>(generator), value);
  };
  // Exactly four rows, matching the array type and the factor 4 in triggerSystem's count.
  return {{
      {.category = category, .displayName = "Downscale", .name = name(0), .access = access::readWriteSdk, .level = 2},
      {.category = category, .displayName = "Phase", .name = name(1), .access = access::readWriteSdk, .level = 2},
      {.category = category,
       .displayName = "Delay",
       .name = name(2),
       .access = access::readWriteSdk,
       .level = 1,
       .unit = microseconds,
       .increment = 0.016},
      {.category = category,
       .displayName = "Signal Width",
       .name = name(3),
       .access = access::readWriteSdk,
       .level = 1,
       .unit = microseconds,
       .increment = 0.016},
  }};
}

// Whether the tree shows the board's digital output among the outputs.
enum class DigitalOutputNode : bool { hidden, shown };

// 2 camera action command rows, 7 output statistics rows, one row per output, one optional digital
// output row, one output event row, then 3 rows for mode, state and frame rate. Example: 4 outputs
// with the digital output shown gives 2 + 7 + 4 + 1 + 1 + 3 = 18.
inline constexpr std::size_t triggerOutputNodeCount(std::size_t outputs, DigitalOutputNode digitalOutput) {
  return 2 + 7 + outputs + (digitalOutput == DigitalOutputNode::shown ? 1 : 0) + 1 + 3;
}

// The camera action command, the outputs' statistics, the outputs (and the
// digital output), the output event, then mode, state and frame rate.
template <std::int32_t Generators, std::size_t Outputs, DigitalOutputNode DigitalOutput>
constexpr std::array<TreeNode, triggerOutputNodeCount(Outputs, DigitalOutput)> triggerOutputs() {
  // Keeps the loop below from reading past the end of outputSelectDisplayNames.
  static_assert(Outputs <= std::size(outputSelectDisplayNames));
  using C = AreaCategories<Generators>;
  // The list sets only the first nine rows. The remaining elements are value-initialized and then
  // filled by the loop and the assignments below, starting at index 9.
  std::array<TreeNode, triggerOutputNodeCount(Outputs, DigitalOutput)> nodes{{
      {.category = C::cameraActionCommand,
       .displayName = "Camera Action Command Source",
       .name = "FG_CAMERA_ACTION_COMMAND_SOURCE",
       .access = access::readWriteSdk,
       .level = 1},
      {.category = C::cameraActionCommand,
       .displayName = "Pending Camera Action Command",
       .name = "FG_CAMERA_ACTION_COMMAND_PENDING_COUNT",
       .access = access::readOnly,
       .level = 1,
       .unit = "pulses",
       .range = {0, 65535, 1}},
      {.category = C::digitalOutputStatistics,
       .displayName = "Trigger Exceeded Period Limits",
       .name = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS",
       .access = access::readOnly,
       .level = 1},
      {.category = C::digitalOutputStatistics,
       .displayName = "Clear Exceeded Period Limits Register",
       .name = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR",
       .access = access::readWriteSdk,
       .level = 1},
      {.category = C::digitalOutputStatistics,
       .displayName = "Source",
       .name = "FG_TRIGGEROUT_STATS_SOURCE",
       .access = access::readWriteSdk,
       .level = 1},
      {.category = C::digitalOutputStatistics,
       .displayName = "Pulse Count",
       .name = "FG_TRIGGEROUT_STATS_PULSECOUNT",
       .access = access::readOnly,
       .level = 1,
       .unit = "pulses",
       .range = {0, 65535, 1}},
      {.category = C::digitalOutputStatistics,
       .displayName = "Clear pulse counter",
       .name = "FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR",
       .access = access::readWriteSdk,
       .level = 1},
      {.category = C::digitalOutputStatistics,
       .displayName = "Missing Camera Frame Response",
       .name = "FG_MISSING_CAMERA_FRAME_RESPONSE",
       .access = access::readOnly,
       .level = 1},
      {.category = C::digitalOutputStatistics,
       .displayName = "Clear Frame Response Register",
       .name = "FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR",
       .access = access::readWriteSdk,
       .level = 1},
  }};
  // Must equal the number of rows in the initializer above. Otherwise later rows overwrite the
  // statistics rows or leave default rows behind.
  std::size_t at = 9;
  for (std::size_t output = 0; output < Outputs; ++output) {
    // Each output's parameter name comes from outputSelectName(output), and its display name comes
    // from the table at the same index.
    nodes[at++] = {.category = C::digitalOutput,
                   .displayName = outputSelectDisplayNames[output],
                   .name = outputSelectName(output),
                   .access = access::readWriteSdk,
                   .level = 1};
  }
  // Decided at compile time, so a hidden digital output adds no row. This matches the 0 term in
  // triggerOutputNodeCount.
  if constexpr (DigitalOutput == DigitalOutputNode::shown) {
    // Here the display name is the parameter name itself, not a readable label.
    nodes[at++] = {.category = C::digitalOutput,
                   .displayName = "FG_DIGIO_OUTPUT",
                   .name = "FG_DIGIO_OUTPUT",
                   .access = access::readWriteSdk,
                   .level = 1};
  }
  // After this row and the three trigger rows, at equals triggerOutputNodeCount, so every slot is
  // written. Example: 2 outputs, hidden, gives 9 + 2 + 0 + 1 + 3 = 15.
  nodes[at++] = {.category = C::outputEvent,
                 .displayName = "Output Event Select",
                 .name = "FG_TRIGGER_OUTPUT_EVENT_SELECT",
                 .access = access::readWriteSdk,
                 .level = 1};
  // Mode, state and frame rate always come last and sit in the trigger category, whatever the
  // number of outputs.
  nodes[at++] = {.category = C::trigger,
                 .displayName = "Area Trigger Mode",
                 .name = "FG_AREATRIGGERMODE",
                 .access = access::readWriteSdk,
                 .level = 1};
  nodes[at++] = {.category = C::trigger,
                 .displayName = "Trigger State",
                 .name = "FG_TRIGGERSTATE",
                 .access = access::readWriteSdk,
                 .level = 1};
  // Only this row in the trigger category carries a unit and an increment; its level is 2.
  nodes[at++] = {.category = C::trigger,
                 .displayName = "Frames/Sec",
                 .name = "FG_TRIGGER_FRAMESPERSECOND",
                 .access = access::readWriteSdk,
                 .level = 2,
                 .unit = "Hz",
                 .increment = 0x1p-52};
  // Returned by value from a constexpr function, so the whole block can be evaluated at compile
  // time.
  return nodes;
}

// Every node of the trigger system: the input, each generator's, then the
// outputs'.
template <std::int32_t Generators, std::size_t Outputs, DigitalOutputNode DigitalOutput>
constexpr auto triggerSystem() {
  // 21 is triggerInput's length and 4 is pulseFormGenerator's. Example: 4 generators, 4 outputs,
  // digital output shown gives 21 + 16 + 18 = 55.
  constexpr std::size_t count =
      21 + 4 * static_cast<std::size_t>(Generators) + triggerOutputNodeCount(Outputs, DigitalOutput);
  // Value-initialized so the array can be built in a constant expression. The three loops write
  // exactly count entries, so no default row remains.
  std::array<TreeNode, count> nodes{};
  // A single running index across the three blocks keeps them contiguous and in order.
  std::size_t at = 0;
  for (const TreeNode& node : triggerInput<Generators>()) {
    nodes[at++] = node;
  }
  // Generators are added in ascending order: all four rows of generator 0, then those of generator
  // 1, and so on.
  for (std::int32_t generator = 0; generator < Generators; ++generator) {
    for (const TreeNode& node : pulseFormGenerator<Generators>(generator)) {
      nodes[at++] = node;
    }
  }
  // The output block comes last and is sized by the same Outputs and DigitalOutput arguments used
  // in count.
  for (const TreeNode& node : triggerOutputs<Generators, Outputs, DigitalOutput>()) {
    nodes[at++] = node;
  }
  // auto lets the array size follow count, so callers never spell it out.
  return nodes;
}

}  // namespace velm::kit::nodes
