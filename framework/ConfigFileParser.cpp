#include "framework/ConfigFileParser.h"

#include <array>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <utility>

#include "framework/LogFile.h"

namespace velm {

namespace {

// White space as the "C" locale's isspace sees it.
bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view skipCSpace(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isCSpace(text[i])) ++i;
  return text.substr(i);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isValueEnd(char c) { return c == '=' || c == ';' || c == '\'' || c == '\n'; }

bool holdsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

std::string formatDouble(double value) {
  std::array<char, 64> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 12);
  std::string text(buffer.data(), result.ptr);
  // The files carry three exponent digits, as the runtime they were first
  // written with gives them; to_chars gives at least two.
  const std::size_t mark = text.find('e');
  if (mark != std::string::npos) {
    const std::size_t digits = mark + 2;  // after "e+" or "e-"
    if (text.size() - digits < 3) text.insert(digits, 3 - (text.size() - digits), '0');
  }
  return text;
}

template <typename Integer>
std::string formatInteger(Integer value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

// Whether a number that from_chars found out of range is too large (rather
// than too small): the sign of its order of magnitude, from the position of
// its first non-zero digit and its exponent.
bool overflows(std::string_view number, bool hex) {
  const char exponentMark = hex ? 'p' : 'e';
  std::int64_t magnitude = 0;
  bool seenPoint = false;
  bool seenDigit = false;
  std::size_t i = 0;
  for (; i < number.size(); ++i) {
    const char c = number[i];
    if (c == '.') {
      seenPoint = true;
      continue;
    }
    if (c == exponentMark || c == (exponentMark - 'a' + 'A')) break;
    const bool zero = c == '0';
    if (!seenDigit && zero) {
      if (seenPoint) magnitude -= hex ? 4 : 1;
      continue;
    }
    seenDigit = true;
    if (!seenPoint) magnitude += hex ? 4 : 1;
  }
  std::int64_t exponent = 0;
  if (i < number.size()) {
    std::string_view rest = number.substr(i + 1);
    const bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);
    for (char c : rest) {
      if (!isDigit(c) || exponent > 100000) break;
      exponent = exponent * 10 + (c - '0');
    }
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent > 0;
}

}  // namespace

Fg_ConfigFileParser::Fg_ConfigFileParser(LogFile* log, const char* path, bool readOnly) : log_(log) {
  if (!checkFileType(path)) return;
  if (readOnly) {
    // Read whole here; nothing stays open for the lookups.
    textRead_ = readInputFile(path, kConfigFileLimits, content_) == InputFileOutcome::read;
    return;
  }
  // A file too large or with too long a line is refused as a whole, as one
  // that cannot be opened, rather than read in part.
  if (file_.open(path, kConfigFileLimits, !readOnly) != InputFileOutcome::read ||
      file_.readAll(openedText_) != InputFileOutcome::read) {
    file_.close();
    return;
  }
  appendOnWrite_ = !readOnly;
}

// An uncommitted save is abandoned by save_ itself.
Fg_ConfigFileParser::~Fg_ConfigFileParser() { closeFile(); }

void Fg_ConfigFileParser::closeFile() {
  file_.close();
  openedText_.clear();
  textRead_ = false;
}

bool Fg_ConfigFileParser::checkFileType(const char* path) {
  return path != nullptr && std::strstr(path, ".mcf") != nullptr;
}

bool Fg_ConfigFileParser::checkFileExist(const char* path) {
  // A directory opens for reading on some systems but is no file; a pipe
  // would hold the caller until someone writes to it.
  return path != nullptr && lookAtInputFile(path) == InputFileOutcome::read;
}

bool Fg_ConfigFileParser::setSaveFile(const char* path) {
  if (!checkFileType(path)) {
    if (log_ != nullptr) log_->logError("Config File is Invalid");
    return false;
  }
  save_.abandon();
  closeFile();
  lines_.clear();
  linesRead_ = false;
  writeFailed_ = false;
  appendOnWrite_ = false;
  // Lines end in CR LF on every platform: the text is written as it stands.
  if (!save_.begin(path, false)) {
    if (log_ != nullptr) log_->logError("Config File: fopen failed");
    return false;
  }
  return true;
}

bool Fg_ConfigFileParser::commitSaveFile() {
  if (!save_.isOpen()) return false;
  if (writeFailed_) {
    save_.abandon();
    return false;
  }
  return save_.commit();
}

void Fg_ConfigFileParser::writeText(std::string_view text) {
  if (writeFailed_) return;
  if (textRead_) {
    // Opened for reading only; the lines read stay as they are.
    writeFailed_ = true;
    return;
  }
  linesRead_ = false;
  if (save_.isOpen()) {
    save_.append(text);
    return;
  }
  std::FILE* file = file_.stream();
  if (file == nullptr) {
    writeFailed_ = true;
    return;
  }
  if (appendOnWrite_ && std::fseek(file, 0, SEEK_END) != 0) {
    writeFailed_ = true;
    return;
  }
  openedText_.clear();
  if (!writeToFile(file, text)) writeFailed_ = true;
}

void Fg_ConfigFileParser::writeLine(std::string_view key, std::string_view value, bool quoted) {
  if (holdsLineBreak(key) || holdsLineBreak(value)) {
    writeFailed_ = true;
    return;
  }
  std::string line;
  line.reserve(key.size() + value.size() + 6);
  line.append(key).append(quoted ? "='" : "=").append(value).append(quoted ? "';" : ";").append(kConfigLineEnd);
  writeText(line);
}

void Fg_ConfigFileParser::writeConfigFileHeader() {
  std::string text;
  text.append(kConfigHeaderTitle).append(kConfigLineEnd);
  text.append(kConfigLineEnd).append("ConfigFileVersion=2.0;").append(kConfigLineEnd);
  writeText(text);
}

void Fg_ConfigFileParser::writeConfigFile(std::string_view key, std::string_view text) { writeLine(key, text, true); }

void Fg_ConfigFileParser::writeConfigFileValue(std::string_view key, std::string_view text) {
  writeLine(key, text, false);
}

void Fg_ConfigFileParser::writeConfigFileIntKey(std::string_view key, std::int32_t value) {
  writeConfigFileValue(key, formatInteger(value));
}

void Fg_ConfigFileParser::writeConfigFileUInt64Key(std::string_view key, std::uint64_t value) {
  writeConfigFileValue(key, formatInteger(value));
}

void Fg_ConfigFileParser::wrtiteConfigFileDoubleKey(std::string_view key, double value) {
  writeConfigFileValue(key, formatDouble(value));
}

std::string Fg_ConfigFileParser::doubleText(double value) { return formatDouble(value); }

std::string Fg_ConfigFileParser::portSectionTitle(std::int32_t port) {
  std::string title = "[Port ";
  title.push_back(static_cast<char>('A' + port));
  title.push_back(']');
  return title;
}

void Fg_ConfigFileParser::writePortSection(std::int32_t port) {
  std::string text;
  text.append(kConfigLineEnd).append(portSectionTitle(port)).append(kConfigLineEnd);
  writeText(text);
}

const std::vector<std::string_view>& Fg_ConfigFileParser::lines() {
  if (linesRead_) return lines_;
  lines_.clear();
  previousOfKey_.clear();
  lastOfKey_.clear();
  titleLines_.clear();
  lastTitle_.clear();
  nextLine_ = 0;
  linesRead_ = true;
  if (save_.isOpen()) {
    // A save reads what it has written so far.
    content_ = save_.text();
  } else if (textRead_) {
    // The text read when the file was opened, split once: nothing changes it.
  } else if (!openedText_.empty()) {
    content_ = std::move(openedText_);
    openedText_.clear();
  } else if (file_.readAll(content_) != InputFileOutcome::read) {
    // A file that cannot be read whole, or that lines written to it made too
    // large, offers no keys at all.
    content_.clear();
    return lines_;
  }
  splitLines();
  return lines_;
}

void Fg_ConfigFileParser::splitLines() {
  // Each line's text is moved to the front of the buffer in place, its CR LF
  // or LF then stored as one "\n": the lines are views into the one buffer.
  char* const text = content_.data();
  const std::size_t size = content_.size();
  const std::size_t count = static_cast<std::size_t>(std::count(text, text + size, '\n')) + 1;
  lines_.reserve(count);
  previousOfKey_.reserve(count);
  lastOfKey_.reserve(count);
  std::size_t from = 0;
  std::size_t to = 0;
  while (from < size) {
    const void* found = std::memchr(text + from, '\n', size - from);
    const std::size_t end = found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - text) : size;
    std::size_t textEnd = end;
    if (found != nullptr && textEnd > from && text[textEnd - 1] == '\r') --textEnd;
    const std::size_t lineStart = to;
    if (to != from) std::memmove(text + to, text + from, textEnd - from);
    to += textEnd - from;
    if (found != nullptr) text[to++] = '\n';
    const std::string_view line(text + lineStart, to - lineStart);
    const std::size_t mark = line.find('=');
    std::size_t previous = kNoLine;
    if (mark != std::string_view::npos && mark > 0) {
      const auto [last, added] = lastOfKey_.try_emplace(line.substr(0, mark), lines_.size());
      if (!added) previous = std::exchange(last->second, lines_.size());
    }
    previousOfKey_.push_back(previous);
    lines_.push_back(line);
    from = end + 1;
  }
  // Shorter only: the views keep their addresses.
  content_.resize(to);
}

