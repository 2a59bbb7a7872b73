/*
 * Keeps the Bayer pattern in step with the region's top left corner. setBayerInit writes a new
 * pattern for the current offsets, the offset setters write the last applied pattern again for the
 * new corner, and start-up resets that pattern on each port. The per-port cache's
 * lastAppliedBayerInit is the state they share.
 */
#include "applets/sablon/SablonOperations.h"

#include "applets/common/DesignAccess.h"
#include "applets/common/FgCatalogue.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/TriggerRows.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::sablon {

using kit::Family;

void setBayerInit(Layer& layer, std::int32_t port, std::uint32_t pattern, std::uint32_t, kit::WriteSequence& writes) {
  PortParameterCache& cache = layer.cache(port);
  // Both values use the current offsets, so only the pattern differs; pattern 1 with offsets 8 and
  // 3 gives 1 ^ 0 ^ 2 = 3.
  const std::uint32_t value = bayerInitAt(static_cast<std::int32_t>(pattern), cache.xOffset, cache.yOffset);
  const std::uint32_t oldValue = bayerInitAt(cache.lastAppliedBayerInit, cache.xOffset, cache.yOffset);
  writes.write(Family::WhiteBayerInit, value, oldValue);
  writes.write(Family::BayerInit, value, oldValue);
  // Recorded after the writes, so oldValue above still came from the pattern applied before this
  // call.
  cache.lastAppliedBayerInit = static_cast<std::int32_t>(pattern);
}

namespace {

// The pattern of the corner with the offset `field` as stored and as it was.
void writeCornerPattern(Layer& layer, std::int32_t port, std::uint32_t old, std::uint32_t PortParameterCache::*field,
                        kit::WriteSequence& writes) {
  const PortParameterCache& cache = layer.cache(port);
  // The cache already holds the new offset; only the coordinate named by field takes the passed
  // old value. With last pattern 2 and x going from 8 to 9, 3 replaces 2.
  const std::uint32_t oldX = field == &PortParameterCache::xOffset ? old : cache.xOffset;
  const std::uint32_t oldY = field == &PortParameterCache::yOffset ? old : cache.yOffset;
  const std::uint32_t pattern = bayerInitAt(cache.lastAppliedBayerInit, cache.xOffset, cache.yOffset);
  const std::uint32_t oldPattern = bayerInitAt(cache.lastAppliedBayerInit, oldX, oldY);
  writes.write(Family::WhiteBayerInit, pattern, oldPattern);
  writes.write(Family::BayerInit, pattern, oldPattern);
}

}  // namespace

void setXOffset(Layer& layer, std::int32_t port, std::uint32_t, std::uint32_t old, kit::WriteSequence& writes) {
  writeCornerPattern(layer, port, old, &PortParameterCache::xOffset, writes);
}

void setYOffset(Layer& layer, std::int32_t port, std::uint32_t, std::uint32_t old, kit::WriteSequence& writes) {
  writeCornerPattern(layer, port, old, &PortParameterCache::yOffset, writes);
}

void initTriggerOutputs(Layer& layer, StartUpReport& report) {
  for (std::int32_t port = 0; port < layer.portCount(); ++port) {
    // Pattern 2 matches the start value of the FG_BAYERINIT row.
    layer.cache(port).lastAppliedBayerInit = 2;
  }
  kit::initTriggerOutputs(layer, report);
}

}  // namespace velm::sablon
