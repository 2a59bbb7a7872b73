// The example host: starts an applet library the way the SDK does, on a
// simulated board of the stand-in board software, shows what the applet
// tells about itself, writes the GenICam description of camera port 0 to a
// file, sets and reads a few parameters of port 0 and shows what reached the
// SDK and the board, shows what this applet has of its own (lookup table,
// white balance, median, digital output, link settings), each with what
// reached the SDK and the board, changes the trigger system of port 1, saves
// the configuration, loads it into a second applet object on a second board
// and shows that both agree, makes one acquisition call that the applet
// forwards to the SDK, and shuts the applet down.
//
//   velm_example_host [--parameters] [applet] [start flags] [XML file] [configuration file] [LUT file]
//
// <applet> is an applet's name in any letter case (the library the build
// made) or the path of an applet library; without it, Ostrel. A library
// started by its path is the applet its Info names: its own part is shown
// when this host knows that name, and one line says why not otherwise.
// --parameters lists every parameter and the whole tree of port 0. The files
// go to the current folder: port0.xml, port0.lut and applet.mcf unless named.
// [start flags] is a decimal number or a hexadecimal one after 0x (0 without
// it). Whether the start skipped the start-up defaults follows the applet's
// framework revision, told by the version in its Info: bit 0 on version 3,
// any flags but 0 on version 2. Exit status: 0 when every step did what it
// should; 1 when one did not, when the library does not load or is no applet,
// or when Std_entry returns no object ("start-up failed: <status>"); 2 when
// the arguments name no applet or give start flags that are not a whole
// number or a number out of range.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "velm/ParameterNode.h"
#include "velm/applet_exports.h"
#include "velm/errors.h"
#include "velm/info_keys.h"
#include "velm/parameter_values.h"
#include "velmsim/velmsim.h"

namespace {

// --- Loading libraries: the system's loader and its own message ------------

using Function = void (*)();

#if defined(_WIN32)
using Library = HMODULE;

Library openLibrary(const std::string& path, std::string& message) {
  Library library = LoadLibraryA(path.c_str());
  if (library == nullptr) {
    const DWORD code = GetLastError();
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    message = text != nullptr ? text : "error " + std::to_string(code);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
      message.pop_back();
    }
  }
  return library;
}
Function librarySymbol(Library library, const char* name) {
  return reinterpret_cast<Function>(GetProcAddress(library, name));
}
void closeLibrary(Library library) { FreeLibrary(library); }
#else
using Library = void*;

Library openLibrary(const std::string& path, std::string& message) {
  Library library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* text = dlerror();
    message = text != nullptr ? text : "no reason given";
  }
  return library;
}
Function librarySymbol(Library library, const char* name) { return reinterpret_cast<Function>(dlsym(library, name)); }
void closeLibrary(Library library) { dlclose(library); }
#endif

template <typename Export>
Export bind(Library library, const std::string& path, const char* name) {
  const Function function = librarySymbol(library, name);
  if (function == nullptr) {
    std::fprintf(stderr, "the applet library %s does not export %s\n", path.c_str(), name);
    std::exit(1);
  }
  return reinterpret_cast<Export>(function);
}

// --- The nine applets --------------------------------------------------------

// What an applet has beyond the walk every applet takes.
enum Feature : unsigned {
  whiteBalance = 1u << 0,
  median = 1u << 1,
  digitalOutput = 1u << 2,
  linkSettings = 1u << 3,
};

struct AppletEntry {
  const char* name;
  const char* library;  // where the build put it
  // The entry parameter of its (first) lookup table; null: no lookup table.
  const char* lutEntries;
  unsigned features;
};

const AppletEntry applets[] = {
    {"Ostrel", OSTREL_PATH, "FG_LUT_VALUE", median},
    {"Pellam", PELLAM_PATH, nullptr, whiteBalance},
    {"Quiran", QUIRAN_PATH, nullptr, median},
    {"Rostev", ROSTEV_PATH, nullptr, median},
    {"Umbrel", UMBREL_PATH, nullptr, digitalOutput},
    {"Varnot", VARNOT_PATH, nullptr, digitalOutput},
    {"Wendal", WENDAL_PATH, nullptr, digitalOutput},
    {"Sablon", SABLON_PATH, "FG_LUT_VALUE_RED", whiteBalance | linkSettings},
    {"Tirsk", TIRSK_PATH, "FG_LUT_VALUE", linkSettings},
};

const AppletEntry* appletNamed(std::string_view name) {
  for (const AppletEntry& applet : applets) {
    const std::string_view known = applet.name;
    if (known.size() == name.size() && std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return &applet;
    }
  }
  return nullptr;
}

