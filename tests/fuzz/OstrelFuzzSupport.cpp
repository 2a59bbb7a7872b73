#include "tests/fuzz/OstrelFuzzSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>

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
  if (node.port != port) fail("a node of port " + std::to_string(port) + " names port " + std::to_string(node.port));
  touch(node.displayName);
  touch(node.name);
  touch(node.unit);
  visit(node);
  if (node.type == PARAM_NODE_CATEGORY) {
    const ParameterNodeCategoryArea& area = node.category;
    require(area.childCount >= 0 && (area.childCount == 0 || area.children != nullptr), "a category's children");
    for (std::int32_t i = 0; i < area.childCount; ++i) {
      const ParameterNode* child = area.children[i];
      if (child == nullptr || child->indexInParent != i) fail("child " + std::to_string(i) + " of a category");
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

// Bytes appended into one growing block. The state texts are built here
// rather than in a std::string, whose inline members this file would share
// with the instrumented harness code and its comparison hooks.
class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(std::size_t expected) : data(static_cast<char*>(std::malloc(expected))), capacity(expected) {
    require(data != nullptr || expected == 0, "out of memory for a state text");
  }
  ~Bytes() { std::free(data); }
  Bytes(const Bytes&) = delete;
  Bytes& operator=(const Bytes&) = delete;

  void add(const void* bytes, std::size_t size) {
    if (used + size > capacity) grow(used + size);
    if (size > 0) std::memcpy(data + used, bytes, size);
    used += size;
  }
  // A value of a fixed size is stored as such, without a call to copy it.
  template <typename T>
  void addValue(const T& value) {
    if (used + sizeof value > capacity) grow(used + sizeof value);
    std::memcpy(data + used, &value, sizeof value);
    used += sizeof value;
  }
  std::size_t size() const { return used; }
  const char* begin() const { return data; }
  std::string text() const { return std::string(data, used); }

 private:
  [[gnu::noinline]] void grow(std::size_t needed) {
    capacity = std::max(needed, capacity * 2 + 4096);
    data = static_cast<char*>(std::realloc(data, capacity));
    require(data != nullptr, "out of memory for a state text");
  }

  char* data = nullptr;
  std::size_t used = 0;
  std::size_t capacity = 0;
};

// The stand-ins log no call while the harness reads what it compares: the
// reads are not what an input asks for, and logging them costs more than
// the reads themselves. A reused object keeps them quiet for the whole run
// (its harness judges calls by the stand-ins' tally); readings nest in it.
int quietHolders = 0;
class QuietReads {
 public:
  QuietReads() {
    if (quietHolders++ == 0) velmsim_setQuiet(1);
  }
  ~QuietReads() {
    if (--quietHolders == 0) velmsim_setQuiet(0);
  }
  QuietReads(const QuietReads&) = delete;
  QuietReads& operator=(const QuietReads&) = delete;
};

// Which nodes' bytes a reading takes: categories, nodes of no published
// parameter, and those of the selected parameters (by index).
struct NodeSelection {
  const std::vector<char>& selected;
  const std::map<std::int32_t, std::size_t>& indexOfId;

  bool takes(const ParameterNode& node) const {
    if (node.type == PARAM_NODE_CATEGORY) return true;
    const auto index = indexOfId.find(node.id);
    return index == indexOfId.end() || selected[index->second] != 0;
  }
};

// A node's access and limits, and those of the nodes below it, as bytes.
// Fails the run on what walkTree refuses, so that reading the state also
// proves the tree whole; with texts, also reads every text as walkTree does.
// With a selection, only the nodes it takes give bytes; ends, when given,
// receives where each node's own bytes end, node by node in walk order.
void appendNodeState(Bytes& state, const ParameterNode& node, std::int32_t port, int depth, bool texts,
                     const NodeSelection* selection = nullptr, std::vector<std::size_t>* ends = nullptr) {
  require(depth < 64, "a tree deeper than 64 levels (a cycle?)");
  if (node.port != port) fail("a node of port " + std::to_string(port) + " names port " + std::to_string(node.port));
  if (node.type == PARAM_NODE_CATEGORY) {
    require(node.category.childCount >= 0 && (node.category.childCount == 0 || node.category.children != nullptr),
            "a category's children");
    for (std::int32_t i = 0; i < node.category.childCount; ++i) {
      const ParameterNode* child = node.category.children[i];
      if (child == nullptr || child->indexInParent != i) fail("child " + std::to_string(i) + " of a category");
    }
  } else {
    require(node.name != nullptr, "a parameter node without a name");
  }
  if (node.type == PARAM_NODE_ENUM) {
    const ParameterNodeEnumArea& area = node.enumeration;
    require(area.entryCount >= 0 && (area.entryCount == 0 || area.entryValues != nullptr),
            "the entries of an enumeration");
  }
  if (texts) {
    touch(node.displayName);
    touch(node.name);
    touch(node.unit);
    if (node.type == PARAM_NODE_ENUM) {
      for (std::int32_t i = 0; i < node.enumeration.entryCount; ++i) {
        if (node.enumeration.entryNames != nullptr) touch(node.enumeration.entryNames[i]);
        if (node.enumeration.entryTexts != nullptr) touch(node.enumeration.entryTexts[i]);
      }
    } else if (node.type == PARAM_NODE_STRING) {
      touch(node.string.filter);
    }
  }
  if (selection != nullptr && !selection->takes(node)) {
    if (ends != nullptr) ends->push_back(state.size());
    return;
  }
  state.addValue(node.type);
  state.addValue(node.id);
  state.addValue(node.access);
  state.addValue(node.exported);
  switch (node.type) {
    case PARAM_NODE_CATEGORY:
      state.addValue(node.category.childCount);
      if (ends != nullptr) ends->push_back(state.size());
      for (std::int32_t i = 0; i < node.category.childCount; ++i) {
        appendNodeState(state, *node.category.children[i], port, depth + 1, texts, selection, ends);
      }
      return;
    case PARAM_NODE_UINT:
    case PARAM_NODE_INT:
    case PARAM_NODE_INT64:
    case PARAM_NODE_TYPE_12:
    case PARAM_NODE_DOUBLE:
    case PARAM_NODE_INT_ARRAY:
    case PARAM_NODE_TYPE_8:
      // Limits and counts only: these areas hold no pointers.
      state.addValue(node.int64Range);
      break;
    case PARAM_NODE_ENUM:
      state.addValue(node.enumeration.entryCount);
      break;
    default:
      break;
  }
  if (ends != nullptr) ends->push_back(state.size());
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
    ids.designCounts.push_back(velmsim_hapDesignParameter(hap, i)->elementCount);
  }
  hapClose(hap);
  return ids;
}

