#include "framework/LogFile.h"

#include <cstdarg>
#include <ctime>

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
  char text[64];
  const std::size_t length = std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", &*local);
  return std::string(text, length);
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
  char number[32];
  std::snprintf(number, sizeof number, "%.*g", 12, value);
  std::fprintf(stream, "norvaneIV::Error >> %s >> %s >> %s;\n", text.c_str(), detail.c_str(), number);
  std::fflush(stream);
}

void LogFile::closeLog() {
  if (stream == nullptr) {
    return;
  }
  std::fflush(stream);
  std::fclose(stream);
  stream = nullptr;
}

void logTrace(LogFile*, const std::string&) {}

void logNote(const std::string&) {}

}  // namespace velm
