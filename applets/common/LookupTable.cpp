#include "applets/common/LookupTable.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

#include "applets/common/TableHelpers.h"
#include "framework/LutFile.h"
#include "velm/errors.h"

namespace velm::kit {

namespace {

constexpr std::int32_t writableAccess = PARAM_ACCESS_READ | PARAM_ACCESS_WRITE | PARAM_ACCESS_BIT2;
constexpr std::int32_t readOnlyAccess = PARAM_ACCESS_READ;

// File ids of the tables: a gray file says 3, a colour file 0, 1 and 2.
constexpr std::int32_t grayLutFileId = 3;

bool isFourByteElementType(std::int32_t elementType) {
  return elementType == PARAM_TYPE_INT32 || elementType == PARAM_TYPE_UINT32;
}

bool rangeFitsTable(const LutGeometry& geometry, const TableParameterValue& range) {
  const std::uint32_t size = geometry.entryCount();
  return range.startIndex < size && range.count <= size && range.startIndex <= size - range.count;
}

// The whole table as the hardware takes it.
std::int32_t writeWholeTable(std::span<const std::uint32_t> table, std::uint32_t channel,
                             const LutContentWriter& write) {
  const TableParameterValue whole{.elementType = PARAM_TYPE_UINT32,
                                  .startIndex = 0,
                                  .count = static_cast<std::uint32_t>(table.size()),
                                  .padding12 = 0,
                                  .values = const_cast<std::uint32_t*>(table.data())};
  return write(channel, &whole, PARAM_TYPE_TABLE);
}

LutData fileRecordOf(const LutGeometry& geometry, std::uint32_t channel) {
  LutData record;
  record.id = geometry.channelCount == 1 ? grayLutFileId : static_cast<std::int32_t>(channel);
  record.nrOfElements = geometry.entryCount();
  return record;
}

}  // namespace

void computeLutCurve(std::span<std::uint32_t> table, std::uint32_t inBits, std::uint32_t outBits, double gain,
                     double gamma, double offset, std::int32_t invert) {
  assert(inBits >= 1 && inBits <= 16 && outBits >= 1 && outBits <= 30);
  const std::uint32_t count = std::uint32_t{1} << inBits;
  assert(table.size() >= count);
  const std::int64_t max = (std::int64_t{1} << outBits) - 1;
  const double last = static_cast<double>(count - 1);
  const double exponent = 1.0 / gamma;

  for (std::uint32_t i = 0; i < count; ++i) {
    const double x = (static_cast<double>(i) / last + offset) * gain;
    std::int64_t entry = 0;
    // Only x < 0 counts as 0; a NaN x goes on and ends as 0 through the
    // scaled value, so it stays 0 when inverted.
    if (!(x < 0.0)) {
      const double scaled = std::pow(x, exponent) * static_cast<double>(max) + 0.5;
      // Infinite, NaN or beyond 32 bits: no integer to convert to; such an
      // entry ends as 0 whether inverted or not.
      if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) {
        table[i] = 0;
        continue;
      }
      entry = static_cast<std::int64_t>(scaled);
    }
    if (invert == 1) {
      entry = max - entry;
    }
    table[i] = static_cast<std::uint32_t>(std::clamp<std::int64_t>(entry, 0, max));
  }
}

std::int32_t checkLutEntryToSet(const LutGeometry& geometry, const TableParameterEntry* entry) {
  if (entry == nullptr || entry->index >= geometry.entryCount() || entry->value > geometry.maxValue()) {
    return FGE_OUT_OF_RANGE;
  }
  return FGE_OK;
}

std::int32_t checkLutRangeToSet(const LutGeometry& geometry, const TableParameterValue* range) {
  if (range == nullptr || !rangeFitsTable(geometry, *range)) {
    return FGE_OUT_OF_RANGE;
  }
  // Entries as elements (PARAM_TYPE_TABLE_ENTRY) are refused: what the
  // hardware makes of them is not known here, so the host's copy could not
  // be kept equal to it.
  if (!isFourByteElementType(range->elementType) || (range->count > 0 && range->values == nullptr)) {
    return FGE_BAD_ARGUMENT;
  }
  const auto* values = static_cast<const std::uint32_t*>(range->values);
  for (std::uint32_t k = 0; k < range->count; ++k) {
    if (values[k] > geometry.maxValue()) {
      return FGE_OUT_OF_RANGE;
    }
  }
  return FGE_OK;
}

std::int32_t checkLutEntryToGet(const LutGeometry& geometry, const TableParameterEntry* entry) {
  if (entry == nullptr || entry->index >= geometry.entryCount()) {
    return FGE_BAD_ARGUMENT;
  }
  return FGE_OK;
}

std::int32_t checkLutRangeToGet(const LutGeometry& geometry, const TableParameterValue* range) {
  // Eight-byte element types would address the four-byte table past its end.
  if (range == nullptr || !rangeFitsTable(geometry, *range) || !isFourByteElementType(range->elementType) ||
      (range->count > 0 && range->values == nullptr)) {
    return FGE_BAD_ARGUMENT;
  }
  return FGE_OK;
}

std::int32_t applyProcessingLut(const LutTables& tables, std::int32_t lutType, const LutCurveSettings& curve,
                                const LutContentWriter& write) {
  if (lutType != lutTypeProcessing) {
    return FGE_OK;
  }
  const LutGeometry& geometry = tables.geometry;
  for (std::uint32_t channel = 0; channel < geometry.channelCount; ++channel) {
    computeLutCurve(tables.table(channel), geometry.inBits, geometry.outBits, curve.gain, curve.gamma, curve.offset,
                    curve.invert);
    if (const std::int32_t status = writeWholeTable(tables.table(channel), channel, write); status != FGE_OK) {
      return status;
    }
  }
  return FGE_OK;
}

