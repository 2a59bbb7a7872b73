// What makes this library the Ostrel applet: its name, its framework
// revision, its embedded image and its applet object, the kit's applet over
// Ostrel's description.

#include "applets/common/AppletObject.h"
#include "applets/ostrel/OstrelEvents.h"
#include "applets/ostrel/OstrelHardwareNames.h"
#include "applets/ostrel/OstrelInfo.h"
#include "applets/ostrel/OstrelLimits.h"
#include "applets/ostrel/OstrelParameterValues.h"
#include "applets/ostrel/OstrelParameters.h"
#include "applets/ostrel/OstrelTree.h"
#include "applets/ostrel/OstrelTriggerSources.h"
#include "framework/AppletDefinition.h"
#include "velm/applet_image.h"

namespace velm {

namespace ostrel {

namespace {

constexpr kit::AppletData data{
    .portCount = portCount,
    .hapFile = "Ostrel.hap",
    .designNames = designNameList,
    .registerNames = registerNameList,
    .registerStarts = kit::cameraSimulatorShadowStarts,
    .pixelSizes = kit::monoPixelSizes,
    .fillLevel = kit::FillLevelSource::buffer,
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
    .initTriggerOutputs = &kit::initTriggerOutputs<Layer>,
};

}  // namespace

}  // namespace ostrel

const AppletDefinition& appletDefinition() {
  static const AppletDefinition definition{
      .name = "Ostrel",
      .revision = ostrel::revision,
      .image = velmAppletImage,
      .imageSize = velmAppletImageSize,
      .createObject = kit::createApplet<ostrel::Layer, ostrel::description>,
      .info = ostrel::info,
  };
  return definition;
}

}  // namespace velm
