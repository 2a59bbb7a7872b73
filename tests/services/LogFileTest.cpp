#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "ScratchSupport.h"
#include "framework/LogFile.h"
#include "tests/support/WholeFile.h"

namespace {

using velm::LogFile;
using velm::testing::ScratchDirectory;

// The log is a text file: read it in text mode so that the platform's line
// ends come back as "\n" on every platform.
using velm::test::readTextFile;

// Without a stream nothing is written anywhere: not to the process's
// standard output or error either, and a second close changes nothing.
TEST(LogFile, WithoutStreamEveryOperationIsSilent) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  {
    LogFile log;
    log.writeLogBanner();
    log.logMessage("%s", "text");
    log.logError("Config File is Invalid");
    log.logInfo("count", 1);
    log.logErrorInt("a", "b", 2);
    log.logErrorDouble("a", "b", 0.1);
    log.closeLog();
    log.closeLog();
    velm::logTrace(&log, "Fg_ConfigFileParser::setSaveFile");
    velm::logTrace(nullptr, "Fg_ConfigFileParser::setSaveFile");
    velm::logNote("Config File exist");
  }
  std::fflush(stdout);
  std::fflush(stderr);
  const std::string standardOutput = ::testing::internal::GetCapturedStdout();
  const std::string standardError = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(standardOutput, "");
  EXPECT_EQ(standardError, "");
}

// The parser's trace points and notes write nothing, also into a log that
// is open: only the lines around them reach the file.
TEST(LogFile, TracePointsAndNotesLeaveAnOpenLogAsItWas) {
  ScratchDirectory scratch;
  const std::string path = (scratch.path() / "applet.log").string();
  {
    LogFile log(std::fopen(path.c_str(), "w"));
    log.logError("Config File: fopen failed");
    velm::logTrace(&log, "Fg_ConfigFileParser::setSaveFile");
    velm::logNote("Config File exist");
    velm::logNote("Config File don't exist");
    log.logInfo("entries", 3);
  }
  EXPECT_EQ(readTextFile(path),
            "norvaneIV::Error >> Config File: fopen failed;\n"
            "norvaneIV::Info >> entries >> 3;\n");
}

TEST(LogFile, WritesLinesInTheirFixedForms) {
  ScratchDirectory scratch;
  const std::string path = (scratch.path() / "applet.log").string();
  {
    LogFile log(std::fopen(path.c_str(), "w"));
    log.logError("Config File: fopen failed");
    log.logInfo("entries", -5);
    log.logErrorInt("setParameter", "FG_WIDTH", 42);
    log.logErrorDouble("setParameter", "FG_EXPOSURE", 0.1);
    log.logErrorDouble("setParameter", "FG_FRAMESPERSEC", 1.0 / 3.0);
    log.logErrorDouble("setParameter", "FG_LINEPERIOD", 1e300);
    log.logMessage("%s=%d", "raw", 7);
    log.closeLog();
    log.logError("after close");
    log.closeLog();
  }
  EXPECT_EQ(readTextFile(path),
            "norvaneIV::Error >> Config File: fopen failed;\n"
            "norvaneIV::Info >> entries >> -5;\n"
            "norvaneIV::Error >> setParameter >> FG_WIDTH >> 42;\n"
            "norvaneIV::Error >> setParameter >> FG_EXPOSURE >> 0.1;\n"
            "norvaneIV::Error >> setParameter >> FG_FRAMESPERSEC >> 0.333333333333;\n"
            "norvaneIV::Error >> setParameter >> FG_LINEPERIOD >> 1e+300;\n"
            "raw=7");
}

TEST(LogFile, BannerFramesNoticeAndTimeStamp) {
  ScratchDirectory scratch;
  const std::string path = (scratch.path() / "applet.log").string();
  {
    LogFile log(std::fopen(path.c_str(), "w"));
    log.writeLogBanner();
  }
  const std::string banner = readTextFile(path);
  const std::string ruler(73, '-');
  const std::string head = ruler + "\n" +
                           "Diagnostic log of the applet library; it may be deleted at any time.\n"
                           "Contents: Log details for norvane Dll\n";
  // Every line is fixed but the time stamp, which is 24 characters of the calendar form.
  ASSERT_EQ(banner.size(), head.size() + 24 + 1 + ruler.size() + 1) << banner;
  EXPECT_EQ(banner.substr(0, head.size()), head);
  const std::regex calendar("[A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
  const std::string stamp = banner.substr(head.size(), 24);
  EXPECT_TRUE(std::regex_match(stamp, calendar)) << stamp;
  EXPECT_EQ(banner.substr(head.size() + 24), "\n" + ruler + "\n");
  EXPECT_EQ(LogFile::timeStamp().size(), 24u);
}

// Restores the process locale that a test replaced.
struct LocaleRestore {
  std::string previous = std::setlocale(LC_ALL, nullptr);
  ~LocaleRestore() { std::setlocale(LC_ALL, previous.c_str()); }
};

// A host locale with other day and month names and a decimal comma changes
// neither the time stamp nor a number of the log.
TEST(LogFile, TimeStampAndNumbersIgnoreTheHostsLocale) {
#if defined(_WIN32)
  constexpr const char* otherLocale = "German_Germany.1252";
#else
  constexpr const char* otherLocale = "de_DE.UTF-8";
#endif
  LocaleRestore restore;
  if (std::setlocale(LC_ALL, otherLocale) == nullptr) {
    GTEST_SKIP() << "no locale " << otherLocale << " on this machine";
  }
  const std::regex english(
      "(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
      "[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
  const std::string stamp = LogFile::timeStamp();
  EXPECT_TRUE(std::regex_match(stamp, english)) << stamp;

  ScratchDirectory scratch;
  const std::string path = (scratch.path() / "applet.log").string();
  {
    LogFile log(std::fopen(path.c_str(), "w"));
    log.logErrorDouble("setParameter", "FG_EXPOSURE", 0.1);
  }
  EXPECT_EQ(readTextFile(path), "norvaneIV::Error >> setParameter >> FG_EXPOSURE >> 0.1;\n");
}

}  // namespace
