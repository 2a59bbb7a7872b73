// What makes this library the Tirsk applet: its name, its framework
// revision, its applet object (the kit's applet over Tirsk's description)
// and its Info: identity texts, icon, DMA facts and the enum symbols. The
// registers, the trigger system and its events are the link-aggregation
// family's.

#include "applets/common/AppletLibrary.h"
#include "applets/common/PngImage.h"
#include "applets/family/linkaggregation/LinkEvents.h"
#include "applets/family/linkaggregation/LinkNames.h"
#include "applets/family/linkaggregation/LinkTrigger.h"
#include "applets/tirsk/TirskEnums.h"
#include "applets/tirsk/TirskHardwareNames.h"
#include "applets/tirsk/TirskParameters.h"
#include "applets/tirsk/TirskTree.h"
#include "applets/tirsk/TirskValues.h"

namespace velm {

namespace tirsk {

namespace {

constexpr kit::AppletData data{
    .portCount = portCount,
    .hapFile = "Tirsk.hap",
    .designNames = designNameList,
    .registerNames = linkaggregation::registerNameList,
    .fillLevel = kit::FillLevelSource::overflowOrLargerBuffer,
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
    .initTriggerOutputs = &kit::initTriggerOutputs<Layer>,
};

// A rounded square of gray steps, dark to light from the top, with a light
// "T"-like bar: the gray cameras' applet. Worked in doubled coordinates.
constexpr kit::Rgba iconPixel(std::size_t x, std::size_t y) {
  const int dx = kit::iconCoordinate(x);
  const int dy = kit::iconCoordinate(y);
  if (kit::outsideRoundedSquare(dx, dy, 20, 10)) {
    return {0, 0, 0, 0};
  }
  if ((dy > -18 && dy < -10 && dx > -18 && dx < 18) || (dx > -4 && dx < 4 && dy >= -10 && dy < 20)) {
    return {236, 236, 236, 255};
  }
  const auto level = static_cast<unsigned char>(40 + 24 * (y / 4));
  return {level, level, level, 255};
}

constexpr std::int32_t perDmaCodes[] = {9, 8};

// The GUID in lower case, as the embedded image names it.
constexpr kit::AppletLibrary<Layer> library{
    .identity =
        {
            .name = "Tirsk",
            .guid = "8e1f47c2-6d3b-4a95-b720-c54e09d1a3f6",
            .description =
                "Ravenset Advanced LAG for compatible link aggregation cameras with 12Bit image processing and "
                "lookup table for two Gigabit Ethernet grayscale area scan cameras.",
            .category = "Ravenset Advanced:LAG:Area",
            .tags = "class=standard,family=ravenset,type=dual,sensortype=area,color=gray,interface=gige,lag=2",
            .buildVersion = "2.4.2.2.20161220.051137",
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

}  // namespace tirsk

const AppletDefinition& appletDefinition() { return kit::libraryDefinition<tirsk::Layer, tirsk::library>(); }

}  // namespace velm
