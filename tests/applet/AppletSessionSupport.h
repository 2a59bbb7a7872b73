#pragma once

// What the end-to-end tests of an applet library share: the presets and
// failures the stand-ins are given and what they hold afterwards, the
// published nodes, the stand-ins' log of hardware calls as text lines, whole
// files read and written byte for byte, and an applet started on a board of
// its own with set, get, save and load through the exports.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "tests/support/WholeFile.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {

// What a failing stand-in call answers.
inline constexpr std::int32_t injectedStatus = -4711;

// A port's design parameter: "Device1_Process<port>_<element>".
inline std::string processName(std::int32_t port, const std::string& element) {
  return "Device1_Process" + std::to_string(port) + "_" + element;
}

// The line of hardwareCalls for a write of a port's own design parameter, with
// the port as DMA index and value type 2.
inline std::string processWrite(std::int32_t port, const std::string& element, std::uint64_t value) {
  return "set " + processName(port, element) + " := " + std::to_string(value) + " (DMA " + std::to_string(port) + ")";
}

// The node of a parameter anywhere below a category; null when there is none.
inline const ParameterNode* findNode(const ParameterNode* category, std::int32_t id) {
  for (std::int32_t i = 0; category != nullptr && i < category->category.childCount; ++i) {
    const ParameterNode* child = category->category.children[i];
    if (child->type == PARAM_NODE_CATEGORY) {
      if (const ParameterNode* found = findNode(child, id)) {
        return found;
      }
    } else if (child->id == id) {
      return child;
    }
  }
  return nullptr;
}

// A port's published node of a parameter, through the exports.
inline const ParameterNode& publishedNode(AppletSession& session, std::int32_t port, std::int32_t id) {
  for (const ParameterNode* category = session.exports().getParameterInfo(session.handle(), port); category != nullptr;
       category = category->next) {
    if (const ParameterNode* found = findNode(category, id)) {
      return *found;
    }
  }
  throw std::runtime_error("no node " + std::to_string(id) + " on port " + std::to_string(port));
}

// The display names of a port's root categories, from the root the port
// hands out along its chain.
inline std::vector<std::string> rootChain(const ParameterNode* root) {
  std::vector<std::string> names;
  for (const ParameterNode* node = root; node != nullptr; node = node->next) {
    names.emplace_back(node->displayName);
  }
  return names;
}

// The calls of one function in the stand-ins' log, in order.
inline std::vector<VelmsimCall> callsOf(std::int32_t function) {
  std::vector<VelmsimCall> calls;
  for (std::uint32_t i = 0; i < callCount(); ++i) {
    if (call(i).function == function) {
      calls.push_back(call(i));
    }
  }
  return calls;
}

// The stand-in answers the nth call the rule matches with injectedStatus, once.
inline void failOnce(VelmsimFailure rule, std::uint32_t nth = 1) {
  rule.nth = nth;
  rule.times = 1;
  rule.status = injectedStatus;
  ASSERT_EQ(velmsim_failCall(&rule), 0);
}

// The same for a call of `function` (VELMSIM_FN_ANY: any) naming a design parameter.
inline void failOnce(std::int32_t function, const std::string& name, std::uint32_t nth = 1) {
  VelmsimFailure rule{};
  rule.function = function;
  rule.name = name.c_str();
  failOnce(rule, nth);
}
// A register write has no name: failRegisterWriteOnce.
void failOnce(std::int32_t function, std::nullptr_t, std::uint32_t nth = 1) = delete;

// The same for a write to one board register.
inline void failRegisterWriteOnce(std::uint32_t address) {
  VelmsimFailure rule{};
  rule.function = VELMSIM_FN_WRITE_BOARD_REGISTER;
  rule.address = address;
  rule.match = VELMSIM_MATCH_ADDRESS;
  failOnce(rule);
}

// The value the stand-in's design parameter reads until it is written.
inline void preset(const std::string& name, std::uint32_t dma, std::uint64_t value) {
  ASSERT_EQ(velmsim_presetValue(name.c_str(), dma, value), 0) << name;
}

// The value a board's velmsdk5 last received for a design parameter.
inline std::uint64_t designValueOf(VelmDeviceHandle* board, const std::string& name, std::uint32_t dma) {
  std::uint64_t value = 0;
  EXPECT_EQ(velmsim_designValue(board, name.c_str(), dma, &value, nullptr), 0) << name;
  return value;
}

// What a board's register holds.
inline std::uint64_t registerValueOf(VelmDeviceHandle* board, std::uint32_t address) {
  std::uint64_t value = 0;
  EXPECT_EQ(velmsim_registerValue(board, address, &value), 0) << address;
  return value;
}

inline void writeWholeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The text split at "\n", each line without its "\r\n" or "\n".
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
  }
  return lines;
}

// A change of one key in one port's section of a configuration file: a new
// value, or none (the line left out).
struct KeyChange {
  char port;
  std::string key;
  std::optional<std::string> value;
};

// The file's text with the changes made, lines ending in "\r\n".
inline std::string withKeyChanges(const std::string& file, const std::vector<KeyChange>& changes) {
  std::string text;
  char section = 0;
  for (const std::string& line : linesOf(file)) {
    if (line.starts_with("[Port ")) {
      section = line[6];
    }
    bool keep = true;
    std::string written = line;
    for (const KeyChange& change : changes) {
      if (change.port == section && line.starts_with(change.key + "=")) {
        keep = change.value.has_value();
        written = change.key + "=" + change.value.value_or("") + ";";
      }
    }
    if (keep) {
      text += written + "\r\n";
    }
  }
  return text;
}

