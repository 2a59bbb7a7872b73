#pragma once

// Reader and writer of one ".mcf" configuration file for the length of one
// save or load. Numbers are written and read in the classic "C" form ("." as
// decimal separator) whatever locale the host process has set; lines end with
// CR LF on every platform, and lines ending in LF alone are read as well.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/InputFile.h"
#include "framework/WholeFileWriter.h"

namespace velm {

class LogFile;

// A key that the parser cannot find; never leaves the parser's users.
inline constexpr std::int32_t FGE_CONFIG_KEY_MISSING = -8000;

// Value text that a lookup yields for a missing key.
inline constexpr std::string_view kConfigKeyMissingValue = "Error";
// Title of the header section; followed by a line end where loading looks for it.
inline constexpr std::string_view kConfigHeaderTitle = "[Kamerasektion]";
inline constexpr std::string_view kConfigLineEnd = "\r\n";

class Fg_ConfigFileParser {
 public:
  // With a path that contains ".mcf" and names a regular file within
  // kConfigFileLimits, reads it whole, or opens it for reading and appending
  // when readOnly is false. Anything else (a pipe, a device, a folder, a
  // file too large or with too long a line) is not opened, and not waited
  // for. Path and log may be null.
  Fg_ConfigFileParser(LogFile* log, const char* path, bool readOnly);
  // Closes the file; a save file that was never committed is discarded, so a
  // save that did not finish leaves the file at its path untouched.
  ~Fg_ConfigFileParser();
  Fg_ConfigFileParser(const Fg_ConfigFileParser&) = delete;
  Fg_ConfigFileParser& operator=(const Fg_ConfigFileParser&) = delete;

  // True when the path is not null and contains ".mcf" (case-sensitive).
  static bool checkFileType(const char* path);
  // True when the path names a regular file that can be opened for reading.
  static bool checkFileExist(const char* path);

  bool isOpen() const { return textRead_ || file_.isOpen(); }

  // Starts saving the configuration file at the path (WholeFileWriter): the
  // text is collected and reaches the path in one piece when commitSaveFile
  // puts it there. False when nothing can be saved at the path.
  bool setSaveFile(const char* path);
  // Puts the collected text at the path given to setSaveFile, replacing what
  // was there. False when any write failed, a text was refused, the save was
  // failed, or the file could not be completed; the path is then left as it was.
  bool commitSaveFile();
  // For a caller that cannot write a key it owes the file: commitSaveFile then
  // fails, since a file missing a key would not load back.
  void failSave() { writeFailed_ = true; }
  // True once a write failed or a text was refused.
  bool writeFailed() const { return writeFailed_; }

  void writeConfigFileHeader();
  // key='text';  A key or text holding a line break is refused (nothing is
  // written and the save fails), since it would break the file's line form.
  void writeConfigFile(std::string_view key, std::string_view text);
  // key=text;
  void writeConfigFileValue(std::string_view key, std::string_view text);
  void writeConfigFileIntKey(std::string_view key, std::int32_t value);
  void writeConfigFileUInt64Key(std::string_view key, std::uint64_t value);
  // Twelve significant digits, exponents of at least three digits (1e-005).
  void wrtiteConfigFileDoubleKey(std::string_view key, double value);
  // The text a double key holds of a value.
  static std::string doubleText(double value);

  // "[Port A]" for port 0, "[Port B]" for port 1, ...
  static std::string portSectionTitle(std::int32_t port);
  // An empty line, then the port's section title.
  void writePortSection(std::int32_t port);

  // Header lookup: the first line anywhere in the file that contains the key;
  // the value is the second piece of that line split at runs of "=" and "'".
  // 0, or FGE_CONFIG_KEY_MISSING with the value "Error".
  std::int32_t parseKeyFromLine(std::string_view key, std::string& value);
  // Section lookup: after the first line that contains the title, the first
  // line that begins with the key directly followed by "=" (in a later section
  // too). A title ending in "\n" only matches a line that ends right after it.
  // The value runs up to the next "=", ";" or "'" or the line end, quotes
  // stripped. 0, or FGE_CONFIG_KEY_MISSING with the value "Error".
  std::int32_t parseKey(std::string_view title, std::string_view key, std::string& value);

  // Text to number as the C runtime's atoi / atof read it in the "C" locale:
  // leading white space, sign, digits up to the first other character; no
  // digits give 0. An int beyond 32 bits saturates. Always 0.
  static std::int32_t getIntValue(std::string_view text, std::int32_t& value);
  // As above; no digits leave the value unchanged; a minus sign wraps.
  static std::int32_t getIntValue(std::string_view text, std::uint64_t& value);
  static std::int32_t getDoubleValue(std::string_view text, double& value);

  // Section lookup, then conversion: 0, or -1 with the output unchanged when
  // the key is missing or its value contains "Error".
  std::int32_t parseIntKey(std::string_view title, std::string_view key, std::int32_t& value);
  std::int32_t parseIntKey(std::string_view title, std::string_view key, std::uint64_t& value);
  std::int32_t parseDoubleKey(std::string_view title, std::string_view key, double& value);
  // parseIntKey after a line that ends with the header title.
  std::int32_t parseIntKeyFromHeader(std::string_view key, std::int32_t& value);

  // Readers of a port's section; -1 for an empty key, without reading.
  std::int32_t parsePortIntKey(std::int32_t port, std::string_view key, std::int32_t& value);
  std::int32_t parsePortUInt64Key(std::int32_t port, std::string_view key, std::uint64_t& value);
  std::int32_t parsePortDoubleKey(std::int32_t port, std::string_view key, double& value);
  // The text is the value itself; 0, FGE_CONFIG_KEY_MISSING or -1.
  std::int32_t parsePortKey(std::int32_t port, std::string_view key, std::string& value);

 private:
  void writeText(std::string_view text);
  void writeLine(std::string_view key, std::string_view value, bool quoted);
  const std::vector<std::string_view>& lines();
  void splitLines();
  std::size_t titleLine(std::string_view title);
  // The first line from `from` on that begins with the key and "=" (the key
  // holds no "="), or the count of lines.
  std::size_t firstKeyLine(std::string_view key, std::size_t from) const;
  void closeFile();

  LogFile* log_;
  // A file opened for reading only is read whole when it is opened (into
  // content_) and not kept open; one opened for update stays open in file_.
  bool textRead_ = false;
  InputFile file_;
  // The text read when a file for update was opened, until lines() takes it.
  std::string openedText_;
  bool appendOnWrite_ = false;
  bool writeFailed_ = false;
  // The save begun by setSaveFile; it holds the text written so far.
  WholeFileWriter save_;
  // The text the lines are views into.
  std::string content_;
  // The file's lines, read once; each holds "\n" at its end when the file
  // has a line end there (CR LF or LF).
  std::vector<std::string_view> lines_;
  bool linesRead_ = false;
  // Made with the lines, so that a load does not pass over the file once per
  // key: for a line that begins with a key directly followed by "=", the
  // line before it that begins so with the same key; the last such line of
  // each key (views into content_); and the first line holding each section
  // title asked for so far (lines_.size() when none does), the last one
  // asked for apart.
  static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
  std::vector<std::size_t> previousOfKey_;
  std::unordered_map<std::string_view, std::size_t> lastOfKey_;
  std::map<std::string, std::size_t, std::less<>> titleLines_;
  std::string lastTitle_;
  std::size_t lastTitleLine_ = 0;
  // The line after the last key found.
  std::size_t nextLine_ = 0;
};

}  // namespace velm
