// What makes a library an applet of the line-scan layer, once for Umbrel,
// Varnot and Wendal: its definition (name, framework revision, embedded
// image), its applet object (the kit's, over the applet's description) and
// its Info, all from thisApplet() of the library it is linked into.

#include "applets/umbrel/UmbrelApplet.h"

#include "applets/common/AppletObject.h"
#include "applets/common/InfoEngine.h"
#include "framework/AppletDefinition.h"
#include "velm/applet_image.h"

namespace velm {

namespace umbrel {

std::span<const unsigned char> appletImage() {
  return {velmAppletImage, static_cast<std::size_t>(velmAppletImageSize)};
}

namespace {

// No trigger outputs to prepare: the start-up goes from the tree to the
// start-up defaults.
FgKelWrapperImplBase* createApplet() { return new kit::Applet<Layer>(appletDefinition(), thisApplet().description); }

std::int32_t info(std::int32_t key, std::uint32_t index, std::uint32_t sub, void* value, const char** text) {
  return kit::answerInfo(thisApplet().info, key, index, sub, value, text);
}

}  // namespace

}  // namespace umbrel

const AppletDefinition& appletDefinition() {
  static const AppletDefinition definition{
      .name = umbrel::thisApplet().name,
      .revision = umbrel::revision,
      .image = velmAppletImage,
      .imageSize = velmAppletImageSize,
      .createObject = umbrel::createApplet,
      .info = umbrel::info,
  };
  return definition;
}

}  // namespace velm
