#include "applets/common/HostRegistrySources.h"

#include "framework/FgWrapperContext.h"
#include "framework/os/Platform.h"
#include "velm/velmrun.h"

namespace velm::kit {

std::optional<std::string> HostRegistrySources::designAccessSwitch() {
  return os::environmentVariable("VELM_ENABLE_DKELA");
}

const ParameterNode* HostRegistrySources::sdkParameterTree() { return host.sdkGetParameterInfo(); }

std::int32_t HostRegistrySources::sdkParameterIdByName(const char* name) { return host.sdkGetParameterIdByName(name); }

std::int32_t HostRegistrySources::registerCount() { return hapGetRegisterCount(host.getHapHandle()); }

const char* HostRegistrySources::registerName(std::uint32_t number) {
  return hapGetRegisterName(host.getHapHandle(), number);
}

std::uint32_t HostRegistrySources::registerAddress(const char* name) {
  return hapGetRegisterAddress(host.getHapHandle(), name);
}

const HapEventDescriptor* HostRegistrySources::eventDescriptor(std::uint32_t index) {
  return hapGetEventDescriptor(host.getHapHandle(), index);
}

}  // namespace velm::kit
