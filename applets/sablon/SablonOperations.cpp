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

void initTriggerOutputs(Layer& layer, StartUpReport& report) {
  for (std::int32_t port = 0; port < layer.portCount(); ++port) {
    layer.cache(port).lastAppliedBayerInit = 2;
  }
  kit::initTriggerOutputs(layer, report);
}

}  // namespace velm::sablon
