#pragma once

// The Ostrel applet object: four gray area-scan cameras. The framework's
// generic part does the rest; this class is the Ostrel layer's seat.

#include <cstdint>

#include "applets/ostrel/OstrelHardware.h"
#include "framework/FgKelWrapperImplBase.h"

namespace velm::ostrel {

class FgKelWrapperImpl final : public FgKelWrapperImplBase {
 public:
  FgKelWrapperImpl();
  ~FgKelWrapperImpl() noexcept(false) override;

  bool loadParameterValues(Fg_ConfigFileParser& parser) override;
  void saveParameterValues(Fg_ConfigFileParser& parser) override;
  void buildParameterInfo() override;

  void buildParameterRegistry() override;
  void resolveHardwareParameterIds() override;
  void initTriggerOutputs() override;
  void setDefaultParameters() override;
  void setParameterById(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type) override;
  void getParameterById(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) override;

  // The setters and getters of every port, their caches and accessors.
  HardwareLayer& hardwareLayer() { return hardware; }

 private:
  HardwareLayer hardware;
};

}  // namespace velm::ostrel
