// velm_paramref: writes the parameter reference of built applet libraries,
// one markdown file per applet and an index, from what each library
// publishes through its exports: it starts the applet the way the SDK does,
// on a board of the stand-in board software, and walks every port's
// parameter tree, the registry, the GenICam XML of each port and Info.
//
//   velm_paramref <folder> <applet library>...
//       writes <folder>/<Applet>.md and <folder>/README.md, and removes
//       other .md files there (an applet that is gone)
//   velm_paramref --check <reference folder> <scratch folder> <applet library>...
//       writes into the scratch folder and fails when the reference folder
//       holds anything else

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/os/Platform.h"
#include "tools/paramref/ReferenceText.h"
#include "velm/ParameterNode.h"
#include "velm/applet_exports.h"
#include "velm/errors.h"
#include "velm/info_keys.h"
#include "velmsim/velmsim.h"

namespace {

namespace fs = std::filesystem;
using namespace velm::paramref;

// Ids from here up are registers and design parameters, published only on request.
constexpr std::int32_t firstRegisterId = 1000000;
constexpr std::int32_t portLimit = 4;

constexpr std::string_view regenerate = "scripts/update-parameter-reference.sh";
// Marks what a start-up without the defaults publishes where it differs.
constexpr std::string_view withoutDefaultsMark = "flags 1:";

template <typename Function>
Function bind(velm::os::LibraryHandle library, const std::string& path, const char* name) {
  const auto function = velm::os::bindFunctionAs<Function>(library, name);
  if (function == nullptr) {
    throw std::runtime_error(path + " does not export " + name);
  }
  return function;
}

// One parameter node as the reference shows it.
struct Row {
  std::string category;  // the path of display names from the root
  std::string name;      // the parameter name, UTF-8
  std::int32_t id = 0;
  std::vector<std::string> cells;  // every cell after the parameter's name
};

struct Port {
  std::int32_t port = 0;
  std::vector<Row> rows;
};

struct Applet {
  std::string fileName;  // base name of the library
  std::string name;
  std::string version;
  std::string description;
  std::vector<std::pair<std::int32_t, std::string>> registry;  // id, name by index
  std::vector<Port> ports;
};

std::string typeText(std::int32_t type) {
  switch (type) {
    case PARAM_NODE_UINT:
      return "uint32";
    case PARAM_NODE_INT:
      return "int32";
    case PARAM_NODE_ENUM:
      return "enum";
    case PARAM_NODE_STRING:
      return "string";
    case PARAM_NODE_DOUBLE:
      return "double";
    case PARAM_NODE_INT_ARRAY:
      return "int32 array";
    case PARAM_NODE_INT64:
      return "int64";
    default:
      return "type " + std::to_string(type);
  }
}

std::string accessText(std::int32_t access) {
  const bool readable = (access & PARAM_ACCESS_READ) != 0;
  const bool writable = (access & PARAM_ACCESS_WRITE) != 0;
  const char* mode = readable && writable ? "RW" : readable ? "RO" : writable ? "WO" : "none";
  return std::string(mode) + " (" + std::to_string(access) + ")";
}

template <typename Number>
std::string rangeText(Number min, Number max) {
  return std::to_string(min) + " … " + std::to_string(max);
}

// The value cell: the range, the enum entries, the file filter or the array.
std::string valuesText(const ParameterNode& node) {
  switch (node.type) {
    case PARAM_NODE_UINT:
      return rangeText(node.uintRange.min, node.uintRange.max);
    case PARAM_NODE_INT:
      return rangeText(node.intRange.min, node.intRange.max);
    case PARAM_NODE_INT64:
    case PARAM_NODE_TYPE_12:
      return rangeText(node.int64Range.min, node.int64Range.max);
    case PARAM_NODE_DOUBLE:
      return limitText(node.doubleRange.min) + " … " + limitText(node.doubleRange.max);
    case PARAM_NODE_ENUM: {
      std::string entries;
      const ParameterNodeEnumArea& e = node.enumeration;
      for (std::int32_t i = 0; i < e.entryCount; ++i) {
        if (!entries.empty()) {
          entries += "<br>";
        }
        entries += e.entryValues != nullptr ? std::to_string(e.entryValues[i]) : "?";
        const char* symbol = e.entryTexts != nullptr ? e.entryTexts[i] : nullptr;
        if (symbol != nullptr && symbol[0] != '\0') {
          entries += ' ' + codeSpan(utf8FromCp1252(symbol));
        }
        const char* display = e.entryNames != nullptr ? e.entryNames[i] : nullptr;
        if (display != nullptr && display[0] != '\0') {
          entries += " " + cellText("\"" + utf8FromCp1252(display) + "\"");
        }
      }
      return entries.empty() ? "no entries" : entries;
    }
    case PARAM_NODE_STRING:
      return node.string.filter != nullptr && node.string.filter[0] != '\0'
                 ? "text, files " + codeSpan(utf8FromCp1252(node.string.filter))
                 : "text";
    case PARAM_NODE_INT_ARRAY:
    case PARAM_NODE_TYPE_13:
      return std::to_string(node.intArray.elementCount) + " elements, " +
             rangeText(node.intArray.min, node.intArray.max);
    case PARAM_NODE_TYPE_8:
      return std::to_string(node.type8.elementCount) + " elements, " + limitText(node.type8.min) + " … " +
             limitText(node.type8.max);
    default:
      return "";
  }
}

std::string stepText(const ParameterNode& node) {
  switch (node.type) {
    case PARAM_NODE_UINT:
      return integerStepText(node.uintRange.inc);
    case PARAM_NODE_INT:
      return integerStepText(node.intRange.inc);
    case PARAM_NODE_INT64:
    case PARAM_NODE_TYPE_12:
      return integerStepText(node.int64Range.inc);
    case PARAM_NODE_DOUBLE:
      return doubleStepText(node.doubleRange.inc);
    default:
      return "";
  }
}

// The feature each parameter of a port's GenICam XML is written as, by name.
std::map<std::string, std::string> xmlFeatures(std::string_view document) {
  std::map<std::string, std::string> features;
  for (const std::string_view element : {"Integer", "Float", "Enumeration", "StringReg"}) {
    for (const char quote : {'\'', '"'}) {
      const std::string opening = "<" + std::string(element) + " Name=" + quote;
      for (std::size_t at = document.find(opening); at != std::string_view::npos; at = document.find(opening, at + 1)) {
        const std::size_t start = at + opening.size();
        const std::size_t end = document.find(quote, start);
        if (end == std::string_view::npos) {
          break;
        }
        std::string name(document.substr(start, end - start));
        // The five entities the document escapes.
        for (const auto& [entity, character] : {std::pair<std::string_view, char>{"&quot;", '"'},
                                                {"&apos;", '\''},
                                                {"&lt;", '<'},
                                                {"&gt;", '>'},
                                                {"&amp;", '&'}}) {
          for (std::size_t p = name.find(entity); p != std::string::npos; p = name.find(entity, p + 1)) {
            name.replace(p, entity.size(), 1, character);
          }
        }
        features[name] = std::string(element);
      }
    }
  }
  return features;
}

void walk(const ParameterNode& node, const std::string& category, const std::map<std::string, std::string>& xml,
          std::vector<Row>& rows) {
  if (node.type == PARAM_NODE_CATEGORY) {
    const std::string name = utf8FromCp1252(node.displayName);
    const std::string path = category.empty() ? name : category + " / " + name;
    for (std::int32_t i = 0; i < node.category.childCount && node.category.children != nullptr; ++i) {
      if (const ParameterNode* child = node.category.children[i]) {
        walk(*child, path, xml, rows);
      }
    }
    return;
  }
  Row row;
  row.category = category;
  row.name = utf8FromCp1252(node.name);
  row.id = node.id;
  const auto feature = xml.find(row.name);
  row.cells = {cellText(utf8FromCp1252(node.displayName)),
               typeText(node.type),
               accessText(node.access),
               valuesText(node),
               stepText(node),
               cellText(utf8FromCp1252(node.unit)),
               feature != xml.end() ? feature->second : "—"};
  rows.push_back(std::move(row));
}

std::string infoText(Info_t info, std::int32_t key) {
  const char* text = nullptr;
  return info(key, 0, 0, nullptr, &text) == FGE_OK && text != nullptr ? utf8FromCp1252(text) : std::string();
}

// The exports the reference reads.
struct Exports {
  Std_entry_t stdEntry;
  Info_t info;
  Fg_FreeGrabber_applet_t freeGrabber;
  Fg_getNrOfParameter_applet_t count;
  Fg_getParameterName_applet_t nameAt;
  Fg_getParameterId_applet_t idAt;
  Fg_getParameterInfo_applet_t tree;
  Fg_getParameterInfoXML_applet_t xml;
};

// Starts the applet on a board of its own with these start-up flags and
// reads every port's tree and XML, and the registry.
std::vector<Port> readPorts(const Exports& exports, const std::string& path, std::uint32_t flags,
                            std::vector<std::pair<std::int32_t, std::string>>& registry) {
  VelmDeviceHandle* board = velmsim_createBoard();
  std::int32_t error = 0;
  VelmAppletObject* object = exports.stdEntry(board, &error, flags);
  if (object == nullptr || error != FGE_OK) {
    throw std::runtime_error("Std_entry of " + path + " with flags " + std::to_string(flags) +
                             " failed: " + std::to_string(error));
  }
  VelmAppletObject** handle = &object;

  registry.clear();
  for (std::int32_t index = 0; index < exports.count(handle); ++index) {
    const char* name = exports.nameAt(handle, index);
    registry.emplace_back(exports.idAt(handle, index), name != nullptr ? utf8FromCp1252(name) : std::string());
    if (registry.back().first >= firstRegisterId) {
      throw std::runtime_error(path + " publishes registers or design parameters (" + registry.back().second +
                               "): unset VELM_ENABLE_DRA and VELM_ENABLE_DKELA, and keep inspect.conf away from it");
    }
  }

  std::vector<Port> ports;
  for (std::int32_t port = 0; port < portLimit; ++port) {
    const ParameterNode* root = exports.tree(handle, port);
    if (root == nullptr) {
      continue;
    }
    std::uint64_t length = 0;
    std::string document;
    if (exports.xml(handle, port, nullptr, &length) == FGE_OK && length > 0) {
      document.resize(static_cast<std::size_t>(length));
      if (exports.xml(handle, port, document.data(), &length) != FGE_OK) {
        throw std::runtime_error("the GenICam XML of port " + std::to_string(port) + " of " + path + " failed");
      }
    }
    const auto features = xmlFeatures(document);
    // The root chain runs newest first: the reference lists the categories
    // in the order the applet made them.
    std::vector<const ParameterNode*> roots;
    for (const ParameterNode* node = root; node != nullptr; node = node->next) {
      roots.push_back(node);
    }
    Port published;
    published.port = port;
    for (auto at = roots.rbegin(); at != roots.rend(); ++at) {
      walk(**at, "", features, published.rows);
    }
    ports.push_back(std::move(published));
  }

  exports.freeGrabber(handle);
  velmsim_destroyBoard(board);
  return ports;
}

Applet readApplet(const std::string& path) {
  const velm::os::LibraryHandle library = velm::os::loadLibrary(path);
  if (library == nullptr) {
    throw std::runtime_error("cannot load " + path);
  }
  // The library stays loaded: the process keeps the first SDK it loads, and
  // the applet what it bound from it.
  const Exports exports{bind<Std_entry_t>(library, path, "Std_entry"),
                        bind<Info_t>(library, path, "Info"),
                        bind<Fg_FreeGrabber_applet_t>(library, path, "Fg_FreeGrabber"),
                        bind<Fg_getNrOfParameter_applet_t>(library, path, "Fg_getNrOfParameter"),
                        bind<Fg_getParameterName_applet_t>(library, path, "Fg_getParameterName"),
                        bind<Fg_getParameterId_applet_t>(library, path, "Fg_getParameterId"),
                        bind<Fg_getParameterInfo_applet_t>(library, path, "Fg_getParameterInfo"),
                        bind<Fg_getParameterInfoXML_applet_t>(library, path, "Fg_getParameterInfoXML")};

  Applet applet;
  applet.fileName = fs::path(path).stem().string();
  applet.name = infoText(exports.info, INFO_APPLET_NAME);
  applet.version = infoText(exports.info, INFO_VERSION);
  applet.description = infoText(exports.info, INFO_DESCRIPTION);

  // As a host starts it (flags 0: every default written), and without the
  // defaults (flags 1), where the limits that follow other values still
  // stand at their widest.
  applet.ports = readPorts(exports, path, 0, applet.registry);
  std::vector<std::pair<std::int32_t, std::string>> registryWithoutDefaults;
  const std::vector<Port> withoutDefaults = readPorts(exports, path, 1, registryWithoutDefaults);
  for (Port& port : applet.ports) {
    const auto other = std::find_if(withoutDefaults.begin(), withoutDefaults.end(),
                                    [&](const Port& p) { return p.port == port.port; });
    if (other == withoutDefaults.end()) {
      continue;
    }
    for (Row& row : port.rows) {
      const auto same = std::find_if(other->rows.begin(), other->rows.end(),
                                     [&](const Row& r) { return r.category == row.category && r.name == row.name; });
      if (same == other->rows.end()) {
        continue;
      }
      for (std::size_t i = 0; i < row.cells.size() && i < same->cells.size(); ++i) {
        if (row.cells[i] != same->cells[i]) {
          row.cells[i] += "<br>" + std::string(withoutDefaultsMark) + " " + same->cells[i];
        }
      }
    }
  }
  return applet;
}

// One parameter of the reference: what each port publishes of it.
struct Entry {
  std::string category;
  std::string name;
  std::int32_t id = 0;
  std::map<std::int32_t, std::string> cellsByPort;
};

// The parameters of every port in the order the ports list them: one
// port's parameter that an earlier port lacks follows its predecessor there.
std::vector<Entry> merge(const Applet& applet) {
  std::vector<Entry> entries;
  const auto find = [&](const Row& row) {
    return std::find_if(entries.begin(), entries.end(),
                        [&](const Entry& e) { return e.category == row.category && e.name == row.name; });
  };
  for (const Port& port : applet.ports) {
    std::size_t insertAt = 0;
    for (const Row& row : port.rows) {
      auto at = find(row);
      if (at == entries.end()) {
        at = entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(insertAt),
                            Entry{row.category, row.name, row.id, {}});
      }
      std::string cells;
      for (std::size_t i = 0; i < row.cells.size(); ++i) {
        cells += (i == 0 ? "" : " | ") + row.cells[i];
      }
      at->cellsByPort[port.port] = cells;
      insertAt = static_cast<std::size_t>(at - entries.begin()) + 1;
    }
  }
  return entries;
}

