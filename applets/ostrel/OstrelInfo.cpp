#include "applets/ostrel/OstrelInfo.h"

#include "applets/common/InfoEngine.h"
#include "applets/common/PngImage.h"
#include "applets/ostrel/OstrelEnums.h"
#include "framework/AppletDefinition.h"

namespace velm::ostrel {

namespace {

// A rounded dark-teal square with a light ring: the "O" of the name. Worked
// in doubled coordinates so that the centre lies on whole numbers.
constexpr kit::Rgba iconPixel(std::size_t x, std::size_t y) {
  const int dx = 2 * static_cast<int>(x) + 1 - 32;
  const int dy = 2 * static_cast<int>(y) + 1 - 32;
  const int cornerX = (dx < 0 ? -dx : dx) - 20;
  const int cornerY = (dy < 0 ? -dy : dy) - 20;
  const int outsideCorner = (cornerX > 0 ? cornerX * cornerX : 0) + (cornerY > 0 ? cornerY * cornerY : 0);
  if (outsideCorner > 100) {
    return {0, 0, 0, 0};
  }
  const int radius2 = dx * dx + dy * dy;
  if (radius2 >= 14 * 14 && radius2 <= 22 * 22) {
    return {236, 244, 240, 255};
  }
  return {24, static_cast<std::uint8_t>(70 + 3 * y), static_cast<std::uint8_t>(96 + 2 * x), 255};
}

constexpr auto iconBytes = kit::makeRgbaPng<32, 32>(iconPixel);

constexpr auto infoKeys = kit::fourPortInfoKeys({
    .name = "Ostrel",
    .guid = "0dd33231-3bcb-4cd1-bcb7-708cabb4c94e",
    .description = "Ravenset Applet with 8 bit image processing, median noise filter and lookup table for four GigE "
                   "Vision grayscale area scan cameras.",
    .category = "Ravenset:Area",
    .tags = "class=standard,family=legacy,type=quad,sensortype=area,color=gray,interface=gige,lag=1",
    .buildVersion = "3.0.2.2.20170412.022056",
    .key350 = 0,
    .keyB00 = 1,
});

constexpr std::int32_t perDmaCodes[] = {2, 2, 2, 2};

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

constexpr kit::AppletInfo ostrelInfo{
    .keys = infoKeys,
    .perDmaCodes = perDmaCodes,
    .icon = iconBytes,
    .appletImage = appletImage,
    .symbols = symbols,
};

}  // namespace

std::int32_t info(std::int32_t key, std::uint32_t index, std::uint32_t sub, void* value, const char** text) {
  return kit::answerInfo(ostrelInfo, key, index, sub, value, text);
}

std::span<const unsigned char> icon() { return iconBytes; }

}  // namespace velm::ostrel
