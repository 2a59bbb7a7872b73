// The id table of Ostrel's set and get dispatchers, ascending by id. A row
// names the setter (or none: read-only) and what answers a get: the cached
// field, a constant, a getter, or velmsdk5 itself.

#include "applets/common/ParameterDispatch.h"
#include "applets/ostrel/OstrelHardware.h"
#include "applets/ostrel/OstrelParameters.h"
#include "velm/parameter_values.h"

namespace velm::ostrel {

namespace {

using L = HardwareLayer;
using C = PortParameterCache;
using Row = kit::DispatchRow<HardwareLayer>;

constexpr Row rows[] = {
    {.id = fgId("FG_WIDTH"), .setUInt32 = &L::setWidth, .cachedUInt32 = &C::width},
    {.id = fgId("FG_HEIGHT"), .setUInt32 = &L::setHeight, .cachedUInt32 = &C::height},
    {.id = fgId("FG_XOFFSET"), .setUInt32 = &L::setXOffset, .cachedUInt32 = &C::xOffset},
    {.id = fgId("FG_YOFFSET"), .setUInt32 = &L::setYOffset, .cachedUInt32 = &C::yOffset},
    {.id = fgId("FG_TIMEOUT"), .setUInt32 = &L::setTimeout, .cachedUInt32 = &C::timeout},
    {.id = fgId("FG_APC_STOP_TIMEOUT"), .answeredBySdk = true},
    {.id = fgId("FG_FORMAT"), .setUInt32 = &L::setFormat, .cachedUInt32 = &C::format},
    {.id = fgId("FG_CAMSTATUS"), .getUInt32 = &L::getCameraStatus},
    {.id = fgId("FG_CAMSTATUS_EXTENDED"), .getUInt32 = &L::getCamStatusExtended},
    {.id = fgId("FG_NR_OF_DMAS"), .answeredBySdk = true},
    {.id = fgId("FG_NR_OF_CAMS"), .answeredBySdk = true},
    {.id = fgId("FG_NR_OF_PROCESSES"), .answeredBySdk = true},
    {.id = fgId("FG_DMA_PORT"), .answeredBySdk = true},
    {.id = fgId("FG_CAM_PORT"), .answeredBySdk = true},
    {.id = fgId("FG_PIXELDEPTH"), .constantUInt32 = 8},
    {.id = fgId("FG_BITALIGNMENT"), .setUInt32 = &L::setBitAlignment, .cachedUInt32 = &C::bitAlignment},
    {.id = fgId("FG_TRANSFER_LEN"), .answeredBySdk = true},
    {.id = fgId("FG_GBE_CAMTYPE"), .setUInt32 = &L::setGbeCamType, .cachedUInt32 = &C::gbeCamType},
    {.id = fgId("FG_MEDIAN"), .setUInt32 = &L::setMedian, .cachedUInt32 = &C::median},
    {.id = fgId("FG_APPLET_ID"), .constantUInt32 = 0},
    {.id = fgId("FG_APPLET_VERSION"), .constantUInt32 = 3},
    {.id = fgId("FG_APPLET_REVISION"), .constantUInt32 = 0},
    {.id = fgId("FG_HAP_FILE"), .getText = &L::getHapFile},
    {.id = PARAM_ID_DESCRIPTION, .getText = &L::describeParameter},
    {.id = fgId("FG_GEN_ENABLE"), .setUInt32 = &L::setGeneratorEnable, .cachedUInt32 = &C::generatorEnable},
    {.id = fgId("FG_GEN_PASSIVE"), .getUInt32 = &L::getGeneratorPassive},
    {.id = fgId("FG_GEN_ACTIVE"), .getUInt32 = &L::getGeneratorActive},
    {.id = fgId("FG_GEN_WIDTH"), .setUInt32 = &L::setGeneratorWidth, .cachedUInt32 = &C::generatorWidth},
    {.id = fgId("FG_GEN_LINE_WIDTH"), .getUInt32 = &L::getGeneratorLineWidth},
    {.id = fgId("FG_GEN_HEIGHT"), .setUInt32 = &L::setGeneratorHeight, .cachedUInt32 = &C::generatorHeight},
    {.id = fgId("FG_GEN_LINE_GAP"), .setUInt32 = &L::setGeneratorLineGap, .cachedUInt32 = &C::generatorLineGap},
    {.id = fgId("FG_GEN_FREQ"), .setDouble = &L::setGeneratorFrequency, .cachedDouble = &C::generatorFrequency},
    {.id = fgId("FG_GEN_ACCURACY"), .setUInt32 = &L::setGeneratorAccuracy, .cachedUInt32 = &C::generatorAccuracy},
    {.id = fgId("FG_GEN_ROLL"), .setUInt32 = &L::setGeneratorRoll, .cachedUInt32 = &C::generatorRoll},
    {.id = fgId("FG_GEN_START"), .setUInt32 = &L::setGeneratorStart, .cachedUInt32 = &C::generatorStart},
    {.id = fgId("FG_LUT_TYPE"), .setUInt32 = &L::setLutType, .cachedUInt32 = &C::lutType},
    {.id = fgId("FG_LUT_SAVE_FILE"), .setText = &L::setLutSaveFile, .getText = &L::getLutSaveFile},
    {.id = fgId("FG_LUT_CUSTOM_FILE"), .setText = &L::setLutCustomFile, .getText = &L::getLutCustomFile},
    {.id = fgId("FG_LUT_VALUE"), .setRaw = &L::setLutValueOfType, .getRaw = &L::getLutValueOfType},
    {.id = fgId("FG_PROCESSING_GAIN"), .setDouble = &L::setProcessingGain, .cachedDouble = &C::processingGain},
    {.id = fgId("FG_PROCESSING_GAMMA"), .setDouble = &L::setProcessingGamma, .cachedDouble = &C::processingGamma},
    {.id = fgId("FG_PROCESSING_OFFSET"), .setDouble = &L::setProcessingOffset, .cachedDouble = &C::processingOffset},
    {.id = fgId("FG_PROCESSING_INVERT"), .setUInt32 = &L::setProcessingInvert, .cachedUInt32 = &C::processingInvert},
    // LUT_IMPLEMENTATION_FULL_LUT; 8 bits in and out.
    {.id = fgId("FG_LUT_IMPLEMENTATION_TYPE"), .constantUInt32 = 0},
    {.id = fgId("FG_LUT_IN_BITS"), .constantUInt32 = 8},
    {.id = fgId("FG_LUT_OUT_BITS"), .constantUInt32 = 8},
};

static_assert(kit::isWellFormedDispatchTable<HardwareLayer>(rows));

}  // namespace

std::span<const kit::DispatchRow<HardwareLayer>> dispatchTable() {
  return rows;
}

}  // namespace velm::ostrel
