// What makes this library the Quiran applet: four RGB area-scan cameras,
// 24-bit colour output, a median box for each colour. The median layer's
// tables over Quiran's own rows (the colour sensor's region and formats),
// design names (three boxes a port) and identity.

#include <array>
#include <iterator>

#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareNames.h"
#include "applets/common/ImagePathEnums.h"
#include "applets/common/ParameterViews.h"
#include "applets/family/areascan/AreaScanLimits.h"
#include "applets/family/areascan/AreaScanNames.h"
#include "applets/family/areascan/AreaScanRows.h"
#include "applets/family/areascan/MedianApplet.h"
#include "applets/family/areascan/MedianLayer.h"

namespace velm {

namespace quiran {

namespace {

using areascan::median::Layer;
using areascan::median::PortParameterCache;
using F = kit::Family;

// Lines of up to 4096 colour pixels, the x offset 8 short of that, both in
// steps of 4 from 8; up to 65535 lines from 2, the y offset 2 short.
constexpr kit::RegionGeometry region{.widthEdge = 4096,
                                     .xOffsetEdge = 4088,
                                     .heightEdge = 65535,
                                     .yOffsetEdge = 65533,
                                     .widthMinimum = 8,
                                     .heightMinimum = 2,
                                     .horizontalStep = 4};

constexpr auto rules = areascan::limits::rules<PortParameterCache>(region);
static_assert(std::size(rules) == 14);

// 24-bit colour only; the simulator's lines count pixels whatever the colour
// format. The median writes the red, the green, then the blue box.
constexpr auto parameterRows =
    kit::cataloguedList<Layer>(areascan::median::writtenRows({.cameraFormats = kit::rgbCameraFormats,
                                                              .region = region,
                                                              .outputFormats = kit::color24OutputFormat,
                                                              .formatStart = 2,
                                                              .pixelDepth = 8},
                                                             {F::MedianOffRed, F::MedianOffGreen, F::MedianOffBlue}),
                               rules);

static_assert(std::size(parameterRows) == 82);
static_assert(parameterRows[36].id == 12200 && parameterRows[81].id == 14020);
static_assert(kit::storedRowCount(parameterRows) == 50);
static_assert(kit::everyFormatHasAPixelSize(kit::rgbCameraFormats, kit::rgbPixelSizes));

// Red, green and blue box of each port in turn.
constexpr areascan::names::Design rgbMedianBoxes[] = {
    {.family = F::MedianOffRed, .form = kit::NameForm::process, .element = "MedianBoxR_MedianOff_Value"},
    {.family = F::MedianOffGreen, .form = kit::NameForm::process, .element = "MedianBoxG_MedianOff_Value"},
    {.family = F::MedianOffBlue, .form = kit::NameForm::process, .element = "MedianBoxB_MedianOff_Value"},
};
constexpr auto designBlocks =
    areascan::median::designBlocks({.order = kit::NameOrder::portByPort, .rows = rgbMedianBoxes});

static_assert(kit::nameCount<kit::Family>(designBlocks, areascan::portCount) == 250);
static_assert(kit::namePosition<kit::Family>(designBlocks, areascan::portCount, F::CamPixelFormat, 0) == 47);
static_assert(kit::namePosition<kit::Family>(designBlocks, areascan::portCount, F::MedianOffRed, 0) == 75);
static_assert(kit::namePosition<kit::Family>(designBlocks, areascan::portCount, F::MedianOffBlue, 3) == 86);
static_assert(kit::namePosition<kit::Family>(designBlocks, areascan::portCount, F::GeneratorMinimumPeriod, 0) == 87);
static_assert(kit::namePosition<kit::Family>(designBlocks, areascan::portCount, F::OutputEventSelect, 3) == 249);

const kit::HardwareNameList<kit::Family>& designNameList() {
  static const kit::HardwareNameList<kit::Family> list(designBlocks, areascan::portCount,
                                                       areascan::names::triggerProcess);
  return list;
}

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
constexpr areascan::median::Identity identity{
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

using QuiranTables = areascan::median::Tables<identity, parameterRows, rules, designNameList>;

}  // namespace

}  // namespace quiran

const AppletDefinition& appletDefinition() {
  return kit::libraryDefinition<areascan::median::Layer, quiran::QuiranTables::library>();
}

}  // namespace velm
