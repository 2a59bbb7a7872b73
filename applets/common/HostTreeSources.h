#pragma once

// The tree engine's sources in a started applet: the registers and velmsdk5's
// own parameter tree through the object's board link.

#include <cstdint>
#include <map>
#include <string>

#include "applets/common/TreeBuilder.h"
#include "framework/BoardLink.h"

namespace velm {
class FgWrapperContext;
}

namespace velm::kit {

class HostRegisterCatalogue final : public RegisterCatalogue {
 public:
  explicit HostRegisterCatalogue(FgWrapperContext& host) : board(host) {}

  std::int32_t count() override;
  const char* name(std::uint32_t index) override;
  std::uint32_t address(const char* name) override;
  std::uint32_t width(std::uint32_t address) override;
  bool writable(std::uint32_t address) override;

 private:
  HostBoardLink board;
};

// Every port's tree of the host's ParameterTree: the applet's rows, the
// registers when direct register access is on, then the design parameters of
// `dkelaIdByName` found in the SDK's tree. `definition` is the library's own
// (see buildLibraryParameterTrees).
void buildHostParameterTrees(FgWrapperContext& host, const AppletTreeDefinition& definition, bool directRegisterAccess,
                             const std::map<std::string, std::int32_t>& dkelaIdByName, PortNodes& nodes);

}  // namespace velm::kit