void readEveryParameter(test::AppletSession& session) {
  const QuietReads quiet;
  for (const PublishedParameter& parameter : publishedParameters(session)) {
    for (std::uint32_t dma = 0; dma < portCount; ++dma) {
      // Large enough for any value, text or single LUT entry (index 0).
      unsigned char buffer[1024] = {};
      const std::int32_t status =
          session.exports().getParameterWithType(session.handle(), parameter.id, buffer, dma, PARAM_TYPE_UINT32);
      if (!isSystemStatus(status)) fail("reading " + parameter.name + " gives " + std::to_string(status));
      if (session.lastError() != status) fail("reading " + parameter.name + ": the last error differs");
    }
  }
}

namespace {

// The status and value of every parameter on every port, as a get in the
// parameter's own type gives them (a table whole when withTables), each
// entry the id, the status and the value's bytes; ends, when given, receives
// where each entry ends, parameter by parameter and port by port.
// checked: also proves what readEveryParameter proves, the read it makes
// shared where it is the read in the parameter's own type.
// asSaved: a double as a configuration file keeps it, 12 significant digits.
// selected, when given, names the parameters (by index) read; the others are
// left out, each port's entry empty.
void readValues(test::AppletSession& session, const std::vector<PublishedParameter>& parameters, bool withTables,
                Bytes& state, std::vector<std::size_t>* ends, bool checked = false, bool asSaved = false,
                const std::vector<char>* selected = nullptr) {
  const test::AppletExports& exports = session.exports();
  std::vector<std::uint32_t> values;
  const auto check = [&session](const PublishedParameter& parameter, std::int32_t status) {
    if (!isSystemStatus(status)) fail("reading " + parameter.name + " gives " + std::to_string(status));
    if (session.lastError() != status) fail("reading " + parameter.name + ": the last error differs");
  };
  for (std::size_t index = 0; index < parameters.size(); ++index) {
    const PublishedParameter& parameter = parameters[index];
    if (selected != nullptr && (*selected)[index] == 0) {
      if (ends != nullptr) ends->insert(ends->end(), portCount, state.size());
      continue;
    }
    const bool sameRead =
        parameter.nodeType != PARAM_NODE_INT_ARRAY && valueTypeOf(parameter.nodeType) == PARAM_TYPE_UINT32;
    for (std::uint32_t dma = 0; dma < portCount; ++dma) {
      if (checked && !sameRead) {
        unsigned char buffer[1024] = {};
        check(parameter, exports.getParameterWithType(session.handle(), parameter.id, buffer, dma, PARAM_TYPE_UINT32));
      }
      state.addValue(parameter.id);
      if (parameter.nodeType == PARAM_NODE_INT_ARRAY) {
        if (withTables) {
          values.assign(static_cast<std::size_t>(std::max(parameter.tableSize, 0)), 0);
          TableParameterValue range{.elementType = PARAM_TYPE_UINT32,
                                    .startIndex = 0,
                                    .count = static_cast<std::uint32_t>(values.size()),
                                    .padding12 = 0,
                                    .values = values.data()};
          state.addValue(exports.getParameterWithType(session.handle(), parameter.id, &range, dma, PARAM_TYPE_TABLE));
          state.add(values.data(), values.size() * sizeof(std::uint32_t));
        }
      } else {
        char buffer[1024] = {};
        const std::int32_t status =
            exports.getParameterWithType(session.handle(), parameter.id, buffer, dma, valueTypeOf(parameter.nodeType));
        if (checked && sameRead) check(parameter, status);
        state.addValue(status);
        if (asSaved && parameter.nodeType == PARAM_NODE_DOUBLE) {
          double value = 0.0;
          std::memcpy(&value, buffer, sizeof value);
          char text[40];
          const int length = std::snprintf(text, sizeof text, "%.12g", value);
          state.add(text, static_cast<std::size_t>(std::max(length, 0)));
        } else {
          state.add(buffer, parameter.nodeType == PARAM_NODE_STRING ? strnlen(buffer, sizeof buffer) : 8);
        }
      }
      if (ends != nullptr) ends->push_back(state.size());
    }
  }
}

void readTrees(test::AppletSession& session, Bytes& state, bool texts = false, const NodeSelection* selection = nullptr,
               std::vector<std::size_t>* ends = nullptr) {
  for (std::uint32_t port = 0; port < portCount; ++port) {
    int categories = 0;
    for (const ParameterNode* category =
             session.exports().getParameterInfo(session.handle(), static_cast<std::int32_t>(port));
         category != nullptr; category = category->next) {
      require(++categories < 1000, "more than 1000 root categories (a cycle?)");
      appendNodeState(state, *category, static_cast<std::int32_t>(port), 0, texts, selection, ends);
    }
  }
}

}  // namespace

