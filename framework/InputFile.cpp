/*
 * Opens outside files through the platform layer with a byte limit, reads them whole in chunks and
 * then refuses any text with an over-long line. Every failure is mapped onto InputFileOutcome. An
 * InputFile keeps its stream and limits between open and readAll, so it can reread from the start
 * after writes. readInputFile reads without keeping a stream, and lookAtInputFile only opens and
 * closes.
 */
#include "framework/InputFile.h"

#include <array>
#include <limits>

#include "framework/os/WholeInputFile.h"

namespace velm {

namespace {

InputFileOutcome outcomeOf(os::InputFileStatus status) {
  switch (status) {
    case os::InputFileStatus::opened:
      return InputFileOutcome::read;
    case os::InputFileStatus::missing:
      return InputFileOutcome::missing;
    case os::InputFileStatus::unopenable:
      return InputFileOutcome::unopenable;
    case os::InputFileStatus::notRegularFile:
      return InputFileOutcome::notRegularFile;
    case os::InputFileStatus::tooLarge:
      return InputFileOutcome::tooLarge;
  }
  return InputFileOutcome::unopenable;
}

// Whether no line of the text is longer than the limit, line ends not counted.
bool linesWithin(const std::string& text, std::size_t maxLineLength) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t length = end - start;
    // A CR is dropped only when a LF follows it, so "ab\r\n" measures 2. A CR ending the text with
    // no LF counts, so "ab\r" measures 3.
    if (length > 0 && end < text.size() && text[end - 1] == '\r') --length;
    if (length > maxLineLength) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

InputFile::InputFile(const std::string& path, const InputFileLimits& limits, bool forUpdate, bool textMode) {
  open(path, limits, forUpdate, textMode);
}

InputFile::~InputFile() { close(); }

InputFileOutcome InputFile::open(const std::string& path, const InputFileLimits& limits, bool forUpdate,
                                 bool textMode) {
  close();
  limits_ = limits;
  os::InputFileStatus status = os::InputFileStatus::missing;
  stream_ = os::openInputFile(path, forUpdate, textMode, limits.maxBytes, status);
  outcome_ = outcomeOf(status);
  return outcome_;
}

bool InputFile::close() {
  if (stream_ == nullptr) return true;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  return closed;
}

InputFileOutcome InputFile::readAll(std::string& text) {
  text.clear();
  // Without a stream, a failed or never-made open reports its own outcome. A stream closed after a
  // good open reports readFailed.
  if (stream_ == nullptr) return outcome_ == InputFileOutcome::read ? InputFileOutcome::readFailed : outcome_;
  // Flushing before seeking back makes bytes written through an update stream part of what is
  // read.
  if (std::fflush(stream_) != 0 || std::fseek(stream_, 0, SEEK_SET) != 0) return InputFileOutcome::readFailed;
  // One byte past the limit is asked for: a file that grew after it was
  // opened (or one whose size the system does not tell) shows itself.
  std::array<char, 16384> buffer{};
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), stream_);
    if (got == 0) break;
    // Checked before appending, so the text never passes maxBytes. With a limit of 100, 90 bytes
    // held and a chunk of 20 come to 110, which gives tooLarge.
    if (text.size() + got > limits_.maxBytes) {
      text.clear();
      return InputFileOutcome::tooLarge;
    }
    text.append(buffer.data(), got);
  }
  if (std::ferror(stream_) != 0) {
    std::clearerr(stream_);
    text.clear();
    return InputFileOutcome::readFailed;
  }
  // Writes that may follow on a stream opened for update go to its end.
  std::clearerr(stream_);
  if (!linesWithin(text, limits_.maxLineLength)) {
    text.clear();
    return InputFileOutcome::lineTooLong;
  }
  return InputFileOutcome::read;
}

InputFileOutcome readInputFile(const std::string& path, const InputFileLimits& limits, std::string& text) {
  os::InputFileStatus status = os::InputFileStatus::missing;
  if (!os::readWholeInputFile(path, limits.maxBytes, text, status)) {
    // A file that opened but then failed while reading has no status of its own, so opened becomes
    // readFailed.
    return status == os::InputFileStatus::opened ? InputFileOutcome::readFailed : outcomeOf(status);
  }
  if (!linesWithin(text, limits.maxLineLength)) {
    text.clear();
    return InputFileOutcome::lineTooLong;
  }
  return InputFileOutcome::read;
}

InputFileOutcome lookAtInputFile(const std::string& path) {
  os::InputFileStatus status = os::InputFileStatus::missing;
  // The largest possible limit means size never refuses the file; only its kind and whether it
  // opens decide.
  std::FILE* stream = os::openInputFile(path, false, false, std::numeric_limits<std::uint64_t>::max(), status);
  if (stream != nullptr) std::fclose(stream);
  return outcomeOf(status);
}

}  // namespace velm
