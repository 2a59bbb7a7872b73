#pragma once

// The parameter rows of the image-path families, written once for every
// applet: an applet places them in its own index order and gives what is its
// own (its tables, start values, region, write targets, a hook after a
// write). Each row keeps its value in the cache field of the usual name (see
// ImagePath.h).

#include <array>
#include <cstdint>

#include "applets/common/EnumTables.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/ImagePath.h"
#include "applets/common/ParameterRows.h"
#include "framework/AppletDefinition.h"

namespace velm::kit::rows {

// --- Identity and velmsdk5's own parameters ----------------------------------

// FG_TIMEOUT: velmsdk5's own parameter 600, with the port as DMA index.
template <typename Layer>
constexpr Parameter<Layer> timeout(std::uint32_t start) {
  return {.name = "FG_TIMEOUT",
          .accepts = {.min = timeoutMinimum, .max = timeoutMaximum},
          .start = start,
          .field = &Layer::Cache::timeout,
          .writesSdk = true};
}

template <typename Layer>
constexpr Parameter<Layer> appletVersion(FrameworkRevision revision) {
  return {.name = "FG_APPLET_VERSION", .constant = kit::appletVersion(revision)};
}
template <typename Layer>
constexpr Parameter<Layer> appletRevision(FrameworkRevision revision) {
  return {.name = "FG_APPLET_REVISION", .constant = kit::appletRevision(revision)};
}
template <typename Layer>
constexpr Parameter<Layer> appletId() {
  return {.name = "FG_APPLET_ID", .constant = kit::appletId};
}
// An applet may give the image file's name its own description.
template <typename Layer>
constexpr Parameter<Layer> hapFile(const char* description = nullptr) {
  return {.name = "FG_HAP_FILE", .kind = ValueKind::text, .description = description, .getText = &getHapFile<Layer>};
}
template <typename Layer>
constexpr Parameter<Layer> pixelDepth(std::uint32_t bits) {
  return {.name = "FG_PIXELDEPTH", .constant = bits};
}

// One of the ids that velmsdk5 answers itself, with the caller's DMA index
// and type.
template <typename Layer>
constexpr Parameter<Layer> answeredBySdk(const char* name) {
  return {.name = name, .answeredBySdk = true};
}

// --- Status of a port ----------------------------------------------------------

template <typename Layer>
constexpr Parameter<Layer> dmaStatus() {
  return {.name = "FG_DMASTATUS", .getUInt32 = &getDmaStatus<Layer>};
}
template <typename Layer>
constexpr Parameter<Layer> cameraStatus() {
  return {.name = "FG_CAMSTATUS", .getUInt32 = &getCameraStatus<Layer>};
}
template <typename Layer>
constexpr Parameter<Layer> camStatusExtended() {
  return {.name = "FG_CAMSTATUS_EXTENDED", .getUInt32 = &getCamStatusExtended<Layer>};
}
template <typename Layer>
constexpr Parameter<Layer> fillLevel() {
  return {.name = "FG_FILLLEVEL", .getUInt32 = &getFillLevel<Layer>};
}
// Read fresh from the port's overflow flag into the caller's memory; an
// applet may give it its own description.
template <typename Layer>
constexpr Parameter<Layer> overflow(const char* description = nullptr) {
  return {.name = "FG_OVERFLOW", .description = description, .reads = Family::BufferOverflow};
}

// --- Camera link and output format ---------------------------------------------

// FG_GBE_CAMTYPE: one of the applet's camera formats, written to the port's
// pixel format.
template <typename Layer>
constexpr Parameter<Layer> cameraType(EnumTable formats, std::uint32_t start) {
  return {.name = "FG_GBE_CAMTYPE",
          .accepts = {.entries = formats},
          .start = start,
          .field = &Layer::Cache::gbeCamType,
          .writes = Family::CamPixelFormat};
}

// FG_FORMAT and FG_BITALIGNMENT: one of the accepted values, stored; where an
// applet writes them, to its targets through its value map.
template <typename Layer>
constexpr Parameter<Layer> outputFormat(EnumTable formats, std::uint32_t start, WriteTargets writes = {},
                                        Handler<UInt32Map> map = {}) {
  return {.name = "FG_FORMAT",
          .accepts = {.entries = formats},
          .start = start,
          .field = &Layer::Cache::format,
          .writes = writes,
          .map = map};
}
template <typename Layer>
constexpr Parameter<Layer> bitAlignment(EnumTable alignments, std::uint32_t start, WriteTargets writes = {},
                                        Handler<UInt32Map> map = {}) {
  return {.name = "FG_BITALIGNMENT",
          .accepts = {.entries = alignments},
          .start = start,
          .field = &Layer::Cache::bitAlignment,
          .writes = writes,
          .map = map};
}

// --- Region of interest --------------------------------------------------------

// Each side of the region within its edge and minimum, width and x offset in
// steps; the other side's bound comes from the applet's region rules
// (regionLimitRules). The value goes to the side's targets in order, then
// `afterWrite` runs (a hook of the applet's own, such as a pattern that
// follows the offsets).
template <typename Layer>
constexpr Parameter<Layer> regionWidth(const RegionGeometry& region, std::uint32_t start, WriteTargets writes,
                                       Handler<typename Parameter<Layer>::SetUInt32> afterWrite = {}) {
  return {.name = "FG_WIDTH",
          .accepts = {.min = region.widthMinimum,
                      .max = static_cast<std::uint32_t>(region.widthEdge),
                      .step = region.horizontalStep},
          .start = start,
          .field = &Layer::Cache::width,
          .writes = writes,
          .setUInt32 = afterWrite};
}
template <typename Layer>
constexpr Parameter<Layer> regionHeight(const RegionGeometry& region, std::uint32_t start, WriteTargets writes,
                                        Handler<typename Parameter<Layer>::SetUInt32> afterWrite = {}) {
  return {.name = "FG_HEIGHT",
          .accepts = {.min = region.heightMinimum, .max = static_cast<std::uint32_t>(region.heightEdge)},
          .start = start,
          .field = &Layer::Cache::height,
          .writes = writes,
          .setUInt32 = afterWrite};
}
template <typename Layer>
constexpr Parameter<Layer> regionXOffset(const RegionGeometry& region, std::uint32_t start, WriteTargets writes,
                                         Handler<typename Parameter<Layer>::SetUInt32> afterWrite = {}) {
  return {.name = "FG_XOFFSET",
          .accepts = {.max = static_cast<std::uint32_t>(region.xOffsetEdge), .step = region.horizontalStep},
          .start = start,
          .field = &Layer::Cache::xOffset,
          .writes = writes,
          .setUInt32 = afterWrite};
}
template <typename Layer>
constexpr Parameter<Layer> regionYOffset(const RegionGeometry& region, std::uint32_t start, WriteTargets writes,
                                         Handler<typename Parameter<Layer>::SetUInt32> afterWrite = {}) {
  return {.name = "FG_YOFFSET",
          .accepts = {.max = static_cast<std::uint32_t>(region.yOffsetEdge)},
          .start = start,
          .field = &Layer::Cache::yOffset,
          .writes = writes,
          .setUInt32 = afterWrite};
}

// --- Camera simulator ----------------------------------------------------------

// The simulator's parameters with the start values every applet gives them:
// camera input, running, 1024 x 1024 pixels with a gap of 4, 40 MHz over 25
// clock counts, no roll. Its lines are bytes of the camera format (the
// applet's pixel sizes), its frequency and accuracy bound each other
// (simulatorLimitRules).
template <typename Layer>
constexpr Parameter<Layer> simulatorEnable(EnumTable sources) {
  return {.name = "FG_GEN_ENABLE",
          .accepts = {.entries = sources},
          .start = 0,
          .field = &Layer::Cache::generatorEnable,
          .writesRegister = RegisterFamily::CamGenEnable};
}
template <typename Layer>
constexpr Parameter<Layer> simulatorStart(EnumTable onOff) {
  return {.name = "FG_GEN_START",
          .accepts = {.entries = onOff},
          .start = 1,
          .field = &Layer::Cache::generatorStart,
          .writesRegister = RegisterFamily::CamGenStart};
}
template <typename Layer>
constexpr Parameter<Layer> simulatorWidth() {
  return {.name = "FG_GEN_WIDTH",
          .accepts = {.max = simulatorLineMaximum},
          .start = 1024,
          .field = &Layer::Cache::generatorWidth,
          .setUInt32 = &applySimulatorLine<Layer>};
}
template <typename Layer>
constexpr Parameter<Layer> simulatorHeight() {
  return {.name = "FG_GEN_HEIGHT",
          .accepts = {.max = simulatorLineMaximum},
          .start = 1024,
          .field = &Layer::Cache::generatorHeight,
          .writesRegister = RegisterFamily::CamGenHeight,
          .map = lineCountRegister};
}
template <typename Layer>
constexpr Parameter<Layer> simulatorLineGap() {
  return {.name = "FG_GEN_LINE_GAP",
          .accepts = {.max = simulatorLineMaximum},
          .start = 4,
          .field = &Layer::Cache::generatorLineGap,
          .setUInt32 = &applySimulatorLine<Layer>};
}
// In MHz.
template <typename Layer>
constexpr Parameter<Layer> simulatorFrequency() {
  return {.name = "FG_GEN_FREQ",
          .kind = ValueKind::real,
          .accepts = {.maxReal = simulatorTopFrequency, .finite = true},
          .startReal = 40.0,
          .realField = &Layer::Cache::generatorFrequency,
          .setReal = &applySimulatorCounts<Layer, double>,
          .fromFile = &simulatorFrequencyFromFile<Layer>};
}
template <typename Layer>
constexpr Parameter<Layer> simulatorAccuracy() {
  return {.name = "FG_GEN_ACCURACY",
          .accepts = {.max = simulatorCountMaximum},
          .start = 25,
          .field = &Layer::Cache::generatorAccuracy,
          .setUInt32 = &applySimulatorCounts<Layer, std::uint32_t>};
}
template <typename Layer>
constexpr Parameter<Layer> simulatorRoll() {
  return {.name = "FG_GEN_ROLL",
          .accepts = {.max = simulatorRollMaximum},
          .start = 0,
          .field = &Layer::Cache::generatorRoll,
          .writesRegister = RegisterFamily::CamGenRoll};
}
template <typename Layer>
constexpr Parameter<Layer> simulatorActive() {
  return {.name = "FG_GEN_ACTIVE", .getUInt32 = &getSimulatorActive<Layer>};
}
template <typename Layer>
constexpr Parameter<Layer> simulatorPassive() {
  return {.name = "FG_GEN_PASSIVE", .getUInt32 = &getSimulatorPassive<Layer>};
}
template <typename Layer>
constexpr Parameter<Layer> simulatorLineWidth() {
  return {.name = "FG_GEN_LINE_WIDTH", .getUInt32 = &getSimulatorLineWidth<Layer>};
}

// --- Groups in the index order of every four-port applet ------------------------

// The timeout, the version constants, the image file, the status of the
// port and the ids velmsdk5 answers.
template <typename Layer>
constexpr std::array<Parameter<Layer>, 15> identityAndStatus(FrameworkRevision revision, std::uint32_t timeoutStart) {
  return {timeout<Layer>(timeoutStart),
          appletVersion<Layer>(revision),
          appletRevision<Layer>(revision),
          appletId<Layer>(),
          hapFile<Layer>(),
          dmaStatus<Layer>(),
          cameraStatus<Layer>(),
          camStatusExtended<Layer>(),
          answeredBySdk<Layer>("FG_TRANSFER_LEN"),
          answeredBySdk<Layer>("FG_NR_OF_PROCESSES"),
          answeredBySdk<Layer>("FG_NR_OF_DMAS"),
          answeredBySdk<Layer>("FG_NR_OF_CAMS"),
          answeredBySdk<Layer>("FG_DMA_PORT"),
          answeredBySdk<Layer>("FG_CAM_PORT"),
          answeredBySdk<Layer>("FG_APC_STOP_TIMEOUT")};
}

// The camera simulator: what is set, then the three values read back.
template <typename Layer>
constexpr std::array<Parameter<Layer>, 11> cameraSimulator(EnumTable sources, EnumTable onOff) {
  return {simulatorEnable<Layer>(sources), simulatorStart<Layer>(onOff), simulatorWidth<Layer>(),
          simulatorHeight<Layer>(),        simulatorLineGap<Layer>(),    simulatorFrequency<Layer>(),
          simulatorAccuracy<Layer>(),      simulatorRoll<Layer>(),       simulatorActive<Layer>(),
          simulatorPassive<Layer>(),       simulatorLineWidth<Layer>()};
}

// --- Noise filter --------------------------------------------------------------

// FG_MEDIAN: on or off, starting off; the off flag goes to every box of the
// filter in order (one box, or red, green and blue).
template <typename Layer>
constexpr Parameter<Layer> median(EnumTable onOff, WriteTargets boxes) {
  return {.name = "FG_MEDIAN",
          .accepts = {.entries = onOff},
          .start = 0,
          .field = &Layer::Cache::median,
          .writes = boxes,
          .map = medianOffFlag};
}

}  // namespace velm::kit::rows