std::vector<std::int32_t> portNumbers(const Applet& applet) {
  std::vector<std::int32_t> ports;
  for (const Port& port : applet.ports) {
    ports.push_back(port.port);
  }
  return ports;
}

// Ports grouped by what they publish of one parameter, first port first.
std::vector<std::pair<std::vector<std::int32_t>, std::string>> groups(const Entry& entry) {
  std::vector<std::pair<std::vector<std::int32_t>, std::string>> result;
  for (const auto& [port, cellsOfPort] : entry.cellsByPort) {
    // A named copy of the reference: a lambda may not capture a binding in every compiler.
    const std::string& cells = cellsOfPort;
    auto at = std::find_if(result.begin(), result.end(), [&](const auto& group) { return group.second == cells; });
    if (at == result.end()) {
      result.push_back({{port}, cells});
    } else {
      at->first.push_back(port);
    }
  }
  return result;
}

std::string anchorOf(const std::string& fileName) { return fileName + ".md"; }

std::string referenceOf(const Applet& applet) {
  const std::vector<Entry> entries = merge(applet);
  const std::vector<std::int32_t> ports = portNumbers(applet);
  std::set<std::int32_t> nodeIds;
  std::vector<std::string> differing;
  for (const Entry& entry : entries) {
    nodeIds.insert(entry.id);
    if (entry.cellsByPort.size() != ports.size() || groups(entry).size() > 1) {
      differing.push_back(codeSpan(entry.name));
    }
  }

  std::string out;
  out += "# " + applet.name + " parameters\n\n";
  out += "<!-- Written by velm_paramref from the built library; do not edit. Regenerate with " +
         std::string(regenerate) + ". -->\n\n";
  out += applet.name + " " + applet.version + ": " + cellText(applet.description) + "\n\n";
  out += "- Camera ports: " + std::to_string(ports.size()) + " (DMA index = port).\n";
  out += "- Parameters: " + std::to_string(applet.registry.size()) + " in the registry (`Fg_getNrOfParameter`), " +
         std::to_string(nodeIds.size()) + " of them with a node in the tree";
  if (applet.registry.size() > nodeIds.size()) {
    out += "; the others are listed at the end";
  }
  out += ".\n";
  if (differing.empty()) {
    out += "- Every port publishes the same tree; the table holds it once.\n";
  } else {
    out += "- The ports publish the same tree except ";
    for (std::size_t i = 0; i < differing.size(); ++i) {
      out += (i == 0 ? "" : i + 1 == differing.size() ? " and " : ", ") + differing[i];
    }
    out += ", which has a row per port where they differ.\n";
  }
  out +=
      "- As the tree stands after `Std_entry` with the start-up defaults written (flags 0). Limits and access "
      "flags that follow other values move with them; where a start-up without the defaults (flags 1) publishes "
      "another value, the cell adds it after \"" +
      std::string(withoutDefaultsMark) +
      "\". Without `VELM_ENABLE_DRA`, `VELM_ENABLE_DKELA` and `inspect.conf`, so no `DRA_` or `DKELA_` "
      "parameters.\n";
  out +=
      "- Access: RO read only, RW read and write, with the node's flags (4 is handed on to the SDK). Limits in at "
      "most 12 significant digits. Step: the node's increment; \"any\" for a double step of the double epsilon "
      "(a continuous value), — for an increment of 0 (the node gives no step), empty for a type without one. XML: "
      "the GenICam feature the port's `Fg_getParameterInfoXML` document describes it as, or — when the document "
      "leaves it out.\n";

  std::string category;
  bool first = true;
  for (const Entry& entry : entries) {
    if (first || entry.category != category) {
      category = entry.category;
      first = false;
      out += "\n## " + (category.empty() ? std::string("(no category)") : cellText(category)) + "\n\n";
      out += "| Id | Parameter | Display name | Type | Access | Values | Step | Unit | XML |\n";
      out += "|---:|---|---|---|---|---|---|---|---|\n";
    }
    const auto byPort = groups(entry);
    for (const auto& [groupPorts, cells] : byPort) {
      std::string name = codeSpan(entry.name);
      if (byPort.size() > 1 || groupPorts.size() != ports.size()) {
        name += " (" + portsText(groupPorts) + ")";
      }
      out += "| " + std::to_string(entry.id) + " | " + name + " | " + cells + " |\n";
    }
  }

  std::vector<std::pair<std::int32_t, std::string>> withoutNode;
  for (const auto& parameter : applet.registry) {
    if (nodeIds.count(parameter.first) == 0) {
      withoutNode.push_back(parameter);
    }
  }
  if (!withoutNode.empty()) {
    out += "\n## Parameters without a node\n\n";
    out +=
        "In the registry (their names and ids are looked up, set and read like the others) but in no port's tree, "
        "so neither `Fg_getParameterInfo` nor the GenICam XML describes them.\n\n";
    out += "| Id | Parameter |\n|---:|---|\n";
    for (const auto& [id, name] : withoutNode) {
      out += "| " + std::to_string(id) + " | " + codeSpan(name) + " |\n";
    }
  }
  return out;
}

