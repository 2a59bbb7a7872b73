#pragma once

// Start-up and shut-down of an applet object, behind Std_entry and
// Fg_FreeGrabber.

#include <cstdint>

#include "framework/AppletDefinition.h"
#include "velm/handles.h"

namespace velm {

class FgKelWrapper;

// Creates the applet's object, binds the SDK, opens the image, has the SDK
// open its handle and lets the layer complete the object. On failure nothing
// is left behind (no object, no open image, no SDK handle) and the result is
// null. `error` (may be null) receives 0 or the failure code.
FgKelWrapper* startApplet(const AppletDefinition& definition, VelmDeviceHandle* device, std::int32_t* error,
                          std::uint32_t flags);

// Has the SDK release its handle, then destroys the object. No lock is taken
// and no last error written. The SDK's result, 0 without its function or
// handle; a code when the object's destruction raised.
std::int32_t freeApplet(FgKelWrapper* object);

}  // namespace velm
