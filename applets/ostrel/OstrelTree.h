#pragma once

// The Ostrel parameter tree as data: the 22 categories and the 86 FG_* nodes
// of one camera port, built for each of the four ports by the kit's tree
// engine.

#include <bit>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "applets/common/TreeBuilder.h"
#include "applets/ostrel/OstrelEnums.h"
#include "applets/ostrel/OstrelParameters.h"

namespace velm::ostrel::tree {

using kit::rootLevel;
using kit::TreeCategoryRow;
using kit::TreeNodeRow;

// Indices of the category rows below.
enum Category : std::int32_t {
  camera,
  roi,
  trigger,
  triggerInput,
  triggerInputExternal,
  softwareTrigger,
  triggerInputStatistics,
  sequencer,
  queue,
  pulseFormGenerator0,
  pulseFormGenerator1,
  cameraActionCommand,
  digitalOutput,
  digitalOutputStatistics,
  outputEvent,
  noiseFilter,
  lookupTable,
  appletProperties,
  processing,
  outputFormat,
  cameraSimulator,
  miscellaneous,
  categoryCount
};

inline constexpr TreeCategoryRow categories[] = {
    {.name = "Camera"},
    {.name = "ROI"},
    {.name = "Trigger"},
    {.name = "Trigger Input", .parent = trigger},
    {.name = "External", .parent = triggerInput},
    {.name = "Software Trigger", .parent = triggerInput},
    {.name = "Statistics", .parent = triggerInput},
    {.name = "Sequencer", .parent = trigger},
    {.name = "Queue", .parent = trigger},
    {.name = "Pulse Form Generator 0", .parent = trigger},
    {.name = "Pulse Form Generator 1", .parent = trigger},
    {.name = "Camera Action Command", .parent = trigger},
    {.name = "Digital Output", .parent = trigger},
    {.name = "Statistics", .parent = digitalOutput},
    {.name = "Output Event", .parent = trigger},
    {.name = "Noise Filter"},
    {.name = "Lookup Table"},
    {.name = "Applet Properties", .parent = lookupTable},
    {.name = "Processing"},
    {.name = "Output Format"},
    {.name = "Camera Simulator"},
    {.name = "Miscellaneous"},
};

// µs in Windows code page 1252, as the SDK shows it.
inline constexpr const char* microseconds = "\xB5" "s";
// 62500000 / 2^32 Hz (a period of 2^32 ticks of 16 ns), one unit in the last
// place lower; written as its bits so that it is exact.
inline constexpr double frameRateMinimum = std::bit_cast<double>(std::uint64_t{0x3F8DCD64FFFFFFFF});

inline constexpr TreeNodeRow rows[] = {
    {.category = camera, .displayName = "Input Format", .name = "FG_GBE_CAMTYPE", .id = 11011,
     .type = PARAM_NODE_ENUM, .access = 7, .level = 1, .entries = cameraFormatEntries},
    {.category = roi, .displayName = "Width", .name = "FG_WIDTH", .id = 100, .type = PARAM_NODE_UINT, .access = 3,
     .level = 2, .uintRange = {8, 8192, 4}, .unit = "pixel"},
    {.category = roi, .displayName = "Height", .name = "FG_HEIGHT", .id = 200, .type = PARAM_NODE_UINT, .access = 3,
     .level = 2, .uintRange = {2, 65535, 1}, .unit = "pixel"},
    {.category = roi, .displayName = "XOffset", .name = "FG_XOFFSET", .id = 300, .type = PARAM_NODE_UINT, .access = 3,
     .level = 2, .uintRange = {0, 8184, 4}, .unit = "pixel"},
    {.category = roi, .displayName = "YOffset", .name = "FG_YOFFSET", .id = 400, .type = PARAM_NODE_UINT, .access = 3,
     .level = 2, .uintRange = {0, 65534, 1}, .unit = "pixel"},
    {.category = triggerInputExternal, .displayName = "Input Debounce", .name = "FG_TRIGGERIN_DEBOUNCE", .id = 300204,
     .type = PARAM_NODE_DOUBLE, .access = 7, .level = 1, .doubleRange = {0.096, 3.024, 0.048}, .unit = microseconds},
    {.category = triggerInputExternal, .displayName = "Digital Input", .name = "FG_DIGIO_INPUT", .id = 14010,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 255, 1}},
    {.category = triggerInputExternal, .displayName = "Source", .name = "FG_TRIGGERIN_SRC", .id = 8110,
     .type = PARAM_NODE_ENUM, .access = 7, .level = 1, .entries = triggerInSourceEntries},
    {.category = triggerInputExternal, .displayName = "Polarity", .name = "FG_TRIGGERIN_POLARITY", .id = 8116,
     .type = PARAM_NODE_ENUM, .access = 7, .level = 1, .entries = polarityEntries},
    {.category = triggerInputExternal, .displayName = "Input Downscale", .name = "FG_TRIGGERIN_DOWNSCALE",
     .id = 300205, .type = PARAM_NODE_UINT, .access = 7, .level = 2, .uintRange = {1, 2147483647, 1}},
    {.category = triggerInputExternal, .displayName = "Downscale Phase", .name = "FG_TRIGGERIN_DOWNSCALE_PHASE",
     .id = 300206, .type = PARAM_NODE_UINT, .access = 7, .level = 2, .uintRange = {0, 4294967294, 1}},
    {.category = triggerInputExternal, .displayName = "Bypass Source", .name = "FG_TRIGGERIN_BYPASS_SRC",
     .id = 300243, .type = PARAM_NODE_ENUM, .access = 7, .level = 1, .entries = triggerInSourceEntries},
    {.category = softwareTrigger, .displayName = "Send Pulses", .name = "FG_SENDSOFTWARETRIGGER", .id = 8800,
     .type = PARAM_NODE_UINT, .access = 7, .level = 2, .uintRange = {1, 1, 1}, .unit = "pulses"},
    {.category = softwareTrigger, .displayName = "Software Trigger Busy", .name = "FG_SOFTWARETRIGGER_IS_BUSY",
     .id = 110075, .type = PARAM_NODE_ENUM, .access = 1, .level = 1, .entries = busyEntries},
    {.category = softwareTrigger, .displayName = "Software Trigger Queue Filllevel",
     .name = "FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL", .id = 8802, .type = PARAM_NODE_UINT, .access = 1, .level = 2,
     .uintRange = {0, 2040, 1}, .unit = "pulses"},
    {.category = triggerInputStatistics, .displayName = "Input Pulses", .name = "FG_TRIGGERIN_STATS_PULSECOUNT",
     .id = 300207, .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 65535, 1}, .unit = "pulses"},
    {.category = triggerInputStatistics, .displayName = "Clear Pulse Count",
     .name = "FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", .id = 300208, .type = PARAM_NODE_ENUM, .access = 7, .level = 1,
     .entries = applyEntries},
    {.category = triggerInputStatistics, .displayName = "Current Frequency", .name = "FG_TRIGGERIN_STATS_FREQUENCY",
     .id = 300209, .type = PARAM_NODE_DOUBLE, .access = 1, .level = 1, .doubleRange = {0.0, 62500000.0, 0x1p-52},
     .unit = "Hz"},
    {.category = triggerInputStatistics, .displayName = "Minimum Frequency",
     .name = "FG_TRIGGERIN_STATS_MINFREQUENCY", .id = 300210, .type = PARAM_NODE_DOUBLE, .access = 1, .level = 1,
     .doubleRange = {0.0, 62500000.0, 0x1p-52}, .unit = "Hz"},
    {.category = triggerInputStatistics, .displayName = "Maximum Frequency",
     .name = "FG_TRIGGERIN_STATS_MAXFREQUENCY", .id = 300211, .type = PARAM_NODE_DOUBLE, .access = 1, .level = 1,
     .doubleRange = {0.0, 62500000.0, 0x1p-52}, .unit = "Hz"},
    {.category = triggerInputStatistics, .displayName = "Clear MinMax Frequency",
     .name = "FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", .id = 300212, .type = PARAM_NODE_ENUM, .access = 7,
     .level = 1, .entries = applyEntries},
    {.category = sequencer, .displayName = "Upscale Trigger Pulses", .name = "FG_TRIGGER_MULTIPLY_PULSES",
     .id = 300213, .type = PARAM_NODE_UINT, .access = 7, .level = 1, .uintRange = {1, 65535, 1}},
    {.category = queue, .displayName = "Queue Mode", .name = "FG_TRIGGERQUEUE_MODE", .id = 300214,
     .type = PARAM_NODE_ENUM, .access = 7, .level = 1, .entries = onOffEntries},
    {.category = queue, .displayName = "Filllevel", .name = "FG_TRIGGERQUEUE_FILLLEVEL", .id = 300215,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 2040, 1}, .unit = "pulses"},
    {.category = queue, .displayName = "Queue Fill Level Event On Threshold",
     .name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD", .id = 300240, .type = PARAM_NODE_UINT, .access = 7,
     .level = 1, .uintRange = {2, 2047, 1}, .unit = "pulses"},
    {.category = queue, .displayName = "Queue Fill Level Event Off Threshold",
     .name = "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD", .id = 300241, .type = PARAM_NODE_UINT, .access = 7,
     .level = 1, .uintRange = {2, 2047, 1}, .unit = "pulses"},
    {.category = pulseFormGenerator0, .displayName = "Downscale", .name = "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE",
     .id = 300216, .type = PARAM_NODE_UINT, .access = 7, .level = 2, .uintRange = {1, 7, 1}},
    {.category = pulseFormGenerator0, .displayName = "Phase", .name = "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE",
     .id = 300217, .type = PARAM_NODE_UINT, .access = 7, .level = 2, .uintRange = {0, 6, 1}},
    {.category = pulseFormGenerator0, .displayName = "Delay", .name = "FG_TRIGGER_PULSEFORMGEN0_DELAY", .id = 300218,
     .type = PARAM_NODE_DOUBLE, .access = 7, .level = 1, .doubleRange = {0.0, 34000000.0, 0.016},
     .unit = microseconds},
    {.category = pulseFormGenerator0, .displayName = "Signal Width", .name = "FG_TRIGGER_PULSEFORMGEN0_WIDTH",
     .id = 300219, .type = PARAM_NODE_DOUBLE, .access = 7, .level = 1, .doubleRange = {1.0, 68000000.0, 0.016},
     .unit = microseconds},
    {.category = pulseFormGenerator1, .displayName = "Downscale", .name = "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE",
     .id = 300220, .type = PARAM_NODE_UINT, .access = 7, .level = 2, .uintRange = {1, 7, 1}},
    {.category = pulseFormGenerator1, .displayName = "Phase", .name = "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE",
     .id = 300221, .type = PARAM_NODE_UINT, .access = 7, .level = 2, .uintRange = {0, 6, 1}},
    {.category = pulseFormGenerator1, .displayName = "Delay", .name = "FG_TRIGGER_PULSEFORMGEN1_DELAY", .id = 300222,
     .type = PARAM_NODE_DOUBLE, .access = 7, .level = 1, .doubleRange = {0.0, 34000000.0, 0.016},
     .unit = microseconds},
    {.category = pulseFormGenerator1, .displayName = "Signal Width", .name = "FG_TRIGGER_PULSEFORMGEN1_WIDTH",
     .id = 300223, .type = PARAM_NODE_DOUBLE, .access = 7, .level = 1, .doubleRange = {1.0, 68000000.0, 0.016},
     .unit = microseconds},
    {.category = cameraActionCommand, .displayName = "Camera Action Command Source",
     .name = "FG_CAMERA_ACTION_COMMAND_SOURCE", .id = 200394, .type = PARAM_NODE_ENUM, .access = 7, .level = 1,
     .entries = triggerOutSourceEntries},
    {.category = cameraActionCommand, .displayName = "Pending Camera Action Command",
     .name = "FG_CAMERA_ACTION_COMMAND_PENDING_COUNT", .id = 200395, .type = PARAM_NODE_UINT, .access = 1, .level = 1,
     .uintRange = {0, 65535, 1}, .unit = "pulses"},
    {.category = digitalOutputStatistics, .displayName = "Trigger Exceeded Period Limits",
     .name = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS", .id = 300202, .type = PARAM_NODE_ENUM, .access = 1, .level = 1,
     .entries = yesNoEntries},
    {.category = digitalOutputStatistics, .displayName = "Clear Exceeded Period Limits Register",
     .name = "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", .id = 300203, .type = PARAM_NODE_ENUM, .access = 7,
     .level = 1, .entries = applyEntries},
    {.category = digitalOutputStatistics, .displayName = "Source", .name = "FG_TRIGGEROUT_STATS_SOURCE", .id = 300236,
     .type = PARAM_NODE_ENUM, .access = 7, .level = 1, .entries = pulseGeneratorEntries},
    {.category = digitalOutputStatistics, .displayName = "Pulse Count", .name = "FG_TRIGGEROUT_STATS_PULSECOUNT",
     .id = 300237, .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 65535, 1}, .unit = "pulses"},
    {.category = digitalOutputStatistics, .displayName = "Clear pulse counter",
     .name = "FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", .id = 300238, .type = PARAM_NODE_ENUM, .access = 7, .level = 1,
     .entries = applyEntries},
    {.category = digitalOutputStatistics, .displayName = "Missing Camera Frame Response",
     .name = "FG_MISSING_CAMERA_FRAME_RESPONSE", .id = 300248, .type = PARAM_NODE_ENUM, .access = 1, .level = 1,
     .entries = yesNoEntries},
    {.category = digitalOutputStatistics, .displayName = "Clear Frame Response Register",
     .name = "FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", .id = 300249, .type = PARAM_NODE_ENUM, .access = 7, .level = 1,
     .entries = applyEntries},
    {.category = digitalOutput, .displayName = "Output 0", .name = "FG_TRIGGEROUT_SELECT0", .id = 300232,
     .type = PARAM_NODE_ENUM, .access = 7, .level = 1, .entries = triggerOutSourceEntries},
    {.category = digitalOutput, .displayName = "Output 1", .name = "FG_TRIGGEROUT_SELECT1", .id = 300233,
     .type = PARAM_NODE_ENUM, .access = 7, .level = 1, .entries = triggerOutSourceEntries},
    {.category = digitalOutput, .displayName = "FG_DIGIO_OUTPUT", .name = "FG_DIGIO_OUTPUT", .id = 14020,
     .type = PARAM_NODE_UINT, .access = 7, .level = 1, .uintRange = {0, 3, 1}},
    {.category = outputEvent, .displayName = "Output Event Select", .name = "FG_TRIGGER_OUTPUT_EVENT_SELECT",
     .id = 300242, .type = PARAM_NODE_ENUM, .access = 7, .level = 1, .entries = pulseGeneratorEntries},
    {.category = trigger, .displayName = "Area Trigger Mode", .name = "FG_AREATRIGGERMODE", .id = 300200,
     .type = PARAM_NODE_ENUM, .access = 7, .level = 1, .entries = areaTriggerModeEntries,
     .entriesOnPort = {areaTriggerModeEntriesPort0}},
    {.category = trigger, .displayName = "Trigger State", .name = "FG_TRIGGERSTATE", .id = 300201,
     .type = PARAM_NODE_ENUM, .access = 7, .level = 1, .entries = triggerStateEntries},
    {.category = trigger, .displayName = "Frames/Sec", .name = "FG_TRIGGER_FRAMESPERSECOND", .id = 90,
     .type = PARAM_NODE_DOUBLE, .access = 7, .level = 2,
     .doubleRange = {frameRateMinimum, 6250000.0, 0x1p-52}, .unit = "Hz"},
    {.category = noiseFilter, .displayName = "Median", .name = "FG_MEDIAN", .id = 12200, .type = PARAM_NODE_ENUM,
     .access = 7, .level = 1, .entries = onOffEntries},
    {.category = appletProperties, .displayName = "LUT Implementation Type", .name = "FG_LUT_IMPLEMENTATION_TYPE",
     .id = 300006, .type = PARAM_NODE_ENUM, .access = 1, .level = 1, .entries = lutImplementationEntries},
    {.category = appletProperties, .displayName = "LUT In Bits", .name = "FG_LUT_IN_BITS", .id = 300007,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 0, 0}, .unit = "bit"},
    {.category = appletProperties, .displayName = "LUT Out Bits", .name = "FG_LUT_OUT_BITS", .id = 300008,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 0, 0}, .unit = "bit"},
    {.category = lookupTable, .displayName = "Type", .name = "FG_LUT_TYPE", .id = 110017, .type = PARAM_NODE_ENUM,
     .access = 7, .level = 1, .entries = lutTypeEntries},
    {.category = lookupTable, .displayName = "LUT Values", .name = "FG_LUT_VALUE", .id = 300001,
     .type = PARAM_NODE_INT_ARRAY, .access = 7, .level = 1, .intArray = {256, 0, 255, 1}},
    {.category = lookupTable, .displayName = "Load File", .name = "FG_LUT_CUSTOM_FILE", .id = 300000,
     .type = PARAM_NODE_STRING, .access = 7, .level = 1, .filter = "*.lut"},
    {.category = lookupTable, .displayName = "Save File", .name = "FG_LUT_SAVE_FILE", .id = 110021,
     .type = PARAM_NODE_STRING, .access = 7, .level = 1, .filter = "*.lut"},
    {.category = processing, .displayName = "Offset", .name = "FG_PROCESSING_OFFSET", .id = 300004,
     .type = PARAM_NODE_DOUBLE, .access = 7, .level = 1, .doubleRange = {-1.0, 1.0, 0x1p-52}},
    {.category = processing, .displayName = "Gain", .name = "FG_PROCESSING_GAIN", .id = 300002,
     .type = PARAM_NODE_DOUBLE, .access = 7, .level = 1, .doubleRange = {0.0, 256.0, 0x1p-52}},
    {.category = processing, .displayName = "Gamma", .name = "FG_PROCESSING_GAMMA", .id = 300003,
     .type = PARAM_NODE_DOUBLE, .access = 7, .level = 1, .doubleRange = {-1000.0, 1000.0, 0x1p-52}},
    {.category = processing, .displayName = "Invert", .name = "FG_PROCESSING_INVERT", .id = 300005,
     .type = PARAM_NODE_ENUM, .access = 7, .level = 1, .entries = onOffEntries},
    {.category = outputFormat, .displayName = "Output Format", .name = "FG_FORMAT", .id = 700,
     .type = PARAM_NODE_ENUM, .access = 3, .level = 1, .entries = outputFormatEntries},
    {.category = outputFormat, .displayName = "Alignment", .name = "FG_BITALIGNMENT", .id = 4010,
     .type = PARAM_NODE_ENUM, .access = 7, .level = 1, .entries = bitAlignmentEntries},
    {.category = outputFormat, .displayName = "Pixel Depth", .name = "FG_PIXELDEPTH", .id = 4000,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 128, 1}, .unit = "bit"},
    {.category = cameraSimulator, .displayName = "Image Source", .name = "FG_GEN_ENABLE", .id = 30099,
     .type = PARAM_NODE_ENUM, .access = 7, .level = 1, .entries = imageSourceEntries},
    {.category = cameraSimulator, .displayName = "Image Start", .name = "FG_GEN_START", .id = 30113,
     .type = PARAM_NODE_ENUM, .access = 7, .level = 1, .entries = onOffEntries},
    {.category = cameraSimulator, .displayName = "Width", .name = "FG_GEN_WIDTH", .id = 30102,
     .type = PARAM_NODE_UINT, .access = 7, .level = 1, .uintRange = {0, 65535, 1}, .unit = "pixel"},
    {.category = cameraSimulator, .displayName = "Height", .name = "FG_GEN_HEIGHT", .id = 30104,
     .type = PARAM_NODE_UINT, .access = 7, .level = 1, .uintRange = {0, 65535, 1}, .unit = "pixel"},
    {.category = cameraSimulator, .displayName = "Line Gap", .name = "FG_GEN_LINE_GAP", .id = 30105,
     .type = PARAM_NODE_UINT, .access = 7, .level = 1, .uintRange = {0, 65535, 1}, .unit = "pixel"},
    {.category = cameraSimulator, .displayName = "Frequency", .name = "FG_GEN_FREQ", .id = 30106,
     .type = PARAM_NODE_DOUBLE, .access = 7, .level = 2, .doubleRange = {3.0, 125.0, 1.0}, .unit = "MHz"},
    {.category = cameraSimulator, .displayName = "Accuracy", .name = "FG_GEN_ACCURACY", .id = 30107,
     .type = PARAM_NODE_UINT, .access = 7, .level = 2, .uintRange = {1, 65535, 1}},
    {.category = cameraSimulator, .displayName = "Roll", .name = "FG_GEN_ROLL", .id = 30112, .type = PARAM_NODE_UINT,
     .access = 7, .level = 1, .uintRange = {0, 255, 1}},
    {.category = cameraSimulator, .displayName = "Active", .name = "FG_GEN_ACTIVE", .id = 30101,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 65535, 1}},
    {.category = cameraSimulator, .displayName = "Passive", .name = "FG_GEN_PASSIVE", .id = 30100,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 65535, 1}},
    {.category = cameraSimulator, .displayName = "Line Width", .name = "FG_GEN_LINE_WIDTH", .id = 30103,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 65535, 1}, .unit = "pixel"},
    {.category = miscellaneous, .displayName = "Timeout", .name = "FG_TIMEOUT", .id = 600, .type = PARAM_NODE_UINT,
     .access = 7, .level = 1, .uintRange = {2, 2147483646, 1}, .unit = "seconds"},
    {.category = miscellaneous, .displayName = "Applet version", .name = "FG_APPLET_VERSION", .id = 24020,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 0, 0}},
    {.category = miscellaneous, .displayName = "Applet revision", .name = "FG_APPLET_REVISION", .id = 24030,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 0, 0}},
    {.category = miscellaneous, .displayName = "Applet Id", .name = "FG_APPLET_ID", .id = 24010,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 0, 0}},
    {.category = miscellaneous, .displayName = "HAP file", .name = "FG_HAP_FILE", .id = 24108,
     .type = PARAM_NODE_STRING, .access = 1, .level = 1, .filter = "*.hap"},
    {.category = miscellaneous, .displayName = "DMA Status", .name = "FG_DMASTATUS", .id = 24092,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 0, 0}},
    {.category = miscellaneous, .displayName = "Camera Status", .name = "FG_CAMSTATUS", .id = 2000,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 1, 1}},
    {.category = miscellaneous, .displayName = "Camera Status Extended", .name = "FG_CAMSTATUS_EXTENDED", .id = 2050,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 255, 1}},
    {.category = miscellaneous, .displayName = "Buffer fill level", .name = "FG_FILLLEVEL", .id = 110086,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 0, 0}},
    {.category = miscellaneous, .displayName = "Buffer overflow", .name = "FG_OVERFLOW", .id = 110087,
     .type = PARAM_NODE_UINT, .access = 1, .level = 1, .uintRange = {0, 0, 0}},
};