std::string indexOf(const std::vector<Applet>& applets) {
  std::string out = "# Parameter reference\n\n";
  out += "<!-- Written by velm_paramref from the built libraries; do not edit. Regenerate with " +
         std::string(regenerate) + ". -->\n\n";
  out += "Every parameter each applet publishes, as its built library describes it to a host.\n\n";
  out += "| Applet | Version | Ports | Parameters | Description |\n|---|---|---:|---:|---|\n";
  for (const Applet& applet : applets) {
    out += "| [" + cellText(applet.name) + "](" + anchorOf(applet.fileName) + ") | " + cellText(applet.version) +
           " | " + std::to_string(applet.ports.size()) + " | " + std::to_string(applet.registry.size()) + " | " +
           cellText(applet.description) + " |\n";
  }
  return out;
}

std::optional<std::string> contentsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

std::set<std::string> markdownFilesIn(const fs::path& folder) {
  std::set<std::string> names;
  if (fs::is_directory(folder)) {
    for (const auto& item : fs::directory_iterator(folder)) {
      if (item.is_regular_file() && item.path().extension() == ".md") {
        names.insert(item.path().filename().string());
      }
    }
  }
  return names;
}

// Writes the reference into the folder; the names of the files written.
std::set<std::string> writeReference(const fs::path& folder, const std::vector<std::string>& libraries) {
  std::vector<Applet> applets;
  for (const std::string& library : libraries) {
    applets.push_back(readApplet(library));
  }
  std::sort(applets.begin(), applets.end(), [](const Applet& a, const Applet& b) { return a.fileName < b.fileName; });
  fs::create_directories(folder);
  std::set<std::string> written;
  for (const Applet& applet : applets) {
    writeFile(folder / anchorOf(applet.fileName), referenceOf(applet));
    written.insert(anchorOf(applet.fileName));
  }
  writeFile(folder / "README.md", indexOf(applets));
  written.insert("README.md");
  for (const std::string& stale : markdownFilesIn(folder)) {
    if (written.count(stale) == 0) {
      fs::remove(folder / stale);
    }
  }
  return written;
}

