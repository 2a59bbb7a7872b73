// What makes this library the Quiran applet: its name, its framework
// revision, its embedded image, its applet object and its Info, all the
// Quiran layer's over Quiran's own rows and identity.

#include "applets/quiran/QuiranLayer.h"

namespace velm {

namespace quiran {

namespace {

// Three overlapping discs, red, green and blue, on a dark square: a colour
// camera's three channels, each with its own median box. Worked in doubled
// coordinates so that the centres lie on whole numbers.
constexpr kit::Rgba iconPixel(std::size_t x, std::size_t y) {
  const int px = 2 * static_cast<int>(x) + 1;
  const int py = 2 * static_cast<int>(y) + 1;
  if (px < 2 || py < 2 || px > 62 || py > 62) {
    return {0, 0, 0, 0};
  }
  const auto inside = [&](int cx, int cy) { return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= 17 * 17; };
  const bool red = inside(32, 22);
  const bool green = inside(23, 39);
  const bool blue = inside(41, 39);
  if (!red && !green && !blue) {
    return {30, 30, 36, 255};
  }
  return {static_cast<std::uint8_t>(red ? 232 : 24), static_cast<std::uint8_t>(green ? 220 : 24),
          static_cast<std::uint8_t>(blue ? 240 : 24), 255};
}

// The simulator's lines count pixels of the colour formats.
constexpr Identity identity{
    .info = {.name = "Quiran",
             .guid = "0f2a24c7-ba8e-4286-bd05-e6008dc875bb",
             .description = "Ravenset with 8 bit image processing (per color component) and median noise filter for "
                            "4 GigE Vision RGB area scan cameras.",
             .category = "Ravenset:Area",
             .tags = "class=standard,family=legacy,type=quad,sensortype=area,color=rgb,interface=gige,lag=1",
             .buildVersion = "3.0.2.2.20170412.022313",
             .key350 = 1,
             .keyB00 = 1},
    .hapFile = "Quiran.hap",
    .pixelSizes = kit::rgbPixelSizes,
    .perDmaCode = 8,
    .iconPixel = iconPixel,
};

using QuiranTables = Tables<identity, parameterRows, limits::rules, designNameList>;

}  // namespace

}  // namespace quiran

const AppletDefinition& appletDefinition() {
  return kit::libraryDefinition<quiran::Layer, quiran::QuiranTables::library>();
}

}  // namespace velm