// The description query of a parameter name on a DMA index: its status, and
// what the buffer holds afterwards (the text, or the name where refused).
inline std::int32_t describeParameter(AppletSession& session, const char* name, std::uint32_t dma, std::string& text) {
  char buffer[PARAM_DESCRIPTION_BUFFER_SIZE] = {};
  std::strncpy(buffer, name, sizeof buffer - 1);
  const std::int32_t status =
      session.exports().getParameterWithType(session.handle(), PARAM_ID_DESCRIPTION, buffer, dma, PARAM_TYPE_UINT32);
  text = buffer;
  return status;
}

// The register writes and the design-parameter reads and writes of the
// stand-ins' log, one line each:
//   register CamGenWidth0 := 1024
//   set Device1_Process0_Buffer_XLength := 1024 (DMA 0)
//   set Device1_Process0_LookupTable_LookupTable_LUTcontent := 256 values from 0: 0 1 2 .. 255 (DMA 0, type 4096)
//   get Device1_Process4_Trigger_TriggerCam0_..._Width_Width (DMA 0)
// A failed call ends with " -> status".
inline std::vector<std::string> hardwareCalls() {
  std::vector<std::string> lines;
  for (std::uint32_t i = 0; i < callCount(); ++i) {
    const VelmsimCall& c = call(i);
    std::string line;
    if (c.function == VELMSIM_FN_WRITE_BOARD_REGISTER) {
      line = "register " + std::string(c.name) + " := " + std::to_string(c.value);
    } else if (c.function == VELMSIM_FN_SET_PARAMETER_WITH_TYPE) {
      line = "set " + std::string(c.name) + " := ";
      if (c.valueKind == VELMSIM_VALUE_TABLE && c.tableValues != nullptr && c.tableCount >= 4) {
        const std::uint64_t* v = c.tableValues;
        line += std::to_string(c.tableCount) + " values from " + std::to_string(c.tableStart) + ": " +
                std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + " .. " +
                std::to_string(v[c.tableCount - 1]);
      } else {
        line += std::to_string(c.value);
      }
      line += " (DMA " + std::to_string(c.dma);
      line += c.type == PARAM_TYPE_UINT32 ? ")" : ", type " + std::to_string(c.type) + ")";
    } else if (c.function == VELMSIM_FN_GET_PARAMETER_WITH_TYPE) {
      line = "get " + std::string(c.name) + " (DMA " + std::to_string(c.dma) + ")";
    } else {
      continue;
    }
    if (c.result != 0) {
      line += " -> " + std::to_string(c.result);
    }
    lines.push_back(line);
  }
  return lines;
}

// An applet library started on a fresh board of its own; two may live side
// by side.
class StartedApplet {
 public:
  explicit StartedApplet(const std::string& libraryPath, std::uint32_t flags = 0)
      : session(std::make_unique<AppletSession>(libraryPath, flags)) {
    if (session->object() == nullptr) {
      throw std::runtime_error(libraryPath + " did not start: " + std::to_string(session->startError()));
    }
  }

  std::int32_t set(std::int32_t id, std::uint32_t value, std::int32_t port) {
    return exports().setParameterWithType(handle(), id, &value, static_cast<std::uint32_t>(port), PARAM_TYPE_UINT32);
  }
  std::int32_t setDouble(std::int32_t id, double value, std::int32_t port) {
    return exports().setParameterWithType(handle(), id, &value, static_cast<std::uint32_t>(port), PARAM_TYPE_DOUBLE);
  }
  std::int32_t setText(std::int32_t id, const char* text, std::int32_t port) {
    return exports().setParameterWithType(handle(), id, text, static_cast<std::uint32_t>(port), PARAM_TYPE_UINT32);
  }
  // The status of the read; `value` holds 0xDEADBEEF unless the read gives it one.
  std::int32_t get(std::int32_t id, std::int32_t port, std::uint32_t& value) {
    value = 0xDEADBEEF;
    return exports().getParameterWithType(handle(), id, &value, static_cast<std::uint32_t>(port), PARAM_TYPE_UINT32);
  }
  std::uint32_t get(std::int32_t id, std::int32_t port) {
    std::uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(exports().getParameterWithType(handle(), id, &value, static_cast<std::uint32_t>(port), PARAM_TYPE_UINT32),
              FGE_OK)
        << "get of " << id << " on port " << port;
    return value;
  }
  double getDouble(std::int32_t id, std::int32_t port) {
    double value = -12345.0;
    EXPECT_EQ(exports().getParameterWithType(handle(), id, &value, static_cast<std::uint32_t>(port), PARAM_TYPE_DOUBLE),
              FGE_OK)
        << "get of " << id << " on port " << port;
    return value;
  }
  std::int32_t save(const std::string& path) { return exports().saveConfig(handle(), path.c_str()); }
  std::int32_t load(const std::string& path) { return exports().loadConfig(handle(), path.c_str()); }
  std::int32_t lastError() { return session->lastError(); }

  // The value the board's velmsdk5 last received for a design parameter.
  std::uint64_t designValue(const std::string& name, std::uint32_t dma) {
    return designValueOf(session->board(), name, dma);
  }

  // What the board's register holds.
  std::uint64_t registerValue(std::uint32_t address) { return registerValueOf(session->board(), address); }

  // The port's published node of a parameter.
  const ParameterNode& node(std::int32_t port, std::int32_t id) { return publishedNode(*session, port, id); }

  AppletSession& started() { return *session; }

 private:
  const AppletExports& exports() const { return session->exports(); }
  VelmAppletObject** handle() { return session->handle(); }

  std::unique_ptr<AppletSession> session;
};

}  // namespace velm::test
