#include "tests/fuzz/OstrelFuzzSupport.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/WholeFile.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"
#include "velm/velmrun.h"
#include "velmsim/hap_catalogue.h"

namespace velm::fuzz {

namespace {

// The applet's camera ports (two or four), counted when it first starts.
std::uint32_t portCount = 4;
// Parameters whose value no configuration file holds, set back by name.
constexpr const char* digitalOutputName = "FG_DIGIO_OUTPUT";
constexpr const char* lutSaveFileName = "FG_LUT_SAVE_FILE";

std::int32_t valueTypeOf(std::int32_t nodeType) {
  switch (nodeType) {
    case PARAM_NODE_DOUBLE:
      return PARAM_TYPE_DOUBLE;
    case PARAM_NODE_INT64:
    case PARAM_NODE_TYPE_12:
      return PARAM_TYPE_INT64;
    case PARAM_NODE_INT:
      return PARAM_TYPE_INT32;
    default:
      return PARAM_TYPE_UINT32;
  }
}

void touch(const char* text) {
  static volatile std::size_t sink = 0;
  if (text != nullptr) {
    sink = sink + std::strlen(text);
  }
}

void walkNode(const ParameterNode& node, std::int32_t port, int depth,
              const std::function<void(const ParameterNode&)>& visit) {
  require(depth < 64, "a tree deeper than 64 levels (a cycle?)");
  require(node.port == port, "a node of port " + std::to_string(port) + " names port " + std::to_string(node.port));
  touch(node.displayName);
  touch(node.name);
  touch(node.unit);
  visit(node);
  if (node.type == PARAM_NODE_CATEGORY) {
    const ParameterNodeCategoryArea& area = node.category;
    require(area.childCount >= 0 && (area.childCount == 0 || area.children != nullptr), "a category's children");
    for (std::int32_t i = 0; i < area.childCount; ++i) {
      const ParameterNode* child = area.children[i];
      require(child != nullptr && child->indexInParent == i, "child " + std::to_string(i) + " of a category");
      walkNode(*child, port, depth + 1, visit);
    }
    return;
  }
  require(node.name != nullptr, "a parameter node without a name");
  if (node.type == PARAM_NODE_ENUM) {
    const ParameterNodeEnumArea& area = node.enumeration;
    require(area.entryCount >= 0 && (area.entryCount == 0 || area.entryValues != nullptr),
            std::string("the entries of ") + node.name);
    for (std::int32_t i = 0; i < area.entryCount; ++i) {
      if (area.entryNames != nullptr) touch(area.entryNames[i]);
      if (area.entryTexts != nullptr) touch(area.entryTexts[i]);
    }
  } else if (node.type == PARAM_NODE_STRING) {
    touch(node.string.filter);
  }
}

void append(std::string& text, const void* bytes, std::size_t size) {
  text.append(static_cast<const char*>(bytes), size);
}

template <typename T>
void appendValue(std::string& text, const T& value) {
  append(text, &value, sizeof value);
}

// A node's access and limits, and those of the nodes below it, as bytes.
void appendNodeState(std::string& state, const ParameterNode& node, int depth) {
  require(depth < 64, "a tree deeper than 64 levels (a cycle?)");
  appendValue(state, node.type);
  appendValue(state, node.id);
  appendValue(state, node.access);
  appendValue(state, node.exported);
  switch (node.type) {
    case PARAM_NODE_CATEGORY:
      appendValue(state, node.category.childCount);
      for (std::int32_t i = 0; i < node.category.childCount; ++i) {
        appendNodeState(state, *node.category.children[i], depth + 1);
      }
      break;
    case PARAM_NODE_UINT:
    case PARAM_NODE_INT:
    case PARAM_NODE_INT64:
    case PARAM_NODE_TYPE_12:
    case PARAM_NODE_DOUBLE:
    case PARAM_NODE_INT_ARRAY:
    case PARAM_NODE_TYPE_8:
      // Limits and counts only: these areas hold no pointers.
      appendValue(state, node.int64Range);
      break;
    case PARAM_NODE_ENUM:
      appendValue(state, node.enumeration.entryCount);
      break;
    default:
      break;
  }
}

}  // namespace

void keepLoaded(const std::string& libraryPath) {
  static std::vector<std::unique_ptr<test::Library>> kept;
  test::loadProcessSdk();
  kept.push_back(std::make_unique<test::Library>(libraryPath));
  require(kept.back()->loaded(), "cannot load " + libraryPath);
}

void walkTree(const ParameterNode* root, std::int32_t port, const std::function<void(const ParameterNode&)>& visit) {
  int categories = 0;
  for (const ParameterNode* category = root; category != nullptr; category = category->next) {
    require(++categories < 1000, "more than 1000 root categories (a cycle?)");
    walkNode(*category, port, 0, visit);
  }
}

std::vector<PublishedParameter> publishedParameters(test::AppletSession& session) {
  const test::AppletExports& exports = session.exports();
  std::map<std::int32_t, const ParameterNode*> nodes;
  walkTree(exports.getParameterInfo(session.handle(), 0), 0, [&nodes](const ParameterNode& node) {
    if (node.type != PARAM_NODE_CATEGORY) nodes.emplace(node.id, &node);
  });
  std::vector<PublishedParameter> parameters;
  const std::int32_t count = exports.getNrOfParameter(session.handle());
  for (std::int32_t index = 0; index < count; ++index) {
    const char* name = exports.getParameterName(session.handle(), index);
    if (name == nullptr || std::strncmp(name, "FG_", 3) != 0) continue;
    PublishedParameter parameter;
    parameter.id = exports.getParameterId(session.handle(), index);
    parameter.name = name;
    if (const auto node = nodes.find(parameter.id); node != nodes.end()) {
      parameter.nodeType = node->second->type;
      if (parameter.nodeType == PARAM_NODE_INT_ARRAY) parameter.tableSize = node->second->intArray.elementCount;
    }
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

ImageIds imageIdsBeside(const std::string& libraryPath, const std::string& imageFileName) {
  const std::string path = (std::filesystem::path(libraryPath).parent_path() / imageFileName).string();
  const std::string bytes = velm::test::readWholeFileOrEmpty(path);
  VelmHapHandle* hap = hapOpenFromMemory(bytes.data(), bytes.size(), 0);
  require(hap != nullptr, "cannot open the image " + path);
  ImageIds ids;
  const std::int32_t registers = hapGetRegisterCount(hap);
  for (std::int32_t i = 1; i <= registers; ++i) {
    ids.registerAddresses.push_back(hapGetRegisterAddress(hap, hapGetRegisterName(hap, static_cast<std::uint32_t>(i))));
  }
  const std::uint32_t parameters = velmsim_hapDesignParameterCount(hap);
  for (std::uint32_t i = 0; i < parameters; ++i) {
    ids.designIds.push_back(velmsim_hapDesignParameter(hap, i)->id);
    ids.designNames.push_back(velmsim_hapDesignParameter(hap, i)->name);
    ids.designKinds.push_back(velmsim_hapDesignParameter(hap, i)->valueKind);
  }
  hapClose(hap);
  return ids;
}

void readEveryParameter(test::AppletSession& session) {
  for (const PublishedParameter& parameter : publishedParameters(session)) {
    for (std::uint32_t dma = 0; dma < portCount; ++dma) {
      // Large enough for any value, text or single LUT entry (index 0).
      std::vector<unsigned char> buffer(1024, 0);
      const std::int32_t status = session.exports().getParameterWithType(session.handle(), parameter.id,
                                                                         buffer.data(), dma, PARAM_TYPE_UINT32);
      require(isSystemStatus(status), "reading " + parameter.name + " gives " + std::to_string(status));
      require(session.lastError() == status, "reading " + parameter.name + ": the last error differs");
    }
  }
}

std::string objectState(test::AppletSession& session, const std::vector<PublishedParameter>& parameters,
                        bool withTables) {
  const test::AppletExports& exports = session.exports();
  std::string state;
  for (const PublishedParameter& parameter : parameters) {
    for (std::uint32_t dma = 0; dma < portCount; ++dma) {
      appendValue(state, parameter.id);
      if (parameter.nodeType == PARAM_NODE_INT_ARRAY) {
        if (!withTables) continue;
        std::vector<std::uint32_t> values(static_cast<std::size_t>(std::max(parameter.tableSize, 0)), 0);
        TableParameterValue range{.elementType = PARAM_TYPE_UINT32, .startIndex = 0,
                                  .count = static_cast<std::uint32_t>(values.size()), .padding12 = 0,
                                  .values = values.data()};
        appendValue(state, exports.getParameterWithType(session.handle(), parameter.id, &range, dma,
                                                        PARAM_TYPE_TABLE));
        append(state, values.data(), values.size() * sizeof(std::uint32_t));
        continue;
      }
      char buffer[1024] = {};
      appendValue(state, exports.getParameterWithType(session.handle(), parameter.id, buffer, dma,
                                                      valueTypeOf(parameter.nodeType)));
      if (parameter.nodeType == PARAM_NODE_STRING) {
        append(state, buffer, strnlen(buffer, sizeof buffer));
      } else {
        append(state, buffer, 8);
      }
    }
  }
  for (std::uint32_t port = 0; port < portCount; ++port) {
    for (const ParameterNode* category = exports.getParameterInfo(session.handle(), static_cast<std::int32_t>(port));
         category != nullptr; category = category->next) {
      appendNodeState(state, *category, 0);
    }
  }
  return state;
}

std::string objectState(test::AppletSession& session, bool withTables) {
  return objectState(session, publishedParameters(session), withTables);
}

std::vector<std::uint64_t> boardRegisters(VelmDeviceHandle* board, const std::vector<std::uint32_t>& addresses) {
  std::vector<std::uint64_t> values;
  values.reserve(addresses.size());
  for (const std::uint32_t address : addresses) {
    std::uint64_t value = 0;
    velmsim_registerValue(board, address, &value);
    values.push_back(value);
  }
  return values;
}

std::string boardState(VelmDeviceHandle* board, const ImageIds& image, const std::vector<bool>* cells) {
  std::string text;
  for (const std::uint64_t value : boardRegisters(board, image.registerAddresses)) appendValue(text, value);
  std::size_t cell = 0;
  for (const std::string& name : image.designNames) {
    for (std::uint32_t dma = 0; dma < portCount; ++dma, ++cell) {
      if (cells != nullptr && !(*cells)[cell]) continue;
      std::uint64_t value = 0;
      double real = 0.0;
      appendValue(text, velmsim_designValue(board, name.c_str(), dma, &value, &real));
      appendValue(text, value);
      append(text, &real, sizeof real);
    }
  }
  return text;
}

std::uint32_t appletPortCount() { return portCount; }

void describePort(test::AppletSession& session, std::int32_t port) {
  std::uint64_t length = 0;
  require(session.exports().getParameterInfoXML(session.handle(), port, nullptr, &length) == FGE_OK && length > 1,
          "no description length for port " + std::to_string(port));
  std::vector<char> document(length);
  require(session.exports().getParameterInfoXML(session.handle(), port, document.data(), &length) == FGE_OK &&
              document.back() == '\0',
          "no description for port " + std::to_string(port));
}

void describeEveryPort(test::AppletSession& session) {
  for (std::int32_t port = 0; port < static_cast<std::int32_t>(portCount); ++port) describePort(session, port);
}

ReusedOstrel::ReusedOstrel(std::string libraryPath, std::uint32_t flags,
                           std::vector<std::pair<std::string, std::string>> environment)
    : libraryPath(std::move(libraryPath)), flags(flags), environment(std::move(environment)) {
  // The image beside the library bears its name.
  image = imageIdsBeside(this->libraryPath, std::filesystem::path(this->libraryPath).stem().string() + ".hap");
  start();
}

ReusedOstrel::~ReusedOstrel() = default;

void ReusedOstrel::start() {
  if (session != nullptr) {
    session.reset();
    require(velmsim_openImageCount() == 0, "an image stays open after Fg_FreeGrabber");
    require(velmsim_openSdkHandleCount() == 0, "an SDK handle stays open after Fg_FreeGrabber");
  }
  {
    std::vector<std::unique_ptr<test::ScopedEnvironment>> variables;
    for (const auto& [name, value] : environment) {
      variables.push_back(std::make_unique<test::ScopedEnvironment>(name, value));
    }
    session = std::make_unique<test::AppletSession>(libraryPath, flags);
  }
  require(session->object() != nullptr && session->startError() == FGE_OK, "Ostrel does not start");
  ++startCount;
  const test::AppletExports& exports = session->exports();
  if (startFile.empty()) {
    portCount = 0;
    while (portCount < 4 && exports.getParameterInfo(session->handle(), static_cast<std::int32_t>(portCount)) != nullptr) {
      ++portCount;
    }
    require(portCount == 2 || portCount == 4, "the applet publishes neither two nor four ports");
    parameters = publishedParameters(*session);
    // Outside the scratch directory, which the harnesses empty between
    // inputs, and in a folder of this process's own.
    startFile = (std::filesystem::path(startDirectory.path()) / "start.mcf").string();
    require(exports.saveConfig(session->handle(), startFile.c_str()) == FGE_OK, "the start values cannot be saved");
    for (const PublishedParameter& parameter : parameters) {
      if (parameter.name != digitalOutputName && parameter.name != lutSaveFileName) continue;
      for (std::uint32_t dma = 0; dma < portCount; ++dma) {
        std::vector<std::uint32_t> value(256, 0);
        const std::int32_t status = exports.getParameterWithType(session->handle(), parameter.id, value.data(), dma,
                                                                 valueTypeOf(parameter.nodeType));
        require(status == FGE_OK, "cannot read " + parameter.name + " on DMA " + std::to_string(dma) + ": " +
                                      std::to_string(status));
        unsavedValues.push_back({parameter.id, dma, valueTypeOf(parameter.nodeType), std::move(value)});
      }
    }
  }
  // A load writes what no start-up writes (without the start-up defaults,
  // nothing at all), and some of it only once another load has set its
  // neighbours: the start state is the one that loading no longer changes.
  if (startCount > 1) {
    for (int load = 0; load < startLoads; ++load) {
      require(applyStartValues(), "the start values do not load: " + std::to_string(lastLoadStatus));
    }
    require(objectState(*session, parameters, true) == startState &&
                boardState(session->board(), image, &startCells) == startBoard,
            "a fresh start differs from the first one");
    return;
  }
  std::string state;
  std::string board;
  for (startLoads = 1;; ++startLoads) {
    require(startLoads <= 4, "loading the start values again and again keeps changing the object");
    require(applyStartValues(), "the start values do not load: " + std::to_string(lastLoadStatus));
    std::string loadedState = objectState(*session, parameters, true);
    std::string loadedBoard = boardState(session->board(), image);
    if (loadedState == state && loadedBoard == board) break;
    state = std::move(loadedState);
    board = std::move(loadedBoard);
  }
  startState = std::move(state);
  // Design parameters that nothing wrote by then are left out: only a
  // direct write reaches them, and no setter reads them back.
  for (const std::string& name : image.designNames) {
    for (std::uint32_t dma = 0; dma < portCount; ++dma) {
      startCells.push_back(velmsim_designValue(session->board(), name.c_str(), dma, nullptr, nullptr) == 0);
    }
  }
  startBoard = boardState(session->board(), image, &startCells);
  startRegisters = boardRegisters(session->board(), image.registerAddresses);
}

bool ReusedOstrel::applyStartValues() {
  const std::int32_t loaded = session->exports().loadConfig(session->handle(), startFile.c_str());
  if (loaded != FGE_OK) {
    lastLoadStatus = loaded;
    return false;
  }
  for (const UnsavedValue& unsaved : unsavedValues) {
    session->exports().setParameterWithType(session->handle(), unsaved.id, unsaved.value.data(), unsaved.dma,
                                            unsaved.type);
  }
  return true;
}

bool ReusedOstrel::putBack() {
  if (session == nullptr) return false;
  for (std::size_t i = 0; i < image.registerAddresses.size(); ++i) {
    velmsim_setRegisterValue(session->board(), image.registerAddresses[i], startRegisters[i]);
  }
  if (!applyStartValues()) return false;
  return objectState(*session, parameters, true) == startState &&
         boardState(session->board(), image, &startCells) == startBoard;
}

namespace {

// Set by the stand-ins' write hook: a parameter was written through the SDK.
std::atomic<bool> sdkWritten{false};

void noteSdkWrite(const VelmsimCall*, void*) { sdkWritten = true; }

}  // namespace

bool ReusedOstrel::unchanged() {
  // An input that wrote nothing through the SDK and left the registers as
  // they were can only have changed what the object keeps to itself.
  return !sdkWritten && boardRegisters(session->board(), image.registerAddresses) == startRegisters &&
         objectState(*session, parameters, true) == startState;
}

test::AppletSession& ReusedOstrel::begin() {
  const bool untouched = session != nullptr && unchanged();
  velmsim_reset();
  if (!untouched && !putBack()) {
    velmsim_reset();
    start();
  }
  velmsim_clearLog();
  sdkWritten = false;
  velmsim_setWriteHook(&noteSdkWrite, nullptr);
  return *session;
}

void failNthHardwareCall(std::uint32_t nth) {
  VelmsimFailure rule{};
  rule.function = VELMSIM_FN_ANY;
  rule.nth = nth;
  rule.times = 1;
  rule.status = injectedFault;
  require(velmsim_failCall(&rule) == 0, "the fault cannot be injected");
}

void clearHardwareFaults() { velmsim_clearFailures(); }

bool isKnownStatus(std::int32_t status, bool faultsInjected) {
  return isSystemStatus(status) || (faultsInjected && status == injectedFault);
}

bool injectedFaultHit() {
  for (std::uint32_t i = 0; i < velmsim_logCount(); ++i) {
    if (velmsim_logEntry(i)->result == injectedFault) return true;
  }
  return false;
}

}  // namespace velm::fuzz
