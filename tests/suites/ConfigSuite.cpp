// Configuration files of every applet through Fg_saveConfig and
// Fg_loadConfig: the file of the start state byte for byte, a changed state
// carried to a second object, and every writable value at the edges of its
// range carried over the same way.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/suites/SuiteSupport.h"

namespace velm::test {
namespace {

class ConfigSuite : public AppletSuite {
 protected:
  std::string path(const std::string& name) const { return directory.path() + "/" + name; }
  std::string savedBy(StartedApplet& object, const std::string& name) {
    EXPECT_EQ(object.save(path(name)), FGE_OK) << where("save of " + name);
    return readWholeFile(path(name));
  }

  TemporaryDirectory directory;
};

using ConfigFileSuite = ConfigSuite;
using ConfigRoundTripSuite = ConfigSuite;
using ConfigEdgeSuite = ConfigSuite;

// The text with the value of every line of each key replaced, in every section.
std::string withValues(const std::string& text, const std::vector<std::pair<std::string, std::string>>& values) {
  std::string result;
  for (std::size_t at = 0, end = 0; at < text.size(); at = end) {
    end = std::min(text.find('\n', at), text.size() - 1) + 1;
    std::string line = text.substr(at, end - at);
    for (const auto& [key, value] : values) {
      if (line.starts_with(key + "=")) {
        line = key + "=" + value + line.substr(line.find(';'));
      }
    }
    result += line;
  }
  return result;
}

// The file loads back with every key read, and what it holds stays as it
// was: a start without the defaults too, whose board holds values its
// setters refuse.
TEST_P(ConfigFileSuite, TheStartStateSavesTheFileOfDefaultsAndLoadsItBack) {
  const std::string defaults =
      profile().defaultsFileText ? profile().defaultsFileText() : readWholeFile(profile().defaultsFile);
  for (const std::uint32_t flags : profile().defaultsFileFlags) {
    const std::string at = where("flags " + std::to_string(flags));
    const std::string expected = (flags & 1u) != 0 ? withValues(defaults, profile().savedWithoutDefaults) : defaults;
    StartedApplet& object = start(flags);
    EXPECT_EQ(savedBy(object, "start.mcf"), expected) << at;
    EXPECT_EQ(object.load(path("start.mcf")), FGE_OK) << at;
    EXPECT_EQ(object.lastError(), FGE_OK) << at;
    EXPECT_EQ(savedBy(object, "again.mcf"), expected) << at;
  }
}

// With each of the start flags: the second object starts as the first did,
// on a fresh board, and reads and saves what the first does.
TEST_P(ConfigRoundTripSuite, AChangedStateCarriesOverToASecondObject) {
  for (const std::uint32_t flags : profile().defaultsFileFlags) {
    const std::string at = where("flags " + std::to_string(flags));
    StartedApplet& first = start(flags);
    for (const PortSet& change : profile().changedState) {
      ASSERT_EQ(change.isDouble ? first.setDouble(change.id, change.real, change.port)
                                : first.set(change.id, change.value, change.port),
                FGE_OK)
          << where(change.port, change.name) << ", flags " << flags;
    }
    const std::string saved = savedBy(first, "changed.mcf");

    StartedApplet second(profile().path, flags);
    velmsim_clearLog();
    ASSERT_EQ(second.load(path("changed.mcf")), FGE_OK) << at;
    EXPECT_EQ(second.lastError(), FGE_OK) << at;
    EXPECT_EQ(savedBy(second, "reloaded.mcf"), saved) << at;
    for (const PortValue& expected : profile().changedReads) {
      expectValue(second, expected.port, expected,
                  where(expected.port, expected.name) + ", flags " + std::to_string(flags));
    }
    for (const BoardValue& expected : profile().changedBoard) {
      EXPECT_EQ(second.designValue(expected.designName, expected.dma), expected.value)
          << where(static_cast<std::int32_t>(expected.dma), expected.designName) << ", flags " << flags;
    }
  }
}

// --- Every writable value at its edges ------------------------------------------------------------

enum class Edge { minimum, aboveMinimum, belowMaximum, maximum };
constexpr std::array<Edge, 4> everyEdge = {Edge::minimum, Edge::aboveMinimum, Edge::belowMaximum, Edge::maximum};

const char* edgeName(Edge edge) {
  switch (edge) {
    case Edge::minimum:
      return "its minimum";
    case Edge::aboveMinimum:
      return "one step above its minimum";
    case Edge::belowMaximum:
      return "one step below its maximum";
    case Edge::maximum:
      return "its maximum";
  }
  return "";
}

// What a parameter needs beyond the bounds its node publishes: sets made
// first on every port, so that its own bounds reach the edges of its range
// (a parameter the applet lacks is passed over); edges left out because the
// applet does not carry the value through a file; a step inside the bounds
// other than the node's increment. Each row says why.
struct EdgeNote {
  std::string parameter;
  // The applets the row is about; empty: every applet with the parameter.
  std::vector<std::string> applets = {};
  std::vector<std::pair<std::string, Edge>> first = {};
  std::vector<Edge> leftOut = {};
  std::uint32_t step = 0;
  std::string why;
};

std::string generatorParameter(std::uint32_t g, const char* what) {
  return "FG_TRIGGER_PULSEFORMGEN" + std::to_string(g) + "_" + what;
}

const std::vector<EdgeNote>& edgeNotes() {
  static const std::vector<EdgeNote> notes = [] {
    std::vector<EdgeNote> rows;
    EdgeNote fastest{.parameter = "FG_TRIGGER_FRAMESPERSECOND",
                     .why =
                         "the fastest rate leaves 0.16 microseconds a period: only the narrowest pulses fit, "
                         "each spread over seven triggers"};
    for (std::uint32_t g = 0; g < 4; ++g) {
      fastest.first.emplace_back(generatorParameter(g, "DOWNSCALE"), Edge::maximum);
      fastest.first.emplace_back(generatorParameter(g, "WIDTH"), Edge::minimum);
    }
    rows.push_back(fastest);
    for (std::uint32_t g = 0; g < 4; ++g) {
      for (const char* what : {"DELAY", "WIDTH"}) {
        rows.push_back({.parameter = generatorParameter(g, what),
                        .first = {{"FG_TRIGGER_FRAMESPERSECOND", Edge::minimum}},
                        .why = "the longest delay and the widest pulse fit the slowest rate only"});
      }
      rows.push_back({.parameter = generatorParameter(g, "DOWNSCALE_PHASE"),
                      .first = {{generatorParameter(g, "DOWNSCALE"), Edge::maximum}},
                      .why = "a phase reaches its downscale less one"});
    }
    rows.push_back({.parameter = "FG_TRIGGERIN_DOWNSCALE_PHASE",
                    .first = {{"FG_TRIGGERIN_DOWNSCALE", Edge::maximum}},
                    .why = "a phase reaches its downscale less one"});
    rows.push_back({.parameter = "FG_XOFFSET",
                    .first = {{"FG_WIDTH", Edge::minimum}},
                    .why = "an offset reaches furthest beside the narrowest region"});
    rows.push_back({.parameter = "FG_YOFFSET",
                    .first = {{"FG_HEIGHT", Edge::minimum}},
                    .why = "an offset reaches furthest beside the lowest region"});
    rows.push_back({.parameter = "FG_SENDSOFTWARETRIGGER",
                    .leftOut = {everyEdge.begin(), everyEdge.end()},
                    .why = "a command that sends pulses, which no file holds (the generator mode refuses it)"});
    rows.push_back({.parameter = "FG_DIGIO_OUTPUT",
                    .applets = {"Ostrel", "Pellam", "Quiran", "Rostev"},
                    .leftOut = {everyEdge.begin(), everyEdge.end()},
                    .why = "saved, but a load leaves the lines every port drives as they are"});
    rows.push_back({.parameter = "FG_MTU_SIZE",
                    .step = 8,
                    .why = "published in steps of 4, taken only at 4 more than a multiple of 8"});
    return rows;
  }();
  return notes;
}

// A value for a set through the exports: four bytes or a double.
struct EdgeValue {
  std::uint32_t value = 0;
  double real = 0.0;
  bool isDouble = false;

