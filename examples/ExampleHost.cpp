// The example host: starts an applet library the way the SDK does, on a
// simulated board of the stand-in board software, shows what the applet
// tells about itself, prints the parameter tree of camera port 0, writes the
// port's GenICam description to a file, sets and reads a few parameters of
// port 0 and shows what reached the SDK and the board, changes the trigger
// system of port 1, saves the configuration, loads it into a second applet
// object on a second board and shows that both agree, makes one acquisition
// call that the applet forwards to the SDK, and shuts the applet down.
//
//   velm_example_host [applet library] [start flags] [XML file] [configuration file]
//
// Without arguments it starts the Ostrel applet built beside it and writes
// port0.xml and applet.mcf into the current folder. With another applet's
// library the walk leaves out the parameters that applet does not have.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "framework/os/Platform.h"
#include "velm/ParameterNode.h"
#include "velm/applet_exports.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"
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

// The shortest text that reads back as the same double; whole numbers
// without an exponent.
std::string shortest(double value) {
  char text[400];
  const bool whole =
      value > -1e15 && value < 1e15 && value == static_cast<double>(static_cast<std::int64_t>(value));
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

}  // namespace

int main(int argc, char** argv) {
  const std::string appletPath = argc > 1 ? argv[1] : VELM_EXAMPLE_APPLET;
  const auto flags = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 0) : 0);
  const std::string xmlPath = argc > 3 ? argv[3] : "port0.xml";
  const std::string configPath = argc > 4 ? argv[4] : "applet.mcf";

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
  const auto getParameterIdByName = bind<Fg_getParameterIdByName_applet_t>(applet, "Fg_getParameterIdByName");
  const auto getParameterInfo = bind<Fg_getParameterInfo_applet_t>(applet, "Fg_getParameterInfo");
  const auto getParameterInfoXML = bind<Fg_getParameterInfoXML_applet_t>(applet, "Fg_getParameterInfoXML");
  const auto getStatusEx = bind<Fg_getStatusEx_applet_t>(applet, "Fg_getStatusEx");
  const auto setParameterWithType = bind<Fg_setParameterWithType_applet_t>(applet, "Fg_setParameterWithType");
  const auto getParameterWithType = bind<Fg_getParameterWithType_applet_t>(applet, "Fg_getParameterWithType");
  const auto getLastErrorNumber = bind<Fg_getLastErrorNumber_applet_t>(applet, "Fg_getLastErrorNumber");
  const auto freeGrabber = bind<Fg_FreeGrabber_applet_t>(applet, "Fg_FreeGrabber");
  const auto saveConfig = bind<Fg_saveConfig_applet_t>(applet, "Fg_saveConfig");
  const auto loadConfig = bind<Fg_loadConfig_applet_t>(applet, "Fg_loadConfig");

  VelmDeviceHandle* board = velmsim_createBoard();
  std::int32_t error = 0;
  VelmAppletObject* object = stdEntry(board, &error, flags);
  std::printf("applet library: %s\n", appletPath.c_str());
  if (object == nullptr) {
    std::printf("start-up failed: %d\n", error);
    return 1;
  }
  VelmAppletObject** handle = &object;
  std::printf("started with flags %u%s\n", flags,
              (flags & 1u) != 0 ? ", without start-up defaults" : ", start-up defaults written");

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

  // The tree of port 0 as the SDK receives it: root-level categories newest
  // first, children in their order.
  std::printf("parameter tree of port 0:\n");
  for (const ParameterNode* root = getParameterInfo(handle, 0); root != nullptr; root = root->next) {
    printNode(root, 0);
  }

  // The port's GenICam description: ask for the size, then fetch it.
  std::uint64_t length = 0;
  std::int32_t xmlStatus = getParameterInfoXML(handle, 0, nullptr, &length);
  std::vector<char> xml(static_cast<std::size_t>(length));
  if (xmlStatus == FGE_OK) {
    xmlStatus = getParameterInfoXML(handle, 0, xml.data(), &length);
  }
  if (xmlStatus != FGE_OK) {
    std::printf("GenICam description of port 0: not answered (%d)\n", xmlStatus);
  } else if (std::FILE* file = std::fopen(xmlPath.c_str(), "wb"); file != nullptr) {
    const std::size_t size = length > 0 ? static_cast<std::size_t>(length - 1) : 0;
    const bool written = std::fwrite(xml.data(), 1, size, file) == size;
    const bool closed = std::fclose(file) == 0;
    std::printf("GenICam description of port 0: %zu bytes %s %s\n", size,
                written && closed ? "written to" : "could not be written to", xmlPath.c_str());
  } else {
    std::printf("GenICam description of port 0: cannot open %s\n", xmlPath.c_str());
  }

  // A few parameters of port 0: the region of interest and the camera
  // simulator, one refused value, and what reached velmsdk5 and the board.
  struct Setting {
    const char* name;
    std::int32_t id;
    std::uint32_t value;
    double real;  // double parameters only
    bool isDouble;
  };
  const Setting settings[] = {
      {"FG_WIDTH", 100, 2048, 0.0, false},       {"FG_HEIGHT", 200, 768, 0.0, false},
      {"FG_XOFFSET", 300, 64, 0.0, false},       {"FG_YOFFSET", 400, 32, 0.0, false},
      {"FG_WIDTH", 100, 10, 0.0, false},         {"FG_GEN_ENABLE", 30099, 1, 0.0, false},
      {"FG_GEN_WIDTH", 30102, 2048, 0.0, false}, {"FG_GEN_FREQ", 30106, 0, 50.0, true},
  };
  // Parameters the applet does not have are left out of the walk.
  const auto has = [&](const Setting& setting) { return getParameterIdByName(handle, setting.name) == setting.id; };
  velmsim_clearLog();
  for (const Setting& setting : settings) {
    if (!has(setting)) {
      std::printf("set %-14s (no such parameter in this applet)\n", setting.name);
      continue;
    }
    const void* value = setting.isDouble ? static_cast<const void*>(&setting.real) : &setting.value;
    const std::int32_t result = setParameterWithType(handle, setting.id, value, 0, PARAM_TYPE_UINT32);
    if (setting.isDouble) {
      std::printf("set %-14s %-6s -> %d\n", setting.name, shortest(setting.real).c_str(), result);
    } else {
      std::printf("set %-14s %-6u -> %d\n", setting.name, setting.value, result);
    }
  }
  std::printf("what velmsdk5 and the board received:\n");
  for (std::uint32_t i = 0; i < velmsim_logCount(); ++i) {
    const VelmsimCall* call = velmsim_logEntry(i);
    if (call->function == VELMSIM_FN_SET_PARAMETER_WITH_TYPE) {
      std::printf("  design parameter %s := %llu (DMA %u, type %d)\n", call->name,
                  static_cast<unsigned long long>(call->value), call->dma, call->type);
    } else if (call->function == VELMSIM_FN_WRITE_BOARD_REGISTER) {
      std::printf("  register 0x%x %s := %llu\n", call->address, call->name,
                  static_cast<unsigned long long>(call->value));
    }
  }
  for (const auto& [parameterName, id] : {std::pair<const char*, std::int32_t>{"FG_WIDTH", 100},
                                          {"FG_XOFFSET", 300},
                                          {"FG_GEN_ACTIVE", 30101},
                                          {"FG_GEN_PASSIVE", 30100},
                                          {"FG_GEN_LINE_WIDTH", 30103}}) {
    if (getParameterIdByName(handle, parameterName) != id) {
      continue;
    }
    std::uint32_t value = 0;
    const std::int32_t result = getParameterWithType(handle, id, &value, 0, PARAM_TYPE_UINT32);
    std::printf("get %-17s -> %u (%d)\n", parameterName, value, result);
  }

  // The trigger system of port 1: external trigger on input 3 at up to
  // 100 Hz, pulse form generator 0 delayed 10 us for 20 us on every third
  // trigger, output 0 driven by it, started. The configuration goes to a
  // file and into a second applet object on a second board.
  const Setting triggerSettings[] = {
      {"FG_AREATRIGGERMODE", 300200, 2, 0.0, false},
      {"FG_TRIGGERIN_SRC", 8110, 3, 0.0, false},
      {"FG_TRIGGER_FRAMESPERSECOND", 90, 0, 100.0, true},
      {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", 300216, 3, 0.0, false},
      {"FG_TRIGGER_PULSEFORMGEN0_DELAY", 300218, 0, 10.0, true},
      {"FG_TRIGGER_PULSEFORMGEN0_WIDTH", 300219, 0, 20.0, true},
      {"FG_TRIGGEROUT_SELECT0", 300232, 0, 0.0, false},
      {"FG_TRIGGERSTATE", 300201, 0, 0.0, false},
  };
  int tried = 0;
  int refused = 0;
  for (const Setting& setting : triggerSettings) {
    if (!has(setting)) {
      continue;
    }
    ++tried;
    const void* value = setting.isDouble ? static_cast<const void*>(&setting.real) : &setting.value;
    refused += setParameterWithType(handle, setting.id, value, 1, PARAM_TYPE_UINT32) == FGE_OK ? 0 : 1;
  }
  if (tried == 0) {
    std::printf("trigger system of port 1: this applet has none\n");
  } else {
    std::printf("trigger system of port 1: %d values set, %d refused\n", tried, refused);
  }
  const std::int32_t saved = saveConfig(handle, configPath.c_str());
  std::printf("Fg_saveConfig %s: %d\n", configPath.c_str(), saved);

  VelmDeviceHandle* secondBoard = velmsim_createBoard();
  std::int32_t secondError = 0;
  VelmAppletObject* second = stdEntry(secondBoard, &secondError, flags);
  if (second == nullptr) {
    std::printf("second start-up failed: %d\n", secondError);
  } else {
    VelmAppletObject** secondHandle = &second;
    std::printf("second applet object, Fg_loadConfig %s: %d\n", configPath.c_str(),
                loadConfig(secondHandle, configPath.c_str()));
    std::printf("  %-36s %8s %8s\n", "port 1", "first", "second");
    for (const Setting& setting : triggerSettings) {
      if (!has(setting)) {
        continue;
      }
      double first = 0.0;
      double other = 0.0;
      if (setting.isDouble) {
        getParameterWithType(handle, setting.id, &first, 1, PARAM_TYPE_DOUBLE);
        getParameterWithType(secondHandle, setting.id, &other, 1, PARAM_TYPE_DOUBLE);
      } else {
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        getParameterWithType(handle, setting.id, &a, 1, PARAM_TYPE_UINT32);
        getParameterWithType(secondHandle, setting.id, &b, 1, PARAM_TYPE_UINT32);
        first = a;
        other = b;
      }
      std::printf("  %-36s %8s %8s\n", setting.name, shortest(first).c_str(), shortest(other).c_str());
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
    std::printf("saved by the second object (%d): %s\n", savedAgain,
                agree ? "the same file, both objects agree on every port" : "files differ");
    std::remove(secondPath.c_str());
    freeGrabber(secondHandle);
  }
  velmsim_destroyBoard(secondBoard);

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
