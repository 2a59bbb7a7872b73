// The 31 functions every applet library exports. They hold no state: each
// reaches the applet object through the caller's slot. No exception may cross
// into the caller: whatever an operation throws beyond the codes it returns
// becomes a negative status here (see statusOfCurrentException) and leaves
// the last error as it was.

#include <atomic>
#include <cstring>

#include "framework/AppletDefinition.h"
#include "framework/AppletStartup.h"
#include "framework/ErrorStatus.h"
#include "framework/FgKelWrapper.h"
#include "framework/FgWrapperContext.h"
#include "framework/os/Platform.h"
#include "velm/applet_exports.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace {

using velm::FgKelWrapper;
using velm::FgWrapperContext;

// Turns the caller's slot into the applet object: null when the slot pointer or the slot itself is
// null, else the slot's opaque pointer read back as the FgKelWrapper that Std_entry handed out.
// Every export below checks this first, so a freed or never-started applet answers FGE_BAD_HANDLE,
// null or zero without touching any object.
FgKelWrapper* objectOf(VelmAppletObject** handle) {
  if (handle == nullptr || *handle == nullptr) {
    return nullptr;
  }
  return reinterpret_cast<FgKelWrapper*>(*handle);
}

// The forwarding rule: a missing SDK function or handle answers
// FGE_UNAVAILABLE; a negative SDK result takes the SDK's own last error, any
// other result clears it; the result itself goes back whole.
template <typename Result, typename Function, typename... Arguments>
Result forward(VelmAppletObject** handle, Function select, Arguments... arguments) {
  FgKelWrapper* object = objectOf(handle);
  // With no object there is no context to record an error in, so the bad-handle code goes back
  // without any last error being set.
  if (object == nullptr) {
    return FGE_BAD_HANDLE;
  }
  FgWrapperContext& host = object->context();
  // select picks one entry of the SDK's function table, such as table.Fg_AcquireEx, so one
  // template serves every forwarded call.
  const auto function = select(*host.getSdkFunctionTable());
  if (function == nullptr || host.getSdkHandle() == nullptr) {
    return host.setLastError(FGE_UNAVAILABLE);
  }
  const Result result = function(host.getSdkHandle(), arguments...);
  // Only the sign decides: a status of -5 copies the SDK's own last error, while 0 or any positive
  // result, such as a picture number, clears it to FGE_OK.
  host.setLastError(result < 0 ? host.getSdkLastError() : FGE_OK);
  return result;
}

// Runs an operation whose status the operation records itself.
template <typename Operation>
std::int32_t statusCall(VelmAppletObject** handle, Operation operation) {
  FgKelWrapper* object = objectOf(handle);
  if (object == nullptr) {
    return FGE_BAD_HANDLE;
  }
  // Unlike forward, the operation records its own status; only an exception is turned into a
  // negative status here.
  try {
    return operation(*object);
  } catch (...) {
    return velm::statusOfCurrentException();
  }
}

// Runs a shading line operation and records its status.
template <typename Operation>
std::int32_t shadingCall(VelmAppletObject** handle, Operation operation) {
  FgKelWrapper* object = objectOf(handle);
  if (object == nullptr) {
    return FGE_BAD_HANDLE;
  }
  try {
    // The operation's status is stored as the last error, and what setLastError returns is what
    // the caller gets.
    return object->context().setLastError(operation(*object));
  } catch (...) {
    return velm::statusOfCurrentException();
  }
}

// The first entry into the library keeps it loaded for the life of the
// process (see keepLoadedForProcessLife); later entries find it done.
void keepLibraryLoaded() {
  static std::atomic<bool> kept{false};
  // exchange lets only the first caller across all threads see false; relaxed order is enough
  // because the flag guards no other data. This function's own address names the module to keep,
  // which is this library.
  if (!kept.exchange(true, std::memory_order_relaxed)) {
    velm::os::keepLoadedForProcessLife(reinterpret_cast<const void*>(&keepLibraryLoaded));
  }
}

}  // namespace

