// What makes this library the Sablon applet: its name, its framework
// revision, its applet object (the kit's applet over Sablon's description)
// and its Info: identity texts, icon, DMA facts and the enum symbols.

#include "applets/common/AppletLibrary.h"
#include "applets/common/PngImage.h"
#include "applets/family/linkaggregation/LinkEvents.h"
#include "applets/family/linkaggregation/LinkNames.h"
#include "applets/family/linkaggregation/LinkTrigger.h"
#include "applets/sablon/SablonEnums.h"
#include "applets/sablon/SablonHardwareNames.h"
#include "applets/sablon/SablonOperations.h"
#include "applets/sablon/SablonParameters.h"
#include "applets/sablon/SablonTree.h"
#include "applets/sablon/SablonValues.h"

namespace velm {

namespace sablon {

namespace {

// The trigger system and its event aliases are the link-aggregation
// family's.
constexpr kit::AppletData data{
    .portCount = portCount,
    .hapFile = "Sablon.hap",
    .designNames = designNameList,
    .registerNames = linkaggregation::registerNameList,
    .fillLevel = kit::FillLevelSource::overflowOrBuffer,
    .trigger = &linkaggregation::triggerSystem,
    .lut = &lutDescription,
};

constexpr kit::AppletDescription<Layer> description{
    .data = data,
    .rows = parameterRows,
    .limitRules = limits::rules,
    .registry = parameterTable,
    .eventSchedule = linkaggregation::eventSchedule,
    .tree = tree::definition,
    .configKeys = configKeys,
    .defaults = defaultRows,
    .initTriggerOutputs = &initTriggerOutputs,
};

// A rounded square in a Bayer mosaic of four colours with a dark "S"-like
// band across: the colour cameras' applet. Worked in doubled coordinates.
constexpr kit::Rgba iconPixel(std::size_t x, std::size_t y) {
  const int dx = kit::iconCoordinate(x);
  const int dy = kit::iconCoordinate(y);
  if (kit::outsideRoundedSquare(dx, dy, 20, 10)) {
    return {0, 0, 0, 0};
  }
  if (dy > -6 && dy < 6) {
    return {40, 34, 52, 255};
  }
  const bool oddX = ((x / 4) & 1) != 0;
  const bool oddY = ((y / 4) & 1) != 0;
  if (oddX == oddY) {
    return {70, 168, 92, 255};
  }
  return oddY ? kit::Rgba{200, 64, 58, 255} : kit::Rgba{58, 96, 196, 255};
}

constexpr std::int32_t perDmaCodes[] = {8, 8};

// The GUID in lower case, as the embedded image names it.
constexpr kit::AppletLibrary<Layer> library{
    .identity =
        {
            .name = "Sablon",
            .guid = "5a3c9e17-2b84-4f6d-a0c1-7d93e4b2f658",
            .description =
                "Ravenset Advanced LAG for compatible link aggregation cameras with high quality extended Bayer "
                "(HQe) demosaicing, 8Bit image processing, white balancing and lookup table for two Gigabit "
                "Ethernet grayscale area scan cameras with Bayer CFA.",
            .category = "Ravenset Advanced:LAG:Area",
            .tags = "class=standard,family=ravenset,type=dual,sensortype=area,color=bayer,interface=gige,lag=2",
            .buildVersion = "2.4.2.2.20161220.051008",
            .key350 = 0,
            .keyB00 = 1,
        },
    .infoKeys = kit::twoPortInfoKeys,
    .revision = revision,
    .description = description,
    .perDmaCodes = perDmaCodes,
    .iconPixel = iconPixel,
    .enumTables = enumTables,
};

}  // namespace

}  // namespace sablon

const AppletDefinition& appletDefinition() { return kit::libraryDefinition<sablon::Layer, sablon::library>(); }

}  // namespace velm
