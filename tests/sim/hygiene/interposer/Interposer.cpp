// A library that defines every role name of the three stand-ins and is
// linked into the test program ahead of them, so it comes first in the
// process's global symbol scope. Each definition only counts its calls: a
// stand-in whose own calls reached one of these would be interposed.
#include <cstdint>

#define INTERPOSER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t hits = 0;
}

INTERPOSER_EXPORT int32_t interposerHits() { return hits; }

// The one with a real signature: velmrun's hapOpenFile hands its bytes to it.
INTERPOSER_EXPORT void* hapOpenFromMemory(const void*, uint64_t, int32_t) {
  ++hits;
  return nullptr;
}

#define INTERPOSER_ROLE(name) \
  INTERPOSER_EXPORT int32_t name() { return ++hits; }

INTERPOSER_ROLE(hapOpenFile)
INTERPOSER_ROLE(hapClose)
INTERPOSER_ROLE(hapGetRegisterCount)
INTERPOSER_ROLE(hapGetRegisterName)
INTERPOSER_ROLE(hapGetRegisterAddress)
INTERPOSER_ROLE(hapGetRegisterWidth)
INTERPOSER_ROLE(hapIsRegisterWritable)
INTERPOSER_ROLE(hapGetEventDescriptor)
INTERPOSER_ROLE(writeBoardRegister)
INTERPOSER_ROLE(readBoardRegister)
INTERPOSER_ROLE(Fg_InitHandleSlaveAware)
INTERPOSER_ROLE(Fg_InitHandle)
INTERPOSER_ROLE(Fg_getLastErrorNumber)
INTERPOSER_ROLE(Fg_FreeGrabber)
INTERPOSER_ROLE(Fg_getAppletId)
INTERPOSER_ROLE(Fg_getStatusEx)
INTERPOSER_ROLE(Fg_AcquireEx)
INTERPOSER_ROLE(Fg_stopAcquireEx)
INTERPOSER_ROLE(Fg_getLastPicNumberEx)
INTERPOSER_ROLE(Fg_getLastPicNumberBlockingEx)
INTERPOSER_ROLE(Fg_setParameterWithType)
INTERPOSER_ROLE(Fg_getParameterWithType)
INTERPOSER_ROLE(Fg_setParameter)
INTERPOSER_ROLE(Fg_getParameter)
INTERPOSER_ROLE(Fg_getParameterIdByName)
INTERPOSER_ROLE(Fg_getParameterInfo)
