#pragma once

// Everything an applet layer asks of the world outside the applet object:
// design parameters through velmsdk5, register addresses through velmrun and
// register writes through velm_hw. The applet object answers it from its host
// context; the layer's engines see nothing else, so they can also be driven
// by a test's own link.

#include <cstdint>

namespace velm {
class FgWrapperContext;
}

namespace velm::kit {

class HardwareLink {
 public:
  virtual ~HardwareLink() = default;
  // velmsdk5's id of a design parameter; 0 for a name the design lacks.
  virtual std::int32_t designParameterId(const char* name) = 0;
  // velmrun's address of a register of the open hardware-applet image.
  virtual std::uint32_t registerAddress(const char* name) = 0;
  // velmsdk5's status, 0 on success.
  virtual std::int32_t setDesignParameter(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type) = 0;
  virtual std::int32_t getDesignParameter(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) = 0;
  // velm_hw's status, 0 on success.
  virtual std::int32_t writeRegister(std::uint32_t address, std::uint64_t value) = 0;
};

// The link of an applet object: its SDK handle and function table, its image
// handle and its device handle. An SDK entry that velmsdk5 lacks answers
// FGE_UNAVAILABLE instead of being called.
class HostHardwareLink final : public HardwareLink {
 public:
  explicit HostHardwareLink(FgWrapperContext& host) : host(host) {}

  std::int32_t designParameterId(const char* name) override;
  std::uint32_t registerAddress(const char* name) override;
  std::int32_t setDesignParameter(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type) override;
  std::int32_t getDesignParameter(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) override;
  std::int32_t writeRegister(std::uint32_t address, std::uint64_t value) override;

 private:
  FgWrapperContext& host;
};

}  // namespace velm::kit
