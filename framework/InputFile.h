#pragma once

// Files from outside (configuration files, LUT files, inspect.conf) as every
// reader of them opens them: never waiting on a pipe or device, only a
// regular file (a link is followed to one), and only one of bounded size and
// line length, so that a wrong path can neither hang the caller nor make it
// hold memory in proportion to what the path delivers. What is refused is
// refused before a byte of it is read, or as soon as a read passes a bound.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/os/Platform.h"

namespace velm {

struct InputFileLimits {
  std::uint64_t maxBytes;
  // Characters of one line, its line end not counted.
  std::size_t maxLineLength;
};

// A configuration file holds some fifty short lines per port and file names
// of at most 1023 characters; inspect.conf one line per design parameter.
// Both stay far below these bounds.
inline constexpr InputFileLimits kConfigFileLimits{512 * 1024, 4096};
inline constexpr InputFileLimits kKeyFileLimits{512 * 1024, 4096};

// The largest LUT file a reader takes: three channels of the largest count
// it accepts, each row as long as the longest the writer makes, and room for
// the header, key lines and blank lines. A line is composed in 512 characters.
inline constexpr std::uint64_t kLutFileChannelsAtMost = 3;
inline constexpr std::uint64_t kLutFileEntriesAtMost = 65536;
// "65535,-2147483648;" and CR LF.
inline constexpr std::uint64_t kLongestLutRow = 20;
inline constexpr InputFileLimits kLutFileLimits{4 * 1024 * 1024, 512};
static_assert(kLutFileLimits.maxBytes >= kLutFileChannelsAtMost * kLutFileEntriesAtMost * kLongestLutRow + 64 * 1024,
              "a LUT file of the largest table a reader accepts must fit");

// Why a file was not read.
enum class InputFileOutcome {
  read,
  missing,         // nothing there (a link that leads nowhere included)
  unopenable,      // there, but the process may not open it
  notRegularFile,  // a folder, pipe, device or socket
  tooLarge,        // more bytes than the limit
  lineTooLong,     // a line longer than the limit
  readFailed,      // the system reported an error while reading
};

// An outside file opened for reading, or for reading and writing; closed
// with the object.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const std::string& path, const InputFileLimits& limits, bool forUpdate = false, bool textMode = false);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens the path, closing a file opened before; the outcome is read when it
  // is open.
  InputFileOutcome open(const std::string& path, const InputFileLimits& limits, bool forUpdate = false,
                        bool textMode = false);
  // False when the file was open and closing it failed.
  bool close();
  bool isOpen() const { return stream_ != nullptr; }
  InputFileOutcome outcome() const { return outcome_; }
  // Null when not open; a file opened for update is written through it.
  std::FILE* stream() const { return stream_; }

  // The whole file from its start (what was written through the stream
  // included), within the limits: read, or why the text is not given.
  InputFileOutcome readAll(std::string& text);

 private:
  std::FILE* stream_ = nullptr;
  InputFileLimits limits_{0, 0};
  InputFileOutcome outcome_ = InputFileOutcome::missing;
};

// The whole text of the file at the path, within the limits; the text is
// left empty unless the outcome is read.
InputFileOutcome readInputFile(const std::string& path, const InputFileLimits& limits, std::string& text);

// What the path names, found as the readers find it but without reading:
// missing, unopenable or notRegularFile, or read for a regular file that
// opens (its size and lines are not looked at).
InputFileOutcome lookAtInputFile(const std::string& path);

}  // namespace velm
