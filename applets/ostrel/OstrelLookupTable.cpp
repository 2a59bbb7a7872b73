// Lookup table and processing curve of an Ostrel port: one gray table of 256
// entries, filled by the processing curve or a custom LUT file, written
// entry by entry or in ranges, saved to a LUT file.

#include <cstdint>
#include <string>

#include "applets/common/LookupTable.h"
#include "applets/common/PortSetter.h"
#include "applets/ostrel/OstrelOperations.h"
#include "applets/ostrel/OstrelParameters.h"
#include "framework/ErrorStatus.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::ostrel {

namespace {

constexpr kit::LutGeometry lutGeometry = kit::grayLut8;
// Fails the build if the 8-bit gray geometry's entry count differs from lutEntryCount.
static_assert(lutGeometry.entryCount() == lutEntryCount);

// The nodes whose access follows FG_LUT_TYPE, in the order they are switched.
constexpr kit::LutAccessRule lutAccessRules[] = {
    {.parameterId = fgId("FG_LUT_CUSTOM_FILE"), .writableWithType = kit::lutTypeCustom},
    {.parameterId = fgId("FG_PROCESSING_GAIN"), .writableWithType = kit::lutTypeProcessing},
    {.parameterId = fgId("FG_PROCESSING_GAMMA"), .writableWithType = kit::lutTypeProcessing},
    {.parameterId = fgId("FG_PROCESSING_OFFSET"), .writableWithType = kit::lutTypeProcessing},
    {.parameterId = fgId("FG_PROCESSING_INVERT"), .writableWithType = kit::lutTypeProcessing},
};

kit::LutTables lutTablesOf(PortParameterCache& cache) { return kit::lutTables(lutGeometry, cache.lut); }

kit::LutCurveSettings curveOf(const PortParameterCache& cache) {
  return {.offset = cache.processingOffset,
          .gain = cache.processingGain,
          .gamma = cache.processingGamma,
          .invert = static_cast<std::int32_t>(cache.processingInvert)};
}

// Writes to the port's LUT content design parameter, answering the status.
kit::LutContentWriter lutContentWriter(Layer& layer, std::int32_t port) {
  // The first argument is ignored, and the port is passed both as the design index and as the DMA
  // index. Unlike the writes of the entry and range setters, this write passes false as its last
  // argument.
  return [&layer, port](std::uint32_t, const void* value, std::int32_t valueType) {
    return layer.hardware().write(kit::Family::LutContent, port, value, static_cast<std::uint32_t>(port), valueType,
                                  false);
  };
}

// The entry is checked against the geometry, stored in the first cached table (index 0), then
// written to the hardware as one table entry. A LUT write updates no dependent limits.
void setLutEntry(Layer& layer, std::int32_t port, const TableParameterEntry* entry, bool throwOnError) {
  const kit::LutTables tables = lutTablesOf(layer.cache(port));
  kit::runSetter(
      kit::checkLutEntryToSet(tables.geometry, entry), throwOnError,
      [&] { return kit::storeLutEntry(tables, 0, *entry); },
      [&] {
        layer.hardware().write(kit::Family::LutContent, port, entry, static_cast<std::uint32_t>(port),
                               PARAM_TYPE_TABLE_ENTRY, true);
      },
      kit::noLimitUpdate);
}

// The caller's descriptor goes to the hardware unchanged, as a partial table.
void setLutRange(Layer& layer, std::int32_t port, const TableParameterValue* range, bool throwOnError) {
  const kit::LutTables tables = lutTablesOf(layer.cache(port));
  // Follows the same order as setLutEntry, with the range check, the range store and
  // PARAM_TYPE_TABLE as the type of the write.
  kit::runSetter(
      kit::checkLutRangeToSet(tables.geometry, range), throwOnError, [&] { return kit::storeLutRange(tables, *range); },
      [&] {
        layer.hardware().write(kit::Family::LutContent, port, range, static_cast<std::uint32_t>(port),
                               PARAM_TYPE_TABLE, true);
      },
      kit::noLimitUpdate);
}

}  // namespace

void applyProcessingLut(Layer& layer, std::int32_t port) {
  PortParameterCache& c = layer.cache(port);
  // The cached LUT type goes to the kit with the curve, so the kit decides whether to compute and
  // write. Any refusal it reports is thrown.
  throwIfRefused(kit::applyProcessingLut(lutTablesOf(c), static_cast<std::int32_t>(c.lutType), curveOf(c),
                                         lutContentWriter(layer, port)));
}

void loadLutCustomFile(Layer& layer, std::int32_t port) {
  PortParameterCache& c = layer.cache(port);
  // Reads the file named in the cache and writes its table under the same type condition, and
  // failures are thrown.
  throwIfRefused(kit::loadCustomLutFile(lutTablesOf(c), static_cast<std::int32_t>(c.lutType), c.lutCustomFile,
                                        lutContentWriter(layer, port)));
}

void saveLutFile(Layer& layer, std::int32_t port) {
  PortParameterCache& c = layer.cache(port);
  // Saves the cached table under the cached save file name, and no writer is passed, so the
  // hardware is not touched.
  throwIfRefused(kit::saveLutFile(lutTablesOf(c), c.lutSaveFile));
}

void applyLutType(Layer& layer, std::int32_t port) {
  // Custom loads the file, and every other type, including an unknown one, computes the processing
  // curve.
  if (layer.cache(port).lutType == kit::lutTypeCustom) {
    loadLutCustomFile(layer, port);
  } else {
    applyProcessingLut(layer, port);
  }
}

void lutAccessFollowsType(Layer& layer, std::int32_t port) {
  // Switches the five nodes of lutAccessRules by the type now in the cache, so a new type shows
  // only after it is stored.
  kit::applyLutAccessRules(layer.nodes(), port, lutAccessRules, static_cast<std::int32_t>(layer.cache(port).lutType));
}

void setLutValue(Layer& layer, std::int32_t port, const void* value, std::int32_t type, bool throwOnError) {
  // Every type other than PARAM_TYPE_TABLE reads value as a single entry, so the type must match
  // the pointer that is passed.
  if (type == PARAM_TYPE_TABLE) {
    setLutRange(layer, port, static_cast<const TableParameterValue*>(value), throwOnError);
  } else {
    setLutEntry(layer, port, static_cast<const TableParameterEntry*>(value), throwOnError);
  }
}

void getLutValue(Layer& layer, std::int32_t port, void* out, std::int32_t type) {
  const kit::LutTables tables = lutTablesOf(layer.cache(port));
  // Gets mirror sets: PARAM_TYPE_TABLE fills a range descriptor, and anything else fills one entry
  // from the first table.
  if (type == PARAM_TYPE_TABLE) {
    throwIfRefused(kit::getLutValueTable(tables, static_cast<TableParameterValue*>(out)));
  } else {
    throwIfRefused(kit::getLutValue(tables, 0, static_cast<TableParameterEntry*>(out)));
  }
}

void getLutCustomFile(Layer& layer, std::int32_t port, char* out) {
  // Copies the cached name into out, and a refusal from the copy is thrown.
  throwIfRefused(kit::copyLutFileName(layer.cache(port).lutCustomFile, out));
}

void getLutSaveFile(Layer& layer, std::int32_t port, char* out) {
  throwIfRefused(kit::copyLutFileName(layer.cache(port).lutSaveFile, out));
}

}  // namespace velm::ostrel
