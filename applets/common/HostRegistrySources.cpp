/*
 * Answers the registry's questions from a started applet. Switch state comes from the host
 * context, and all other lookups are passed to the board link built on that host.
 */
#include "applets/common/HostRegistrySources.h"

#include "framework/FgWrapperContext.h"

namespace velm::kit {

// The switch the host kept when the object started, not a fresh query.
bool HostRegistrySources::allDesignParametersSwitchedOn() { return host.switches().allDesignParameters; }

const ParameterNode* HostRegistrySources::sdkParameterTree() { return board.sdkParameterTree(); }

// The SDK's own parameter ids come from the same by-name lookup that serves design parameters.
std::int32_t HostRegistrySources::sdkParameterIdByName(const char* name) { return board.designParameterId(name); }

std::int32_t HostRegistrySources::registerCount() { return board.registerCount(); }

const char* HostRegistrySources::registerName(std::uint32_t number) { return board.registerName(number); }

std::uint32_t HostRegistrySources::registerAddress(const char* name) { return board.registerAddress(name); }

const HapEventDescriptor* HostRegistrySources::eventDescriptor(std::uint32_t index) {
  return board.eventDescriptor(index);
}

}  // namespace velm::kit