  std::string text() const {
    if (!isDouble) {
      return std::to_string(value);
    }
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, real);
    return std::string(buffer, result.ptr);
  }
};

// The value at an edge of the range a port's node publishes now: a bound,
// or one step inside it (the increment of an unsigned node or the note's
// step, the next double, the neighbouring entry of an enumeration). None:
// the range has no such value, or the node holds a text or a table, which
// has no range.
std::optional<EdgeValue> valueAt(const ParameterNode& node, Edge edge, std::uint32_t step) {
  switch (node.type) {
    case PARAM_NODE_UINT: {
      const std::int64_t min = node.uintRange.min;
      const std::int64_t max = node.uintRange.max;
      const std::int64_t inside = step != 0 ? step : std::max<std::uint32_t>(node.uintRange.inc, 1);
      const std::int64_t value = edge == Edge::minimum        ? min
                                 : edge == Edge::aboveMinimum ? min + inside
                                 : edge == Edge::belowMaximum ? max - inside
                                                              : max;
      if (value < min || value > max) {
        return std::nullopt;
      }
      return EdgeValue{.value = static_cast<std::uint32_t>(value)};
    }
    case PARAM_NODE_ENUM: {
      std::vector<std::int32_t> values(node.enumeration.entryValues,
                                       node.enumeration.entryValues + node.enumeration.entryCount);
      std::sort(values.begin(), values.end());
      if (values.size() < (edge == Edge::minimum || edge == Edge::maximum ? 1u : 2u)) {
        return std::nullopt;
      }
      const std::size_t last = values.size() - 1;
      const std::size_t at = edge == Edge::minimum        ? 0
                             : edge == Edge::aboveMinimum ? 1
                             : edge == Edge::belowMaximum ? last - 1
                                                          : last;
      return EdgeValue{.value = static_cast<std::uint32_t>(values[at])};
    }
    case PARAM_NODE_DOUBLE: {
      const double min = node.doubleRange.min;
      const double max = node.doubleRange.max;
      constexpr double up = std::numeric_limits<double>::infinity();
      const double value = edge == Edge::minimum        ? min
                           : edge == Edge::aboveMinimum ? std::nextafter(min, up)
                           : edge == Edge::belowMaximum ? std::nextafter(max, -up)
                                                        : max;
      if (!(value >= min && value <= max)) {
        return std::nullopt;
      }
      return EdgeValue{.real = value, .isDouble = true};
    }
    default:
      return std::nullopt;
  }
}

// A parameter of the registry, through the exports.
struct RegisteredParameter {
  std::int32_t id;
  std::string name;
};

std::vector<RegisteredParameter> registryOf(AppletSession& session) {
  std::vector<RegisteredParameter> parameters;
  const std::int32_t count = session.exports().getNrOfParameter(session.handle());
  for (std::int32_t index = 0; index < count; ++index) {
    const char* name = session.exports().getParameterName(session.handle(), index);
    parameters.push_back(
        {.id = session.exports().getParameterId(session.handle(), index), .name = name != nullptr ? name : ""});
  }
  return parameters;
}

// A port's node of a parameter; null where the port publishes none.
const ParameterNode* nodeOn(AppletSession& session, std::int32_t port, std::int32_t id) {
  for (const ParameterNode* category = session.exports().getParameterInfo(session.handle(), port); category != nullptr;
       category = category->next) {
    if (const ParameterNode* node = findNode(category, id)) {
      return node;
    }
  }
  return nullptr;
}

bool writableOn(AppletSession& session, std::int32_t port, std::int32_t id) {
  const ParameterNode* node = nodeOn(session, port, id);
  return node != nullptr && (node->access & PARAM_ACCESS_WRITE) != 0;
}

// What a get of a number parameter gives: its status and its value. A double
// is taken to the 12 significant digits a file holds: a value a caller set
// comes back from a file that far, one the board reads back exactly.
std::string readBack(StartedApplet& applet, std::int32_t port, const ParameterNode& node) {
  AppletSession& session = applet.started();
  const auto dma = static_cast<std::uint32_t>(port);
  if (node.type == PARAM_NODE_DOUBLE) {
    double value = 0.0;
    const std::int32_t status =
        session.exports().getParameterWithType(session.handle(), node.id, &value, dma, PARAM_TYPE_DOUBLE);
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 12);
    return std::to_string(status) + ": " + std::string(buffer, result.ptr);
  }
  std::uint32_t value = 0;
  const std::int32_t status =
      session.exports().getParameterWithType(session.handle(), node.id, &value, dma, PARAM_TYPE_UINT32);
  return std::to_string(status) + ": " + std::to_string(value);
}

