#pragma once

// What the fuzzing harnesses share: a private scratch directory that is the
// working directory while an input runs, the files an input becomes, the check that a
// status is one of the system's codes, a reader that takes typed fields from
// the input bytes, and the failure report that ends the run on a broken
// invariant (libFuzzer keeps the input; a replay names it).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace velm::fuzz {

// Prints the message and aborts.
[[noreturn]] void fail(const std::string& message);

inline void require(bool condition, const std::string& what) {
  if (!condition) {
    fail(what);
  }
}

// A fixed message becomes a string only when the check fails: the checks run
// for every value read, where building their texts would cost the most.
inline void require(bool condition, const char* what) {
  if (!condition) {
    fail(what);
  }
}

// 0, or one of the codes of velm/errors.h.
bool isSystemStatus(std::int32_t status);

// A fresh directory, created on first use and removed when the process ends.
// Every file an input becomes lies in it.
const std::string& scratchDirectory();
// Makes the scratch directory the working directory for one input, so that
// relative file names the input chooses stay inside it; the run's own
// working directory (corpus, findings) is back afterwards.
class InScratchDirectory {
 public:
  InScratchDirectory();
  ~InScratchDirectory();
  InScratchDirectory(const InScratchDirectory&) = delete;
  InScratchDirectory& operator=(const InScratchDirectory&) = delete;

 private:
  std::string previous;
};
// Writes the bytes as the file of that name in the scratch directory; its path.
std::string writeScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);
// Removes everything in the scratch directory except the named entries.
void clearScratchDirectoryExcept(std::initializer_list<std::string_view> keep);
// Whether no line of the bytes is longer than maxLength characters, its line
// end (LF, or CR LF) not counted: the files the applets read refuse longer
// lines.
bool linesWithin(std::string_view bytes, std::size_t maxLength);
// The bytes with every path separator replaced by '_': an input can then only
// name files of the scratch directory, never one elsewhere on the machine.
std::string withoutPathSeparators(const std::uint8_t* data, std::size_t size);

// Typed fields taken from the front of an input; past its end every field
// reads as zero bytes.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

  bool empty() const { return offset >= size; }

  template <typename T>
  T take() {
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char bytes[sizeof(T)] = {};
    const std::size_t available = offset < size ? size - offset : 0;
    const std::size_t n = available < sizeof(T) ? available : sizeof(T);
    if (n > 0) {
      std::memcpy(bytes, data + offset, n);
    }
    offset += sizeof(T);
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

  // Up to n bytes (fewer at the end of the input).
  std::string takeBytes(std::size_t n) {
    const std::size_t available = offset < size ? size - offset : 0;
    const std::size_t count = available < n ? available : n;
    std::string bytes(reinterpret_cast<const char*>(data) + (offset < size ? offset : size), count);
    offset += count;
    return bytes;
  }

 private:
  const std::uint8_t* data;
  std::size_t size;
  std::size_t offset = 0;
};

// The applet library a harness that takes any applet starts: the one
// VELM_FUZZ_APPLET names (when not empty), else `fallback`.
std::string appletLibrary(const char* fallback);

}  // namespace velm::fuzz
