// What makes this library the Ostrel applet: its name, its framework
// revision, its applet object (the kit's applet over Ostrel's description)
// and its Info: identity texts, icon, DMA facts and the enum symbols.

#include "applets/common/AppletLibrary.h"
#include "applets/common/PngImage.h"
#include "applets/family/areascan/AreaScanEvents.h"
#include "applets/family/areascan/AreaScanNames.h"
#include "applets/family/areascan/AreaScanTrigger.h"
#include "applets/ostrel/OstrelEnums.h"
#include "applets/ostrel/OstrelHardwareNames.h"
#include "applets/ostrel/OstrelParameterValues.h"
#include "applets/ostrel/OstrelParameters.h"
#include "applets/ostrel/OstrelTree.h"

namespace velm {

namespace ostrel {

namespace {

// The registers, the trigger system and its event aliases are the area-scan
// family's.
constexpr kit::AppletData data{
    .portCount = portCount,
    .hapFile = "Ostrel.hap",
    .designNames = designNameList,
    .registerNames = areascan::registerNameList,
    .registerStarts = kit::cameraSimulatorShadowStarts,
    .pixelSizes = kit::monoPixelSizes,
    .fillLevel = kit::FillLevelSource::buffer,
    .trigger = &areascan::triggerSystem,
    .lut = &lutDescription,
};

constexpr kit::AppletDescription<Layer> description{
    .data = data,
    .rows = parameterRows,
    .limitRules = limits::rules,
    .registry = parameterTable,
    .eventSchedule = areascan::eventSchedule,
    .tree = tree::definition,
    .configKeys = configKeys,
    .defaults = defaultRows,
    .initTriggerOutputs = &kit::initTriggerOutputs<Layer>,
};

// A rounded dark-teal square with a light ring: the "O" of the name. Worked
// in doubled coordinates so that the centre lies on whole numbers.
constexpr kit::Rgba iconPixel(std::size_t x, std::size_t y) {
  const int dx = kit::iconCoordinate(x);
  const int dy = kit::iconCoordinate(y);
  if (kit::outsideRoundedSquare(dx, dy, 20, 10)) {
    return {0, 0, 0, 0};
  }
  const int radius2 = dx * dx + dy * dy;
  if (radius2 >= 14 * 14 && radius2 <= 22 * 22) {
    return {236, 244, 240, 255};
  }
  return {24, static_cast<std::uint8_t>(70 + 3 * y), static_cast<std::uint8_t>(96 + 2 * x), 255};
}

constexpr std::int32_t perDmaCodes[] = {2, 2, 2, 2};

constexpr kit::AppletLibrary<Layer> library{
    .identity =
        {
            .name = "Ostrel",
            .guid = "0dd33231-3bcb-4cd1-bcb7-708cabb4c94e",
            .description = "Ravenset Applet with 8 bit image processing, median noise filter and lookup table for four "
                           "GigE Vision grayscale area scan cameras.",
            .category = "Ravenset:Area",
            .tags = "class=standard,family=legacy,type=quad,sensortype=area,color=gray,interface=gige,lag=1",
            .buildVersion = "3.0.2.2.20170412.022056",
            .key350 = 0,
            .keyB00 = 1,
        },
    .infoKeys = kit::fourPortInfoKeys,
    .revision = revision,
    .description = description,
    .perDmaCodes = perDmaCodes,
    .iconPixel = iconPixel,
    .enumTables = enumTables,
};

}  // namespace

}  // namespace ostrel

const AppletDefinition& appletDefinition() { return kit::libraryDefinition<ostrel::Layer, ostrel::library>(); }

}  // namespace velm
