#include "applets/common/ParameterRegistry.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "applets/common/SdkTreeWalk.h"
#include "framework/ConfigKeyStore.h"
#include "velm/ParameterNode.h"
#include "velm/parameter_values.h"
#include "velm/velmrun.h"

namespace velm::kit {

namespace {

constexpr std::int32_t eventKindPublished = 1;
constexpr std::uint32_t maxEventCount = 64;

bool hasText(const char* text) { return text != nullptr && text[0] != '\0'; }

// Marks every design parameter of the SDK's tree "On" under the base name.
// The tree is the SDK's: each category is visited once, so a link back to an
// earlier node cannot loop, and nodes without a name are passed over. The
// keys are stored together: the store's lock is a kernel object, and a lock
// per key made the start of a large design slow.
void switchOnSdkTreeParameters(const ParameterNode* root, const RegistryInputs& inputs) {
  std::vector<std::string> keys;
  SdkTreeWalk().run(root, [&inputs, &keys](const ParameterNode* node, const ParameterNode*) {
    if (isDesignParameterType(node->type) && hasText(node->name)) {
      keys.push_back(inputs.baseName + "::" + node->name);
    }
  });
  inputs.keys.setValues(keys, "On");
}

struct Register {
  std::string name;
  std::int32_t id;
};

// Registers in runtime order. One without a name, or whose address would put
// its id into the design-parameter range (or past the id's 32 bits), is left
// out, so the indices after it stay dense.
std::vector<Register> publishableRegisters(RegistrySources& sources) {
  std::vector<Register> registers;
  const std::int32_t count = sources.registerCount();
  for (std::int32_t number = 1; number <= count; ++number) {
    const char* name = sources.registerName(static_cast<std::uint32_t>(number));
    if (!hasText(name)) {
      continue;
    }
    const std::uint32_t address = sources.registerAddress(name);
    if (address >= PARAM_ID_DRA_BASE) {
      continue;
    }
    registers.push_back({std::string("DRA_") + name, static_cast<std::int32_t>(address) + PARAM_ID_DRA_BASE});
  }
  return registers;
}

struct DesignParameter {
  std::string name;
  std::int32_t id;
};

// The section's keys in byte order whose value switches them on and whose
// name the SDK knows. Each name is asked once. An id of 0 or below is the
// SDK's "unknown"; one that would overflow the id is left out as well.
std::vector<DesignParameter> publishableDesignParameters(const RegistryInputs& inputs, RegistrySources& sources) {
  std::vector<DesignParameter> parameters;
  for (const auto& [key, value] : inputs.keys.listSection(inputs.baseName)) {
    if (!isSwitchedOn(value)) {
      continue;
    }
    const std::int32_t id = sources.sdkParameterIdByName(key.c_str());
    if (id <= 0 || id > std::numeric_limits<std::int32_t>::max() - PARAM_ID_DKELA_BASE) {
      continue;
    }
    parameters.push_back({"DKELA_" + key, id + PARAM_ID_DKELA_BASE});
  }
  return parameters;
}

}  // namespace

RowRegistry::RowRegistry(std::span<const FgParameterRow> rows) {
  // The index of a name is its place in the list.
  byIndex.reserve(rows.size());
  idByName.reserve(rows.size());
  descriptions.reserve(rows.size());
  for (const FgParameterRow& row : rows) {
    byIndex.push_back(row.name);
    idByName.insert_or_assign(row.name, row.id);
    descriptions.insert_or_assign(row.name, row.description);
  }
}

RegistryMaps buildParameterRegistry(const RegistryLayout& layout, const RegistryInputs& inputs,
                                    RegistrySources& sources) {
  RegistryMaps maps(layout.rows ? layout.rows : std::make_shared<const RowRegistry>(layout.parameters));

  if (sources.allDesignParametersSwitchedOn()) {
    if (const ParameterNode* root = sources.sdkParameterTree(); root != nullptr) {
      switchOnSdkTreeParameters(root, inputs);
    }
  }

  for (std::int32_t port = 0; port < layout.portCount; ++port) {
    maps.dmaToPort.emplace(port, port);
  }

  if (inputs.directRegisterAccess) {
    std::vector<Register> registers = publishableRegisters(sources);
    maps.paramIdByName.reserve(registers.size());
    maps.paramNameByIndex.reserve(registers.size());
    for (Register& entry : registers) {
      maps.paramIdByName.insert_or_assign(entry.name, entry.id);
      maps.paramNameByIndex.push_back(std::move(entry.name));
    }
  }

  for (DesignParameter& parameter : publishableDesignParameters(inputs, sources)) {
    maps.dkelaIdByName.insert_or_assign(parameter.name, parameter.id);
    maps.paramNameByIndex.push_back(std::move(parameter.name));
  }

  maps.events = buildEventMaps(layout.eventSchedule, sources);
  return maps;
}

EventMaps buildEventMaps(std::span<const EventStep> schedule, RegistrySources& sources) {
  // Event j has bit j; the list ends at the first index without a descriptor.
  // Each descriptor is asked for once, and an alias finds its runtime name's
  // first index by a lookup instead of a walk of the list.
  std::array<const HapEventDescriptor*, maxEventCount> eventList{};
  std::size_t eventCount = 0;
  while (eventCount < maxEventCount) {
    const HapEventDescriptor* event = sources.eventDescriptor(static_cast<std::uint32_t>(eventCount));
    if (event == nullptr) {
      break;
    }
    eventList[eventCount++] = event;
  }
  const std::span<const HapEventDescriptor* const> events(eventList.data(), eventCount);
  // The named events by name, in a table of twice their greatest number of
  // slots: an alias's runtime name finds its first index, and an alias
  // whether an event of its name is published, by one hash and compares of
  // equal names only, without an allocation.
  struct NamedEvent {
    std::size_t hash;
    std::string_view name;
    std::uint32_t firstIndex;
    bool published;
  };
  std::array<NamedEvent, maxEventCount> named{};
  std::array<std::uint8_t, 2 * maxEventCount> slots{};  // index + 1 into `named`, 0 free
  std::size_t namedCount = 0;
  const auto slotOf = [&named, &slots](std::string_view name, std::size_t hash) -> std::uint8_t& {
    for (std::size_t at = hash % slots.size();; at = (at + 1) % slots.size()) {
      std::uint8_t& slot = slots[at];
      if (slot == 0 || (named[slot - 1].hash == hash && named[slot - 1].name == name)) {
        return slot;
      }
    }
  };
  const auto find = [&named, &slotOf](std::string_view name, std::size_t hash) -> const NamedEvent* {
    const std::uint8_t slot = slotOf(name, hash);
    return slot == 0 ? nullptr : &named[slot - 1];
  };
  // Every step assigns the published events' names and masks again, then
  // its aliases; a later assignment of a name or mask replaces an earlier
  // one. So the published names and masks end as the last step assigns them,
  // and what an earlier step assigns stays only where it falls outside them:
  // the earlier steps' passes over the events need not be made (with many
  // events and steps they cost more than all the rest of the registry).
  std::uint64_t publishedMasks = 0;
  std::array<std::string_view, maxEventCount> eventNames{};
  std::array<std::size_t, maxEventCount> eventHashes{};
  for (std::uint32_t j = 0; j < events.size(); ++j) {
    if (events[j]->name == nullptr) {
      continue;
    }
    const bool published = events[j]->kind == eventKindPublished;
    if (published) {
      publishedMasks |= std::uint64_t{1} << j;
    }
    const std::string_view name = events[j]->name;
    const std::size_t hash = EventMaps::hashOf(name);
    eventNames[j] = name;
    eventHashes[j] = hash;
    std::uint8_t& slot = slotOf(name, hash);
    if (slot == 0) {
      named[namedCount++] = {hash, name, j, published};
      slot = static_cast<std::uint8_t>(namedCount);
    } else {
      named[slot - 1].published = named[slot - 1].published || published;
    }
  }

  EventMaps::Builder maps;
  for (std::size_t step = 0; step < schedule.size(); ++step) {
    const bool last = step + 1 == schedule.size();
    if (last) {
      for (std::uint32_t j = 0; j < events.size(); ++j) {
        const HapEventDescriptor* event = events[j];
        if (event->kind == eventKindPublished && event->name != nullptr) {
          maps.setMask(eventNames[j], std::uint64_t{1} << j, eventHashes[j]);
          maps.setName(j, eventNames[j]);
        }
      }
    }
    for (const std::span<const EventAlias> list : schedule[step].aliases.parts()) {
      for (const EventAlias& alias : list) {
        const NamedEvent* runtime = find(alias.runtimeName, alias.runtimeName.hash());
        if (runtime == nullptr) {
          continue;
        }
        const std::uint64_t mask = std::uint64_t{1} << runtime->firstIndex;
        const std::string_view name = alias.alias;
        const std::size_t hash = alias.alias.hash();
        if (last) {
          maps.setMask(name, mask, hash);
          maps.setName(runtime->firstIndex, name);
          continue;
        }
        if (const NamedEvent* same = find(name, hash); same == nullptr || !same->published) {
          maps.setMask(name, mask, hash);
        }
        if ((publishedMasks & mask) == 0) {
          maps.setName(runtime->firstIndex, name);
        }
      }
    }
  }
  return maps.build();
}

}  // namespace velm::kit
