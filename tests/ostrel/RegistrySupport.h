#pragma once

// A stand-in for the registry's outside world: environment switch, the SDK's
// tree and ids, the runtime's registers and events, with a record of what
// was asked.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "applets/common/ParameterRegistry.h"
#include "velm/ParameterNode.h"
#include "velm/velmrun.h"

namespace velm::testing {

struct FakeRegister {
  const char* name;  // null: the runtime names none
  std::uint32_t address;
};

struct FakeEvent {
  std::string name;
  std::int32_t kind;
};

class FakeRegistrySources final : public kit::RegistrySources {
 public:
  std::optional<std::string> dkelaSwitch;
  const ParameterNode* tree = nullptr;
  // Names the SDK knows; every other name answers 0.
  std::map<std::string, std::int32_t> designIds;
  std::vector<FakeRegister> registers;
  // A missing entry is an index without a descriptor.
  std::vector<std::optional<FakeEvent>> events;

  std::map<std::string, int> idRequests;
  std::int64_t highestEventAsked = -1;

  // The object keeps the variable's value as a switch when it starts.
  bool allDesignParametersSwitchedOn() override { return dkelaSwitch && isSwitchedOn(*dkelaSwitch); }
  const ParameterNode* sdkParameterTree() override { return tree; }
  std::int32_t sdkParameterIdByName(const char* name) override {
    ++idRequests[name];
    const auto found = designIds.find(name);
    return found != designIds.end() ? found->second : 0;
  }
  std::int32_t registerCount() override { return static_cast<std::int32_t>(registers.size()); }
  const char* registerName(std::uint32_t number) override {
    lastNamed = number;
    return number >= 1 && number <= registers.size() ? registers[number - 1].name : nullptr;
  }
  // The address of the register just named, so that two registers of one
  // name can have different addresses.
  std::uint32_t registerAddress(const char* name) override {
    if (lastNamed >= 1 && lastNamed <= registers.size() && registers[lastNamed - 1].name != nullptr &&
        std::string(registers[lastNamed - 1].name) == name) {
      return registers[lastNamed - 1].address;
    }
    return 0;
  }
  const HapEventDescriptor* eventDescriptor(std::uint32_t index) override {
    if (static_cast<std::int64_t>(index) > highestEventAsked) {
      highestEventAsked = index;
    }
    if (index >= events.size() || !events[index]) {
      return nullptr;
    }
    descriptors.resize(events.size());
    HapEventDescriptor& descriptor = descriptors[index];
    descriptor = HapEventDescriptor{};
    descriptor.index = index;
    descriptor.name = events[index]->name.c_str();
    descriptor.kind = events[index]->kind;
    return &descriptor;
  }

 private:
  std::uint32_t lastNamed = 0;
  std::vector<HapEventDescriptor> descriptors;
};

// Nodes of a fake SDK tree; the test links them.
inline ParameterNode sdkNode(std::int32_t type, const char* name) {
  ParameterNode node{};
  node.type = type;
  node.name = const_cast<char*>(name);
  return node;
}

inline void setChildren(ParameterNode& category, std::vector<ParameterNode*>& children) {
  category.category.childCount = static_cast<std::int32_t>(children.size());
  category.category.children = children.data();
}

}  // namespace velm::testing
