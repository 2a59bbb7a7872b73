#pragma once

// A small diagnostic log: a banner and error and information lines in fixed
// forms. Every operation is silent while no stream is open.

#include <cstdint>
#include <cstdio>
#include <string>

namespace velm {

class LogFile {
 public:
  LogFile() = default;
  // Takes over an open stream; closeLog or the destructor closes it.
  explicit LogFile(std::FILE* stream) : stream(stream) {}
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  ~LogFile();

  void writeLogBanner();
  // Formatted output as given: no line end added, no flush.
  [[gnu::format(printf, 2, 3)]] void logMessage(const char* format, ...);
  // Each writes one line and flushes.
  void logError(const std::string& text);
  void logInfo(const std::string& text, std::int32_t value);
  void logErrorInt(const std::string& text, const std::string& detail, std::int32_t value);
  void logErrorDouble(const std::string& text, const std::string& detail, double value);
  void closeLog();

  // Local time in the 24-character calendar form "Fri Apr 07 13:05:09 2017".
  static std::string timeStamp();

 private:
  std::FILE* stream = nullptr;
};

// The log a host asks for by naming a file in the environment variable
// VELM_LOG_FILE, read when there is something to write: opened for
// appending and created when missing. Null when the variable is not set or
// empty, or when the file cannot be appended to (never a pipe, device or
// folder) or already holds hostLogLimit bytes: a diagnostic log must not
// grow without end.
inline constexpr std::uint64_t hostLogLimit = 4 * 1024 * 1024;
std::FILE* openHostLog();

// Trace points of the framework's file readers; they write nothing.
void logTrace(LogFile* log, const std::string& text);
void logNote(const std::string& text);

}  // namespace velm
