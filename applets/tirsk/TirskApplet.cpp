// What makes this library the Tirsk applet: its name, its framework
// revision, its embedded image and its applet object, the kit's applet over
// Tirsk's description; events and trigger start-up as Sablon's.

#include "applets/common/AppletObject.h"
#include "applets/sablon/SablonEvents.h"
#include "applets/tirsk/TirskHardwareNames.h"
#include "applets/tirsk/TirskInfo.h"
#include "applets/tirsk/TirskParameters.h"
#include "applets/tirsk/TirskTree.h"
#include "applets/tirsk/TirskValues.h"
#include "framework/AppletDefinition.h"
#include "velm/applet_image.h"

namespace velm {

namespace tirsk {

namespace {

constexpr kit::AppletData data{
    .portCount = portCount,
    .hapFile = "Tirsk.hap",
    .designNames = designNameList,
    .registerNames = registerNameList,
    .fillLevel = kit::FillLevelSource::overflowOrLargerBuffer,
    .trigger = &triggerSystem,
    .lut = &lutDescription,
};

constexpr kit::AppletDescription<Layer> description{
    .data = data,
    .rows = parameterRows,
    .limitRules = limits::rules,
    .registry = parameterTable,
    .eventSchedule = sablon::eventSchedule,
    .tree = tree::definition,
    .configKeys = configKeys,
    .defaults = defaultRows,
    .initTriggerOutputs = &kit::initTriggerOutputs<Layer>,
};

}  // namespace

}  // namespace tirsk

const AppletDefinition& appletDefinition() {
  static const AppletDefinition definition{
      .name = "Tirsk",
      .revision = tirsk::revision,
      .image = velmAppletImage,
      .imageSize = velmAppletImageSize,
      .createObject = kit::createApplet<tirsk::Layer, tirsk::description>,
      .info = tirsk::info,
  };
  return definition;
}

}  // namespace velm
