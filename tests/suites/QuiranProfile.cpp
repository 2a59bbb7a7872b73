// Quiran: four GigE Vision RGB area-scan ports, with the median noise filter
// (three boxes a port) after the camera simulator, and the trigger.

#include "tests/applet/AppletSessionSupport.h"
#include "tests/suites/LutProfile.h"
#include "tests/suites/Profiles.h"
#include "tests/suites/TriggerProfile.h"
#include "tests/support/GoldenFiles.h"
#include "tests/support/ParameterIds.h"
#include "velm/errors.h"

namespace velm::test {
namespace {

// The status a symbol lookup should give for a name that is no symbol; the table below pairs each
// such name, such as the lower-case fg_col24, with it, so misses are checked as well as hits.
constexpr std::int32_t absent = FGE_BAD_ARGUMENT;

AppletProfile makeQuiran() {
  AppletProfile p;
  p.name = "Quiran";
  p.path = QUIRAN_PATH;
  // Four ports: key 0x1260 below answers at index 3 but refuses index 4, and the sequences use
  // ports 0 to 3.
  p.portCount = 4;

  // The 82 parameters: a sample (every row with its text is in Quiran's own tests).
  p.parameterCount = 82;
  // Each row is a position among the 82 parameters, a name and its id; position 81 is the last a
  // count of 82 allows.
  p.parameters = {
      {0, "FG_TIMEOUT", 600},
      {15, "FG_GBE_CAMTYPE", 11011},
      {16, "FG_WIDTH", 100},
      {22, "FG_FORMAT", 700},
      {36, "FG_MEDIAN", 12200},
      {40, "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS", 300202},
      {45, "FG_TRIGGERIN_POLARITY", 8116},
      {60, "FG_TRIGGERQUEUE_FILLLEVEL", 300215},
      {81, "FG_DIGIO_OUTPUT", 14020},
  };
  // Besides other applets' names, a lower-case and a trailing-space spelling of FG_WIDTH must stay
  // unknown, so name lookup has to match exactly.
  p.unknownNames = {"FG_LUT_TYPE", "FG_LUT_VALUE", "FG_PROCESSING_GAIN", "fg_width", "FG_WIDTH "};
  // The 250 design parameters (the 32 registers are not looked up through velmsdk5).
  p.designLookupCount = 250;
  // Each row is a position among the 250 lookups and a design name; port 0's median boxes sit at
  // 75, 76 and 77 in red, green, blue order, the order quiranMedian expects them switched, and the
  // trigger lives under Process4 with one TriggerCam block per port.
  p.designLookups = {
      {13, "Device1_Process4_Trigger_TriggerCam1_Synchronize_SlaveMode_Select"},
      {75, "Device1_Process0_MedianBoxR_MedianOff_Value"},
      {76, "Device1_Process0_MedianBoxG_MedianOff_Value"},
      {77, "Device1_Process0_MedianBoxB_MedianOff_Value"},
      {87, "Device1_Process4_Trigger_TriggerCam0_Generators_Generator_MinimumPeriod_Number"},
      {91, "Device1_Process4_Trigger_Monitoring_ReadQueueStatus_Status"},
      {96, "Device1_Process4_Trigger_TriggerInput_Debounce8_Prescale_Period"},
      {97, "Device1_Process4_Trigger_TriggerInput_InputStatus_Status"},
      {249, "Device1_Process4_Trigger_TriggerCam3_OutputEvent_Select_Select"},
  };

  // The seven root categories pair by position with the seven child counts on the next line, so a
  // new category needs its count at the same place.
  p.rootCategories = {"Miscellaneous", "Camera Simulator", "Output Format", "Noise Filter", "Trigger", "ROI", "Camera"};
  // The trigger: 8 categories and 3 nodes.
  p.categoryChildCounts = {10, 11, 3, 1, 11, 4, 1};
  // The 75 nodes of a port are the 82 parameters but velmsdk5's seven.
  p.withoutNode = {{601, "FG_APC_STOP_TIMEOUT"}, {3050, "FG_NR_OF_DMAS"}, {3060, "FG_NR_OF_CAMS"},
                   {3070, "FG_NR_OF_PROCESSES"}, {3080, "FG_DMA_PORT"},   {3090, "FG_CAM_PORT"},
                   {5210, "FG_TRANSFER_LEN"}};
  p.namesInXml = {"FG_MEDIAN", "FG_DIGIO_OUTPUT"};

  p.infoTexts = {
      {0x1050, "Quiran"},
      {0x413, "0f2a24c7-ba8e-4286-bd05-e6008dc875bb"},
      {0x1000,
       "Ravenset with 8 bit image processing (per color component) and median noise filter for 4 GigE Vision RGB "
       "area scan cameras."},
      {0x1010, "Ravenset:Area"},
      {0x1020, "class=standard,family=legacy,type=quad,sensortype=area,color=rgb,interface=gige,lag=1"},
      {0x1060, "3.0.2.2"},
      {0x1070, "3.0.2.2.20170412.022313"},
      {0x414, ""},
  };
  // Each row is a key, two indexes and the expected value or error status: key 0x1260 answers 8 at
  // index 3 but FGE_BAD_ARGUMENT at 4, and key 0x1230 at index 2 takes a second index of 0 only.
  p.infoStatuses = {{0x350, 0, 0, 1},
                    {0xb00, 0, 0, 1},
                    {0x880, 0, 0, 3652},
                    {0x800, 0, 0, 0x30000},
                    {0x999, 0, 0, FGE_NOT_SUPPORTED},
                    {0x1260, 0, 0, 8},
                    {0x1260, 3, 0, 8},
                    {0x1260, 4, 0, FGE_BAD_ARGUMENT},
                    {0x1230, 2, 0, 2},
                    {0x1230, 2, 1, FGE_BAD_ARGUMENT},
                    {0x1230, 4, 0, FGE_BAD_ARGUMENT}};
  // These four keys answer 4 at indexes 0, 3 and 9 alike, so they take an index past the four
  // ports; the loops add 3 × 4 = 12 rows, 23 in all.
  for (const std::uint32_t index : {0u, 3u, 9u}) {
    for (const std::int32_t key : {0x700, 0x750, 0x760, 0x1200}) {
      p.infoStatuses.push_back({key, index, index, 4});
    }
  }
  // The 41 symbols of the entries, and names that are none.
  p.symbols = {
      {"RGB8_PACKED", 0},
      {"BGR8_PACKED", 1},
      {"RGBA8_PACKED", 2},
      {"BGRA8_PACKED", 3},
      {"FG_COL24", 2},
      {"FG_LEFT_ALIGNED", 1},
      {"FG_RIGHT_ALIGNED", 0},
      {"FG_CAMPORT", 0},
      {"FG_GENERATOR", 1},
      {"FG_ON", 1},
      {"FG_OFF", 0},
      {"ATM_GENERATOR", 1},
      {"ATM_EXTERNAL", 2},
      {"ATM_SOFTWARE", 4},
      {"TS_ACTIVE", 0},
      {"TS_ASYNC_STOP", 1},
      {"TS_SYNC_STOP", 2},
      {"FG_YES", 1},
      {"FG_NO", 0},
      {"FG_APPLY", 1},
      {"TRGINSRC_0", 0},
      {"TRGINSRC_1", 1},
      {"TRGINSRC_2", 2},
      {"TRGINSRC_3", 3},
      {"TRGINSRC_4", 4},
      {"TRGINSRC_5", 5},
      {"TRGINSRC_6", 6},
      {"TRGINSRC_7", 7},
      {"LOW_ACTIVE", 1},
      {"HIGH_ACTIVE", 0},
      {"IS_BUSY", 1},
      {"IS_NOT_BUSY", 0},
      {"PULSEGEN0", 0},
      {"PULSEGEN1", 1},
      {"GND", 4},
      {"VCC", 5},
      {"NOT_PULSEGEN0", 6},
      {"NOT_PULSEGEN1", 7},
      {"INPUT_BYPASS", 10},
      {"NOT_INPUT_BYPASS", 11},
      {"ATM_SYNCHRONIZED", 3},
      {"fg_col24", absent},
      {"MONO8", absent},
      {"FG_GRAY", absent},
      {"LUT_TYPE_CUSTOM", absent},
      {"", absent},
  };

  // The 32 register clears, then the 44 rows of port 0 to 3 in their order.
  p.defaultsLog = [] { return linesOf(readWholeFile(goldenFile("quiran/defaults-hardware.log"))); };
  // As the file of the start state holds them for every port, and the split
  // counts of the simulator (40 MHz at accuracy 25: 8 + 17).
  p.startValues = {{"FG_WIDTH", 100, 1024},        {"FG_FORMAT", 700, 2},         {"FG_MEDIAN", 12200, 0},
                   {"FG_TRIGGERSTATE", 300201, 2}, {"FG_DIGIO_OUTPUT", 14020, 3}, {"FG_GEN_ACTIVE", 30101, 8},
                   {"FG_GEN_PASSIVE", 30100, 17}};
  // With the start width 1024 the X offset may reach 3064, that is 4088 − 1024; the first region
  // sequence shows the same rule at other widths.
  p.startLimits = {{"FG_WIDTH", 100, Side::maximum, 4096},
                   {"FG_XOFFSET", 300, Side::maximum, 3064},
                   {"FG_HEIGHT", 200, Side::maximum, 65535},
                   {"FG_YOFFSET", 400, Side::maximum, 64509}};
  // Values reported with no defaults file; FG_GEN_ACTIVE and FG_GEN_PASSIVE differ from the file's
  // 8 and 17, and the line width 1028 is the generator width 1024 plus a gap of 4.
  p.valuesWithoutDefaults = {{"FG_FORMAT", 700, 2},
                             {"FG_TRIGGERSTATE", 300201, 2},
                             {"FG_DIGIO_OUTPUT", 14020, 3},
                             // The shadows plus one.
                             {"FG_GEN_ACTIVE", 30101, 4},
                             {"FG_GEN_PASSIVE", 30100, 30},
                             {"FG_GEN_FREQ", 30106, 0, 40.0, true},
                             {"FG_GEN_LINE_WIDTH", 30103, 1028},
                             {"FG_PIXELDEPTH", 4000, 8}};

  // The rate, the debounce and the generators' delays and widths as the
  // hardware runs them: after the start-up defaults.
  p.defaultsFile = goldenFile("quiran/defaults.mcf");
  p.defaultsFileFlags = {0, 1};
  // Built from Ostrel's trigger because p.trigger below is Ostrel's too; the two must change
  // together.
  p.savedWithoutDefaults = triggerValuesSavedWithoutDefaults(ostrelTrigger());
  p.changedState = {{1, "FG_WIDTH", 100, 2048},
                    {1, "FG_XOFFSET", 300, 2040},
                    {2, "FG_MEDIAN", 12200, 1},
                    {3, "FG_GBE_CAMTYPE", 11011, 3},
                    {3, "FG_GEN_WIDTH", 30102, 640}};
  // After these reads, the board rows invert FG_MEDIAN: port 2 set to 1 leaves its green box at 0,
  // while untouched port 1 keeps 1.
  p.changedReads = {{1, "FG_XOFFSET", 300, 2040}, {2, "FG_MEDIAN", 12200, 1}, {3, "FG_GBE_CAMTYPE", 11011, 3}};
  // A box's value is the median's off switch.
  p.changedBoard = {{"Device1_Process1_Buffer_XOffset", 1, 2040},
                    {"Device1_Process2_MedianBoxG_MedianOff_Value", 2, 0},
                    {"Device1_Process1_MedianBoxG_MedianOff_Value", 1, 1}};

  constexpr std::int32_t W = id::FG_WIDTH, H = id::FG_HEIGHT, X = id::FG_XOFFSET, Y = id::FG_YOFFSET;
  // Each call gives one expected design write for a port, a name under that port's process and a
  // value.
  const auto set = processWrite;
  // Each sequence names a port, then steps of name, id, value, status and any limits expected
  // afterwards, then the design writes, final reads and limits. Only accepted steps write: the
  // first sequence has 13 of each. The range is checked before the step: 4097 gives
  // FGE_OUT_OF_RANGE, 10 gives FGE_NOT_MULTIPLE. The X offset's maximum is 4088 minus the width,
  // floored at 0, and the width's is 4096 minus the offset, so 1032 after offset 3064.
  p.regionSequences = {
      {"4096 wide: the range is checked before the step, against the other side",
       0,
       {},
       {{"FG_WIDTH", W, 8, FGE_OK},
        {"FG_WIDTH", W, 4096, FGE_OK, {{0, "FG_XOFFSET", X, Side::maximum, 0}}},
        {"FG_WIDTH", W, 4, FGE_OUT_OF_RANGE},
        {"FG_WIDTH", W, 4100, FGE_OUT_OF_RANGE},
        {"FG_WIDTH", W, 4097, FGE_OUT_OF_RANGE},
        {"FG_WIDTH", W, 10, FGE_NOT_MULTIPLE},
        {"FG_XOFFSET", X, 4, FGE_OUT_OF_RANGE},  // width 4096 leaves no room: no wrap below 0
        {"FG_XOFFSET", X, 0, FGE_OK},
        {"FG_WIDTH", W, 4084, FGE_OK},
        {"FG_XOFFSET", X, 8, FGE_OUT_OF_RANGE},  // 4088 - 4084 = 4
        {"FG_XOFFSET", X, 4, FGE_OK},
        {"FG_WIDTH", W, 1024, FGE_OK, {{0, "FG_XOFFSET", X, Side::maximum, 3064}}},
        {"FG_XOFFSET", X, 6, FGE_NOT_MULTIPLE},
        {"FG_XOFFSET", X, 3068, FGE_OUT_OF_RANGE},
        {"FG_XOFFSET",
         X,
         3064,
         FGE_OK,
         {{0, "FG_WIDTH", W, Side::maximum, 1032}, {1, "FG_WIDTH", W, Side::maximum, 4096}}},
        {"FG_WIDTH", W, 1036, FGE_OUT_OF_RANGE},
        {"FG_WIDTH", W, 1032, FGE_OK},
        {"FG_HEIGHT", H, 1, FGE_OUT_OF_RANGE},
        {"FG_HEIGHT", H, 2, FGE_OK},
        {"FG_HEIGHT", H, 65535, FGE_OK, {{0, "FG_YOFFSET", Y, Side::maximum, 0}}},
        {"FG_YOFFSET", Y, 1, FGE_OUT_OF_RANGE},
        {"FG_HEIGHT", H, 1024, FGE_OK},
        {"FG_YOFFSET", Y, 64510, FGE_OUT_OF_RANGE},
        {"FG_YOFFSET", Y, 64509, FGE_OK, {{0, "FG_HEIGHT", H, Side::maximum, 1026}}},
        {"FG_HEIGHT", H, 1027, FGE_OUT_OF_RANGE},
        {"FG_HEIGHT", H, 1026, FGE_OK}},
       {set(0, "Buffer_XLength", 8), set(0, "Buffer_XLength", 4096), set(0, "Buffer_XOffset", 0),
        set(0, "Buffer_XLength", 4084), set(0, "Buffer_XOffset", 4), set(0, "Buffer_XLength", 1024),
        set(0, "Buffer_XOffset", 3064), set(0, "Buffer_XLength", 1032), set(0, "Buffer_YLength", 2),
        set(0, "Buffer_YLength", 65535), set(0, "Buffer_YLength", 1024), set(0, "Buffer_YOffset", 64509),
        set(0, "Buffer_YLength", 1026)},
       {{0, "FG_WIDTH", W, 1032}, {0, "FG_XOFFSET", X, 3064}, {0, "FG_HEIGHT", H, 1026}, {0, "FG_YOFFSET", Y, 64509}},
       true,
       {{0, "FG_WIDTH", W, Side::maximum, 4096}, {0, "FG_XOFFSET", X, Side::maximum, 4088}}},
      {"the widest and highest region leave the offsets no room on their own port",
       1,
       {},
       {{"FG_HEIGHT", H, 65535, FGE_OK, {{1, "FG_YOFFSET", Y, Side::maximum, 0}}},
        {"FG_WIDTH", W, 4096, FGE_OK, {{1, "FG_XOFFSET", X, Side::maximum, 0}}}},
       {},
       {},
       false,
       {},
       {{X, "FG_XOFFSET"}, {Y, "FG_YOFFSET"}}},
      // The one output format, and the camera formats to the port's design.
      {"formats",
       1,
       {},
       {{"FG_FORMAT", 700, 1, FGE_OUT_OF_RANGE},
        {"FG_FORMAT", 700, 2, FGE_OK},
        {"FG_FORMAT", 700, 3, FGE_OUT_OF_RANGE},
        {"FG_GBE_CAMTYPE", 11011, 3, FGE_OK},
        {"FG_GBE_CAMTYPE", 11011, 4, FGE_OUT_OF_RANGE}},
       {set(1, "Cam_PixelFormat", 3)},
       {{1, "FG_FORMAT", 700, 2}, {1, "FG_GBE_CAMTYPE", 11011, 3}}},
  };

  // The simulator's lines count pixels in every colour format: the width and
  // the gap reach the registers as they are.
  const std::pair<const char*, std::uint32_t> colourFormats[] = {
      {"RGB8_PACKED", 0}, {"BGR8_PACKED", 1}, {"RGBA8_PACKED", 2}, {"BGRA8_PACKED", 3}};
  // Each format sets FG_GBE_CAMTYPE to its camera type on port 3 first, yet all expect the same
  // registers: the width is not scaled per pixel, and the line width is width plus a gap of 4,
  // 1024 + 4 = 1028.
  for (const auto& [format, cameraType] : colourFormats) {
    p.simulatorSequences.push_back({std::string("simulator lines of ") + format,
                                    3,
                                    {{11011, cameraType}},
                                    {{"FG_GEN_WIDTH", 30102, 1024, FGE_OK}},
                                    {"register CamGenWidth3 := 1024", "register CamGenLineWidth3 := 1028"},
                                    {{3, "FG_GEN_LINE_WIDTH", 30103, 1028}}});
  }
  // A gap of 12 rewrites both registers, the width unchanged at 1024 and the line width 1024 + 12
  // = 1036.
  p.simulatorSequences.push_back({"the gap rewrites the width",
                                  3,
                                  {},
                                  {{"FG_GEN_LINE_GAP", 30105, 12, FGE_OK}},
                                  {"register CamGenWidth3 := 1024", "register CamGenLineWidth3 := 1036"},
                                  {{3, "FG_GEN_LINE_WIDTH", 30103, 1036}}});
  // On port 2 the width takes 65535, giving line width 65539, while 65536 is refused and writes
  // nothing; width 0 leaves just the gap, 4.
  p.simulatorSequences.push_back({"the width's range, and width 0",
                                  2,
                                  {},
                                  {{"FG_GEN_WIDTH", 30102, 65535, FGE_OK},
                                   {"FG_GEN_WIDTH", 30102, 65536, FGE_OUT_OF_RANGE},
                                   {"FG_GEN_WIDTH", 30102, 0, FGE_OK}},
                                  {"register CamGenWidth2 := 65535", "register CamGenLineWidth2 := 65539",
                                   "register CamGenWidth2 := 0", "register CamGenLineWidth2 := 4"},
                                  {{2, "FG_GEN_WIDTH", 30102, 0}, {2, "FG_GEN_LINE_WIDTH", 30103, 4}}});

  // FG_GEN_LINE_WIDTH is among these and changes only through the width and the gap, as the
  // sequences above show.
  p.readOnly = {{4000, "FG_PIXELDEPTH"},          {30103, "FG_GEN_LINE_WIDTH"}, {3050, "FG_NR_OF_DMAS"},
                {24114, "the description query"}, {2000, "FG_CAMSTATUS"},       {14010, "FG_DIGIO_INPUT"},
                {30100, "FG_GEN_PASSIVE"}};
  // Ostrel's lookup table and processing curve.
  p.unknownIds = {110017, 110021, 300000, 300001, 300002, 300003, 300004, 300005, 300006, 300007, 300008};
  p.hapFile = "Quiran.hap";
  // For a name that is no parameter, such as FG_LUT_TYPE or a register name, the status is
  // FGE_BAD_ARGUMENT and the text is the name itself.
  p.descriptions = {
      {"FG_WIDTH", FGE_OK, "Image width of the acquisition ROI."},
      {"FG_MEDIAN", FGE_OK, "Enable or disable the median filter."},
      {"FG_LUT_TYPE", FGE_BAD_ARGUMENT, "FG_LUT_TYPE"},
      {"DRA_CamGenWidth0", FGE_BAD_ARGUMENT, "DRA_CamGenWidth0"},
  };
  p.trigger = &ostrelTrigger();  // Ostrel's trigger system
  // Points at the function-local static quiranMedian returns, which lives to program end, so the
  // pointer stays valid in this long-lived profile.
  p.median = &quiranMedian();
  return p;
}

}  // namespace

// The static is initialised once on the first call, even with concurrent callers, and the same
// object is returned after, so allProfiles can keep its address.
const AppletProfile& quiranProfile() {
  static const AppletProfile profile = makeQuiran();
  return profile;
}

}  // namespace velm::test
