#include "applets/common/LookupTable.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "applets/common/FgCatalogue.h"
#include "applets/common/TableHelpers.h"
#include "framework/ErrorStatus.h"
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
TableParameterValue wholeTable(std::span<const std::uint32_t> table) {
  return {.elementType = PARAM_TYPE_UINT32,
          .startIndex = 0,
          .count = static_cast<std::uint32_t>(table.size()),
          .padding12 = 0,
          .values = const_cast<std::uint32_t*>(table.data())};
}

// The entries of every table, kept before the tables are filled anew.
std::vector<std::vector<std::uint32_t>> copyOfTables(const LutTables& tables) {
  std::vector<std::vector<std::uint32_t>> copy;
  for (std::uint32_t channel = 0; channel < tables.geometry.channelCount; ++channel) {
    const std::span<const std::uint32_t> table = tables.table(channel);
    copy.emplace_back(table.begin(), table.end());
  }
  return copy;
}

// Writes the tables whole in channel order. When a write fails the board
// still holds the old entries of that table and of the ones after it, so the
// host's copy takes them back; the tables already written get their old
// entries back on the board too, the last one first, and in the host's copy
// when that write succeeds, so that the copy always equals what the board
// holds. Answers the first failing status.
std::int32_t writeTablesOrPutBack(const LutTables& tables, const std::vector<std::vector<std::uint32_t>>& old,
                                  const LutContentWriter& write) {
  const std::uint32_t channelCount = tables.geometry.channelCount;
  for (std::uint32_t channel = 0; channel < channelCount; ++channel) {
    const TableParameterValue whole = wholeTable(tables.table(channel));
    const std::int32_t status = write(channel, &whole, PARAM_TYPE_TABLE);
    if (status == FGE_OK) {
      continue;
    }
    for (std::uint32_t unwritten = channel; unwritten < channelCount; ++unwritten) {
      std::ranges::copy(old[unwritten], tables.table(unwritten).begin());
    }
    for (std::uint32_t written = channel; written-- > 0;) {
      const TableParameterValue before = wholeTable(old[written]);
      if (write(written, &before, PARAM_TYPE_TABLE) == FGE_OK) {
        std::ranges::copy(old[written], tables.table(written).begin());
      }
    }
    return status;
  }
  return FGE_OK;
}

LutData fileRecordOf(const LutGeometry& geometry, std::uint32_t channel) {
  LutData record;
  record.id = geometry.channelCount == 1 ? grayLutFileId : static_cast<std::int32_t>(channel);
  record.nrOfElements = geometry.entryCount();
  return record;
}

// The curve of the settings applied last, kept for the library: start-up
// applies the same settings to every port, channel and value in turn, and a
// curve costs a power per entry. The same settings give the same bits.
class KeptCurve {
 public:
  void fill(std::span<std::uint32_t> table, const LutGeometry& geometry, const LutCurveSettings& curve) {
    const Key key{geometry.inBits,
                  geometry.outBits,
                  std::bit_cast<std::uint64_t>(curve.gain),
                  std::bit_cast<std::uint64_t>(curve.gamma),
                  std::bit_cast<std::uint64_t>(curve.offset),
                  curve.invert};
    const std::size_t count = std::size_t{1} << geometry.inBits;
    const std::lock_guard guard(mutex);
    if (!kept || !(*kept == key)) {
      kept.reset();
      entries.resize(count);
      computeLutCurve(entries, geometry.inBits, geometry.outBits, curve.gain, curve.gamma, curve.offset, curve.invert);
      kept = key;
    }
    std::copy(entries.begin(), entries.end(), table.begin());
  }

 private:
  struct Key {
    std::uint32_t inBits;
    std::uint32_t outBits;
    std::uint64_t gain;
    std::uint64_t gamma;
    std::uint64_t offset;
    std::int32_t invert;
    bool operator==(const Key&) const = default;
  };

  std::mutex mutex;
  std::optional<Key> kept;
  std::vector<std::uint32_t> entries;
};

