#include "framework/LutFile.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace velm {

namespace {

constexpr std::string_view kKeyDelimiters = "='";
constexpr std::string_view kRowDelimiter = ",";
constexpr std::string_view kKeySeparator = "=";
constexpr std::string_view kLineEnd = "\n";
constexpr std::string_view kBlankLine = "\n\n";

template <typename Int>
std::string formatInteger(Int value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// to_chars with a precision gives exactly what printf gives in the "C" locale.
std::string formatDouble(double value, std::chars_format format, int precision) {
  // Fixed notation of the largest double needs 309 digits plus sign, point and decimals.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  return std::string(buffer, result.ptr);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Where a leading number's digits start: white space skipped, then one
// optional sign, which is given in negative.
std::size_t numberStart(std::string_view text, bool& negative) {
  std::size_t pos = 0;
  while (pos < text.size() && isSpace(text[pos])) ++pos;
  negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  return pos;
}

// Leading decimal integer as the C runtime reads one: white space skipped, an
// optional sign, digits up to the first non-digit, 0 without digits. Values
// beyond 32 bits saturate, so a huge count stays huge instead of wrapping.
std::int32_t parseLeadingInt(std::string_view text) {
  bool negative = false;
  std::size_t pos = numberStart(text, negative);
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[pos] - '0');
  }
  if (negative) return static_cast<std::int32_t>(-std::min(magnitude, kLimit));
  return static_cast<std::int32_t>(std::min(magnitude, kLimit - 1));
}

// Leading decimal floating-point number; 0.0 when there is none or it is out of range.
double parseLeadingDouble(std::string_view text) {
  bool negative = false;
  std::size_t pos = numberStart(text, negative);
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) return 0.0;
  double value = 0.0;
  const auto result = std::from_chars(text.data() + pos, text.data() + text.size(), value);
  if (result.ec != std::errc{}) return 0.0;
  return negative ? -value : value;
}

// find_first_of and find_first_not_of of the delimiter characters; a row's
// one delimiter is searched for as a single character.
std::size_t firstDelimiter(std::string_view line, std::string_view delimiters, std::size_t from = 0) {
  return delimiters.size() == 1 ? line.find(delimiters.front(), from) : line.find_first_of(delimiters, from);
}

std::size_t firstNonDelimiter(std::string_view line, std::string_view delimiters, std::size_t from = 0) {
  if (delimiters.size() != 1) return line.find_first_not_of(delimiters, from);
  const char delimiter = delimiters.front();
  for (std::size_t i = from; i < line.size(); ++i) {
    if (line[i] != delimiter) return i;
  }
  return std::string_view::npos;
}

// The index a row line begins with: the text before the first delimiter,
// white space around it ignored, must be decimal digits alone. `limit` when the
// line is no row or its index is `limit` or more.
std::size_t rowIndex(std::string_view line, std::string_view delimiters, std::size_t limit) {
  const std::size_t end = firstDelimiter(line, delimiters);
  if (end == std::string_view::npos) return limit;
  std::string_view text = line.substr(0, end);
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  if (text.empty()) return limit;
  std::size_t index = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return limit;
    index = index * 10 + static_cast<std::size_t>(c - '0');
    if (index >= limit) return limit;
  }
  return index;
}

// The second piece of the line split at the delimiter characters, runs of
// delimiters counting as one and leading ones skipped; "" when there is none.
std::string_view secondPiece(std::string_view line, std::string_view delimiters) {
  std::size_t start = firstNonDelimiter(line, delimiters);
  if (start == std::string_view::npos) return {};
  const std::size_t firstEnd = firstDelimiter(line, delimiters, start);
  if (firstEnd == std::string_view::npos) return {};
  start = firstNonDelimiter(line, delimiters, firstEnd);
  if (start == std::string_view::npos) return {};
  const std::size_t end = firstDelimiter(line, delimiters, start);
  return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

bool writeLutChannel(LutFile& file, const LutData& record) {
  if (!file.writeIntKeyLine("id", record.id, kKeySeparator) ||
      !file.writeIntKeyLine("nrOfElements", static_cast<std::int32_t>(record.nrOfElements), kKeySeparator) ||
      !file.writeIntKeyLine("format", record.format, kKeySeparator) ||
      !file.writeIntKeyLine("number", record.number, kKeySeparator)) {
    return false;
  }
  for (std::uint32_t i = 0; i < record.nrOfElements; ++i) {
    if (!file.writeIntRow(static_cast<std::int32_t>(i), record.values[i], kRowDelimiter)) return false;
  }
  return true;
}

bool writeKneeRows(LutFile& file, const KneeLutData& record) {
  for (std::uint32_t i = 0; i < record.count; ++i) {
    if (!file.writeDoubleRow(static_cast<std::int32_t>(i), record.values[i], kRowDelimiter)) return false;
  }
  return true;
}

// A record whose values are fewer than its count would be written from past
// their end: refused before the file is touched.
bool hasAllValues(const LutData& record) { return record.values.size() >= record.nrOfElements; }
bool hasAllValues(const KneeLutData& record) { return record.values.size() >= record.count; }

}  // namespace

