// The SDK stand-in loaded by file and bound by name, as an applet binds it.
#ifndef VELM_TESTS_SIM_SDKLIBRARY_H
#define VELM_TESTS_SIM_SDKLIBRARY_H

#include <string>

#include "framework/os/Platform.h"
#include "velm/velmsdk5.h"
#include "velmsim/velmsim.h"

// Opens the library at the given path and binds each entry point by its exported name, the SDK's
// own and the simulator's velmsim_sdkOwnAddress alike, so tests call it through function pointers
// as an applet does. The destructor frees the module.
struct SdkLibrary {
  // module is declared first and set in the initializer list, before the body needs it for every
  // bind.
  explicit SdkLibrary(const std::string& path) : module(velm::os::loadLibrary(path)) {
    initSlaveAware = bind<Fg_InitHandleSlaveAware_t>("Fg_InitHandleSlaveAware");
    init = bind<Fg_InitHandle_t>("Fg_InitHandle");
    lastError = bind<Fg_getLastErrorNumber_t>("Fg_getLastErrorNumber");
    freeGrabber = bind<Fg_FreeGrabber_t>("Fg_FreeGrabber");
    getAppletId = bind<Fg_getAppletId_t>("Fg_getAppletId");
    getStatusEx = bind<Fg_getStatusEx_t>("Fg_getStatusEx");
    acquireEx = bind<Fg_AcquireEx_t>("Fg_AcquireEx");
    stopAcquireEx = bind<Fg_stopAcquireEx_t>("Fg_stopAcquireEx");
    lastPicNumberEx = bind<Fg_getLastPicNumberEx_t>("Fg_getLastPicNumberEx");
    lastPicNumberBlockingEx = bind<Fg_getLastPicNumberBlockingEx_t>("Fg_getLastPicNumberBlockingEx");
    setWithType = bind<Fg_setParameterWithType_t>("Fg_setParameterWithType");
    getWithType = bind<Fg_getParameterWithType_t>("Fg_getParameterWithType");
    set = bind<Fg_setParameter_t>("Fg_setParameter");
    get = bind<Fg_getParameter_t>("Fg_getParameter");
    idByName = bind<Fg_getParameterIdByName_t>("Fg_getParameterIdByName");
    parameterInfo = bind<Fg_getParameterInfo_t>("Fg_getParameterInfo");
    ownAddress = bind<velmsim_sdkOwnAddress_t>("velmsim_sdkOwnAddress");
  }
  ~SdkLibrary() { velm::os::freeLibrary(module); }
  // Copying is deleted because each copy's destructor would free the same module again.
  SdkLibrary(const SdkLibrary&) = delete;
  SdkLibrary& operator=(const SdkLibrary&) = delete;

  // Function is the type the symbol will be called as, so it must match the exported function's
  // signature.
  template <typename Function>
  Function bind(const char* name) const {
    return velm::os::bindFunctionAs<Function>(module, name);
  }

  // Kept for the object's whole life; each bound pointer below is usable only while the module
  // stays loaded.
  velm::os::LibraryHandle module;
  Fg_InitHandleSlaveAware_t initSlaveAware;
  Fg_InitHandle_t init;
  Fg_getLastErrorNumber_t lastError;
  Fg_FreeGrabber_t freeGrabber;
  Fg_getAppletId_t getAppletId;
  Fg_getStatusEx_t getStatusEx;
  Fg_AcquireEx_t acquireEx;
  Fg_stopAcquireEx_t stopAcquireEx;
  Fg_getLastPicNumberEx_t lastPicNumberEx;
  Fg_getLastPicNumberBlockingEx_t lastPicNumberBlockingEx;
  Fg_setParameterWithType_t setWithType;
  Fg_getParameterWithType_t getWithType;
  Fg_setParameter_t set;
  Fg_getParameter_t get;
  Fg_getParameterIdByName_t idByName;
  Fg_getParameterInfo_t parameterInfo;
  velmsim_sdkOwnAddress_t ownAddress;
};

#endif
