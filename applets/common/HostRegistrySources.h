#pragma once

// The registry's sources in a started applet: the host switches the object
// kept when it started, velmsdk5 and velmrun through the object's board link.

#include "applets/common/ParameterRegistry.h"
#include "framework/BoardLink.h"

namespace velm {
class FgWrapperContext;
}

namespace velm::kit {

class HostRegistrySources final : public RegistrySources {
 public:
  explicit HostRegistrySources(FgWrapperContext& host) : host(host), board(host) {}

  bool allDesignParametersSwitchedOn() override;
  const ParameterNode* sdkParameterTree() override;
  std::int32_t sdkParameterIdByName(const char* name) override;
  std::int32_t registerCount() override;
  const char* registerName(std::uint32_t number) override;
  std::uint32_t registerAddress(const char* name) override;
  const HapEventDescriptor* eventDescriptor(std::uint32_t index) override;

 private:
  FgWrapperContext& host;
  HostBoardLink board;
};

}  // namespace velm::kit
