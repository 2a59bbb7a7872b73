/*
 * Implements the helpers every harness shares. A scratch directory with a fresh random name is
 * made on first use and deleted when the process exits. InScratchDirectory makes it the working
 * directory for one input and restores the old one afterwards, and writeScratchFile puts files in
 * it. A failed require goes to fail, which prints the message and aborts. Separate helpers check
 * whether a status is a known code, measure line lengths, strip path separators and choose the
 * applet library from the environment.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <random>
#include <system_error>

#include "framework/os/Platform.h"
#include "velm/errors.h"

namespace velm::fuzz {

namespace {

// The codes isSystemStatus accepts. FGE_OK is included, so a successful call also passes the
// check.
constexpr std::int32_t systemStatuses[] = {
    FGE_OK,
    FGE_SHADING_UNAVAILABLE,
    FGE_UNAVAILABLE,
    FGE_SOFTWARE_TRIGGER_BUSY,
    FGE_APPLET_OPEN_FAILED,
    FGE_BUFFER_TOO_SMALL,
    FGE_BAD_HANDLE,
    FGE_SDK_MISSING,
    FGE_BAD_ARGUMENT,
    FGE_VALUE_NOT_SUPPORTED,
    FGE_FILE_OPEN_FAILED,
    FGE_DOWNSCALE_CONFLICT,
    FGE_PULSE_TIMING_CONFLICT,
    FGE_OUT_OF_MEMORY,
    FGE_NOT_SUPPORTED,
    FGE_TRIGGER_MODE_MISMATCH,
    FGE_TRIGGER_STATE_MISMATCH,
    FGE_CONFIG_REJECTED,
    FGE_FILE_WRITE_FAILED,
    FGE_OUT_OF_RANGE,
    FGE_NOT_MULTIPLE,
};

struct Scratch {
  std::filesystem::path path;
  Scratch() {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // create_directory returns false when the name already exists, so the loop keeps drawing new
    // names until it makes a directory no earlier run left behind.
    for (;;) {
      path = base / ("velm-fuzz-" + std::to_string(random()));
      if (std::filesystem::create_directory(path)) {
        break;
      }
    }
  }
  ~Scratch() {
    std::error_code ignored;
    // This uses the error_code overload, so a failed removal at process exit is ignored instead of
    // throwing from a destructor.
    std::filesystem::remove_all(path, ignored);
  }
};

Scratch& scratch() {
  // A function-local static is built on the first call and destroyed at normal exit, and its
  // destructor deletes the directory.
  static Scratch directory;
  return directory;
}

}  // namespace

void fail(const std::string& message) {
  std::fprintf(stderr, "invariant broken: %s\n", message.c_str());
  std::fflush(stderr);
  // std::abort skips static destructors, so after a broken invariant the scratch directory and its
  // files stay on disk.
  std::abort();
}

bool isSystemStatus(std::int32_t status) {
  return std::find(std::begin(systemStatuses), std::end(systemStatuses), status) != std::end(systemStatuses);
}

const std::string& scratchDirectory() {
  static const std::string path = scratch().path.string();
  return path;
}

// The old directory is saved before the switch, so the destructor can restore it.
InScratchDirectory::InScratchDirectory() : previous(std::filesystem::current_path().string()) {
  std::filesystem::current_path(scratchDirectory());
}

InScratchDirectory::~InScratchDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous, ignored);
}

std::string writeScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = (std::filesystem::path(scratchDirectory()) / name).string();
  // trunc makes sure a longer file left by an earlier input leaves no bytes behind this input's
  // bytes.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  file.close();
  // The stream is closed before it is checked, so an error while flushing also shows up in its
  // state.
  require(static_cast<bool>(file), "cannot write the scratch file " + path);
  return path;
}

void clearScratchDirectoryExcept(std::initializer_list<std::string_view> keep) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(scratchDirectory(), error)) {
    const std::string name = entry.path().filename().string();
    if (std::find(keep.begin(), keep.end(), name) == keep.end()) {
      std::error_code ignored;
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }
}

// Example: "ab\r\ncde" with maxLength 2. The first line ends at the LF at index 3, and its CR is
// dropped, giving length 2. The last line runs to the end, giving length 3, so the result is
// false.
bool linesWithin(std::string_view bytes, std::size_t maxLength) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = bytes.size();
    std::size_t length = end - start;
    // A CR is dropped only when an LF follows it. A lone CR at the very end counts as a character.
    if (ended && length > 0 && bytes[end - 1] == '\r') --length;
    if (length > maxLength) return false;
    // After the last line, start goes past size and the loop ends. A final LF therefore adds no
    // empty line.
    start = end + 1;
  }
  return true;
}

std::string withoutPathSeparators(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::replace(text.begin(), text.end(), '/', '_');
  std::replace(text.begin(), text.end(), '\\', '_');
  return text;
}

std::string appletLibrary(const char* fallback) {
  const std::optional<std::string> named = os::environmentVariable("VELM_FUZZ_APPLET");
  // An empty variable counts the same as an unset one.
  return named && !named->empty() ? *named : std::string(fallback);
}

}  // namespace velm::fuzz
