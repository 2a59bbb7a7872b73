// Status of an Ostrel port's image path, read fresh on every get.

#include "applets/ostrel/OstrelHardware.h"
#include "applets/ostrel/OstrelParameters.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::ostrel {

namespace {

// velmsdk5's own parameter of the same id.
constexpr std::int32_t sdkDmaStatus = fgId("FG_DMASTATUS");

}  // namespace

void HardwareLayer::getDmaStatus(std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  const std::int32_t status =
      link.getDesignParameter(sdkDmaStatus, out, static_cast<std::uint32_t>(port), kit::singleValueType);
  throwIfRefused(status);
}

void HardwareLayer::getFillLevel(std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  design.read(kit::Family::BufferFillLevel, port, *out);
}

void HardwareLayer::getOverflow(std::int32_t port, std::uint32_t* out) {
  refuseNull(out);
  design.read(kit::Family::BufferOverflow, port, *out);
}

}  // namespace velm::ostrel
