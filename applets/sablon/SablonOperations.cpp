#include "applets/sablon/SablonOperations.h"

#include "applets/common/DesignAccess.h"
#include "applets/common/FgCatalogue.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/PortSetter.h"
#include "applets/common/TriggerRows.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::sablon {

using kit::Family;

namespace {

// The header of a link's packets that carries no pixels.
constexpr std::uint32_t packetOverhead = 36;
constexpr std::uint32_t mono8 = 0;

// The payload of one link: every format but 8-bit mono sends two bytes a
// pixel, which halves the pixels a packet holds.
std::uint32_t linkPayload(std::uint32_t mtu, std::uint32_t cameraType) {
  const std::uint32_t payload = mtu - packetOverhead;
  return cameraType == mono8 ? payload : payload / 2;
}

// Both links' payload, then both links' pixel format; a write the board
// refuses puts back what the set wrote before it.
void applyLagPacketLength(Layer& layer, std::int32_t port, std::uint32_t mtu, std::uint32_t cameraType,
                          std::uint32_t oldMtu, std::uint32_t oldCameraType) {
  const std::uint32_t payload = linkPayload(mtu, cameraType);
  if (cameraType != mono8 && payload % 4 != 0) {
    throwError(FGE_NOT_MULTIPLE);
  }
  const std::uint32_t oldPayload = linkPayload(oldMtu, oldCameraType);
  kit::WriteSequence writes(layer.hardware(), port);
  writes.run([&] {
    writes.write(Family::LagMtuSizeLink0, payload, oldPayload);
    writes.write(Family::LagMtuSizeLink1, payload, oldPayload);
    writes.write(Family::LagPixelFormatLink0, cameraType, oldCameraType);
    writes.write(Family::LagPixelFormatLink1, cameraType, oldCameraType);
  });
}

}  // namespace

void setMtuSize(Layer& layer, std::int32_t port, std::uint32_t mtu, bool throwOnError) {
  PortParameterCache& cache = layer.cache(port);
  const std::uint32_t oldMtu = cache.mtuSize;
  kit::setCachedValue(
      cache.mtuSize, mtu, FGE_OK, throwOnError,
      [&] {
        if ((mtu - 4) % 8 != 0) {
          throwError(FGE_NOT_MULTIPLE);
        }
        applyLagPacketLength(layer, port, mtu, cache.gbeCamType, oldMtu, cache.gbeCamType);
      },
      kit::noLimitUpdate);
}

void setGbeCamType(Layer& layer, std::int32_t port, std::uint32_t type, bool throwOnError) {
  PortParameterCache& cache = layer.cache(port);
  const std::uint32_t oldType = cache.gbeCamType;
  kit::setCachedValue(
      cache.gbeCamType, type, FGE_OK, throwOnError,
      [&] { applyLagPacketLength(layer, port, cache.mtuSize, type, cache.mtuSize, oldType); }, kit::noLimitUpdate);
}

void setBayerInit(Layer& layer, std::int32_t port, std::uint32_t pattern, bool throwOnError) {
  PortParameterCache& cache = layer.cache(port);
  const std::int32_t oldApplied = cache.lastAppliedBayerInit;
  kit::runSetter(
      FGE_OK, throwOnError,
      [&] {
        const std::uint32_t oldPattern = cache.bayerInit;
        cache.bayerInit = pattern;
        cache.lastAppliedBayerInit = static_cast<std::int32_t>(pattern);
        // A refused pattern leaves the one the getter reports, also for the
        // next offset change.
        return [&cache, oldPattern, oldApplied] {
          cache.bayerInit = oldPattern;
          cache.lastAppliedBayerInit = oldApplied;
        };
      },
      [&] {
        const std::uint32_t value = bayerInitAt(static_cast<std::int32_t>(pattern), cache.xOffset, cache.yOffset);
        const std::uint32_t oldValue = bayerInitAt(oldApplied, cache.xOffset, cache.yOffset);
        kit::WriteSequence writes(layer.hardware(), port);
        writes.run([&] {
          writes.write(Family::WhiteBayerInit, value, oldValue);
          writes.write(Family::BayerInit, value, oldValue);
        });
      },
      kit::noLimitUpdate);
}

namespace {

// The offset `field` set: its buffer offset, then the pattern for the new
// corner to both Bayer stages; then the other side's bound.
void setOffset(Layer& layer, std::int32_t port, std::uint32_t offset, bool throwOnError,
               std::uint32_t PortParameterCache::*field, Family buffer, std::int32_t id) {
  PortParameterCache& cache = layer.cache(port);
  const std::uint32_t oldOffset = cache.*field;
  const std::uint32_t oldPattern = bayerInitAt(cache.lastAppliedBayerInit, cache.xOffset, cache.yOffset);
  kit::setCachedValue(
      cache.*field, offset, FGE_OK, throwOnError,
      [&] {
        const std::uint32_t pattern = bayerInitAt(cache.lastAppliedBayerInit, cache.xOffset, cache.yOffset);
        kit::WriteSequence writes(layer.hardware(), port);
        writes.run([&] {
          writes.write(buffer, offset, oldOffset);
          writes.write(Family::WhiteBayerInit, pattern, oldPattern);
          writes.write(Family::BayerInit, pattern, oldPattern);
        });
      },
      [&] { layer.updateDependentLimits(port, id); });
}

constexpr std::int32_t xOffsetId = kit::fgId("FG_XOFFSET");
constexpr std::int32_t yOffsetId = kit::fgId("FG_YOFFSET");

}  // namespace

void setXOffset(Layer& layer, std::int32_t port, std::uint32_t offset, bool throwOnError) {
  setOffset(layer, port, offset, throwOnError, &PortParameterCache::xOffset, Family::BufferXOffset, xOffsetId);
}

void setYOffset(Layer& layer, std::int32_t port, std::uint32_t offset, bool throwOnError) {
  setOffset(layer, port, offset, throwOnError, &PortParameterCache::yOffset, Family::BufferYOffset, yOffsetId);
}

void initTriggerOutputs(Layer& layer) noexcept {
  for (std::int32_t port = 0; port < layer.portCount(); ++port) {
    layer.cache(port).lastAppliedBayerInit = 2;
  }
  kit::initTriggerOutputs(layer);
}

}  // namespace velm::sablon
