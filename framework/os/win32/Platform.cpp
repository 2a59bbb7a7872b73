#include "framework/os/Platform.h"
#include "framework/os/SystemClock.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace velm::os {

LibraryHandle loadLibrary(const std::string& fileName) {
  return reinterpret_cast<LibraryHandle>(LoadLibraryA(fileName.c_str()));
}

LibraryHandle loadResidentLibrary(const std::string& fileName) {
  // Without the unchanged-refcount flag the module gains a reference, which
  // freeLibrary gives back like one from loadLibrary.
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(0, fileName.c_str(), &module)) {
    return nullptr;
  }
  return reinterpret_cast<LibraryHandle>(module);
}

FunctionAddress bindFunction(LibraryHandle library, const char* name) {
  if (library == nullptr || name == nullptr) {
    return nullptr;
  }
  return reinterpret_cast<FunctionAddress>(GetProcAddress(reinterpret_cast<HMODULE>(library), name));
}

bool freeLibrary(LibraryHandle library) {
  return library != nullptr && FreeLibrary(reinterpret_cast<HMODULE>(library)) != 0;
}

std::optional<std::uint64_t> libraryUnloadCount() { return std::nullopt; }

void keepLoadedForProcessLife(const void* codeAddress) {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCSTR>(codeAddress), &module);
}

std::optional<std::string> modulePathOf(const void* codeAddress) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(codeAddress), &module)) {
    return std::nullopt;
  }
  // A path that fills the buffer may have been cut: grow until it fits.
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      return std::nullopt;
    }
    if (length < buffer.size()) {
      return std::string(buffer.data(), length);
    }
    if (buffer.size() >= 32768) {
      return std::nullopt;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::optional<std::string> environmentVariable(const std::string& name) {
  std::vector<char> buffer(256);
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableA(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      // Zero is both "not set" and "set to the empty text".
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
        return std::nullopt;
      }
      return std::string();
    }
    if (length < buffer.size()) {
      return std::string(buffer.data(), length);
    }
    // Too small: length is the size needed, terminator included.
    buffer.resize(length);
  }
}

std::optional<std::string> temporaryDirectory() {
  char buffer[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof buffer, buffer);
  if (length == 0 || length > MAX_PATH) {
    return std::nullopt;
  }
  std::string directory(buffer, length);
  if (directory.back() != '\\' && directory.back() != '/') {
    directory += '\\';
  }
  return directory;
}

int createExclusiveFile(const std::string& path) {
  // Owner-only access comes from the user's temporary directory's inherited rights.
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return -1;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(file);
    return -1;
  }
  return descriptor;
}

void closeFile(int descriptor) {
  if (descriptor >= 0) {
    _close(descriptor);
  }
}

bool removeFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

std::FILE* createFileBeside(const SaveTarget& target, const std::string& name, bool /*ownerOnly*/, bool textMode,
                            NewFileRefusal& refusal) {
  refusal = NewFileRefusal::none;
  const std::string path = target.folder() + name;
  // A new file takes the rights its folder passes on, as a plain create does.
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    refusal = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFileRefusal::nameTaken
              : error == ERROR_ACCESS_DENIED                              ? NewFileRefusal::folderRefuses
              : error == ERROR_FILENAME_EXCED_RANGE                       ? NewFileRefusal::nameTooLong
                                                                          : NewFileRefusal::otherReason;
    return nullptr;
  }
  const int descriptor =
      _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | (textMode ? _O_TEXT : _O_BINARY));
  if (descriptor < 0) {
    CloseHandle(file);
    DeleteFileA(path.c_str());
    refusal = NewFileRefusal::otherReason;
    return nullptr;
  }
  std::FILE* stream = _fdopen(descriptor, textMode ? "w" : "wb");
  if (stream == nullptr) {
    _close(descriptor);
    DeleteFileA(path.c_str());
    refusal = NewFileRefusal::otherReason;
  }
  return stream;
}

bool removeFileBeside(const SaveTarget& target, const std::string& name) { return removeFile(target.folder() + name); }

