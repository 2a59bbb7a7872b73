// Umbrel, Varnot and Wendal: four GigE Vision line-scan ports each, one
// layer with its own formats (8-bit gray, 16-bit gray, 24-bit colour).

#include "tests/applet/AppletSessionSupport.h"
#include "tests/suites/Profiles.h"
#include "tests/support/GoldenFiles.h"
#include "tests/support/ParameterIds.h"
#include "velm/errors.h"

namespace velm::test {
namespace {

// Builds the log lines that loading the defaults is expected to produce for one port, in the order
// they are written. The "set" lines name the port's design parameters and end with the DMA suffix,
// while the "register" lines carry the port number in the register name and have no suffix. Some
// names appear twice (Split_ImageHeight, CamGenWidth, CamGenLineWidth, CamGenActive,
// CamGenPassive). Each copy stands for a separate write, so dropping one changes what the log must
// hold. For example, port 2 gives "set Device1_Process2_Buffer_XLength := 1024 (DMA 2)" and
// "register CamGenHeight2 := 1023".
std::vector<std::string> defaultsOfPort(std::int32_t port) {
  // The port as a decimal number, spliced into both the design parameter names and the register
  // names.
  const std::string p = std::to_string(port);
  // Only the "set" lines take this suffix; the register writes carry no DMA.
  const std::string dma = " (DMA " + p + ")";
  return {
      "set FG_TIMEOUT := 1000000" + dma,
      "set Device1_Process" + p + "_Cam_PixelFormat := 0" + dma,
      "set Device1_Process" + p + "_Buffer_XLength := 1024" + dma,
      "set Device1_Process" + p + "_Buffer_YLength := 1024" + dma,
      "set Device1_Process" + p + "_Split_ImageHeight := 1024" + dma,
      "set Device1_Process" + p + "_Buffer_XOffset := 0" + dma,
      "set Device1_Process" + p + "_Buffer_YOffset := 0" + dma,
      "set Device1_Process" + p + "_Split_ImageHeight := 1024" + dma,
      "register CamGenEnable" + p + " := 0",
      "register CamGenStart" + p + " := 1",
      "register CamGenWidth" + p + " := 1024",
      "register CamGenLineWidth" + p + " := 1028",
      "register CamGenHeight" + p + " := 1023",
      "register CamGenWidth" + p + " := 1024",
      "register CamGenLineWidth" + p + " := 1028",
      "register CamGenActive" + p + " := 7",
      "register CamGenPassive" + p + " := 16",
      "register CamGenActive" + p + " := 7",
      "register CamGenPassive" + p + " := 16",
      "register CamGenRoll" + p + " := 0",
      "set Device1_Process" + p + "_StatusOut0_Mode := 0" + dma,
      "set Device1_Process" + p + "_StatusOut1_Mode := 0" + dma,
  };
}

// The 32 registers cleared, then every port's 17 values in index order (the
// output format and the bit alignment write nothing).
std::vector<std::string> defaultsLog() {
  // The log starts with the 32 register clears. It begins with CamGenEnable0..3 and then
  // CamGenStart0..3, which come from the nested loop, and the remaining 24 follow in a fixed
  // order.
  std::vector<std::string> expected;
  // Name outermost and port innermost, so all four Enable registers come before any Start
  // register.
  for (const char* name : {"Enable", "Start"}) {
    for (int port = 0; port < 4; ++port) {
      expected.push_back("register CamGen" + std::string(name) + std::to_string(port) + " := 0");
    }
  }
  // The other 24 clears are listed by hand because their order is not port-major. The widths and
  // line widths alternate port by port, then the four heights follow, then active/passive pairs
  // per port, then the four rolls.
  expected.insert(expected.end(),
                  {"register CamGenWidth0 := 0",     "register CamGenLineWidth0 := 0", "register CamGenWidth1 := 0",
                   "register CamGenLineWidth1 := 0", "register CamGenWidth2 := 0",     "register CamGenLineWidth2 := 0",
                   "register CamGenWidth3 := 0",     "register CamGenLineWidth3 := 0", "register CamGenHeight0 := 0",
                   "register CamGenHeight1 := 0",    "register CamGenHeight2 := 0",    "register CamGenHeight3 := 0",
                   "register CamGenActive0 := 0",    "register CamGenPassive0 := 0",   "register CamGenActive1 := 0",
                   "register CamGenPassive1 := 0",   "register CamGenActive2 := 0",    "register CamGenPassive2 := 0",
                   "register CamGenActive3 := 0",    "register CamGenPassive3 := 0",   "register CamGenRoll0 := 0",
                   "register CamGenRoll1 := 0",      "register CamGenRoll2 := 0",      "register CamGenRoll3 := 0"});
  // Each port's own default lines are appended after all the clears, ports 0 to 3 in turn, so port
  // 0's writes never interleave with port 1's.
  for (std::int32_t port = 0; port < 4; ++port) {
    const std::vector<std::string> ofPort = defaultsOfPort(port);
    expected.insert(expected.end(), ofPort.begin(), ofPort.end());
  }
  // Returned by value; the profile stores the function itself, so the list is rebuilt each time a
  // suite asks for it.
  return expected;
}

// What the three applets have apart.
// A camera type and the bytes a width of 1024 takes in it, without and with
// the line gap of 4.
struct LineBytes {
  // The value written to id 11011 (FG_GBE_CAMTYPE in the parameter table below) before the width
  // is set.
  std::uint32_t cameraType;
  // Expected content of CamGenWidth1 after FG_GEN_WIDTH := 1024. For example, {6, 2048, 2056}
  // means type 6 turns 1024 into 2048 and the 1028 of width plus gap into 2056.
  std::uint64_t width;
  // Expected content of CamGenLineWidth1, the width plus the line gap of 4 expressed in the same
  // unit as the width.
  std::uint64_t lineWidth;
};

// Everything that differs between the three applets, given positionally by the profile functions
// below, so the field order here must match theirs. perDmaCode is the status expected for info key
// 0x1260 at index 3, key350 the status for 0x350, and format the FG_FORMAT value read without
// defaults. symbols lists the answers of info 0x1100, and lineBytes gives one simulator sequence
// per entry.
struct Identity {
  const char* name;
  const char* path;
  const char* guid;
  const char* description;
  const char* tags;
  const char* build;
  std::int32_t perDmaCode;
  std::int32_t key350;
  std::uint32_t format;
  std::vector<SymbolValue> symbols;
  std::vector<LineBytes> lineBytes;
};

// Symbols an applet does not know are expected to be refused with this status; the name keeps the
// symbol tables below readable.
constexpr std::int32_t absent = FGE_BAD_ARGUMENT;

// Fills a profile in which every field not taken from the identity is the same for the three
// applets. The suites then check each applet against the same parameter list, categories, bounds
// and sequences.
AppletProfile makeLineScan(const Identity& identity) {
  AppletProfile p;
  p.name = identity.name;
  p.path = identity.path;
  // Suites loop over ports 0 to portCount - 1, so the four ports here bound every per-port check,
  // including the per-DMA info indices.
  p.portCount = 4;

  // The 38 parameters in index order, the same in every applet.
  p.parameterCount = 38;
  // Entries are {index, name, id} and must stay in index order with no gaps, since parameterCount
  // says 38.
  p.parameters = {
      {0, "FG_TIMEOUT", 600},
      {1, "FG_APPLET_VERSION", 24020},
      {2, "FG_APPLET_REVISION", 24030},
      {3, "FG_APPLET_ID", 24010},
      {4, "FG_HAP_FILE", 24108},
      {5, "FG_DMASTATUS", 24092},
      {6, "FG_CAMSTATUS", 2000},
      {7, "FG_CAMSTATUS_EXTENDED", 2050},
      {8, "FG_TRANSFER_LEN", 5210},
      {9, "FG_NR_OF_PROCESSES", 3070},
      {10, "FG_NR_OF_DMAS", 3050},
      {11, "FG_NR_OF_CAMS", 3060},
      {12, "FG_DMA_PORT", 3080},
      {13, "FG_CAM_PORT", 3090},
      {14, "FG_APC_STOP_TIMEOUT", 601},
      {15, "FG_GBE_CAMTYPE", 11011},
      {16, "FG_WIDTH", 100},
      {17, "FG_HEIGHT", 200},
      {18, "FG_XOFFSET", 300},
      {19, "FG_YOFFSET", 400},
      {20, "FG_FILLLEVEL", 110086},
      {21, "FG_OVERFLOW", 110087},
      {22, "FG_FORMAT", 700},
      {23, "FG_BITALIGNMENT", 4010},
      {24, "FG_PIXELDEPTH", 4000},
      {25, "FG_GEN_ENABLE", 30099},
      {26, "FG_GEN_START", 30113},
      {27, "FG_GEN_WIDTH", 30102},
      {28, "FG_GEN_HEIGHT", 30104},
      {29, "FG_GEN_LINE_GAP", 30105},
      {30, "FG_GEN_FREQ", 30106},
      {31, "FG_GEN_ACCURACY", 30107},
      {32, "FG_GEN_ROLL", 30112},
      {33, "FG_GEN_ACTIVE", 30101},
      {34, "FG_GEN_PASSIVE", 30100},
      {35, "FG_GEN_LINE_WIDTH", 30103},
      {36, "FG_DIGIO_INPUT", 14010},
      {37, "FG_DIGIO_OUTPUT", 14020},
  };
  // Names that must not resolve to any parameter of these applets.
  p.unknownNames = {"FG_MEDIAN", "FG_LUT_TYPE", "FG_TRIGGERSTATE"};
  // The 48 design parameters.
  p.designLookupCount = 48;
  // A sample of the 48 design parameter indices. The samples show the layout: each field takes
  // four consecutive indices, one per process, so XLength ends at 7 with Process3 and YLength
  // starts at 8 with Process0. The status ports are grouped per process, In0 and In1 at 32 and 33,
  // and Out0 and Out1 from 40 to 47.
  p.designLookups = {{0, "Device1_Process0_Cam_PixelFormat"},    {7, "Device1_Process3_Buffer_XLength"},
                     {8, "Device1_Process0_Buffer_YLength"},     {9, "Device1_Process0_Split_ImageHeight"},
                     {15, "Device1_Process3_Split_ImageHeight"}, {16, "Device1_Process0_Buffer_XOffset"},
                     {31, "Device1_Process3_Buffer_Overflow"},   {32, "Device1_Process0_StatusIn0_Status"},
                     {33, "Device1_Process0_StatusIn1_Status"},  {40, "Device1_Process0_StatusOut0_Mode"},
                     {47, "Device1_Process3_StatusOut1_Mode"}};

  // Root categories in the order the tree lists them; categoryChildCounts below is read against
  // this order.
  p.rootCategories = {"Miscellaneous", "Camera Simulator", "Output Format", "Digital I/O", "ROI", "Camera"};
  // The counts add up to 31, which together with the seven parameters in withoutNode gives the 38
  // parameters.
  p.categoryChildCounts = {10, 11, 3, 2, 4, 1};
  // The seven parameters velmsdk5 answers.
  p.withoutNode = {{601, "FG_APC_STOP_TIMEOUT"}, {3050, "FG_NR_OF_DMAS"}, {3060, "FG_NR_OF_CAMS"},
                   {3070, "FG_NR_OF_PROCESSES"}, {3080, "FG_DMA_PORT"},   {3090, "FG_CAM_PORT"},
                   {5210, "FG_TRANSFER_LEN"}};
  // Names expected to appear in the applet's XML description.
  p.namesInXml = {"FG_DIGIO_OUTPUT"};

  // Keys whose text answer InfoSuite's TextKeys compares exactly. 0x1010 and 0x1060 are the same
  // for all three applets, and the rest come from the identity.
  p.infoTexts = {{0x1050, identity.name},   {0x413, identity.guid},  {0x1000, identity.description},
                 {0x1010, "Ravenset:Line"}, {0x1020, identity.tags}, {0x1060, "3.0.2.2"},
                 {0x1070, identity.build}};
  // Entries are {key, index, sub, status}, and InfoSuite expects both outputs left untouched for
  // each. Key 0x1260 is asked per DMA: index 3 is the last of the four ports and answers the
  // applet's code, while index 4 lies past them and is refused.
  p.infoStatuses = {{0x1260, 3, 0, identity.perDmaCode},
                    {0x1260, 4, 0, FGE_BAD_ARGUMENT},
                    {0x350, 0, 0, identity.key350},
                    {0xb00, 0, 0, 0},
                    {0x880, 0, 0, 3652},
                    {0x800, 0, 0, 196608},
                    {0x1200, 0, 0, 4},
                    {0x999, 0, 0, FGE_NOT_SUPPORTED}};
  // The symbols InfoSuite's SymbolsAreTheValuesOfTheAppletsOwnEntries looks up, twice over,
  // through info key 0x1100.
  p.symbols = identity.symbols;

  // The function is stored rather than its result, so the expected log is built only when a suite
  // calls it.
  p.defaultsLog = defaultsLog;
  // Set to true for these applets; the suites read it for the run without defaults.
  p.quietWithoutDefaults = true;
  // Entries are {name, id, value}; what each port is expected to read right after the start.
  p.startValues = {{"FG_GEN_ENABLE", 30099, 0},
                   {"FG_WIDTH", 100, 1024},
                   {"FG_HEIGHT", 200, 1024},
                   {"FG_YOFFSET", 400, 0},
                   {"FG_DIGIO_OUTPUT", 14020, 0}};
  // The simulator's frequency at 25 counts: from ceil(62.5 / 25) to the
  // highest that leaves one count passive, 125 x 24.5 / 25 less a step.
  p.startLimits = {{"FG_YOFFSET", 400, Side::maximum, 64509},
                   {"FG_GEN_FREQ", 30106, Side::minimum, 3.0},
                   {"FG_GEN_FREQ", 30106, Side::maximum, 122.49999999999999},
                   {"FG_GEN_ACCURACY", 30107, Side::minimum, 2}};
  // FG_FORMAT takes the applet's own format from the identity: 3 for Umbrel, 1 for Varnot and 2
  // for Wendal.
  p.valuesWithoutDefaults = {{"FG_WIDTH", 100, 1024},
                             {"FG_GEN_FREQ", 30106, 0, 40.0, true},
                             // The shadows' start values plus one.
                             {"FG_GEN_ACTIVE", 30101, 4},
                             {"FG_GEN_PASSIVE", 30100, 30},
                             {"FG_FORMAT", 700, identity.format}};

  // Golden file path per applet, for example "linescan/Umbrel-defaults.mcf".
  p.defaultsFile = goldenFile("linescan/" + std::string(identity.name) + "-defaults.mcf");
  // Without the defaults the start state is the same.
  p.defaultsFileFlags = {0, 1};
  // Entries lead with the port number. On port 1, y offset 1000 and height 60000 sum to the 61000
  // that changedBoard expects in that port's Split_ImageHeight.
  p.changedState = {{1, "FG_YOFFSET", 400, 1000},
                    {1, "FG_HEIGHT", 200, 60000},
                    {2, "FG_GEN_ACCURACY", 30107, 100},
                    {2, "FG_GEN_FREQ", 30106, 0, 62.5, true},
                    {3, "FG_DIGIO_OUTPUT", 14020, 3}};
  // FG_GEN_ACTIVE is not set here; it is read back on port 2 after the accuracy and frequency
  // writes.
  p.changedReads = {{1, "FG_YOFFSET", 400, 1000},
                    {1, "FG_HEIGHT", 200, 60000},
                    {2, "FG_GEN_FREQ", 30106, 0, 62.5, true},
                    {2, "FG_GEN_ACTIVE", 30101, 50}};
  // Design parameter values expected on the board after the changed state: the split height of
  // port 1 and the status output mode of port 3.
  p.changedBoard = {{processName(1, "Split_ImageHeight"), 1, 61000}, {processName(3, "StatusOut1_Mode"), 3, 1}};

  // Short ids for the region sequences below. In each accepted sequence the split's image height
  // is the y offset plus the height: offset 100 and height 65435 give 65535, offset 64509 and
  // height 1024 give 65533, and offset 7 and height 2 give 9.
  constexpr std::int32_t W = id::FG_WIDTH, H = id::FG_HEIGHT, X = id::FG_XOFFSET, Y = id::FG_YOFFSET;
  // Expected log line of a design parameter write on port 1, for example "set
  // Device1_Process1_Buffer_YLength := 65535 (DMA 1)".
  const auto set = [](const char* name, std::uint64_t value) {
    return "set " + processName(1, name) + " := " + std::to_string(value) + " (DMA 1)";
  };
  // Height and y offset write the split's image height within their bounds.
  p.regionSequences = {
      {"y offset 0, height 65535",
       1,
       {},
       {{"FG_HEIGHT", H, 65535, FGE_OK}},
       {set("Buffer_YLength", 65535), set("Split_ImageHeight", 65535)}},
      {"y offset 0, height 65536", 1, {}, {{"FG_HEIGHT", H, 65536, FGE_OUT_OF_RANGE}}, {}},
      {"y offset 100, height 65435",
       1,
       {{Y, 100}},
       {{"FG_HEIGHT", H, 65435, FGE_OK}},
       {set("Buffer_YLength", 65435), set("Split_ImageHeight", 65535)}},
      {"y offset 100, height 65436", 1, {{Y, 100}}, {{"FG_HEIGHT", H, 65436, FGE_OUT_OF_RANGE}}, {}},
      {"height 1024, y offset 64509",
       1,
       {},
       {{"FG_YOFFSET", Y, 64509, FGE_OK}},
       {set("Buffer_YOffset", 64509), set("Split_ImageHeight", 65533)}},
      {"height 1024, y offset 64510", 1, {}, {{"FG_YOFFSET", Y, 64510, FGE_OUT_OF_RANGE}}, {}},
      {"height 65535, y offset 1", 1, {{H, 65535}}, {{"FG_YOFFSET", Y, 1, FGE_OUT_OF_RANGE}}, {}},
      {"height 65535, y offset 0",
       1,
       {{H, 65535}},
       {{"FG_YOFFSET", Y, 0, FGE_OK}},
       {set("Buffer_YOffset", 0), set("Split_ImageHeight", 65535)}},
      {"height 1", 1, {}, {{"FG_HEIGHT", H, 1, FGE_OUT_OF_RANGE}}, {}},
      {"height 0", 1, {}, {{"FG_HEIGHT", H, 0, FGE_OUT_OF_RANGE}}, {}},
      {"height 2 below y offset 7",
       1,
       {{Y, 7}},
       {{"FG_HEIGHT", H, 2, FGE_OK}},
       {set("Buffer_YLength", 2), set("Split_ImageHeight", 9)}},
      // Published at the start: the offset one line above its setter's
      // bound. A refused set leaves both, and the other ports keep theirs.
      {"each side publishes the other's maximum on its own port",
       2,
       {},
       {{"FG_HEIGHT", H, 1024, FGE_OK, {{2, "FG_YOFFSET", Y, Side::maximum, 64509}}},
        {"FG_YOFFSET", Y, 100, FGE_OK, {{2, "FG_HEIGHT", H, Side::maximum, 65435}}},
        {"FG_HEIGHT",
         H,
         65436,
         FGE_OUT_OF_RANGE,
         {{2, "FG_YOFFSET", Y, Side::maximum, 64509},
          {3, "FG_YOFFSET", Y, Side::maximum, 65534},
          {3, "FG_HEIGHT", H, Side::maximum, 65535}}},
        {"FG_WIDTH", W, 16000, FGE_OK, {{2, "FG_XOFFSET", X, Side::maximum, 376}}},
        {"FG_XOFFSET", X, 8, FGE_OK, {{2, "FG_WIDTH", W, Side::maximum, 16376}}}},
       {},
       {},
       false,
       {{2, "FG_YOFFSET", Y, Side::maximum, 65534}}},
  };

  // Width 1024 on port 1 after the camera type: the registers take bytes of
  // the type, of the width and of the width with its gap.
  for (const LineBytes& c : identity.lineBytes) {
    // One sequence per LineBytes entry, all on port 1. The camera type is set first, then
    // FG_GEN_WIDTH := 1024, and the two register writes must carry that type's byte counts.
    // FG_GEN_LINE_WIDTH still reads 1028 whatever the type, because it counts the width plus the
    // gap of 4 rather than bytes.
    p.simulatorSequences.push_back({"simulator lines of camera type " + std::to_string(c.cameraType),
                                    1,
                                    {{11011, c.cameraType}},
                                    {{"FG_GEN_WIDTH", 30102, 1024, FGE_OK}},
                                    {"register CamGenWidth1 := " + std::to_string(c.width),
                                     "register CamGenLineWidth1 := " + std::to_string(c.lineWidth)},
                                    {{1, "FG_GEN_LINE_WIDTH", 30103, 1028}}});
  }

  // Ids whose writes are expected to be refused. 24114 has no FG_ name in the parameter table
  // above.
  p.readOnly = {{2000, "FG_CAMSTATUS"},   {14010, "FG_DIGIO_INPUT"},        {24108, "FG_HAP_FILE"},
                {30101, "FG_GEN_ACTIVE"}, {24114, "the description query"}, {3050, "FG_NR_OF_DMAS"},
                {4000, "FG_PIXELDEPTH"}};
  // Trigger, median and lookup table are not the line-scan applets'.
  p.unknownIds = {90, 12200, 110017};
  // The file name the applet reports; InfoSuite reads the file of that name beside the library and
  // compares its bytes.
  p.hapFile = std::string(identity.name) + ".hap";
  // Entries are {name, status, text}. FG_GEN_WIDTH is expected with an empty text. FG_MEDIAN,
  // which is not one of these applets' names, is refused, and the name itself is the text
  // expected.
  p.descriptions = {
      {"FG_DIGIO_INPUT", FGE_OK, "Information about the digital input signals at the trigger board."},
      {"FG_DIGIO_OUTPUT", FGE_OK, "Select a value to be mapped to the digital outputs at the trigger board."},
      {"FG_GEN_WIDTH", FGE_OK, ""},
      {"FG_OVERFLOW", FGE_OK, "Fill level of the buffers."},
      {"FG_WIDTH", FGE_OK, "Image width of the acquisition ROI."},
      {"FG_MEDIAN", FGE_BAD_ARGUMENT, "FG_MEDIAN"},
  };
  // The profile is returned by value and kept in the static of each profile function below.
  return p;
}

}  // namespace

// The function-local static is built once, on the first call, and every later call returns the
// same object; the language makes that first initialisation happen only once even across threads.
// The positional identity must follow Identity's field order: per-DMA code 2, key 0x350 status 0,
// format 3.
const AppletProfile& umbrelProfile() {
  static const AppletProfile profile =
      makeLineScan({"Umbrel",
                    UMBREL_PATH,
                    "6b0f3c2e-91d4-4a57-8e2b-3f5a7c19d840",
                    "Ravenset with 8 bit image processing for 4 GigE Vision grayscale line scan cameras.",
                    "class=standard,family=legacy,type=quad,sensortype=line,color=gray,interface=gige,lag=1",
                    "3.0.2.2.20170412.022540",
                    2,
                    0,
                    3,
                    {{"MONO16", 6},
                     {"mono16", absent},
                     {"MONO8", 0},
                     {"MONO14", 7},
                     {"RGBA8_PACKED", absent},
                     {"BGRA8_PACKED", absent},
                     {"FG_GRAY", 3},
                     {"FG_GRAY16", absent},
                     {"FG_COL24", absent},
                     {"FG_LEFT_ALIGNED", 1},
                     {"FG_GENERATOR", 1},
                     {"FG_OFF", 0},
                     {"FG_APPLY", absent}},
                    {{1, 1024, 1028}, {6, 2048, 2056}, {5, 1536, 1542}}});
  // The reference stays valid for the rest of the program because the profile is a static.
  return profile;
}

// Differs from Umbrel in its per-DMA code 3 and format 1. FG_GRAY is absent here while FG_GRAY16
// answers 1, and it has four camera types, 0 among them.
const AppletProfile& varnotProfile() {
  static const AppletProfile profile =
      makeLineScan({"Varnot",
                    VARNOT_PATH,
                    "c48e1a95-2d7b-4f06-b3c1-8a9e05d6f217",
                    "Ravenset with 16 bit image processing for 4 GigE Vision grayscale line scan cameras.",
                    "class=standard,family=legacy,type=quad,sensortype=line,color=gray,interface=gige,lag=1",
                    "3.0.2.2.20170412.022446",
                    3,
                    0,
                    1,
                    {{"MONO16", 6},
                     {"mono16", absent},
                     {"MONO8", 0},
                     {"MONO14", 7},
                     {"RGBA8_PACKED", absent},
                     {"BGRA8_PACKED", absent},
                     {"FG_GRAY", absent},
                     {"FG_GRAY16", 1},
                     {"FG_COL24", absent},
                     {"FG_LEFT_ALIGNED", 1},
                     {"FG_GENERATOR", 1},
                     {"FG_OFF", 0},
                     {"FG_APPLY", absent}},
                    {{0, 1024, 1028}, {6, 2048, 2056}, {3, 1536, 1542}, {7, 2048, 2056}}});
  // Same lifetime as umbrelProfile's static.
  return profile;
}

// The colour applet. Every monochrome symbol is absent, RGBA8_PACKED and BGRA8_PACKED answer 2 and
// 3, and FG_COL24 answers 2, the same as its format. Key 0x350 answers 1, and camera types 0 to 3
// all leave the width at 1024 and 1028.
const AppletProfile& wendalProfile() {
  static const AppletProfile profile = makeLineScan(
      {"Wendal",
       WENDAL_PATH,
       "1e7d9b40-58a3-4c2f-9d61-e4b20f8a7c35",
       "Ravenset with 8 bit image processing (per color component) for 4 GigE Vision RGB line scan cameras.",
       "class=standard,family=legacy,type=quad,sensortype=line,color=rgb,interface=gige,lag=1",
       "3.0.2.2.20170412.022634",
       8,
       1,
       2,
       {{"MONO16", absent},
        {"mono16", absent},
        {"MONO8", absent},
        {"MONO14", absent},
        {"RGBA8_PACKED", 2},
        {"BGRA8_PACKED", 3},
        {"FG_GRAY", absent},
        {"FG_GRAY16", absent},
        {"FG_COL24", 2},
        {"FG_LEFT_ALIGNED", 1},
        {"FG_GENERATOR", 1},
        {"FG_OFF", 0},
        {"FG_APPLY", absent}},
       {{0, 1024, 1028}, {1, 1024, 1028}, {2, 1024, 1028}, {3, 1024, 1028}}});
  // Same lifetime as the other profile statics.
  return profile;
}

}  // namespace velm::test
