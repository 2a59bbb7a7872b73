#include "applets/ostrel/OstrelInfo.h"

#include <iterator>

#include "applets/common/InfoEngine.h"
#include "applets/common/PngImage.h"
#include "applets/ostrel/OstrelEnums.h"
#include "framework/AppletDefinition.h"

namespace velm::ostrel {

namespace {

using kit::InfoAnswer;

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

constexpr kit::InfoKeyRow infoKeys[] = {
    {.key = 0x350, .answer = InfoAnswer::number, .number = 0},
    {.key = 0x410, .answer = InfoAnswer::number, .number = 0},
    {.key = kit::INFO_ICON, .answer = InfoAnswer::icon},
    {.key = kit::INFO_APPLET_IMAGE, .answer = InfoAnswer::appletImage},
    {.key = kit::INFO_APPLET_GUID, .answer = InfoAnswer::text, .text = "0dd33231-3bcb-4cd1-bcb7-708cabb4c94e"},
    {.key = kit::INFO_EXTRA_TEXT, .answer = InfoAnswer::text, .text = ""},
    {.key = 0x415, .answer = InfoAnswer::number, .number = 0},
    {.key = 0x700, .answer = InfoAnswer::number, .number = 4},
    {.key = 0x750, .answer = InfoAnswer::number, .number = 4},
    {.key = 0x760, .answer = InfoAnswer::number, .number = 4},
    {.key = kit::INFO_APPLET_VERSION_CODE, .answer = InfoAnswer::number, .number = 0x30000},
    {.key = 0x870, .answer = InfoAnswer::number, .number = 0},
    {.key = kit::INFO_BOARD_TYPE, .answer = InfoAnswer::number, .number = 3652},
    {.key = 0x890, .answer = InfoAnswer::number, .number = 0},
    {.key = 0x900, .answer = InfoAnswer::zeroWord},
    {.key = 0xa00, .answer = InfoAnswer::number, .number = 0},
    {.key = 0xb00, .answer = InfoAnswer::number, .number = 1},
    {.key = 0xc00, .answer = InfoAnswer::number, .number = 0},
    {.key = 0xd00, .answer = InfoAnswer::number, .number = 0},
    {.key = kit::INFO_DESCRIPTION,
     .answer = InfoAnswer::text,
     .text = "Ravenset Applet with 8 bit image processing, median noise filter and lookup table for four GigE "
             "Vision grayscale area scan cameras."},
    {.key = kit::INFO_CATEGORY, .answer = InfoAnswer::text, .text = "Ravenset:Area"},
    {.key = kit::INFO_TAGS,
     .answer = InfoAnswer::text,
     .text = "class=standard,family=legacy,type=quad,sensortype=area,color=gray,interface=gige,lag=1"},
    {.key = kit::INFO_DEVICE_HANDLE, .answer = InfoAnswer::deviceHandle},
    {.key = kit::INFO_APPLET_HANDLE, .answer = InfoAnswer::hapHandle},
    {.key = kit::INFO_APPLET_NAME, .answer = InfoAnswer::text, .text = "Ostrel"},
    {.key = kit::INFO_VERSION, .answer = InfoAnswer::text, .text = "3.0.2.2"},
    {.key = kit::INFO_BUILD_VERSION, .answer = InfoAnswer::text, .text = "3.0.2.2.20170412.022056"},
    {.key = kit::INFO_ENUM_VALUE, .answer = InfoAnswer::enumValue},
    {.key = kit::INFO_DMA_COUNT, .answer = InfoAnswer::number, .number = 4},
    {.key = 0x1210, .answer = InfoAnswer::perDmaNumber, .number = 1},
    {.key = 0x1220, .answer = InfoAnswer::perDmaNumber, .number = 1},
    {.key = 0x1230, .answer = InfoAnswer::perDmaIndex},
    {.key = 0x1240, .answer = InfoAnswer::perDmaIndex},
    {.key = 0x1250, .answer = InfoAnswer::perDmaNumber, .number = 1},
    {.key = 0x1260, .answer = InfoAnswer::perDmaCode},
};

static_assert(std::size(infoKeys) == 35);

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
