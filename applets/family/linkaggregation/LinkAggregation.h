#pragma once

// The link aggregation of a camera's two links, for every applet of the
// two-port link-aggregation design: the packet length and pixel format of
// both links, the channel swap and the camera's line length, as parameter
// rows over the applet's record (LinkPortCache.h).

#include <array>
#include <cstdint>

#include "applets/common/DesignAccess.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/ImagePathRows.h"
#include "applets/common/ParameterRows.h"
#include "applets/common/ImagePathEnums.h"
#include "applets/family/linkaggregation/LinkFamilies.h"
#include "applets/family/linkaggregation/LinkEnums.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"

namespace velm::linkaggregation {

namespace link {

// The header of a link's packets that carries no pixels.
inline constexpr std::uint32_t packetOverhead = 36;
inline constexpr std::uint32_t mono8 = 0;

// The payload of one link: every format but 8-bit mono sends two bytes a
// pixel, which halves the pixels a packet holds.
constexpr std::uint32_t payload(std::uint32_t mtu, std::uint32_t cameraType) {
  const std::uint32_t bytes = mtu - packetOverhead;
  return cameraType == mono8 ? bytes : bytes / 2;
}

// Both links' payload, then both links' pixel format, through the set's
// sequence: a write the board refuses puts back what the set wrote before it.
inline void writePacketLength(kit::WriteSequence& writes, std::uint32_t mtu, std::uint32_t cameraType,
                              std::uint32_t oldMtu, std::uint32_t oldCameraType) {
  const std::uint32_t linkPayload = payload(mtu, cameraType);
  if (cameraType != mono8 && linkPayload % 4 != 0) {
    throwError(FGE_NOT_MULTIPLE);
  }
  const std::uint32_t oldPayload = payload(oldMtu, oldCameraType);
  writes.write(families::mtuSizeLink0, linkPayload, oldPayload);
  writes.write(families::mtuSizeLink1, linkPayload, oldPayload);
  writes.write(families::pixelFormatLink0, cameraType, oldCameraType);
  writes.write(families::pixelFormatLink1, cameraType, oldCameraType);
}

// FG_MTU_SIZE once its range and step of 4 passed and stored: 4 more than a
// multiple of 8, then the links' payload with the stored camera type.
template <typename L>
void setMtuSize(L& layer, std::int32_t port, std::uint32_t mtu, std::uint32_t oldMtu, kit::WriteSequence& writes) {
  if ((mtu - 4) % 8 != 0) {
    throwError(FGE_NOT_MULTIPLE);
  }
  const std::uint32_t cameraType = layer.cache(port).gbeCamType;
  writePacketLength(writes, mtu, cameraType, oldMtu, cameraType);
}

// FG_GBE_CAMTYPE once it is one of the camera formats and stored: the links'
// payload and pixel format with the stored MTU.
template <typename L>
void setGbeCamType(L& layer, std::int32_t port, std::uint32_t type, std::uint32_t oldType, kit::WriteSequence& writes) {
  const std::uint32_t mtu = layer.cache(port).mtuSize;
  writePacketLength(writes, mtu, type, mtu, oldType);
}

// The kit's camera type, set through the links' packet length.
template <typename L>
constexpr kit::Parameter<L> cameraType() {
  kit::Parameter<L> row = kit::rows::cameraType<L>(cameraFormatEntries, 0);
  row.writes = {};
  row.setUInt32 = &setGbeCamType<L>;
  return row;
}

// MTU, channel swap and camera width, the width in the applet's step. Apart
// from the region: the camera sends its lines whatever the buffer keeps of
// them. The family alone has them: their ids and texts are written here.
template <typename L>
constexpr std::array<kit::Parameter<L>, 3> rows(std::uint32_t cameraWidthStep) {
  using Cache = typename L::Cache;
  return {{
      {.name = "FG_MTU_SIZE",
       .description = "Size of the MTU configured for the link. Value - 4 has to be a multiple of 8.",
       .id = 200351,
       .accepts = {.min = 44, .max = 9036, .step = 4},
       .start = 7204,
       .field = &Cache::mtuSize,
       .setUInt32 = &setMtuSize<L>},
      {.name = "FG_SWAP_CHANNELS",
       .description = "If the cables are crossed and the image is corrupted, swap the channels.",
       .id = 200350,
       .accepts = {.entries = kit::yesNo},
       .start = 1,
       .field = &Cache::swapChannels,
       .writes = families::swap},
      {.name = "FG_CAMERA_WIDTH",
       .description = "Image width of the camera image send to the frame grabber.",
       .id = 110133,
       .accepts = {.min = 16, .max = 4096, .step = cameraWidthStep},
       .start = 1024,
       .field = &Cache::cameraWidth,
       .writes = families::cameraWidth},
  }};
}

}  // namespace link

}  // namespace velm::linkaggregation
