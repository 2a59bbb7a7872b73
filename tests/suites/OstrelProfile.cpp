// Ostrel: four grayscale area-scan ports with trigger, lookup table and
// median filter.

#include "tests/applet/AppletSessionSupport.h"
#include "tests/suites/LutProfile.h"
#include "tests/suites/Profiles.h"
#include "tests/suites/TriggerProfile.h"
#include "tests/support/GoldenFiles.h"
#include "tests/support/ParameterIds.h"
#include "velm/errors.h"

namespace velm::test {
namespace {

// Builds a design element name under process 4's trigger camera for a port, so triggerCam(1,
// "InputSelect_Select_Select") gives
// "Device1_Process4_Trigger_TriggerCam1_InputSelect_Select_Select"; the process matches the 4 that
// ostrelTrigger sets.
std::string triggerCam(std::int32_t port, const std::string& element) {
  return "Device1_Process4_Trigger_TriggerCam" + std::to_string(port) + "_" + element;
}

// Fills the profile field by field and is called only by ostrelProfile's static below. The
// trigger, lookup table and median parts come from function-local statics in other files, so each
// is built on its first call here, whatever order those files are initialized in.
AppletProfile makeOstrel() {
  AppletProfile p;
  p.name = "Ostrel";
  p.path = OSTREL_PATH;
  // Ports run 0 to 3: MedianSuite loops up to this count, and the per-DMA info rows below expect
  // index 4 to be refused.
  p.portCount = 4;

  // The parameter rows below are a sample of index, name and id; the highest index they list, 92,
  // is this count minus one.
  p.parameterCount = 93;
  p.parameters = {{0, "FG_TIMEOUT", 600},
                  {7, "FG_CAMSTATUS_EXTENDED", 2050},
                  {8, "FG_TRANSFER_LEN", 5210},
                  {14, "FG_APC_STOP_TIMEOUT", 601},
                  {25, "FG_GEN_ENABLE", 30099},
                  {41, "FG_LUT_VALUE", 300001},
                  {50, "FG_TRIGGER_FRAMESPERSECOND", 90},
                  {53, "FG_TRIGGERIN_DEBOUNCE", 300204},
                  {54, "FG_DIGIO_INPUT", 14010},
                  {83, "FG_CAMERA_ACTION_COMMAND_PENDING_COUNT", 200395},
                  {91, "FG_TRIGGER_OUTPUT_EVENT_SELECT", 300242},
                  {92, "FG_DIGIO_OUTPUT", 14020},
                  {-1, "FG_WIDTH", 100}};
  // Only the exact upper-case spelling is known, so the lower-case form of FG_WIDTH counts as
  // unknown here and in the descriptions below.
  p.unknownNames = {"fg_width"};
  // The sampled lookups pair a design index with its element name; the highest listed index, 245,
  // is this count minus one.
  p.designLookupCount = 246;
  p.designLookups = {
      {0, "Device1_Process0_LookupTable_LookupTable_LUTcontent"},
      {1, "Device1_Process4_Trigger_TriggerCam0_TriggerOutput_Select0_Select_Select"},
      {12, "Device1_Process1_LookupTable_LookupTable_LUTcontent"},
      {15, "Device1_Process4_Trigger_TriggerCam1_Synchronize_SlaveMode_Select"},
      {51, "Device1_Process0_Cam_PixelFormat"},
      {87, "Device1_Process4_Trigger_Monitoring_ReadQueueStatus_Status"},
      {88, "Device1_Process4_Trigger_Monitoring_ClearOverrideCam0_Mode"},
      {214, "Device1_Process4_Trigger_TriggerCam0_TriggerCamera_ActionCommand_PendingActionCmdCount"},
      {244, "Device1_Process4_Trigger_TriggerCam2_OutputEvent_Select_Select"},
      {245, "Device1_Process4_Trigger_TriggerCam3_OutputEvent_Select_Select"},
  };

  // Each root category pairs by position with the child count on the next field, so both lists
  // must keep the same length and order.
  p.rootCategories = {"Miscellaneous", "Camera Simulator", "Output Format", "Processing", "Lookup Table",
                      "Noise Filter",  "Trigger",          "ROI",           "Camera"};
  p.categoryChildCounts = {10, 11, 3, 4, 5, 1, 11, 4, 1};
  // Seven id and name pairs; FG_APC_STOP_TIMEOUT and FG_TRANSFER_LEN also appear in the parameter
  // sample above, so a parameter can be listed yet have no node.
  p.withoutNode = {{601, "FG_APC_STOP_TIMEOUT"}, {3050, "FG_NR_OF_DMAS"}, {3060, "FG_NR_OF_CAMS"},
                   {3070, "FG_NR_OF_PROCESSES"}, {3080, "FG_DMA_PORT"},   {3090, "FG_CAM_PORT"},
                   {5210, "FG_TRANSFER_LEN"}};
  p.namesInXml = {"FG_WIDTH", "FG_AREATRIGGERMODE", "FG_MEDIAN"};

  // Info id to expected text; 0x414 expects an empty string rather than an error.
  p.infoTexts = {
      {0x413, "0dd33231-3bcb-4cd1-bcb7-708cabb4c94e"},
      {0x414, ""},
      {0x1000,
       "Ravenset Applet with 8 bit image processing, median noise filter and lookup table for four GigE Vision "
       "grayscale area scan cameras."},
      {0x1010, "Ravenset:Area"},
      {0x1020, "class=standard,family=legacy,type=quad,sensortype=area,color=gray,interface=gige,lag=1"},
      {0x1050, "Ostrel"},
      {0x1060, "3.0.2.2"},
      {0x1070, "3.0.2.2.20170412.022056"},
  };
  // Rows are key, index, sub and the expected answer. Per-DMA keys accept indexes 0 to 3 and
  // refuse 4 and 0xFFFFFFFF, and some refuse a nonzero sub (0x1230, 0x1240) while others ignore it
  // (0x1210, 0x1250, 0x1260). The last two rows show that 0x700 and 0x1200 still answer 4 for any
  // index.
  p.infoStatuses = {
      // Numeric keys: index and sub play no part.
      {0x350, 7, 9, 0},
      {0x410, 7, 9, 0},
      {0x415, 7, 9, 0},
      {0x700, 7, 9, 4},
      {0x750, 7, 9, 4},
      {0x760, 7, 9, 4},
      {0x800, 7, 9, 0x30000},
      {0x870, 7, 9, 0},
      {0x880, 7, 9, 3652},
      {0x890, 7, 9, 0},
      {0xa00, 7, 9, 0},
      {0xb00, 7, 9, 1},
      {0xc00, 7, 9, 0},
      {0xd00, 7, 9, 0},
      {0x1200, 7, 9, 4},
      // Keys the applet does not offer.
      {0x1280, 7, 9, FGE_NOT_SUPPORTED},
      {0x999, 7, 9, FGE_NOT_SUPPORTED},
      {0, 7, 9, FGE_NOT_SUPPORTED},
      {-1, 7, 9, FGE_NOT_SUPPORTED},
      {0x1101, 7, 9, FGE_NOT_SUPPORTED},
      // Per DMA.
      {0x1210, 0, 0, 1},
      {0x1210, 3, 5, 1},
      {0x1210, 4, 0, FGE_BAD_ARGUMENT},
      {0x1220, 2, 1, 1},
      {0x1220, 0xFFFFFFFFu, 0, FGE_BAD_ARGUMENT},
      {0x1230, 3, 0, 3},
      {0x1230, 3, 1, FGE_BAD_ARGUMENT},
      {0x1230, 4, 0, FGE_BAD_ARGUMENT},
      {0x1240, 0, 0, 0},
      {0x1240, 2, 0, 2},
      {0x1240, 2, 7, FGE_BAD_ARGUMENT},
      {0x1250, 1, 9, 1},
      {0x1250, 4, 0, FGE_BAD_ARGUMENT},
      {0x1260, 0, 0, 2},
      {0x1260, 3, 3, 2},
      {0x1260, 4, 0, FGE_BAD_ARGUMENT},
      {0x1260, 0xFFFFFFFFu, 0, FGE_BAD_ARGUMENT},
      {0x700, 9, 9, 4},
      {0x1200, 0xFFFFFFFFu, 1, 4},
  };
  // Names must match exactly: the lower-case form, a trailing space, the empty name and a symbol
  // of another applet (Pellam's FG_COL24) all expect FGE_BAD_ARGUMENT in the value column.
  p.symbols = {{"NOT_INPUT_BYPASS", 11},
               {"ATM_SYNCHRONIZED", 3},
               {"MONO14", 7},
               {"MONO16", 6},
               {"FG_GRAY", 3},
               {"PULSEGEN1", 1},
               {"TRGINSRC_7", 7},
               {"LUT_TYPE_PROCESSING", 3},
               {"mono8", FGE_BAD_ARGUMENT},
               {"MONO8 ", FGE_BAD_ARGUMENT},
               {"FG_COL24", FGE_BAD_ARGUMENT},
               {"", FGE_BAD_ARGUMENT}};

  // The golden log is read again on each call of the lambda and split into lines for comparison.
  p.defaultsLog = [] { return linesOf(readWholeFile(goldenFile("ostrel/defaults-hardware.log"))); };
  // The 45 parameters the defaults set, and the two split counts of the
  // camera simulator (40 MHz at accuracy 25: 8 + 17).
  p.startValues = {
      {"FG_TIMEOUT", 600, 1000000},
      {"FG_GBE_CAMTYPE", 11011, 0},
      {"FG_WIDTH", 100, 1024},
      {"FG_HEIGHT", 200, 1024},
      {"FG_XOFFSET", 300, 0},
      {"FG_YOFFSET", 400, 0},
      {"FG_FORMAT", 700, 3},
      {"FG_BITALIGNMENT", 4010, 1},
      {"FG_GEN_ENABLE", 30099, 0},
      {"FG_GEN_START", 30113, 1},
      {"FG_GEN_WIDTH", 30102, 1024},
      {"FG_GEN_HEIGHT", 30104, 1024},
      {"FG_GEN_LINE_GAP", 30105, 4},
      {"FG_GEN_FREQ", 30106, 0, 40.0, true, true},
      {"FG_GEN_ACCURACY", 30107, 25},
      {"FG_GEN_ROLL", 30112, 0},
      {"FG_MEDIAN", 12200, 0},
      {"FG_LUT_TYPE", 110017, 3},
      {"FG_AREATRIGGERMODE", 300200, 1},
      {"FG_TRIGGERSTATE", 300201, 2},
      // The rate reads back through the period in ticks, a few bits off 8.
      {"FG_TRIGGER_FRAMESPERSECOND", 90, 0, 8.0, true, true},
      {"FG_TRIGGERIN_DEBOUNCE", 300204, 0, 1.008, true, true},
      {"FG_TRIGGERIN_SRC", 8110, 0},
      {"FG_TRIGGERIN_POLARITY", 8116, 0},
      {"FG_TRIGGERIN_DOWNSCALE", 300205, 1},
      {"FG_TRIGGERIN_DOWNSCALE_PHASE", 300206, 0},
      {"FG_TRIGGERIN_BYPASS_SRC", 300243, 0},
      {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", 300208, 1},
      {"FG_TRIGGER_MULTIPLY_PULSES", 300213, 1},
      {"FG_TRIGGERQUEUE_MODE", 300214, 0},
      {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD", 300240, 2047},
      {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD", 300241, 2},
      {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", 300216, 1},
      {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE", 300217, 0},
      {"FG_TRIGGER_PULSEFORMGEN0_DELAY", 300218, 0, 0.0, true, true},
      {"FG_TRIGGER_PULSEFORMGEN0_WIDTH", 300219, 0, 4000.0, true, true},
      {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", 300220, 1},
      {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", 300221, 0},
      {"FG_TRIGGER_PULSEFORMGEN1_DELAY", 300222, 0, 0.0, true, true},
      {"FG_TRIGGER_PULSEFORMGEN1_WIDTH", 300223, 0, 4.0, true, true},
      {"FG_CAMERA_ACTION_COMMAND_SOURCE", 200394, 0},
      {"FG_TRIGGEROUT_SELECT0", 300232, 6},
      {"FG_TRIGGEROUT_SELECT1", 300233, 7},
      {"FG_TRIGGEROUT_STATS_SOURCE", 300236, 0},
      {"FG_TRIGGER_OUTPUT_EVENT_SELECT", 300242, 0},
      {"FG_GEN_ACTIVE", 30101, 8},
      {"FG_GEN_PASSIVE", 30100, 17},
  };
  // The offset maxima follow the region rules traced at the region sequences below: with the
  // default width 1024 the X offset may reach 8184 - 1024 = 7160, and with height 1024 the Y
  // offset may reach 65533 - 1024 = 64509.
  p.startLimits = {
      {"FG_WIDTH", 100, Side::maximum, 8192},
      {"FG_HEIGHT", 200, Side::maximum, 65535},
      {"FG_XOFFSET", 300, Side::maximum, 7160},
      {"FG_YOFFSET", 400, Side::maximum, 64509},
      {"FG_GEN_FREQ", 30106, Side::minimum, 3.0},
      {"FG_GEN_FREQ", 30106, Side::maximum, 122.49999999999999},
      {"FG_GEN_ACCURACY", 30107, Side::minimum, 2},
      {"FG_TRIGGERIN_DOWNSCALE", 300205, Side::minimum, 1},
      {"FG_TRIGGERIN_DOWNSCALE_PHASE", 300206, Side::maximum, 0},
      {"FG_SENDSOFTWARETRIGGER", 8800, Side::maximum, 1},
      {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", 300216, Side::minimum, 1},
      {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE", 300217, Side::maximum, 0},
      {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", 300220, Side::minimum, 1},
      {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", 300221, Side::maximum, 0},
  };
  // The caches' start values (the simulator's shadows 3 and 29 plus one),
  // and the constants.
  p.valuesWithoutDefaults = {
      {"FG_GEN_ACTIVE", 30101, 4},           {"FG_GEN_PASSIVE", 30100, 30},     {"FG_WIDTH", 100, 1024},
      {"FG_GEN_FREQ", 30106, 0, 40.0, true}, {"FG_AREATRIGGERMODE", 300200, 1}, {"FG_TRIGGERSTATE", 300201, 2},
      {"FG_TRIGGEROUT_SELECT0", 300232, 6},  {"FG_PIXELDEPTH", 4000, 8},        {"FG_APPLET_VERSION", 24020, 3},
      {"FG_APPLET_REVISION", 24030, 0},      {"FG_APPLET_ID", 24010, 0},
  };

  // The golden configuration file the defaults are checked against.
  p.defaultsFile = goldenFile("ostrel/defaults.mcf");
  p.defaultsFileFlags = {0, 1};
  // Derived from the trigger profile, the same call Pellam makes, so both applets expect the same
  // saved trigger values.
  p.savedWithoutDefaults = triggerValuesSavedWithoutDefaults(ostrelTrigger());
  // A changed state on every port, across the region, the simulator, the
  // lookup table and the trigger system.
  p.changedState = {
      {0, "FG_WIDTH", 100, 2048},
      {0, "FG_HEIGHT", 200, 768},
      {0, "FG_XOFFSET", 300, 64},
      {0, "FG_YOFFSET", 400, 32},
      {0, "FG_GBE_CAMTYPE", 11011, 4},  // MONO12
      {0, "FG_GEN_ENABLE", 30099, 1},
      {0, "FG_GEN_WIDTH", 30102, 640},
      {0, "FG_GEN_ACCURACY", 30107, 100},
      {0, "FG_GEN_FREQ", 30106, 0, 50.0, true},
      {0, "FG_MEDIAN", 12200, 1},
      {0, "FG_PROCESSING_GAIN", 300002, 0, 2.0, true},
      {0, "FG_PROCESSING_GAMMA", 300003, 0, 1.0 / 3.0, true},
      {1, "FG_TRIGGER_FRAMESPERSECOND", 90, 0, 100.0, true},
      {1, "FG_TRIGGERIN_DEBOUNCE", 300204, 0, 2.0, true},
      {1, "FG_TRIGGERIN_SRC", 8110, 3},
      {1, "FG_TRIGGERIN_POLARITY", 8116, 1},
      {1, "FG_TRIGGERIN_DOWNSCALE", 300205, 4},
      {1, "FG_TRIGGERIN_DOWNSCALE_PHASE", 300206, 2},
      {1, "FG_TRIGGER_MULTIPLY_PULSES", 300213, 5},
      {1, "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", 300216, 3},
      {1, "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE", 300217, 1},
      {1, "FG_TRIGGER_PULSEFORMGEN0_DELAY", 300218, 0, 10.0, true},
      {1, "FG_TRIGGER_PULSEFORMGEN0_WIDTH", 300219, 0, 20.0, true},
      {1, "FG_TRIGGER_PULSEFORMGEN1_DELAY", 300222, 0, 5.0, true},
      {1, "FG_TRIGGER_PULSEFORMGEN1_WIDTH", 300223, 0, 2.5, true},
      {1, "FG_CAMERA_ACTION_COMMAND_SOURCE", 200394, 1},  // PULSEGEN1
      {1, "FG_TRIGGEROUT_SELECT0", 300232, 0},            // PULSEGEN0
      {1, "FG_TRIGGEROUT_SELECT1", 300233, 10},           // INPUT_BYPASS
      {1, "FG_TRIGGEROUT_STATS_SOURCE", 300236, 1},
      {1, "FG_TRIGGER_OUTPUT_EVENT_SELECT", 300242, 1},
      {1, "FG_AREATRIGGERMODE", 300200, 2},  // ATM_EXTERNAL
      {1, "FG_TRIGGERQUEUE_MODE", 300214, 1},
      {1, "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD", 300240, 1000},
      {1, "FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD", 300241, 100},
      {1, "FG_TRIGGERSTATE", 300201, 0},     // TS_ACTIVE
      {2, "FG_AREATRIGGERMODE", 300200, 3},  // ATM_SYNCHRONIZED
      {3, "FG_TIMEOUT", 600, 5000},
      {3, "FG_AREATRIGGERMODE", 300200, 4},  // ATM_SOFTWARE
      {3, "FG_TRIGGERSTATE", 300201, 0},
  };
  // What reads back after the changed state, including values the applet derives or rounds. The
  // debounce 2.0 is 41.67 steps of 0.048, so it reads back as 42 steps; the default 1.008 is
  // exactly 21 steps.
  p.changedReads = {
      {0, "FG_WIDTH", 100, 2048},
      {0, "FG_GBE_CAMTYPE", 11011, 4},
      {0, "FG_GEN_ACTIVE", 30101, 40},  // 50 MHz at accuracy 100
      {0, "FG_GEN_PASSIVE", 30100, 60},
      {0, "FG_PROCESSING_GAMMA", 300003, 0, 0.333333333333, true},  // twelve digits in the file
      {1, "FG_AREATRIGGERMODE", 300200, 2},
      {1, "FG_TRIGGERSTATE", 300201, 0},
      {1, "FG_TRIGGERQUEUE_MODE", 300214, 1},
      {1, "FG_TRIGGERIN_DOWNSCALE_PHASE", 300206, 2},
      {1, "FG_TRIGGER_PULSEFORMGEN0_DELAY", 300218, 0, 10.0, true},
      {1, "FG_TRIGGERIN_DEBOUNCE", 300204, 0, 2.016, true},  // 42 steps of 48 ns
      {2, "FG_AREATRIGGERMODE", 300200, 3},
      {3, "FG_AREATRIGGERMODE", 300200, 4},
      {3, "FG_TIMEOUT", 600, 5000},
  };
  // Rows are design element, port and raw board value: width 2048 lands as Buffer_XLength on port
  // 0, and the delay 10.0 on port 1 lands as 625, one count per 0.016.
  p.changedBoard = {
      {processName(0, "Buffer_XLength"), 0, 2048},
      {triggerCam(1, "InputSelect_Select_Select"), 1, 3},
      {triggerCam(1, "PulseFormGenerators_PulseFormGenerator0_Delay_Delay"), 1, 625},
  };

  // Short aliases keep the region rows readable.
  constexpr std::int32_t W = id::FG_WIDTH, H = id::FG_HEIGHT, X = id::FG_XOFFSET, Y = id::FG_YOFFSET;
  // Builds the expected hardware log line for a process element write; the region sequence uses it
  // to list the writes the design should see.
  const auto set = processWrite;
  // The first sequence traces the cross-side rules on port 0. Width moves in steps of 4 between 8
  // and 8192, and its maximum is 8192 minus the X offset. The X offset's maximum is 8184 minus the
  // width, held at 0 rather than going negative. Height's maximum is 65535 minus the Y offset, and
  // the Y offset's is 65533 minus the height. For example, X offset 8 allows width 8184, so 8188
  // is refused. Refused steps add no write to the expected list.
  p.regionSequences = {
      {"the range is checked before the step, against the other side",
       0,
       {},
       {{"FG_WIDTH", W, 8, FGE_OK},
        {"FG_WIDTH", W, 8192, FGE_OK},
        {"FG_WIDTH", W, 4, FGE_OUT_OF_RANGE},
        {"FG_WIDTH", W, 8196, FGE_OUT_OF_RANGE},
        {"FG_WIDTH", W, 8193, FGE_OUT_OF_RANGE},
        {"FG_WIDTH", W, 10, FGE_NOT_MULTIPLE},
        {"FG_XOFFSET", X, 4, FGE_OUT_OF_RANGE},  // width 8192 leaves no room: no wrap below 0
        {"FG_XOFFSET", X, 0, FGE_OK},
        {"FG_WIDTH", W, 8180, FGE_OK},
        {"FG_XOFFSET", X, 8, FGE_OUT_OF_RANGE},  // 8184 - 8180 = 4
        {"FG_XOFFSET", X, 4, FGE_OK},
        {"FG_WIDTH", W, 1024, FGE_OK},
        {"FG_XOFFSET", X, 6, FGE_NOT_MULTIPLE},
        {"FG_XOFFSET", X, 7164, FGE_OUT_OF_RANGE},
        {"FG_XOFFSET", X, 8, FGE_OK},
        {"FG_WIDTH", W, 8188, FGE_OUT_OF_RANGE},  // 8192 - 8
        {"FG_WIDTH", W, 8184, FGE_OK},
        {"FG_HEIGHT", H, 1, FGE_OUT_OF_RANGE},
        {"FG_HEIGHT", H, 2, FGE_OK},
        {"FG_HEIGHT", H, 65535, FGE_OK},
        {"FG_YOFFSET", Y, 1, FGE_OUT_OF_RANGE},  // 65533 - 65535 is no room, not a huge bound
        {"FG_HEIGHT", H, 1024, FGE_OK},
        {"FG_YOFFSET", Y, 64510, FGE_OUT_OF_RANGE},
        {"FG_YOFFSET", Y, 64509, FGE_OK},
        {"FG_HEIGHT", H, 1027, FGE_OUT_OF_RANGE},
        {"FG_HEIGHT", H, 1026, FGE_OK}},
       // Only accepted values reach the design, each with the port as DMA index.
       {set(0, "Buffer_XLength", 8), set(0, "Buffer_XLength", 8192), set(0, "Buffer_XOffset", 0),
        set(0, "Buffer_XLength", 8180), set(0, "Buffer_XOffset", 4), set(0, "Buffer_XLength", 1024),
        set(0, "Buffer_XOffset", 8), set(0, "Buffer_XLength", 8184), set(0, "Buffer_YLength", 2),
        set(0, "Buffer_YLength", 65535), set(0, "Buffer_YLength", 1024), set(0, "Buffer_YOffset", 64509),
        set(0, "Buffer_YLength", 1026)},
       {{0, "FG_WIDTH", W, 8184}, {0, "FG_XOFFSET", X, 8}, {0, "FG_HEIGHT", H, 1026}, {0, "FG_YOFFSET", Y, 64509}}},
      {"each set publishes the other side's maximum on its own port",
       2,
       {},
       {{"FG_WIDTH", W, 1024, FGE_OK, {{2, "FG_XOFFSET", X, Side::maximum, 7160}}},
        {"FG_XOFFSET", X, 7160, FGE_OK, {{2, "FG_WIDTH", W, Side::maximum, 1032}}},
        {"FG_XOFFSET", X, 0, FGE_OK, {{2, "FG_WIDTH", W, Side::maximum, 8192}}},
        {"FG_WIDTH", W, 8192, FGE_OK, {{2, "FG_XOFFSET", X, Side::maximum, 0}}},
        {"FG_HEIGHT", H, 65535, FGE_OK, {{2, "FG_YOFFSET", Y, Side::maximum, 0}}},
        {"FG_HEIGHT", H, 1024, FGE_OK, {{2, "FG_YOFFSET", Y, Side::maximum, 64509}}},
        {"FG_YOFFSET", Y, 1000, FGE_OK, {{2, "FG_HEIGHT", H, Side::maximum, 64535}}}},
       {},
       {},
       false,
       {},
       {{W, "FG_WIDTH"}}},
  };

  // Width bytes and line bytes of the camera format on port 3.
  struct LineBytes {
    // Label of the format, used in the sequence name.
    const char* format;
    // Written to parameter 11011 (FG_GBE_CAMTYPE) on port 3 before the width step.
    std::uint32_t cameraType;
    // Pixels set as FG_GEN_WIDTH; FG_GEN_LINE_WIDTH must then read back four more.
    std::uint32_t width;
    // Bytes of the width at the format's packing; MONO10_PACKED's 1023 pixels make 1534.5, cut to
    // 1534.
    std::uint64_t widthBytes;
    // The width bytes plus four pixels' worth: +4 at 8 bits, +6 for the 12-bit and 10-bit packed
    // formats, +8 at 16 bits, as 1534 + 6 = 1540.
    std::uint64_t lineBytes;
  };
  // One row per camera format; MONO14 is expected to take MONO16's byte counts.
  const LineBytes lineBytes[] = {
      {"MONO8", 0, 1024, 1024, 1028},         {"MONO8_SIGNED", 1, 1024, 1024, 1028},
      {"MONO12_PACKED", 5, 1024, 1536, 1542}, {"MONO10_PACKED, fractions cut", 3, 1023, 1534, 1540},
      {"MONO10", 2, 1024, 2048, 2056},        {"MONO14, unpacked like MONO16", 7, 1024, 2048, 2056},
      {"MONO16", 6, 1024, 2048, 2056},
  };
  // Turns each row into its own simulator sequence on port 3, so a wrong count names the format
  // that broke.
  for (const LineBytes& c : lineBytes) {
    p.simulatorSequences.push_back({std::string("simulator lines of ") + c.format,
                                    3,
                                    {{11011, c.cameraType}},
                                    {{"FG_GEN_WIDTH", 30102, c.width, FGE_OK}},
                                    {"register CamGenWidth3 := " + std::to_string(c.widthBytes),
                                     "register CamGenLineWidth3 := " + std::to_string(c.lineBytes)},
                                    {{3, "FG_GEN_LINE_WIDTH", 30103, c.width + 4}}});
  }
  // Port 2's plain simulator registers: refused values write nothing. The height register gets the
  // value minus one in 32 bits, so height 1 writes 0 and height 0 writes 4294967295, while
  // FG_GEN_HEIGHT still reads back 0.
  p.simulatorSequences.push_back(
      {"the simulator's plain registers and their checks",
       2,
       {},
       {{"FG_GEN_ENABLE", 30099, 1, FGE_OK},
        {"FG_GEN_ENABLE", 30099, 2, FGE_OUT_OF_RANGE},
        {"FG_GEN_START", 30113, 0, FGE_OK},
        {"FG_GEN_START", 30113, 3, FGE_OUT_OF_RANGE},
        {"FG_GEN_HEIGHT", 30104, 1, FGE_OK},
        {"FG_GEN_HEIGHT", 30104, 0, FGE_OK},
        {"FG_GEN_HEIGHT", 30104, 65536, FGE_OUT_OF_RANGE},
        {"FG_GEN_ROLL", 30112, 255, FGE_OK},
        {"FG_GEN_ROLL", 30112, 256, FGE_OUT_OF_RANGE}},
       {"register CamGenEnable2 := 1", "register CamGenStart2 := 0", "register CamGenHeight2 := 0",
        "register CamGenHeight2 := 4294967295", "register CamGenRoll2 := 255"},
       {{2, "FG_GEN_HEIGHT", 30104, 0}, {2, "FG_GEN_ROLL", 30112, 255}, {2, "FG_GEN_START", 30113, 0}}});

  // Id and label pairs that must refuse a set; 24114 is labelled by its use rather than by a
  // parameter name.
  p.readOnly = {{4000, "FG_PIXELDEPTH"}, {24108, "FG_HAP_FILE"},  {30101, "FG_GEN_ACTIVE"},
                {2000, "FG_CAMSTATUS"},  {3050, "FG_NR_OF_DMAS"}, {24114, "the description query"}};
  // 1000005: a register id while direct register access is off.
  p.unknownIds = {12345, 1000005};
  // The file name the FG_HAP_FILE query is expected to return.
  p.hapFile = "Ostrel.hap";
  // Rows are name, status and expected text. Unknown and empty names echo the name back with
  // FGE_BAD_ARGUMENT, and a known parameter may have an empty description.
  p.descriptions = {
      {"FG_WIDTH", FGE_OK, "Image width of the acquisition ROI."},
      {"FG_GEN_START", FGE_OK, ""},
      {"FG_CAMSTATUS_EXTENDED", FGE_OK, "", 225},
      {"fg_width", FGE_BAD_ARGUMENT, "fg_width"},
      {"FG_NO_SUCH_PARAMETER", FGE_BAD_ARGUMENT, "FG_NO_SUCH_PARAMETER"},
      {"", FGE_BAD_ARGUMENT, ""},
  };
  // Points at function-local statics, so the pointer stays valid for the whole run.
  p.trigger = &ostrelTrigger();
  p.lut = &ostrelLut();
  // Setting this is what lets MedianSuite run on Ostrel, since that suite only takes profiles
  // whose median is not null.
  p.median = &ostrelMedian();
  return p;
}

}  // namespace

// Built once on first use; Pellam copies Ostrel's region and simulator sequences, so asking for
// Pellam's profile first also builds this one.
const AppletProfile& ostrelProfile() {
  static const AppletProfile profile = makeOstrel();
  return profile;
}

}  // namespace velm::test