extern "C" {

VelmAppletObject* Std_entry(VelmDeviceHandle* device, int32_t* error, uint32_t flags) {
  // Kept loaded before the start, so the library stays even when startApplet fails.
  keepLibraryLoaded();
  FgKelWrapper* object = velm::startApplet(velm::appletDefinition(), device, error, flags);
  // The opaque handle is the object pointer itself; objectOf reverses this cast.
  return reinterpret_cast<VelmAppletObject*>(object);
}

int32_t Info(int32_t key, uint32_t index, uint32_t sub, void* value, const char** text) {
  // Info needs no applet object, yet it too may be the first entry into the library.
  keepLibraryLoaded();
  try {
    return velm::appletDefinition().info(key, index, sub, value, text);
  } catch (...) {
    return velm::statusOfCurrentException();
  }
}

int32_t Fg_FreeGrabber(VelmAppletObject** handle) {
  FgKelWrapper* object = objectOf(handle);
  if (object == nullptr) {
    return FGE_BAD_HANDLE;
  }
  // The slot is cleared below whatever freeApplet returns, so later calls through the same slot
  // meet objectOf's null check rather than the freed object.
  const int32_t result = velm::freeApplet(object);
  *handle = nullptr;
  return result;
}

int32_t Fg_getLastErrorNumber(VelmAppletObject** handle) {
  FgKelWrapper* object = objectOf(handle);
  // With no object there is nowhere to read a last error from, so the bad-handle code itself is
  // the answer.
  return object != nullptr ? object->context().getLastError() : static_cast<int32_t>(FGE_BAD_HANDLE);
}

int32_t Fg_getAppletId(VelmAppletObject** handle, void* argument) {
  return forward<int32_t>(
      handle, [](auto& table) { return table.Fg_getAppletId; }, argument);
}

int64_t Fg_getStatusEx(VelmAppletObject** handle, int32_t a, int64_t b, int32_t c, int64_t d) {
  return forward<int64_t>(
      handle, [](auto& table) { return table.Fg_getStatusEx; }, a, b, c, d);
}

int32_t Fg_AcquireEx(VelmAppletObject** handle, int32_t a, int64_t b, int32_t c, int64_t d) {
  return forward<int32_t>(
      handle, [](auto& table) { return table.Fg_AcquireEx; }, a, b, c, d);
}

int32_t Fg_stopAcquireEx(VelmAppletObject** handle, int32_t a, int64_t b, int32_t c) {
  return forward<int32_t>(
      handle, [](auto& table) { return table.Fg_stopAcquireEx; }, a, b, c);
}

int64_t Fg_getLastPicNumberEx(VelmAppletObject** handle, int32_t a, int64_t b) {
  return forward<int64_t>(
      handle, [](auto& table) { return table.Fg_getLastPicNumberEx; }, a, b);
}

int64_t Fg_getLastPicNumberBlockingEx(VelmAppletObject** handle, int64_t a, int32_t b, int32_t c, int64_t d) {
  return forward<int64_t>(
      handle, [](auto& table) { return table.Fg_getLastPicNumberBlockingEx; }, a, b, c, d);
}

// The parameter requests call the object's frame straight, without the
// wrapper of the other operations: no exception crosses either way.
int32_t Fg_setParameterWithType(VelmAppletObject** handle, int32_t id, const void* value, uint32_t dma, int32_t type) {
  FgKelWrapper* object = objectOf(handle);
  if (object == nullptr) {
    return FGE_BAD_HANDLE;
  }
  try {
    return object->setParameterWithType(id, value, dma, type);
  } catch (...) {
    return velm::statusOfCurrentException();
  }
}

int32_t Fg_getParameterWithType(VelmAppletObject** handle, int32_t id, void* value, uint32_t dma, int32_t type) {
  FgKelWrapper* object = objectOf(handle);
  if (object == nullptr) {
    return FGE_BAD_HANDLE;
  }
  // An eight-byte integer read of a four-byte parameter leaves the upper
  // half zero.
  if ((type == PARAM_TYPE_INT64 || type == PARAM_TYPE_UINT64) && value != nullptr) {
    // Zeroed before the call, so a read that fails also leaves zero in all eight bytes.
    std::memset(value, 0, sizeof(uint64_t));
  }
  try {
    return object->getParameterWithType(id, value, dma, type);
  } catch (...) {
    return velm::statusOfCurrentException();
  }
}

int32_t Fg_getNrOfParameter(VelmAppletObject** handle) {
  // Each of these three returns the object's own status, which the object records itself.
  return statusCall(handle, [](FgKelWrapper& object) { return object.getNrOfParameter(); });
}

int32_t Fg_getParameterId(VelmAppletObject** handle, int32_t index) {
  return statusCall(handle, [&](FgKelWrapper& object) { return object.getParameterId(index); });
}

int32_t Fg_getParameterIdByName(VelmAppletObject** handle, const char* name) {
  return statusCall(handle, [&](FgKelWrapper& object) { return object.getParameterIdByName(name); });
}

const char* Fg_getParameterName(VelmAppletObject** handle, int32_t index) {
  FgKelWrapper* object = objectOf(handle);
  if (object == nullptr) {
    return nullptr;
  }
  try {
    // Null for a bad handle or an exception alike; nothing records why, and the last error is left
    // as it was.
    return object->getParameterName(index);
  } catch (...) {
    return nullptr;
  }
}

ParameterNode* Fg_getParameterInfo(VelmAppletObject** handle, int32_t port) {
  FgKelWrapper* object = objectOf(handle);
  if (object == nullptr) {
    return nullptr;
  }
  FgWrapperContext& host = object->context();
  // The SDK's own Fg_getParameterInfo is never called here: its presence and the SDK handle only
  // gate the tree the context returns.
  if (host.getSdkFunctionTable()->Fg_getParameterInfo == nullptr || host.getSdkHandle() == nullptr) {
    return nullptr;
  }
  // Ports 0 through 3 only, so -1 or 4 give null. No path in this function sets the last error.
  if (port < 0 || port > 3) {
    return nullptr;
  }
  return host.getParameterInfoRoot(port);
}

int32_t Fg_getParameterInfoXML(VelmAppletObject** handle, int32_t port, char* buffer, uint64_t* length) {
  // The caller's slot is passed on as well as the object.
  return statusCall(handle,
                    [&](FgKelWrapper& object) { return object.getParameterInfoXML(handle, port, buffer, length); });
}

int32_t Fg_saveConfig(VelmAppletObject** handle, const char* path) {
  // The save and the load both work through the SDK handle the context holds.
  return statusCall(handle,
                    [&](FgKelWrapper& object) { return object.saveConfig(object.context().getSdkHandle(), path); });
}

int32_t Fg_loadConfig(VelmAppletObject** handle, const char* path) {
  return statusCall(handle,
                    [&](FgKelWrapper& object) { return object.loadConfig(object.context().getSdkHandle(), path); });
}

uint64_t Fg_getEventMask(VelmAppletObject** handle, const char* name) {
  FgKelWrapper* object = objectOf(handle);
  if (object == nullptr) {
    return 0;
  }
  try {
    // 0 is returned both for a bad handle and for an exception, and no last error is recorded for
    // either.
    return object->getEventMask(name);
  } catch (...) {
    return 0;
  }
}

const char* Fg_getEventName(VelmAppletObject** handle, uint64_t mask) {
  FgKelWrapper* object = objectOf(handle);
  if (object == nullptr) {
    return nullptr;
  }
  try {
    return object->getEventName(mask);
  } catch (...) {
    return nullptr;
  }
}

void* Fg_AllocShading(VelmAppletObject** handle, void* a, void* b, void* c) {
  FgKelWrapper* object = objectOf(handle);
  if (object == nullptr) {
    return nullptr;
  }
  try {
    void* shading = object->allocShading(a, b, c);
    // A null from allocShading records FGE_SHADING_UNAVAILABLE. An exception also returns null,
    // but it leaves the last error as it was.
    object->context().setLastError(shading == nullptr ? FGE_SHADING_UNAVAILABLE : FGE_OK);
    return shading;
  } catch (...) {
    return nullptr;
  }
}

int32_t Fg_FreeShading(VelmAppletObject** handle, void* a, void* b, void* c) {
  // shadingCall records whatever each of these line operations returns as the last error.
  return shadingCall(handle, [&](FgKelWrapper& object) { return object.freeShading(a, b, c); });
}

int32_t Shad_SetSubValueLine(VelmAppletObject** handle, void* a, void* b, void* c, float value) {
  return shadingCall(handle, [&](FgKelWrapper& object) { return object.setSubValueLine(a, b, c, value); });
}

int32_t Shad_SetMultValueLine(VelmAppletObject** handle, void* a, void* b, void* c, float value) {
  return shadingCall(handle, [&](FgKelWrapper& object) { return object.setMultValueLine(a, b, c, value); });
}

int32_t Shad_SetFixedPatternNoiseLine(VelmAppletObject** handle, void* a, void* b, void* c, int32_t value) {
  return shadingCall(handle, [&](FgKelWrapper& object) { return object.setFixedPatternNoiseLine(a, b, c, value); });
}

int32_t Shad_GetMaxLine(VelmAppletObject** handle, void* a, void* b, void* c) {
  return shadingCall(handle, [&](FgKelWrapper& object) { return object.getMaxLine(a, b, c); });
}

int32_t Shad_GetAccess(VelmAppletObject** handle, void* a, void* b, void* c) {
  return shadingCall(handle, [&](FgKelWrapper& object) { return object.getAccess(a, b, c); });
}

int32_t Shad_FreeAccess(VelmAppletObject** handle, void* a, void* b, void* c) {
  return shadingCall(handle, [&](FgKelWrapper& object) { return object.freeAccess(a, b, c); });
}

int32_t Shad_WriteActLine(VelmAppletObject** handle, void* a, void* b, void* c) {
  return shadingCall(handle, [&](FgKelWrapper& object) { return object.writeActLine(a, b, c); });
}

}  // extern "C"