std::string objectState(test::AppletSession& session, const std::vector<PublishedParameter>& parameters,
                        bool withTables) {
  const QuietReads quiet;
  Bytes state;
  readValues(session, parameters, withTables, state, nullptr);
  readTrees(session, state);
  return state.text();
}

std::string savedObjectState(test::AppletSession& session, const std::vector<PublishedParameter>& parameters) {
  const QuietReads quiet;
  Bytes state;
  readValues(session, parameters, false, state, nullptr, false, true);
  readTrees(session, state);
  return state.text();
}

std::string objectState(test::AppletSession& session, bool withTables) {
  return objectState(session, publishedParameters(session), withTables);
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

void ReusedOstrel::SnapshotDeleter::operator()(VelmsimSnapshot* snapshot) const { velmsim_freeSnapshot(snapshot); }

// What objectState() gives, with where each value and each node's bytes
// end; of the selected parameters (by index) and their nodes only when a
// selection is given.
struct ReusedOstrel::StateReading {
  Bytes state;
  std::vector<std::size_t> ends;
  std::vector<std::size_t> nodeEnds;
  std::vector<char> selected;

  // checked: with the checks of readEveryParameter. expected: the size of
  // a whole reading, room made for it at once. everyNode: every node read,
  // whatever the selection.
  StateReading(test::AppletSession& session, const std::vector<PublishedParameter>& parameters,
               const std::map<std::int32_t, std::size_t>& indexOfId, bool checked = false,
               std::vector<char> selection = {}, std::size_t expected = 0, bool everyNode = false)
      : state(expected), selected(std::move(selection)) {
    ends.reserve(parameters.size() * portCount);
    const QuietReads quiet;
    readValues(session, parameters, true, state, &ends, checked, false, selected.empty() ? nullptr : &selected);
    const NodeSelection nodes{selected, indexOfId};
    readTrees(session, state, checked, selected.empty() || everyNode ? nullptr : &nodes, &nodeEnds);
  }
  bool whole() const { return selected.empty(); }
  bool read(std::size_t entry) const { return whole() || selected[entry / portCount] != 0; }
  // Whether what was read reads as in the start state, a whole reading.
  bool matches(const StateReading& start) const {
    if (whole())
      return state.size() == start.state.size() &&
             std::memcmp(state.begin(), start.state.begin(), start.state.size()) == 0;
    if (ends.size() != start.ends.size() || nodeEnds.size() != start.nodeEnds.size()) return false;
    const auto same = [&](const std::vector<std::size_t>& mine, const std::vector<std::size_t>& theirs,
                          std::size_t begin, std::size_t startBegin) {
      for (std::size_t entry = 0; entry < mine.size(); startBegin = theirs[entry], begin = mine[entry], ++entry) {
        const std::size_t size = mine[entry] - begin;
        if (size == 0) continue;  // not read
        if (size != theirs[entry] - startBegin ||
            std::memcmp(state.begin() + begin, start.state.begin() + startBegin, size) != 0) {
          return false;
        }
      }
      return true;
    };
    return !ends.empty() && same(ends, start.ends, 0, 0) &&
           same(nodeEnds, start.nodeEnds, ends.back(), start.ends.back());
  }
};

ReusedOstrel::ReusedOstrel(std::string libraryPath, std::uint32_t flags,
                           std::vector<std::pair<std::string, std::string>> environment)
    : libraryPath(std::move(libraryPath)), flags(flags), environment(std::move(environment)) {
  // For the whole run: the stand-ins log nothing, they tally, and start-ups
  // share one parse of the image.
  static const QuietReads quietRun;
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
  putBackDone = true;
  const test::AppletExports& exports = session->exports();
  if (startFile.empty()) {
    portCount = 0;
    while (portCount < 4 &&
           exports.getParameterInfo(session->handle(), static_cast<std::int32_t>(portCount)) != nullptr) {
      ++portCount;
    }
    require(portCount == 2 || portCount == 4, "the applet publishes neither two nor four ports");
    parameters = publishedParameters(*session);
    for (std::size_t index = 0; index < parameters.size(); ++index) indexOfId.emplace(parameters[index].id, index);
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
        require(status == FGE_OK,
                "cannot read " + parameter.name + " on DMA " + std::to_string(dma) + ": " + std::to_string(status));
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
    require(objectState(*session, parameters, true) == startObjectState &&
                velmsim_snapshotMatches(session->board(), startBoard.get(), 0) == 1,
            "a fresh start differs from the first one");
    return;
  }
  std::string state;
  Snapshot board;
  for (startLoads = 1;; ++startLoads) {
    require(startLoads <= 4, "loading the start values again and again keeps changing the object");
    require(applyStartValues(), "the start values do not load: " + std::to_string(lastLoadStatus));
    std::string loadedState = objectState(*session, parameters, true);
    if (loadedState == state && velmsim_snapshotMatches(session->board(), board.get(), 0) == 1) break;
    state = std::move(loadedState);
    board.reset(velmsim_takeSnapshot(session->board()));
  }
  startObjectState = std::move(state);
  startBoard = std::move(board);
  startReading = std::make_unique<StateReading>(*session, parameters, indexOfId, false, std::vector<char>{},
                                                startObjectState.size());
  require(startReading->state.text() == startObjectState, "the start values read otherwise");
  startValueEnds = startReading->ends;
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

std::vector<char> ReusedOstrel::watched(bool checks) const {
  if (touchedAll && !checks) return {};
  std::vector<char> selection = touched;
  for (std::size_t index = rollingTurn % rollingInputs; index < selection.size(); index += rollingInputs) {
    selection[index] = 1;
  }
  return selection;
}

void ReusedOstrel::touch(std::int32_t id) {
  if (const auto index = indexOfId.find(id); index != indexOfId.end()) touched[index->second] = 1;
}

void ReusedOstrel::touchAll() { touchedAll = true; }

std::string ReusedOstrel::watchedState() {
  // The limits of every node: a set refused or failed part-way is most likely
  // to leave those of the parameters that depend on it moved.
  return StateReading(*session, parameters, indexOfId, false, watched(true), startObjectState.size(), true)
      .state.text();
}

std::string ReusedOstrel::difference(const std::string& earlier) {
  const StateReading now(*session, parameters, indexOfId, false, watched(true), startObjectState.size(), true);
  const std::string_view text(now.state.begin(), now.state.size());
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(earlier.begin(), earlier.end(), text.begin(), text.end()).first - earlier.begin());
  if (at == earlier.size() && at == text.size()) return "nothing";
  if (const auto end = std::upper_bound(now.ends.begin(), now.ends.end(), at); end != now.ends.end()) {
    const auto entry = static_cast<std::size_t>(end - now.ends.begin());
    return "the value of " + parameters[entry / portCount].name + " on port " + std::to_string(entry % portCount);
  }
  const auto end = std::upper_bound(now.nodeEnds.begin(), now.nodeEnds.end(), at);
  auto node = static_cast<std::size_t>(end - now.nodeEnds.begin());
  for (std::uint32_t port = 0; port < portCount; ++port) {
    std::string name;
    std::size_t count = 0;
    walkTree(session->exports().getParameterInfo(session->handle(), static_cast<std::int32_t>(port)),
             static_cast<std::int32_t>(port), [&](const ParameterNode& visited) {
               if (count++ == node) name = visited.name != nullptr ? visited.name : "(unnamed)";
             });
    if (node < count) return "node " + name + " of port " + std::to_string(port);
    node -= count;
  }
  return "the length of the reading";
}

void ReusedOstrel::setBackValues(const StateReading& now) {
  const test::AppletExports& exports = session->exports();
  std::vector<std::uint32_t> table;
  std::vector<char> text;
  if (now.ends.size() != startValueEnds.size()) return;
  std::size_t begin = 0;
  std::size_t startBegin = 0;
  for (std::size_t entry = 0; entry < now.ends.size();
       startBegin = startValueEnds[entry], begin = now.ends[entry], ++entry) {
    if (!now.read(entry)) continue;
    const std::size_t size = now.ends[entry] - begin;
    const std::size_t startSize = startValueEnds[entry] - startBegin;
    if (size == startSize && std::memcmp(now.state.begin() + begin, startObjectState.data() + startBegin, size) == 0) {
      continue;
    }
    // Id, status, value: a value the start could not read cannot be set back.
    std::int32_t status = 0;
    std::memcpy(&status, startObjectState.data() + startBegin + 4, sizeof status);
    if (status != FGE_OK) continue;
    const PublishedParameter& parameter = parameters[entry / portCount];
    const auto dma = static_cast<std::uint32_t>(entry % portCount);
    const char* value = startObjectState.data() + startBegin + 8;
    const std::size_t valueSize = startSize - 8;
    if (parameter.nodeType == PARAM_NODE_INT_ARRAY) {
      table.resize(valueSize / sizeof(std::uint32_t));
      std::memcpy(table.data(), value, table.size() * sizeof(std::uint32_t));
      TableParameterValue range{.elementType = PARAM_TYPE_UINT32,
                                .startIndex = 0,
                                .count = static_cast<std::uint32_t>(table.size()),
                                .padding12 = 0,
                                .values = table.data()};
      exports.setParameterWithType(session->handle(), parameter.id, &range, dma, PARAM_TYPE_TABLE);
    } else {
      text.assign(value, value + valueSize);
      text.resize(std::max<std::size_t>(valueSize + 1, 8), '\0');
      exports.setParameterWithType(session->handle(), parameter.id, text.data(), dma, valueTypeOf(parameter.nodeType));
    }
  }
}

bool ReusedOstrel::putBack(std::unique_ptr<StateReading> left) {
  // What the object does not hold of the board (registers reached directly,
  // design parameters written past the applet) only the snapshot mends.
  require(velmsim_restoreSnapshot(session->board(), startBoard.get()) == 0, "the board cannot be put back");
  // What the input left tells which values to set back first; a value that
  // read otherwise only through the board reads as at the start again now,
  // and setting it back changes nothing.
  // What the input left read of some parameters tells nothing of the others:
  // all are read before anything is set back (proven to read only where
  // reading what the input left has not proven it already).
  std::unique_ptr<StateReading> now = std::move(left);
  if (now == nullptr || !now->whole()) {
    now = std::make_unique<StateReading>(*session, parameters, indexOfId, now == nullptr, std::vector<char>{},
                                         startObjectState.size());
    if (now->matches(*startReading)) return true;
  }
  ++setBackCount;
  // Set back, the values that differed are read again, with the sample of
  // the others; the nodes are read whole.
  std::vector<char> again = watched();
  if (again.empty()) again.assign(parameters.size(), 0);
  {
    std::size_t begin = 0;
    std::size_t startBegin = 0;
    for (std::size_t entry = 0; entry < now->ends.size() && entry < startValueEnds.size();
         startBegin = startValueEnds[entry], begin = now->ends[entry], ++entry) {
      const std::size_t size = now->ends[entry] - begin;
      if (size != startValueEnds[entry] - startBegin ||
          std::memcmp(now->state.begin() + begin, startObjectState.data() + startBegin, size) != 0) {
        again[entry / portCount] = 1;
      }
    }
  }
  // The values that differ set back one by one (a value may be refused until
  // another is back: a few rounds, as a load offers refused values again),
  // or else the start values loaded whole. Either writes what the board
  // held at the start; anything else would leave the object and the board
  // disagreeing. What they write that the start never wrote (a trigger mode
  // left and taken again writes its selects) the board forgets, as a fresh
  // board never held it.
  const auto keptThenPutBack = [this] {
    const bool kept = velmsim_snapshotMatches(session->board(), startBoard.get(),
                                              VELMSIM_SNAPSHOT_NEW_VALUES | VELMSIM_SNAPSHOT_LAST_ERROR) == 1;
    require(velmsim_restoreSnapshot(session->board(), startBoard.get()) == 0, "the board cannot be put back");
    return kept;
  };
  for (int round = 0; round < 4; ++round) {
    setBackValues(*now);
    const bool kept = keptThenPutBack();
    now = std::make_unique<StateReading>(*session, parameters, indexOfId, false, again, startObjectState.size());
    if (!kept) break;
    if (now->matches(*startReading)) return true;
  }
  ++reloadCount;
  if (!applyStartValues()) return false;
  const bool kept = keptThenPutBack();
  now = std::make_unique<StateReading>(*session, parameters, indexOfId, false, std::vector<char>{},
                                       startObjectState.size());
  return kept && now->matches(*startReading);
}

bool ReusedOstrel::readsAsStarted() {
  leftReading =
      std::make_unique<StateReading>(*session, parameters, indexOfId, true, watched(), startObjectState.size());
  leftAsStarted =
      leftReading->matches(*startReading) && velmsim_snapshotMatches(session->board(), startBoard.get(), 0) == 1;
  return *leftAsStarted;
}

void ReusedOstrel::finish() {
  // What the input left, read once unless the harness just did: every
  // parameter still reads, and what reads as at the start on a board as at
  // the start needs nothing put back.
  if (!leftAsStarted) readsAsStarted();
  putBackNow(*leftAsStarted);
}

void ReusedOstrel::putBackNow(bool asStarted) {
  leftAsStarted.reset();
  std::unique_ptr<StateReading> left = std::move(leftReading);
  velmsim_reset();
  if (!asStarted && !putBack(std::move(left))) {
    velmsim_reset();
    start();
  }
  // Nothing an input logged outlives it, so that an input frees what it
  // allocated and the leak check has no cause to run it twice.
  velmsim_reset();
  // Every port's document asked for again: one the input had a port's
  // changed nodes written into is dropped now that the port reads as its
  // alike neighbours again (so that it, too, is freed by the input that made
  // it), and each port still describes itself.
  for (std::int32_t port = 0; port < static_cast<std::int32_t>(portCount); ++port) {
    std::uint64_t length = 0;
    require(session->exports().getParameterInfoXML(session->handle(), port, nullptr, &length) == FGE_OK && length > 1,
            "no description length for port " + std::to_string(port) + " once put back");
  }
  putBackDone = true;
}

test::AppletSession& ReusedOstrel::begin() {
  if (!putBackDone) putBackNow(false);
  putBackDone = false;
  leftAsStarted.reset();
  leftReading.reset();
  touched.assign(parameters.size(), 0);
  touchedAll = false;
  ++rollingTurn;
  velmsim_reset();
  return *session;
}

namespace {

// Sets the parameter on that port to a value its node admits other than the
// one it holds, trying the node's entries or limits in turn; whether one was
// taken.
bool setOtherValue(test::AppletSession& session, const ParameterNode& node, std::uint32_t dma) {
  const test::AppletExports& exports = session.exports();
  const auto tryValue = [&](auto value, std::int32_t type) {
    return exports.setParameterWithType(session.handle(), node.id, &value, dma, type) == FGE_OK;
  };
  std::int64_t held = 0;
  switch (node.type) {
    case PARAM_NODE_ENUM: {
      std::int32_t current = 0;
      if (exports.getParameterWithType(session.handle(), node.id, &current, dma, PARAM_TYPE_INT32) != FGE_OK)
        return false;
      for (std::int32_t i = 0; i < node.enumeration.entryCount; ++i) {
        const std::int32_t value = node.enumeration.entryValues[i];
        if (value != current && tryValue(value, PARAM_TYPE_INT32)) return true;
      }
      return false;
    }
    case PARAM_NODE_UINT:
    case PARAM_NODE_INT:
    case PARAM_NODE_INT64:
    case PARAM_NODE_TYPE_12: {
      if (exports.getParameterWithType(session.handle(), node.id, &held, dma, PARAM_TYPE_INT64) != FGE_OK) return false;
      std::int64_t low = node.int64Range.min;
      std::int64_t high = node.int64Range.max;
      if (node.type == PARAM_NODE_UINT) {
        low = node.uintRange.min;
        high = node.uintRange.max;
      } else if (node.type == PARAM_NODE_INT) {
        low = node.intRange.min;
        high = node.intRange.max;
      }
      for (const std::int64_t value : {high, low, held + 1, held - 1}) {
        if (value != held && tryValue(value, PARAM_TYPE_INT64)) return true;
      }
      return false;
    }
    case PARAM_NODE_DOUBLE: {
      double current = 0.0;
      if (exports.getParameterWithType(session.handle(), node.id, &current, dma, PARAM_TYPE_DOUBLE) != FGE_OK) {
        return false;
      }
      for (const double value : {node.doubleRange.max, node.doubleRange.min}) {
        if (value != current && tryValue(value, PARAM_TYPE_DOUBLE)) return true;
      }
      return false;
    }
    case PARAM_NODE_INT_ARRAY: {
      TableParameterEntry entry{.value = 0, .index = 0};
      if (exports.getParameterWithType(session.handle(), node.id, &entry, dma, PARAM_TYPE_TABLE_ENTRY) != FGE_OK) {
        return false;
      }
      for (const std::int32_t value : {node.intArray.max, node.intArray.min}) {
        const TableParameterEntry other{.value = static_cast<std::uint32_t>(value), .index = 0};
        if (other.value != entry.value && tryValue(other, PARAM_TYPE_TABLE_ENTRY)) return true;
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace

void ReusedOstrel::checkPutBackIsFresh() {
  test::AppletSession& object = begin();
  touchAll();
  int changed = 0;
  for (std::uint32_t port = 0; port < portCount; ++port) {
    std::vector<const ParameterNode*> nodes;
    walkTree(object.exports().getParameterInfo(object.handle(), static_cast<std::int32_t>(port)),
             static_cast<std::int32_t>(port), [&nodes](const ParameterNode& node) {
               if (node.type != PARAM_NODE_CATEGORY && (node.access & PARAM_ACCESS_WRITE) != 0) nodes.push_back(&node);
             });
    for (const ParameterNode* node : nodes) {
      if (setOtherValue(object, *node, port)) ++changed;
    }
  }
  require(changed > 0 && objectState(object, parameters, true) != startObjectState,
          "no value could be changed to check putting back");
  const std::uint64_t startsBefore = startCount;
  finish();
  require(startCount == startsBefore, "putting back the changed values needed a fresh start");
  const std::string putBackState = objectState(*session, parameters, true);
  const Snapshot putBackBoard(velmsim_takeSnapshot(session->board()));
  // A fresh object, brought to the start state as the first one was.
  start();
  require(objectState(*session, parameters, true) == putBackState,
          "an object put back reads otherwise than a fresh one");
  require(velmsim_snapshotMatches(session->board(), putBackBoard.get(), 0) == 1,
          "the board of an object put back holds otherwise than a fresh one's");
  velmsim_reset();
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
  VelmsimTally tally{};
  velmsim_tally(&tally);
  return tally.failed > 0;
}

}  // namespace velm::fuzz