// What the reference folder holds that the build would not write, file by file.
int check(const fs::path& reference, const fs::path& scratch, const std::vector<std::string>& libraries) {
  const std::set<std::string> written = writeReference(scratch, libraries);
  std::set<std::string> names = markdownFilesIn(reference);
  names.insert(written.begin(), written.end());
  int differences = 0;
  for (const std::string& name : names) {
    const auto expected = contentsOf(scratch / name);
    const auto checkedIn = contentsOf(reference / name);
    if (expected == checkedIn) {
      continue;
    }
    ++differences;
    if (!checkedIn) {
      std::printf("missing: %s (the build writes %s)\n", (reference / name).string().c_str(),
                  (scratch / name).string().c_str());
    } else if (!expected) {
      std::printf("left over: %s (no built applet writes it)\n", (reference / name).string().c_str());
    } else {
      std::printf("differs: diff -u %s %s\n", (reference / name).string().c_str(), (scratch / name).string().c_str());
    }
  }
  if (differences > 0) {
    std::printf(
        "The checked-in parameter reference is not what the built applets publish. If the change is meant, "
        "regenerate it with %s and commit docs/parameters/.\n",
        std::string(regenerate).c_str());
    return 1;
  }
  std::printf("the parameter reference of %zu applets matches the build\n", libraries.size());
  return 0;
}

