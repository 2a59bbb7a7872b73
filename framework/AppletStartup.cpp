#include "framework/AppletStartup.h"

#include <string>

#include "framework/ErrorStatus.h"
#include "framework/FgKelWrapperImplBase.h"
#include "framework/FgWrapperContext.h"
#include "velm/errors.h"
#include "velm/velmrun.h"
#include "velm/velmsdk5.h"

namespace velm {

namespace {

// The board-type code of the NB4-GX, also answered by Info.
constexpr std::int32_t boardTypeCode = 3652;
// velmrun's open mode; the applet always passes 1.
constexpr std::int32_t imageOpenMode = 1;

void report(std::int32_t* error, std::int32_t code) {
  if (error != nullptr) {
    *error = code;
  }
}

// A destructor of the object may raise (a lock destroyed while held); the
// object's memory is released all the same.
std::int32_t destroy(FgKelWrapper* object) noexcept {
  try {
    delete object;
    return FGE_OK;
  } catch (...) {
    return statusOfCurrentException();
  }
}

}  // namespace

FgKelWrapper* startApplet(const AppletDefinition& definition, VelmDeviceHandle* device, std::int32_t* error,
                          std::uint32_t flags) {
  FgKelWrapperImplBase* object = nullptr;
  VelmHapHandle* openImage = nullptr;  // open, not yet handed to the object
  try {
    object = definition.createObject();
    FgWrapperContext& host = object->context();

    std::int32_t status = host.bindSdkLibrary(VELMSDK5_LIBRARY_NAME);
    report(error, status);
    if (status != FGE_OK) {
      destroy(object);
      return nullptr;
    }

    if (host.switches().externalImage) {
      openImage = hapOpenFile(object->hapFileName().c_str(), boardTypeCode, imageOpenMode);
    } else {
      openImage = hapOpenFromMemory(definition.image, definition.imageSize, imageOpenMode);
    }
    if (openImage == nullptr) {
      report(error, FGE_APPLET_OPEN_FAILED);
      destroy(object);
      return nullptr;
    }

    const bool earlier = definition.revision == FrameworkRevision::earlier;
    const std::uint32_t sdkFlags = earlier ? (flags != 0 ? 1u : 0u) : flags;
    status = host.initSdkHandle(object->hapFileName().c_str(), device, openImage, sdkFlags);
    report(error, status);
    if (status != FGE_OK) {
      hapClose(openImage);
      destroy(object);
      return nullptr;
    }
    host.setHandles(device, openImage);
    openImage = nullptr;

    const bool skipDefaults = earlier ? flags != 0 : (flags & 1u) != 0;
    object->completeStartUp(!skipDefaults);
    report(error, FGE_OK);
    return object;
  } catch (...) {
    // A failing layer step must not leave a half-built object, an open image
    // or an SDK handle behind.
    const std::int32_t code = statusOfCurrentException(FGE_APPLET_OPEN_FAILED);
    if (object != nullptr) {
      FgWrapperContext& host = object->context();
      const SdkFunctionTable& table = *host.getSdkFunctionTable();
      if (table.Fg_FreeGrabber != nullptr && host.getSdkHandle() != nullptr) {
        table.Fg_FreeGrabber(host.getSdkHandle());
      }
    }
    if (openImage != nullptr) {
      hapClose(openImage);
    }
    destroy(object);
    report(error, code);
    return nullptr;
  }
}

std::int32_t freeApplet(FgKelWrapper* object) {
  FgWrapperContext& host = object->context();
  const SdkFunctionTable& table = *host.getSdkFunctionTable();
  std::int32_t result = FGE_OK;
  if (table.Fg_FreeGrabber != nullptr && host.getSdkHandle() != nullptr) {
    result = table.Fg_FreeGrabber(host.getSdkHandle());
  }
  const std::int32_t destroyed = destroy(object);
  return destroyed == FGE_OK ? result : destroyed;
}

}  // namespace velm
