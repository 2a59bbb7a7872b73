// Rostev: Quiran's layer for four GigE Vision grayscale area-scan ports, with
// 16-bit gray output, the wider region and one median box a port. Its
// expected data is Quiran's with the rows that set Rostev apart replaced by
// name; what stays is Quiran's as written out in Quiran's profile.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/applet/AppletSessionSupport.h"
#include "tests/suites/LutProfile.h"
#include "tests/suites/Profiles.h"
#include "tests/suites/TriggerProfile.h"
#include "tests/support/GoldenFiles.h"
#include "velm/errors.h"

namespace velm::test {
namespace {

constexpr std::int32_t absent = FGE_BAD_ARGUMENT;

// The row of `rows` that `matches` picks, replaced by `row`; a row that is
// not there is a fault of this profile, not of the applet.
template <typename Row, typename Match>
void replaceRow(std::vector<Row>& rows, Match matches, Row row, const std::string& what) {
  const auto found = std::find_if(rows.begin(), rows.end(), matches);
  if (found == rows.end()) {
    throw std::logic_error("Quiran's profile has no row " + what + " for Rostev to replace");
  }
  *found = std::move(row);
}

template <typename Row, typename Match>
void removeRows(std::vector<Row>& rows, Match matches) {
  rows.erase(std::remove_if(rows.begin(), rows.end(), matches), rows.end());
}

void replaceValue(std::vector<ExpectedValue>& rows, ExpectedValue row) {
  const std::string name = row.name;
  replaceRow(
      rows, [&](const ExpectedValue& r) { return r.name == name; }, std::move(row), name);
}

void replaceLimit(std::vector<ExpectedLimit>& rows, ExpectedLimit row) {
  const std::string name = row.name;
  const Side side = row.side;
  replaceRow(
      rows, [&](const ExpectedLimit& r) { return r.name == name && r.side == side; }, std::move(row), name);
}

void replaceText(std::vector<InfoText>& rows, InfoText row) {
  const std::int32_t key = row.key;
  replaceRow(
      rows, [&](const InfoText& r) { return r.key == key; }, std::move(row), "Info " + std::to_string(key));
}

void replaceStatus(std::vector<InfoStatus>& rows, InfoStatus row) {
  const InfoStatus at = row;
  replaceRow(
      rows, [&](const InfoStatus& r) { return r.key == at.key && r.index == at.index && r.sub == at.sub; },
      std::move(row), "Info " + std::to_string(at.key));
}

void replaceSymbol(std::vector<SymbolValue>& rows, SymbolValue row) {
  const std::string symbol = row.symbol;
  replaceRow(
      rows, [&](const SymbolValue& r) { return r.symbol == symbol; }, std::move(row), symbol);
}

void replaceBoardValue(std::vector<BoardValue>& rows, const std::string& quiranName, BoardValue row) {
  replaceRow(
      rows, [&](const BoardValue& r) { return r.designName == quiranName; }, std::move(row), quiranName);
}

bool isMedianBox(const std::string& designName) { return designName.find("_MedianBox") != std::string::npos; }

AppletProfile makeRostev() {
  AppletProfile p = quiranProfile();
  p.name = "Rostev";
  p.path = ROSTEV_PATH;

  // Quiran's design names with the one box a port in place of the three:
  // the names after them come 8 earlier.
  p.designLookupCount = 242;
  removeRows(p.designLookups, [](const auto& lookup) { return isMedianBox(lookup.second); });
  for (auto& [position, name] : p.designLookups) {
    if (position > 86) {
      position -= 8;
    }
  }
  p.designLookups.insert(p.designLookups.end(), {{75, "Device1_Process0_MedianOff_Value"},
                                                 {77, "Device1_Process2_MedianOff_Value"},
                                                 {78, "Device1_Process3_MedianOff_Value"}});

  replaceText(p.infoTexts, {0x1050, "Rostev"});
  replaceText(p.infoTexts, {0x413, "a8e71c87-5e51-44fe-b6d2-3a85b205bb09"});
  replaceText(p.infoTexts, {0x1000,
                            "Ravenset with 16 bit image processing and median noise filter for four GigE Vision "
                            "grayscale area scan cameras."});
  replaceText(p.infoTexts,
              {0x1020, "class=standard,family=legacy,type=quad,sensortype=area,color=gray,interface=gige,lag=1"});
  replaceText(p.infoTexts, {0x1070, "3.0.2.2.20170412.021838"});
  replaceStatus(p.infoStatuses, {0x350, 0, 0, 0});
  replaceStatus(p.infoStatuses, {0x1260, 0, 0, 3});
  replaceStatus(p.infoStatuses, {0x1260, 3, 0, 3});
  // The 45 symbols: the gray formats and the one gray output in place of
  // the colour ones.
  for (const char* colour : {"RGB8_PACKED", "BGR8_PACKED", "RGBA8_PACKED", "BGRA8_PACKED", "FG_COL24"}) {
    replaceSymbol(p.symbols, {colour, absent});
  }
  replaceSymbol(p.symbols, {"MONO8", 0});
  p.symbols.insert(p.symbols.end(), {{"MONO8_SIGNED", 1},
                                     {"MONO10", 2},
                                     {"MONO10_PACKED", 3},
                                     {"MONO12", 4},
                                     {"MONO12_PACKED", 5},
                                     {"MONO14", 7},
                                     {"MONO16", 6},
                                     {"FG_GRAY16", 1},
                                     {"mono8", absent}});

  // Quiran's calls with the one box a port in place of the three.
  p.defaultsLog = [] {
    std::vector<std::string> lines;
    for (std::string line : quiranProfile().defaultsLog()) {
      if (const std::size_t at = line.find("_MedianBoxR_MedianOff_Value"); at != std::string::npos) {
        lines.push_back(line.replace(at, std::string("_MedianBoxR").size(), ""));
      } else if (!isMedianBox(line)) {
        lines.push_back(line);
      }
    }
    return lines;
  };
  replaceValue(p.startValues, {"FG_FORMAT", 700, 1});
  replaceLimit(p.startLimits, {"FG_WIDTH", 100, Side::maximum, 8192});
  replaceLimit(p.startLimits, {"FG_XOFFSET", 300, Side::maximum, 7160});
  replaceValue(p.valuesWithoutDefaults, {"FG_FORMAT", 700, 1});
  replaceValue(p.valuesWithoutDefaults, {"FG_PIXELDEPTH", 4000, 16});

  p.defaultsFile = goldenFile("quiran/Rostev-defaults.mcf");
  replaceBoardValue(p.changedBoard, "Device1_Process2_MedianBoxG_MedianOff_Value",
                    {"Device1_Process2_MedianOff_Value", 2, 0});
  replaceBoardValue(p.changedBoard, "Device1_Process1_MedianBoxG_MedianOff_Value",
                    {"Device1_Process1_MedianOff_Value", 1, 1});

  // The region is Ostrel's, 8192 wide with offsets up to 8184.
  p.regionSequences = ostrelProfile().regionSequences;
  p.regionSequences.push_back({"formats",
                               1,
                               {},
                               {{"FG_FORMAT", 700, 1, FGE_OK},
                                {"FG_FORMAT", 700, 2, FGE_OUT_OF_RANGE},
                                {"FG_FORMAT", 700, 3, FGE_OUT_OF_RANGE},
                                {"FG_GBE_CAMTYPE", 11011, 7, FGE_OK},
                                {"FG_GBE_CAMTYPE", 11011, 8, FGE_OUT_OF_RANGE}},
                               {processWrite(1, "Cam_PixelFormat", 7)},
                               {{1, "FG_FORMAT", 700, 1}, {1, "FG_GBE_CAMTYPE", 11011, 7}}});

  // The simulator's lines count bytes of the gray formats: width 1024 with
  // a gap of 4. Quiran's other sequences run on MONO8, which counts as
  // Quiran's pixels do.
  removeRows(p.simulatorSequences, [](const SetSequence& s) { return s.what.starts_with("simulator lines of "); });
  struct LineBytes {
    const char* format;
    std::uint32_t cameraType;
    std::uint64_t widthBytes;
    std::uint64_t lineBytes;
  };
  const LineBytes grayFormats[] = {{"MONO8", 0, 1024, 1028},         {"MONO8_SIGNED", 1, 1024, 1028},
                                   {"MONO10_PACKED", 3, 1536, 1542}, {"MONO12_PACKED", 5, 1536, 1542},
                                   {"MONO10", 2, 2048, 2056},        {"MONO12", 4, 2048, 2056},
                                   {"MONO16", 6, 2048, 2056},        {"MONO14, unpacked like MONO16", 7, 2048, 2056}};
  for (const LineBytes& c : grayFormats) {
    p.simulatorSequences.push_back({std::string("simulator lines of ") + c.format,
                                    3,
                                    {{11011, c.cameraType}},
                                    {{"FG_GEN_WIDTH", 30102, 1024, FGE_OK}},
                                    {"register CamGenWidth3 := " + std::to_string(c.widthBytes),
                                     "register CamGenLineWidth3 := " + std::to_string(c.lineBytes)},
                                    {{3, "FG_GEN_LINE_WIDTH", 30103, 1028}}});
  }

  p.hapFile = "Rostev.hap";
  p.trigger = &ostrelTrigger();  // Ostrel's trigger system
  p.median = &rostevMedian();
  return p;
}

}  // namespace

const AppletProfile& rostevProfile() {
  static const AppletProfile profile = makeRostev();
  return profile;
}

}  // namespace velm::test
