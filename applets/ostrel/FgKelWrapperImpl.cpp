#include "applets/ostrel/FgKelWrapperImpl.h"

#include "applets/common/HostTreeSources.h"
#include "applets/ostrel/OstrelTree.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::ostrel {

FgKelWrapperImpl::FgKelWrapperImpl() : FgKelWrapperImplBase(appletDefinition()), hardware(*this, paramDescriptions) {}

FgKelWrapperImpl::~FgKelWrapperImpl() noexcept(false) = default;

// Ostrel publishes no parameters yet: there are no values to save or load
// and nothing to prepare at start-up.
bool FgKelWrapperImpl::loadParameterValues(Fg_ConfigFileParser&) {
  return true;
}

void FgKelWrapperImpl::saveParameterValues(Fg_ConfigFileParser&) {}

// Each port's tree from the Ostrel rows, then the register and
// design-parameter blocks of the registry's names.
void FgKelWrapperImpl::buildParameterInfo() {
  kit::buildHostParameterTrees(context(), tree::definition, directRegisterAccessEnabled(), dkelaIdByName,
                               portNodeById);
}

void FgKelWrapperImpl::buildParameterRegistry() {}

void FgKelWrapperImpl::resolveHardwareParameterIds() {
  hardware.resolveHardwareParameterIds();
}

void FgKelWrapperImpl::initTriggerOutputs() {}

void FgKelWrapperImpl::setDefaultParameters() {}

void FgKelWrapperImpl::setParameterById(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type) {
  hardware.setParameterById(id, value, dma, type);
}

void FgKelWrapperImpl::getParameterById(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) {
  hardware.getParameterById(id, value, dma, type);
}

}  // namespace velm::ostrel
