#include "applets/tirsk/TirskInfo.h"

#include <array>

#include "applets/common/InfoEngine.h"
#include "applets/common/PngImage.h"
#include "applets/sablon/SablonInfo.h"
#include "applets/tirsk/TirskEnums.h"
#include "framework/AppletDefinition.h"

namespace velm::tirsk {

namespace {

// A rounded square of gray steps, dark to light from the top, with a light
// "T"-like bar: the gray cameras' applet. Worked in doubled coordinates.
constexpr kit::Rgba iconPixel(std::size_t x, std::size_t y) {
  const int dx = 2 * static_cast<int>(x) + 1 - 32;
  const int dy = 2 * static_cast<int>(y) + 1 - 32;
  const int cornerX = (dx < 0 ? -dx : dx) - 20;
  const int cornerY = (dy < 0 ? -dy : dy) - 20;
  const int outsideCorner = (cornerX > 0 ? cornerX * cornerX : 0) + (cornerY > 0 ? cornerY * cornerY : 0);
  if (outsideCorner > 100) {
    return {0, 0, 0, 0};
  }
  if ((dy > -18 && dy < -10 && dx > -18 && dx < 18) || (dx > -4 && dx < 4 && dy >= -10 && dy < 20)) {
    return {236, 236, 236, 255};
  }
  const auto level = static_cast<unsigned char>(40 + 24 * (y / 4));
  return {level, level, level, 255};
}

constexpr auto iconBytes = kit::makeRgbaPng<32, 32>(iconPixel);

// Sablon's two-port answers with Tirsk's identity.
constexpr auto infoKeys = sablon::twoPortInfoKeys({
    .name = "Tirsk",
    .guid = appletGuid,
    .description = "Ravenset Advanced LAG for compatible link aggregation cameras with 12Bit image processing and "
                   "lookup table for two Gigabit Ethernet grayscale area scan cameras.",
    .category = "Ravenset Advanced:LAG:Area",
    .tags = "class=standard,family=ravenset,type=dual,sensortype=area,color=gray,interface=gige,lag=2",
    .buildVersion = "2.4.2.2.20161220.051137",
    .key350 = 0,
    .keyB00 = 1,
});

constexpr std::int32_t perDmaCodes[] = {9, 8};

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

constexpr kit::AppletInfo tirskInfo{
    .keys = infoKeys,
    .perDmaCodes = perDmaCodes,
    .icon = iconBytes,
    .appletImage = appletImage,
    .symbols = symbols,
};

}  // namespace

std::int32_t info(std::int32_t key, std::uint32_t index, std::uint32_t sub, void* value, const char** text) {
  return kit::answerInfo(tirskInfo, key, index, sub, value, text);
}

std::span<const unsigned char> icon() { return iconBytes; }

}  // namespace velm::tirsk
