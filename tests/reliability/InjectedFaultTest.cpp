// Every writable parameter of every applet against a failing board: a set of
// a value the parameter accepts is made once with its hardware calls
// recorded; then, on a fresh object each time, each of those calls is made
// to fail once. The set must give that call's status, a get must show the
// value from before the set, the board must hold again what it held before
// the set (what the set wrote is put back), and the same set right after
// must succeed. A set that makes no hardware call says so in its case.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <deque>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/LutFile.h"
#include "tests/reliability/ReliabilitySupport.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"

namespace velm::test {
namespace {

constexpr std::int32_t injectedStatus = -4711;

// A file the custom LUT can load, and a place to save one, for the rows below.
const std::string& scratchDirectory() {
  static const TemporaryDirectory directory;
  static const bool written = [] {
    LutData record;
    record.id = 3;
    record.nrOfElements = 256;
    for (std::int32_t i = 0; i < 256; ++i) {
      record.values.push_back(255 - i);
    }
    LutFile file;
    if (writeLut(file, directory.path() + "/falling.lut", record) != 0 || !file.close()) {
      return false;
    }
    // Three colour tables of 256 entries for the colour applets.
    std::ofstream colour(directory.path() + "/colour.lut");
    for (const char* section : {"[red]\nid=0;\n", "[green]\nid=1;\n", "[blue]\nid=2;\n"}) {
      colour << section << "nrOfElements=256;\nformat=0;\nnumber=0;\n";
      for (int i = 0; i < 256; ++i) {
        colour << i << "," << (255 - i) << ";\n";
      }
    }
    colour.close();
    return static_cast<bool>(colour);
  }();
  EXPECT_TRUE(written);
  return directory.path();
}

struct Step {
  std::int32_t id;
  ExportValue value;
};

// One writable parameter of port 0: the value set (one it accepts, other
// than its start value where it has another) and the sets that must come
// first for the setter to reach the hardware. A set that fails part-way puts
// back what it wrote, so the board holds what the object reads, unless the
// case says why its earlier writes stay.
struct FaultCase {
  std::string name;
  std::int32_t id;
  ExportValue value;
  std::vector<Step> before = {};
  const char* earlierWritesStay = nullptr;
  const char* noHardwareCall = nullptr;  // why the set reaches no hardware
  std::string applet = "Ostrel";
  std::string path = OSTREL_PATH;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.applet << " " << c.name; }

// Sets that store their value and reach no hardware.
const char* const outputFormat = "the output format has its one value and writes nothing";
const char* const bitAlignment = "the bit alignment is stored only";

struct AppletUnderTest {
  const char* name;
  const char* path;
};

// Every applet whose writable parameters have cases below.
const AppletUnderTest applets[] = {{"Ostrel", OSTREL_PATH}, {"Umbrel", UMBREL_PATH}, {"Varnot", VARNOT_PATH},
                                   {"Wendal", WENDAL_PATH}, {"Pellam", PELLAM_PATH}, {"Quiran", QUIRAN_PATH},
                                   {"Rostev", ROSTEV_PATH}, {"Sablon", SABLON_PATH}, {"Tirsk", TIRSK_PATH}};

// The camera, image and simulator parameters of every applet with a camera
// simulator, with its own camera type and output format.
std::vector<FaultCase> cameraAndSimulatorCases(std::uint32_t cameraType, std::uint32_t format) {
  using V = ExportValue;
  return {
      {"FG_TIMEOUT", 600, V::uint32(5000)},
      {"FG_GBE_CAMTYPE", 11011, V::uint32(cameraType)},
      {"FG_WIDTH", 100, V::uint32(512)},
      {"FG_HEIGHT", 200, V::uint32(512)},
      {"FG_XOFFSET", 300, V::uint32(16)},
      {"FG_YOFFSET", 400, V::uint32(2)},
      {"FG_FORMAT", 700, V::uint32(format), {}, nullptr, outputFormat},
      {"FG_BITALIGNMENT", 4010, V::uint32(0), {}, nullptr, bitAlignment},
      {"FG_GEN_ENABLE", 30099, V::uint32(1)},
      {"FG_GEN_START", 30113, V::uint32(0)},
      {"FG_GEN_WIDTH", 30102, V::uint32(512)},
      {"FG_GEN_HEIGHT", 30104, V::uint32(480)},
      {"FG_GEN_LINE_GAP", 30105, V::uint32(8)},
      {"FG_GEN_FREQ", 30106, V::real(50.0)},
      {"FG_GEN_ACCURACY", 30107, V::uint32(100)},
      {"FG_GEN_ROLL", 30112, V::uint32(3)},
  };
}

// The four parameters of pulse form generator `number`, from the id of its
// downscale on; the phase is set below a downscale set first.
std::vector<FaultCase> generatorCases(char number, std::int32_t downscaleId, std::uint32_t downscale,
                                      std::uint32_t phase, double delay, double width) {
  using V = ExportValue;
  const std::string name = std::string("FG_TRIGGER_PULSEFORMGEN") + number;
  return {
      {name + "_DOWNSCALE", downscaleId, V::uint32(downscale)},
      {name + "_DOWNSCALE_PHASE", downscaleId + 1, V::uint32(phase), {{downscaleId, V::uint32(downscale)}}},
      {name + "_DELAY", downscaleId + 2, V::real(delay)},
      {name + "_WIDTH", downscaleId + 3, V::real(width)},
  };
}

std::vector<FaultCase> concatenated(std::initializer_list<std::vector<FaultCase>> parts) {
  std::vector<FaultCase> cases;
  for (const std::vector<FaultCase>& part : parts) {
    cases.insert(cases.end(), part.begin(), part.end());
  }
  return cases;
}

std::vector<FaultCase> ostrelCases() {
  using V = ExportValue;
  const std::string lutFile = scratchDirectory() + "/falling.lut";
  const std::string saveFile = scratchDirectory() + "/saved.lut";
  const Step customLut{110017, V::uint32(0)};
  const Step externalMode{300200, V::uint32(2)};
  const char* const transition = "a trigger transition keeps the steps before its failure";
  // The digital output's lines are other ports' outputs, written with the
  // setting port's DMA index: a failed set puts back what port 0 last wrote
  // to them, which only an earlier set gives them.
  const Step linesWritten{14020, V::uint32(3)};
  std::vector<FaultCase> head = cameraAndSimulatorCases(4, 3);
  std::vector<FaultCase> middle = {
      {"FG_MEDIAN", 12200, V::uint32(1)},
      {"FG_LUT_TYPE", 110017, V::uint32(3), {customLut}},
      {"FG_LUT_CUSTOM_FILE", 300000, V::text(lutFile), {customLut}},
      {"FG_LUT_SAVE_FILE", 110021, V::text(saveFile), {}, nullptr, "it writes a file, not the board"},
      {"FG_LUT_VALUE_entry", 300001, V::entry(7, 3)},
      {"FG_LUT_VALUE_range", 300001, V::range(10, {1, 2, 3})},
      {"FG_PROCESSING_OFFSET", 300004, V::real(0.25)},
      {"FG_PROCESSING_GAIN", 300002, V::real(2.0)},
      {"FG_PROCESSING_GAMMA", 300003, V::real(2.2)},
      {"FG_PROCESSING_INVERT", 300005, V::uint32(1)},
      {"FG_AREATRIGGERMODE",
       300200,
       V::uint32(2),
       {},
       nullptr,
       "the stopped trigger takes a mode without a hardware call"},
      {"FG_AREATRIGGERMODE_active", 300200, V::uint32(4), {{300201, V::uint32(0)}}, transition},
      {"FG_TRIGGERSTATE", 300201, V::uint32(0), {}, transition},
      {"FG_TRIGGERSTATE_external", 300201, V::uint32(0), {externalMode}, transition},
      {"FG_TRIGGER_FRAMESPERSECOND", 90, V::real(100.0)},
      {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", 300203, V::uint32(1)},
      {"FG_TRIGGERIN_DEBOUNCE", 300204, V::real(2.0)},
      {"FG_TRIGGERIN_SRC", 8110, V::uint32(3)},
      {"FG_TRIGGERIN_POLARITY", 8116, V::uint32(1)},
      {"FG_TRIGGERIN_DOWNSCALE", 300205, V::uint32(4)},
      {"FG_TRIGGERIN_DOWNSCALE_PHASE", 300206, V::uint32(2), {{300205, V::uint32(4)}}},
      {"FG_TRIGGERIN_BYPASS_SRC", 300243, V::uint32(5)},
      {"FG_SENDSOFTWARETRIGGER",
       8800,
       V::uint32(3),
       {{300200, V::uint32(4)}, {300201, V::uint32(0)}, {300214, V::uint32(1)}},
       "pulses sent stay sent"},
      {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", 300208, V::uint32(1)},
      {"FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", 300212, V::uint32(1)},
      {"FG_TRIGGER_MULTIPLY_PULSES", 300213, V::uint32(5)},
      {"FG_TRIGGERQUEUE_MODE", 300214, V::uint32(1), {externalMode}, "the queue switch keeps its steps"},
      {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD", 300240, V::uint32(1000)},
      {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD", 300241, V::uint32(10)},
  };
  std::vector<FaultCase> tail = {
      {"FG_CAMERA_ACTION_COMMAND_SOURCE", 200394, V::uint32(1)},
      {"FG_TRIGGEROUT_SELECT0", 300232, V::uint32(4)},
      {"FG_TRIGGEROUT_SELECT1", 300233, V::uint32(5)},
      {"FG_TRIGGEROUT_STATS_SOURCE", 300236, V::uint32(1)},
      {"FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", 300238, V::uint32(1)},
      {"FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", 300249, V::uint32(1)},
      {"FG_TRIGGER_OUTPUT_EVENT_SELECT", 300242, V::uint32(1)},
      {"FG_DIGIO_OUTPUT", 14020, V::uint32(2), {linesWritten}},
  };
  return concatenated({head, middle, generatorCases('0', 300216, 3, 1, 10.0, 100.0),
                       generatorCases('1', 300220, 3, 2, 5.0, 50.0), tail});
}

// The 17 writable parameters of a line-scan applet, with its own output
// format.
std::vector<FaultCase> lineScanCases(const AppletUnderTest& applet, std::uint32_t format) {
  using V = ExportValue;
  std::vector<FaultCase> cases = cameraAndSimulatorCases(1, format);
  cases.push_back({"FG_DIGIO_OUTPUT", 14020, V::uint32(2)});
  for (FaultCase& c : cases) {
    c.applet = applet.name;
    c.path = applet.path;
  }
  return cases;
}

// Pellam: Ostrel's cases of the parameters it has, its one output format,
// and its pattern and gains.
std::vector<FaultCase> pellamCases(const AppletUnderTest& applet) {
  using V = ExportValue;
  const std::set<std::int32_t> ostrelOnly = {12200, 110017, 300000, 110021, 300001, 300004, 300002, 300003, 300005};
  std::vector<FaultCase> cases;
  for (FaultCase c : ostrelCases()) {
    if (ostrelOnly.count(c.id) == 0) {
      if (c.id == 700) {
        c.value = V::uint32(2);
      }
      cases.push_back(c);
    }
  }
  for (const FaultCase& c : std::vector<FaultCase>{{"FG_BAYERINIT", 13020, V::uint32(1)},
                                                   {"FG_SCALINGFACTOR_BLUE", 13010, V::real(0.5)},
                                                   {"FG_SCALINGFACTOR_GREEN", 13030, V::real(3.5)},
                                                   {"FG_SCALINGFACTOR_RED", 13000, V::real(2.0)}}) {
    cases.push_back(c);
  }
  for (FaultCase& c : cases) {
    c.applet = applet.name;
    c.path = applet.path;
  }
  return cases;
}

// An applet's cases from another's: the cases of the parameters it lacks
// dropped, the values its limits take otherwise changed, its own added.
std::vector<FaultCase> derivedCases(const AppletUnderTest& applet, const std::vector<FaultCase>& from,
                                    const std::set<std::string>& lacks,
                                    const std::map<std::string, ExportValue>& changed,
                                    const std::vector<FaultCase>& own) {
  std::vector<FaultCase> cases;
  for (FaultCase c : from) {
    if (lacks.count(c.name) != 0) {
      continue;
    }
    if (const auto value = changed.find(c.name); value != changed.end()) {
      c.value = value->second;
    }
    cases.push_back(c);
  }
  cases.insert(cases.end(), own.begin(), own.end());
  for (FaultCase& c : cases) {
    c.applet = applet.name;
    c.path = applet.path;
  }
  return cases;
}

// The lookup table and processing curve, which Quiran and Rostev lack.
const std::set<std::string> lookupTableCases = {"FG_LUT_TYPE",        "FG_LUT_CUSTOM_FILE",  "FG_LUT_SAVE_FILE",
                                                "FG_LUT_VALUE_entry", "FG_LUT_VALUE_range",  "FG_PROCESSING_OFFSET",
                                                "FG_PROCESSING_GAIN", "FG_PROCESSING_GAMMA", "FG_PROCESSING_INVERT"};

// Quiran: Ostrel's cases without the lookup table, with colour camera and
// output formats.
std::vector<FaultCase> quiranCases(const AppletUnderTest& applet) {
  using V = ExportValue;
  return derivedCases(applet, ostrelCases(), lookupTableCases,
                      {{"FG_GBE_CAMTYPE", V::uint32(1)}, {"FG_FORMAT", V::uint32(2)}}, {});
}

// Rostev: Quiran's cases with a gray camera, 16-bit gray output, and a
// width and x offset past Quiran's lines.
std::vector<FaultCase> rostevCases(const AppletUnderTest& applet) {
  using V = ExportValue;
  return derivedCases(applet, quiranCases(applet), {},
                      {{"FG_GBE_CAMTYPE", V::uint32(7)},
                       {"FG_FORMAT", V::uint32(1)},
                       {"FG_XOFFSET", V::uint32(4104)},
                       {"FG_WIDTH", V::uint32(6000)}},
                      {});
}

// What Sablon and Tirsk have beyond Ostrel: the link aggregation, the third
// and fourth pulse form generators and outputs.
std::vector<FaultCase> linkAndGeneratorCases() {
  using V = ExportValue;
  const std::vector<FaultCase> link = {
      {"FG_MTU_SIZE", 200351, V::uint32(9036)},
      {"FG_SWAP_CHANNELS", 200350, V::uint32(0)},
      {"FG_CAMERA_WIDTH", 110133, V::uint32(2048)},
  };
  const std::vector<FaultCase> outputs = {
      {"FG_TRIGGEROUT_SELECT2", 300234, V::uint32(2)},
      {"FG_TRIGGEROUT_SELECT3", 300235, V::uint32(9)},
  };
  return concatenated(
      {link, generatorCases('2', 300224, 3, 2, 10.0, 20.0), generatorCases('3', 300228, 6, 5, 5.0, 30.0), outputs});
}

// The camera simulator, noise filter and digital output, which Sablon and
// Tirsk lack.
const std::set<std::string> simulatorMedianAndOutputCases = {
    "FG_GEN_ENABLE", "FG_GEN_START",    "FG_GEN_WIDTH", "FG_GEN_HEIGHT", "FG_GEN_LINE_GAP",
    "FG_GEN_FREQ",   "FG_GEN_ACCURACY", "FG_GEN_ROLL",  "FG_MEDIAN",     "FG_DIGIO_OUTPUT"};

// Sablon: Ostrel's cases without the simulator, noise filter and digital
// output, the three colour tables taking single entries and loading a colour
// file, with the links, four generators, Bayer pattern and gains; an odd y
// offset moves the pattern's corner, so its set writes the pattern too.
std::vector<FaultCase> sablonCases(const AppletUnderTest& applet) {
  using V = ExportValue;
  std::set<std::string> lacks = simulatorMedianAndOutputCases;
  lacks.insert({"FG_LUT_VALUE_entry", "FG_LUT_VALUE_range"});
  std::vector<FaultCase> own = linkAndGeneratorCases();
  const std::vector<FaultCase> colour = {
      {"FG_LUT_VALUE_RED", 300009, V::entry(7, 3)},    {"FG_LUT_VALUE_GREEN", 300010, V::entry(200, 255)},
      {"FG_LUT_VALUE_BLUE", 300011, V::entry(9, 0)},   {"FG_BAYERINIT", 13020, V::uint32(1)},
      {"FG_SCALINGFACTOR_GREEN", 13030, V::real(3.5)}, {"FG_SCALINGFACTOR_RED", 13000, V::real(2.0)},
      {"FG_SCALINGFACTOR_BLUE", 13010, V::real(0.5)},
  };
  own.insert(own.end(), colour.begin(), colour.end());
  return derivedCases(applet, ostrelCases(), lacks,
                      {{"FG_GBE_CAMTYPE", V::uint32(6)},
                       {"FG_FORMAT", V::uint32(2)},
                       {"FG_YOFFSET", V::uint32(1)},
                       {"FG_LUT_CUSTOM_FILE", V::text(scratchDirectory() + "/colour.lut")}},
                      own);
}

// Tirsk: Sablon's cases without the Bayer pattern, gains and colour tables,
// with one gray table of 12 bits and the output format and bit alignment
// written to the design.
std::vector<FaultCase> tirskCases(const AppletUnderTest& applet) {
  using V = ExportValue;
  std::vector<FaultCase> cases =
      derivedCases(applet, sablonCases(applet),
                   {"FG_LUT_VALUE_RED", "FG_LUT_VALUE_GREEN", "FG_LUT_VALUE_BLUE", "FG_BAYERINIT",
                    "FG_SCALINGFACTOR_GREEN", "FG_SCALINGFACTOR_RED", "FG_SCALINGFACTOR_BLUE"},
                   {{"FG_FORMAT", V::uint32(1)}, {"FG_LUT_CUSTOM_FILE", V::text(scratchDirectory() + "/falling.lut")}},
                   {{"FG_LUT_VALUE", 300001, V::entry(4000, 4095)}});
  for (FaultCase& c : cases) {
    if (c.name == "FG_FORMAT" || c.name == "FG_BITALIGNMENT") {
      c.noHardwareCall = nullptr;
    }
  }
  return cases;
}

std::vector<FaultCase> faultCases() {
  std::vector<FaultCase> cases = ostrelCases();
  const std::vector<FaultCase> pellam = pellamCases(applets[4]);
  cases.insert(cases.end(), pellam.begin(), pellam.end());
  for (const std::vector<FaultCase>& more :
       {quiranCases(applets[5]), rostevCases(applets[6]), sablonCases(applets[7]), tirskCases(applets[8])}) {
    cases.insert(cases.end(), more.begin(), more.end());
  }
  for (const auto& [applet, format] :
       {std::pair{applets[1], 3u}, std::pair{applets[2], 1u}, std::pair{applets[3], 2u}}) {
    const std::vector<FaultCase> more = lineScanCases(applet, format);
    cases.insert(cases.end(), more.begin(), more.end());
  }
  return cases;
}

// A rule that fails exactly that call: same function, name, DMA index or
// register address, counted among the set's calls that match as well.
VelmsimFailure ruleFor(const std::vector<VelmsimCall>& calls, std::size_t failing) {
  const VelmsimCall& target = calls[failing];
  const bool registerCall =
      target.function == VELMSIM_FN_WRITE_BOARD_REGISTER || target.function == VELMSIM_FN_READ_BOARD_REGISTER;
  const auto matches = [&](const VelmsimCall& c) {
    return c.function == target.function && std::string(c.name) == target.name &&
           (registerCall ? c.address == target.address : c.dma == target.dma);
  };
  std::uint32_t nth = 1;
  for (std::size_t i = 0; i < failing; ++i) {
    nth += matches(calls[i]) ? 1 : 0;
  }
  VelmsimFailure rule{};
  rule.function = target.function;
  rule.name = target.name[0] != '\0' ? target.name : nullptr;
  rule.match = registerCall ? VELMSIM_MATCH_ADDRESS : VELMSIM_MATCH_DMA;
  rule.address = target.address;
  rule.dma = target.dma;
  rule.nth = nth;
  rule.times = 1;
  rule.status = injectedStatus;
  return rule;
}

// What the board holds in each design parameter and register that a set
// writes: the stand-ins' status and value of each, in the set's order.
struct BoardCell {
  std::int32_t status;
  std::uint64_t value;
  double realValue;
  bool operator==(const BoardCell&) const = default;
};

std::vector<BoardCell> boardCells(AppletSession& session, const std::vector<VelmsimCall>& calls) {
  std::vector<BoardCell> cells;
  for (const VelmsimCall& c : calls) {
    BoardCell cell{0, 0, 0.0};
    if (c.function == VELMSIM_FN_WRITE_BOARD_REGISTER) {
      cell.status = velmsim_registerValue(session.board(), c.address, &cell.value);
    } else if (c.function == VELMSIM_FN_SET_PARAMETER_WITH_TYPE || c.function == VELMSIM_FN_SET_PARAMETER) {
      cell.status = velmsim_designValue(session.board(), c.name, c.dma, &cell.value, &cell.realValue);
    } else {
      continue;
    }
    cells.push_back(cell);
  }
  return cells;
}

std::string describe(const VelmsimCall& call) {
  return "call of function " + std::to_string(call.function) + " on '" + call.name + "' dma " +
         std::to_string(call.dma) + " address " + std::to_string(call.address);
}

class InjectedFault : public ::testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override { velmsim_reset(); }

  // The case's applet started, with the case's earlier sets made.
  std::unique_ptr<AppletSession> prepared() {
    auto session = std::make_unique<AppletSession>(GetParam().path, 0);
    EXPECT_EQ(session->startError(), FGE_OK);
    for (const Step& step : GetParam().before) {
      EXPECT_EQ(setValue(*session, step.id, step.value, 0), FGE_OK) << "earlier set of " << step.id;
    }
    return session;
  }
};

TEST_P(InjectedFault, EachFailingCallGivesItsStatusKeepsTheValueAndTheNextSetSucceeds) {
  const FaultCase& c = GetParam();
  std::vector<VelmsimCall> calls;
  ReadBack accepted;
  {
    const auto session = prepared();
    velmsim_clearLog();
    ASSERT_EQ(setValue(*session, c.id, c.value, 0), FGE_OK);
    for (std::uint32_t i = 0; i < callCount(); ++i) {
      if (isHardwareCall(call(i))) {
        calls.push_back(call(i));
      }
    }
    accepted = getValue(*session, c.id, c.value, 0);
    ASSERT_EQ(accepted.status, FGE_OK);
  }
  // A set without a hardware call has nothing to fail: its case says so
  // rather than pass with no fault injected.
  if (c.noHardwareCall != nullptr) {
    EXPECT_TRUE(calls.empty()) << c.applet << " " << c.name << " makes hardware calls";
    return;
  }
  ASSERT_FALSE(calls.empty()) << c.applet << " " << c.name << " makes no hardware call; its case must say why";
  for (std::size_t k = 0; k < calls.size(); ++k) {
    SCOPED_TRACE(c.applet + " port 0 " + c.name + ": " + describe(calls[k]));
    const auto session = prepared();
    const ReadBack before = getValue(*session, c.id, c.value, 0);
    ASSERT_EQ(before.status, FGE_OK);
    const std::vector<BoardCell> boardBefore = boardCells(*session, calls);
    const VelmsimFailure rule = ruleFor(calls, k);
    ASSERT_EQ(velmsim_failCall(&rule), 0);
    EXPECT_EQ(setValue(*session, c.id, c.value, 0), injectedStatus);
    EXPECT_EQ(session->lastError(), injectedStatus);
    EXPECT_EQ(getValue(*session, c.id, c.value, 0), before);
    if (c.earlierWritesStay == nullptr) {
      EXPECT_EQ(boardCells(*session, calls), boardBefore) << "the board does not hold what the object reads";
    }
    velmsim_clearFailures();
    EXPECT_EQ(setValue(*session, c.id, c.value, 0), FGE_OK);
    EXPECT_EQ(getValue(*session, c.id, c.value, 0), accepted);
  }
}

INSTANTIATE_TEST_SUITE_P(WritableParameters, InjectedFault, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return info.param.applet + "_" + info.param.name;
                         });

void collectWritable(const ParameterNode* category, std::vector<const ParameterNode*>& writable) {
  for (std::int32_t i = 0; i < category->category.childCount; ++i) {
    const ParameterNode* child = category->category.children[i];
    if (child->type == PARAM_NODE_CATEGORY) {
      collectWritable(child, writable);
    } else if ((child->access & PARAM_ACCESS_WRITE) != 0) {
      writable.push_back(child);
    }
  }
}

// The table above names every parameter that an applet's tree of port 0
// shows as writable, and nothing else.
TEST(InjectedFaultCoverage, EveryWritableNodeOfEveryAppletHasACase) {
  for (const AppletUnderTest& applet : applets) {
    velmsim_reset();
    std::set<std::int32_t> covered;
    for (const FaultCase& c : faultCases()) {
      if (c.applet == applet.name) {
        covered.insert(c.id);
      }
    }
    AppletSession session(applet.path, 1);
    ASSERT_EQ(session.startError(), FGE_OK) << applet.name;
    std::vector<const ParameterNode*> writable;
    for (const ParameterNode* root = session.exports().getParameterInfo(session.handle(), 0); root != nullptr;
         root = root->next) {
      collectWritable(root, writable);
    }
    std::set<std::int32_t> published;
    for (const ParameterNode* node : writable) {
      published.insert(node->id);
      EXPECT_EQ(covered.count(node->id), 1u) << applet.name << " " << node->name;
    }
    for (const std::int32_t id : covered) {
      EXPECT_EQ(published.count(id), 1u) << applet.name << " id " << id << " is not writable";
    }
  }
  velmsim_reset();
}

// --- Start-up against a failing board -------------------------------------------------------

// The hardware calls the stand-ins logged since the last clear, with their
// names kept in `names`: the log's own texts go with the next reset.
std::vector<VelmsimCall> hardwareCallsLogged(std::deque<std::string>& names) {
  std::vector<VelmsimCall> calls;
  for (std::uint32_t i = 0; i < callCount(); ++i) {
    if (isHardwareCall(call(i))) {
      calls.push_back(call(i));
      calls.back().name = names.emplace_back(call(i).name).c_str();
    }
  }
  return calls;
}

// A line of the log that names a failed start-up write, taken apart.
struct FailedWriteLine {
  std::string applet;
  std::string name;
  std::int32_t port = -1;
  std::int32_t status = 0;
};

std::optional<FailedWriteLine> failedWriteLine(const std::string& line) {
  static const std::regex form(R"(norvaneIV::Error >> (\w+) start-up write failed >> (\S+) port (\d) >> (-?\d+);)");
  std::smatch parts;
  if (!std::regex_match(line, parts, form)) {
    return std::nullopt;
  }
  return FailedWriteLine{parts[1], parts[2], std::stoi(parts[3]), std::stoi(parts[4])};
}

class InjectedStartUpFault : public ::testing::TestWithParam<AppletUnderTest> {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override { velmsim_reset(); }
};

// Every hardware call of a start-up with the defaults, on a fresh board,
// made to fail once: the host still gets the object with error 0, its last
// error is the call's status, and the log has one line for it, naming the
// call's port and what was not written: the register or design parameter
// itself for the trigger outputs' preparation and the register clears, the
// parameter whose start value it was for the defaults. Every port's defaults
// name the same parameters in the same order.
TEST_P(InjectedStartUpFault, EachFailingCallIsTheLastErrorAndALineOfTheLog) {
  const AppletUnderTest& applet = GetParam();
  const StartUpLog log;
  std::deque<std::string> names;
  std::size_t preparation = 0;
  {
    const AppletSession withoutDefaults(applet.path, 1);
    preparation = hardwareCallsLogged(names).size();
  }
  velmsim_reset();
  std::vector<VelmsimCall> calls;
  {
    AppletSession clean(applet.path, 0);
    ASSERT_EQ(clean.startError(), FGE_OK);
    EXPECT_EQ(clean.lastError(), FGE_OK);
    calls = hardwareCallsLogged(names);
  }
  EXPECT_FALSE(log.exists()) << "a start-up that the board follows writes no log";
  ASSERT_GT(calls.size(), preparation);
  // The defaults open with the register clears.
  std::size_t clears = preparation;
  while (clears < calls.size() && calls[clears].function == VELMSIM_FN_WRITE_BOARD_REGISTER) {
    ++clears;
  }

  std::vector<std::vector<std::string>> defaultsNamed(4);
  for (std::size_t k = 0; k < calls.size(); ++k) {
    SCOPED_TRACE(std::string(applet.name) + " start-up call " + std::to_string(k) + ": " + describe(calls[k]));
    velmsim_reset();
    log.remove();
    const VelmsimFailure rule = ruleFor(calls, k);
    ASSERT_EQ(velmsim_failCall(&rule), 0);
    AppletSession session(applet.path, 0);
    ASSERT_NE(session.object(), nullptr);
    EXPECT_EQ(session.startError(), FGE_OK);
    EXPECT_EQ(session.lastError(), injectedStatus);
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << log.text();
    const std::optional<FailedWriteLine> line = failedWriteLine(lines[0]);
    ASSERT_TRUE(line.has_value()) << lines[0];
    EXPECT_EQ(line->applet, applet.name);
    EXPECT_EQ(line->status, injectedStatus);
    const std::int32_t port = portOfCall(calls[k]);
    EXPECT_EQ(line->port, port);
    if (k < clears) {
      EXPECT_EQ(line->name, calls[k].name);
      continue;
    }
    EXPECT_TRUE(line->name.starts_with("FG_")) << line->name;
    EXPECT_GT(session.exports().getParameterIdByName(session.handle(), line->name.c_str()), 0) << line->name;
    if (port >= 0 && port < 4) {
      std::vector<std::string>& named = defaultsNamed[static_cast<std::size_t>(port)];
      if (named.empty() || named.back() != line->name) {
        named.push_back(line->name);
      }
    }
  }
  ASSERT_FALSE(defaultsNamed[0].empty());
  for (std::size_t port = 1; port < defaultsNamed.size(); ++port) {
    if (!defaultsNamed[port].empty()) {
      EXPECT_EQ(defaultsNamed[port], defaultsNamed[0]) << "port " << port;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryApplet, InjectedStartUpFault, ::testing::ValuesIn(applets),
                         [](const ::testing::TestParamInfo<AppletUnderTest>& info) { return info.param.name; });

// Failures picked by hand: which calls fail (each rule a function, a name,
// the DMA index and which of its matching calls), the start-up's flags, and
// the log's lines and last error written out.
struct FailingCall {
  std::int32_t function;
  const char* name;
  std::uint32_t dma;
  std::uint32_t nth;
  std::int32_t status;
  std::uint32_t times = 1;
  bool everyDma = false;
};

struct StartUpFailureCase {
  const char* what;
  const char* applet;
  const char* path;
  std::uint32_t flags;
  std::vector<FailingCall> failing;
  std::int32_t lastError;
  std::vector<std::string> lines;
};

void PrintTo(const StartUpFailureCase& c, std::ostream* out) { *out << c.applet << " " << c.what; }

const char* const ostrelClearQueue3 = "Device1_Process4_Trigger_TriggerCam3_Generators_ClearQueuePulse_Mode";

const StartUpFailureCase startUpFailureCases[] = {
    {"FG_TIMEOUT of port 1",
     "Ostrel",
     OSTREL_PATH,
     0,
     {{VELMSIM_FN_SET_PARAMETER_WITH_TYPE, "FG_TIMEOUT", 1, 1, -4711}},
     -4711,
     {"norvaneIV::Error >> Ostrel start-up write failed >> FG_TIMEOUT port 1 >> -4711;"}},
    {"the clear of CamGenHeight2",
     "Ostrel",
     OSTREL_PATH,
     0,
     {{VELMSIM_FN_WRITE_BOARD_REGISTER, "CamGenHeight2", 0, 1, -3}},
     -3,
     {"norvaneIV::Error >> Ostrel start-up write failed >> CamGenHeight2 port 2 >> -3;"}},
    {"the x offset of port 2",
     "Ostrel",
     OSTREL_PATH,
     0,
     {{VELMSIM_FN_SET_PARAMETER_WITH_TYPE, "Device1_Process2_Buffer_XOffset", 2, 1, -2070}},
     -2070,
     {"norvaneIV::Error >> Ostrel start-up write failed >> FG_XOFFSET port 2 >> -2070;"}},
    {"a read of the frame rate's set on port 0",
     "Ostrel",
     OSTREL_PATH,
     0,
     {{VELMSIM_FN_GET_PARAMETER_WITH_TYPE,
       "Device1_Process4_Trigger_TriggerCam0_PulseFormGenerators_PulseFormGenerator0_Delay_Delay", 0, 1, -4711}},
     -4711,
     {"norvaneIV::Error >> Ostrel start-up write failed >> FG_TRIGGER_FRAMESPERSECOND port 0 >> -4711;"}},
    {"the queue's clear in port 3's outputs, without the defaults",
     "Ostrel",
     OSTREL_PATH,
     1,
     {{VELMSIM_FN_SET_PARAMETER_WITH_TYPE, ostrelClearQueue3, 3, 1, -4711}},
     -4711,
     {std::string("norvaneIV::Error >> Ostrel start-up write failed >> ") + ostrelClearQueue3 + " port 3 >> -4711;"}},
    {"FG_TIMEOUT of every port: one line each",
     "Ostrel",
     OSTREL_PATH,
     0,
     {{VELMSIM_FN_SET_PARAMETER_WITH_TYPE, "FG_TIMEOUT", 0, 1, -4711, VELMSIM_ALWAYS, true}},
     -4711,
     {"norvaneIV::Error >> Ostrel start-up write failed >> FG_TIMEOUT port 0 >> -4711;",
      "norvaneIV::Error >> Ostrel start-up write failed >> FG_TIMEOUT port 1 >> -4711;",
      "norvaneIV::Error >> Ostrel start-up write failed >> FG_TIMEOUT port 2 >> -4711;",
      "norvaneIV::Error >> Ostrel start-up write failed >> FG_TIMEOUT port 3 >> -4711;"}},
    {"two failures: the first one's status is the last error",
     "Ostrel",
     OSTREL_PATH,
     0,
     {{VELMSIM_FN_SET_PARAMETER_WITH_TYPE, "Device1_Process3_Buffer_XLength", 3, 1, -2},
      {VELMSIM_FN_SET_PARAMETER_WITH_TYPE, "FG_TIMEOUT", 1, 1, -1}},
     -1,
     {"norvaneIV::Error >> Ostrel start-up write failed >> FG_TIMEOUT port 1 >> -1;",
      "norvaneIV::Error >> Ostrel start-up write failed >> FG_WIDTH port 3 >> -2;"}},
    {"FG_TIMEOUT of port 1, untyped",
     "Sablon",
     SABLON_PATH,
     0,
     {{VELMSIM_FN_SET_PARAMETER, "FG_TIMEOUT", 1, 1, -4711}},
     -4711,
     {"norvaneIV::Error >> Sablon start-up write failed >> FG_TIMEOUT port 1 >> -4711;"}},
    {"the Bayer pattern of port 0",
     "Pellam",
     PELLAM_PATH,
     0,
     {{VELMSIM_FN_SET_PARAMETER_WITH_TYPE, "Device1_Process0_Bayerfilter_BayerInit", 0, 1, -4711}},
     -4711,
     {"norvaneIV::Error >> Pellam start-up write failed >> FG_BAYERINIT port 0 >> -4711;"}},
    {"the simulator's roll of port 3",
     "Wendal",
     WENDAL_PATH,
     0,
     {{VELMSIM_FN_WRITE_BOARD_REGISTER, "CamGenRoll3", 0, 2, -4711}},
     -4711,
     {"norvaneIV::Error >> Wendal start-up write failed >> FG_GEN_ROLL port 3 >> -4711;"}},
};

class StartUpFailure : public ::testing::TestWithParam<StartUpFailureCase> {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override { velmsim_reset(); }
};

TEST_P(StartUpFailure, TheLogNamesEachFailedWriteAndTheFirstStatusIsTheLastError) {
  const StartUpFailureCase& c = GetParam();
  const StartUpLog log;
  for (const FailingCall& failing : c.failing) {
    VelmsimFailure rule{};
    rule.function = failing.function;
    rule.name = failing.name;
    rule.dma = failing.dma;
    rule.match = failing.function == VELMSIM_FN_WRITE_BOARD_REGISTER || failing.everyDma ? 0u : VELMSIM_MATCH_DMA;
    rule.nth = failing.nth;
    rule.times = failing.times;
    rule.status = failing.status;
    ASSERT_EQ(velmsim_failCall(&rule), 0);
  }
  AppletSession session(c.path, c.flags);
  ASSERT_NE(session.object(), nullptr);
  EXPECT_EQ(session.startError(), FGE_OK);
  EXPECT_EQ(session.lastError(), c.lastError);
  EXPECT_EQ(log.lines(), c.lines);
  EXPECT_TRUE(log.text().starts_with(std::string(73, '-') + "\n")) << "the banner opens the log";
  // The next request sets the last error anew.
  std::uint32_t width = 0;
  EXPECT_EQ(session.exports().getParameterWithType(session.handle(), 100, &width, 0, PARAM_TYPE_UINT32), FGE_OK);
  EXPECT_EQ(session.lastError(), FGE_OK);
}

INSTANTIATE_TEST_SUITE_P(ByHand, StartUpFailure, ::testing::ValuesIn(startUpFailureCases),
                         [](const ::testing::TestParamInfo<StartUpFailureCase>& info) {
                           std::string name = std::string(info.param.applet) + "_";
                           for (const char* c = info.param.what; *c != '\0'; ++c) {
                             const bool letter = std::isalnum(static_cast<unsigned char>(*c)) != 0;
                             if (letter || name.back() != '_') {
                               name += letter ? *c : '_';
                             }
                           }
                           return name;
                         });

}  // namespace
}  // namespace velm::test
