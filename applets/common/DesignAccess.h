#pragma once

// The accessors of an applet layer: one write and one read per design
// parameter (through velmsdk5) and one writer per register (through velm_hw),
// each found by (family, port). The ids and addresses are resolved once at
// start-up, in list order; a register writer keeps the last value the board
// accepted as the register's shadow, the only record of a write-only
// register. The accessors hold no parameter logic: they pair a value with the
// right id or address and turn a failure into the layer's convention (an
// integer code, thrown when asked).

#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

#include "applets/common/HardwareLink.h"
#include "applets/common/HardwareNames.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::kit {

// The value type the layers hand velmsdk5 for every single value, whatever
// the width of the variable behind the pointer.
inline constexpr std::int32_t singleValueType = PARAM_TYPE_UINT32;

template <typename DesignFamily, typename RegisterFamily>
class DesignAccess {
 public:
  // The name lists must outlive the accessors (an applet keeps them static).
  DesignAccess(HardwareLink& link, const HardwareNameList<DesignFamily>& designNames,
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

  // Looks every name up once, design parameters first, each in list order.
  // Takes every answer as it comes: an unknown design name keeps velmsdk5's
  // 0, and the first write through it fails at velmsdk5, visibly.
  void resolve() {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      ids[i] = link.designParameterId(designNames.name(i).c_str());
    }
    for (std::size_t k = 0; k < addresses.size(); ++k) {
      addresses[k] = link.registerAddress(registerNames.name(k).c_str());
    }
  }

  // Write accessor: velmsdk5's status; a non-zero one or a null value is
  // thrown when asked. `dma` and `type` go to velmsdk5 unchecked.
  std::int32_t write(DesignFamily family, std::int32_t port, const void* value, std::uint32_t dma,
                     std::int32_t type, bool throwOnError) {
    if (value == nullptr) {
      return fail(FGE_BAD_ARGUMENT, throwOnError);
    }
    const std::int32_t status = link.setDesignParameter(designId(family, port), value, dma, type);
    return status == FGE_OK ? FGE_OK : fail(status, throwOnError);
  }

  // Read accessor, the same with velmsdk5's get.
  std::int32_t read(DesignFamily family, std::int32_t port, void* value, std::uint32_t dma, std::int32_t type,
                    bool throwOnError) {
    if (value == nullptr) {
      return fail(FGE_BAD_ARGUMENT, throwOnError);
    }
    const std::int32_t status = link.getDesignParameter(designId(family, port), value, dma, type);
    return status == FGE_OK ? FGE_OK : fail(status, throwOnError);
  }

  // The form every setter and getter uses: the port's own DMA index, a single
  // value, failures thrown.
  template <typename Value>
  void write(DesignFamily family, std::int32_t port, const Value& value) {
    write(family, port, &value, static_cast<std::uint32_t>(port), singleValueType, true);
  }
  template <typename Value>
  void read(DesignFamily family, std::int32_t port, Value& value) {
    read(family, port, &value, static_cast<std::uint32_t>(port), singleValueType, true);
  }

  // Register writer: on success the shadow takes the value; a refused write
  // leaves it, so the shadow never holds what the board did not accept.
  std::int32_t writeRegister(RegisterFamily family, std::int32_t port, std::uint64_t value, bool throwOnError) {
    return writeRegisterAt(registerPosition(family, port), value, throwOnError);
  }
  void writeRegister(RegisterFamily family, std::int32_t port, std::uint64_t value) {
    writeRegister(family, port, value, true);
  }

  // Shadow getter.
  void getShadow(RegisterFamily family, std::int32_t port, std::uint64_t* value, bool throwOnError) const {
    if (value == nullptr) {
      fail(FGE_BAD_ARGUMENT, throwOnError);
      return;
    }
    *value = shadows[registerPosition(family, port)];
  }

  // The resolved tables and the shadows, in list order.
  std::span<const std::int32_t> designParameterIds() const { return ids; }
  std::span<const std::uint32_t> registerAddresses() const { return addresses; }
  std::span<const std::uint64_t> registerShadows() const { return shadows; }
  const HardwareNameList<RegisterFamily>& registerList() const { return registerNames; }

  // Register k of the list (the start-up defaults clear them all in order).
  std::int32_t writeRegisterAt(std::size_t position, std::uint64_t value, bool throwOnError) {
    const std::int32_t status = link.writeRegister(addresses.at(position), value);
    if (status != FGE_OK) {
      return fail(status, throwOnError);
    }
    shadows[position] = value;
    return FGE_OK;
  }

 private:
  static std::int32_t fail(std::int32_t code, bool throwOnError) {
    if (throwOnError) {
      throwError(code);
    }
    return code;
  }

  // A family that the port lacks is a programming error of the layer.
  std::int32_t designId(DesignFamily family, std::int32_t port) const {
    const std::int32_t position = designNames.position(family, port);
    assert(position >= 0 && "design parameter family without a member for this port");
    if (position < 0) {
      throwError(FGE_BAD_ARGUMENT);
    }
    return ids[static_cast<std::size_t>(position)];
  }

  std::size_t registerPosition(RegisterFamily family, std::int32_t port) const {
    const std::int32_t position = registerNames.position(family, port);
    assert(position >= 0 && "register family without a member for this port");
    if (position < 0) {
      throwError(FGE_BAD_ARGUMENT);
    }
    return static_cast<std::size_t>(position);
  }

  HardwareLink& link;
  const HardwareNameList<DesignFamily>& designNames;
  const HardwareNameList<RegisterFamily>& registerNames;
  std::vector<std::int32_t> ids;
  std::vector<std::uint32_t> addresses;
  std::vector<std::uint64_t> shadows;
};

}  // namespace velm::kit
