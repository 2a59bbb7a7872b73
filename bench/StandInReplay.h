#pragma once

// The floor of a case that talks to the board software: the calls the case
// made, as the stand-ins logged them, made again directly on the stand-ins
// with the same arguments and in the same order. What remains of the case's
// time beyond this is the applet's own cost.

#include <cstdint>
#include <string>
#include <vector>

#include "velm/handles.h"
#include "velm/velmsdk5.h"
#include "velmsim/velmsim.h"

namespace velm::bench {

// The SDK functions a replay calls, bound from the SDK library the process
// uses.
struct SdkFunctions {
  Fg_InitHandleSlaveAware_t initSlaveAware;
  Fg_InitHandle_t init;
  Fg_getLastErrorNumber_t lastError;
  Fg_FreeGrabber_t freeGrabber;
  Fg_setParameterWithType_t setWithType;
  Fg_getParameterWithType_t getWithType;
  Fg_setParameter_t set;
  Fg_getParameter_t get;
  Fg_getParameterIdByName_t idByName;
  Fg_getParameterInfo_t parameterInfo;

  static const SdkFunctions& bound();
};

class StandInReplay {
 public:
  // The calls logged since the last clear. An init call opens its own copy
  // of `image` for the SDK handle (closed after the handle is freed), as the
  // applet opens its image; without image bytes the log may hold no init.
  explicit StandInReplay(std::string image = {});

  std::size_t size() const { return calls.size(); }
  // Makes every call once; false when a result differs from the log's.
  bool run();

 private:
  struct Call {
    VelmsimCall record{};
    std::string name;
    // The value argument as the applet passed it; tables point into `table`.
    std::vector<unsigned char> value;
    std::vector<unsigned char> table;
    // The SDK handle: the one the log names (-1), or the slot of one that an
    // earlier init of this replay opened.
    int sdkSlot = -1;
  };

  VelmSdkHandle* sdkOf(const Call& call) const;

  std::vector<Call> calls;
  std::string imageBytes;
  std::vector<VelmSdkHandle*> openedHandles;
  std::vector<VelmHapHandle*> openedImages;
};

}  // namespace velm::bench