std::size_t Fg_ConfigFileParser::titleLine(std::string_view title) {
  const std::vector<std::string_view>& all = lines();
  // A load asks for the keys of one section after another.
  if (!lastTitle_.empty() && title == lastTitle_) return lastTitleLine_;
  if (const auto known = titleLines_.find(title); known != titleLines_.end()) {
    lastTitle_.assign(title);
    lastTitleLine_ = known->second;
    return known->second;
  }
  // A title counts where it opens its line (after blanks): a value that
  // merely holds a title's text, such as a file name "[Port B]" saved in
  // port A, must not move the next section's start onto its own line.
  const auto opensLine = [title](std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    return start != std::string_view::npos && line.substr(start).starts_with(title);
  };
  std::size_t i = 0;
  while (i < all.size() && !opensLine(all[i])) ++i;
  titleLines_.emplace(std::string(title), i);
  lastTitle_.assign(title);
  lastTitleLine_ = i;
  return i;
}

std::int32_t Fg_ConfigFileParser::parseKeyFromLine(std::string_view key, std::string& value) {
  for (const std::string_view line : lines()) {
    if (line.find(key) == std::string_view::npos) continue;
    constexpr std::string_view separators = "='";
    std::string_view rest = line;
    if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
    const std::size_t firstStart = rest.find_first_not_of(separators);
    std::string_view second;
    if (firstStart != std::string_view::npos) {
      const std::size_t firstEnd = rest.find_first_of(separators, firstStart);
      if (firstEnd != std::string_view::npos) {
        const std::size_t secondStart = rest.find_first_not_of(separators, firstEnd);
        if (secondStart != std::string_view::npos) {
          second = rest.substr(secondStart);
          second = second.substr(0, second.find_first_of(separators));
        }
      }
    }
    value.assign(second);
    return 0;
  }
  value.assign(kConfigKeyMissingValue);
  return FGE_CONFIG_KEY_MISSING;
}

