#include "framework/os/WholeInputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <limits>

namespace velm::os {

namespace {

// A socket's name cannot be opened; it is there, but no file.
InputFileStatus statusOfFailedOpen(const std::string& path, int error) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return InputFileStatus::notRegularFile;
  return error == ENOENT || error == ENOTDIR ? InputFileStatus::missing : InputFileStatus::unopenable;
}

// Up to the end of the file. One byte more than the limit has room, so that
// a file that grew since its size was asked shows itself.
bool readToEnd(int descriptor, std::size_t size, std::uint64_t sizeLimit, std::string& text, InputFileStatus& status) {
  const std::size_t most =
      static_cast<std::size_t>(std::min<std::uint64_t>(sizeLimit, std::numeric_limits<std::size_t>::max() - 1)) + 1;
  text.resize(std::min(size + 1, most));
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) {
      if (got == most) {
        status = InputFileStatus::tooLarge;
        return false;
      }
      text.resize(std::min(std::max<std::size_t>(got * 2, 4096), most));
    }
    const ssize_t count = read(descriptor, text.data() + got, text.size() - got);
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (count == 0) break;
    got += static_cast<std::size_t>(count);
  }
  text.resize(got);
  return true;
}

}  // namespace

bool readWholeInputFile(const std::string& path, std::uint64_t sizeLimit, std::string& text, InputFileStatus& status) {
  text.clear();
  // Asked before opening: opening a device can act. The opened descriptor is
  // asked again, since the name may have changed in between.
  struct stat named {};
  if (stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
    status = InputFileStatus::notRegularFile;
    return false;
  }
  // O_NONBLOCK keeps the open from waiting for a pipe's writer; reads of a
  // regular file do not look at it, so it stays set.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    status = statusOfFailedOpen(path, errno);
    return false;
  }
  struct stat opened {};
  bool read = false;
  if (fstat(descriptor, &opened) != 0) {
    status = InputFileStatus::unopenable;
  } else if (!S_ISREG(opened.st_mode)) {
    status = InputFileStatus::notRegularFile;
  } else if (static_cast<std::uint64_t>(opened.st_size) > sizeLimit) {
    status = InputFileStatus::tooLarge;
  } else {
    status = InputFileStatus::opened;
    read = readToEnd(descriptor, static_cast<std::size_t>(opened.st_size), sizeLimit, text, status);
  }
  close(descriptor);
  if (!read) text.clear();
  return read;
}

}  // namespace velm::os
