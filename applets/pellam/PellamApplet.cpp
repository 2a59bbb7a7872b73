// What makes this library the Pellam applet: its name, its framework
// revision, its embedded image, its applet object (the kit's applet over
// Pellam's description) and its Info.

#include "applets/common/AppletLibrary.h"
#include "applets/common/PngImage.h"
#include "applets/family/areascan/AreaScanEvents.h"
#include "applets/family/areascan/AreaScanNames.h"
#include "applets/family/areascan/AreaScanRows.h"
#include "applets/family/areascan/AreaScanTrigger.h"
#include "applets/pellam/PellamHardwareNames.h"
#include "applets/pellam/PellamParameters.h"
#include "applets/pellam/PellamTables.h"

namespace velm {

namespace pellam {

namespace {

// The registers, the trigger system and its event aliases are the area-scan
// family's.
constexpr kit::AppletData data{
    .portCount = portCount,
    .hapFile = "Pellam.hap",
    .designNames = designNameList,
    .registerNames = areascan::registerNameList,
    .registerStarts = kit::cameraSimulatorShadowStarts,
    .pixelSizes = kit::monoPixelSizes,
    .fillLevel = kit::FillLevelSource::buffer,
    .trigger = &areascan::triggerSystem,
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

// A rounded dark square holding a two-by-two Bayer cell: green and red over
// blue and green.
constexpr kit::Rgba iconPixel(std::size_t x, std::size_t y) {
  const int dx = kit::iconCoordinate(x);
  const int dy = kit::iconCoordinate(y);
  if (kit::outsideRoundedSquare(dx, dy, 22, 8)) {
    return {0, 0, 0, 0};
  }
  if (x < 6 || y < 6 || x > 25 || y > 25 || x == 15 || x == 16 || y == 15 || y == 16) {
    return {36, 32, 44, 255};
  }
  const bool left = x < 16;
  const bool top = y < 16;
  if (left == top) {
    return {64, static_cast<std::uint8_t>(170 + 2 * y), 96, 255};
  }
  return top ? kit::Rgba{static_cast<std::uint8_t>(196 + 2 * x), 64, 56, 255}
             : kit::Rgba{56, 88, static_cast<std::uint8_t>(200 + 2 * x), 255};
}

constexpr std::int32_t perDmaCodes[] = {8, 8, 8, 8};

// The framework revision is the family's.
constexpr kit::AppletLibrary<Layer> library{
    .identity =
        {
            .name = "Pellam",
            .guid = "ae0af530-89ec-4613-a042-f71e12b693ec",
            .description =
                "Ravenset Applet with 8 bit image processing (per color component) and white balancing for four "
                "GigE Vision Bayer area scan cameras.",
            .category = "Ravenset:Area",
            .tags = "class=standard,family=legacy,type=quad,sensortype=area,color=bayer,interface=gige,lag=1",
            .buildVersion = "3.0.2.2.20170412.021626",
            .key350 = 0,
            .keyB00 = 1,
        },
    .infoKeys = kit::fourPortInfoKeys,
    .revision = areascan::revision,
    .description = description,
    .perDmaCodes = perDmaCodes,
    .iconPixel = iconPixel,
    .enumTables = enumTables,
};

}  // namespace

}  // namespace pellam

const AppletDefinition& appletDefinition() { return kit::libraryDefinition<pellam::Layer, pellam::library>(); }

}  // namespace velm