std::int32_t Fg_ConfigFileParser::parseKey(std::string_view title, std::string_view key, std::string& value) {
  const std::size_t titleAt = titleLine(title);
  const std::vector<std::string_view>& all = lines();
  if (!key.empty()) {
    // The first line after the title's that begins with the key and "=":
    // from the index, unless the key holds a "=" itself.
    std::size_t i = titleAt + 1;
    if (key.find('=') == std::string_view::npos) i = firstKeyLine(key, i);
    for (; i < all.size(); ++i) {
      const std::string_view line = all[i];
      if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != '=') continue;
      constexpr std::string_view separators = "=;'";
      std::string_view rest = line.substr(key.size());
      const std::size_t start = rest.find_first_not_of(separators);
      std::string_view piece = start == std::string_view::npos ? std::string_view() : rest.substr(start);
      std::size_t pieceEnd = 0;
      while (pieceEnd < piece.size() && !isValueEnd(piece[pieceEnd])) ++pieceEnd;
      piece = piece.substr(0, pieceEnd);
      if (!piece.empty() && piece.front() == '\r') piece = std::string_view();
      value.assign(piece);
      nextLine_ = i + 1;
      return 0;
    }
  }
  value.assign(kConfigKeyMissingValue);
  return FGE_CONFIG_KEY_MISSING;
}

std::size_t Fg_ConfigFileParser::firstKeyLine(std::string_view key, std::size_t from) const {
  // Keys are mostly asked for in the order the file holds them: the line
  // after the last one found, unless the key is on a line before it too.
  const std::size_t next = nextLine_;
  if (next >= from && next < lines_.size()) {
    const std::string_view line = lines_[next];
    if (line.size() > key.size() && line[key.size()] == '=' && line.starts_with(key)) {
      const std::size_t previous = previousOfKey_[next];
      if (previous == kNoLine || previous < from) return next;
    }
  }
  const auto last = lastOfKey_.find(key);
  if (last == lastOfKey_.end() || last->second < from) return lines_.size();
  std::size_t first = last->second;
  for (std::size_t earlier = previousOfKey_[first]; earlier != kNoLine && earlier >= from;
       earlier = previousOfKey_[earlier]) {
    first = earlier;
  }
  return first;
}