namespace {

std::atomic<LinkWalkPause> linkWalkPause{nullptr};

// What is at a path, a link there followed.
enum class PathKind { missing, regularFile, other, unknown };

PathKind pathKind(const std::string& path) {
  // The C runtime's ANSI call: the caller's bytes reach the system as they are.
  struct _stat64 status {};
  if (_stat64(path.c_str(), &status) != 0) {
    return errno == ENOENT ? PathKind::missing : PathKind::unknown;
  }
  return (status.st_mode & _S_IFMT) == _S_IFREG ? PathKind::regularFile : PathKind::other;
}

// Whether a plain open of the file that is there for writing is let through.
bool plainWriteOpens(const std::string& path) {
  // Asked first: a process with backup rights may open a read-only file.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return false;
  }
  // One the rights do not let us write refuses the open.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  CloseHandle(file);
  return true;
}

// What the system tells of the file at a path: its attributes, names and
// identity. Asked without any right to the file's bytes, so that a file
// another program holds open is still seen. None where no file is there or
// it cannot be read (its access refused, a delete pending).
std::optional<BY_HANDLE_FILE_INFORMATION> informationAt(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(file, &information) != 0;
  CloseHandle(file);
  return known ? std::optional<BY_HANDLE_FILE_INFORMATION>(information) : std::nullopt;
}

}  // namespace

void setLinkWalkPause(LinkWalkPause pause) { linkWalkPause.store(pause); }

// The calls it stands for are POSIX's.
void setFileCallFault(FileCallFault /*fault*/) {}

bool openSaveTarget(const std::string& path, SaveTarget& target) {
  target.clear();
  // The system's opens follow links: the path is the file's own. Windows
  // knows no rules of links or shared folders beyond the rights of the file
  // itself: a file that is not there yet is made where its folder lets it.
  const PathKind kind = pathKind(path);
  if (kind == PathKind::unknown || kind == PathKind::other) {
    return false;
  }
  if (const LinkWalkPause pause = linkWalkPause.load()) {
    pause(path);
  }
  const bool exists = kind == PathKind::regularFile;
  if (exists && !plainWriteOpens(path)) {
    return false;
  }
  // Every later step goes by the path: Windows has no calls relative to a
  // folder held open.
  const std::size_t folderEnd = path.find_last_of("\\/");
  const std::size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
  if (nameStart == path.size()) {
    return false;
  }
  target = SaveTarget(path.substr(0, nameStart), path.substr(nameStart), exists, -1, -1);
  return true;
}

bool stillAtItsPath(const SaveTarget& /*target*/) { return true; }

bool copyFileIdentity(const SaveTarget& from, std::FILE* to) {
  const std::optional<BY_HANDLE_FILE_INFORMATION> earlier = informationAt(from.path());
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(to)));
  if (!earlier || earlier->nNumberOfLinks > 1 || handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  // Times of 0 are left as they are.
  FILE_BASIC_INFO basic{};
  const DWORD kept = earlier->dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  basic.FileAttributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != 0;
}

// The replace call carries the access rights, the other streams and the
// attributes the new file has not been given.
bool finishFileIdentity(const SaveTarget& /*from*/, std::FILE* /*to*/) { return true; }

namespace {

bool pathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool pathMissing(const std::string& path) {
  if (pathExists(path)) {
    return false;
  }
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Which file a name holds: its volume and index.
struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  bool operator==(const FileIdentity&) const = default;
};

// None where the name holds no file, or what it holds cannot be read (its
// access refused, a delete pending).
std::optional<FileIdentity> identityAt(const std::string& path) {
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = informationAt(path);
  if (!information) {
    return std::nullopt;
  }
  return FileIdentity{information->dwVolumeSerialNumber, information->nFileIndexHigh, information->nFileIndexLow};
}

bool systemReplace(const std::string& to, const std::string& from, const std::string& kept) {
  return ReplaceFileA(to.c_str(), from.c_str(), kept.c_str(), 0, nullptr, nullptr) != 0;
}

std::atomic<SystemReplaceFunction> systemReplaceFunction{&systemReplace};

}  // namespace

