// What makes this library the Sablon applet: its name, its framework
// revision, its embedded image and its applet object, the kit's applet over
// Sablon's description.

#include "applets/common/AppletObject.h"
#include "applets/sablon/SablonEvents.h"
#include "applets/sablon/SablonHardwareNames.h"
#include "applets/sablon/SablonInfo.h"
#include "applets/sablon/SablonOperations.h"
#include "applets/sablon/SablonParameters.h"
#include "applets/sablon/SablonTree.h"
#include "applets/sablon/SablonValues.h"
#include "framework/AppletDefinition.h"
#include "velm/applet_image.h"

namespace velm {

namespace sablon {

namespace {

constexpr kit::AppletData data{
    .portCount = portCount,
    .hapFile = "Sablon.hap",
    .designNames = designNameList,
    .registerNames = registerNameList,
    .fillLevel = kit::FillLevelSource::overflowOrBuffer,
    .trigger = &triggerSystem,
    .lut = &lutDescription,
};

constexpr kit::AppletDescription<Layer> description{
    .data = data,
    .rows = parameterRows,
    .limitRules = limits::rules,
    .registry = parameterTable,
    .eventSchedule = eventSchedule,
    .tree = tree::definition,
    .configKeys = configKeys,
    .defaults = defaultRows,
    .initTriggerOutputs = &initTriggerOutputs,
};

}  // namespace

}  // namespace sablon

const AppletDefinition& appletDefinition() {
  static const AppletDefinition definition{
      .name = "Sablon",
      .revision = sablon::revision,
      .image = velmAppletImage,
      .imageSize = velmAppletImageSize,
      .createObject = kit::createApplet<sablon::Layer, sablon::description>,
      .info = sablon::info,
  };
  return definition;
}

}  // namespace velm