std::int32_t loadCustomLutFile(const LutTables& tables, std::int32_t lutType, const std::string& path,
                               const LutContentWriter& write) {
  if (lutType != lutTypeCustom || path.empty()) {
    return FGE_OK;
  }
  if (!LutFile::fileExists(path)) {
    return FGE_FILE_OPEN_FAILED;
  }
  const LutGeometry& geometry = tables.geometry;
  std::vector<LutData> records;
  for (std::uint32_t channel = 0; channel < geometry.channelCount; ++channel) {
    records.push_back(fileRecordOf(geometry, channel));
  }
  {
    LutFile file;  // closed when the block ends, on every path
    const int result = geometry.channelCount == 1 ? readLut(file, path, records[0], "[gray]")
                                                  : readRgbLut(file, path, records[0], records[1], records[2]);
    if (result != 0) {
      return FGE_FILE_WRITE_FAILED;
    }
  }
  for (std::uint32_t channel = 0; channel < geometry.channelCount; ++channel) {
    const LutData& record = records[channel];
    const std::span<std::uint32_t> table = tables.table(channel);
    const std::size_t count = std::min<std::size_t>({record.nrOfElements, record.values.size(), table.size()});
    // Copied as read: the file's numbers are not checked against the table.
    for (std::size_t k = 0; k < count; ++k) {
      table[k] = static_cast<std::uint32_t>(record.values[k]);
    }
  }
  for (std::uint32_t channel = 0; channel < geometry.channelCount; ++channel) {
    if (const std::int32_t status = writeWholeTable(tables.table(channel), channel, write); status != FGE_OK) {
      return status;
    }
  }
  return FGE_OK;
}

std::int32_t saveLutFile(const ConstLutTables& tables, const std::string& path) {
  if (path.empty()) {
    return FGE_OK;
  }
  const LutGeometry& geometry = tables.geometry;
  std::vector<LutData> records;
  for (std::uint32_t channel = 0; channel < geometry.channelCount; ++channel) {
    LutData record = fileRecordOf(geometry, channel);
    const std::span<const std::uint32_t> table = tables.table(channel);
    record.values.reserve(table.size());
    for (const std::uint32_t value : table) {
      record.values.push_back(static_cast<std::int32_t>(value));
    }
    records.push_back(std::move(record));
  }
  LutFile file;
  const int result = geometry.channelCount == 1 ? writeLut(file, path, records[0])
                                                : writeRgbLut(file, path, records[0], records[1], records[2]);
  // A file whose last bytes could not be flushed is as lost as one never written.
  const bool closed = file.close();
  return result == 0 && closed ? FGE_OK : FGE_FILE_WRITE_FAILED;
}

LutRestore storeLutEntry(const LutTables& tables, std::uint32_t channel, const TableParameterEntry& entry) {
  const std::span<std::uint32_t> table = tables.table(channel);
  LutRestore restore(table.subspan(entry.index, 1));
  writeTableEntry(table.data(), &entry);
  return restore;
}

LutRestore storeLutRange(const LutTables& tables, const TableParameterValue& range) {
  const std::span<std::uint32_t> table = tables.table();
  LutRestore restore(table.subspan(range.startIndex, range.count));
  writeTableRange(table.data(), &range);
  return restore;
}

std::int32_t getLutValue(const ConstLutTables& tables, std::uint32_t channel, TableParameterEntry* entry) {
  if (const std::int32_t code = checkLutEntryToGet(tables.geometry, entry); code != FGE_OK) {
    return code;
  }
  readTableEntry(tables.table(channel).data(), entry);
  return FGE_OK;
}

std::int32_t getLutValueTable(const ConstLutTables& tables, TableParameterValue* range) {
  if (const std::int32_t code = checkLutRangeToGet(tables.geometry, range); code != FGE_OK) {
    return code;
  }
  readTableRange(tables.table().data(), range);
  return FGE_OK;
}

std::int32_t checkLutFileName(const char* name) {
  if (name == nullptr) {
    return FGE_OUT_OF_RANGE;
  }
  for (std::size_t length = 0; length < lutFileNameBufferSize; ++length) {
    if (name[length] == '\0') {
      return FGE_OK;
    }
  }
  return FGE_OUT_OF_RANGE;
}

std::int32_t checkSavedLutFileName(const char* name) {
  const std::int32_t refusal = checkLutFileName(name);
  if (refusal != FGE_OK) {
    return refusal;
  }
  return std::strpbrk(name, "\r\n") == nullptr ? FGE_OK : FGE_OUT_OF_RANGE;
}

std::int32_t copyLutFileName(const std::string& name, char* buffer) {
  if (buffer == nullptr) {
    return FGE_BAD_ARGUMENT;
  }
  // Set names always fit; the bound also holds for a name put in some other way.
  const std::size_t length = std::min(name.size(), lutFileNameBufferSize - 1);
  std::copy_n(name.data(), length, buffer);
  buffer[length] = '\0';
  return FGE_OK;
}

void applyLutAccessRules(const std::map<std::int32_t, ParameterNode*>& portNodes, std::span<const LutAccessRule> rules,
                         std::int32_t lutType) {
  for (const LutAccessRule& rule : rules) {
    const auto found = portNodes.find(rule.parameterId);
    if (found != portNodes.end() && found->second != nullptr) {
      found->second->access = lutType == rule.writableWithType ? writableAccess : readOnlyAccess;
    }
  }
}

}  // namespace velm::kit
