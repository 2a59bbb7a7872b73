#pragma once

// What the trigger suites share: an applet started without the start-up
// defaults (every port in ATM_GENERATOR and TS_SYNC_STOP, the queue off,
// nothing written, every design parameter reading 0 until written or
// preset), its design-parameter calls, the names of its trigger block and
// the design calls of every step of a mode or state change.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/suites/SuiteSupport.h"
#include "tests/support/ParameterIds.h"
#include "tests/suites/TriggerProfile.h"

namespace velm::test {

// Modes and states by their values.
inline constexpr std::uint32_t generatorMode = 1;
inline constexpr std::uint32_t externalMode = 2;
inline constexpr std::uint32_t synchronizedMode = 3;
inline constexpr std::uint32_t softwareMode = 4;
inline constexpr std::uint32_t active = 0;
inline constexpr std::uint32_t asyncStop = 1;
inline constexpr std::uint32_t syncStop = 2;

inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The lowest frame rate the trigger block runs.
inline constexpr double lowestRate = 0.01455191522836685;

struct DesignCall {
  std::string access;  // "set" or "get"
  std::string name;
  std::uint64_t value;  // 0 for reads and failed writes
  std::uint32_t dma;
  std::int64_t status = 0;
  bool operator==(const DesignCall&) const = default;
};

inline void PrintTo(const DesignCall& c, std::ostream* os) {
  *os << c.access << " " << c.name << " " << c.value << " (dma " << c.dma << ", status " << c.status << ")";
}

// The design-parameter calls since the log was last cleared, every value a
// four-byte integer; the status of each call only when asked.
inline std::vector<DesignCall> designCalls(bool withStatus = false) {
  std::vector<DesignCall> calls;
  for (std::uint32_t i = 0; i < callCount(); ++i) {
    const VelmsimCall& c = call(i);
    const std::int64_t status = withStatus ? c.result : 0;
    if (c.function == VELMSIM_FN_SET_PARAMETER_WITH_TYPE) {
      EXPECT_EQ(c.type, PARAM_TYPE_UINT32) << c.name;
      calls.push_back({"set", c.name, c.value, c.dma, status});
    } else if (c.function == VELMSIM_FN_GET_PARAMETER_WITH_TYPE) {
      EXPECT_EQ(c.type, PARAM_TYPE_UINT32) << c.name;
      calls.push_back({"get", c.name, 0, c.dma, status});
    }
  }
  return calls;
}

inline std::vector<DesignCall> setsOf(const std::vector<DesignCall>& calls) {
  std::vector<DesignCall> writes;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(writes),
               [](const DesignCall& c) { return c.access == "set"; });
  return writes;
}

class TriggerSuite : public AppletSuite {
 protected:
  void SetUp() override {
    AppletSuite::SetUp();
    start(1);
  }
  // A fresh object on a fresh board, for each case of a table.
  void restart() { start(1); }

  const TriggerProfile& trigger() const { return *profile().trigger; }
  // Port n, or the last port where the applet has fewer.
  std::int32_t portAt(std::int32_t n) const { return std::min(n, profile().portCount - 1); }
  bool runsSynchronized(std::int32_t port) const {
    const std::vector<std::int32_t>& ports = trigger().synchronizedPorts;
    return std::find(ports.begin(), ports.end(), port) != ports.end();
  }

