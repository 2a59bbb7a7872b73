/*
 * Maps FG_* alias names to the runtime event names of the hardware applet, using constant tables
 * grouped by port and by kind. The eventSchedule table below combines them into one step per port,
 * and each step lists its tables in the order frame, trigger inputs, monitoring. Both steps use
 * the same trigger-input table, so both ports register the same sixteen aliases. The frame and
 * monitoring tables come in a port-0 and a port-1 version with the same order and shape. The
 * aliases carry the port digit or CAM0/CAM1, and the runtime names carry the process number and a
 * Cam0/Cam1 tag.
 */
#pragma once

// The event aliases of the two-port link-aggregation design: FG_* names that
// stand for runtime events of the hardware applet. Each port registers its
// own after a pass over the runtime events: its overflow and frame edges,
// the sixteen trigger input edges both ports share, then its monitoring
// events.

#include <iterator>

#include "applets/common/ParameterRegistry.h"

namespace velm::linkaggregation {

// The overflow event comes from process 0, and the frame start and end come from the frame-valid
// monitoring of process 2, tagged Cam0.
inline constexpr kit::EventAlias port0Frame[] = {
    {.alias = "FG_OVERFLOW_CAM0", .runtimeName = "Device1_Process0_Overflow_Overflow"},
    {.alias = "FG_START_OF_FRAME_CAM_PORT_0",
     .runtimeName = "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam0_FrameStart"},
    {.alias = "FG_END_OF_FRAME_CAM_PORT_0",
     .runtimeName = "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam0_FrameEnd"},
};
// Uses the same aliases and order as port 0 with the digit 1. Overflow comes from process 1, and
// the frame edges come from Cam1 in process 2.
inline constexpr kit::EventAlias port1Frame[] = {
    {.alias = "FG_OVERFLOW_CAM1", .runtimeName = "Device1_Process1_Overflow_Overflow"},
    {.alias = "FG_START_OF_FRAME_CAM_PORT_1",
     .runtimeName = "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam1_FrameStart"},
    {.alias = "FG_END_OF_FRAME_CAM_PORT_1",
     .runtimeName = "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam1_FrameEnd"},
};
// The rising edge of input n maps to Pin n and the falling edge to NotPin n, for inputs 0 to 7.
// Every runtime name here sits in process 2, which holds the trigger logic of both cameras.
inline constexpr kit::EventAlias triggerInputEdges[] = {
    {.alias = "FG_TRIGGER_INPUT0_RISING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin0"},
    {.alias = "FG_TRIGGER_INPUT0_FALLING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin0"},
    {.alias = "FG_TRIGGER_INPUT1_RISING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin1"},
    {.alias = "FG_TRIGGER_INPUT1_FALLING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin1"},
    {.alias = "FG_TRIGGER_INPUT2_RISING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin2"},
    {.alias = "FG_TRIGGER_INPUT2_FALLING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin2"},
    {.alias = "FG_TRIGGER_INPUT3_RISING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin3"},
    {.alias = "FG_TRIGGER_INPUT3_FALLING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin3"},
    {.alias = "FG_TRIGGER_INPUT4_RISING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin4"},
    {.alias = "FG_TRIGGER_INPUT4_FALLING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin4"},
    {.alias = "FG_TRIGGER_INPUT5_RISING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin5"},
    {.alias = "FG_TRIGGER_INPUT5_FALLING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin5"},
    {.alias = "FG_TRIGGER_INPUT6_RISING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin6"},
    {.alias = "FG_TRIGGER_INPUT6_FALLING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin6"},
    {.alias = "FG_TRIGGER_INPUT7_RISING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin7"},
    {.alias = "FG_TRIGGER_INPUT7_FALLING",
     .runtimeName = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin7"},
};
// Five monitoring aliases for port 0: period override, missing frame response, fill-level
// threshold on and off, and the trigger output event. All come from process 2's monitoring events
// for Cam0.
inline constexpr kit::EventAlias port0Monitoring[] = {
    {.alias = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM0",
     .runtimeName = "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0Override"},
    {.alias = "FG_MISSING_CAM0_FRAME_RESPONSE",
     .runtimeName = "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0MissingFrame"},
    {.alias = "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM0_ON",
     .runtimeName = "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0HysteresisOn"},
    {.alias = "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM0_OFF",
     .runtimeName = "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0HysteresisOff"},
    {.alias = "FG_TRIGGER_OUTPUT_CAM0",
     .runtimeName = "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0OutputEvent"},
};
// Port 1's mirror of the monitoring table, with the same five kinds in the same order, named for
// Cam1.
inline constexpr kit::EventAlias port1Monitoring[] = {
    {.alias = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM1",
     .runtimeName = "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1Override"},
    {.alias = "FG_MISSING_CAM1_FRAME_RESPONSE",
     .runtimeName = "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1MissingFrame"},
    {.alias = "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM1_ON",
     .runtimeName = "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1HysteresisOn"},
    {.alias = "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM1_OFF",
     .runtimeName = "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1HysteresisOff"},
    {.alias = "FG_TRIGGER_OUTPUT_CAM1",
     .runtimeName = "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1OutputEvent"},
};

// Eight inputs times two edges gives sixteen. Adding or removing a pin fails the build until this
// count changes with it; the per-port tables have no such check.
static_assert(std::size(triggerInputEdges) == 16);

// One step per port: the runtime events' pass runs again before port 1's
// aliases, so the bit of a port-0 alias on a kind-1 event reads back as the
// runtime name.
inline constexpr kit::EventStep eventSchedule[] = {
    {.aliases = {port0Frame, triggerInputEdges, port0Monitoring}},
    {.aliases = {port1Frame, triggerInputEdges, port1Monitoring}},
};

}  // namespace velm::linkaggregation
