// Rostev: four gray area-scan cameras, 16-bit gray output, one median box a
// port. The Quiran layer's rows with Rostev's camera and output formats,
// pixel depth, wider region and median in place of Quiran's; Quiran's design
// names with the one box in place of the three; and Rostev's identity.

#include <array>
#include <iterator>

#include "applets/common/ImagePathEnums.h"
#include "applets/common/ImagePathRows.h"
#include "applets/quiran/QuiranLayer.h"

namespace velm {

namespace rostev {

namespace {

using quiran::Layer;
using F = kit::Family;

// Lines of up to 8192 gray pixels, the x offset 8 short of that; the
// height as Quiran's.
constexpr kit::RegionGeometry region{.widthEdge = 8192,
                                     .xOffsetEdge = 8184,
                                     .heightEdge = 65535,
                                     .yOffsetEdge = 65533,
                                     .widthMinimum = 8,
                                     .heightMinimum = 2,
                                     .horizontalStep = 4};

constexpr auto rules =
    kit::joined(kit::regionLimitRules<quiran::PortParameterCache>(region),
                kit::simulatorLimitRules<quiran::PortParameterCache>(),
                kit::triggerLimitRules<quiran::PortParameterCache, 2>());
static_assert(std::size(rules) == std::size(quiran::limits::rules));

constexpr std::array ownRows = kit::catalogued<Layer>({
    kit::rows::cameraType<Layer>(kit::monoCameraFormats, 0),
    kit::rows::regionWidth<Layer>(region, 1024, F::BufferXLength),
    kit::rows::regionXOffset<Layer>(region, 0, F::BufferXOffset),
    kit::rows::outputFormat<Layer>(kit::gray16OutputFormat, 1),
    kit::rows::pixelDepth<Layer>(16),
    kit::rows::median<Layer>(kit::onOff, F::MedianOff),
}, rules);

constexpr auto parameterRows = kit::replacedById(quiran::parameterRows, ownRows);

// One box a port, each port's after the other's.
constexpr quiran::names::Design medianBox[] = {
    {.family = F::MedianOff, .form = kit::NameForm::process, .element = "MedianOff_Value"},
};
constexpr auto designBlocks =
    quiran::names::designBlocks({.order = kit::NameOrder::elementByElement, .rows = medianBox});
static_assert(kit::nameCount<kit::Family>(designBlocks, quiran::portCount) == 242);
static_assert(kit::namePosition<kit::Family>(designBlocks, quiran::portCount, F::MedianOff, 2) == 77);
static_assert(kit::namePosition<kit::Family>(designBlocks, quiran::portCount, F::GeneratorMinimumPeriod, 0) == 79);

const kit::HardwareNameList<kit::Family>& designNameList() {
  static const kit::HardwareNameList<kit::Family> list(designBlocks, quiran::portCount, quiran::names::triggerProcess);
  return list;
}

// A gray gradient square crossed by a light bar: sixteen bits of gray.
constexpr kit::Rgba iconPixel(std::size_t x, std::size_t y) {
  if (x < 2 || y < 2 || x > 29 || y > 29) {
    return {0, 0, 0, 0};
  }
  if (y >= 14 && y <= 17) {
    return {244, 240, 226, 255};
  }
  const auto level = static_cast<std::uint8_t>(40 + 6 * x);
  return {level, level, static_cast<std::uint8_t>(level + 8), 255};
}

constexpr quiran::Identity identity{
    .info = {.name = "Rostev",
             .guid = "a8e71c87-5e51-44fe-b6d2-3a85b205bb09",
             .description = "Ravenset with 16 bit image processing and median noise filter for four GigE Vision "
                            "grayscale area scan cameras.",
             .category = "Ravenset:Area",
             .tags = "class=standard,family=legacy,type=quad,sensortype=area,color=gray,interface=gige,lag=1",
             .buildVersion = "3.0.2.2.20170412.021838",
             .key350 = 0,
             .keyB00 = 1},
    .hapFile = "Rostev.hap",
    .pixelSizes = kit::monoPixelSizes,
    .perDmaCode = 3,
    .iconPixel = iconPixel,
};

using RostevTables = quiran::Tables<identity, parameterRows, rules, designNameList>;

}  // namespace

}  // namespace rostev

const AppletDefinition& appletDefinition() {
  return kit::libraryDefinition<quiran::Layer, rostev::RostevTables::library>();
}

}  // namespace velm