// The start flags as given: a decimal number, or a hexadecimal one after 0x,
// from 0 to 4294967295. A whole number outside that range, a negative one
// too, is told apart from text that is no whole number; neither is taken for
// flags 0.
struct StartFlags {
  enum Reading { inRange, outOfRange, notAWholeNumber };
  Reading reading;
  std::uint32_t value;
};

StartFlags startFlagsOf(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) {
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || stop != end || error == std::errc::invalid_argument) {
    return {StartFlags::notAWholeNumber, 0};
  }
  if (error == std::errc::result_out_of_range || (negative && value != 0)) {
    return {StartFlags::outOfRange, 0};
  }
  return {StartFlags::inRange, value};
}

// The framework revision an applet was written for decides what the start
// flags do with the start-up defaults. Info's version tells it: 3.x the later
// revision, 2.x the earlier one.
enum class Revision { earlier, later, unknown };

Revision revisionOfVersion(std::string_view version) {
  unsigned major = 0;
  const char* end = version.data() + version.size();
  const auto [stop, error] = std::from_chars(version.data(), end, major);
  if (error != std::errc() || stop == end || *stop != '.') {
    return Revision::unknown;
  }
  return major == 3 ? Revision::later : major == 2 ? Revision::earlier : Revision::unknown;
}

// --- Statuses ------------------------------------------------------------------

// A status with its name from velm/errors.h.
std::string status(std::int32_t code) {
  static const std::pair<std::int32_t, const char*> names[] = {
      {FGE_OK, "FGE_OK"},
      {FGE_SHADING_UNAVAILABLE, "FGE_SHADING_UNAVAILABLE"},
      {FGE_UNAVAILABLE, "FGE_UNAVAILABLE"},
      {FGE_SOFTWARE_TRIGGER_BUSY, "FGE_SOFTWARE_TRIGGER_BUSY"},
      {FGE_APPLET_OPEN_FAILED, "FGE_APPLET_OPEN_FAILED"},
      {FGE_BUFFER_TOO_SMALL, "FGE_BUFFER_TOO_SMALL"},
      {FGE_BAD_HANDLE, "FGE_BAD_HANDLE"},
      {FGE_SDK_MISSING, "FGE_SDK_MISSING"},
      {FGE_BAD_ARGUMENT, "FGE_BAD_ARGUMENT"},
      {FGE_VALUE_NOT_SUPPORTED, "FGE_VALUE_NOT_SUPPORTED"},
      {FGE_FILE_OPEN_FAILED, "FGE_FILE_OPEN_FAILED"},
      {FGE_DOWNSCALE_CONFLICT, "FGE_DOWNSCALE_CONFLICT"},
      {FGE_PULSE_TIMING_CONFLICT, "FGE_PULSE_TIMING_CONFLICT"},
      {FGE_OUT_OF_MEMORY, "FGE_OUT_OF_MEMORY"},
      {FGE_NOT_SUPPORTED, "FGE_NOT_SUPPORTED"},
      {FGE_TRIGGER_MODE_MISMATCH, "FGE_TRIGGER_MODE_MISMATCH"},
      {FGE_TRIGGER_STATE_MISMATCH, "FGE_TRIGGER_STATE_MISMATCH"},
      {FGE_CONFIG_REJECTED, "FGE_CONFIG_REJECTED"},
      {FGE_FILE_WRITE_FAILED, "FGE_FILE_WRITE_FAILED"},
      {FGE_OUT_OF_RANGE, "FGE_OUT_OF_RANGE"},
      {FGE_NOT_MULTIPLE, "FGE_NOT_MULTIPLE"},
  };
  for (const auto& [value, name] : names) {
    if (value == code) {
      return std::to_string(code) + " " + name;
    }
  }
  return std::to_string(code);
}

// Steps that did not do what they should; any makes the exit status 1.
int failedSteps = 0;

// Counts a step that failed and gives the mark its line ends with.
const char* mark(bool ok) {
  if (ok) {
    return "";
  }
  ++failedSteps;
  return "  <- FAILED";
}

