#pragma once

// The applet object's lookup maps and the start-up step that fills them once:
// DMA channels to camera ports, FG_* names and ids, DRA_ registers, DKELA_
// design parameters from inspect.conf and the SDK's own tree, indices,
// descriptions and events. What differs between applets comes in as data
// (RegistryLayout); what the outside world answers comes through
// RegistrySources, so the same step runs against velmrun and velmsdk5 or
// against a test's fakes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "applets/common/DescriptionQuery.h"
#include "applets/common/FgParameterTable.h"
#include "framework/EventMaps.h"
#include "framework/ParameterNames.h"
#include "framework/Switches.h"

struct HapEventDescriptor;
struct ParameterNode;

namespace velm {
class ConfigKeyStore;
}

namespace velm::kit {

// A name in an applet's event table, measured and hashed when the table is
// compiled, so a start-up neither counts nor hashes the table's names.
class EventName {
 public:
  constexpr EventName(const char* text)
      : text_(text), length_(std::char_traits<char>::length(text)), hash_(EventMaps::hashOf({text, length_})) {}
  constexpr operator std::string_view() const { return {text_, length_}; }
  constexpr std::size_t hash() const { return hash_; }

 private:
  const char* text_;
  std::size_t length_;
  std::size_t hash_;
};

// An FG_* event name that stands for one runtime event of the hardware applet.
struct EventAlias {
  EventName alias;
  EventName runtimeName;
};

// The aliases of one step as a few lists, registered one list after the
// other: a list that several steps share (the trigger inputs' edges, which
// every port's step registers again) is written once and named by each.
class AliasLists {
 public:
  static constexpr std::size_t capacity = 4;

  constexpr AliasLists() = default;
  template <std::size_t N>
  constexpr AliasLists(const EventAlias (&aliases)[N]) : lists{std::span<const EventAlias>(aliases)}, count(1) {}
  constexpr AliasLists(std::initializer_list<std::span<const EventAlias>> parts) {
    if (parts.size() > capacity) {
      // Reached only while a table is compiled: it fails to compile.
      throw std::length_error("more alias lists than a step holds");
    }
    for (const std::span<const EventAlias> part : parts) {
      lists[count++] = part;
    }
  }

  constexpr std::span<const std::span<const EventAlias>> parts() const { return {lists.data(), count}; }

 private:
  std::array<std::span<const EventAlias>, capacity> lists{};
  std::size_t count = 0;
};

// One step of event registration: a pass that publishes every kind-1 runtime
// event under its own name, then the aliases of its lists in order. Most
// applets run one step with all their aliases; an applet that repeats the
// name pass before each port's aliases lists one step per port.
struct EventStep {
  AliasLists aliases;
};

// The rows' part of the registry: names in index order, ids and
// descriptions, all from the applet's own table. It is the same for every
// object of a library, so a library builds it once and its objects share it.
struct RowRegistry : LibraryNames {
  explicit RowRegistry(std::span<const FgParameterRow> rows);

  // Name to description, the same for every camera port.
  DescriptionMap descriptions;
};

// The applet's own data for the registry.
struct RegistryLayout {
  std::span<const FgParameterRow> parameters;
  std::int32_t portCount;
  std::span<const EventStep> eventSchedule;
  // The rows' part built once from `parameters`; built here when absent.
  std::shared_ptr<const RowRegistry> rows = nullptr;
};

// What the registry asks of the world outside the applet object.
class RegistrySources {
 public:
  virtual ~RegistrySources() = default;
  // The VELM_ENABLE_DKELA switch as the object kept it when it started.
  virtual bool allDesignParametersSwitchedOn() = 0;
  // Root of the SDK's own parameter tree of port 0; null without one.
  virtual const ParameterNode* sdkParameterTree() = 0;
  // The design parameter's id as the SDK gives it.
  virtual std::int32_t sdkParameterIdByName(const char* name) = 0;
  virtual std::int32_t registerCount() = 0;
  // Registers are numbered from 1; null when the runtime names none.
  virtual const char* registerName(std::uint32_t number) = 0;
  virtual std::uint32_t registerAddress(const char* name) = 0;
  // Events are numbered from 0; null past the last one.
  virtual const HapEventDescriptor* eventDescriptor(std::uint32_t index) = 0;
};

// What the applet object knows itself when the registry runs.
struct RegistryInputs {
  ConfigKeyStore& keys;
  // The inspect.conf section that lists design parameters.
  std::string baseName;
  bool directRegisterAccess;
};

// The maps, as the applet object keeps them afterwards.
struct RegistryMaps {
  explicit RegistryMaps(std::shared_ptr<const RowRegistry> rowPart)
      : rows(std::move(rowPart)), paramDescriptions(rows->descriptions) {
    paramIdByName.shareLibraryNames(rows);
    paramNameByIndex.shareLibraryNames(rows);
  }

  // Keeps the shared part alive for the views below.
  std::shared_ptr<const RowRegistry> rows;
  std::map<std::int32_t, std::int32_t> dmaToPort;
  // FG_* and DRA_ names.
  ParameterIds paramIdByName;
  // DKELA_ names only.
  std::map<std::string, std::int32_t> dkelaIdByName;
  // Every name, in index order.
  ParameterNameList paramNameByIndex;
  // Name to description, the same for every camera port.
  const DescriptionMap& paramDescriptions;
  EventMaps events;
};

using velm::isSwitchedOn;

// Fills the maps. Reports nothing: a source that answers nothing usable just
// leaves its names out. Adds an "On" key to the key store for every design
// parameter the SDK's tree holds when VELM_ENABLE_DKELA is on.
RegistryMaps buildParameterRegistry(const RegistryLayout& layout, const RegistryInputs& inputs,
                                    RegistrySources& sources);

// The event maps alone (the last step of buildParameterRegistry).
EventMaps buildEventMaps(std::span<const EventStep> schedule, RegistrySources& sources);

}  // namespace velm::kit
