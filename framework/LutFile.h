#pragma once

// Lookup tables as text files: gray and colour integer tables, knee tables of
// doubles and plain integer arrays. Numbers are written and read in the classic
// "C" form whatever locale the host process has set.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/InputFile.h"
#include "framework/WholeFileWriter.h"

namespace velm {

// One integer lookup table with the header values of its file section.
struct LutData {
  // Entries; a reader fills exactly nrOfElements of them, a writer writes the
  // first nrOfElements.
  std::vector<std::int32_t> values;
  std::int32_t id = 0;
  std::uint32_t nrOfElements = 0;
  std::int32_t format = 0;
  std::int32_t number = 0;
};

// One knee table; its readers take the count from the record, not the file.
struct KneeLutData {
  std::vector<double> values;
  std::uint32_t count = 0;
};

// Largest entry count a reader accepts from a file.
inline constexpr std::int32_t kMaxLutFileElements = 65536;

inline constexpr std::string_view kLutFileHeader = "# Lut data file v1.1";
inline constexpr std::string_view kKneeLutFileHeader = "# KneeLut data file v1.0";
inline constexpr std::string_view kRgbKneeLutFileHeader = "# KneeLut data file v1.1";

// Value text of a key that no line of the file holds.
inline constexpr std::string_view kKeyNotFound = "Error";

// One text file stream, empty until opened. Opening again closes the previous
// stream first; the destructor closes whatever is still open. A file opened
// for writing is saved as a whole (WholeFileWriter): what is written reaches
// the path when the writing is finished or the file closed, so a save that
// fails leaves the earlier file as it was.
class LutFile {
 public:
  LutFile() = default;
  ~LutFile();
  LutFile(const LutFile&) = delete;
  LutFile& operator=(const LutFile&) = delete;

  // Finishes a file opened for writing, then flushes and closes the open
  // stream. False when that failed or an earlier write had failed; true with
  // nothing open.
  bool close();
  // A file opened for writing counts as open until close, finished or not.
  bool isOpen() const { return input_.isOpen() || writing_; }
  // True once a read or write on the current stream has failed.
  bool failed() const { return readFailed_ || writeFailed_; }

  // True when something is at the path that a reader may open: a regular
  // file that opens, or one that is no regular file, which a read then
  // refuses. Nothing is opened but a regular file.
  static bool fileExists(const std::string& path);
  // False, with nothing created, when no file can be saved at the path.
  bool openForWrite(const std::string& path);
  // Puts what was written since openForWrite at its path, replacing the file
  // there; false (the earlier file untouched) when it could not be saved
  // whole, and close() then reports the failure too.
  bool finishWrite();
  // Reads a regular file within kLutFileLimits whole; false, with nothing
  // open, for anything else (a pipe or device is never opened, never waited
  // for). Without readOnly, writeText appends to the file.
  bool openForRead(const std::string& path, bool readOnly);

  // Writes the text unchanged; false on any write error.
  bool writeText(std::string_view text);
  bool writeKeyValueLine(std::string_view first, std::string_view second, std::string_view separator);
  bool writeIntKeyLine(std::string_view key, std::int32_t value, std::string_view separator);
  bool writeDoubleKeyLine(std::string_view key, double value, std::string_view separator);
  bool writeIntRow(std::int32_t index, std::int32_t value, std::string_view separator);
  bool writeDoubleRow(std::int32_t index, double value, std::string_view separator);

  // Value text of the first line of the file that contains the key: the second
  // piece of the line split at the delimiter characters ("" when the line has
  // none). kKeyNotFound when no line contains the key.
  std::string findKeyValue(std::string_view key, std::string_view delimiters);
  // 0 with the value stored in out, or -1 (out = 0) when no line holds the key.
  int readIntKey(std::string_view key, std::int32_t& out, std::string_view delimiters);
  int readDoubleKey(std::string_view key, double& out, std::string_view delimiters);
  // From the line holding the marker on, fills values[i] from the first row
  // line whose index (the decimal text before the first delimiter) is exactly
  // i, wherever it stands; the value is the text after the delimiter. Entries
  // without such a row are left as they are. True when every entry was found.
  bool readIntRows(std::span<std::int32_t> values, std::string_view delimiters, std::string_view marker);
  bool readDoubleRows(std::span<double> values, std::string_view delimiters, std::string_view marker);

 private:
  bool rewind();
  // Next line without its "\n" or "\r\n"; false at the end or on a read error.
  bool readLine(std::string& line);
  // The same as a view into the text, valid until the text is read again.
  bool nextLine(std::string_view& line);
  template <typename T, typename Convert>
  bool readRows(std::span<T> values, std::string_view delimiters, std::string_view marker, Convert convert);

  // A file opened for reading, its text, and where the next line starts.
  InputFile input_;
  std::string text_;
  std::size_t cursor_ = 0;
  // Lines were written to the file since its text was read.
  bool textStale_ = false;
  WholeFileWriter save_;
  bool writing_ = false;
  bool readFailed_ = false;
  bool writeFailed_ = false;
};

// All file operations return 0 on success and -1 on failure. A read leaves
// its stream open in the LutFile until the caller closes it; a write has
// saved its file (or left the earlier one) when it returns.

// Gray table: header, section "[gray]", the four key lines and the rows.
int writeLut(LutFile& file, const std::string& path, const LutData& record);
// Colour table: sections "[red]", "[green]" and "[blue]", each as the gray one.
int writeRgbLut(LutFile& file, const std::string& path, const LutData& red, const LutData& green, const LutData& blue);
// Knee table: header, the caller's section text, rows of doubles.
int writeKneeLut(LutFile& file, const std::string& path, const KneeLutData& record, std::string_view section);
int writeRgbKneeLut(LutFile& file, const std::string& path, const KneeLutData& red, const KneeLutData& green,
                    const KneeLutData& blue);
// The caller's header text, the key line "nrOfElements", then count rows (none
// for a count of 0 or less). values must hold count entries when count > 0.
int writeIntArrayFile(LutFile& file, const std::string& path, std::string_view header, const std::int32_t* values,
                      std::int32_t count);

// Reads the keys (searched from the start of the file) and the rows after the
// marker line. Missing keys read as 0. Fails when the file cannot be read, its
// nrOfElements is negative or above kMaxLutFileElements, or a row below
// nrOfElements is missing; a failed read leaves the record with no values and
// nrOfElements 0.
int readLut(LutFile& file, const std::string& path, LutData& record, std::string_view marker);
// readLut with "[red]", "[green]" and "[blue]"; stops at the first failure.
int readRgbLut(LutFile& file, const std::string& path, LutData& red, LutData& green, LutData& blue);
// Reads record.count doubles after the marker line; entries without a row are 0.0.
int readKneeLut(LutFile& file, const std::string& path, KneeLutData& record, std::string_view marker);
int readRgbKneeLut(LutFile& file, const std::string& path, KneeLutData& red, KneeLutData& green, KneeLutData& blue);

bool containsText(std::string_view text, std::string_view pattern);

}  // namespace velm
