#pragma once

// The host context of one applet object: the SDK library and the functions
// bound from it, the handles that start-up opens, the parameter trees and the
// last error.

#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/AppletDefinition.h"
#include "framework/Switches.h"
#include "framework/os/Platform.h"
#include "velm/errors.h"
#include "velm/handles.h"
#include "velm/velmsdk5.h"

struct ParameterNode;

namespace velm {

class ParameterTree;

// The SDK entry points bound by name at start-up, in binding order. An entry
// is empty when the SDK does not export the name. Entries typed as unused are
// bound and never called.
struct SdkFunctionTable {
  Fg_getAppletId_t Fg_getAppletId = nullptr;
  Fg_setParameter_t Fg_setParameter = nullptr;
  Fg_setParameterWithType_t Fg_setParameterWithType = nullptr;
  Fg_getParameter_t Fg_getParameter = nullptr;
  Fg_getParameterWithType_t Fg_getParameterWithType = nullptr;
  VelmSdkUnusedFunction_t Fg_saveConfig = nullptr;
  VelmSdkUnusedFunction_t Fg_loadConfig = nullptr;
  VelmSdkUnusedFunction_t Fg_Acquire = nullptr;
  VelmSdkUnusedFunction_t Fg_stopAcquire = nullptr;
  Fg_getLastPicNumberBlockingEx_t Fg_getLastPicNumberBlockingEx = nullptr;
  Fg_getLastPicNumberEx_t Fg_getLastPicNumberEx = nullptr;
  Fg_FreeGrabber_t Fg_FreeGrabber = nullptr;
  Fg_getLastErrorNumber_t Fg_getLastErrorNumber = nullptr;
  Fg_getStatusEx_t Fg_getStatusEx = nullptr;
  Fg_AcquireEx_t Fg_AcquireEx = nullptr;
  Fg_stopAcquireEx_t Fg_stopAcquireEx = nullptr;
  Fg_getParameterInfo_t Fg_getParameterInfo = nullptr;
  VelmSdkUnusedFunction_t Fg_AllocShading = nullptr;
  VelmSdkUnusedFunction_t Fg_FreeShading = nullptr;
  VelmSdkUnusedFunction_t Shad_SetSubValueLine = nullptr;
  VelmSdkUnusedFunction_t Shad_SetMultValueLine = nullptr;
  VelmSdkUnusedFunction_t Shad_SetFixedPatternNoiseLine = nullptr;
  VelmSdkUnusedFunction_t Shad_GetMaxLine = nullptr;
  VelmSdkUnusedFunction_t Shad_GetAccess = nullptr;
  VelmSdkUnusedFunction_t Shad_FreeAccess = nullptr;
  VelmSdkUnusedFunction_t Shad_WriteActLine = nullptr;
};

class FgWrapperContext {
 public:
  FgWrapperContext();
  // Releases the SDK library, closes the stored image, then drops the trees.
  ~FgWrapperContext();
  FgWrapperContext(const FgWrapperContext&) = delete;
  FgWrapperContext& operator=(const FgWrapperContext&) = delete;

  // Uses the SDK library the process already holds (it is what loaded the
  // applet), else loads it by file name, then binds the table, the two init
  // functions and the start-up error function. 0, or FGE_SDK_MISSING (also
  // stored as the last error) when it cannot be had.
  std::int32_t bindSdkLibrary(const char* libraryFileName);

  // Has the SDK open its handle for the image through the slave-aware init,
  // else the plain one; FGE_SDK_MISSING without either. 0, or the failure code (also stored as
  // the last error). `flags` reach the slave-aware init as given.
  std::int32_t initSdkHandle(const char* hapFileName, VelmDeviceHandle* device, VelmHapHandle* hap,
                             std::uint32_t flags);

  void setHandles(VelmDeviceHandle* device, VelmHapHandle* hap);

