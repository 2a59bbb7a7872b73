// Umbrel: four gray line-scan cameras, 8-bit gray output. The line-scan
// layer's rows as they stand, with Umbrel's identity.

#include "applets/family/linescan/LineScanApplet.h"

namespace velm::umbrel {

namespace {

constexpr linescan::Identity identity{
    .info = {.name = "Umbrel",
             .guid = VELM_APPLET_GUID,
             .description = "Ravenset with 8 bit image processing for 4 GigE Vision grayscale line scan cameras.",
             .category = "Ravenset:Line",
             .tags = "class=standard,family=legacy,type=quad,sensortype=line,color=gray,interface=gige,lag=1",
             .buildVersion = "3.0.2.2.20170412.022540",
             .key350 = 0,
             .keyB00 = 0},
    .hapFile = "Umbrel.hap",
    .pixelSizes = kit::monoPixelSizes,
    .perDmaCode = 2,
    // Slate lines in three grays under an amber sensor line.
    .icon = {.frame = {40, 44, 52, 255},
             .lines = {{{200, 204, 210, 255}, {150, 156, 164, 255}, {104, 110, 120, 255}}},
             .sensor = {240, 176, 48, 255}},
};

using Tables = linescan::LineScanTables<identity, linescan::parameterRows>;
static_assert(linescan::entryCount(Tables::enumTables) == 15);

}  // namespace

}  // namespace velm::umbrel

const velm::AppletDefinition& velm::appletDefinition() {
  return kit::libraryDefinition<linescan::Layer, umbrel::Tables::library>();
}
