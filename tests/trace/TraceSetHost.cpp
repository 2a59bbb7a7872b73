// The host scripts/trace-set.sh traces: starts one applet library on the
// stand-in board software, as the example host does, sets the parameter once
// untraced to the value it already holds (so that what a first call does once,
// binding symbols and the like, stays out of the trace), then makes the one
// set that is traced, inside traceTheSet.
//
//   velm_trace_set_host <applet or library> <parameter> <value> [port]
//
// <value> with a '.' is a double, <index>=<value> an entry of a table
// (PARAM_TYPE_TABLE_ENTRY), anything else an unsigned value. Exit status 0
// when the traced set returned FGE_OK.

#include <dlfcn.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "velm/applet_exports.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"
#include "velmsim/velmsim.h"

namespace {

struct Known {
  const char* name;
  const char* library;
};

const Known applets[] = {
    {"ostrel", OSTREL_PATH}, {"pellam", PELLAM_PATH}, {"quiran", QUIRAN_PATH},
    {"rostev", ROSTEV_PATH}, {"umbrel", UMBREL_PATH}, {"varnot", VARNOT_PATH},
    {"wendal", WENDAL_PATH}, {"sablon", SABLON_PATH}, {"tirsk", TIRSK_PATH},
};

std::string libraryOf(std::string_view applet) {
  if (applet.find('/') != std::string_view::npos) {
    return std::string(applet);
  }
  std::string lower(applet);
  for (char& c : lower) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const Known& known : applets) {
    if (lower == known.name) {
      return known.library;
    }
  }
  return {};
}

void* symbol(void* library, const char* name) {
  void* found = dlsym(library, name);
  if (found == nullptr) {
    std::fprintf(stderr, "the applet library does not export %s\n", name);
    std::exit(2);
  }
  return found;
}

}  // namespace

// The traced call: the tracers start and stop at this function, so it must
// stay a call of its own with C linkage.
extern "C" [[gnu::noinline]] std::int32_t traceTheSet(Fg_setParameterWithType_applet_t set, VelmAppletObject** handle,
                                                      std::int32_t id, const void* value, std::uint32_t port,
                                                      std::int32_t type) {
  const std::int32_t result = set(handle, id, value, port, type);
  // Keeps the call from becoming a jump, so the tracers see it return here.
  asm volatile("" ::: "memory");
  return result;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <applet or library> <parameter> <value> [port]\n", argv[0]);
    return 2;
  }
  const std::string libraryPath = libraryOf(argv[1]);
  if (libraryPath.empty()) {
    std::fprintf(stderr, "no applet named %s\n", argv[1]);
    return 2;
  }
  const char* parameter = argv[2];
  const std::string text = argv[3];
  const auto port = static_cast<std::uint32_t>(argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 0);

  // The applet uses the SDK it finds loaded, as under the board maker's SDK.
  void* sdk = dlopen(VELM_TRACE_SDK, RTLD_NOW | RTLD_GLOBAL);
  if (sdk == nullptr) {
    std::fprintf(stderr, "cannot load the SDK stand-in: %s\n", dlerror());
    return 2;
  }
  void* library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", libraryPath.c_str(), dlerror());
    return 2;
  }
  const auto stdEntry = reinterpret_cast<Std_entry_t>(symbol(library, "Std_entry"));
  const auto idByName = reinterpret_cast<Fg_getParameterIdByName_applet_t>(symbol(library, "Fg_getParameterIdByName"));
  const auto set = reinterpret_cast<Fg_setParameterWithType_applet_t>(symbol(library, "Fg_setParameterWithType"));
  const auto get = reinterpret_cast<Fg_getParameterWithType_applet_t>(symbol(library, "Fg_getParameterWithType"));
  const auto freeGrabber = reinterpret_cast<Fg_FreeGrabber_applet_t>(symbol(library, "Fg_FreeGrabber"));

  VelmDeviceHandle* board = velmsim_createBoard();
  std::int32_t error = 0;
  VelmAppletObject* object = stdEntry(board, &error, 0);
  if (object == nullptr) {
    std::fprintf(stderr, "start-up failed: %d\n", error);
    return 2;
  }
  VelmAppletObject** handle = &object;
  const std::int32_t id = idByName(handle, parameter);
  if (id <= 0) {
    std::fprintf(stderr, "%s has no parameter %s\n", argv[1], parameter);
    return 2;
  }

  std::uint32_t unsignedValue = 0;
  double realValue = 0.0;
  TableParameterEntry entry{};
  const void* value = &unsignedValue;
  std::int32_t type = PARAM_TYPE_UINT32;
  if (const std::size_t equals = text.find('='); equals != std::string::npos) {
    entry.index = static_cast<std::uint32_t>(std::strtoul(text.substr(0, equals).c_str(), nullptr, 0));
    entry.value = static_cast<std::uint32_t>(std::strtoul(text.substr(equals + 1).c_str(), nullptr, 0));
    value = &entry;
    type = PARAM_TYPE_TABLE_ENTRY;
  } else if (text.find('.') != std::string::npos) {
    realValue = std::strtod(text.c_str(), nullptr);
    value = &realValue;
    type = PARAM_TYPE_DOUBLE;
  } else {
    unsignedValue = static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 0));
  }

  // The untraced set of the value already held.
  std::uint32_t heldUnsigned = 0;
  double heldReal = 0.0;
  TableParameterEntry heldEntry{.value = 0, .index = entry.index};
  void* held = type == PARAM_TYPE_TABLE_ENTRY ? static_cast<void*>(&heldEntry)
               : type == PARAM_TYPE_DOUBLE    ? static_cast<void*>(&heldReal)
                                              : static_cast<void*>(&heldUnsigned);
  if (get(handle, id, held, port, type) == FGE_OK) {
    const std::int32_t warm = set(handle, id, held, port, type);
    std::printf("untraced set of the held value: %d\n", warm);
  }

  velmsim_clearLog();
  const std::int32_t result = traceTheSet(set, handle, id, value, port, type);
  std::printf("traced set %s (id %d) := %s on port %u: %d, %u stand-in calls\n", parameter, id, text.c_str(), port,
              result, velmsim_logCount());
  freeGrabber(handle);
  velmsim_destroyBoard(board);
  return result == FGE_OK ? 0 : 1;
}
