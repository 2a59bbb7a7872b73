#include "applets/ostrel/FgKelWrapperImpl.h"

#include "applets/common/HostTreeSources.h"
#include "applets/ostrel/OstrelTree.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::ostrel {

FgKelWrapperImpl::FgKelWrapperImpl() : FgKelWrapperImplBase(appletDefinition()) {}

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

void FgKelWrapperImpl::resolveHardwareParameterIds() {}

void FgKelWrapperImpl::initTriggerOutputs() {}

void FgKelWrapperImpl::setDefaultParameters() {}

// Every id that reaches the layer is unknown to it.
void FgKelWrapperImpl::setParameterById(std::int32_t, const void*, std::uint32_t, std::int32_t) {
  throwError(FGE_BAD_ARGUMENT);
}

void FgKelWrapperImpl::getParameterById(std::int32_t, void*, std::uint32_t, std::int32_t) {
  throwError(FGE_BAD_ARGUMENT);
}

}  // namespace velm::ostrel
