#pragma once

// The registry's sources in a started applet: the environment, velmsdk5
// through the host context and velmrun with the object's image handle.

#include "applets/common/ParameterRegistry.h"

namespace velm {
class FgWrapperContext;
}

namespace velm::kit {

class HostRegistrySources final : public RegistrySources {
 public:
  explicit HostRegistrySources(FgWrapperContext& host) : host(host) {}

  std::optional<std::string> designAccessSwitch() override;
  const ParameterNode* sdkParameterTree() override;
  std::int32_t sdkParameterIdByName(const char* name) override;
  std::int32_t registerCount() override;
  const char* registerName(std::uint32_t number) override;
  std::uint32_t registerAddress(const char* name) override;
  const HapEventDescriptor* eventDescriptor(std::uint32_t index) override;

 private:
  FgWrapperContext& host;
};

}  // namespace velm::kit
