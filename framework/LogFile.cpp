/*
 * Writes a plain-text diagnostic log through the stdio stream a LogFile holds: a banner with a
 * local time stamp, then one-line error and info records. Each writer returns at once on a null
 * stream, so an unopened or closed log costs nothing. The record writers flush after each line.
 * closeLog flushes, closes and nulls the stream, and the destructor calls it. openHostLog opens
 * for appending the file named by VELM_LOG_FILE.
 */
#include "framework/LogFile.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <optional>

#include "framework/os/Platform.h"

namespace velm {

namespace {

const char* const ruler = "-------------------------------------------------------------------------";

}  // namespace

LogFile::~LogFile() { closeLog(); }

std::string LogFile::timeStamp() {
  const auto local = os::localTime(std::time(nullptr));
  if (!local) {
    return std::string();
  }
  // Names written out: the runtime's would follow the host's locale.
  static constexpr const char* dayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::tm& t = *local;
  // Checked before indexing the name tables, whose valid indexes are 0 to 6 and 0 to 11.
  if (t.tm_wday < 0 || t.tm_wday > 6 || t.tm_mon < 0 || t.tm_mon > 11) {
    return std::string();
  }
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %d", dayNames[t.tm_wday],
                                   monthNames[t.tm_mon], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
  if (length < 0) {
    return std::string();
  }
  // snprintf returns the length it wanted, which can exceed the buffer; the min limits the copy to
  // the 63 characters actually written.
  return std::string(text, std::min(static_cast<std::size_t>(length), sizeof text - 1));
}

void LogFile::writeLogBanner() {
  if (stream == nullptr) {
    return;
  }
  std::fprintf(stream, "%s\n", ruler);
  std::fprintf(stream, "%s\n", "Diagnostic log of the applet library; it may be deleted at any time.");
  std::fprintf(stream, "%s\n", "Contents: Log details for norvane Dll");
  std::fprintf(stream, "%s\n", timeStamp().c_str());
  std::fprintf(stream, "%s\n", ruler);
}

void LogFile::logMessage(const char* format, ...) {
  if (stream == nullptr) {
    return;
  }
  va_list arguments;
  va_start(arguments, format);
  // No flush follows here, so the text may stay in the stream's buffer until a record writer or
  // closeLog flushes it.
  std::vfprintf(stream, format, arguments);
  va_end(arguments);
}

void LogFile::logError(const std::string& text) {
  if (stream == nullptr) {
    return;
  }
  std::fprintf(stream, "norvaneIV::Error >> %s;\n", text.c_str());
  std::fflush(stream);
}

void LogFile::logInfo(const std::string& text, std::int32_t value) {
  if (stream == nullptr) {
    return;
  }
  std::fprintf(stream, "norvaneIV::Info >> %s >> %d;\n", text.c_str(), static_cast<int>(value));
  std::fflush(stream);
}

void LogFile::logErrorInt(const std::string& text, const std::string& detail, std::int32_t value) {
  if (stream == nullptr) {
    return;
  }
  std::fprintf(stream, "norvaneIV::Error >> %s >> %s >> %d;\n", text.c_str(), detail.c_str(), static_cast<int>(value));
  std::fflush(stream);
}

void LogFile::logErrorDouble(const std::string& text, const std::string& detail, double value) {
  if (stream == nullptr) {
    return;
  }
  // "." whatever the host's locale: to_chars gives printf's "%.12g" of the "C" locale.
  char number[32];
  // One character is held back for the terminator. General format with 12 significant digits
  // gives, for example, "0.1" for 0.1 and "1e+300" for 1e300.
  const auto written = std::to_chars(number, number + sizeof number - 1, value, std::chars_format::general, 12);
  *written.ptr = '\0';
  std::fprintf(stream, "norvaneIV::Error >> %s >> %s >> %s;\n", text.c_str(), detail.c_str(), number);
  std::fflush(stream);
}

void LogFile::closeLog() {
  if (stream == nullptr) {
    return;
  }
  // The stream is nulled whatever fclose returns, so later writes are skipped and a second
  // closeLog does nothing.
  std::fflush(stream);
  std::fclose(stream);
  stream = nullptr;
}

std::FILE* openHostLog() {
  const std::optional<std::string> path = os::environmentVariable("VELM_LOG_FILE");
  // An unset or empty variable means no log: nothing is opened and null is returned.
  if (!path || path->empty()) {
    return nullptr;
  }
  return os::openFileForAppend(*path, hostLogLimit);
}

void logTrace(LogFile*, const std::string&) {}

void logNote(const std::string&) {}

}  // namespace velm
