// What makes this library the Ostrel applet: its name, its framework
// revision, its embedded image and its applet object.

#include "applets/ostrel/FgKelWrapperImpl.h"
#include "applets/ostrel/OstrelInfo.h"
#include "framework/AppletDefinition.h"
#include "velm/applet_image.h"

namespace velm {

namespace {

FgKelWrapperImplBase* createOstrel() {
  return new ostrel::FgKelWrapperImpl();
}

}  // namespace

const AppletDefinition& appletDefinition() {
  static const AppletDefinition definition{
      .name = "Ostrel",
      .revision = FrameworkRevision::later,
      .image = velmAppletImage,
      .imageSize = velmAppletImageSize,
      .createObject = createOstrel,
      .info = ostrel::info,
  };
  return definition;
}

}  // namespace velm