void setSystemReplaceFunction(SystemReplaceFunction replace) {
  systemReplaceFunction.store(replace != nullptr ? replace : &systemReplace);
}

ReplaceOutcome replaceWithFileBeside(const SaveTarget& target, const std::string& name) {
  const std::string from = target.folder() + name;
  const std::string& to = target.path();
  if (pathMissing(to)) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0 ? ReplaceOutcome::replaced
                                                                              : ReplaceOutcome::refused;
  }
  // The earlier file waits under a name of the save's own (the new file's,
  // its last digit a letter: no new file is named so) until the new one
  // has its name, so that a replace that stops part-way can give it back.
  std::string kept = from;
  kept.back() = 'k';
  if (kept == from || !pathMissing(kept)) {
    return ReplaceOutcome::refused;
  }
  // Which files the two are, so that after a replace that stops part-way
  // the name is known to hold one of them, or not.
  const std::optional<FileIdentity> earlier = identityAt(to);
  const std::optional<FileIdentity> made = identityAt(from);
  if (!earlier || !made) {
    return ReplaceOutcome::refused;
  }
  if (systemReplaceFunction.load()(to, from, kept)) {
    DeleteFileA(kept.c_str());
    return ReplaceOutcome::replaced;
  }
  const std::optional<FileIdentity> now = identityAt(to);
  if (now == earlier) {
    return ReplaceOutcome::refused;
  }
  if (now == made) {
    DeleteFileA(kept.c_str());
    return ReplaceOutcome::replaced;
  }
  // What the name holds cannot be read, or it is another file: neither of
  // the two is moved or removed, so that neither text is lost.
  if (now || !pathMissing(to)) {
    return ReplaceOutcome::nameNotKnown;
  }
  if (pathExists(kept) && MoveFileExA(kept.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
    return ReplaceOutcome::refused;
  }
  // The earlier file cannot take its name again: the new one, whole on the
  // disk, takes it, so that the name is not left empty.
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(kept.c_str());
    return ReplaceOutcome::replaced;
  }
  return ReplaceOutcome::nameLeftEmpty;
}

bool syncFile(std::FILE* file) {
  if (std::fflush(file) != 0) {
    return false;
  }
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
}

void syncFolderOf(const SaveTarget& /*target*/) {}

namespace {

// A handle of a disk file as a C runtime stream; the handle is closed on failure.
std::FILE* streamOfHandle(HANDLE file, int access, const char* mode) {
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), access);
  if (descriptor < 0) {
    CloseHandle(file);
    return nullptr;
  }
  std::FILE* stream = _fdopen(descriptor, mode);
  if (stream == nullptr) {
    _close(descriptor);
  }
  return stream;
}

}  // namespace

std::FILE* openInputFile(const std::string& path, bool forUpdate, bool textMode, std::uint64_t sizeLimit,
                         InputFileStatus& status) {
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &attributes)) {
    const DWORD error = GetLastError();
    status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? InputFileStatus::missing
                                                                            : InputFileStatus::unopenable;
    return nullptr;
  }
  if ((attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    status = InputFileStatus::notRegularFile;
    return nullptr;
  }
  // Opening a pipe's name never waits for its server (that is WaitNamedPipe);
  // what was opened is asked for its kind before anything is read.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | (forUpdate ? GENERIC_WRITE : 0),
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? InputFileStatus::missing
                                                                            : InputFileStatus::unopenable;
    return nullptr;
  }
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK) {
    status = InputFileStatus::notRegularFile;
  } else if (!GetFileSizeEx(file, &size)) {
    status = InputFileStatus::unopenable;
  } else if (static_cast<std::uint64_t>(size.QuadPart) > sizeLimit) {
    status = InputFileStatus::tooLarge;
  } else {
    const int access = (forUpdate ? _O_RDWR : _O_RDONLY) | (textMode ? _O_TEXT : _O_BINARY);
    std::FILE* stream = streamOfHandle(file, access, forUpdate ? (textMode ? "r+" : "r+b") : (textMode ? "r" : "rb"));
    status = stream != nullptr ? InputFileStatus::opened : InputFileStatus::unopenable;
    return stream;
  }
  CloseHandle(file);
  return nullptr;
}

