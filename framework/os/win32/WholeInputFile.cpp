#include "framework/os/WholeInputFile.h"

#include <array>
#include <cstdio>

namespace velm::os {

// The file is opened as every outside file is (its kind and size asked on
// the handle) and read through its stream.
bool readWholeInputFile(const std::string& path, std::uint64_t sizeLimit, std::string& text, InputFileStatus& status) {
  text.clear();
  std::FILE* stream = openInputFile(path, false, false, sizeLimit, status);
  if (stream == nullptr) return false;
  std::array<char, 16384> buffer{};
  bool read = true;
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), stream);
    if (got == 0) break;
    if (text.size() + got > sizeLimit) {
      status = InputFileStatus::tooLarge;
      read = false;
      break;
    }
    text.append(buffer.data(), got);
  }
  if (read && std::ferror(stream) != 0) read = false;
  std::fclose(stream);
  if (!read) text.clear();
  return read;
}

}  // namespace velm::os
