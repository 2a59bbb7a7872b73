// The board link of a started applet object. Kept apart from the link's own
// rules so that a program driving a test link needs no runtime or register
// library.
#include "framework/BoardLink.h"
#include "framework/FgWrapperContext.h"
#include "velm/velm_hw.h"
#include "velm/velmrun.h"

namespace velm {

// Every call forwards to the context the link was built over. A name is resolved by the SDK with
// that context's handle, and FGE_UNAVAILABLE comes back when the lookup entry is missing.
std::int32_t HostBoardLink::designParameterId(const char* name) { return host.sdkGetParameterIdByName(name); }

std::int32_t HostBoardLink::setDesignParameter(std::int32_t id, const void* value, std::uint32_t dma,
                                               std::int32_t type) {
  // The type code goes to the SDK as given; no check against the parameter's declared type is made
  // here.
  return host.sdkSetParameterWithType(id, value, dma, type);
}

std::int32_t HostBoardLink::getDesignParameter(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) {
  return host.sdkGetParameterWithType(id, value, dma, type);
}

std::int32_t HostBoardLink::setUntypedParameter(std::int32_t id, const void* value, std::uint32_t dma) {
  return host.sdkSetParameter(id, value, dma);
}

std::int32_t HostBoardLink::getUntypedParameter(std::int32_t id, void* value, std::uint32_t dma) {
  return host.sdkGetParameter(id, value, dma);
}

const ParameterNode* HostBoardLink::sdkParameterTree() { return host.sdkGetParameterInfo(); }

std::uint32_t HostBoardLink::registerAddress(const char* name) {
  // Register metadata comes from the image handle set by setHandles, not from the SDK. Before
  // setHandles, that handle is null and is passed on as it is.
  return hapGetRegisterAddress(host.getHapHandle(), name);
}

std::int32_t HostBoardLink::registerCount() { return hapGetRegisterCount(host.getHapHandle()); }

const char* HostBoardLink::registerName(std::uint32_t number) {
  return hapGetRegisterName(host.getHapHandle(), number);
}

std::uint32_t HostBoardLink::registerWidth(std::uint32_t address) {
  return hapGetRegisterWidth(host.getHapHandle(), address);
}

bool HostBoardLink::registerWritable(std::uint32_t address) {
  return hapIsRegisterWritable(host.getHapHandle(), address) != 0;
}

const HapEventDescriptor* HostBoardLink::eventDescriptor(std::uint32_t index) {
  return hapGetEventDescriptor(host.getHapHandle(), index);
}

std::int32_t HostBoardLink::writeRegister(std::uint32_t address, std::uint64_t value) {
  // Register access uses the device handle, unlike the metadata above, so both handles must be set
  // for an address to be found and then written.
  return writeBoardRegister(host.getDeviceHandle(), address, value);
}

std::int32_t HostBoardLink::readRegister(std::uint32_t address, std::uint64_t* value) {
  return readBoardRegister(host.getDeviceHandle(), address, value);
}

// Delegates to the context, which answers FrameworkRevision::later until settle runs.
FrameworkRevision HostBoardLink::revision() const { return host.revision(); }

}  // namespace velm