LutFile::~LutFile() { close(); }

bool LutFile::close() {
  bool ok = finishWrite();
  if (input_.isOpen()) ok = input_.close() && ok;
  text_.clear();
  cursor_ = 0;
  textStale_ = false;
  writing_ = false;
  readFailed_ = false;
  writeFailed_ = false;
  return ok;
}

bool LutFile::finishWrite() {
  if (!save_.isOpen()) return !writeFailed_;
  if (writeFailed_) {
    save_.abandon();
    return false;
  }
  if (!save_.commit()) writeFailed_ = true;
  return !writeFailed_;
}

bool LutFile::fileExists(const std::string& path) {
  // Something that is there but no regular file exists too: the reader
  // refuses it, without opening it.
  const InputFileOutcome found = lookAtInputFile(path);
  return found == InputFileOutcome::read || found == InputFileOutcome::notRegularFile;
}

bool LutFile::openForWrite(const std::string& path) {
  close();
  // Text mode: a line end is stored as the system's own.
  writing_ = save_.begin(path, true);
  return writing_;
}

bool LutFile::openForRead(const std::string& path, bool readOnly) {
  close();
  // Read whole at once, within kLutFileLimits: the searches then pass over
  // the text in memory, as often as they need to.
  if (input_.open(path, kLutFileLimits, !readOnly, true) != InputFileOutcome::read ||
      input_.readAll(text_) != InputFileOutcome::read) {
    close();
    return false;
  }
  return true;
}

bool LutFile::writeText(std::string_view text) {
  if (writeFailed_) return false;
  if (save_.isOpen()) {
    save_.append(text);
    return true;
  }
  // A failed write must keep an unfinished file from being put in place.
  std::FILE* stream = input_.stream();
  textStale_ = true;
  if (stream == nullptr || std::fseek(stream, 0, SEEK_END) != 0 ||
      std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::fflush(stream) != 0) {
    writeFailed_ = true;
    return false;
  }
  return true;
}

bool LutFile::writeKeyValueLine(std::string_view first, std::string_view second, std::string_view separator) {
  std::string line;
  line.reserve(first.size() + separator.size() + second.size() + 2);
  line.append(first).append(separator).append(second).append(";").append(kLineEnd);
  return writeText(line);
}

bool LutFile::writeIntKeyLine(std::string_view key, std::int32_t value, std::string_view separator) {
  return writeKeyValueLine(key, formatInteger(value), separator);
}

bool LutFile::writeDoubleKeyLine(std::string_view key, double value, std::string_view separator) {
  return writeKeyValueLine(key, formatDouble(value, std::chars_format::general, 12), separator);
}

bool LutFile::writeIntRow(std::int32_t index, std::int32_t value, std::string_view separator) {
  return writeKeyValueLine(formatInteger(index), formatInteger(value), separator);
}

bool LutFile::writeDoubleRow(std::int32_t index, double value, std::string_view separator) {
  return writeKeyValueLine(formatInteger(index), formatDouble(value, std::chars_format::fixed, 12), separator);
}

bool LutFile::rewind() {
  if (!input_.isOpen()) return false;
  // Lines written to a file opened for update are read with it.
  if (textStale_) {
    textStale_ = false;
    if (input_.readAll(text_) != InputFileOutcome::read) {
      readFailed_ = true;
      return false;
    }
  }
  cursor_ = 0;
  return true;
}

