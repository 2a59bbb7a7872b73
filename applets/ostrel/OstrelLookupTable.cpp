// Noise filter, lookup table and processing curve of an Ostrel port: one gray
// table of 256 entries, filled by the processing curve or a custom LUT file,
// written entry by entry or in ranges, saved to a LUT file.

#include <cstdint>
#include <string>

#include "applets/common/EnumTables.h"
#include "applets/common/LookupTable.h"
#include "applets/common/PortSetter.h"
#include "applets/ostrel/OstrelEnums.h"
#include "applets/ostrel/OstrelHardware.h"
#include "applets/ostrel/OstrelParameters.h"
#include "framework/ErrorStatus.h"
#include "framework/FgKelWrapperImplBase.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::ostrel {

namespace {

using kit::firstRefusal;

constexpr kit::LutGeometry lutGeometry = kit::grayLut8;
static_assert(lutGeometry.entryCount() == lutEntryCount);

// Accepted processing values; bounds included, and a NaN, which no bound
// refuses, gives a curve of zeros.
constexpr double processingOffsetMinimum = -1.0;
constexpr double processingOffsetMaximum = 1.0;
constexpr double processingGainMinimum = 0.0;
constexpr double processingGainMaximum = 256.0;
constexpr double processingGammaMinimum = -1000.0;
constexpr double processingGammaMaximum = 1000.0;

// The nodes whose access follows FG_LUT_TYPE, in the order they are switched.
constexpr kit::LutAccessRule lutAccessRules[] = {
    {.parameterId = fgId("FG_LUT_CUSTOM_FILE"), .writableWithType = kit::lutTypeCustom},
    {.parameterId = fgId("FG_PROCESSING_GAIN"), .writableWithType = kit::lutTypeProcessing},
    {.parameterId = fgId("FG_PROCESSING_GAMMA"), .writableWithType = kit::lutTypeProcessing},
    {.parameterId = fgId("FG_PROCESSING_OFFSET"), .writableWithType = kit::lutTypeProcessing},
    {.parameterId = fgId("FG_PROCESSING_INVERT"), .writableWithType = kit::lutTypeProcessing},
};

bool inTable(kit::EnumTable table, std::uint32_t value) {
  return kit::enumTableHasValue(table, static_cast<std::int32_t>(value));
}

std::int32_t refusalOutside(double value, double minimum, double maximum) {
  return firstRefusal({{!(value < minimum) && !(value > maximum)}});
}

void throwIfFailed(std::int32_t status) {
  if (status != FGE_OK) {
    throwError(status);
  }
}

kit::LutTables lutTablesOf(PortParameterCache& cache) { return kit::lutTables(lutGeometry, cache.lut); }

kit::LutCurveSettings curveOf(const PortParameterCache& cache) {
  return {.offset = cache.processingOffset,
          .gain = cache.processingGain,
          .gamma = cache.processingGamma,
          .invert = static_cast<std::int32_t>(cache.processingInvert)};
}

}  // namespace

kit::LutContentWriter HardwareLayer::lutContentWriter(std::int32_t port) {
  return [this, port](std::uint32_t, const void* value, std::int32_t valueType) {
    return design.write(kit::Family::LutContent, port, value, static_cast<std::uint32_t>(port), valueType, false);
  };
}

void HardwareLayer::applyProcessingLut(std::int32_t port) {
  Cache& c = cache(port);
  throwIfFailed(kit::applyProcessingLut(lutTablesOf(c), static_cast<std::int32_t>(c.lutType), curveOf(c),
                                        lutContentWriter(port)));
}

void HardwareLayer::loadCustomLutFile(std::int32_t port, const std::string& path) {
  Cache& c = cache(port);
  throwIfFailed(
      kit::loadCustomLutFile(lutTablesOf(c), static_cast<std::int32_t>(c.lutType), path, lutContentWriter(port)));
}

void HardwareLayer::saveLutFile(std::int32_t port, const std::string& path) {
  throwIfFailed(kit::saveLutFile(lutTablesOf(cache(port)), path));
}

// The design parameter switches the filter off: 1 for FG_OFF, 0 for FG_ON.
void HardwareLayer::setMedian(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const std::int32_t refusal = firstRefusal({{inTable(onOffEntries, value)}});
  setField(port, fgId("FG_MEDIAN"), &Cache::median, value, refusal, throwOnError, [&] {
    const std::uint32_t medianOff = value != 1 ? 1 : 0;
    design.write(kit::Family::MedianOff, port, medianOff);
  });
}

// Every set applies its type again, also an unchanged one; the access flags
// follow only when that succeeded.
void HardwareLayer::setLutType(std::int32_t port, std::uint32_t value, bool throwOnError) {
  const std::int32_t refusal = firstRefusal({{inTable(lutTypeEntries, value)}});
  kit::setCachedValue(
      cache(port).lutType, value, refusal, throwOnError,
      [&] {
        if (value == kit::lutTypeCustom) {
          loadCustomLutFile(port, cache(port).lutCustomFile);
        } else {
          applyProcessingLut(port);
        }
      },
      [&] {
        kit::applyLutAccessRules(portNodes, port, lutAccessRules, static_cast<std::int32_t>(value));
      });
}

