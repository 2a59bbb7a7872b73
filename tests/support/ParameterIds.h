/*
 * Holds the integer ids of the FG_ parameters the tests name, as constexpr constants in rising
 * order, and five lookups that turn a pulse form generator index or an output index from 0 to 3
 * into the matching id. Each lookup builds a four-element std::array of the constants and indexes
 * it with at(), so an index outside 0 to 3 throws std::out_of_range at run time and fails the
 * build where the call must be a constant. The suites pass these ids, with a port, to the applet's
 * set and get calls, and TriggerSuite::sourceIdOf maps place n from 1 up through
 * triggerOutSelect(n - 1).
 */
#pragma once

// The ids of the FG_ parameters the tests name, written out once.

#include <array>
#include <cstddef>
#include <cstdint>

namespace velm::test::id {

inline constexpr std::int32_t FG_TRIGGER_FRAMESPERSECOND = 90;
inline constexpr std::int32_t FG_WIDTH = 100;
inline constexpr std::int32_t FG_HEIGHT = 200;
inline constexpr std::int32_t FG_XOFFSET = 300;
inline constexpr std::int32_t FG_YOFFSET = 400;
inline constexpr std::int32_t FG_TIMEOUT = 600;
inline constexpr std::int32_t FG_APC_STOP_TIMEOUT = 601;
inline constexpr std::int32_t FG_FORMAT = 700;
inline constexpr std::int32_t FG_CAMSTATUS = 2000;
inline constexpr std::int32_t FG_CAMSTATUS_EXTENDED = 2050;
inline constexpr std::int32_t FG_NR_OF_DMAS = 3050;
inline constexpr std::int32_t FG_NR_OF_CAMS = 3060;
inline constexpr std::int32_t FG_NR_OF_PROCESSES = 3070;
inline constexpr std::int32_t FG_DMA_PORT = 3080;
inline constexpr std::int32_t FG_CAM_PORT = 3090;
inline constexpr std::int32_t FG_PIXELDEPTH = 4000;
inline constexpr std::int32_t FG_BITALIGNMENT = 4010;
inline constexpr std::int32_t FG_TRANSFER_LEN = 5210;
inline constexpr std::int32_t FG_TRIGGERIN_SRC = 8110;
inline constexpr std::int32_t FG_TRIGGERIN_POLARITY = 8116;
inline constexpr std::int32_t FG_SENDSOFTWARETRIGGER = 8800;
inline constexpr std::int32_t FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL = 8802;
inline constexpr std::int32_t FG_GBE_CAMTYPE = 11011;
inline constexpr std::int32_t FG_MEDIAN = 12200;
inline constexpr std::int32_t FG_SCALINGFACTOR_RED = 13000;
inline constexpr std::int32_t FG_SCALINGFACTOR_BLUE = 13010;
inline constexpr std::int32_t FG_BAYERINIT = 13020;
inline constexpr std::int32_t FG_SCALINGFACTOR_GREEN = 13030;
inline constexpr std::int32_t FG_DIGIO_INPUT = 14010;
inline constexpr std::int32_t FG_DIGIO_OUTPUT = 14020;
inline constexpr std::int32_t FG_APPLET_ID = 24010;
inline constexpr std::int32_t FG_APPLET_VERSION = 24020;
inline constexpr std::int32_t FG_APPLET_REVISION = 24030;
inline constexpr std::int32_t FG_DMASTATUS = 24092;
inline constexpr std::int32_t FG_HAP_FILE = 24108;
inline constexpr std::int32_t FG_GEN_ENABLE = 30099;
inline constexpr std::int32_t FG_GEN_PASSIVE = 30100;
inline constexpr std::int32_t FG_GEN_ACTIVE = 30101;
inline constexpr std::int32_t FG_GEN_WIDTH = 30102;
inline constexpr std::int32_t FG_GEN_LINE_WIDTH = 30103;
inline constexpr std::int32_t FG_GEN_HEIGHT = 30104;
inline constexpr std::int32_t FG_GEN_LINE_GAP = 30105;
inline constexpr std::int32_t FG_GEN_FREQ = 30106;
inline constexpr std::int32_t FG_GEN_ACCURACY = 30107;
inline constexpr std::int32_t FG_GEN_ROLL = 30112;
inline constexpr std::int32_t FG_GEN_START = 30113;
inline constexpr std::int32_t FG_LUT_TYPE = 110017;
inline constexpr std::int32_t FG_LUT_SAVE_FILE = 110021;
inline constexpr std::int32_t FG_SOFTWARETRIGGER_IS_BUSY = 110075;
inline constexpr std::int32_t FG_FILLLEVEL = 110086;
inline constexpr std::int32_t FG_OVERFLOW = 110087;
inline constexpr std::int32_t FG_CAMERA_WIDTH = 110133;
inline constexpr std::int32_t FG_SWAP_CHANNELS = 200350;
inline constexpr std::int32_t FG_MTU_SIZE = 200351;
// Place 0 in TriggerSuite::sourceIdOf: the action command, whose select and polarity the suites
// check beside those of the outputs.
inline constexpr std::int32_t FG_CAMERA_ACTION_COMMAND_SOURCE = 200394;
inline constexpr std::int32_t FG_CAMERA_ACTION_COMMAND_PENDING_COUNT = 200395;
inline constexpr std::int32_t FG_LUT_CUSTOM_FILE = 300000;
inline constexpr std::int32_t FG_LUT_VALUE = 300001;
inline constexpr std::int32_t FG_PROCESSING_GAIN = 300002;
inline constexpr std::int32_t FG_PROCESSING_GAMMA = 300003;
inline constexpr std::int32_t FG_PROCESSING_OFFSET = 300004;
inline constexpr std::int32_t FG_PROCESSING_INVERT = 300005;
inline constexpr std::int32_t FG_LUT_IMPLEMENTATION_TYPE = 300006;
inline constexpr std::int32_t FG_LUT_IN_BITS = 300007;
inline constexpr std::int32_t FG_LUT_OUT_BITS = 300008;
inline constexpr std::int32_t FG_LUT_VALUE_RED = 300009;
inline constexpr std::int32_t FG_LUT_VALUE_GREEN = 300010;
inline constexpr std::int32_t FG_LUT_VALUE_BLUE = 300011;
// TriggerSuite::enter writes the mode id and then the state id, each on the given port, and
// asserts FGE_OK for both before clearing the log; the values written are the mode and state
// constants of TriggerSuiteSupport.h.
inline constexpr std::int32_t FG_AREATRIGGERMODE = 300200;
inline constexpr std::int32_t FG_TRIGGERSTATE = 300201;
inline constexpr std::int32_t FG_TRIGGER_EXCEEDED_PERIOD_LIMITS = 300202;
inline constexpr std::int32_t FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR = 300203;
// triggerValuesSavedWithoutDefaults names this parameter and the pulse form generator widths by
// strings, not by these ids, so renaming a constant here leaves those names as they are.
inline constexpr std::int32_t FG_TRIGGERIN_DEBOUNCE = 300204;
inline constexpr std::int32_t FG_TRIGGERIN_DOWNSCALE = 300205;
inline constexpr std::int32_t FG_TRIGGERIN_DOWNSCALE_PHASE = 300206;
inline constexpr std::int32_t FG_TRIGGERIN_STATS_PULSECOUNT = 300207;
inline constexpr std::int32_t FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR = 300208;
inline constexpr std::int32_t FG_TRIGGERIN_STATS_FREQUENCY = 300209;
inline constexpr std::int32_t FG_TRIGGERIN_STATS_MINFREQUENCY = 300210;
inline constexpr std::int32_t FG_TRIGGERIN_STATS_MAXFREQUENCY = 300211;
inline constexpr std::int32_t FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR = 300212;
inline constexpr std::int32_t FG_TRIGGER_MULTIPLY_PULSES = 300213;
inline constexpr std::int32_t FG_TRIGGERQUEUE_MODE = 300214;
inline constexpr std::int32_t FG_TRIGGERQUEUE_FILLLEVEL = 300215;
// Each pulse form generator owns four ids in a row (downscale, phase, delay and width), and
// generator g's four start 4 × g above generator 0's; the lookups below list the ids instead of
// computing them.
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE = 300216;
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE = 300217;
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN0_DELAY = 300218;
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN0_WIDTH = 300219;
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE = 300220;
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE = 300221;
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN1_DELAY = 300222;
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN1_WIDTH = 300223;
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE = 300224;
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE = 300225;
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN2_DELAY = 300226;
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN2_WIDTH = 300227;
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE = 300228;
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE = 300229;
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN3_DELAY = 300230;
inline constexpr std::int32_t FG_TRIGGER_PULSEFORMGEN3_WIDTH = 300231;
// Output n's source, reached through triggerOutSelect(n); TriggerProfile::outputCount says how
// many of the four an applet's suites use.
inline constexpr std::int32_t FG_TRIGGEROUT_SELECT0 = 300232;
inline constexpr std::int32_t FG_TRIGGEROUT_SELECT1 = 300233;
inline constexpr std::int32_t FG_TRIGGEROUT_SELECT2 = 300234;
inline constexpr std::int32_t FG_TRIGGEROUT_SELECT3 = 300235;
inline constexpr std::int32_t FG_TRIGGEROUT_STATS_SOURCE = 300236;
inline constexpr std::int32_t FG_TRIGGEROUT_STATS_PULSECOUNT = 300237;
inline constexpr std::int32_t FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR = 300238;
inline constexpr std::int32_t FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD = 300240;
inline constexpr std::int32_t FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD = 300241;
inline constexpr std::int32_t FG_TRIGGER_OUTPUT_EVENT_SELECT = 300242;
inline constexpr std::int32_t FG_TRIGGERIN_BYPASS_SRC = 300243;
inline constexpr std::int32_t FG_MISSING_CAMERA_FRAME_RESPONSE = 300248;
inline constexpr std::int32_t FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR = 300249;

// Generator g's (0 to 3) downscale, phase, delay and width, and output n's
// (0 to 3) source.
constexpr std::int32_t pulseGenDownscale(std::int32_t g) {
  // The cast to size_t turns a negative g into a huge index, so it throws just like any g above 3;
  // for example g = 1 gives 300220 and g = 4 throws std::out_of_range.
  return std::array{FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE,
                    FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE, FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE}
      .at(static_cast<std::size_t>(g));
}
// Same shape as pulseGenDownscale: g = 2 picks the third element and gives 300225.
constexpr std::int32_t pulseGenPhase(std::int32_t g) {
  return std::array{FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE, FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE,
                    FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE, FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE}
      .at(static_cast<std::size_t>(g));
}
// g = 0 gives 300218, the third id of generator 0's block of four.
constexpr std::int32_t pulseGenDelay(std::int32_t g) {
  return std::array{FG_TRIGGER_PULSEFORMGEN0_DELAY, FG_TRIGGER_PULSEFORMGEN1_DELAY, FG_TRIGGER_PULSEFORMGEN2_DELAY,
                    FG_TRIGGER_PULSEFORMGEN3_DELAY}
      .at(static_cast<std::size_t>(g));
}
// Accepts g from 0 to 3 only, so a suite looping over TriggerProfile::generatorCount generators
// needs that count to be at most 4; g = 3 gives 300231.
constexpr std::int32_t pulseGenWidth(std::int32_t g) {
  return std::array{FG_TRIGGER_PULSEFORMGEN0_WIDTH, FG_TRIGGER_PULSEFORMGEN1_WIDTH, FG_TRIGGER_PULSEFORMGEN2_WIDTH,
                    FG_TRIGGER_PULSEFORMGEN3_WIDTH}
      .at(static_cast<std::size_t>(g));
}
// n = 0 gives 300232, output 0's source, which TriggerSuite::sourceIdOf reaches as place 1; n = 3
// gives 300235 and n = 4 throws.
constexpr std::int32_t triggerOutSelect(std::int32_t n) {
  return std::array{FG_TRIGGEROUT_SELECT0, FG_TRIGGEROUT_SELECT1, FG_TRIGGEROUT_SELECT2, FG_TRIGGEROUT_SELECT3}.at(
      static_cast<std::size_t>(n));
}

}  // namespace velm::test::id
