// The SDK stand-in as the applets bind it: every export forwards to the
// simulated board (velmsim), which keeps the handles, values and log. The
// same source builds the library variants that lack chosen exports:
//   VELMSDK5_WITHOUT_SLAVE_AWARE     no Fg_InitHandleSlaveAware
//   VELMSDK5_WITHOUT_INIT            neither init function
//   VELMSDK5_WITHOUT_PARAMETER_INFO  no Fg_getParameterInfo
//   VELMSDK5_WITHOUT_LAST_ERROR      no Fg_getLastErrorNumber
#include <cstring>
#include <type_traits>

#include "StandIn.h"
#include "velm/velmsdk5.h"
#include "velmsim/velmsim.h"

#if defined(_WIN32)
// Windows builds put each export in the DLL export table; other platforms give it default
// visibility so it is visible outside the shared library even when the build hides symbols by
// default.
#define VELMSDK5_EXPORT __declspec(dllexport)
#else
#define VELMSDK5_EXPORT __attribute__((visibility("default")))
#endif

#if defined(VELMSDK5_WITHOUT_INIT)
// Dropping both init functions implies dropping the slave-aware one, so each guard below need only
// test its own macro.
#define VELMSDK5_WITHOUT_SLAVE_AWARE 1
#endif

extern "C" {

#if !defined(VELMSDK5_WITHOUT_SLAVE_AWARE)
// Passes the caller's flags through unchanged; the simulator tells the two init entry points apart
// only by the function code.
VELMSDK5_EXPORT VelmSdkHandle* Fg_InitHandleSlaveAware(const char* hapFileName, VelmDeviceHandle* device,
                                                       VelmHapHandle* hap, uint32_t flags) {
  return velmsimImpl_initHandle(VELMSIM_FN_INIT_HANDLE_SLAVE_AWARE, hapFileName, device, hap, flags);
}
// Fails the build if this definition's signature drifts from the function-pointer type the header
// declares for it, which is the type applets use when they bind the export.
static_assert(std::is_same_v<decltype(&Fg_InitHandleSlaveAware), Fg_InitHandleSlaveAware_t>);
#endif

#if !defined(VELMSDK5_WITHOUT_INIT)
VELMSDK5_EXPORT VelmSdkHandle* Fg_InitHandle(const char* hapFileName, VelmDeviceHandle* device, VelmHapHandle* hap) {
  // The plain init has no flags argument, so it forwards 0 in that slot.
  return velmsimImpl_initHandle(VELMSIM_FN_INIT_HANDLE, hapFileName, device, hap, 0);
}
static_assert(std::is_same_v<decltype(&Fg_InitHandle), Fg_InitHandle_t>);
#endif

#if !defined(VELMSDK5_WITHOUT_LAST_ERROR)
// A null handle reads the process-wide error; a non-null handle reads its own.
VELMSDK5_EXPORT int32_t Fg_getLastErrorNumber(VelmSdkHandle* sdk) { return velmsimImpl_lastErrorNumber(sdk); }
static_assert(std::is_same_v<decltype(&Fg_getLastErrorNumber), Fg_getLastErrorNumber_t>);
#endif

VELMSDK5_EXPORT int32_t Fg_FreeGrabber(VelmSdkHandle* sdk) { return velmsimImpl_freeGrabber(sdk); }

// Takes no integer arguments, so all four slots are zero and only the pointer argument reaches the
// log.
VELMSDK5_EXPORT int32_t Fg_getAppletId(VelmSdkHandle* sdk, void* argument) {
  const int64_t arguments[4] = {0, 0, 0, 0};
  // The simulator answers in 64 bits; the cast keeps the low 32 bits for this int32 export.
  return static_cast<int32_t>(velmsimImpl_forward(VELMSIM_FN_GET_APPLET_ID, sdk, arguments, argument));
}

VELMSDK5_EXPORT int64_t Fg_getStatusEx(VelmSdkHandle* sdk, int32_t a, int64_t b, int32_t c, int64_t d) {
  // Each forwarded call packs its integer arguments into four slots in the caller's order,
  // widening them to int64; those slots are what gets logged.
  const int64_t arguments[4] = {a, b, c, d};
  return velmsimImpl_forward(VELMSIM_FN_GET_STATUS_EX, sdk, arguments, nullptr);
}

VELMSDK5_EXPORT int32_t Fg_AcquireEx(VelmSdkHandle* sdk, int32_t a, int64_t b, int32_t c, int64_t d) {
  const int64_t arguments[4] = {a, b, c, d};
  return static_cast<int32_t>(velmsimImpl_forward(VELMSIM_FN_ACQUIRE_EX, sdk, arguments, nullptr));
}

VELMSDK5_EXPORT int32_t Fg_stopAcquireEx(VelmSdkHandle* sdk, int32_t a, int64_t b, int32_t c) {
  // Three arguments only; the fourth slot is zeroed so the logged record carries no stray value.
  const int64_t arguments[4] = {a, b, c, 0};
  return static_cast<int32_t>(velmsimImpl_forward(VELMSIM_FN_STOP_ACQUIRE_EX, sdk, arguments, nullptr));
}

VELMSDK5_EXPORT int64_t Fg_getLastPicNumberEx(VelmSdkHandle* sdk, int32_t a, int64_t b) {
  const int64_t arguments[4] = {a, b, 0, 0};
  return velmsimImpl_forward(VELMSIM_FN_GET_LAST_PIC_NUMBER_EX, sdk, arguments, nullptr);
}

VELMSDK5_EXPORT int64_t Fg_getLastPicNumberBlockingEx(VelmSdkHandle* sdk, int64_t a, int32_t b, int32_t c, int64_t d) {
  // Here the first argument is the 64-bit one and the next two are 32-bit; the slots keep the
  // declared order all the same.
  const int64_t arguments[4] = {a, b, c, d};
  return velmsimImpl_forward(VELMSIM_FN_GET_LAST_PIC_NUMBER_BLOCKING_EX, sdk, arguments, nullptr);
}

VELMSDK5_EXPORT int32_t Fg_setParameterWithType(VelmSdkHandle* sdk, int32_t id, const void* value, uint32_t dma,
                                                int32_t type) {
  // The typed variants pass the caller's type through as given, -1 included.
  return velmsimImpl_setParameter(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, sdk, id, value, dma, type);
}

VELMSDK5_EXPORT int32_t Fg_getParameterWithType(VelmSdkHandle* sdk, int32_t id, void* value, uint32_t dma,
                                                int32_t type) {
  return velmsimImpl_getParameter(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, sdk, id, value, dma, type);
}

VELMSDK5_EXPORT int32_t Fg_setParameter(VelmSdkHandle* sdk, int32_t id, const void* value, uint32_t dma) {
  // Type -1 marks an untyped call; once the id is found, the simulator replaces it with the type
  // of the parameter's own kind.
  return velmsimImpl_setParameter(VELMSIM_FN_SET_PARAMETER, sdk, id, value, dma, -1);
}

VELMSDK5_EXPORT int32_t Fg_getParameter(VelmSdkHandle* sdk, int32_t id, void* value, uint32_t dma) {
  return velmsimImpl_getParameter(VELMSIM_FN_GET_PARAMETER, sdk, id, value, dma, -1);
}

VELMSDK5_EXPORT int32_t Fg_getParameterIdByName(VelmSdkHandle* sdk, const char* name) {
  // Returns 0 for an unknown name, a null name or a rejected handle.
  return velmsimImpl_parameterIdByName(sdk, name);
}

#if !defined(VELMSDK5_WITHOUT_PARAMETER_INFO)
VELMSDK5_EXPORT struct ParameterNode* Fg_getParameterInfo(VelmSdkHandle* sdk, int32_t port) {
  // Returns null when the handle is rejected.
  return velmsimImpl_parameterInfo(sdk, port);
}
static_assert(std::is_same_v<decltype(&Fg_getParameterInfo), Fg_getParameterInfo_t>);
#endif

// The exports present in every variant are checked here, outside the feature guards.
static_assert(std::is_same_v<decltype(&Fg_FreeGrabber), Fg_FreeGrabber_t>);
static_assert(std::is_same_v<decltype(&Fg_getAppletId), Fg_getAppletId_t>);
static_assert(std::is_same_v<decltype(&Fg_getStatusEx), Fg_getStatusEx_t>);
static_assert(std::is_same_v<decltype(&Fg_AcquireEx), Fg_AcquireEx_t>);
static_assert(std::is_same_v<decltype(&Fg_stopAcquireEx), Fg_stopAcquireEx_t>);
static_assert(std::is_same_v<decltype(&Fg_getLastPicNumberEx), Fg_getLastPicNumberEx_t>);
static_assert(std::is_same_v<decltype(&Fg_getLastPicNumberBlockingEx), Fg_getLastPicNumberBlockingEx_t>);
static_assert(std::is_same_v<decltype(&Fg_setParameterWithType), Fg_setParameterWithType_t>);
static_assert(std::is_same_v<decltype(&Fg_getParameterWithType), Fg_getParameterWithType_t>);
static_assert(std::is_same_v<decltype(&Fg_setParameter), Fg_setParameter_t>);
static_assert(std::is_same_v<decltype(&Fg_getParameter), Fg_getParameter_t>);
static_assert(std::is_same_v<decltype(&Fg_getParameterIdByName), Fg_getParameterIdByName_t>);

// Addresses as this library's own code binds them; see velmsim_sdkOwnAddress_t.
VELMSDK5_EXPORT const void* velmsim_sdkOwnAddress(const char* role) {
  // A null role finds nothing rather than reaching strcmp.
  if (role == nullptr) return nullptr;
  struct Role {
    const char* name;
    const void* address;
  };
  // An export compiled out of this variant has no row, so asking for it returns null, just like an
  // unknown name.
  const Role roles[] = {
#if !defined(VELMSDK5_WITHOUT_SLAVE_AWARE)
    {"Fg_InitHandleSlaveAware", reinterpret_cast<const void*>(&Fg_InitHandleSlaveAware)},
#endif
#if !defined(VELMSDK5_WITHOUT_INIT)
    {"Fg_InitHandle", reinterpret_cast<const void*>(&Fg_InitHandle)},
#endif
#if !defined(VELMSDK5_WITHOUT_PARAMETER_INFO)
    {"Fg_getParameterInfo", reinterpret_cast<const void*>(&Fg_getParameterInfo)},
#endif
#if !defined(VELMSDK5_WITHOUT_LAST_ERROR)
    {"Fg_getLastErrorNumber", reinterpret_cast<const void*>(&Fg_getLastErrorNumber)},
#endif
    {"Fg_FreeGrabber", reinterpret_cast<const void*>(&Fg_FreeGrabber)},
    {"Fg_getAppletId", reinterpret_cast<const void*>(&Fg_getAppletId)},
    {"Fg_getStatusEx", reinterpret_cast<const void*>(&Fg_getStatusEx)},
    {"Fg_AcquireEx", reinterpret_cast<const void*>(&Fg_AcquireEx)},
    {"Fg_stopAcquireEx", reinterpret_cast<const void*>(&Fg_stopAcquireEx)},
    {"Fg_getLastPicNumberEx", reinterpret_cast<const void*>(&Fg_getLastPicNumberEx)},
    {"Fg_getLastPicNumberBlockingEx", reinterpret_cast<const void*>(&Fg_getLastPicNumberBlockingEx)},
    {"Fg_setParameterWithType", reinterpret_cast<const void*>(&Fg_setParameterWithType)},
    {"Fg_getParameterWithType", reinterpret_cast<const void*>(&Fg_getParameterWithType)},
    {"Fg_setParameter", reinterpret_cast<const void*>(&Fg_setParameter)},
    {"Fg_getParameter", reinterpret_cast<const void*>(&Fg_getParameter)},
    {"Fg_getParameterIdByName", reinterpret_cast<const void*>(&Fg_getParameterIdByName)},
  };
  // Linear search by exact, case-sensitive name; the names are distinct, so the first match is the
  // only one.
  for (const Role& candidate : roles) {
    if (std::strcmp(candidate.name, role) == 0) return candidate.address;
  }
  return nullptr;
}

}  // extern "C"
