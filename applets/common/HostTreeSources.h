#pragma once

// The tree engine's sources in a started applet: velmrun with the object's
// image handle for the registers, velmsdk5 through the host context for its
// own parameter tree.

#include <cstdint>
#include <map>
#include <string>

#include "applets/common/TreeBuilder.h"

namespace velm {
class FgWrapperContext;
}

namespace velm::kit {

class HostRegisterCatalogue final : public RegisterCatalogue {
 public:
  explicit HostRegisterCatalogue(FgWrapperContext& host) : host(host) {}

  std::int32_t count() override;
  const char* name(std::uint32_t index) override;
  std::uint32_t address(const char* name) override;
  std::uint32_t width(std::uint32_t address) override;
  bool writable(std::uint32_t address) override;

 private:
  FgWrapperContext& host;
};

// Every port's tree of the host's ParameterTree: the applet's rows, the
// registers when direct register access is on, then the design parameters of
// `dkelaIdByName` found in the SDK's tree.
void buildHostParameterTrees(FgWrapperContext& host, const AppletTreeDefinition& definition,
                             bool directRegisterAccess, const std::map<std::string, std::int32_t>& dkelaIdByName,
                             PortNodes& nodes);

}  // namespace velm::kit