void unsetEnvironment(const char* name) {
#if defined(_WIN32)
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool checking = !args.empty() && args[0] == "--check";
  const std::size_t firstLibrary = checking ? 3 : 1;
  if (args.size() <= firstLibrary) {
    std::fprintf(stderr,
                 "usage: velm_paramref <folder> <applet library>...\n"
                 "       velm_paramref --check <reference folder> <scratch folder> <applet library>...\n");
    return 2;
  }
  // The reference describes what every host sees: no registers or design
  // parameters published on request, the embedded hardware-applet image.
  for (const char* name : {"VELM_ENABLE_DRA", "VELM_ENABLE_DKELA", "__VELM_FORCE_EXTERNAL_HAP"}) {
    unsetEnvironment(name);
  }
  try {
    // An applet uses the SDK it finds loaded, as under the real SDK.
    if (velm::os::loadLibrary(VELM_PARAMREF_SDK) == nullptr) {
      throw std::runtime_error(std::string("cannot load the SDK stand-in ") + VELM_PARAMREF_SDK);
    }
    velmsim_setQuiet(1);
    const std::vector<std::string> libraries(args.begin() + static_cast<std::ptrdiff_t>(firstLibrary), args.end());
    if (checking) {
      return check(args[1], args[2], libraries);
    }
    writeReference(args[0], libraries);
    return 0;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "velm_paramref: %s\n", failure.what());
    return 1;
  }
}