// What the start did with the start-up defaults, after the flags on the
// start-up line. Flags 0 write them and bit 0 skips them on both revisions;
// only other flags need the revision.
std::string startUpDefaults(std::uint32_t flags, Info_t info) {
  if (flags == 0) {
    return ", start-up defaults written";
  }
  const char* version = nullptr;
  const std::int32_t versionStatus = info(INFO_VERSION, 0, 0, nullptr, &version);
  const bool answered = versionStatus == FGE_OK && version != nullptr;
  const std::string shown = answered ? version : "";
  switch (answered ? revisionOfVersion(shown) : Revision::unknown) {
    case Revision::later:
      return std::string((flags & 1u) != 0 ? ", without start-up defaults" : ", start-up defaults written") +
             " (version " + shown + ": bit 0 skips them)";
    case Revision::earlier:
      return ", without start-up defaults (version " + shown + ": any flags but 0 skip them)";
    case Revision::unknown:
      break;
  }
  if ((flags & 1u) != 0) {
    return ", without start-up defaults (bit 0 skips them on every revision)";
  }
  return ", not known whether start-up defaults were written (" +
         (answered ? "Info's version " + shown + " is not one this host knows"
                   : "Info gives no version: " + status(versionStatus)) +
         ")";
}

// --- Printing ------------------------------------------------------------------

// Tree texts are Windows code page 1252; the terminal wants UTF-8. Its
// Latin-1 half maps one to one, the rest shows as '?'.
std::string printable(const char* text) {
  std::string out;
  for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else if (byte >= 0xA0) {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    } else {
      out += '?';
    }
  }
  return out;
}

// The node of that name in a tree, categories searched in their order; null
// where there is none.
const ParameterNode* nodeNamed(const ParameterNode* node, const char* name) {
  if (node->type == PARAM_NODE_CATEGORY) {
    for (std::int32_t i = 0; i < node->category.childCount; ++i) {
      if (const ParameterNode* found = nodeNamed(node->category.children[i], name)) return found;
    }
    return nullptr;
  }
  return node->name != nullptr && std::strcmp(node->name, name) == 0 ? node : nullptr;
}

// The shortest text that reads back as the same double; whole numbers
// without an exponent.
std::string shortest(double value) {
  char text[400];
  const bool whole = value > -1e15 && value < 1e15 && value == static_cast<double>(static_cast<std::int64_t>(value));
  const auto result = whole ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed)
                            : std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

void printNode(const ParameterNode* node, int depth) {
  const std::string indent(static_cast<std::size_t>(2 * depth + 2), ' ');
  if (node->type == PARAM_NODE_CATEGORY) {
    std::printf("%s[%s]\n", indent.c_str(), printable(node->displayName).c_str());
    for (std::int32_t i = 0; i < node->category.childCount; ++i) {
      printNode(node->category.children[i], depth + 1);
    }
    return;
  }
  std::printf("%s%-36s %-46s id %-8d", indent.c_str(), printable(node->displayName).c_str(),
              printable(node->name).c_str(), node->id);
  switch (node->type) {
    case PARAM_NODE_UINT:
      std::printf(" %u..%u step %u", node->uintRange.min, node->uintRange.max, node->uintRange.inc);
      break;
    case PARAM_NODE_INT:
      std::printf(" %d..%d step %d", node->intRange.min, node->intRange.max, node->intRange.inc);
      break;
    case PARAM_NODE_INT64:
    case PARAM_NODE_TYPE_12:
      std::printf(" %lld..%lld step %lld", static_cast<long long>(node->int64Range.min),
                  static_cast<long long>(node->int64Range.max), static_cast<long long>(node->int64Range.inc));
      break;
    case PARAM_NODE_DOUBLE:
      std::printf(" %s..%s step %s", shortest(node->doubleRange.min).c_str(), shortest(node->doubleRange.max).c_str(),
                  shortest(node->doubleRange.inc).c_str());
      break;
    case PARAM_NODE_ENUM:
      std::printf(" %d entries", node->enumeration.entryCount);
      break;
    case PARAM_NODE_STRING:
      std::printf(" filter %s", printable(node->string.filter).c_str());
      break;
    case PARAM_NODE_INT_ARRAY:
      std::printf(" %d elements %d..%d", node->intArray.elementCount, node->intArray.min, node->intArray.max);
      break;
    default:
      break;
  }
  if (node->unit != nullptr && node->unit[0] != '\0') {
    std::printf(" %s", printable(node->unit).c_str());
  }
  std::printf(" (access %d)\n", node->access);
}

// What velmsdk5 and the board received since the log was last cleared.
void printBoardWrites() {
  for (std::uint32_t i = 0; i < velmsim_logCount(); ++i) {
    const VelmsimCall* call = velmsim_logEntry(i);
    if (call->function == VELMSIM_FN_SET_PARAMETER_WITH_TYPE) {
      if (call->valueKind == VELMSIM_VALUE_DOUBLE) {
        std::printf("    design parameter %s := %s (DMA %u, type %d)\n", call->name, shortest(call->realValue).c_str(),
                    call->dma, call->type);
      } else if (call->valueKind == VELMSIM_VALUE_TABLE) {
        std::printf("    design parameter %s := table of %u values (DMA %u)\n", call->name, call->tableCount,
                    call->dma);
      } else {
        std::printf("    design parameter %s := %llu (DMA %u, type %d)\n", call->name,
                    static_cast<unsigned long long>(call->value), call->dma, call->type);
      }
    } else if (call->function == VELMSIM_FN_WRITE_BOARD_REGISTER) {
      std::printf("    register 0x%x %s := %llu\n", call->address, call->name,
                  static_cast<unsigned long long>(call->value));
    }
  }
}