std::string storedText(const std::string& text, bool textMode) {
  if (!textMode) {
    return text;
  }
  std::string stored;
  stored.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') {
      stored += '\r';
    }
    stored += c;
  }
  return stored;
}

std::FILE* openFileToRewrite(const SaveTarget& target, std::uint64_t length, std::uint64_t& earlierLength) {
  HANDLE file = CreateFileA(target.path().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return nullptr;
  }
  FILE_BASIC_INFO basic{};
  LARGE_INTEGER size{};
  // A compressed or sparse file may need new clusters where it is written
  // over, which no reservation ahead covers.
  bool reserved = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) &&
                  GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) &&
                  (basic.FileAttributes & (FILE_ATTRIBUTE_COMPRESSED | FILE_ATTRIBUTE_SPARSE_FILE)) == 0 &&
                  length <= static_cast<std::uint64_t>(INT64_MAX);
  // Clusters for the whole new length are allocated now, the length kept;
  // an allocation below the length would cut the file, so a shorter new
  // text, which fits in what the file holds, asks for none.
  if (reserved && length > static_cast<std::uint64_t>(size.QuadPart)) {
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(length);
    // A file system without allocation sizes (Wine has none) is written all
    // the same; the save keeps the earlier text to put back should a write
    // fail.
    if (SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation) == 0) {
      const DWORD error = GetLastError();
      reserved = error == ERROR_CALL_NOT_IMPLEMENTED || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
    }
  }
  if (!reserved) {
    CloseHandle(file);
    return nullptr;
  }
  std::FILE* stream = streamOfHandle(file, _O_RDWR | _O_BINARY, "r+b");
  if (stream != nullptr) {
    // Nothing is held back in a buffer that a later flush could write over
    // what was put back.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    earlierLength = static_cast<std::uint64_t>(size.QuadPart);
  }
  return stream;
}

bool endRewrittenFile(std::FILE* file, std::uint64_t length, std::uint64_t /*reserved*/) {
  if (std::fflush(file) != 0 || length > static_cast<std::uint64_t>(INT64_MAX)) {
    return false;
  }
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
  if (!SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end)) {
    return false;
  }
  // Clusters reserved past the end go back with an allocation of the length.
  FILE_ALLOCATION_INFO allocation{};
  allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(length);
  SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation);
  return true;
}

std::FILE* openFileForAppend(const std::string& path, std::uint64_t sizeLimit) {
  HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return nullptr;
  }
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) ||
      static_cast<std::uint64_t>(size.QuadPart) >= sizeLimit) {
    CloseHandle(file);
    return nullptr;
  }
  return streamOfHandle(file, _O_WRONLY | _O_APPEND | _O_TEXT, "a");
}

std::optional<std::tm> localTime(std::time_t time) {
  std::tm result{};
  if (localtime_s(&result, &time) != 0) {
    return std::nullopt;
  }
  return result;
}

namespace system {

std::optional<std::int64_t> performanceFrequency() {
  LARGE_INTEGER frequency;
  if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(frequency.QuadPart);
}

std::int64_t performanceCounter() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<std::int64_t>(counter.QuadPart);
}

std::uint32_t tickCount() { return static_cast<std::uint32_t>(GetTickCount()); }

void sleepMilliseconds(std::uint64_t milliseconds) {
  // Sleep takes 32 bits and treats INFINITE (all ones) as forever: go in steps below it.
  constexpr std::uint64_t longestStep = INFINITE - 1u;
  while (milliseconds > longestStep) {
    Sleep(static_cast<DWORD>(longestStep));
    milliseconds -= longestStep;
  }
  Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace system
}  // namespace velm::os
