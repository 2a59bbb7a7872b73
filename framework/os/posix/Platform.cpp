#include "framework/os/Platform.h"
#include "framework/os/SystemClock.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace velm::os {

LibraryHandle loadLibrary(const std::string& fileName) { return dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL); }

LibraryHandle loadResidentLibrary(const std::string& fileName) {
  return dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
}

FunctionAddress bindFunction(LibraryHandle library, const char* name) {
  if (library == nullptr || name == nullptr) {
    return nullptr;
  }
  return reinterpret_cast<FunctionAddress>(dlsym(library, name));
}

namespace {

int readUnloadCount(struct dl_phdr_info* info, std::size_t size, void* count) {
  // Older loaders pass a shorter record without the count.
  if (size < offsetof(struct dl_phdr_info, dlpi_subs) + sizeof(info->dlpi_subs)) {
    return -1;
  }
  *static_cast<std::uint64_t*>(count) = static_cast<std::uint64_t>(info->dlpi_subs);
  return 1;  // the first module answers for the process
}

}  // namespace

std::optional<std::uint64_t> libraryUnloadCount() {
  std::uint64_t count = 0;
  if (dl_iterate_phdr(readUnloadCount, &count) != 1) {
    return std::nullopt;
  }
  return count;
}

bool freeLibrary(LibraryHandle library) { return library != nullptr && dlclose(library) == 0; }

namespace {

std::optional<std::string> executablePath() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      return std::nullopt;
    }
    if (static_cast<std::size_t>(length) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(length));
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

void keepLoadedForProcessLife(const void*) {}

std::optional<std::string> modulePathOf(const void* codeAddress) {
  Dl_info info{};
  link_map* module = nullptr;
  if (dladdr1(codeAddress, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0) {
    return std::nullopt;
  }
  // The main program's link map entry carries no name; the kernel knows its path.
  if (module == nullptr || module->l_name == nullptr || module->l_name[0] == '\0') {
    return executablePath();
  }
  // The path the library was loaded by, links not followed: a library
  // reached through a link is known by the link's name and folder. A library
  // opened by a relative name keeps that name; callers need the full path.
  const std::string loadedAs(module->l_name);
  if (loadedAs.front() == '/') {
    return loadedAs;
  }
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::current_path(error);
  if (error) {
    return loadedAs;
  }
  return (directory / loadedAs).string();
}

std::optional<std::string> environmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) {
    return std::nullopt;
  }
  return std::string(value);
}

std::optional<std::string> temporaryDirectory() {
  std::string directory = "/tmp";
  if (const char* fromEnvironment = std::getenv("TMPDIR"); fromEnvironment && *fromEnvironment) {
    directory = fromEnvironment;
  }
  if (directory.back() != '/') {
    directory += '/';
  }
  return directory;
}

