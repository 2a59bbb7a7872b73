/*
 * Gives the default answers of the optional board-software calls and builds the two calls whose
 * form BoardLink fixes itself. SDK parameter set and get pick the typed or untyped velmsdk5 call
 * from revision(). Register values move through registerWidth, one size check and readRegister or
 * writeRegister, so a derived link changes their behaviour only through those virtuals.
 */
#include "framework/BoardLink.h"

#include <cstring>

#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm {

namespace {

constexpr std::uint32_t narrowRegisterWidth = 32;

// A caller that names a four-byte type holds four bytes: a wider register
// would read or write past them.
bool fitsTheCallersValue(std::uint32_t width, std::int32_t type) {
  // Only the two four-byte types are limited: a 64-bit register with PARAM_TYPE_INT32 is refused,
  // while any other type passes at any width.
  const bool fourBytes = type == PARAM_TYPE_INT32 || type == PARAM_TYPE_UINT32;
  return !(fourBytes && width > narrowRegisterWidth);
}

}  // namespace

std::int32_t BoardLink::setUntypedParameter(std::int32_t, const void*, std::uint32_t) { return FGE_UNAVAILABLE; }

std::int32_t BoardLink::getUntypedParameter(std::int32_t, void*, std::uint32_t) { return FGE_UNAVAILABLE; }

const ParameterNode* BoardLink::sdkParameterTree() { return nullptr; }

std::int32_t BoardLink::registerCount() { return 0; }

const char* BoardLink::registerName(std::uint32_t) { return nullptr; }

std::uint32_t BoardLink::registerWidth(std::uint32_t) { return 0; }

bool BoardLink::registerWritable(std::uint32_t) { return false; }

const HapEventDescriptor* BoardLink::eventDescriptor(std::uint32_t) { return nullptr; }

std::int32_t BoardLink::readRegister(std::uint32_t, std::uint64_t*) { return FGE_UNAVAILABLE; }

FrameworkRevision BoardLink::revision() const { return FrameworkRevision::later; }

std::int32_t BoardLink::setSdkParameter(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type) {
  // The earlier revision drops `type`, since its untyped call carries none.
  return revision() == FrameworkRevision::later ? setDesignParameter(id, value, dma, type)
                                                : setUntypedParameter(id, value, dma);
}

std::int32_t BoardLink::getSdkParameter(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) {
  return revision() == FrameworkRevision::later ? getDesignParameter(id, value, dma, type)
                                                : getUntypedParameter(id, value, dma);
}

std::int32_t BoardLink::writeRegisterValue(std::uint32_t address, const void* value, std::int32_t type) {
  const std::uint32_t width = registerWidth(address);
  if (!fitsTheCallersValue(width, type)) {
    return FGE_BAD_ARGUMENT;
  }
  std::uint64_t registerValue = 0;
  // A width of 0, as the default registerWidth answers, takes the four-byte path.
  if (width > narrowRegisterWidth) {
    std::memcpy(&registerValue, value, sizeof registerValue);
  } else {
    std::uint32_t narrow = 0;
    std::memcpy(&narrow, value, sizeof narrow);
    // The four bytes are widened with zeros above bit 31.
    registerValue = narrow;
  }
  return writeRegister(address, registerValue);
}

std::int32_t BoardLink::readRegisterValue(std::uint32_t address, void* value, std::int32_t type) {
  const std::uint32_t width = registerWidth(address);
  if (!fitsTheCallersValue(width, type)) {
    return FGE_BAD_ARGUMENT;
  }
  std::uint64_t registerValue = 0;
  const std::int32_t status = readRegister(address, &registerValue);
  if (status != FGE_OK) {
    // Returning here, before any copy, leaves the caller's memory as it was.
    return status;
  }
  if (width > narrowRegisterWidth) {
    std::memcpy(value, &registerValue, sizeof registerValue);
  } else {
    // Only the low 32 bits reach the caller: 0x100000005 read from a 32-bit register gives 5.
    const auto narrow = static_cast<std::uint32_t>(registerValue);
    std::memcpy(value, &narrow, sizeof narrow);
  }
  return FGE_OK;
}

}  // namespace velm
