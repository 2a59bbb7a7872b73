/*
 * Gives the tree engine its sources in a started applet. HostRegisterCatalogue forwards register
 * queries to the board link, and buildHostParameterTrees gathers the catalogue, the
 * design-parameter id map and the SDK tree into a TreeSources. It then passes them with the host's
 * ParameterTree to buildLibraryParameterTrees.
 */
#include "applets/common/HostTreeSources.h"

#include "framework/FgWrapperContext.h"

namespace velm::kit {

std::int32_t HostRegisterCatalogue::count() { return board.registerCount(); }

const char* HostRegisterCatalogue::name(std::uint32_t index) { return board.registerName(index); }

std::uint32_t HostRegisterCatalogue::address(const char* name) { return board.registerAddress(name); }

std::uint32_t HostRegisterCatalogue::width(std::uint32_t address) { return board.registerWidth(address); }

bool HostRegisterCatalogue::writable(std::uint32_t address) { return board.registerWritable(address); }

void buildHostParameterTrees(FgWrapperContext& host, const AppletTreeDefinition& definition, bool directRegisterAccess,
                             const std::map<std::string, std::int32_t>& dkelaIdByName, PortNodes& nodes) {
  // Both the catalogue and the link live only for this call; sources keeps a pointer and a
  // by-reference capture to them, so it must not outlive buildLibraryParameterTrees.
  HostRegisterCatalogue registers(host);
  HostBoardLink board(host);
  // With direct register access off, registers is null and the trees get no register nodes.
  const TreeSources sources{
      .registers = directRegisterAccess ? &registers : nullptr,
      .designParameterIds = &dkelaIdByName,
      // Asked anew for every port; an SDK without the export gives none.
      .sdkRoot = [&board] { return board.sdkParameterTree(); },
  };
  buildLibraryParameterTrees(*host.getParameterTree(), definition, sources, nodes);
}

}  // namespace velm::kit
