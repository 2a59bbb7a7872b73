// Varnot: four gray line-scan cameras, 16-bit gray output. The line-scan
// layer's rows with Varnot's output format and pixel depth in place of
// the layer's (gray 8-bit), and Varnot's identity.

#include <array>

#include "applets/common/ImagePathEnums.h"
#include "applets/common/ImagePathRows.h"
#include "applets/family/linescan/LineScanApplet.h"

namespace velm::varnot {

namespace {

using linescan::Layer;

constexpr std::array ownRows = kit::catalogued<Layer>(
    {
        kit::rows::outputFormat<Layer>(kit::gray16OutputFormat, 1),
        kit::rows::pixelDepth<Layer>(16),
    },
    linescan::limits::rules);

constexpr auto parameterRows = kit::replacedById(linescan::parameterRows, ownRows);

constexpr linescan::Identity identity{
    .info = {.name = "Varnot",
             .guid = VELM_APPLET_GUID,
             .description = "Ravenset with 16 bit image processing for 4 GigE Vision grayscale line scan cameras.",
             .category = "Ravenset:Line",
             .tags = "class=standard,family=legacy,type=quad,sensortype=line,color=gray,interface=gige,lag=1",
             .buildVersion = "3.0.2.2.20170412.022446",
             .key350 = 0,
             .keyB00 = 0},
    .hapFile = "Varnot.hap",
    .pixelSizes = kit::monoPixelSizes,
    .perDmaCode = 3,
    // Deep blue lines, the deeper the further down, under a white sensor line.
    .icon = {.frame = {16, 28, 56, 255},
             .lines = {{{112, 150, 214, 255}, {70, 104, 170, 255}, {38, 66, 124, 255}}},
             .sensor = {244, 246, 250, 255}},
};

using Tables = linescan::LineScanTables<identity, parameterRows>;
static_assert(linescan::entryCount(Tables::enumTables) == 15);

}  // namespace

}  // namespace velm::varnot

const velm::AppletDefinition& velm::appletDefinition() {
  return kit::libraryDefinition<linescan::Layer, varnot::Tables::library>();
}
