// What makes this library the Ostrel applet: its name, its framework
// revision, its embedded image and its applet object.

#include "applets/ostrel/FgKelWrapperImpl.h"
#include "framework/AppletDefinition.h"
#include "velm/applet_image.h"
#include "velm/errors.h"

namespace velm {

namespace {

FgKelWrapperImplBase* createOstrel() {
  return new ostrel::FgKelWrapperImpl();
}

// Ostrel answers no Info item yet.
std::int32_t ostrelInfo(std::int32_t, std::uint32_t, std::uint32_t, void*, const char**) {
  return FGE_NOT_SUPPORTED;
}

}  // namespace

const AppletDefinition& appletDefinition() {
  static const AppletDefinition definition{
      .name = "Ostrel",
      .revision = FrameworkRevision::later,
      .image = velmAppletImage,
      .imageSize = velmAppletImageSize,
      .createObject = createOstrel,
      .info = ostrelInfo,
  };
  return definition;
}

}  // namespace velm