// --- Parameters by name --------------------------------------------------------

// A parameter value: unsigned, or a double where isDouble.
struct Value {
  const char* name;
  std::uint32_t value;
  double real = 0.0;
  bool isDouble = false;

  std::string text() const { return isDouble ? shortest(real) : std::to_string(value); }
};

// The exports the walk uses, bound once.
struct Applet {
  VelmAppletObject** handle;
  Fg_getParameterIdByName_applet_t idByName;
  Fg_setParameterWithType_applet_t set;
  Fg_getParameterWithType_applet_t get;

  std::int32_t id(const char* name) const { return idByName(handle, name); }

  std::int32_t setValue(const Value& v, std::int32_t port) const {
    const void* value = v.isDouble ? static_cast<const void*>(&v.real) : &v.value;
    return set(handle, id(v.name), value, static_cast<std::uint32_t>(port),
               v.isDouble ? PARAM_TYPE_DOUBLE : PARAM_TYPE_UINT32);
  }
  // What a get gives, in the value's own form.
  Value read(const Value& v, std::int32_t port, std::int32_t& result) const {
    Value out = v;
    result = v.isDouble ? get(handle, id(v.name), &out.real, static_cast<std::uint32_t>(port), PARAM_TYPE_DOUBLE)
                        : get(handle, id(v.name), &out.value, static_cast<std::uint32_t>(port), PARAM_TYPE_UINT32);
    return out;
  }
  // Texts (file names) go in as the characters themselves.
  std::int32_t setText(const char* name, const std::string& text, std::int32_t port) const {
    return set(handle, id(name), text.c_str(), static_cast<std::uint32_t>(port), PARAM_TYPE_UINT32);
  }
  std::int32_t entry(std::int32_t entriesId, std::uint32_t index, std::int32_t port, std::uint32_t& value) const {
    TableParameterEntry record{.value = 0, .index = index};
    const std::int32_t result =
        get(handle, entriesId, &record, static_cast<std::uint32_t>(port), PARAM_TYPE_TABLE_ENTRY);
    value = record.value;
    return result;
  }
};

// Sets each value on the port and reads it back; shows what reached the board.
void setAndReadBack(const Applet& applet, const char* what, const std::vector<Value>& values, std::int32_t port) {
  std::printf("%s, port %d:\n", what, port);
  velmsim_clearLog();
  for (const Value& value : values) {
    if (applet.id(value.name) <= 0) {
      std::printf("  %-24s no such parameter%s\n", value.name, mark(false));
      continue;
    }
    const std::int32_t result = applet.setValue(value, port);
    std::int32_t readResult = 0;
    const Value back = applet.read(value, port, readResult);
    const bool same = result == FGE_OK && readResult == FGE_OK && back.text() == value.text();
    std::printf("  set %-24s %-6s -> %s, reads back %s%s\n", value.name, value.text().c_str(), status(result).c_str(),
                back.text().c_str(), mark(same));
  }
  std::printf("  what velmsdk5 and the board received:\n");
  printBoardWrites();
}

