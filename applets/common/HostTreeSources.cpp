#include "applets/common/HostTreeSources.h"

#include "framework/FgWrapperContext.h"
#include "velm/velmrun.h"

namespace velm::kit {

std::int32_t HostRegisterCatalogue::count() { return hapGetRegisterCount(host.getHapHandle()); }

const char* HostRegisterCatalogue::name(std::uint32_t index) { return hapGetRegisterName(host.getHapHandle(), index); }

std::uint32_t HostRegisterCatalogue::address(const char* name) {
  return hapGetRegisterAddress(host.getHapHandle(), name);
}

std::uint32_t HostRegisterCatalogue::width(std::uint32_t address) {
  return hapGetRegisterWidth(host.getHapHandle(), address);
}

bool HostRegisterCatalogue::writable(std::uint32_t address) {
  return hapIsRegisterWritable(host.getHapHandle(), address) != 0;
}

void buildHostParameterTrees(FgWrapperContext& host, const AppletTreeDefinition& definition,
                             bool directRegisterAccess, const std::map<std::string, std::int32_t>& dkelaIdByName,
                             PortNodes& nodes) {
  HostRegisterCatalogue registers(host);
  const TreeSources sources{
      .registers = directRegisterAccess ? &registers : nullptr,
      .designParameterIds = &dkelaIdByName,
      // Asked anew for every port; an SDK without the export gives none.
      .sdkRoot = [&host] { return static_cast<const ParameterNode*>(host.sdkGetParameterInfo()); },
  };
  buildParameterTrees(*host.getParameterTree(), definition, sources, nodes);
}

}  // namespace velm::kit
