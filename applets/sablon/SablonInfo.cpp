/*
 * Answers Sablon's Info queries from a single table, sablonInfo. It holds the keys from
 * twoPortInfoKeys, the per-DMA codes, a 32 by 32 PNG icon drawn at compile time, the applet image
 * read from the applet definition and an enum symbol map built on first use; info passes each
 * query to the kit's answerInfo.
 */
#include "applets/sablon/SablonInfo.h"

#include <array>

#include "applets/common/InfoEngine.h"
#include "applets/common/PngImage.h"
#include "applets/sablon/SablonEnums.h"
#include "framework/AppletDefinition.h"

namespace velm::sablon {

namespace {

// A rounded square in a Bayer mosaic of four colours with a dark "S"-like
// band across: the colour cameras' applet. Worked in doubled coordinates.
constexpr kit::Rgba iconPixel(std::size_t x, std::size_t y) {
  // Doubling centres the grid on odd numbers: x from 0 to 31 maps to -31 to 31, symmetric about
  // the middle.
  const int dx = 2 * static_cast<int>(x) + 1 - 32;
  const int dy = 2 * static_cast<int>(y) + 1 - 32;
  const int cornerX = (dx < 0 ? -dx : dx) - 20;
  const int cornerY = (dy < 0 ? -dy : dy) - 20;
  const int outsideCorner = (cornerX > 0 ? cornerX * cornerX : 0) + (cornerY > 0 ? cornerY * cornerY : 0);
  // Corners round with radius 10 doubled units. At x = y = 0, dx = dy = -31 and each corner term
  // is 11, so 121 + 121 = 242 > 100 and the pixel is transparent.
  if (outsideCorner > 100) {
    return {0, 0, 0, 0};
  }
  // dy from -5 to 5 selects rows 13 to 18, the dark band.
  if (dy > -6 && dy < 6) {
    return {40, 34, 52, 255};
  }
  const bool oddX = ((x / 4) & 1) != 0;
  const bool oddY = ((y / 4) & 1) != 0;
  // In 4-pixel tiles, equal parity gives green; the other tiles are red on odd tile rows and blue
  // on even ones.
  if (oddX == oddY) {
    return {70, 168, 92, 255};
  }
  return oddY ? kit::Rgba{200, 64, 58, 255} : kit::Rgba{58, 96, 196, 255};
}

constexpr auto iconBytes = kit::makeRgbaPng<32, 32>(iconPixel);

constexpr auto infoKeys = twoPortInfoKeys({
    .name = "Sablon",
    .guid = appletGuid,
    .description = "Ravenset Advanced LAG for compatible link aggregation cameras with high quality extended Bayer "
                   "(HQe) demosaicing, 8Bit image processing, white balancing and lookup table for two Gigabit "
                   "Ethernet grayscale area scan cameras with Bayer CFA.",
    .category = "Ravenset Advanced:LAG:Area",
    .tags = "class=standard,family=ravenset,type=dual,sensortype=area,color=bayer,interface=gige,lag=2",
    .buildVersion = "2.4.2.2.20161220.051008",
    .key350 = 0,
    .keyB00 = 1,
});

constexpr std::int32_t perDmaCodes[] = {8, 8};

std::span<const unsigned char> appletImage() {
  const AppletDefinition& definition = appletDefinition();
  return {static_cast<const unsigned char*>(definition.image), static_cast<std::size_t>(definition.imageSize)};
}

// Built on the first symbol query (thread-safe as a function-local static)
// and released when the library is unloaded.
const kit::SymbolMap& symbols() {
  static const kit::SymbolMap map = kit::buildSymbolMap(enumTables);
  return map;
}

constexpr kit::AppletInfo sablonInfo{
    .keys = infoKeys,
    .perDmaCodes = perDmaCodes,
    .icon = iconBytes,
    .appletImage = appletImage,
    .symbols = symbols,
};

}  // namespace

std::int32_t info(std::int32_t key, std::uint32_t index, std::uint32_t sub, void* value, const char** text) {
  return kit::answerInfo(sablonInfo, key, index, sub, value, text);
}

std::span<const unsigned char> icon() { return iconBytes; }

}  // namespace velm::sablon
