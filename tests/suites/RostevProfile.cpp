// Rostev: Quiran's layer for four GigE Vision grayscale area-scan ports, with
// 16-bit gray output, the wider region and one median box a port. What it
// shares with Quiran is in Quiran's profile; this holds what sets it apart.

#include "tests/suites/LutProfile.h"
#include "tests/suites/Profiles.h"
#include "tests/suites/TriggerProfile.h"
#include "velm/errors.h"

namespace velm::test {
namespace {

constexpr std::int32_t absent = FGE_BAD_ARGUMENT;

AppletProfile makeRostev() {
  AppletProfile p;
  p.name = "Rostev";
  p.path = ROSTEV_PATH;
  p.portCount = 4;

  p.parameterCount = 82;
  // Quiran's design names with the one box a port in place of the three.
  p.designLookupCount = 242;
  p.designLookups = {{75, "Device1_Process0_MedianOff_Value"},
                     {77, "Device1_Process2_MedianOff_Value"},
                     {78, "Device1_Process3_MedianOff_Value"},
                     {79, "Device1_Process4_Trigger_TriggerCam0_Generators_Generator_MinimumPeriod_Number"}};

  p.infoTexts = {
      {0x1050, "Rostev"},
      {0x413, "a8e71c87-5e51-44fe-b6d2-3a85b205bb09"},
      {0x1000,
       "Ravenset with 16 bit image processing and median noise filter for four GigE Vision grayscale area scan "
       "cameras."},
      {0x1020, "class=standard,family=legacy,type=quad,sensortype=area,color=gray,interface=gige,lag=1"},
      {0x1070, "3.0.2.2.20170412.021838"},
  };
  p.infoStatuses = {{0x350, 0, 0, 0}, {0x1260, 3, 0, 3}, {0x1260, 4, 0, FGE_BAD_ARGUMENT}};
  p.symbols = {{"MONO14", 7},           {"MONO16", 6},           {"FG_GRAY16", 1},
               {"MONO8_SIGNED", 1},     {"ATM_SYNCHRONIZED", 3}, {"NOT_INPUT_BYPASS", 11},
               {"FG_COL24", absent},    {"RGB8_PACKED", absent}};

  // As the file of the start state holds them for every port.
  p.startValues = {{"FG_FORMAT", 700, 1}, {"FG_MEDIAN", 12200, 0}};
  p.valuesWithoutDefaults = {{"FG_FORMAT", 700, 1}};
  p.defaultsFile = std::string(TESTS_SOURCE_DIR) + "/quiran/data/Rostev-defaults.mcf";
  p.defaultsFileFlags = {0};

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
