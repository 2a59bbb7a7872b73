#pragma once

// Sablon's own operations: the Bayer pattern that follows the region's
// parity, and the port's step of the trigger outputs' start-up.

#include <cstdint>

#include "applets/common/DesignAccess.h"
#include "applets/sablon/SablonPortCache.h"

namespace velm::sablon {

// The pattern value for the region's top left corner: a pattern 0 to 3 moves
// by the parity of the offsets; any other value stays.
constexpr std::uint32_t bayerInitAt(std::int32_t pattern, std::uint32_t xOffset, std::uint32_t yOffset) {
  if (pattern < 0 || pattern > 3) {
    return static_cast<std::uint32_t>(pattern);
  }
  return static_cast<std::uint32_t>(pattern) ^ (xOffset & 1u) ^ ((yOffset & 1u) << 1);
}

// FG_BAYERINIT once it is one of the patterns and stored: both Bayer stages,
// then the pattern is the last applied one (a refused pattern leaves the
// one the getter reports, also for the next offset change).
void setBayerInit(Layer& layer, std::int32_t port, std::uint32_t pattern, std::uint32_t old,
                  kit::WriteSequence& writes);
// FG_XOFFSET and FG_YOFFSET once inside the region, stored and written to
// the buffer's offset (the row's write): the last applied pattern for the
// new corner to both Bayer stages.
void setXOffset(Layer& layer, std::int32_t port, std::uint32_t offset, std::uint32_t old, kit::WriteSequence& writes);
void setYOffset(Layer& layer, std::int32_t port, std::uint32_t offset, std::uint32_t old, kit::WriteSequence& writes);

// Start-up of the trigger outputs: each port's pattern back to its start,
// then the kit's preparation of its outputs.
void initTriggerOutputs(Layer& layer, StartUpReport& report);

}  // namespace velm::sablon