void HardwareLayer::setLutCustomFile(std::int32_t port, const char* name, bool throwOnError) {
  const std::int32_t refusal = kit::checkSavedLutFileName(name);
  std::string stored = refusal == FGE_OK ? std::string(name) : std::string();
  setField(port, fgId("FG_LUT_CUSTOM_FILE"), &Cache::lutCustomFile, std::move(stored), refusal, throwOnError,
           [&] { loadCustomLutFile(port, cache(port).lutCustomFile); });
}

void HardwareLayer::setLutSaveFile(std::int32_t port, const char* name, bool throwOnError) {
  const std::int32_t refusal = kit::checkLutFileName(name);
  std::string stored = refusal == FGE_OK ? std::string(name) : std::string();
  setField(port, fgId("FG_LUT_SAVE_FILE"), &Cache::lutSaveFile, std::move(stored), refusal, throwOnError,
           [&] { saveLutFile(port, cache(port).lutSaveFile); });
}

void HardwareLayer::setLutValueOfType(std::int32_t port, const void* value, std::int32_t type, bool throwOnError) {
  if (type == PARAM_TYPE_TABLE) {
    setLutValueTable(port, static_cast<const TableParameterValue*>(value), throwOnError);
  } else {
    setLutValue(port, static_cast<const TableParameterEntry*>(value), throwOnError);
  }
}

void HardwareLayer::setLutValue(std::int32_t port, const TableParameterEntry* entry, bool throwOnError) {
  const kit::LutTables tables = lutTablesOf(cache(port));
  kit::runSetter(
      kit::checkLutEntryToSet(tables.geometry, entry), throwOnError,
      [&] { return kit::storeLutEntry(tables, 0, *entry); },
      [&] {
        design.write(kit::Family::LutContent, port, entry, static_cast<std::uint32_t>(port), PARAM_TYPE_TABLE_ENTRY,
                     true);
      },
      kit::noLimitUpdate);
}

// The caller's descriptor goes to the hardware unchanged, as a partial table.
void HardwareLayer::setLutValueTable(std::int32_t port, const TableParameterValue* range, bool throwOnError) {
  const kit::LutTables tables = lutTablesOf(cache(port));
  kit::runSetter(
      kit::checkLutRangeToSet(tables.geometry, range), throwOnError, [&] { return kit::storeLutRange(tables, *range); },
      [&] {
        design.write(kit::Family::LutContent, port, range, static_cast<std::uint32_t>(port), PARAM_TYPE_TABLE, true);
      },
      kit::noLimitUpdate);
}

std::int32_t HardwareLayer::checkProcessingOffset(double value) {
  return refusalOutside(value, processingOffsetMinimum, processingOffsetMaximum);
}

std::int32_t HardwareLayer::checkProcessingGain(double value) {
  return refusalOutside(value, processingGainMinimum, processingGainMaximum);
}

std::int32_t HardwareLayer::checkProcessingGamma(double value) {
  return refusalOutside(value, processingGammaMinimum, processingGammaMaximum);
}

std::int32_t HardwareLayer::checkProcessingInvert(std::uint32_t value) {
  return firstRefusal({{inTable(onOffEntries, value)}});
}

void HardwareLayer::setProcessingOffset(std::int32_t port, double value, bool throwOnError) {
  setField(port, fgId("FG_PROCESSING_OFFSET"), &Cache::processingOffset, value, checkProcessingOffset(value),
           throwOnError,
           [&] { applyProcessingLut(port); });
}

void HardwareLayer::setProcessingGain(std::int32_t port, double value, bool throwOnError) {
  setField(port, fgId("FG_PROCESSING_GAIN"), &Cache::processingGain, value, checkProcessingGain(value), throwOnError,
           [&] { applyProcessingLut(port); });
}

void HardwareLayer::setProcessingGamma(std::int32_t port, double value, bool throwOnError) {
  setField(port, fgId("FG_PROCESSING_GAMMA"), &Cache::processingGamma, value, checkProcessingGamma(value),
           throwOnError,
           [&] { applyProcessingLut(port); });
}

void HardwareLayer::setProcessingInvert(std::int32_t port, std::uint32_t value, bool throwOnError) {
  setField(port, fgId("FG_PROCESSING_INVERT"), &Cache::processingInvert, value, checkProcessingInvert(value),
           throwOnError, [&] { applyProcessingLut(port); });
}

void HardwareLayer::getLutValueOfType(std::int32_t port, void* out, std::int32_t type) {
  const kit::LutTables tables = lutTablesOf(cache(port));
  if (type == PARAM_TYPE_TABLE) {
    throwIfFailed(kit::getLutValueTable(tables, static_cast<TableParameterValue*>(out)));
  } else {
    throwIfFailed(kit::getLutValue(tables, 0, static_cast<TableParameterEntry*>(out)));
  }
}

void HardwareLayer::getLutCustomFile(std::int32_t port, char* out) {
  throwIfFailed(kit::copyLutFileName(cache(port).lutCustomFile, out));
}

void HardwareLayer::getLutSaveFile(std::int32_t port, char* out) {
  throwIfFailed(kit::copyLutFileName(cache(port).lutSaveFile, out));
}

}  // namespace velm::ostrel