  std::string block(const std::string& element) const {
    return "Device1_Process" + std::to_string(trigger().process) + "_Trigger_" + element;
  }
  std::string cam(std::int32_t port, const std::string& element) const {
    return block("TriggerCam" + std::to_string(port) + "_" + element);
  }
  std::string generator(std::int32_t port, std::int32_t g, const std::string& element) const {
    return cam(port, "PulseFormGenerators_PulseFormGenerator" + std::to_string(g) + "_" + element);
  }
  std::string queueStatus() const { return block("Monitoring_ReadQueueStatus_Status"); }
  std::string inputStatus() const { return block("TriggerInput_InputStatus_Status"); }
  std::string debounce() const { return block("TriggerInput_Debounce8_Prescale_Period"); }
  // The select and polarity of the action command (place 0) or of output n (place 1 + n).
  std::string selectOf(std::int32_t port, std::int32_t place) const {
    return place == 0 ? cam(port, "TriggerCamera_SelectTriggerCamera_Select_Select")
                      : cam(port, "TriggerOutput_Select" + std::to_string(place - 1) + "_Select_Select");
  }
  std::string invertOf(std::int32_t port, std::int32_t place) const {
    return place == 0 ? cam(port, "TriggerCamera_SelectTriggerCamera_Polarity_Invert")
                      : cam(port, "TriggerOutput_Select" + std::to_string(place - 1) + "_Polarity_Invert");
  }
  std::int32_t sourceIdOf(std::int32_t place) const {
    return place == 0 ? id::FG_CAMERA_ACTION_COMMAND_SOURCE : id::triggerOutSelect(place - 1);
  }
  std::int32_t placeCount() const { return 1 + trigger().outputCount; }
  const SourceCode& codeRow(std::uint32_t code) const {
    for (const SourceCode& row : trigger().sourceCodes) {
      if (row.code == code) {
        return row;
      }
    }
    throw std::invalid_argument("no source code " + std::to_string(code) + " in the profile");
  }

  std::int32_t set(std::int32_t id, std::uint32_t value, std::int32_t port = 0) { return applet->set(id, value, port); }
  std::int32_t setDouble(std::int32_t id, double value, std::int32_t port = 0) {
    return applet->setDouble(id, value, port);
  }
  std::uint32_t get(std::int32_t id, std::int32_t port = 0) { return applet->get(id, port); }
  std::int32_t get(std::int32_t id, std::int32_t port, std::uint32_t& value) { return applet->get(id, port, value); }
  double getDouble(std::int32_t id, std::int32_t port = 0) { return applet->getDouble(id, port); }
  std::uint64_t designValue(const std::string& name, std::int32_t dma) {
    return applet->designValue(name, static_cast<std::uint32_t>(dma));
  }
  const ParameterNode& node(std::int32_t port, std::int32_t id) { return applet->node(port, id); }
  // The node the host sees; tests write its flags to see whether a change sets them again.
  ParameterNode& hostNode(std::int32_t port, std::int32_t id) { return const_cast<ParameterNode&>(node(port, id)); }
  // Whether the port's tree has a node of the parameter; where the profile
  // says every trigger parameter has one, a missing node fails the case.
  bool published(std::int32_t port, std::int32_t id) {
    if (trigger().everyParameterHasANode) {
      return true;
    }
    AppletSession& session = applet->started();
    for (const ParameterNode* category = session.exports().getParameterInfo(session.handle(), port);
         category != nullptr; category = category->next) {
      if (findNode(category, id) != nullptr) {
        return true;
      }
    }
    return false;
  }
  // A bound the node publishes, checked where the port has the node.
  void expectMaximum(std::int32_t port, std::int32_t id, std::uint32_t value, const std::string& what) {
    if (published(port, id)) {
      EXPECT_EQ(node(port, id).uintRange.max, value) << what << " maximum";
    }
  }
  void expectMinimum(std::int32_t port, std::int32_t id, std::uint32_t value, const std::string& what) {
    if (published(port, id)) {
      EXPECT_EQ(node(port, id).uintRange.min, value) << what << " minimum";
    }
  }

  // From the start pair (generator, TS_SYNC_STOP) to (mode, state); the log starts empty.
  void enter(std::int32_t port, std::uint32_t mode, std::uint32_t state) {
    ASSERT_EQ(set(id::FG_AREATRIGGERMODE, mode, port), FGE_OK) << where(port, "FG_AREATRIGGERMODE");
    ASSERT_EQ(set(id::FG_TRIGGERSTATE, state, port), FGE_OK) << where(port, "FG_TRIGGERSTATE");
    velmsim_clearLog();
  }

