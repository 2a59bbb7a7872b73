/*
 * Loads or reuses the SDK library and binds its exports by name into each context. It opens the
 * SDK handle for an image and forwards parameter calls through the bound entries. bindSdkLibrary
 * must run before initSdkHandle, because the init functions are only set there. Every forwarder
 * checks its entry for null and answers FGE_UNAVAILABLE (or null) instead of calling it. A
 * process-wide cache shared by all contexts skips rebinding when the same library handle comes
 * back with no unload in between. Two process-wide atomics record the device and image handles of
 * the last successful start-up.
 */
#include "framework/FgWrapperContext.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "framework/ParameterTree.h"
#include "velm/errors.h"
#include "velm/velmrun.h"

namespace velm {

namespace {

template <typename Function>
void bind(os::LibraryHandle library, Function& entry, const char* name) {
  entry = os::bindFunctionAs<Function>(library, name);
}

// Start-ups on several threads write them while Info reads them.
std::atomic<VelmDeviceHandle*> storedDeviceHandle{nullptr};
std::atomic<VelmHapHandle*> storedHapHandle{nullptr};

// Every function an object uses from the SDK library.
struct BoundSdk {
  SdkFunctionTable table;
  Fg_InitHandleSlaveAware_t initSlaveAware = nullptr;
  Fg_InitHandle_t init = nullptr;
  Fg_getParameterIdByName_t lookup = nullptr;
  // Bound to the same exported name as table.Fg_getLastErrorNumber but kept apart: initSdkHandle
  // calls it with a null handle, because after a failed init no SDK handle exists.
  Fg_getLastErrorNumber_t startUpError = nullptr;
};

// Looks every name up afresh on each call and checks none of the results. Entries the SDK lacks
// are tested for null where they are called.
BoundSdk bindAll(os::LibraryHandle library) {
  BoundSdk bound;
  SdkFunctionTable& table = bound.table;
  bind(library, table.Fg_getAppletId, "Fg_getAppletId");
  bind(library, table.Fg_setParameter, "Fg_setParameter");
  bind(library, table.Fg_setParameterWithType, "Fg_setParameterWithType");
  bind(library, table.Fg_getParameter, "Fg_getParameter");
  bind(library, table.Fg_getParameterWithType, "Fg_getParameterWithType");
  bind(library, table.Fg_saveConfig, "Fg_saveConfig");
  bind(library, table.Fg_loadConfig, "Fg_loadConfig");
  bind(library, table.Fg_Acquire, "Fg_Acquire");
  bind(library, table.Fg_stopAcquire, "Fg_stopAcquire");
  bind(library, table.Fg_getLastPicNumberBlockingEx, "Fg_getLastPicNumberBlockingEx");
  bind(library, table.Fg_getLastPicNumberEx, "Fg_getLastPicNumberEx");
  bind(library, table.Fg_FreeGrabber, "Fg_FreeGrabber");
  bind(library, table.Fg_getLastErrorNumber, "Fg_getLastErrorNumber");
  bind(library, table.Fg_getStatusEx, "Fg_getStatusEx");
  bind(library, table.Fg_AcquireEx, "Fg_AcquireEx");
  bind(library, table.Fg_stopAcquireEx, "Fg_stopAcquireEx");
  bind(library, table.Fg_getParameterInfo, "Fg_getParameterInfo");
  bind(library, table.Fg_AllocShading, "Fg_AllocShading");
  bind(library, table.Fg_FreeShading, "Fg_FreeShading");
  bind(library, table.Shad_SetSubValueLine, "Shad_SetSubValueLine");
  bind(library, table.Shad_SetMultValueLine, "Shad_SetMultValueLine");
  bind(library, table.Shad_SetFixedPatternNoiseLine, "Shad_SetFixedPatternNoiseLine");
  bind(library, table.Shad_GetMaxLine, "Shad_GetMaxLine");
  bind(library, table.Shad_GetAccess, "Shad_GetAccess");
  bind(library, table.Shad_FreeAccess, "Shad_FreeAccess");
  bind(library, table.Shad_WriteActLine, "Shad_WriteActLine");
  bind(library, bound.lookup, "Fg_getParameterIdByName");
  bind(library, bound.initSlaveAware, "Fg_InitHandleSlaveAware");
  bind(library, bound.init, "Fg_InitHandle");
  bind(library, bound.startUpError, "Fg_getLastErrorNumber");
  return bound;
}

// Looking some thirty names up costs a start-up more than much of its own
// work (a name the SDK lacks costs the most), and every object of this
// library binds the same SDK. The functions of the last library bound are
// kept with its handle and the process's unload count: while no library has
// been unloaded since, the same handle is the same library.
BoundSdk boundSdkOf(os::LibraryHandle library) {
  // Holds one binding only. Binding a different library replaces it, so alternating between two
  // libraries rebinds every time.
  struct Kept {
    os::LibraryHandle library = nullptr;
    std::uint64_t unloads = 0;
    BoundSdk bound;
  };
  static std::mutex keptMutex;
  static Kept kept;

  // Without an unload count, a matching handle proves nothing, since a freed library's handle can
  // be reused. So the cache is bypassed entirely and nothing is stored.
  const std::optional<std::uint64_t> unloads = os::libraryUnloadCount();
  if (!unloads) {
    return bindAll(library);
  }
  {
    std::lock_guard<std::mutex> guard(keptMutex);
    if (kept.library == library && kept.unloads == *unloads) {
      return kept.bound;
    }
  }
  // Binding runs outside the lock, so two threads that miss at once may both bind; the later store
  // simply wins.
  const BoundSdk bound = bindAll(library);
  std::lock_guard<std::mutex> guard(keptMutex);
  // The count read before binding is the one stored. If an unload happens during binding, the next
  // call therefore misses instead of trusting the table.
  kept = Kept{library, *unloads, bound};
  return bound;
}

}  // namespace

FgWrapperContext::FgWrapperContext() : parameterTree(std::make_unique<ParameterTree>()) {}

FgWrapperContext::~FgWrapperContext() {
  if (library != nullptr) {
    os::freeLibrary(library);
  }
  if (hapHandle != nullptr) {
    hapClose(hapHandle);
  }
  parameterTree.reset();
}

std::int32_t FgWrapperContext::bindSdkLibrary(const char* libraryFileName) {
  // The SDK loaded this applet, so it normally is resident already; taking
  // that copy keeps us from ever binding a second, different SDK.
  library = os::loadResidentLibrary(libraryFileName);
  if (library == nullptr) {
    library = os::loadLibrary(libraryFileName);
  }
  if (library == nullptr) {
    return setLastError(FGE_SDK_MISSING);
  }
  // Each context keeps its own copy of the pointers, so later calls use the members and never
  // touch the shared cache or its lock.
  const BoundSdk bound = boundSdkOf(library);
  functions = bound.table;
  initSlaveAware = bound.initSlaveAware;
  init = bound.init;
  lookupFunction = bound.lookup;
  startUpErrorFunction = bound.startUpError;
  return FGE_OK;
}

std::int32_t FgWrapperContext::initSdkHandle(const char* hapFileName, VelmDeviceHandle* device, VelmHapHandle* hap,
                                             std::uint32_t flags) {
  if (initSlaveAware == nullptr && init == nullptr) {
    return setLastError(FGE_SDK_MISSING);
  }
  // When both inits were found, the slave-aware one wins; the plain init never sees flags.
  sdkHandle =
      initSlaveAware != nullptr ? initSlaveAware(hapFileName, device, hap, flags) : init(hapFileName, device, hap);
  if (sdkHandle == nullptr) {
    // With no SDK handle to ask, the start-up error is read with a null handle. Without that
    // entry, FGE_APPLET_OPEN_FAILED is reported.
    const std::int32_t code = startUpErrorFunction != nullptr ? startUpErrorFunction(nullptr)
                                                              : static_cast<std::int32_t>(FGE_APPLET_OPEN_FAILED);
    return setLastError(code);
  }
  // Only a successful start-up updates the process-wide record. A null argument only reads, so a
  // null device or image leaves the stored value unchanged.
  lastDeviceHandle(device);
  lastHapHandle(hap);
  return FGE_OK;
}

void FgWrapperContext::setHandles(VelmDeviceHandle* device, VelmHapHandle* hap) {
  deviceHandle = device;
  hapHandle = hap;
}

ParameterNode* FgWrapperContext::getParameterInfoRoot(std::int32_t port) { return parameterTree->treeRoot(port); }

std::int32_t FgWrapperContext::getSdkLastError() {
  // sdkHandle stays null until initSdkHandle succeeds, so until then this answers FGE_UNAVAILABLE
  // instead of asking the SDK.
  if (functions.Fg_getLastErrorNumber == nullptr || sdkHandle == nullptr) {
    return FGE_UNAVAILABLE;
  }
  return functions.Fg_getLastErrorNumber(sdkHandle);
}

std::int32_t FgWrapperContext::sdkGetParameterIdByName(const char* name) {
  return lookupFunction != nullptr ? lookupFunction(sdkHandle, name) : static_cast<std::int32_t>(FGE_UNAVAILABLE);
}

std::int32_t FgWrapperContext::sdkSetParameter(std::int32_t id, const void* value, std::uint32_t dma) {
  const auto function = functions.Fg_setParameter;
  return function != nullptr ? function(sdkHandle, id, value, dma) : static_cast<std::int32_t>(FGE_UNAVAILABLE);
}

std::int32_t FgWrapperContext::sdkGetParameter(std::int32_t id, void* value, std::uint32_t dma) {
  const auto function = functions.Fg_getParameter;
  return function != nullptr ? function(sdkHandle, id, value, dma) : static_cast<std::int32_t>(FGE_UNAVAILABLE);
}

ParameterNode* FgWrapperContext::sdkGetParameterInfo() {
  const auto function = functions.Fg_getParameterInfo;
  return function != nullptr ? function(sdkHandle, 0) : nullptr;
}

// Stores only non-null values, so the record can never be cleared; lastDeviceHandle(d) followed by
// lastDeviceHandle(nullptr) returns d.
VelmDeviceHandle* lastDeviceHandle(VelmDeviceHandle* device) {
  if (device != nullptr) {
    storedDeviceHandle.store(device);
    return device;
  }
  return storedDeviceHandle.load();
}

VelmHapHandle* lastHapHandle(VelmHapHandle* hap) {
  if (hap != nullptr) {
    storedHapHandle.store(hap);
    return hap;
  }
  return storedHapHandle.load();
}

os::LibraryHandle loadLibrary(const char* fileName) { return os::loadLibrary(fileName); }

std::int32_t freeLibrary(os::LibraryHandle library) { return os::freeLibrary(library) ? 0 : -1; }

os::FunctionAddress getProcAddress(os::LibraryHandle library, const char* name) {
  return os::bindFunction(library, name);
}

}  // namespace velm
