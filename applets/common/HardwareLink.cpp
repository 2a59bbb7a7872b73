/*
 * Forwards the board link's calls to the applet's host context. Parameter ids and typed parameter
 * reads and writes go through the host's SDK calls, register addresses through velmrun with the
 * host's hap handle, and register writes through velm_hw with its device handle. Each method
 * returns the callee's status unchanged.
 */
#include "applets/common/HardwareLink.h"

#include "framework/FgWrapperContext.h"
#include "velm/velm_hw.h"
#include "velm/velmrun.h"

namespace velm::kit {

std::int32_t HostHardwareLink::designParameterId(const char* name) {
  return host.sdkGetParameterIdByName(name);
}

std::uint32_t HostHardwareLink::registerAddress(const char* name) {
  return hapGetRegisterAddress(host.getHapHandle(), name);
}

std::int32_t HostHardwareLink::setDesignParameter(std::int32_t id, const void* value, std::uint32_t dma,
                                                  std::int32_t type) {
  return host.sdkSetParameterWithType(id, value, dma, type);
}

std::int32_t HostHardwareLink::getDesignParameter(std::int32_t id, void* value, std::uint32_t dma,
                                                  std::int32_t type) {
  return host.sdkGetParameterWithType(id, value, dma, type);
}

// The register is addressed by number, as obtained from registerAddress, not by name.
std::int32_t HostHardwareLink::writeRegister(std::uint32_t address, std::uint64_t value) {
  return writeBoardRegister(host.getDeviceHandle(), address, value);
}

}  // namespace velm::kit
