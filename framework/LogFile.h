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

// Trace points of the framework's file readers; they write nothing.
void logTrace(LogFile* log, const std::string& text);
void logNote(const std::string& text);

}  // namespace velm
