#pragma once

// The accessors of an applet layer: one write and one read per design
// parameter (through velmsdk5) and one writer per register (through velm_hw),
// each found by (family, port). The ids and addresses are resolved once at
// start-up, in list order; a register writer keeps the last value the board
// accepted as the register's shadow, the only record of a write-only
// register. The accessors hold no parameter logic: they pair a value with the
// right id or address and turn a failure into the layer's convention (an
// integer code, thrown when asked).

#include <cstdint>
#include <span>
#include <vector>

#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareLink.h"
#include "applets/common/HardwareNames.h"
#include "velm/parameter_values.h"

namespace velm::kit {

// The value type the layers hand velmsdk5 for every single value, whatever
// the width of the variable behind the pointer.
inline constexpr std::int32_t singleValueType = PARAM_TYPE_UINT32;

class DesignAccess {
 public:
  // The name lists must outlive the accessors (an applet keeps them static).
  DesignAccess(HardwareLink& link, const HardwareNameList<Family>& designNames,
               const HardwareNameList<RegisterFamily>& registerNames,
               std::span<const RegisterStartValue<RegisterFamily>> startValues);

  // Looks every name up once, design parameters first, each in list order.
  // Takes every answer as it comes: an unknown design name keeps velmsdk5's
  // 0, and the first write through it fails at velmsdk5, visibly.
  void resolve();

  // Write accessor: velmsdk5's status; a non-zero one or a null value is
  // thrown when asked. `dma` and `type` go to velmsdk5 unchecked.
  std::int32_t write(Family family, std::int32_t port, const void* value, std::uint32_t dma, std::int32_t type,
                     bool throwOnError);
  // Read accessor, the same with velmsdk5's get.
  std::int32_t read(Family family, std::int32_t port, void* value, std::uint32_t dma, std::int32_t type,
                    bool throwOnError);

  // The form every setter and getter uses: the port's own DMA index, a single
  // value, failures thrown.
  template <typename Value>
  void write(Family family, std::int32_t port, const Value& value) {
    write(family, port, &value, static_cast<std::uint32_t>(port), singleValueType, true);
  }
  template <typename Value>
  void read(Family family, std::int32_t port, Value& value) {
    read(family, port, &value, static_cast<std::uint32_t>(port), singleValueType, true);
  }

  // Register writer: on success the shadow takes the value; a refused write
  // leaves it, so the shadow never holds what the board did not accept.
  std::int32_t writeRegister(RegisterFamily family, std::int32_t port, std::uint64_t value, bool throwOnError);
  void writeRegister(RegisterFamily family, std::int32_t port, std::uint64_t value) {
    writeRegister(family, port, value, true);
  }

  // The value of the register's shadow.
  std::uint64_t shadow(RegisterFamily family, std::int32_t port) const;

  // Every register of the list gets 0, in list order; a refused write keeps
  // its shadow and the others are still written. Reports nothing.
  void clearRegisters();

  // The resolved tables and the shadows, in list order.
  std::span<const std::int32_t> designParameterIds() const { return ids; }
  std::span<const std::uint32_t> registerAddresses() const { return addresses; }
  std::span<const std::uint64_t> registerShadows() const { return shadows; }

 private:
  std::int32_t writeRegisterAt(std::size_t position, std::uint64_t value, bool throwOnError);
  // A family that the port lacks is a programming error of the layer.
  std::int32_t designId(Family family, std::int32_t port) const;
  std::size_t registerPosition(RegisterFamily family, std::int32_t port) const;

  HardwareLink& link;
  const HardwareNameList<Family>& designNames;
  const HardwareNameList<RegisterFamily>& registerNames;
  std::vector<std::int32_t> ids;
  std::vector<std::uint32_t> addresses;
  std::vector<std::uint64_t> shadows;
};

}  // namespace velm::kit