int createExclusiveFile(const std::string& path) {
  return open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

void closeFile(int descriptor) {
  if (descriptor >= 0) {
    close(descriptor);
  }
}

bool removeFile(const std::string& path) { return unlink(path.c_str()) == 0; }

std::FILE* createNewFileStream(const std::string& path, bool ownerOnly, bool textMode, NewFileRefusal& refusal) {
  refusal = NewFileRefusal::none;
  const mode_t mode = ownerOnly ? (S_IRUSR | S_IWUSR) : (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
  // O_EXCL also refuses a link planted at the name.
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
  if (descriptor < 0) {
    refusal = errno == EEXIST                     ? NewFileRefusal::nameTaken
              : errno == EACCES || errno == EPERM ? NewFileRefusal::folderRefuses
              : errno == ENAMETOOLONG             ? NewFileRefusal::nameTooLong
                                                  : NewFileRefusal::otherReason;
    return nullptr;
  }
  std::FILE* stream = fdopen(descriptor, textMode ? "w" : "wb");
  if (stream == nullptr) {
    close(descriptor);
    unlink(path.c_str());
    refusal = NewFileRefusal::otherReason;
  }
  return stream;
}

bool canWriteExistingFile(const std::string& path) {
  // Without O_NONBLOCK a pipe without a reader would hold the caller here.
  const int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    return false;
  }
  close(descriptor);
  return true;
}

bool copyFileIdentity(const std::string& from, std::FILE* to) {
  const int descriptor = fileno(to);
  struct stat earlier {};
  struct stat made {};
  if (stat(from.c_str(), &earlier) != 0 || fstat(descriptor, &made) != 0 || earlier.st_nlink > 1) {
    return false;
  }
  // Owner and group first: giving them clears the set-user and set-group
  // bits, which the mode then puts back where the system lets it.
  if (earlier.st_uid != made.st_uid || earlier.st_gid != made.st_gid) {
    const uid_t owner = earlier.st_uid != made.st_uid ? earlier.st_uid : static_cast<uid_t>(-1);
    const gid_t group = earlier.st_gid != made.st_gid ? earlier.st_gid : static_cast<gid_t>(-1);
    if (fchown(descriptor, owner, group) != 0) {
      return false;
    }
  }
  return fchmod(descriptor, earlier.st_mode & 07777) == 0;
}

bool replaceFile(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

namespace {

// fsync, tried again when a signal interrupts it: that is no failure of the
// disk.
bool syncDescriptor(int descriptor) {
  int result = 0;
  do {
    result = fsync(descriptor);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

bool syncFile(std::FILE* file) {
  // fsync, not fdatasync: the permission bits a file was just given are on
  // the disk with its bytes.
  return std::fflush(file) == 0 && syncDescriptor(fileno(file));
}

void syncFolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
  if (descriptor >= 0) {
    syncDescriptor(descriptor);
    close(descriptor);
  }
}

namespace {

InputFileStatus statusOfFailedLookup(int error) {
  return error == ENOENT || error == ENOTDIR ? InputFileStatus::missing : InputFileStatus::unopenable;
}

// Takes the descriptor back out of non-blocking mode, so that reads and
// writes of the regular file behave as usual.
bool clearNonBlocking(int descriptor) {
  const int flags = fcntl(descriptor, F_GETFL);
  return flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

std::FILE* openInputFile(const std::string& path, bool forUpdate, bool /*textMode*/, std::uint64_t sizeLimit,
                         InputFileStatus& status) {
  // Asked before opening: opening a pipe or a device can wait or act.
  struct stat before {};
  if (stat(path.c_str(), &before) != 0) {
    status = statusOfFailedLookup(errno);
    return nullptr;
  }
  if (!S_ISREG(before.st_mode)) {
    status = InputFileStatus::notRegularFile;
    return nullptr;
  }
  if (static_cast<std::uint64_t>(before.st_size) > sizeLimit) {
    status = InputFileStatus::tooLarge;
    return nullptr;
  }
  // The name may have been given to a pipe in the meantime: O_NONBLOCK keeps
  // the open from waiting for a writer, and the open file is looked at again.
  const int descriptor = open(path.c_str(), (forUpdate ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    status = statusOfFailedLookup(errno);
    return nullptr;
  }
  struct stat opened {};
  if (fstat(descriptor, &opened) != 0) {
    status = InputFileStatus::unopenable;
  } else if (!S_ISREG(opened.st_mode)) {
    status = InputFileStatus::notRegularFile;
  } else if (static_cast<std::uint64_t>(opened.st_size) > sizeLimit) {
    status = InputFileStatus::tooLarge;
  } else if (std::FILE* stream =
                 clearNonBlocking(descriptor) ? fdopen(descriptor, forUpdate ? "r+b" : "rb") : nullptr) {
    status = InputFileStatus::opened;
    return stream;
  } else {
    status = InputFileStatus::unopenable;
  }
  close(descriptor);
  return nullptr;
}

std::optional<std::string> pathBehindLinks(const std::string& path) {
  constexpr int mostLinks = 40;
  std::string current = path;
  for (int followed = 0; followed <= mostLinks; ++followed) {
    struct stat status {};
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      return current;
    }
    std::vector<char> target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
    const ssize_t length = readlink(current.c_str(), target.data(), target.size());
    // A link that changed its length since it was asked is read no further.
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
      return std::nullopt;
    }
    const std::string next(target.data(), static_cast<std::size_t>(length));
    const std::size_t folderEnd = current.find_last_of('/');
    current = next.front() == '/' || folderEnd == std::string::npos ? next : current.substr(0, folderEnd + 1) + next;
  }
  return std::nullopt;
}

PathKind pathKind(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? PathKind::missing : PathKind::unknown;
  }
  return S_ISREG(status.st_mode) ? PathKind::regularFile : PathKind::other;
}

std::string storedText(const std::string& text, bool /*textMode*/) { return text; }

std::FILE* openFileToRewrite(const std::string& path, std::uint64_t length, std::uint64_t& earlierLength) {
  // Opened as it is: neither emptied nor cut, and not before it is known to
  // be a regular file.
  const int descriptor = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    return nullptr;
  }
  struct stat opened {};
  bool reserved = fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && clearNonBlocking(descriptor) &&
                  length <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
#if defined(__linux__)
  // The blocks are allocated now, the length kept: a write over them later
  // needs no more room. A file system that cannot do this refuses here.
  reserved =
      reserved && (length == 0 || fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)) == 0);
#else
  reserved = false;
#endif
  if (reserved) {
    if (std::FILE* stream = fdopen(descriptor, "r+b")) {
      // Nothing is held back in a buffer that a later flush could write
      // over what was put back.
      std::setvbuf(stream, nullptr, _IONBF, 0);
      earlierLength = static_cast<std::uint64_t>(opened.st_size);
      return stream;
    }
  }
  close(descriptor);
  return nullptr;
}

std::FILE* openFileForAppend(const std::string& path, std::uint64_t sizeLimit) {
  // Asked before opening: opening a device can act.
  struct stat before {};
  if (stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
    return nullptr;
  }
  const mode_t mode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
  const int descriptor = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (descriptor < 0) {
    return nullptr;
  }
  struct stat opened {};
  if (fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
      static_cast<std::uint64_t>(opened.st_size) < sizeLimit && clearNonBlocking(descriptor)) {
    if (std::FILE* stream = fdopen(descriptor, "a")) {
      return stream;
    }
  }
  close(descriptor);
  return nullptr;
}

bool endRewrittenFile(std::FILE* file, std::uint64_t length, std::uint64_t reserved) {
  if (std::fflush(file) != 0 || length > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    return false;
  }
  const int descriptor = fileno(file);
  if (ftruncate(descriptor, static_cast<off_t>(length)) != 0) {
    return false;
  }
#if defined(__linux__)
  // Some file systems keep blocks reserved past the end until they are
  // punched out; a truncation gives them back on others.
  if (reserved > length) {
    fallocate(descriptor, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(length),
              static_cast<off_t>(reserved - length));
  }
#else
  (void)reserved;
#endif
  return true;
}

std::optional<std::tm> localTime(std::time_t time) {
  std::tm result{};
  if (localtime_r(&time, &result) == nullptr) {
    return std::nullopt;
  }
  return result;
}

namespace system {

std::optional<std::int64_t> performanceFrequency() { return std::int64_t{1'000'000'000}; }

std::int64_t performanceCounter() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::uint32_t tickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto milliseconds =
      static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u;
  return static_cast<std::uint32_t>(milliseconds);
}

void sleepMilliseconds(std::uint64_t milliseconds) {
  // Split so that tv_sec cannot overflow, and resume after signals.
  timespec remaining{};
  remaining.tv_sec = static_cast<time_t>(milliseconds / 1000u);
  if (milliseconds / 1000u > static_cast<std::uint64_t>(INT32_MAX)) {
    remaining.tv_sec = INT32_MAX;
  }
  remaining.tv_nsec = static_cast<long>((milliseconds % 1000u) * 1'000'000u);
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

}  // namespace system
}  // namespace velm::os
