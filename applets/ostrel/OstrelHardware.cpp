/*
 * Routes the Ostrel applet's parameter sets and gets by id, through a dispatch table, to per-port
 * setters and getters, and answers the SDK-owned ids by forwarding them to velmsdk5. The
 * constructor binds the layer to the applet object's host context, and both the SDK link and the
 * design accessor run through that context. Each port argument is checked against portCount before
 * its cache is used, and the applet object maps DMA indices to ports. The extended camera status
 * merges velmsdk5's own status word with the buffer fill level and overflow read from the design.
 */
#include "applets/ostrel/OstrelHardware.h"

#include "applets/common/DescriptionQuery.h"
#include "applets/common/DependentLimits.h"
#include "applets/ostrel/OstrelLimits.h"
#include "applets/ostrel/OstrelParameters.h"
#include "framework/ErrorStatus.h"
#include "framework/FgKelWrapperImplBase.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::ostrel {

namespace {

// velmsdk5's own status word of a port's camera.
constexpr std::int32_t sdkCameraStatus = fgId("FG_CAMSTATUS_EXTENDED");

// Bits of the extended camera status that the applet composes itself.
constexpr std::uint32_t overflowBit = 5;
// The mask gives bits 5 to 7 to the applet: bit 5 is the overflow, and bits 6 and 7 hold the fill
// class 0 to 3.
constexpr std::uint32_t fillClassShift = 6;
constexpr std::uint32_t ownStatusBits = 0xE0u;

// The buffer status of a fill level: four classes of 25.
constexpr std::uint32_t fillLevelClass(std::uint32_t fillLevel) {
  // Example: 24 gives 0, 25 gives 1, 74 gives 2, and 75 or anything above it, even past 100, gives
  // 3.
  if (fillLevel < 25) {
    return 0;
  }
  if (fillLevel < 50) {
    return 1;
  }
  if (fillLevel < 75) {
    return 2;
  }
  return 3;
}

}  // namespace

// design takes link, so link must be built first, and the declaration order of the members ensures
// this.
HardwareLayer::HardwareLayer(FgKelWrapperImplBase& object, const PortDescriptions& descriptions)
    : object(object), descriptions(descriptions), dispatchIndex(dispatchTable()), link(object.context()),
      design(link, designNameList(), registerNameList(), kit::cameraSimulatorShadowStarts) {}

void HardwareLayer::resolveHardwareParameterIds() {
  design.resolve();
}

// Ports outside 0 to portCount - 1 throw FGE_BAD_ARGUMENT, so a setter given a bad port fails
// before any check or write.
HardwareLayer::Cache& HardwareLayer::cache(std::int32_t port) {
  if (port < 0 || port >= portCount) {
    throwError(FGE_BAD_ARGUMENT);
  }
  return caches[static_cast<std::size_t>(port)];
}

std::int32_t HardwareLayer::portOfDma(std::uint32_t dma) const {
  const std::int32_t port = object.getPortOfDma(static_cast<std::int32_t>(dma));
  if (port < 0 || port >= portCount) {
    throwError(FGE_BAD_ARGUMENT);
  }
  return port;
}

void HardwareLayer::forwardToSdk(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) {
  const std::int32_t status = link.getDesignParameter(id, value, dma, type);
  if (status != FGE_OK) {
    throwError(status);
  }
}

void HardwareLayer::setParameterById(std::int32_t id, const void* value, std::uint32_t dma, std::int32_t type) {
  kit::dispatchSet(*this, dispatchIndex, id, value, dma, type);
}

void HardwareLayer::getParameterById(std::int32_t id, void* value, std::uint32_t dma, std::int32_t type) {
  kit::dispatchGet(*this, dispatchIndex, id, value, dma, type);
}

void HardwareLayer::updateDependentLimits(std::int32_t port, std::int32_t boundingId) {
  kit::updateDependentLimits<Cache>(limits::rules, cache(port), portNodes, port, boundingId);
}

void HardwareLayer::describeParameter(std::int32_t port, char* buffer) {
  const std::int32_t status =
      kit::queryDescription(descriptions[static_cast<std::size_t>(port)], buffer, PARAM_DESCRIPTION_BUFFER_SIZE);
  if (status != FGE_OK) {
    throwError(status);
  }
}

void HardwareLayer::getCamStatusExtended(std::int32_t port, std::uint32_t* out) {
  if (out == nullptr) {
    throwError(FGE_BAD_ARGUMENT);
  }
  std::uint32_t fillLevel = 0;
  std::uint32_t overflow = 0;
  std::uint32_t sdkStatus = 0;
  design.read(kit::Family::BufferFillLevel, port, fillLevel);
  design.read(kit::Family::BufferOverflow, port, overflow);
  // Example: SDK word 0xFF, fill level 60 and overflow 1 give 0x1F | 0x80 | 0x20 = 0xBF. A failed
  // SDK read throws before out is written.
  const std::int32_t status =
      link.getDesignParameter(sdkCameraStatus, &sdkStatus, static_cast<std::uint32_t>(port), kit::singleValueType);
  if (status != FGE_OK) {
    throwError(status);
  }
  *out = (sdkStatus & ~ownStatusBits) | (fillLevelClass(fillLevel) << fillClassShift) | (overflow << overflowBit);
}

void HardwareLayer::getCameraStatus(std::int32_t port, std::uint32_t* out) {
  if (out == nullptr) {
    throwError(FGE_BAD_ARGUMENT);
  }
  std::uint32_t extended = 0;
  // Bit 0 comes from the SDK's word, because only bits 5 to 7 are replaced.
  getCamStatusExtended(port, &extended);
  *out = extended & 1u;
}

}  // namespace velm::ostrel