  // What the applet object settles once when it starts: the framework
  // revision it was written for and the host's switches. Until then (a bare
  // context) the later revision with every switch off.
  void settle(FrameworkRevision objectRevision, const HostSwitches& hostSwitches) {
    frameworkRevision = objectRevision;
    startSwitches = hostSwitches;
  }
  FrameworkRevision revision() const { return frameworkRevision; }
  const HostSwitches& switches() const { return startSwitches; }

  SdkFunctionTable* getSdkFunctionTable() { return &functions; }
  VelmSdkHandle* getSdkHandle() const { return sdkHandle; }
  VelmDeviceHandle* getDeviceHandle() const { return deviceHandle; }
  VelmHapHandle* getHapHandle() const { return hapHandle; }
  ParameterTree* getParameterTree() { return parameterTree.get(); }
  std::int32_t* getLastErrorSlot() { return &lastError; }
  // The root node of the port's tree; null without one.
  ParameterNode* getParameterInfoRoot(std::int32_t port);

  // One integer per object, written by every export without the object's
  // lock: an atomic store keeps concurrent callers from racing on it (the
  // last writer wins, as before).
  std::int32_t setLastError(std::int32_t code) {
    std::atomic_ref<std::int32_t>(lastError).store(code, std::memory_order_relaxed);
    return code;
  }
  std::int32_t getLastError() const {
    return std::atomic_ref<std::int32_t>(const_cast<std::int32_t&>(lastError)).load(std::memory_order_relaxed);
  }
  // The SDK's last error for our handle; FGE_UNAVAILABLE without the entry or
  // the handle.
  std::int32_t getSdkLastError();

  // SDK calls with our handle first. An entry the SDK does not export answers
  // FGE_UNAVAILABLE (null for the tree) instead of being called.
  std::int32_t sdkGetParameterIdByName(const char* name);
  // The two every parameter write and read ends in are defined here, so
  // that the board link makes the SDK call itself.
  std::int32_t sdkSetParameterWithType(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type) {
    const auto function = functions.Fg_setParameterWithType;
    return function != nullptr ? function(sdkHandle, id, value, dma, type) : static_cast<std::int32_t>(FGE_UNAVAILABLE);
  }
  std::int32_t sdkGetParameterWithType(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) {
    const auto function = functions.Fg_getParameterWithType;
    return function != nullptr ? function(sdkHandle, id, value, dma, type) : static_cast<std::int32_t>(FGE_UNAVAILABLE);
  }
  std::int32_t sdkSetParameter(std::int32_t id, const void* value, std::uint32_t dma);
  std::int32_t sdkGetParameter(std::int32_t id, void* value, std::uint32_t dma);
  // The root of the SDK's own tree of port 0.
  ParameterNode* sdkGetParameterInfo();

 private:
  // Kept in the object: one allocation less per object, one indirection
  // less per call.
  SdkFunctionTable functions;
  VelmSdkHandle* sdkHandle = nullptr;
  VelmDeviceHandle* deviceHandle = nullptr;
  VelmHapHandle* hapHandle = nullptr;
  os::LibraryHandle library = nullptr;
  Fg_InitHandleSlaveAware_t initSlaveAware = nullptr;
  Fg_InitHandle_t init = nullptr;
  Fg_getParameterIdByName_t lookupFunction = nullptr;
  Fg_getLastErrorNumber_t startUpErrorFunction = nullptr;
  std::unique_ptr<ParameterTree> parameterTree;
  FrameworkRevision frameworkRevision = FrameworkRevision::later;
  HostSwitches startSwitches;
  alignas(std::atomic_ref<std::int32_t>::required_alignment) std::int32_t lastError = 0;
};

// Process-wide record of the handles of the last successful start-up of this
// library. A non-null argument is stored and returned; null reads.
VelmDeviceHandle* lastDeviceHandle(VelmDeviceHandle* device);
VelmHapHandle* lastHapHandle(VelmHapHandle* hap);

// Thin wrappers over the platform's library services. freeLibrary gives 0 on
// success and -1 on failure.
os::LibraryHandle loadLibrary(const char* fileName);
std::int32_t freeLibrary(os::LibraryHandle library);
os::FunctionAddress getProcAddress(os::LibraryHandle library, const char* name);

}  // namespace velm
