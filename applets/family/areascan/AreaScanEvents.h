/*
 * Maps the FG_* event aliases of the four-port area-scan design to the hardware applet's runtime
 * event names, and offers two ways to register them from one fixed table. eventSchedule takes all
 * 52 aliases in a single step. portByPortEventSchedule uses four steps, each joining one port's
 * nine aliases with the sixteen shared trigger input edges. The events namespace cuts those
 * per-port views out of the table by index arithmetic alone, so the table's row order is part of
 * its contract. Compile-time checks tie that arithmetic to the table: the total count, the last
 * port ending exactly at the table's end, and the name prefixes and suffixes at the positions each
 * view expects.
 */
#pragma once

// The event aliases of the four-port area-scan design: FG_* names that stand
// for runtime events of the hardware applet, nine per camera port and the
// sixteen trigger input edges shared by all ports. An applet registers them
// once, after one pass over the runtime events, in this order
// (eventSchedule), or port by port (portByPortEventSchedule).

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

#include "applets/common/ParameterRegistry.h"

namespace velm::areascan {

// The row order is load-bearing. Indices 0–1 are port 0's frame events, 2–17 are the edges, 18–24
// are port 0's other seven, and 25 onward holds nine rows per later port. Reordering or inserting
// rows shifts every view in the events namespace.
inline constexpr kit::EventAlias eventAliases[] = {
    {.alias = "FG_START_OF_FRAME_CAM_PORT_0",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVALEvents_Cam0_FrameStart"},
    {.alias = "FG_END_OF_FRAME_CAM_PORT_0",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVALEvents_Cam0_FrameEnd"},
    {.alias = "FG_TRIGGER_INPUT0_RISING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_Pin0"},
    {.alias = "FG_TRIGGER_INPUT0_FALLING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_NotPin0"},
    {.alias = "FG_TRIGGER_INPUT1_RISING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_Pin1"},
    {.alias = "FG_TRIGGER_INPUT1_FALLING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_NotPin1"},
    {.alias = "FG_TRIGGER_INPUT2_RISING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_Pin2"},
    {.alias = "FG_TRIGGER_INPUT2_FALLING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_NotPin2"},
    {.alias = "FG_TRIGGER_INPUT3_RISING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_Pin3"},
    {.alias = "FG_TRIGGER_INPUT3_FALLING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_NotPin3"},
    {.alias = "FG_TRIGGER_INPUT4_RISING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_Pin4"},
    {.alias = "FG_TRIGGER_INPUT4_FALLING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_NotPin4"},
    {.alias = "FG_TRIGGER_INPUT5_RISING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_Pin5"},
    {.alias = "FG_TRIGGER_INPUT5_FALLING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_NotPin5"},
    {.alias = "FG_TRIGGER_INPUT6_RISING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_Pin6"},
    {.alias = "FG_TRIGGER_INPUT6_FALLING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_NotPin6"},
    {.alias = "FG_TRIGGER_INPUT7_RISING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_Pin7"},
    {.alias = "FG_TRIGGER_INPUT7_FALLING",
     .runtimeName = "Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_NotPin7"},
    {.alias = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM0",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam0Override"},
    {.alias = "FG_MISSING_CAM0_FRAME_RESPONSE",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam0MissingFrame"},
    {.alias = "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM0_ON",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam0HysteresisOn"},
    {.alias = "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM0_OFF",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam0HysteresisOff"},
    {.alias = "FG_TRIGGER_OUTPUT_CAM0",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam0OutputEvent"},
    {.alias = "FG_START_OF_FRAME_CAM_PORT_A",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVAL_CamPort0TransferStart"},
    {.alias = "FG_END_OF_FRAME_CAM_PORT_A",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVAL_CamPort0TransferEnd"},
    {.alias = "FG_START_OF_FRAME_CAM_PORT_1",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVALEvents_Cam1_FrameStart"},
    {.alias = "FG_END_OF_FRAME_CAM_PORT_1",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVALEvents_Cam1_FrameEnd"},
    {.alias = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM1",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam1Override"},
    {.alias = "FG_MISSING_CAM1_FRAME_RESPONSE",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam1MissingFrame"},
    {.alias = "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM1_ON",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam1HysteresisOn"},
    {.alias = "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM1_OFF",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam1HysteresisOff"},
    {.alias = "FG_TRIGGER_OUTPUT_CAM1",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam1OutputEvent"},
    {.alias = "FG_START_OF_FRAME_CAM_PORT_B",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVAL_CamPort1TransferStart"},
    {.alias = "FG_END_OF_FRAME_CAM_PORT_B",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVAL_CamPort1TransferEnd"},
    {.alias = "FG_START_OF_FRAME_CAM_PORT_2",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVALEvents_Cam2_FrameStart"},
    {.alias = "FG_END_OF_FRAME_CAM_PORT_2",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVALEvents_Cam2_FrameEnd"},
    {.alias = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM2",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam2Override"},
    {.alias = "FG_MISSING_CAM2_FRAME_RESPONSE",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam2MissingFrame"},
    {.alias = "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM2_ON",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam2HysteresisOn"},
    {.alias = "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM2_OFF",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam2HysteresisOff"},
    {.alias = "FG_TRIGGER_OUTPUT_CAM2",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam2OutputEvent"},
    {.alias = "FG_START_OF_FRAME_CAM_PORT_C",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVAL_CamPort2TransferStart"},
    {.alias = "FG_END_OF_FRAME_CAM_PORT_C",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVAL_CamPort2TransferEnd"},
    {.alias = "FG_START_OF_FRAME_CAM_PORT_3",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVALEvents_Cam3_FrameStart"},
    {.alias = "FG_END_OF_FRAME_CAM_PORT_3",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVALEvents_Cam3_FrameEnd"},
    {.alias = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM3",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam3Override"},
    {.alias = "FG_MISSING_CAM3_FRAME_RESPONSE",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam3MissingFrame"},
    {.alias = "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM3_ON",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam3HysteresisOn"},
    {.alias = "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM3_OFF",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam3HysteresisOff"},
    {.alias = "FG_TRIGGER_OUTPUT_CAM3",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_MonitoringEvents_Cam3OutputEvent"},
    {.alias = "FG_START_OF_FRAME_CAM_PORT_D",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVAL_CamPort3TransferStart"},
    {.alias = "FG_END_OF_FRAME_CAM_PORT_D",
     .runtimeName = "Device1_Process4_Trigger_Monitoring_FVAL_CamPort3TransferEnd"},
};

// 52 = 25 rows for port 0 (2 frame, 16 edges, 7 others) + 3 later ports × 9. Adding an alias
// breaks this assert until the index arithmetic below is updated to match.
static_assert(std::size(eventAliases) == 52);

// One step holding the whole table in table order, so every alias is registered after a single
// pass over the runtime events.
inline constexpr kit::EventStep eventSchedule[] = {
    {.aliases = eventAliases},
};

// The table split by port.
namespace events {

using Aliases = std::span<const kit::EventAlias>;

// The table: port 0's frame events, the sixteen edges, port 0's seven
// others; then each later port's nine.
inline constexpr Aliases table = eventAliases;
// Offset 2 skips port 0's frame start and end; the 16 rows are the rising and falling edge of
// inputs 0 to 7.
inline constexpr Aliases edges = table.subspan(2, 16);

// Port 0 starts at 0. Later ports start after port 0's 25 rows, 9 apart. Example: port 2 gives 25
// + 9 × 1 = 34, the row of FG_START_OF_FRAME_CAM_PORT_2.
constexpr std::size_t portStart(std::size_t port) { return port == 0 ? 0 : 25 + 9 * (port - 1); }
// A port's first two rows are always its frame start and end, whichever port it is.
constexpr Aliases frameAliases(std::size_t port) { return table.subspan(portStart(port), 2); }
// Port 0's seven others sit after its frame pair and the 16 edges (offset 18, rows 18–24); a later
// port's sit right after its frame pair. Example: port 1 gives 25 + 2 = 27, rows 27–33.
constexpr Aliases otherAliases(std::size_t port) { return table.subspan(portStart(port) + (port == 0 ? 18 : 2), 7); }

constexpr bool startsWith(std::string_view text, std::string_view start) {
  // A text shorter than start yields itself from substr, so the comparison simply fails rather
  // than reading past the end.
  return text.substr(0, start.size()) == start;
}
// The size guard comes first because substr with a start beyond the text's size throws, which
// would stop constant evaluation instead of returning false.
constexpr bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Each port's lists hold that port's aliases, the edges only the edges.
constexpr bool splitsByPort() {
  // Indexed by port: the digit that ends each port's frame and period-limit aliases.
  constexpr std::string_view digits[] = {"0", "1", "2", "3"};
  // Indexed by port: the letter suffix of each port's transfer start and end aliases, the last two
  // of its other seven.
  constexpr std::string_view letters[] = {"_A", "_B", "_C", "_D"};
  for (std::size_t port = 0; port < 4; ++port) {
    const Aliases frame = frameAliases(port);
    const Aliases other = otherAliases(port);
    // Checks the frame pair by prefix and digit, the first other alias by prefix and digit, and
    // the last two by letter; other[1] to other[4] are not inspected.
    if (!startsWith(frame[0].alias, "FG_START_OF_FRAME_CAM_PORT_") || !endsWith(frame[0].alias, digits[port]) ||
        !startsWith(frame[1].alias, "FG_END_OF_FRAME_CAM_PORT_") || !endsWith(frame[1].alias, digits[port]) ||
        !startsWith(other[0].alias, "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM") ||
        !endsWith(other[0].alias, digits[port]) || !endsWith(other[5].alias, letters[port]) ||
        !endsWith(other[6].alias, letters[port])) {
      // Any mismatch means an index offset or the table order has drifted; the static_assert below
      // then fails the build.
      return false;
    }
  }
  // Every one of the sixteen edge rows must carry the trigger input prefix, so a port alias
  // slipping into 2–17 is caught.
  for (const kit::EventAlias& edge : edges) {
    if (!startsWith(edge.alias, "FG_TRIGGER_INPUT")) {
      return false;
    }
  }
  // All four ports' views and the edge view line up with the names they are meant to hold.
  return true;
}

}  // namespace events

// Four steps, one per camera port: a pass over the runtime events, then the
// port's frame start and end, the sixteen trigger input edges, the port's
// five monitoring events and its two transfer events. So a later port's pass
// gives an earlier port's kind-1 events their own names back.
inline constexpr kit::EventStep portByPortEventSchedule[] = {
    {.aliases = {events::frameAliases(0), events::edges, events::otherAliases(0)}},
    {.aliases = {events::frameAliases(1), events::edges, events::otherAliases(1)}},
    {.aliases = {events::frameAliases(2), events::edges, events::otherAliases(2)}},
    {.aliases = {events::frameAliases(3), events::edges, events::otherAliases(3)}},
};

// Ties portStart to the table: port 3's nine rows must end exactly at row 52, so the last per-port
// view neither falls short of the table's end nor runs past it.
static_assert(events::table.size() == 52 && events::portStart(3) + 9 == 52);
// Evaluated at compile time, so a misordered table fails the build instead of registering aliases
// under the wrong port.
static_assert(events::splitsByPort());

}  // namespace velm::areascan
