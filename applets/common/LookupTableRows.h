#pragma once

// The parameter rows of the lookup table and its processing curve, written
// once for every applet that has one: an applet places them in its own index
// order with its LutDescription (the same object its AppletData names as
// `lut`) and the enumeration tables below. The values are kept in the port's
// LutCache, which the applet's cache has as a base. The processing values and
// the custom file take effect through the LUT type in force; every set of the
// type applies it again, also an unchanged one.

#include <cstdint>
#include <string>

#include "applets/common/EnumTables.h"
#include "applets/common/LookupTable.h"
#include "applets/common/ParameterRows.h"
#include "framework/ErrorStatus.h"
#include "velm/ParameterNode.h"

namespace velm::kit {

// The lookup-table operations' view of a layer's port.
template <typename Layer>
LutPort lutPort(Layer& layer, std::int32_t port) {
  auto& cache = layer.cache(port);
  const LutDescription& description = *layer.data().lut;
  return {.tables = lutTablesOf(description.geometry, cache.lut),
          .settings = cache,
          .design = layer.hardware(),
          .nodes = layer.nodes(),
          .description = description,
          .port = port,
          .fileReads = layer.lutFileReads()};
}

namespace detail {

// The row operations, over the port's stored values (the set path has
// stored the new one).
template <typename Layer, typename Value, void (*Operation)(const LutPort&)>
void onLutPort(Layer& layer, std::int32_t port, SetArgument<Value>, SetArgument<Value>, WriteSequence&) {
  Operation(lutPort(layer, port));
}
// A processing value stored: the curve fills the tables anew while the type
// is processing.
template <typename Layer, typename Value>
void applyProcessingLutOf(Layer& layer, std::int32_t port, Value, Value, WriteSequence&) {
  const LutPort p = lutPort(layer, port);
  throwIfRefused(applyProcessingLut(p.tables, static_cast<std::int32_t>(p.settings.lutType), curveOf(p.settings),
                                    contentWriter(p)));
}
template <typename Layer, void (*Operation)(const LutPort&)>
void afterLutSet(Layer& layer, std::int32_t port) {
  Operation(lutPort(layer, port));
}
template <typename Layer, void (*Operation)(const LutPort&, char*)>
void getTextFromLutPort(Layer& layer, std::int32_t port, char* out) {
  Operation(lutPort(layer, port), out);
}
template <typename Layer>
std::int32_t customFileLoadRefusalOf(Layer& layer, std::int32_t port, const typename Layer::Cache& beforeLoad) {
  return customFileLoadRefusal(lutPort(layer, port), beforeLoad.lutType);
}
template <typename Layer, std::uint32_t Channel>
void setLutValueOf(Layer& layer, std::int32_t port, const void* value, std::int32_t type, WriteSequence&) {
  setLutValue(lutPort(layer, port), Channel, value, type);
}
template <typename Layer, std::uint32_t Channel>
void getLutValueOf(Layer& layer, std::int32_t port, void* out, std::int32_t type) {
  getLutValue(lutPort(layer, port), Channel, out, type);
}

}  // namespace detail

// FG_LUT_TYPE: the processing curve or the user's file.
inline constexpr EnumEntry lutTypes[] = {
    {.displayName = "Processor", .value = 3, .symbolName = "LUT_TYPE_PROCESSING"},
    {.displayName = "User file", .value = 0, .symbolName = "LUT_TYPE_CUSTOM"},
};

// FG_LUT_IMPLEMENTATION_TYPE.
inline constexpr EnumEntry lutImplementations[] = {
    {.displayName = "Full LUT", .value = 0, .symbolName = "LUT_IMPLEMENTATION_FULL_LUT"},
    {.displayName = "KneeLUT", .value = 1, .symbolName = "LUT_IMPLEMENTATION_KNEELUT"},
};

namespace rows {

template <typename Layer>
constexpr Parameter<Layer> lutType(EnumTable types, std::uint32_t start) {
  return {.name = "FG_LUT_TYPE",
          .accepts = {.entries = types},
          .start = start,
          .field = &Layer::Cache::lutType,
          .setUInt32 = &detail::onLutPort<Layer, std::uint32_t, &applyLutType>,
          .succeeded = &detail::afterLutSet<Layer, &lutAccessFollowsType>};
}
// A full table in every applet; the node shows the other implementation.
template <typename Layer>
constexpr Parameter<Layer> lutImplementationType(EnumTable implementations) {
  return {.name = "FG_LUT_IMPLEMENTATION_TYPE", .accepts = {.entries = implementations}, .constant = 0};
}
template <typename Layer>
constexpr Parameter<Layer> lutInBits(const LutDescription& lut) {
  return {.name = "FG_LUT_IN_BITS", .constant = lut.geometry.inBits};
}
template <typename Layer>
constexpr Parameter<Layer> lutOutBits(const LutDescription& lut) {
  return {.name = "FG_LUT_OUT_BITS", .constant = lut.geometry.outBits};
}
// The entries of channel `channel` (FG_LUT_VALUE, or one colour's).
template <typename Layer>
constexpr Parameter<Layer> lutValue(const LutDescription& lut, std::uint32_t channel) {
  using Row = Parameter<Layer>;
  constexpr Handler<typename Row::SetTable> setters[] = {
      &detail::setLutValueOf<Layer, 0>, &detail::setLutValueOf<Layer, 1>, &detail::setLutValueOf<Layer, 2>};
  constexpr Handler<typename Row::GetTable> getters[] = {
      &detail::getLutValueOf<Layer, 0>, &detail::getLutValueOf<Layer, 1>, &detail::getLutValueOf<Layer, 2>};
  if (channel >= lut.geometry.channelCount) {
    // Reached only while a table is compiled: it fails to compile.
    throw "a channel the lookup table lacks";
  }
  return {.name = lut.valueNames[channel],
          .kind = ValueKind::table,
          .setTable = setters[channel],
          .getTable = getters[channel]};
}
// Loaded while the type is custom; configuration files keep the name. A
// load keeps it only where the type it leaves can load it, as a set would.
template <typename Layer>
constexpr Parameter<Layer> lutCustomFile() {
  return {.name = "FG_LUT_CUSTOM_FILE",
          .kind = ValueKind::text,
          .accepts = {.text = checkSavedLutFileName},
          .textField = &Layer::Cache::lutCustomFile,
          .setText = &detail::onLutPort<Layer, std::string, &loadLutCustomFile>,
          .getText = &detail::getTextFromLutPort<Layer, &getLutCustomFile>,
          .loadRefusal = &detail::customFileLoadRefusalOf<Layer>};
}
// Each set writes the tables to the file; an empty name writes nothing.
template <typename Layer>
constexpr Parameter<Layer> lutSaveFile() {
  return {.name = "FG_LUT_SAVE_FILE",
          .kind = ValueKind::text,
          .accepts = {.text = checkLutFileName},
          .textField = &Layer::Cache::lutSaveFile,
          .setText = &detail::onLutPort<Layer, std::string, &saveLutFile>,
          .getText = &detail::getTextFromLutPort<Layer, &getLutSaveFile>};
}
// The processing values; bounds included. They reach an integer conversion
// through the curve, so a NaN or an infinity is refused (FGE_OUT_OF_RANGE).
// The gain reaches the applet's maximum.
template <typename Layer>
constexpr Parameter<Layer> processingOffset() {
  return {.name = "FG_PROCESSING_OFFSET",
          .kind = ValueKind::real,
          .accepts = {.minReal = -1.0, .maxReal = 1.0, .finite = true},
          .startReal = 0.0,
          .realField = &Layer::Cache::processingOffset,
          .setReal = &detail::applyProcessingLutOf<Layer, double>};
}
template <typename Layer>
constexpr Parameter<Layer> processingGain(const LutDescription& lut) {
  return {.name = "FG_PROCESSING_GAIN",
          .kind = ValueKind::real,
          .accepts = {.minReal = 0.0, .maxReal = lut.gainMaximum, .finite = true},
          .startReal = 1.0,
          .realField = &Layer::Cache::processingGain,
          .setReal = &detail::applyProcessingLutOf<Layer, double>};
}
template <typename Layer>
constexpr Parameter<Layer> processingGamma() {
  return {.name = "FG_PROCESSING_GAMMA",
          .kind = ValueKind::real,
          .accepts = {.minReal = -1000.0, .maxReal = 1000.0, .finite = true},
          .startReal = 1.0,
          .realField = &Layer::Cache::processingGamma,
          .setReal = &detail::applyProcessingLutOf<Layer, double>};
}
template <typename Layer>
constexpr Parameter<Layer> processingInvert(EnumTable onOff) {
  return {.name = "FG_PROCESSING_INVERT",
          .accepts = {.entries = onOff},
          .start = 0,
          .field = &Layer::Cache::processingInvert,
          .setUInt32 = &detail::applyProcessingLutOf<Layer, std::uint32_t>};
}

}  // namespace rows

}  // namespace velm::kit
