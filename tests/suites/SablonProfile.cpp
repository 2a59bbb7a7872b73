// Sablon: two GigE Vision Bayer area-scan cameras, each on two aggregated
// links, with the Bayer filter, the white balance, three colour tables and
// the trigger with four pulse form generators; the earlier framework
// revision. Tirsk's profile starts from this one.

#include "tests/applet/AppletSessionSupport.h"
#include "tests/suites/LutProfile.h"
#include "tests/suites/Profiles.h"
#include "tests/suites/TriggerProfile.h"
#include "tests/support/GoldenFiles.h"
#include "tests/support/ParameterIds.h"
#include "velm/errors.h"

namespace velm::test {
namespace {

// Expected for symbols, statuses and lookups the applet must refuse: those calls answer
// FGE_BAD_ARGUMENT rather than a value.
constexpr std::int32_t absent = FGE_BAD_ARGUMENT;

// Renders a write as the log shows it, "set <name> := <value> (DMA <port>)", with the port giving
// both the process name and the DMA number. RegionSuite compares these strings verbatim after
// writesOnly filters the log.
std::string set(std::int32_t port, const std::string& element, std::uint64_t value) {
  return "set " + processName(port, element) + " := " + std::to_string(value) + " (DMA " + std::to_string(port) + ")";
}

// An offset write, then the Bayer pattern it moves, to the white balance first.
std::vector<std::string> offsetAndPattern(std::int32_t port, const std::string& element, std::uint64_t value,
                                          std::uint64_t pattern) {
  // Three lines in this order: the offset register, then the White pattern, then the Bayer
  // pattern, both patterns with the same value.
  return {set(port, "Buffer_0_DRAM_A_0_" + element, value), set(port, "Bayer_White_BayerInit", pattern),
          set(port, "Bayer_Bayer_BayerInit", pattern)};
}

// Builds every field here; the lists and counts must agree with each other because the suites
// cross-check them, for example the registry's length against parameterCount.
AppletProfile makeSablon() {
  // Starts from a default-constructed profile, so any field not assigned below, such as median,
  // keeps AppletProfile's default.
  AppletProfile p;
  p.name = "Sablon";
  p.path = SABLON_PATH;
  p.portCount = 2;

  // Equals the 99 rows of the registry list below. RegistrySuite reads it back through
  // getNrOfParameter and uses it as the first index past the end.
  p.parameterCount = 99;
  // Name and id of every parameter in the applet's index order. The order matters, since each
  // row's position becomes the index the registry is probed with.
  const std::vector<std::pair<std::string, std::int32_t>> registry = {
      {"FG_TIMEOUT", 600},
      {"FG_APPLET_VERSION", 24020},
      {"FG_APPLET_REVISION", 24030},
      {"FG_APPLET_ID", 24010},
      {"FG_HAP_FILE", 24108},
      {"FG_DMASTATUS", 24092},
      {"FG_CAMSTATUS", 2000},
      {"FG_CAMSTATUS_EXTENDED", 2050},
      {"FG_TRANSFER_LEN", 5210},
      {"FG_NR_OF_PROCESSES", 3070},
      {"FG_NR_OF_DMAS", 3050},
      {"FG_NR_OF_CAMS", 3060},
      {"FG_DMA_PORT", 3080},
      {"FG_CAM_PORT", 3090},
      {"FG_APC_STOP_TIMEOUT", 601},
      {"FG_GBE_CAMTYPE", 11011},
      {"FG_MTU_SIZE", 200351},
      {"FG_SWAP_CHANNELS", 200350},
      {"FG_CAMERA_WIDTH", 110133},
      {"FG_WIDTH", 100},
      {"FG_HEIGHT", 200},
      {"FG_XOFFSET", 300},
      {"FG_YOFFSET", 400},
      {"FG_FILLLEVEL", 110086},
      {"FG_OVERFLOW", 110087},
      {"FG_FORMAT", 700},
      {"FG_BITALIGNMENT", 4010},
      {"FG_PIXELDEPTH", 4000},
      {"FG_LUT_TYPE", 110017},
      {"FG_LUT_IMPLEMENTATION_TYPE", 300006},
      {"FG_LUT_IN_BITS", 300007},
      {"FG_LUT_OUT_BITS", 300008},
      {"FG_LUT_VALUE_RED", 300009},
      {"FG_LUT_VALUE_GREEN", 300010},
      {"FG_LUT_VALUE_BLUE", 300011},
      {"FG_LUT_CUSTOM_FILE", 300000},
      {"FG_LUT_SAVE_FILE", 110021},
      {"FG_PROCESSING_OFFSET", 300004},
      {"FG_PROCESSING_GAIN", 300002},
      {"FG_PROCESSING_GAMMA", 300003},
      {"FG_PROCESSING_INVERT", 300005},
      {"FG_BAYERINIT", 13020},
      {"FG_SCALINGFACTOR_GREEN", 13030},
      {"FG_SCALINGFACTOR_RED", 13000},
      {"FG_SCALINGFACTOR_BLUE", 13010},
      {"FG_AREATRIGGERMODE", 300200},
      {"FG_TRIGGERSTATE", 300201},
      {"FG_TRIGGER_FRAMESPERSECOND", 90},
      {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS", 300202},
      {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", 300203},
      {"FG_TRIGGERIN_DEBOUNCE", 300204},
      {"FG_DIGIO_INPUT", 14010},
      {"FG_TRIGGERIN_SRC", 8110},
      {"FG_TRIGGERIN_POLARITY", 8116},
      {"FG_TRIGGERIN_DOWNSCALE", 300205},
      {"FG_TRIGGERIN_DOWNSCALE_PHASE", 300206},
      {"FG_TRIGGERIN_BYPASS_SRC", 300243},
      {"FG_SENDSOFTWARETRIGGER", 8800},
      {"FG_SOFTWARETRIGGER_IS_BUSY", 110075},
      {"FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL", 8802},
      {"FG_TRIGGERIN_STATS_PULSECOUNT", 300207},
      {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", 300208},
      {"FG_TRIGGERIN_STATS_FREQUENCY", 300209},
      {"FG_TRIGGERIN_STATS_MINFREQUENCY", 300210},
      {"FG_TRIGGERIN_STATS_MAXFREQUENCY", 300211},
      {"FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", 300212},
      {"FG_TRIGGER_MULTIPLY_PULSES", 300213},
      {"FG_TRIGGERQUEUE_MODE", 300214},
      {"FG_TRIGGERQUEUE_FILLLEVEL", 300215},
      {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD", 300240},
      {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD", 300241},
      {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", 300216},
      {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE", 300217},
      {"FG_TRIGGER_PULSEFORMGEN0_DELAY", 300218},
      {"FG_TRIGGER_PULSEFORMGEN0_WIDTH", 300219},
      {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", 300220},
      {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", 300221},
      {"FG_TRIGGER_PULSEFORMGEN1_DELAY", 300222},
      {"FG_TRIGGER_PULSEFORMGEN1_WIDTH", 300223},
      {"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE", 300224},
      {"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE", 300225},
      {"FG_TRIGGER_PULSEFORMGEN2_DELAY", 300226},
      {"FG_TRIGGER_PULSEFORMGEN2_WIDTH", 300227},
      {"FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE", 300228},
      {"FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE", 300229},
      {"FG_TRIGGER_PULSEFORMGEN3_DELAY", 300230},
      {"FG_TRIGGER_PULSEFORMGEN3_WIDTH", 300231},
      {"FG_CAMERA_ACTION_COMMAND_SOURCE", 200394},
      {"FG_CAMERA_ACTION_COMMAND_PENDING_COUNT", 200395},
      {"FG_TRIGGEROUT_SELECT0", 300232},
      {"FG_TRIGGEROUT_SELECT1", 300233},
      {"FG_TRIGGEROUT_SELECT2", 300234},
      {"FG_TRIGGEROUT_SELECT3", 300235},
      {"FG_TRIGGEROUT_STATS_SOURCE", 300236},
      {"FG_TRIGGEROUT_STATS_PULSECOUNT", 300237},
      {"FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", 300238},
      {"FG_MISSING_CAMERA_FRAME_RESPONSE", 300248},
      {"FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", 300249},
      {"FG_TRIGGER_OUTPUT_EVENT_SELECT", 300242},
  };
  // Numbers the rows from 0, so FG_TIMEOUT is index 0 and FG_TRIGGER_OUTPUT_EVENT_SELECT is index
  // 98.
  std::int32_t index = 0;
  for (const auto& [name, id] : registry) {
    p.parameters.push_back({index++, name, id});
  }
  // Names the applet has no parameter for; each is expected to answer FGE_BAD_ARGUMENT when looked
  // up by name.
  p.unknownNames = {"FG_MEDIAN", "FG_LUT_VALUE", "FG_DIGIO_OUTPUT", "FG_GEN_ENABLE"};
  // Written out from the design's list, one name a line.
  const std::vector<std::string> designNames = linesOf(readWholeFile(goldenFile("sablon/Sablon-design-names.txt")));
  // The start-up must look up exactly 178 names. Each line of the file is expected at its own
  // position, so the file's line order is the lookup order.
  p.designLookupCount = 178;
  for (std::size_t i = 0; i < designNames.size(); ++i) {
    p.designLookups.emplace_back(i, designNames[i]);
  }

  // Ten root categories in the order the applet lists them. categoryChildCounts gives each one's
  // child count at the same position, 49 children in all.
  p.rootCategories = {"Miscellaneous", "Output Format", "Processing", "Lookup Table", "Bayer Filter",
                      "White Balance", "Overflow",      "Trigger",    "ROI",          "Camera"};
  // "Trigger": ten categories and three nodes; "Lookup Table": its properties and six nodes.
  p.categoryChildCounts = {8, 3, 4, 7, 1, 3, 2, 13, 4, 4};
  // Of the ten ids in withoutNode, seven are registered parameters, and 99 less 7 gives these 92
  // nodes.
  p.nodeCount = 92;
  p.categoryCount = 25;
  // Parameters reachable by id but with no node. 12200, 14020 and 30099 are not in the registry at
  // all, and the same three reappear in unknownIds.
  p.withoutNode = {{601, "FG_APC_STOP_TIMEOUT"}, {3050, "FG_NR_OF_DMAS"}, {3060, "FG_NR_OF_CAMS"},
                   {3070, "FG_NR_OF_PROCESSES"}, {3080, "FG_DMA_PORT"},   {3090, "FG_CAM_PORT"},
                   {5210, "FG_TRANSFER_LEN"},    {12200, "FG_MEDIAN"},    {14020, "FG_DIGIO_OUTPUT"},
                   {30099, "FG_GEN_ENABLE"}};
  p.namesInXml = {"FG_MTU_SIZE", "FG_BAYERINIT", "FG_SCALINGFACTOR_RED", "FG_TRIGGEROUT_SELECT3"};

  // Info queries by key, each with the text expected back. In 0x1020, type=dual matches portCount
  // 2 and lag=2 matches the two aggregated links a camera.
  p.infoTexts = {
      {0x1050, "Sablon"},
      {0x413, "5a3c9e17-2b84-4f6d-a0c1-7d93e4b2f658"},
      {0x414, ""},
      {0x1000,
       "Ravenset Advanced LAG for compatible link aggregation cameras with high quality extended Bayer (HQe) "
       "demosaicing, 8Bit image processing, white balancing and lookup table for two Gigabit Ethernet grayscale "
       "area scan cameras with Bayer CFA."},
      {0x1010, "Ravenset Advanced:LAG:Area"},
      {0x1020, "class=standard,family=ravenset,type=dual,sensortype=area,color=bayer,interface=gige,lag=2"},
      {0x1060, "2.4.2.2"},
      {0x1070, "2.4.2.2.20161220.051008"},
  };
  // Rows of key, index, sub-index and expected answer. Index 1 answers, while index 2 of 0x1210
  // and 0x1260 and sub-index 1 of 0x1230 are expected to fail with FGE_BAD_ARGUMENT. The key
  // 0x9999 is expected to fail with FGE_NOT_SUPPORTED.
  p.infoStatuses = {
      {0x350, 0, 0, 0},
      {0x415, 0, 0, 1},
      {0x700, 0, 0, 2},
      {0x750, 3, 1, 2},
      {0x760, 0, 0, 2},
      {0x800, 0, 0, 0x20004},
      {0x880, 0, 0, 3652},
      {0xb00, 0, 0, 1},
      {0x1200, 0, 0, 2},
      {0x1210, 1, 0, 1},
      {0x1210, 2, 0, absent},
      {0x1230, 1, 0, 1},
      {0x1230, 1, 1, absent},
      {0x1240, 0, 0, 0},
      {0x1250, 1, 0, 1},
      {0x1260, 0, 0, 8},
      {0x1260, 1, 0, 8},
      {0x1260, 2, 0, absent},
      {0x9999, 0, 0, FGE_NOT_SUPPORTED},
  };
  // Symbol lookups are case-sensitive: ATM_SYNCHRONIZED gives 3 but its lower-case spelling is
  // absent. Among the pixel formats, MONO12 and MONO16 resolve while MONO10_PACKED does not.
  p.symbols = {
      {"ATM_SYNCHRONIZED", 3},
      {"atm_synchronized", absent},
      {"GreenFollowedByRed", 3},
      {"BlueFollowedByGreen", 1},
      {"FG_COL24", 2},
      {"FG_GRAY", absent},
      {"NOT_PULSEGEN3", 9},
      {"PULSEGEN2", 2},
      {"MONO16", 6},
      {"TRGINSRC_7", 7},
      {"FG_APPLY", 1},
      {"LUT_TYPE_PROCESSING", 3},
      {"FG_GENERATOR", absent},
      {"MONO10_PACKED", absent},
      {"MONO12", 4},
  };

  // A callable, so the log file is read each time the lines are asked for rather than when the
  // profile is built.
  p.defaultsLog = [] { return linesOf(readWholeFile(goldenFile("sablon/Sablon-defaults-hardware.log"))); };
  // Sablon's own start values, and the trigger's that Ostrel has not.
  p.startValues = {
      {"FG_MTU_SIZE", 200351, 7204},
      {"FG_SWAP_CHANNELS", 200350, 1},
      {"FG_CAMERA_WIDTH", 110133, 1024},
      {"FG_FORMAT", 700, 2},
      {"FG_BAYERINIT", 13020, 2},
      {"FG_SCALINGFACTOR_GREEN", 13030, 0, 1.0, true},
      {"FG_SCALINGFACTOR_RED", 13000, 0, 1.0, true},
      {"FG_SCALINGFACTOR_BLUE", 13010, 0, 1.0, true},
      {"FG_TIMEOUT", 600, 1000000},
      {"FG_WIDTH", 100, 1024},
      {"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE", 300224, 1},
      {"FG_TRIGGER_PULSEFORMGEN3_WIDTH", 300231, 0, 4.0, true, true},
      {"FG_TRIGGEROUT_SELECT0", 300232, 6},
      {"FG_TRIGGEROUT_SELECT2", 300234, 5},
      {"FG_TRIGGEROUT_SELECT3", 300235, 5},
      {"FG_TRIGGERIN_DOWNSCALE", 300205, 1},
  };
  // The region's sides bound each other inside 4096 x 4096.
  p.startLimits = {
      {"FG_WIDTH", 100, Side::maximum, 4096},
      {"FG_HEIGHT", 200, Side::maximum, 4096},
      {"FG_XOFFSET", 300, Side::maximum, 3072},
      {"FG_YOFFSET", 400, Side::maximum, 3072},
      {"FG_TRIGGERIN_DOWNSCALE", 300205, Side::minimum, 1},
      {"FG_TRIGGERIN_DOWNSCALE_PHASE", 300206, Side::maximum, 0},
      {"FG_SENDSOFTWARETRIGGER", 8800, Side::maximum, 1},
      {"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE", 300224, Side::minimum, 1},
      {"FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE", 300229, Side::maximum, 0},
  };
  // The caches' start values and the constants.
  p.valuesWithoutDefaults = {
      {"FG_MTU_SIZE", 200351, 7204},
      {"FG_WIDTH", 100, 1024},
      {"FG_FORMAT", 700, 2},
      {"FG_BAYERINIT", 13020, 2},
      {"FG_SCALINGFACTOR_RED", 13000, 0, 1.0, true},
      {"FG_AREATRIGGERMODE", 300200, 1},
      {"FG_TRIGGERSTATE", 300201, 2},
      {"FG_TRIGGEROUT_SELECT0", 300232, 6},
      {"FG_TRIGGEROUT_SELECT3", 300235, 5},
      {"FG_PIXELDEPTH", 4000, 8},
      {"FG_APPLET_VERSION", 24020, 2},
      {"FG_APPLET_REVISION", 24030, 4},
      {"FG_APPLET_ID", 24010, 0},
  };

  // 57 keys a port: the pattern and the gains before the trigger mode and
  // state; the rate, the debounce and the generators as the board runs them.
  p.defaultsFile = goldenFile("sablon/Sablon-defaults.mcf");
  p.defaultsFileFlags = {0, 1};
  // Derived from the trigger profile, so these rows follow whatever sablonTrigger lists.
  p.savedWithoutDefaults = triggerValuesSavedWithoutDefaults(sablonTrigger());
  // Sets on the two ports: port 0 takes the camera, region and pattern values, and port 1 a gain
  // and trigger values. 4294967295 is the largest unsigned 32-bit value.
  p.changedState = {
      {0, "FG_GBE_CAMTYPE", 11011, 2},  // MONO10
      {0, "FG_MTU_SIZE", 200351, 9036},
      {0, "FG_SWAP_CHANNELS", 200350, 0},
      {0, "FG_CAMERA_WIDTH", 110133, 2048},
      {0, "FG_WIDTH", 100, 2048},
      {0, "FG_XOFFSET", 300, 64},
      {0, "FG_YOFFSET", 400, 3},
      {0, "FG_BAYERINIT", 13020, 1},
      {1, "FG_SCALINGFACTOR_RED", 13000, 0, 0.5, true},
      {1, "FG_TRIGGERIN_DOWNSCALE", 300205, 4294967295u},
      {1, "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE", 300228, 5},
      {1, "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE", 300229, 4},
      {1, "FG_TRIGGEROUT_SELECT2", 300234, 11},  // NOT_INPUT_BYPASS
  };
  // What the first object set, and a pattern the other port kept.
  for (const PortSet& change : p.changedState) {
    // Each set is expected to read back unchanged on the port that set it, with its real and
    // double flag carried over.
    p.changedReads.push_back({change.port, change.name, change.id, change.value, change.real, change.isDouble});
  }
  // Only port 0 changed the pattern, so port 1 still reads the start value 2.
  p.changedReads.push_back({1, "FG_BAYERINIT", 13020, 2});
  // MONO10 halves the payload of 9036 - 36; pattern 1 on an odd line is 3.
  p.changedBoard = {
      {processName(0, "LAG_MTUSizeCam1_LineLength"), 0, 4500},
      {processName(0, "Camera1_PixelFormat"), 0, 2},
      {processName(0, "LAG_Swap_Swap_Value"), 0, 0},
      {processName(0, "Buffer_0_DRAM_A_0_XOffset"), 0, 64},
      {processName(0, "Bayer_Bayer_BayerInit"), 0, 3},
      {"Device1_Process2_Trigger_TriggerCam1_PulseFormGenerators_PulseFormGenerator3_Downscale_SelectedPulse", 1, 5},
      {"Device1_Process2_Trigger_TriggerCam1_TriggerOutput_Select2_Select_Select", 1, 4},
  };

  // Short names for the four region ids used in the sequences below.
  constexpr std::int32_t W = id::FG_WIDTH, H = id::FG_HEIGHT, X = id::FG_XOFFSET, Y = id::FG_YOFFSET;
  // Runs on port 0 with a start height of 1024, as the start YOFFSET maximum of 3072 implies.
  // Width 4096 leaves no room for offset 8; offset 3072 fits width 1024 exactly, while 3080 does
  // not; 12 is not a multiple the offset takes. With offset 1, a height of 4096 overruns 4096
  // until the offset is back at 0.
  SetSequence inside{"the range is checked before the step, inside 4096 x 4096",
                     0,
                     {},
                     {{"FG_WIDTH", W, 4096, FGE_OK},
                      {"FG_XOFFSET", X, 8, FGE_OUT_OF_RANGE},
                      {"FG_XOFFSET", X, 0, FGE_OK},
                      {"FG_WIDTH", W, 1024, FGE_OK},
                      {"FG_XOFFSET", X, 3072, FGE_OK},
                      {"FG_XOFFSET", X, 3080, FGE_OUT_OF_RANGE},
                      {"FG_XOFFSET", X, 12, FGE_NOT_MULTIPLE},
                      {"FG_WIDTH", W, 8, FGE_OUT_OF_RANGE},
                      {"FG_WIDTH", W, 1020, FGE_NOT_MULTIPLE},
                      {"FG_YOFFSET", Y, 3072, FGE_OK},
                      {"FG_YOFFSET", Y, 3073, FGE_OUT_OF_RANGE},
                      {"FG_HEIGHT", H, 1, FGE_OUT_OF_RANGE},
                      {"FG_YOFFSET", Y, 1, FGE_OK},
                      {"FG_HEIGHT", H, 4096, FGE_OUT_OF_RANGE},
                      {"FG_YOFFSET", Y, 0, FGE_OK},
                      {"FG_HEIGHT", H, 4096, FGE_OK}},
                     {},
                     {{0, "FG_WIDTH", W, 1024},
                      {0, "FG_XOFFSET", X, 3072},
                      {0, "FG_HEIGHT", H, 4096},
                      {0, "FG_YOFFSET", Y, 0},
                      {0, "FG_BAYERINIT", 13020, 2}}};
  // Only accepted values reach the design; each offset moves the pattern
  // the port applied last (2 from the start) by its parity.
  inside.writes.push_back(set(0, "Buffer_0_DRAM_A_0_XLength", 4096));
  // Eight accepted steps give eight entries: the first width write above, then these seven groups
  // in step order, while rejected steps add none. Y offset 1 turns the start pattern 2 into 0, and
  // offset 0 brings back 2.
  for (const auto& lines : {offsetAndPattern(0, "XOffset", 0, 2),
                            {set(0, "Buffer_0_DRAM_A_0_XLength", 1024)},
                            offsetAndPattern(0, "XOffset", 3072, 2),
                            offsetAndPattern(0, "YOffset", 3072, 2),
                            offsetAndPattern(0, "YOffset", 1, 0),
                            offsetAndPattern(0, "YOffset", 0, 2),
                            {set(0, "Buffer_0_DRAM_A_0_YLength", 4096)}}) {
    inside.writes.insert(inside.writes.end(), lines.begin(), lines.end());
  }
  // The second sequence runs on port 1. An X offset of 8 lowers the width maximum to 4096 - 8 =
  // 4088, and a width of 64 lowers the offset maximum to 4096 - 64 = 4032. Port 0's width and
  // offset maxima must stay as they were read before the steps.
  p.regionSequences = {
      inside,
      {"each set publishes the other side's maximum on its own port",
       1,
       {},
       {{"FG_XOFFSET", X, 8, FGE_OK, {{1, "FG_WIDTH", W, Side::maximum, 4088}}},
        {"FG_WIDTH", W, 64, FGE_OK, {{1, "FG_XOFFSET", X, Side::maximum, 4032}}}},
       {},
       {},
       false,
       {{1, "FG_WIDTH", W, Side::maximum, 4096}, {1, "FG_XOFFSET", X, Side::maximum, 4080}},
       {{W, "FG_WIDTH"}, {X, "FG_XOFFSET"}}},
  };

  // Read-only, velmsdk5's own and the description query.
  p.readOnly = {
      {4000, "FG_PIXELDEPTH"},    {24108, "FG_HAP_FILE"},       {2000, "FG_CAMSTATUS"},
      {110086, "FG_FILLLEVEL"},   {110087, "FG_OVERFLOW"},      {24092, "FG_DMASTATUS"},
      {300007, "FG_LUT_IN_BITS"}, {14010, "FG_DIGIO_INPUT"},    {200395, "FG_CAMERA_ACTION_COMMAND_PENDING_COUNT"},
      {3050, "FG_NR_OF_DMAS"},    {601, "FG_APC_STOP_TIMEOUT"}, {24114, "the description query"}};
  // Ostrel's single table, noise filter, digital output and simulator.
  p.unknownIds = {300001, 12200, 14020, 30099, 12345};
  p.hapFile = "Sablon.hap";
  // Unknown names are expected to fail with FGE_BAD_ARGUMENT and hand back the name itself as the
  // text.
  p.descriptions = {
      {"FG_TRANSFER_LEN", FGE_OK, ""},
      {"FG_OVERFLOW", FGE_OK, "Signals if the image buffer is in overflow state."},
      {"FG_HAP_FILE", FGE_OK, "The name of the Hardware-Applet (HAP) file on which this Ravenset Advanced is based."},
      {"FG_MTU_SIZE", FGE_OK, "Size of the MTU configured for the link. Value - 4 has to be a multiple of 8."},
      {"FG_SCALINGFACTOR_GREEN", FGE_OK, "Green gain of the Bayer white balancing."},
      {"FG_TRIGGEROUT_SELECT3", FGE_OK, "Select the output source. Note the differing pin allocation for each camera."},
      {"FG_WIDTH", FGE_OK, "Image width of the acquisition ROI."},
      {"DRA_Word", FGE_BAD_ARGUMENT, "DRA_Word"},
      {"FG_MEDIAN", FGE_BAD_ARGUMENT, "FG_MEDIAN"},
  };
  p.trigger = &sablonTrigger();
  // sablonLut returns a function-local static, so this pointer stays valid for the rest of the
  // program.
  p.lut = &sablonLut();
  return p;
}

}  // namespace

// Built on the first call only; a function-local static is initialised once, even with concurrent
// callers, and later calls return the same object.
const AppletProfile& sablonProfile() {
  static const AppletProfile profile = makeSablon();
  return profile;
}

}  // namespace velm::test
