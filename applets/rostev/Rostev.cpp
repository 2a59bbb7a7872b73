// Rostev: four gray area-scan cameras, 16-bit gray output, one median box a
// port. The median layer's tables over Rostev's own rows (the family's gray
// sensor region, gray formats and 16-bit depth), design names (one box a
// port) and identity.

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

namespace rostev {

namespace {

using areascan::median::Layer;
using areascan::median::PortParameterCache;
using F = kit::Family;

// Lines of up to 8192 gray pixels: the family's gray sensor.
constexpr auto rules = areascan::limits::rules<PortParameterCache>(areascan::limits::region);
static_assert(std::size(rules) == 14);

constexpr auto parameterRows =
    kit::cataloguedList<Layer>(areascan::median::writtenRows({.cameraFormats = kit::monoCameraFormats,
                                                              .region = areascan::limits::region,
                                                              .outputFormats = kit::gray16OutputFormat,
                                                              .formatStart = 1,
                                                              .pixelDepth = 16},
                                                             F::MedianOff),
                               rules);

static_assert(std::size(parameterRows) == 82);
static_assert(kit::storedRowCount(parameterRows) == 50);

// One box a port, each port's after the other's.
constexpr areascan::names::Design medianBox[] = {
    {.family = F::MedianOff, .form = kit::NameForm::process, .element = "MedianOff_Value"},
};
constexpr auto designBlocks =
    areascan::median::designBlocks({.order = kit::NameOrder::elementByElement, .rows = medianBox});
static_assert(kit::nameCount<kit::Family>(designBlocks, areascan::portCount) == 242);
static_assert(kit::namePosition<kit::Family>(designBlocks, areascan::portCount, F::MedianOff, 2) == 77);
static_assert(kit::namePosition<kit::Family>(designBlocks, areascan::portCount, F::GeneratorMinimumPeriod, 0) == 79);

const kit::HardwareNameList<kit::Family>& designNameList() {
  static const kit::HardwareNameList<kit::Family> list(designBlocks, areascan::portCount,
                                                       areascan::names::triggerProcess);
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

constexpr areascan::median::Identity identity{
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

using RostevTables = areascan::median::Tables<identity, parameterRows, rules, designNameList>;

}  // namespace

}  // namespace rostev

const AppletDefinition& appletDefinition() {
  return kit::libraryDefinition<areascan::median::Layer, rostev::RostevTables::library>();
}

}  // namespace velm