  // The design calls of one step label on a port whose caches hold their
  // start values: the start sources, frame rate 8 Hz (minimum period count
  // 7812490), pulse form generator delays and widths reading 0.
  std::vector<DesignCall> callsOfLabel(const std::string& name, std::int32_t port) const {
    // Some applets name the steps that apply the stored sources, switch the
    // slave mode and enable the pulse form generators ON, S1/S0 and P1/P0.
    const std::string label = name == "ON"   ? "RA"
                              : name == "S1" ? "SL1"
                              : name == "S0" ? "SL0"
                              : name == "P1" ? "PE1"
                              : name == "P0" ? "PE0"
                                             : name;
    const auto p = static_cast<std::uint32_t>(port);
    auto set = [&](const std::string& name, std::uint64_t value) { return DesignCall{"set", name, value, p}; };
    auto get = [&](const std::string& name) { return DesignCall{"get", name, 0, p}; };
    auto restart = [&](std::uint64_t enableQueue) {
      std::vector<DesignCall> calls = {set(cam(port, "Generators_ClearQueuePulse_Mode"), 1),
                                       set(cam(port, "Generators_EnableQueue_Select"), enableQueue)};
      for (std::int32_t g = 0; g < trigger().generatorCount; ++g) {
        calls.push_back(get(generator(port, g, "Delay_Delay")));
        calls.push_back(get(generator(port, g, "Width_Width")));
      }
      calls.push_back(set(cam(port, "Generators_Generator_MinimumPeriod_Number"), 7812490));
      calls.push_back(set(cam(port, "PulseFormGenerators_Enable_Select"), 1));
      calls.push_back(set(cam(port, "Generators_ClearQueuePulse_Mode"), 0));
      return calls;
    };
    if (label == "OFF") {
      std::vector<DesignCall> calls;
      for (std::int32_t place = 1; place < placeCount(); ++place) {
        calls.push_back(set(selectOf(port, place), trigger().constantLevelSelect));
      }
      return calls;
    }
    if (label == "R0") {
      return {set(cam(port, "Generators_ClearQueuePulse_Mode"), 1)};
    }
    if (label == "R1" || label == "RQ") {
      return restart(label == "RQ" ? 1 : 0);
    }
    if (label == "TD") {
      return {set(cam(port, "Downscale_Clear_Mode"), 2)};
    }
    if (label == "GD") {
      return {set(cam(port, "Generators_ClearDownscale_Mode"), 2)};
    }
    if (label == "CM") {
      std::vector<DesignCall> calls = {
          set(block("Monitoring_CheckForMissingFrame_Cam" + std::to_string(port) + "_ResetMissing_Mode"), 2)};
      for (std::int32_t g = 0; g < trigger().generatorCount; ++g) {
        calls.push_back(set(generator(port, g, "ClearDownscale_Mode"), 2));
      }
      return calls;
    }
    if (label == "RA") {
      std::vector<DesignCall> calls;
      for (std::int32_t place = 0; place < placeCount(); ++place) {
        const SourceCode& code = codeRow(trigger().startSources.at(static_cast<std::size_t>(place)));
        calls.push_back(set(selectOf(port, place), code.select));
        calls.push_back(set(invertOf(port, place), code.inverted));
      }
      return calls;
    }
    if (label == "X0" || label == "X1") {
      return {set(cam(port, "TriggerMode_SelectExternal_Select"), label == "X1" ? 1 : 0)};
    }
    if (label == "SL0" || label == "SL1") {
      return {set(cam(port, "Synchronize_SlaveMode_Select"), label == "SL1" ? 1 : 0)};
    }
    if (label == "PE0" || label == "PE1") {
      return {set(cam(port, "PulseFormGenerators_Enable_Select"), label == "PE1" ? 1 : 0)};
    }
    throw std::invalid_argument("unknown label " + label);
  }

  std::vector<DesignCall> callsOfLabels(const std::string& labels, std::int32_t port) const {
    std::vector<DesignCall> calls;
    std::istringstream words(labels);
    std::string label;
    while (words >> label) {
      const std::vector<DesignCall> step = callsOfLabel(label, port);
      calls.insert(calls.end(), step.begin(), step.end());
    }
    return calls;
  }
};

inline bool hasTrigger(const AppletProfile& profile) { return profile.trigger != nullptr; }

}  // namespace velm::test
