// The example host: starts an applet library the way the SDK does, on a
// simulated board of the stand-in board software, shows what the applet
// tells about itself, makes one acquisition call that the applet forwards to
// the SDK, and shuts the applet down.
//
//   velm_example_host [applet library] [start flags]
//
// Without arguments it starts the Ostrel applet built beside it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/os/Platform.h"
#include "velm/applet_exports.h"
#include "velm/errors.h"
#include "velmsim/velmsim.h"

namespace {

template <typename Function>
Function bind(velm::os::LibraryHandle library, const char* name) {
  const auto function = velm::os::bindFunctionAs<Function>(library, name);
  if (function == nullptr) {
    std::fprintf(stderr, "the applet library does not export %s\n", name);
    std::exit(1);
  }
  return function;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string appletPath = argc > 1 ? argv[1] : VELM_EXAMPLE_APPLET;
  const auto flags = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 0) : 0);

  // The SDK is what loads applets; an applet uses the SDK it finds loaded.
  velm::os::LibraryHandle sdk = velm::os::loadLibrary(VELM_EXAMPLE_SDK);
  if (sdk == nullptr) {
    std::fprintf(stderr, "cannot load the SDK stand-in %s\n", VELM_EXAMPLE_SDK);
    return 1;
  }
  velm::os::LibraryHandle applet = velm::os::loadLibrary(appletPath);
  if (applet == nullptr) {
    std::fprintf(stderr, "cannot load the applet library %s\n", appletPath.c_str());
    return 1;
  }
  const auto stdEntry = bind<Std_entry_t>(applet, "Std_entry");
  const auto info = bind<Info_t>(applet, "Info");
  const auto getNrOfParameter = bind<Fg_getNrOfParameter_applet_t>(applet, "Fg_getNrOfParameter");
  const auto getParameterName = bind<Fg_getParameterName_applet_t>(applet, "Fg_getParameterName");
  const auto getParameterId = bind<Fg_getParameterId_applet_t>(applet, "Fg_getParameterId");
  const auto getStatusEx = bind<Fg_getStatusEx_applet_t>(applet, "Fg_getStatusEx");
  const auto getLastErrorNumber = bind<Fg_getLastErrorNumber_applet_t>(applet, "Fg_getLastErrorNumber");
  const auto freeGrabber = bind<Fg_FreeGrabber_applet_t>(applet, "Fg_FreeGrabber");

  VelmDeviceHandle* board = velmsim_createBoard();
  std::int32_t error = 0;
  VelmAppletObject* object = stdEntry(board, &error, flags);
  std::printf("applet library: %s\n", appletPath.c_str());
  if (object == nullptr) {
    std::printf("start-up failed: %d\n", error);
    return 1;
  }
  VelmAppletObject** handle = &object;
  std::printf("started with flags %u\n", flags);

  const char* name = nullptr;
  const std::int32_t nameStatus = info(0x1050, 0, 0, nullptr, &name);
  if (nameStatus == FGE_OK && name != nullptr) {
    std::printf("applet name: %s\n", name);
  } else {
    std::printf("applet name: not answered (%d)\n", nameStatus);
  }

  const std::int32_t count = getNrOfParameter(handle);
  std::printf("parameters: %d\n", count);
  for (std::int32_t index = 0; index < count && index < 10; ++index) {
    std::printf("  %2d  %-40s id %d\n", index, getParameterName(handle, index), getParameterId(handle, index));
  }

  // An acquisition call goes to the SDK unchanged; the stand-in answers it.
  velmsim_setForwardedResult(VELMSIM_FN_GET_STATUS_EX, 4096, 0);
  const std::int64_t status = getStatusEx(handle, 0, 0, 0, 0);
  std::printf("forwarded Fg_getStatusEx: %lld, last error %d\n", static_cast<long long>(status),
              getLastErrorNumber(handle));

  const std::int32_t freed = freeGrabber(handle);
  std::printf("Fg_FreeGrabber: %d, applet object %s\n", freed, object == nullptr ? "released" : "still held");
  velmsim_destroyBoard(board);
  velm::os::freeLibrary(applet);
  velm::os::freeLibrary(sdk);
  return freed == FGE_OK ? 0 : 1;
}