bool isNumber(const ParameterNode& node) {
  return node.type == PARAM_NODE_UINT || node.type == PARAM_NODE_ENUM || node.type == PARAM_NODE_DOUBLE;
}

// Every value a set takes comes back from a file: each writable parameter of
// every port, at each edge of the range its node publishes, is set on every
// port of a first object, which is saved; a second object loads the file,
// reads every number parameter of every port as the first does, and saves
// the same file again.
TEST_P(ConfigEdgeSuite, EveryWritableValueAtTheEdgesOfItsRangeComesBackFromAFile) {
  std::vector<RegisteredParameter> writable;
  {
    AppletSession& session = start(0).started();
    for (const RegisteredParameter& parameter : registryOf(session)) {
      for (std::int32_t port = 0; port < profile().portCount; ++port) {
        if (writableOn(session, port, parameter.id)) {
          writable.push_back(parameter);
          break;
        }
      }
    }
  }
  ASSERT_FALSE(writable.empty()) << profile().name;

  for (const RegisteredParameter& parameter : writable) {
    std::vector<const EdgeNote*> notes;
    for (const EdgeNote& note : edgeNotes()) {
      if (note.parameter == parameter.name &&
          (note.applets.empty() ||
           std::find(note.applets.begin(), note.applets.end(), profile().name) != note.applets.end())) {
        notes.push_back(&note);
      }
    }
    for (const Edge edge : everyEdge) {
      const std::string at = where(parameter.name + " at " + edgeName(edge));
      std::uint32_t step = 0;
      bool leftOut = false;
      for (const EdgeNote* note : notes) {
        step = note->step != 0 ? note->step : step;
        leftOut = leftOut || std::find(note->leftOut.begin(), note->leftOut.end(), edge) != note->leftOut.end();
      }
      if (leftOut) {
        continue;
      }

      StartedApplet& first = start(0);
      AppletSession& session = first.started();
      for (std::int32_t port = 0; port < profile().portCount; ++port) {
        for (const EdgeNote* note : notes) {
          for (const auto& [name, firstEdge] : note->first) {
            const std::int32_t id = session.exports().getParameterIdByName(session.handle(), name.c_str());
            const ParameterNode* node = id > 0 ? nodeOn(session, port, id) : nullptr;
            const std::optional<EdgeValue> value = node != nullptr ? valueAt(*node, firstEdge, 0) : std::nullopt;
            if (value) {
              ASSERT_EQ(value->isDouble ? first.setDouble(id, value->real, port) : first.set(id, value->value, port),
                        FGE_OK)
                  << at << ": port " << port << " first " << name << " := " << value->text() << ", as " << note->why;
            }
          }
        }
      }
      bool anySet = false;
      for (std::int32_t port = 0; port < profile().portCount; ++port) {
        if (!writableOn(session, port, parameter.id)) {
          continue;
        }
        const std::optional<EdgeValue> value = valueAt(*nodeOn(session, port, parameter.id), edge, step);
        if (value) {
          EXPECT_EQ(value->isDouble ? first.setDouble(parameter.id, value->real, port)
                                    : first.set(parameter.id, value->value, port),
                    FGE_OK)
              << at << ": port " << port << " := " << value->text();
          anySet = true;
        }
      }
      if (!anySet) {
        continue;
      }

      const std::vector<std::string> saved = linesOf(savedBy(first, "first.mcf"));
      StartedApplet second(profile().path, 0);
      EXPECT_EQ(second.load(path("first.mcf")), FGE_OK) << at;
      const std::vector<std::string> savedAgain = linesOf(savedBy(second, "second.mcf"));
      EXPECT_EQ(savedAgain.size(), saved.size()) << at;
      for (std::size_t line = 0; line < std::min(saved.size(), savedAgain.size()); ++line) {
        EXPECT_EQ(savedAgain[line], saved[line]) << at << ": line " << line + 1 << " of the file saved again";
      }
      for (std::int32_t port = 0; port < profile().portCount; ++port) {
        for (const RegisteredParameter& read : registryOf(session)) {
          const ParameterNode* node = nodeOn(session, port, read.id);
          if (node == nullptr || !isNumber(*node) || (node->access & PARAM_ACCESS_READ) == 0) {
            continue;
          }
          EXPECT_EQ(readBack(second, port, *node), readBack(first, port, *node))
              << at << ": port " << port << " reads " << read.name;
        }
      }
    }
  }
}

VELM_SUITE_OVER_PROFILES(ConfigFileSuite,
                         [](const AppletProfile& p) { return !p.defaultsFile.empty() || bool(p.defaultsFileText); });
VELM_SUITE_OVER_PROFILES(ConfigRoundTripSuite,
                         [](const AppletProfile& p) { return !p.changedState.empty() && !p.changedReads.empty(); });
VELM_SUITE_OVER_PROFILES(ConfigEdgeSuite,
                         [](const AppletProfile& p) { return !p.defaultsFile.empty() || bool(p.defaultsFileText); });

}  // namespace
}  // namespace velm::test