KeptCurve& keptCurves() {
  static KeptCurve curve;
  return curve;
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
  if ((!isFourByteElementType(range->elementType) && range->elementType != PARAM_TYPE_TABLE_ENTRY) ||
      (range->count > 0 && range->values == nullptr)) {
    return FGE_BAD_ARGUMENT;
  }
  if (range->elementType == PARAM_TYPE_TABLE_ENTRY) {
    // Each element names its own index, which must lie in the table as the
    // index of a single entry does.
    const auto* entries = static_cast<const TableParameterEntry*>(range->values);
    for (std::uint32_t k = 0; k < range->count; ++k) {
      if (checkLutEntryToSet(geometry, &entries[k]) != FGE_OK) {
        return FGE_OUT_OF_RANGE;
      }
    }
    return FGE_OK;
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
  const auto old = copyOfTables(tables);
  for (std::uint32_t channel = 0; channel < geometry.channelCount; ++channel) {
    keptCurves().fill(tables.table(channel), geometry, curve);
  }
  return writeTablesOrPutBack(tables, old, write);
}

namespace {

// The first min(nrOfElements, values read, table size) values of a record.
std::span<const std::int32_t> entriesUsed(const LutGeometry& geometry, const LutData& record) {
  return std::span(record.values)
      .first(std::min<std::size_t>({record.nrOfElements, record.values.size(), geometry.entryCount()}));
}

// The file's tables, one record a channel, as loadCustomLutFile takes them:
// FGE_FILE_OPEN_FAILED when the file cannot be opened, FGE_FILE_WRITE_FAILED
// when it cannot be read or a value to be used lies outside the table's.
std::int32_t readCustomLutFileNow(const LutGeometry& geometry, const std::string& path, std::vector<LutData>& records) {
  if (!LutFile::fileExists(path)) {
    return FGE_FILE_OPEN_FAILED;
  }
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
  // A number the table cannot hold would reach the board as something else
  // than the file says: the file is refused before anything changes.
  const std::int64_t maxValue = geometry.maxValue();
  for (const LutData& record : records) {
    for (const std::int32_t value : entriesUsed(geometry, record)) {
      if (value < 0 || value > maxValue) {
        return FGE_FILE_WRITE_FAILED;
      }
    }
  }
  return FGE_OK;
}

std::int32_t readCustomLutFile(const LutGeometry& geometry, const std::string& path, std::vector<LutData>& records,
                               CustomLutFileReads* reads) {
  return reads == nullptr ? readCustomLutFileNow(geometry, path, records) : reads->read(geometry, path, records);
}

}  // namespace

struct CustomLutFileReads::Reading {
  std::string path;
  LutGeometry geometry;
  std::int32_t status;
  std::vector<LutData> records;
};

CustomLutFileReads::CustomLutFileReads() = default;
CustomLutFileReads::~CustomLutFileReads() = default;

std::int32_t CustomLutFileReads::read(const LutGeometry& geometry, const std::string& path,
                                      std::vector<LutData>& records) {
  const auto sameFile = [&](const Reading& reading) {
    return reading.path == path && reading.geometry.inBits == geometry.inBits &&
           reading.geometry.outBits == geometry.outBits && reading.geometry.channelCount == geometry.channelCount;
  };
  auto reading = std::find_if(readings.begin(), readings.end(), sameFile);
  if (reading == readings.end()) {
    Reading fresh{.path = path, .geometry = geometry, .status = FGE_OK, .records = {}};
    fresh.status = readCustomLutFileNow(geometry, path, fresh.records);
    readings.push_back(std::move(fresh));
    reading = std::prev(readings.end());
  }
  records = reading->records;
  return reading->status;
}

std::int32_t loadCustomLutFile(const LutTables& tables, std::int32_t lutType, const std::string& path,
                               const LutContentWriter& write, CustomLutFileReads* reads) {
  if (lutType != lutTypeCustom || path.empty()) {
    return FGE_OK;
  }
  const LutGeometry& geometry = tables.geometry;
  std::vector<LutData> records;
  if (const std::int32_t refusal = readCustomLutFile(geometry, path, records, reads); refusal != FGE_OK) {
    return refusal;
  }
  const auto old = copyOfTables(tables);
  for (std::uint32_t channel = 0; channel < geometry.channelCount; ++channel) {
    const std::span<std::uint32_t> table = tables.table(channel);
    const std::span<const std::int32_t> used = entriesUsed(geometry, records[channel]);
    for (std::size_t k = 0; k < used.size(); ++k) {
      table[k] = static_cast<std::uint32_t>(used[k]);
    }
  }
  return writeTablesOrPutBack(tables, old, write);
}

std::int32_t checkCustomLutFile(const LutGeometry& geometry, std::int32_t lutType, const std::string& path,
                                CustomLutFileReads* reads) {
  if (lutType != lutTypeCustom || path.empty()) {
    return FGE_OK;
  }
  std::vector<LutData> records;
  return readCustomLutFile(geometry, path, records, reads);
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

LutRestore storeLutRange(const LutTables& tables, const TableParameterValue& range, std::uint32_t channel) {
  const std::span<std::uint32_t> table = tables.table(channel);
  if (range.elementType == PARAM_TYPE_TABLE_ENTRY) {
    // Entries may stand anywhere in the table and repeat an index: the whole
    // table is kept to put back.
    LutRestore restore(table);
    const auto* entries = static_cast<const TableParameterEntry*>(range.values);
    for (std::uint32_t k = 0; k < range.count; ++k) {
      writeTableEntry(table.data(), &entries[k]);
    }
    return restore;
  }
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

std::int32_t getLutValueTable(const ConstLutTables& tables, TableParameterValue* range, std::uint32_t channel) {
  if (const std::int32_t code = checkLutRangeToGet(tables.geometry, range); code != FGE_OK) {
    return code;
  }
  readTableRange(tables.table(channel).data(), range);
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
  // A configuration file ends its line at a line break and its value at a
  // quote, a semicolon or an equals sign.
  return std::strpbrk(name, "\r\n';=") == nullptr ? FGE_OK : FGE_OUT_OF_RANGE;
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

void applyLutAccessRules(PortNodes& nodes, std::int32_t port, std::span<const LutAccessRule> rules,
                         std::int32_t lutType) {
  for (const LutAccessRule& rule : rules) {
    nodes.setAccess(port, rule.parameterId, lutType == rule.writableWithType ? writableAccess : readOnlyAccess);
  }
}

namespace {

// The nodes whose access follows FG_LUT_TYPE, in the order they are switched.
constexpr LutAccessRule typeAccessRules[] = {
    {.parameterId = fgId("FG_LUT_CUSTOM_FILE"), .writableWithType = lutTypeCustom},
    {.parameterId = fgId("FG_PROCESSING_GAIN"), .writableWithType = lutTypeProcessing},
    {.parameterId = fgId("FG_PROCESSING_GAMMA"), .writableWithType = lutTypeProcessing},
    {.parameterId = fgId("FG_PROCESSING_OFFSET"), .writableWithType = lutTypeProcessing},
    {.parameterId = fgId("FG_PROCESSING_INVERT"), .writableWithType = lutTypeProcessing},
};

void checkChannel(const LutPort& p, std::uint32_t channel) {
  if (channel >= p.description.geometry.channelCount) {
    throwError(FGE_BAD_ARGUMENT);
  }
}

// The table takes the entry first; a failed write puts the old entry back.
void setLutEntry(const LutPort& p, std::uint32_t channel, const TableParameterEntry* entry) {
  throwIfRefused(checkLutEntryToSet(p.tables.geometry, entry));
  auto undo = storeLutEntry(p.tables, channel, *entry);
  try {
    p.design.write(p.description.contents[channel], p.port, entry, PARAM_TYPE_TABLE_ENTRY);
  } catch (...) {
    undo();
    throw;
  }
}

// The caller's descriptor goes to the hardware unchanged, as a partial table.
void setLutRange(const LutPort& p, std::uint32_t channel, const TableParameterValue* range) {
  throwIfRefused(checkLutRangeToSet(p.tables.geometry, range));
  auto undo = storeLutRange(p.tables, *range, channel);
  try {
    p.design.write(p.description.contents[channel], p.port, range, PARAM_TYPE_TABLE);
  } catch (...) {
    undo();
    throw;
  }
}

bool takesRange(const LutPort& p, std::int32_t type) {
  return type == PARAM_TYPE_TABLE && p.description.valueForms == LutValueForms::entryAndRange;
}

bool refusedForm(const LutPort& p, std::int32_t type) {
  return type == PARAM_TYPE_TABLE && p.description.valueForms == LutValueForms::entry;
}

}  // namespace

LutCurveSettings curveOf(const LutSettings& settings) {
  return {.offset = settings.processingOffset,
          .gain = settings.processingGain,
          .gamma = settings.processingGamma,
          .invert = static_cast<std::int32_t>(settings.processingInvert)};
}

LutContentWriter contentWriter(const LutPort& p) {
  return [&p](std::uint32_t channel, const void* value, std::int32_t valueType) {
    return p.design.tryWrite(p.description.contents[channel], p.port, value, static_cast<std::uint32_t>(p.port),
                             valueType);
  };
}

void applyProcessingLut(const LutPort& p) {
  throwIfRefused(applyProcessingLut(p.tables, static_cast<std::int32_t>(p.settings.lutType), curveOf(p.settings),
                                    contentWriter(p)));
}

void loadLutCustomFile(const LutPort& p) {
  throwIfRefused(loadCustomLutFile(p.tables, static_cast<std::int32_t>(p.settings.lutType), p.settings.lutCustomFile,
                                   contentWriter(p), p.fileReads));
}

std::int32_t customFileLoadRefusal(const LutPort& p, std::uint32_t typeBeforeLoad) {
  const std::uint32_t kept = p.settings.lutType;
  const bool typeTaken = kept == lutTypeCustom || kept == lutTypeProcessing;
  return checkCustomLutFile(p.description.geometry, static_cast<std::int32_t>(typeTaken ? kept : typeBeforeLoad),
                            p.settings.lutCustomFile, p.fileReads);
}

void saveLutFile(const LutPort& p) { throwIfRefused(saveLutFile(p.tables, p.settings.lutSaveFile)); }

void applyLutType(const LutPort& p) {
  if (p.settings.lutType == lutTypeCustom) {
    loadLutCustomFile(p);
  } else {
    applyProcessingLut(p);
  }
}

void lutAccessFollowsType(const LutPort& p) {
  applyLutAccessRules(p.nodes, p.port, typeAccessRules, static_cast<std::int32_t>(p.settings.lutType));
}

void setLutValue(const LutPort& p, std::uint32_t channel, const void* value, std::int32_t type) {
  checkChannel(p, channel);
  if (refusedForm(p, type)) {
    throwError(FGE_BAD_ARGUMENT);
  }
  if (takesRange(p, type)) {
    setLutRange(p, channel, static_cast<const TableParameterValue*>(value));
  } else {
    setLutEntry(p, channel, static_cast<const TableParameterEntry*>(value));
  }
}

void getLutValue(const LutPort& p, std::uint32_t channel, void* out, std::int32_t type) {
  checkChannel(p, channel);
  if (refusedForm(p, type)) {
    throwError(FGE_BAD_ARGUMENT);
  }
  if (takesRange(p, type)) {
    throwIfRefused(getLutValueTable(p.tables, static_cast<TableParameterValue*>(out), channel));
  } else {
    throwIfRefused(getLutValue(p.tables, channel, static_cast<TableParameterEntry*>(out)));
  }
}

void getLutCustomFile(const LutPort& p, char* out) { throwIfRefused(copyLutFileName(p.settings.lutCustomFile, out)); }

void getLutSaveFile(const LutPort& p, char* out) { throwIfRefused(copyLutFileName(p.settings.lutSaveFile, out)); }

}  // namespace velm::kit
