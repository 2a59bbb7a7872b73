#include "applets/common/DesignAccess.h"

#include <cassert>

#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::kit {

namespace {

std::int32_t fail(std::int32_t code, bool throwOnError) {
  if (throwOnError) {
    throwError(code);
  }
  return code;
}

}  // namespace

DesignAccess::DesignAccess(HardwareLink& link, const HardwareNameList<Family>& designNames,
                           const HardwareNameList<RegisterFamily>& registerNames,
                           std::span<const RegisterStartValue<RegisterFamily>> startValues)
    : link(link),
      designNames(designNames),
      registerNames(registerNames),
      ids(designNames.size(), 0),
      addresses(registerNames.size(), 0),
      shadows(registerNames.size(), 0) {
  for (std::int32_t port = 0; port < registerNames.portCount(); ++port) {
    for (const RegisterStartValue<RegisterFamily>& start : startValues) {
      const std::int32_t position = registerNames.position(start.family, port);
      if (position >= 0) {
        shadows[static_cast<std::size_t>(position)] = start.value;
      }
    }
  }
}

void DesignAccess::resolve() {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ids[i] = link.designParameterId(designNames.name(i).c_str());
  }
  for (std::size_t k = 0; k < addresses.size(); ++k) {
    addresses[k] = link.registerAddress(registerNames.name(k).c_str());
  }
}

std::int32_t DesignAccess::write(Family family, std::int32_t port, const void* value, std::uint32_t dma,
                                 std::int32_t type, bool throwOnError) {
  if (value == nullptr) {
    return fail(FGE_BAD_ARGUMENT, throwOnError);
  }
  const std::int32_t status = link.setDesignParameter(designId(family, port), value, dma, type);
  return status == FGE_OK ? FGE_OK : fail(status, throwOnError);
}

std::int32_t DesignAccess::read(Family family, std::int32_t port, void* value, std::uint32_t dma, std::int32_t type,
                                bool throwOnError) {
  if (value == nullptr) {
    return fail(FGE_BAD_ARGUMENT, throwOnError);
  }
  const std::int32_t status = link.getDesignParameter(designId(family, port), value, dma, type);
  return status == FGE_OK ? FGE_OK : fail(status, throwOnError);
}

std::int32_t DesignAccess::writeRegister(RegisterFamily family, std::int32_t port, std::uint64_t value,
                                         bool throwOnError) {
  return writeRegisterAt(registerPosition(family, port), value, throwOnError);
}

std::uint64_t DesignAccess::shadow(RegisterFamily family, std::int32_t port) const {
  return shadows[registerPosition(family, port)];
}

void DesignAccess::clearRegisters() {
  for (std::size_t position = 0; position < addresses.size(); ++position) {
    writeRegisterAt(position, 0, false);
  }
}

std::int32_t DesignAccess::writeRegisterAt(std::size_t position, std::uint64_t value, bool throwOnError) {
  const std::int32_t status = link.writeRegister(addresses.at(position), value);
  if (status != FGE_OK) {
    return fail(status, throwOnError);
  }
  shadows[position] = value;
  return FGE_OK;
}

std::int32_t DesignAccess::designId(Family family, std::int32_t port) const {
  const std::int32_t position = designNames.position(family, port);
  assert(position >= 0 && "design parameter family without a member for this port");
  if (position < 0) {
    throwError(FGE_BAD_ARGUMENT);
  }
  return ids[static_cast<std::size_t>(position)];
}

std::size_t DesignAccess::registerPosition(RegisterFamily family, std::int32_t port) const {
  const std::int32_t position = registerNames.position(family, port);
  assert(position >= 0 && "register family without a member for this port");
  if (position < 0) {
    throwError(FGE_BAD_ARGUMENT);
  }
  return static_cast<std::size_t>(position);
}

}  // namespace velm::kit