// Every row's id is the registry's id for its name; ids are unique; parents
// come before their sub-categories; each row's kind has what it needs.
constexpr bool rowsAgreeWithRegistry() {
  for (const TreeNodeRow& row : rows) {
    bool known = false;
    for (const kit::FgParameterRow& parameter : parameterTable) {
      // Ids first: the names are compared only where they can match, which
      // keeps the check inside clang's budget of constant-evaluation steps.
      if (parameter.id == row.id && std::string_view(parameter.name) == row.name) {
        known = true;
      }
    }
    if (!known || row.category < 0 || row.category >= categoryCount) {
      return false;
    }
    if ((row.type == PARAM_NODE_ENUM) == row.entries.empty() ||
        (row.type == PARAM_NODE_STRING) != (row.filter != nullptr)) {
      return false;
    }
    for (const TreeNodeRow& other : rows) {
      if (&other != &row && other.id == row.id) {
        return false;
      }
    }
  }
  for (std::int32_t i = 0; i < categoryCount; ++i) {
    if (categories[i].parent >= i) {
      return false;
    }
  }
  return true;
}

static_assert(std::size(categories) == categoryCount);
static_assert(std::size(rows) == 86);
static_assert(rowsAgreeWithRegistry());

// Four ports; a register of 64 bits or more shows the largest signed 64-bit
// value as its maximum.
inline constexpr kit::AppletTreeDefinition definition{
    .portCount = 4,
    .categories = categories,
    .rows = rows,
    .wideRegisterMaximum = kit::wideRegisterMaximumSigned,
};

}  // namespace velm::ostrel::tree