std::int32_t Fg_ConfigFileParser::getIntValue(std::string_view text, std::int32_t& value) {
  std::string_view rest = skipCSpace(text);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  // Beyond 32 bits the reading saturates, as a checked atoi does.
  constexpr std::int64_t limit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
  std::int64_t magnitude = 0;
  for (char c : rest) {
    if (!isDigit(c)) break;
    magnitude = std::min<std::int64_t>(magnitude * 10 + (c - '0'), limit);
  }
  const std::int64_t signedValue = negative ? -magnitude : std::min<std::int64_t>(magnitude, limit - 1);
  value = static_cast<std::int32_t>(signedValue);
  return 0;
}

std::int32_t Fg_ConfigFileParser::getIntValue(std::string_view text, std::uint64_t& value) {
  std::string_view rest = skipCSpace(text);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty() || !isDigit(rest.front())) return 0;
  std::uint64_t number = 0;
  bool overflow = false;
  for (char c : rest) {
    if (!isDigit(c)) break;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (number > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) overflow = true;
    if (!overflow) number = number * 10 + digit;
  }
  if (overflow) {
    value = std::numeric_limits<std::uint64_t>::max();
  } else {
    value = negative ? 0 - number : number;
  }
  return 0;
}

std::int32_t Fg_ConfigFileParser::getDoubleValue(std::string_view text, double& value) {
  std::string_view rest = skipCSpace(text);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  double number = 0.0;
  const bool hex = rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X');
  if (hex) rest.remove_prefix(2);
  // from_chars takes a sign of its own; a second sign is no number.
  if (!rest.empty() && rest.front() != '-' && rest.front() != '+') {
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), number,
                                        hex ? std::chars_format::hex : std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
      const std::string_view matched(rest.data(), static_cast<std::size_t>(result.ptr - rest.data()));
      number = overflows(matched, hex) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
      number = 0.0;
    }
  }
  value = negative ? -number : number;
  return 0;
}

std::int32_t Fg_ConfigFileParser::parseIntKey(std::string_view title, std::string_view key, std::int32_t& value) {
  std::string text;
  if (parseKey(title, key, text) != 0 || text.find(kConfigKeyMissingValue) != std::string::npos) return -1;
  return getIntValue(text, value);
}

std::int32_t Fg_ConfigFileParser::parseIntKey(std::string_view title, std::string_view key, std::uint64_t& value) {
  std::string text;
  if (parseKey(title, key, text) != 0 || text.find(kConfigKeyMissingValue) != std::string::npos) return -1;
  return getIntValue(text, value);
}

std::int32_t Fg_ConfigFileParser::parseDoubleKey(std::string_view title, std::string_view key, double& value) {
  std::string text;
  if (parseKey(title, key, text) != 0 || text.find(kConfigKeyMissingValue) != std::string::npos) return -1;
  return getDoubleValue(text, value);
}

std::int32_t Fg_ConfigFileParser::parseIntKeyFromHeader(std::string_view key, std::int32_t& value) {
  std::string title(kConfigHeaderTitle);
  title.push_back('\n');
  return parseIntKey(title, key, value);
}

std::int32_t Fg_ConfigFileParser::parsePortIntKey(std::int32_t port, std::string_view key, std::int32_t& value) {
  if (key.empty()) return -1;
  return parseIntKey(portSectionTitle(port), key, value);
}

std::int32_t Fg_ConfigFileParser::parsePortUInt64Key(std::int32_t port, std::string_view key, std::uint64_t& value) {
  if (key.empty()) return -1;
  return parseIntKey(portSectionTitle(port), key, value);
}

std::int32_t Fg_ConfigFileParser::parsePortDoubleKey(std::int32_t port, std::string_view key, double& value) {
  if (key.empty()) return -1;
  return parseDoubleKey(portSectionTitle(port), key, value);
}

std::int32_t Fg_ConfigFileParser::parsePortKey(std::int32_t port, std::string_view key, std::string& value) {
  if (key.empty()) return -1;
  return parseKey(portSectionTitle(port), key, value);
}

}  // namespace velm