bool LutFile::nextLine(std::string_view& line) {
  line = {};
  if (cursor_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', cursor_);
  if (end == std::string::npos) end = text_.size();
  line = std::string_view(text_).substr(cursor_, end - cursor_);
  cursor_ = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

bool LutFile::readLine(std::string& line) {
  std::string_view view;
  const bool read = nextLine(view);
  line.assign(view);
  return read;
}

std::string LutFile::findKeyValue(std::string_view key, std::string_view delimiters) {
  if (!rewind()) return std::string(kKeyNotFound);
  std::string line;
  while (readLine(line)) {
    // A line that holds the key but no value reads as an empty value, not as
    // a reason to look further: the first line holding the key is the key's line.
    if (containsText(line, key)) return std::string(secondPiece(line, delimiters));
  }
  return std::string(kKeyNotFound);
}

int LutFile::readIntKey(std::string_view key, std::int32_t& out, std::string_view delimiters) {
  const std::string value = findKeyValue(key, delimiters);
  out = parseLeadingInt(value);
  return value == kKeyNotFound ? -1 : 0;
}

int LutFile::readDoubleKey(std::string_view key, double& out, std::string_view delimiters) {
  const std::string value = findKeyValue(key, delimiters);
  out = parseLeadingDouble(value);
  return value == kKeyNotFound ? -1 : 0;
}

template <typename T, typename Convert>
bool LutFile::readRows(std::span<T> values, std::string_view delimiters, std::string_view marker, Convert convert) {
  if (!rewind()) return false;
  std::vector<bool> found(values.size(), false);
  std::size_t remaining = values.size();
  bool markerSeen = false;
  std::string_view line;
  while (remaining > 0 && nextLine(line)) {
    // Every line from the marker's on may be a row, the marker's too.
    if (!markerSeen) {
      if (!containsText(line, marker)) continue;
      markerSeen = true;
    }
    // A row is known by its whole index only: row 21 is never taken for row
    // 1, and a row that comes late in the file is still found.
    const std::size_t index = rowIndex(line, delimiters, values.size());
    if (index >= values.size() || found[index]) continue;
    values[index] = convert(secondPiece(line, delimiters));
    found[index] = true;
    --remaining;
  }
  return remaining == 0;
}

bool LutFile::readIntRows(std::span<std::int32_t> values, std::string_view delimiters, std::string_view marker) {
  return readRows(values, delimiters, marker, parseLeadingInt);
}

bool LutFile::readDoubleRows(std::span<double> values, std::string_view delimiters, std::string_view marker) {
  return readRows(values, delimiters, marker, parseLeadingDouble);
}

int writeLut(LutFile& file, const std::string& path, const LutData& record) {
  if (!hasAllValues(record) || !file.openForWrite(path)) return -1;
  const bool ok = file.writeText(std::string(kLutFileHeader).append(kBlankLine)) && file.writeText(kBlankLine) &&
                  file.writeText("[gray]") && file.writeText(kBlankLine) && writeLutChannel(file, record);
  return ok && file.finishWrite() ? 0 : -1;
}

int writeRgbLut(LutFile& file, const std::string& path, const LutData& red, const LutData& green, const LutData& blue) {
  if (!hasAllValues(red) || !hasAllValues(green) || !hasAllValues(blue) || !file.openForWrite(path)) return -1;
  const bool ok = file.writeText(std::string(kLutFileHeader).append(kBlankLine)) && file.writeText("[red]") &&
                  file.writeText(kBlankLine) && writeLutChannel(file, red) && file.writeText(kBlankLine) &&
                  file.writeText("[green]") && file.writeText(kBlankLine) && writeLutChannel(file, green) &&
                  file.writeText(kBlankLine) && file.writeText("[blue]") && file.writeText(kBlankLine) &&
                  writeLutChannel(file, blue);
  return ok && file.finishWrite() ? 0 : -1;
}

int writeKneeLut(LutFile& file, const std::string& path, const KneeLutData& record, std::string_view section) {
  if (!hasAllValues(record) || !file.openForWrite(path)) return -1;
  const bool ok = file.writeText(std::string(kKneeLutFileHeader).append(kBlankLine)) && file.writeText(section) &&
                  file.writeText(kBlankLine) && writeKneeRows(file, record);
  return ok && file.finishWrite() ? 0 : -1;
}

int writeRgbKneeLut(LutFile& file, const std::string& path, const KneeLutData& red, const KneeLutData& green,
                    const KneeLutData& blue) {
  if (!hasAllValues(red) || !hasAllValues(green) || !hasAllValues(blue) || !file.openForWrite(path)) return -1;
  const bool ok = file.writeText(std::string(kRgbKneeLutFileHeader).append(kBlankLine)) && file.writeText("[red]") &&
                  file.writeText(kBlankLine) && writeKneeRows(file, red) && file.writeText(kBlankLine) &&
                  file.writeText("[green]") && file.writeText(kBlankLine) && writeKneeRows(file, green) &&
                  file.writeText(kBlankLine) && file.writeText("[blue]") && file.writeText(kBlankLine) &&
                  writeKneeRows(file, blue);
  return ok && file.finishWrite() ? 0 : -1;
}

int writeIntArrayFile(LutFile& file, const std::string& path, std::string_view header, const std::int32_t* values,
                      std::int32_t count) {
  if ((count > 0 && values == nullptr) || !file.openForWrite(path)) return -1;
  if (!file.writeText(header) || !file.writeIntKeyLine("nrOfElements", count, kKeySeparator)) return -1;
  for (std::int32_t i = 0; i < count; ++i) {
    if (!file.writeIntRow(i, values[i], kRowDelimiter)) return -1;
  }
  return file.finishWrite() ? 0 : -1;
}

int readLut(LutFile& file, const std::string& path, LutData& record, std::string_view marker) {
  record.values = {};
  const auto fail = [&record] {
    record.values = {};
    record.nrOfElements = 0;
    return -1;
  };
  if (!file.openForRead(path, true)) return fail();

  std::int32_t id = 0;
  std::int32_t count = 0;
  file.readIntKey("id", id, kKeyDelimiters);
  file.readIntKey("nrOfElements", count, kKeyDelimiters);
  // The count sizes the allocation and comes straight from the file.
  if (count < 0 || count > kMaxLutFileElements) return fail();
  std::vector<std::int32_t> values(static_cast<std::size_t>(count), 0);

  std::int32_t format = 0;
  std::int32_t number = 0;
  file.readIntKey("format", format, kKeyDelimiters);
  file.readIntKey("number", number, kKeyDelimiters);
  // A row the header promises but the file lacks would leave a made-up 0 in
  // the table: such a file is refused.
  const bool allRows = file.readIntRows(values, kRowDelimiter, marker);
  if (!allRows || file.failed()) return fail();

  record.values = std::move(values);
  record.id = id;
  record.nrOfElements = static_cast<std::uint32_t>(count);
  record.format = format;
  record.number = number;
  return 0;
}

int readRgbLut(LutFile& file, const std::string& path, LutData& red, LutData& green, LutData& blue) {
  int result = readLut(file, path, red, "[red]");
  if (result == 0) result = readLut(file, path, green, "[green]");
  if (result == 0) result = readLut(file, path, blue, "[blue]");
  return result;
}

int readKneeLut(LutFile& file, const std::string& path, KneeLutData& record, std::string_view marker) {
  record.values = {};
  if (!file.openForRead(path, true)) return -1;
  std::vector<double> values(record.count, 0.0);
  // The count is the caller's, not the file's: entries without a row stay 0.0.
  file.readDoubleRows(values, kRowDelimiter, marker);
  if (file.failed()) return -1;
  record.values = std::move(values);
  return 0;
}

int readRgbKneeLut(LutFile& file, const std::string& path, KneeLutData& red, KneeLutData& green, KneeLutData& blue) {
  int result = readKneeLut(file, path, red, "[red]");
  if (result == 0) result = readKneeLut(file, path, green, "[green]");
  if (result == 0) result = readKneeLut(file, path, blue, "[blue]");
  return result;
}

bool containsText(std::string_view text, std::string_view pattern) {
  return text.find(pattern) != std::string_view::npos;
}

}  // namespace velm
