// Pellam: four GigE Vision Bayer area-scan ports, with the Bayer filter and
// the white balance after the camera simulator, and the trigger.

#include "tests/applet/AppletSessionSupport.h"
#include "tests/suites/Profiles.h"
#include "tests/suites/TriggerProfile.h"
#include "tests/support/GoldenFiles.h"
#include "velm/errors.h"

namespace velm::test {
namespace {

constexpr std::int32_t absent = FGE_BAD_ARGUMENT;

AppletProfile makePellam() {
  AppletProfile p;
  p.name = "Pellam";
  p.path = PELLAM_PATH;
  p.portCount = 4;

  // The 85 parameters: a sample, with the Bayer four after the simulator.
  p.parameterCount = 85;
  p.parameters = {
      {0, "FG_TIMEOUT", 600},
      {15, "FG_GBE_CAMTYPE", 11011},
      {35, "FG_GEN_LINE_WIDTH", 30103},
      {36, "FG_BAYERINIT", 13020},
      {37, "FG_SCALINGFACTOR_BLUE", 13010},
      {38, "FG_SCALINGFACTOR_GREEN", 13030},
      {39, "FG_SCALINGFACTOR_RED", 13000},
      {40, "FG_AREATRIGGERMODE", 300200},
      {46, "FG_DIGIO_INPUT", 14010},
      {74, "FG_CAMERA_ACTION_COMMAND_SOURCE", 200394},
      {84, "FG_DIGIO_OUTPUT", 14020},
  };
  p.unknownNames = {"FG_MEDIAN", "FG_LUT_TYPE", "FG_LUT_VALUE", "FG_PROCESSING_GAIN"};
  // Ostrel's names without the lookup tables and the median switches, with
  // the Bayer filter's and the white balance's after the image buffers.
  p.designLookupCount = 258;
  p.designLookups = {
      {0, "Device1_Process4_Trigger_TriggerCam0_TriggerOutput_Select0_Select_Select"},
      {10, "Device1_Process4_Trigger_TriggerCam0_Generators_ClearDownscale_Mode"},
      {11, "Device1_Process4_Trigger_TriggerCam1_TriggerOutput_Select0_Select_Select"},
      {47, "Device1_Process0_Cam_PixelFormat"},
      {74, "Device1_Process3_Buffer_Overflow"},
      {75, "Device1_Process0_Bayerfilter_BayerInit"},
      {76, "Device1_Process0_White_BayerInit"},
      {77, "Device1_Process1_Bayerfilter_BayerInit"},
      {82, "Device1_Process3_White_BayerInit"},
      {83, "Device1_Process0_White_BlueCoefficient"},
      {87, "Device1_Process0_White_GreenCoefficient"},
      {94, "Device1_Process3_White_RedCoefficient"},
      {95, "Device1_Process4_Trigger_TriggerCam0_Generators_Generator_MinimumPeriod_Number"},
      {257, "Device1_Process4_Trigger_TriggerCam3_OutputEvent_Select_Select"},
  };

  p.rootCategories = {"Miscellaneous", "Camera Simulator", "Output Format", "Bayer Filter", "Trigger", "ROI", "Camera"};
  // The trigger: 8 categories and 3 nodes.
  p.categoryChildCounts = {10, 11, 3, 4, 11, 4, 1};
  // The seven parameters velmsdk5 answers and Ostrel's image processing.
  p.withoutNode = {{601, "FG_APC_STOP_TIMEOUT"}, {3050, "FG_NR_OF_DMAS"},       {3060, "FG_NR_OF_CAMS"},
                   {3070, "FG_NR_OF_PROCESSES"}, {3080, "FG_DMA_PORT"},         {3090, "FG_CAM_PORT"},
                   {5210, "FG_TRANSFER_LEN"},    {12200, "FG_MEDIAN"},          {110017, "FG_LUT_TYPE"},
                   {300001, "FG_LUT_VALUE"},     {300002, "FG_PROCESSING_GAIN"}};
  p.namesInXml = {"FG_BAYERINIT", "FG_SCALINGFACTOR_RED", "FG_AREATRIGGERMODE"};

  p.infoTexts = {
      {0x1050, "Pellam"},
      {0x413, "ae0af530-89ec-4613-a042-f71e12b693ec"},
      {0x1000,
       "Ravenset Applet with 8 bit image processing (per color component) and white balancing for four GigE "
       "Vision Bayer area scan cameras."},
      {0x1010, "Ravenset:Area"},
      {0x1020, "class=standard,family=legacy,type=quad,sensortype=area,color=bayer,interface=gige,lag=1"},
      {0x1060, "3.0.2.2"},
      {0x1070, "3.0.2.2.20170412.021626"},
  };
  p.infoStatuses = {{0x1260, 3, 0, 8},
                    {0x1260, 4, 0, FGE_BAD_ARGUMENT},
                    {0x1230, 2, 0, 2},
                    {0x1230, 2, 1, FGE_BAD_ARGUMENT},
                    {0x350, 0, 0, 0},
                    {0xb00, 0, 0, 1},
                    {0x1300, 0, 0, FGE_NOT_SUPPORTED}};
  p.symbols = {{"FG_COL24", 2},
               {"GreenFollowedByRed", 3},
               {"BlueFollowedByGreen", 1},
               {"ATM_SYNCHRONIZED", 3},
               {"MONO14", 7},
               {"NOT_INPUT_BYPASS", 11},
               {"FG_APPLY", 1},
               {"TRGINSRC_7", 7},
               {"FG_GRAY", absent},
               {"LUT_TYPE_PROCESSING", absent},
               {"greenfollowedbyred", absent}};

  // The 32 register clears, then the 47 rows of port 0 to 3: Ostrel's without
  // the noise filter and the lookup table, with the pattern and the gains
  // after the simulator.
  p.defaultsLog = [] { return linesOf(readWholeFile(goldenFile("pellam/defaults-hardware.log"))); };
  // The defaults write the pattern 2 and neutral gains on every port.
  p.startValues = {{"FG_FORMAT", 700, 2},
                   {"FG_BAYERINIT", 13020, 2},
                   {"FG_SCALINGFACTOR_BLUE", 13010, 0, 1.0, true},
                   {"FG_SCALINGFACTOR_GREEN", 13030, 0, 1.0, true},
                   {"FG_SCALINGFACTOR_RED", 13000, 0, 1.0, true}};
  p.valuesWithoutDefaults = {{"FG_FORMAT", 700, 2},
                             {"FG_BAYERINIT", 13020, 2},
                             {"FG_SCALINGFACTOR_BLUE", 13010, 0, 1.0, true},
                             {"FG_SCALINGFACTOR_GREEN", 13030, 0, 1.0, true},
                             {"FG_SCALINGFACTOR_RED", 13000, 0, 1.0, true},
                             // The shadows plus one.
                             {"FG_GEN_ACTIVE", 30101, 4},
                             {"FG_GEN_PASSIVE", 30100, 30}};

  // 47 keys a port: the pattern and the gains after the simulator, the
  // debounce as the hardware runs it, the digital output last.
  p.defaultsFile = goldenFile("pellam/Pellam-defaults.mcf");
  p.defaultsFileFlags = {0, 1};
  p.savedWithoutDefaults = triggerValuesSavedWithoutDefaults(ostrelTrigger());
  p.changedState = {{2, "FG_BAYERINIT", 13020, 1},
                    {2, "FG_SCALINGFACTOR_RED", 13000, 0, 0.125, true},
                    {3, "FG_SCALINGFACTOR_BLUE", 13010, 0, 3.9990234375, true}};
  p.changedReads = {{2, "FG_BAYERINIT", 13020, 1},
                    {2, "FG_SCALINGFACTOR_RED", 13000, 0, 0.125, true},
                    {3, "FG_SCALINGFACTOR_BLUE", 13010, 0, 3.9990234375, true},
                    {1, "FG_BAYERINIT", 13020, 2}};
  p.changedBoard = {{processName(2, "White_BayerInit"), 2, 1}};

  // The region and the simulator's lines of the gray camera formats are
  // Ostrel's.
  p.regionSequences = ostrelProfile().regionSequences;
  p.simulatorSequences = ostrelProfile().simulatorSequences;

  p.readOnly = {{4000, "FG_PIXELDEPTH"},
                {30101, "FG_GEN_ACTIVE"},
                {3050, "FG_NR_OF_DMAS"},
                {24114, "the description query"},
                {14010, "FG_DIGIO_INPUT"}};
  // Ostrel's noise filter, lookup table and processing curve.
  p.unknownIds = {12200, 110017, 300001, 300000, 110021, 300002};
  p.hapFile = "Pellam.hap";
  p.descriptions = {
      {"FG_BAYERINIT", FGE_OK, "Select the Bayer pattern starting at the top left corner."},
      {"FG_SCALINGFACTOR_BLUE", FGE_OK, "Blue gain of the Bayer white balancing."},
      {"FG_SCALINGFACTOR_GREEN", FGE_OK, "Green gain of the Bayer white balancing."},
      {"FG_SCALINGFACTOR_RED", FGE_OK, "Red gain of the Bayer white balancing."},
      {"FG_GEN_WIDTH", FGE_OK, ""},
      {"FG_MEDIAN", FGE_BAD_ARGUMENT, "FG_MEDIAN"},
  };
  p.trigger = &ostrelTrigger();  // Ostrel's trigger system
  return p;
}

}  // namespace

const AppletProfile& pellamProfile() {
  static const AppletProfile profile = makePellam();
  return profile;
}

}  // namespace velm::test