// Port 0 gets a processing curve and saves it as a LUT file; the last port
// loads that file as its custom table, and both then hold the same entries.
void lookupTable(const Applet& applet, const char* entriesName, std::int32_t lastPort, const std::string& lutPath) {
  std::printf("lookup table: port 0 saves %s, port %d loads it\n", lutPath.c_str(), lastPort);
  velmsim_clearLog();
  const Value gain{"FG_PROCESSING_GAIN", 0, 2.0, true};
  const std::int32_t gainSet = applet.setValue(gain, 0);
  std::printf("  set FG_PROCESSING_GAIN 2 on port 0 -> %s%s\n", status(gainSet).c_str(), mark(gainSet == FGE_OK));
  const std::int32_t saved = applet.setText("FG_LUT_SAVE_FILE", lutPath, 0);
  std::printf("  set FG_LUT_SAVE_FILE on port 0 -> %s%s\n", status(saved).c_str(), mark(saved == FGE_OK));
  const std::int32_t named = applet.setText("FG_LUT_CUSTOM_FILE", lutPath, lastPort);
  std::printf("  set FG_LUT_CUSTOM_FILE on port %d -> %s%s\n", lastPort, status(named).c_str(), mark(named == FGE_OK));
  const std::int32_t loaded = applet.setValue({"FG_LUT_TYPE", 0}, lastPort);  // 0: the custom file
  std::printf("  set FG_LUT_TYPE custom on port %d -> %s%s\n", lastPort, status(loaded).c_str(),
              mark(loaded == FGE_OK));
  std::printf("  what velmsdk5 and the board received:\n");
  printBoardWrites();

  std::int32_t bitsResult = 0;
  const std::uint32_t inBits = applet.read({"FG_LUT_IN_BITS", 0}, 0, bitsResult).value;
  if (!(bitsResult == FGE_OK && inBits >= 1 && inBits <= 16)) {
    std::printf("  FG_LUT_IN_BITS: %u (%s)%s\n", inBits, status(bitsResult).c_str(), mark(false));
    return;
  }
  const std::uint32_t count = 1u << inBits;
  const std::int32_t entriesId = applet.id(entriesName);
  std::printf("  %-20s %6s %8s %8s\n", entriesName, "entry", "port 0", ("port " + std::to_string(lastPort)).c_str());
  for (const std::uint32_t index : {0u, 1u, count / 4, count / 2, count - 1}) {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    const bool read =
        applet.entry(entriesId, index, 0, first) == FGE_OK && applet.entry(entriesId, index, lastPort, last) == FGE_OK;
    std::printf("  %-20s %6u %8u %8u%s\n", "", index, first, last, mark(read && first == last));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool allParameters = false;
  if (!args.empty() && args.front() == "--parameters") {
    allParameters = true;
    args.erase(args.begin());
  }
  // An argument without a folder or a file extension names an applet.
  const AppletEntry* entry = &applets[0];
  std::string appletPath = entry->library;
  if (!args.empty()) {
    const std::string& applet = args.front();
    if (applet.find_first_of("/\\.") != std::string::npos) {
      entry = nullptr;
      appletPath = applet;
    } else if ((entry = appletNamed(applet)) != nullptr) {
      appletPath = entry->library;
    } else {
      std::fprintf(stderr, "no applet named %s; the applets are:", applet.c_str());
      for (const AppletEntry& known : applets) {
        std::fprintf(stderr, " %s", known.name);
      }
      std::fprintf(stderr, "\n(any letter case), or the path of an applet library\n");
      return 2;
    }
  }
  std::uint32_t flags = 0;
  if (args.size() > 1) {
    const StartFlags given = startFlagsOf(args[1]);
    if (given.reading != StartFlags::inRange) {
      std::fprintf(stderr,
                   "the start flags %s are %s; they take a number from 0 to 4294967295, "
                   "decimal or hexadecimal after 0x\n",
                   args[1].c_str(),
                   given.reading == StartFlags::outOfRange ? "a number out of range" : "not a whole number");
      return 2;
    }
    flags = given.value;
  }
  const std::string xmlPath = args.size() > 2 ? args[2] : "port0.xml";
  const std::string configPath = args.size() > 3 ? args[3] : "applet.mcf";
  const std::string lutPath = args.size() > 4 ? args[4] : "port0.lut";

  // The SDK is what loads applets; an applet uses the SDK it finds loaded.
  std::string message;
  Library sdk = openLibrary(VELM_EXAMPLE_SDK, message);
  if (sdk == nullptr) {
    std::fprintf(stderr, "cannot load the SDK stand-in %s: %s\n", VELM_EXAMPLE_SDK, message.c_str());
    return 1;
  }
  Library library = openLibrary(appletPath, message);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load the applet library %s: %s\n", appletPath.c_str(), message.c_str());
    return 1;
  }
  const auto stdEntry = bind<Std_entry_t>(library, appletPath, "Std_entry");
  const auto info = bind<Info_t>(library, appletPath, "Info");
  const auto getNrOfParameter = bind<Fg_getNrOfParameter_applet_t>(library, appletPath, "Fg_getNrOfParameter");
  const auto getParameterName = bind<Fg_getParameterName_applet_t>(library, appletPath, "Fg_getParameterName");
  const auto getParameterId = bind<Fg_getParameterId_applet_t>(library, appletPath, "Fg_getParameterId");
  const auto getParameterIdByName =
      bind<Fg_getParameterIdByName_applet_t>(library, appletPath, "Fg_getParameterIdByName");
  const auto getParameterInfo = bind<Fg_getParameterInfo_applet_t>(library, appletPath, "Fg_getParameterInfo");
  const auto getParameterInfoXML = bind<Fg_getParameterInfoXML_applet_t>(library, appletPath, "Fg_getParameterInfoXML");
  const auto getStatusEx = bind<Fg_getStatusEx_applet_t>(library, appletPath, "Fg_getStatusEx");
  const auto setParameterWithType =
      bind<Fg_setParameterWithType_applet_t>(library, appletPath, "Fg_setParameterWithType");
  const auto getParameterWithType =
      bind<Fg_getParameterWithType_applet_t>(library, appletPath, "Fg_getParameterWithType");
  const auto getLastErrorNumber = bind<Fg_getLastErrorNumber_applet_t>(library, appletPath, "Fg_getLastErrorNumber");
  const auto freeGrabber = bind<Fg_FreeGrabber_applet_t>(library, appletPath, "Fg_FreeGrabber");
  const auto saveConfig = bind<Fg_saveConfig_applet_t>(library, appletPath, "Fg_saveConfig");
  const auto loadConfig = bind<Fg_loadConfig_applet_t>(library, appletPath, "Fg_loadConfig");

  VelmDeviceHandle* board = velmsim_createBoard();
  std::int32_t error = 0;
  VelmAppletObject* object = stdEntry(board, &error, flags);
  std::printf("applet library: %s\n", appletPath.c_str());
  if (object == nullptr) {
    std::printf("start-up failed: %s\n", status(error).c_str());
    return 1;
  }
  VelmAppletObject** handle = &object;
  const Applet applet{handle, getParameterIdByName, setParameterWithType, getParameterWithType};
  std::printf("started with flags %u%s\n", flags, startUpDefaults(flags, info).c_str());

  const char* name = nullptr;
  const std::int32_t nameStatus = info(INFO_APPLET_NAME, 0, 0, nullptr, &name);
  const bool named = nameStatus == FGE_OK && name != nullptr;
  if (named) {
    // Started by name: the library must be that applet.
    std::printf("applet name: %s%s\n", name, mark(entry == nullptr || std::strcmp(name, entry->name) == 0));
  } else {
    std::printf("applet name: not answered (%s)%s\n", status(nameStatus).c_str(), mark(false));
  }
  // Started by a library's path: the applet is the one its Info names, if
  // this host knows it; else why its own part is left out.
  std::string noOwnPart;
  if (entry == nullptr) {
    if (!named) {
      noOwnPart = "Info does not answer the applet's name";
    } else if ((entry = appletNamed(name)) == nullptr) {
      noOwnPart = std::string("this host knows no applet named ") + name;
    }
  }
  // The number of camera ports (DMA channels), as velmsdk5 asks it: the answer is the status.
  const std::int32_t portCount = info(INFO_DMA_COUNT, 0, 0, nullptr, nullptr);
  std::printf("camera ports: %d%s\n", portCount, mark(portCount >= 2));
  const std::int32_t lastPort = portCount >= 2 ? portCount - 1 : 1;

  const std::int32_t count = getNrOfParameter(handle);
  std::printf("parameters: %d\n", count);
  const std::int32_t listed = allParameters ? count : (count < 10 ? count : 10);
  for (std::int32_t index = 0; index < listed; ++index) {
    const char* parameterName = getParameterName(handle, index);
    const std::int32_t id = getParameterId(handle, index);
    // A DKELA_ parameter has no id by index or name: its id reaches a host
    // through the parameter tree alone.
    const ParameterNode* node = nullptr;
    if (id == FGE_BAD_ARGUMENT && parameterName != nullptr && std::strncmp(parameterName, "DKELA_", 6) == 0) {
      for (const ParameterNode* root = getParameterInfo(handle, 0); root != nullptr && node == nullptr;
           root = root->next) {
        node = nodeNamed(root, parameterName);
      }
    }
    if (node != nullptr) {
      std::printf("  %2d  %-40s id %d (from the tree of port 0)\n", index, parameterName, node->id);
    } else {
      std::printf("  %2d  %-40s id %d\n", index, parameterName, id);
    }
  }
  if (allParameters) {
    // The tree of port 0 as the SDK receives it: root-level categories newest
    // first, children in their order.
    std::printf("parameter tree of port 0:\n");
    for (const ParameterNode* root = getParameterInfo(handle, 0); root != nullptr; root = root->next) {
      printNode(root, 0);
    }
  } else if (listed < count) {
    std::printf("  ... (--parameters lists all %d and the tree of port 0)\n", count);
  }

  // The port's GenICam description: ask for the size, then fetch it.
  std::uint64_t length = 0;
  std::int32_t xmlStatus = getParameterInfoXML(handle, 0, nullptr, &length);
  std::vector<char> xml(static_cast<std::size_t>(length));
  if (xmlStatus == FGE_OK) {
    xmlStatus = getParameterInfoXML(handle, 0, xml.data(), &length);
  }
  if (xmlStatus != FGE_OK) {
    std::printf("GenICam description of port 0: not answered (%s)%s\n", status(xmlStatus).c_str(), mark(false));
  } else if (std::FILE* file = std::fopen(xmlPath.c_str(), "wb"); file != nullptr) {
    const std::size_t size = length > 0 ? static_cast<std::size_t>(length - 1) : 0;
    const bool written = std::fwrite(xml.data(), 1, size, file) == size;
    const bool closed = std::fclose(file) == 0;
    std::printf("GenICam description of port 0: %zu bytes %s %s%s\n", size,
                written && closed ? "written to" : "could not be written to", xmlPath.c_str(), mark(written && closed));
  } else {
    std::printf("GenICam description of port 0: cannot open %s%s\n", xmlPath.c_str(), mark(false));
  }

  // A few parameters of port 0: the region of interest and the camera
  // simulator, one value meant to be refused, and what reached velmsdk5 and
  // the board.
  struct Setting {
    Value value;
    bool refused;
  };
  const Setting settings[] = {
      {{"FG_WIDTH", 2048}, false},     {{"FG_HEIGHT", 768}, false},
      {{"FG_XOFFSET", 64}, false},     {{"FG_YOFFSET", 32}, false},
      {{"FG_WIDTH", 10}, true},        {{"FG_GEN_ENABLE", 1}, false},
      {{"FG_GEN_WIDTH", 2048}, false}, {{"FG_GEN_FREQ", 0, 50.0, true}, false},
  };
  // Parameters the applet does not have are left out of the walk.
  const auto has = [&](const char* parameter) { return applet.id(parameter) > 0; };
  velmsim_clearLog();
  for (const Setting& setting : settings) {
    if (!has(setting.value.name)) {
      std::printf("set %-14s (no such parameter in this applet)\n", setting.value.name);
      continue;
    }
    const std::int32_t result = applet.setValue(setting.value, 0);
    std::printf("set %-14s %-6s -> %s%s%s\n", setting.value.name, setting.value.text().c_str(), status(result).c_str(),
                setting.refused ? " (refused, as it should be)" : "", mark((result == FGE_OK) != setting.refused));
  }
  std::printf("what velmsdk5 and the board received:\n");
  printBoardWrites();
  for (const char* parameter : {"FG_WIDTH", "FG_XOFFSET", "FG_GEN_ACTIVE", "FG_GEN_PASSIVE", "FG_GEN_LINE_WIDTH"}) {
    if (!has(parameter)) {
      continue;
    }
    std::int32_t result = 0;
    const Value value = applet.read({parameter, 0}, 0, result);
    std::printf("get %-17s -> %u (%s)%s\n", parameter, value.value, status(result).c_str(), mark(result == FGE_OK));
    // The registers written above hold one less than these two answer: said
    // here so that a reader does not take it for a fault.
    if (std::strcmp(parameter, "FG_GEN_PASSIVE") == 0) {
      std::printf(
          "  (FG_GEN_ACTIVE and FG_GEN_PASSIVE read the register plus one: "
          "CamGenActive and CamGenPassive hold the count less one)\n");
    }
  }

  // What this applet has of its own, where the table above says it has it.
  if (entry == nullptr) {
    std::printf("the applet's own part is not shown: %s\n", noOwnPart.c_str());
  } else {
    if (entry->lutEntries != nullptr) {
      lookupTable(applet, entry->lutEntries, lastPort, lutPath);
    }
    if ((entry->features & whiteBalance) != 0) {
      setAndReadBack(applet, "white balance",
                     {{"FG_BAYERINIT", 3},
                      {"FG_SCALINGFACTOR_RED", 0, 1.5, true},
                      {"FG_SCALINGFACTOR_GREEN", 0, 1.0, true},
                      {"FG_SCALINGFACTOR_BLUE", 0, 2.25, true}},
                     0);
    }
    if ((entry->features & median) != 0) {
      setAndReadBack(applet, "median filter", {{"FG_MEDIAN", 1}}, 0);
    }
    if ((entry->features & digitalOutput) != 0) {
      // One bit a line: both digital output lines on.
      setAndReadBack(applet, "digital output", {{"FG_DIGIO_OUTPUT", 3}}, 0);
    }
    if ((entry->features & linkSettings) != 0) {
      setAndReadBack(applet, "link settings",
                     {{"FG_MTU_SIZE", 9004}, {"FG_SWAP_CHANNELS", 0}, {"FG_CAMERA_WIDTH", 2048}}, 0);
    }
  }

  // The trigger system of port 1: external trigger on input 3 at up to
  // 100 Hz, pulse form generator 0 delayed 10 us for 20 us on every third
  // trigger, output 0 driven by it, started. The configuration goes to a
  // file and into a second applet object on a second board.
  const Value triggerSettings[] = {
      {"FG_AREATRIGGERMODE", 2},
      {"FG_TRIGGERIN_SRC", 3},
      {"FG_TRIGGER_FRAMESPERSECOND", 0, 100.0, true},
      {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", 3},
      {"FG_TRIGGER_PULSEFORMGEN0_DELAY", 0, 10.0, true},
      {"FG_TRIGGER_PULSEFORMGEN0_WIDTH", 0, 20.0, true},
      {"FG_TRIGGEROUT_SELECT0", 0},
      {"FG_TRIGGERSTATE", 0},
  };
  int tried = 0;
  int refused = 0;
  for (const Value& setting : triggerSettings) {
    if (!has(setting.name)) {
      continue;
    }
    ++tried;
    refused += applet.setValue(setting, 1) == FGE_OK ? 0 : 1;
  }
  if (tried == 0) {
    std::printf("trigger system of port 1: this applet has none\n");
  } else {
    std::printf("trigger system of port 1: %d values set, %d refused%s\n", tried, refused, mark(refused == 0));
  }
  const std::int32_t saved = saveConfig(handle, configPath.c_str());
  std::printf("Fg_saveConfig %s: %s%s\n", configPath.c_str(), status(saved).c_str(), mark(saved == FGE_OK));

  VelmDeviceHandle* secondBoard = velmsim_createBoard();
  std::int32_t secondError = 0;
  VelmAppletObject* second = stdEntry(secondBoard, &secondError, flags);
  if (second == nullptr) {
    std::printf("second start-up failed: %s%s\n", status(secondError).c_str(), mark(false));
  } else {
    VelmAppletObject** secondHandle = &second;
    const Applet secondApplet{secondHandle, getParameterIdByName, setParameterWithType, getParameterWithType};
    const std::int32_t loaded = loadConfig(secondHandle, configPath.c_str());
    std::printf("second applet object, Fg_loadConfig %s: %s%s\n", configPath.c_str(), status(loaded).c_str(),
                mark(loaded == FGE_OK));
    if (tried > 0) {
      std::printf("  %-36s %8s %8s\n", "port 1", "first", "second");
    }
    for (const Value& setting : triggerSettings) {
      if (!has(setting.name)) {
        continue;
      }
      std::int32_t firstResult = 0;
      std::int32_t secondResult = 0;
      const std::string first = applet.read(setting, 1, firstResult).text();
      const std::string other = secondApplet.read(setting, 1, secondResult).text();
      std::printf("  %-36s %8s %8s%s\n", setting.name, first.c_str(), other.c_str(),
                  mark(firstResult == FGE_OK && secondResult == FGE_OK && first == other));
    }
    // Every saved value of every port: the second object's file is the first's.
    const std::string secondPath = configPath + ".second.mcf";
    const std::int32_t savedAgain = saveConfig(secondHandle, secondPath.c_str());
    const auto contents = [](const std::string& path) {
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string firstFile = contents(configPath);
    const bool agree = savedAgain == FGE_OK && !firstFile.empty() && firstFile == contents(secondPath);
    std::printf("saved by the second object (%s): %s%s\n", status(savedAgain).c_str(),
                agree ? "the same file, both objects agree on every port" : "files differ", mark(agree));
    std::remove(secondPath.c_str());
    freeGrabber(secondHandle);
  }
  velmsim_destroyBoard(secondBoard);

  // An acquisition call goes to the SDK unchanged; the stand-in answers it.
  velmsim_setForwardedResult(VELMSIM_FN_GET_STATUS_EX, 4096, 0);
  const std::int64_t forwarded = getStatusEx(handle, 0, 0, 0, 0);
  const std::int32_t lastError = getLastErrorNumber(handle);
  std::printf("forwarded Fg_getStatusEx: %lld, last error %s%s\n", static_cast<long long>(forwarded),
              status(lastError).c_str(), mark(forwarded == 4096 && lastError == FGE_OK));

  const std::int32_t freed = freeGrabber(handle);
  std::printf("Fg_FreeGrabber: %s, applet object %s%s\n", status(freed).c_str(),
              object == nullptr ? "released" : "still held", mark(freed == FGE_OK && object == nullptr));
  velmsim_destroyBoard(board);
  closeLibrary(library);
  closeLibrary(sdk);
  if (failedSteps > 0) {
    std::printf("%d step%s FAILED\n", failedSteps, failedSteps == 1 ? "" : "s");
    return 1;
  }
  std::printf("every step did what it should\n");
  return 0;
}
