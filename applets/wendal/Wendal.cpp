// Wendal: four colour line-scan cameras, 24-bit colour output. The line-scan
// layer's rows with Wendal's camera formats (the simulator's lines count
// pixels in each) and output format in place of the layer's gray ones, and
// Wendal's identity.

#include <array>

#include "applets/common/ImagePathEnums.h"
#include "applets/common/ImagePathRows.h"
#include "applets/family/linescan/LineScanApplet.h"

namespace velm::wendal {

namespace {

using linescan::Layer;

constexpr std::array ownRows = kit::catalogued<Layer>(
    {
        kit::rows::cameraType<Layer>(kit::rgbCameraFormats, 0),
        kit::rows::outputFormat<Layer>(kit::color24OutputFormat, 2),
    },
    linescan::limits::rules);

constexpr auto parameterRows = kit::replacedById(linescan::parameterRows, ownRows);

constexpr linescan::Identity identity{
    .info = {.name = "Wendal",
             .guid = VELM_APPLET_GUID,
             .description = "Ravenset with 8 bit image processing (per color component) for 4 GigE Vision RGB line "
                            "scan cameras.",
             .category = "Ravenset:Line",
             .tags = "class=standard,family=legacy,type=quad,sensortype=line,color=rgb,interface=gige,lag=1",
             .buildVersion = "3.0.2.2.20170412.022634",
             .key350 = 1,
             .keyB00 = 0},
    .hapFile = "Wendal.hap",
    .pixelSizes = kit::rgbPixelSizes,
    .perDmaCode = 8,
    // Red, green and blue lines under a white sensor line.
    .icon = {.frame = {24, 24, 28, 255},
             .lines = {{{222, 64, 56, 255}, {68, 182, 84, 255}, {60, 110, 224, 255}}},
             .sensor = {250, 250, 250, 255}},
};

using Tables = linescan::LineScanTables<identity, parameterRows>;
static_assert(linescan::entryCount(Tables::enumTables) == 11);

}  // namespace

}  // namespace velm::wendal

const velm::AppletDefinition& velm::appletDefinition() {
  return kit::libraryDefinition<linescan::Layer, wendal::Tables::library>();
}
