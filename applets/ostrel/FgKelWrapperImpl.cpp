#include "applets/ostrel/FgKelWrapperImpl.h"

#include <cstddef>
#include <utility>

#include "applets/common/HostRegistrySources.h"
#include "applets/common/HostTreeSources.h"
#include "applets/ostrel/OstrelEvents.h"
#include "applets/ostrel/OstrelHardwareNames.h"
#include "applets/ostrel/OstrelParameterValues.h"
#include "applets/ostrel/OstrelParameters.h"
#include "applets/ostrel/OstrelTree.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::ostrel {

FgKelWrapperImpl::FgKelWrapperImpl() : FgKelWrapperImplBase(appletDefinition()), hardware(*this, paramDescriptions) {}

FgKelWrapperImpl::~FgKelWrapperImpl() noexcept(false) = default;

bool FgKelWrapperImpl::loadParameterValues(Fg_ConfigFileParser& parser) {
  return loadConfigValues(hardware, parser);
}

void FgKelWrapperImpl::saveParameterValues(Fg_ConfigFileParser& parser) {
  saveConfigValues(hardware, parser);
}

// Each port's tree from the Ostrel rows, then the register and
// design-parameter blocks of the registry's names.
void FgKelWrapperImpl::buildParameterInfo() {
  kit::buildHostParameterTrees(context(), tree::definition, directRegisterAccessEnabled(), dkelaIdByName,
                               hardware.nodes());
}

// The lookup maps from the Ostrel tables, velmrun's registers and events, and
// the design parameters that inspect.conf or the SDK's own tree switch on.
void FgKelWrapperImpl::buildParameterRegistry() {
  kit::HostRegistrySources sources(context());
  kit::RegistryMaps maps = kit::buildParameterRegistry(
      {.parameters = parameterTable, .portCount = portCount, .eventSchedule = eventSchedule},
      {.keys = keyStore(), .baseName = libraryBaseName(), .directRegisterAccess = directRegisterAccessEnabled()},
      sources);
  dmaToPort = std::move(maps.dmaToPort);
  paramIdByName = std::move(maps.paramIdByName);
  dkelaIdByName = std::move(maps.dkelaIdByName);
  paramNameByIndex = std::move(maps.paramNameByIndex);
  for (std::size_t port = 0; port < maps.paramDescriptions.size(); ++port) {
    paramDescriptions[port] = std::move(maps.paramDescriptions[port]);
  }
  eventMaskByName = std::move(maps.eventMaskByName);
  eventNameByMask = std::move(maps.eventNameByMask);
}

void FgKelWrapperImpl::resolveHardwareParameterIds() {
  hardware.resolveHardwareParameterIds();
}

// Catches its own failures: the start-up goes on whatever the outputs do.
void FgKelWrapperImpl::initTriggerOutputs() {
  hardware.initTriggerOutputs();
}

// Reports nothing: a refused value leaves its parameter at its start value.
void FgKelWrapperImpl::setDefaultParameters() {
  writeStartUpDefaults(hardware);
}

void FgKelWrapperImpl::setParameterById(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type) {
  hardware.setParameterById(id, value, dma, type);
}

void FgKelWrapperImpl::getParameterById(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) {
  hardware.getParameterById(id, value, dma, type);
}

}  // namespace velm::ostrel
