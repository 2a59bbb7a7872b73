#include "framework/os/Platform.h"
#include "framework/os/SystemClock.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/fs.h>
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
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

namespace {

std::atomic<LinkWalkPause> linkWalkPause{nullptr};
std::atomic<FileCallFault> fileCallFault{nullptr};

// The error number a test has the system give for the call; 0: the system
// is asked.
int forcedError(FileCall call, int descriptor) {
  const FileCallFault fault = fileCallFault.load();
  return fault != nullptr ? fault(call, descriptor) : 0;
}

bool sameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// A descriptor closed when it goes, unless handed on.
class HeldDescriptor {
 public:
  explicit HeldDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~HeldDescriptor() { closeFile(descriptor_); }
  HeldDescriptor(const HeldDescriptor&) = delete;
  HeldDescriptor& operator=(const HeldDescriptor&) = delete;
  int get() const { return descriptor_; }
  int release() { return std::exchange(descriptor_, -1); }

 private:
  int descriptor_;
};

// The path that the links at the end of a path lead to: each link there is
// followed to its target (a relative one from the link's folder) until a
// name that is no link, whether a file has that name or not. None for a
// chain of links that does not end or cannot be read. The caller's bytes
// stay as they are. The system does not judge this walk; what it reaches
// counts only where the system's own open of the path reaches the same.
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

// The folder part of a path, ending in its separator (empty for none), and
// the name after it.
std::pair<std::string, std::string> splitAtFolder(const std::string& path) {
  const std::size_t end = path.find_last_of('/');
  if (end == std::string::npos) {
    return {std::string(), path};
  }
  return {path.substr(0, end + 1), path.substr(end + 1)};
}

// The folder held as a place to work in, without the right to read it: the
// steps in it need only the rights the folder gives to its names. It is
// reached by its path and "." after it, so that a link naming it is passed
// through as the open of a file in it passes it (a path ending in the
// separator would have fs.protected_symlinks judge that link as the
// path's last name, and refuse another user's link that such an open
// follows).
int openFolder(const std::string& folder) {
  const std::string here = folder + ".";
  return open(here.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// How long the system lets a lease holder take to give up its lease before
// it breaks the lease itself (fs.lease-break-time), in seconds.
long leaseBreakSeconds() {
  long seconds = 45;
  if (std::FILE* setting = std::fopen("/proc/sys/fs/lease-break-time", "re")) {
    if (std::fscanf(setting, "%ld", &seconds) != 1 || seconds < 0) {
      seconds = 45;
    }
    std::fclose(setting);
  }
  return seconds;
}

// Opens a name in the folder without waiting for a pipe's other end. A file
// another process holds a lease on refuses such an open while the system
// asks the holder to give the lease up; a plain open waits for that, and so
// does this one, for at most the time the system gives the holder (and a
// second more) before the system breaks the lease itself.
int openWaitingForLease(int folder, const char* name, int flags, mode_t mode) {
  std::int64_t deadline = -1;
  for (long pause = 1;; pause = std::min(pause * 2, 50L)) {
    const int descriptor = openat(folder, name, flags | O_NONBLOCK, mode);
    if (descriptor >= 0 || errno != EWOULDBLOCK) {
      return descriptor;
    }
    const std::int64_t now = system::performanceCounter() / 1'000'000;
    if (deadline < 0) {
      deadline = now + (leaseBreakSeconds() + 1) * 1000;
    } else if (now >= deadline) {
      errno = EWOULDBLOCK;
      return -1;
    }
    system::sleepMilliseconds(static_cast<std::uint64_t>(pause));
  }
}

// Where no file is yet: whether the path's links lead to the same name as
// before, in the folder held, and nothing has that name there.
bool stillLeadsToNothingThere(const std::string& path, const std::string& behind, const std::string& folderPath,
                              const std::string& name, int folder) {
  if (forcedError(FileCall::lookAgain, folder) != 0) {
    return false;
  }
  const std::optional<std::string> again = pathBehindLinks(path);
  if (!again || *again != behind) {
    return false;
  }
  const HeldDescriptor reopened(openFolder(folderPath));
  struct stat held {};
  struct stat now {};
  struct stat there {};
  if (reopened.get() < 0 || fstat(folder, &held) != 0 || fstat(reopened.get(), &now) != 0 || !sameFile(held, now)) {
    return false;
  }
  return fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

}  // namespace

void setLinkWalkPause(LinkWalkPause pause) { linkWalkPause.store(pause); }

void setFileCallFault(FileCallFault fault) { fileCallFault.store(fault); }

bool openSaveTarget(const std::string& path, SaveTarget& target) {
  target.clear();
  // Saving through a link writes the file it leads to and keeps the link,
  // also when that file is yet to be made.
  const std::optional<std::string> behind = pathBehindLinks(path);
  if (!behind) {
    return false;
  }
  struct stat walked {};
  bool exists = true;
  if (lstat(behind->c_str(), &walked) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      return false;
    }
    exists = false;
  } else if (!S_ISREG(walked.st_mode)) {
    // A folder, pipe, device or socket is no file to save into, and is
    // neither written nor renamed over.
    return false;
  }
  if (const LinkWalkPause pause = linkWalkPause.load()) {
    pause(path);
  }
  const auto [folderPath, name] = splitAtFolder(*behind);
  if (name.empty()) {
    return false;
  }
  // Every later step goes through this folder: a folder link on the path
  // that another process points elsewhere meanwhile moves none of them.
  HeldDescriptor folder(openFolder(folderPath));
  if (folder.get() < 0) {
    return false;
  }
  // The system is asked, not its rules copied, and nothing is made to ask
  // it: this open follows the links as the plain open would
  // (fs.protected_symlinks refuses another's link in a sticky folder
  // everyone may write, where a link to no file yet gives ENOENT), and
  // holds the file it reaches, whose number no other file can take while
  // it is held.
  const HeldDescriptor reached(open(path.c_str(), O_PATH | O_CLOEXEC));
  if (reached.get() < 0) {
    if (errno != ENOENT || exists || !stillLeadsToNothingThere(path, *behind, folderPath, name, folder.get())) {
      return false;
    }
    target = SaveTarget(folderPath, name, false, -1, folder.release());
    return true;
  }
  // The file the walk found, lying in the folder held: not one the path
  // leads to since a link or file on it was changed.
  struct stat file {};
  struct stat there {};
  if (!exists || fstat(reached.get(), &file) != 0 || !S_ISREG(file.st_mode) || !sameFile(file, walked) ||
      fstatat(folder.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(there, file)) {
    return false;
  }
  // Opened for writing in that folder as a plain write opens it: with
  // O_CREAT, the open fs.protected_regular judges for a file that is there,
  // without O_TRUNC, without waiting for a reader where a pipe took the
  // name, and not through a link put there since. Where the file was
  // removed just before, this open makes a new one, as the plain open
  // would, with the permissions it would give: that is the file saved.
  const int descriptor =
      openWaitingForLease(folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                          S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
  if (descriptor < 0) {
    return false;
  }
  struct stat opened {};
  if (fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    close(descriptor);
    return false;
  }
  target = SaveTarget(folderPath, name, true, descriptor, folder.release());
  return true;
}

bool stillAtItsPath(const SaveTarget& target) {
  if (forcedError(FileCall::checkName, target.folderDescriptor()) != 0) {
    return false;
  }
  struct stat there {};
  const bool found = fstatat(target.folderDescriptor(), target.name().c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
  if (!target.exists()) {
    return !found && errno == ENOENT;
  }
  struct stat held {};
  return found && fstat(target.descriptor(), &held) == 0 && sameFile(held, there);
}

std::FILE* createFileBeside(const SaveTarget& target, const std::string& name, bool ownerOnly, bool textMode,
                            NewFileRefusal& refusal) {
  refusal = NewFileRefusal::none;
  const int folder = target.folderDescriptor();
  const mode_t mode = ownerOnly ? (S_IRUSR | S_IWUSR) : (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
  int error = forcedError(FileCall::newFile, folder);
  // O_EXCL also refuses a link planted at the name.
  const int descriptor =
      error != 0 ? -1 : openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
  if (descriptor < 0) {
    error = error != 0 ? error : errno;
    refusal = error == EEXIST                     ? NewFileRefusal::nameTaken
              : error == EACCES || error == EPERM ? NewFileRefusal::folderRefuses
              : error == ENAMETOOLONG             ? NewFileRefusal::nameTooLong
                                                  : NewFileRefusal::otherReason;
    return nullptr;
  }
  std::FILE* stream = fdopen(descriptor, textMode ? "w" : "wb");
  if (stream == nullptr) {
    close(descriptor);
    unlinkat(folder, name.c_str(), 0);
    refusal = NewFileRefusal::otherReason;
  }
  return stream;
}

bool removeFileBeside(const SaveTarget& target, const std::string& name) {
  const int folder = target.folderDescriptor();
  return forcedError(FileCall::removal, folder) == 0 && unlinkat(folder, name.c_str(), 0) == 0;
}

namespace {

#if defined(__linux__)
// The inode flags a file's owner sets (chattr) that say how the file is to
// be kept: not the immutable and append-only flags, which a file the save may
// write over cannot have, nor those the file system keeps for itself
// (extents, inline data, encryption, verity) or gives folders only.
constexpr int kCarriedInodeFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL | FS_NOATIME_FL |
                                   FS_NOCOMP_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL | FS_DIRSYNC_FL | FS_TOPDIR_FL |
                                   FS_NOCOW_FL | FS_DAX_FL | FS_PROJINHERIT_FL;

// Whether an error number says the file system keeps no such thing for the
// file, rather than that it could not tell.
bool keepsNone(int error) { return error == ENOTTY || error == ENOTSUP || error == EOPNOTSUPP || error == EINVAL; }

// Where a file system says it keeps none of a kind (flags, attributes) for
// the earlier file or the new one: whether the new one stands in for the
// earlier one all the same. The earlier file's "none" holds only where the
// new one, in the same folder, gets the same answer: a file system that
// keeps them for one file and says it keeps none for another is not taken
// at its word. A new file that keeps none loses nothing only where the
// earlier one carries nothing. None where both files tell theirs.
std::optional<bool> whereOneKeepsNone(bool earlierKeepsNone, bool madeKeepsNone, bool earlierCarriesNothing) {
  if (earlierKeepsNone) {
    return madeKeepsNone;
  }
  if (madeKeepsNone) {
    return earlierCarriesNothing;
  }
  return std::nullopt;
}

// The file's inode flags. None when the system does not tell them;
// `unsupported` then says whether that is because the file's file system
// keeps none.
std::optional<int> inodeFlags(int descriptor, bool& unsupported) {
  int flags = 0;
  int error = forcedError(FileCall::inodeFlags, descriptor);
  if (error == 0) {
    if (ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0) {
      unsupported = false;
      return flags;
    }
    error = errno;
  }
  unsupported = keepsNone(error);
  return std::nullopt;
}

// Gives the new file the earlier one's carried flags, and takes from it those
// the earlier one lacks (a folder passes some on to new files); true when
// they are then the same. Some file systems take a flag only on an empty
// file (no copy on write), so this comes before the text.
bool copyInodeFlags(int earlierDescriptor, int descriptor) {
  bool earlierKeepsNone = false;
  bool madeKeepsNone = false;
  const std::optional<int> earlier = inodeFlags(earlierDescriptor, earlierKeepsNone);
  const std::optional<int> made = inodeFlags(descriptor, madeKeepsNone);
  if (const std::optional<bool> decided =
          whereOneKeepsNone(earlierKeepsNone, madeKeepsNone, earlier && (*earlier & kCarriedInodeFlags) == 0)) {
    return *decided;
  }
  if (!earlier || !made) {
    return false;
  }
  if ((*earlier & kCarriedInodeFlags) == (*made & kCarriedInodeFlags)) {
    return true;
  }
  int wanted = (*made & ~kCarriedInodeFlags) | (*earlier & kCarriedInodeFlags);
  if (ioctl(descriptor, FS_IOC_SETFLAGS, &wanted) != 0) {
    return false;
  }
  // A file system may pass over a flag it does not keep without a word.
  bool givenKeepsNone = false;
  const std::optional<int> given = inodeFlags(descriptor, givenKeepsNone);
  return given && (*given & kCarriedInodeFlags) == (*earlier & kCarriedInodeFlags);
}

// What a call that fills a buffer of the size it first tells hands out: the
// list of a file's attribute names, or one attribute's value. Asked again
// where it grew in between (ERANGE). None, with the reason in `error`, when
// the system refuses.
template <typename Fill>
std::optional<std::vector<char>> askWhole(Fill fill, int& error) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = fill(nullptr, 0);
    if (size < 0) {
      error = errno;
      return std::nullopt;
    }
    std::vector<char> bytes(static_cast<std::size_t>(size));
    const ssize_t got = size == 0 ? 0 : fill(bytes.data(), bytes.size());
    if (got >= 0) {
      bytes.resize(static_cast<std::size_t>(got));
      return bytes;
    }
    if (errno != ERANGE) {
      error = errno;
      return std::nullopt;
    }
  }
  error = ERANGE;
  return std::nullopt;
}

// The names of a file's extended attributes that the process may see, each
// ending in a zero byte. None when the system does not tell them;
// `unsupported` then says whether that is because the file's file system
// keeps none.
std::optional<std::vector<char>> attributeNames(int descriptor, bool& unsupported) {
  int error = forcedError(FileCall::attributeNames, descriptor);
  std::optional<std::vector<char>> names;
  if (error == 0) {
    names = askWhole([&](char* list, std::size_t size) { return flistxattr(descriptor, list, size); }, error);
  }
  unsupported = !names && (error == ENOTSUP || error == EOPNOTSUPP);
  return names;
}

bool namedIn(const std::vector<char>& names, const char* name) {
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    if (std::strcmp(names.data() + at, name) == 0) {
      return true;
    }
  }
  return false;
}

// Gives the new file the extended attributes of the earlier one, its ACL
// (system.posix_acl_access) among them, and takes from it those the earlier
// one lacks (a folder's default ACL, for one); true when they are then the
// same. Only what differs is written. Those a process may not see (trusted.*
// without CAP_SYS_ADMIN) are not seen here either.
bool copyExtendedAttributes(int earlierDescriptor, int descriptor) {
  bool earlierKeepsNone = false;
  bool madeKeepsNone = false;
  const std::optional<std::vector<char>> earlierNames = attributeNames(earlierDescriptor, earlierKeepsNone);
  const std::optional<std::vector<char>> madeNames = attributeNames(descriptor, madeKeepsNone);
  if (const std::optional<bool> decided =
          whereOneKeepsNone(earlierKeepsNone, madeKeepsNone, earlierNames && earlierNames->empty())) {
    return *decided;
  }
  if (!earlierNames || !madeNames) {
    return false;
  }
  for (std::size_t at = 0; at < madeNames->size(); at += std::strlen(madeNames->data() + at) + 1) {
    const char* name = madeNames->data() + at;
    if (!namedIn(*earlierNames, name) && fremovexattr(descriptor, name) != 0 && errno != ENODATA) {
      return false;
    }
  }
  for (std::size_t at = 0; at < earlierNames->size(); at += std::strlen(earlierNames->data() + at) + 1) {
    const char* name = earlierNames->data() + at;
    int error = 0;
    const std::optional<std::vector<char>> value =
        askWhole([&](char* bytes, std::size_t size) { return fgetxattr(earlierDescriptor, name, bytes, size); }, error);
    if (!value) {
      // Removed since the names were asked: the earlier file no longer has it.
      if (error == ENODATA) continue;
      return false;
    }
    const std::optional<std::vector<char>> made =
        askWhole([&](char* bytes, std::size_t size) { return fgetxattr(descriptor, name, bytes, size); }, error);
    if (made && *made == *value) continue;
    if (fsetxattr(descriptor, name, value->data(), value->size(), 0) != 0) {
      return false;
    }
  }
  return true;
}
#endif

}  // namespace

bool copyFileIdentity(const SaveTarget& from, std::FILE* to) {
  const int descriptor = fileno(to);
  const int earlierDescriptor = from.descriptor();
  struct stat earlier {};
  struct stat made {};
  bool given = earlierDescriptor >= 0 && fstat(earlierDescriptor, &earlier) == 0 && fstat(descriptor, &made) == 0 &&
               earlier.st_nlink <= 1;
#if defined(__linux__)
  given = given && copyInodeFlags(earlierDescriptor, descriptor);
#endif
  if (given && (earlier.st_uid != made.st_uid || earlier.st_gid != made.st_gid)) {
    const uid_t owner = earlier.st_uid != made.st_uid ? earlier.st_uid : static_cast<uid_t>(-1);
    const gid_t group = earlier.st_gid != made.st_gid ? earlier.st_gid : static_cast<gid_t>(-1);
    given = fchown(descriptor, owner, group) == 0;
  }
  return given;
}

bool finishFileIdentity(const SaveTarget& from, std::FILE* to) {
  const int descriptor = fileno(to);
  struct stat earlier {};
  if (std::fflush(to) != 0 || from.descriptor() < 0 || fstat(from.descriptor(), &earlier) != 0) {
    return false;
  }
#if defined(__linux__)
  // Written after the text: a write takes file capabilities
  // (security.capability) away, as a change of owner does.
  if (!copyExtendedAttributes(from.descriptor(), descriptor)) {
    return false;
  }
#endif
  // The mode last: a change of owner and a write by a process without root's
  // rights both clear the set-user and set-group bits, and with an ACL the
  // group bits are its mask. No write follows, so the bits stay as far as
  // the system lets the process give them (the set-group bit only to a
  // member of the file's group).
  return fchmod(descriptor, earlier.st_mode & 07777) == 0;
}

ReplaceOutcome replaceWithFileBeside(const SaveTarget& target, const std::string& name) {
  const int folder = target.folderDescriptor();
  if (forcedError(FileCall::replace, folder) != 0) {
    return ReplaceOutcome::refused;
  }
  if (target.exists()) {
    return renameat(folder, name.c_str(), folder, target.name().c_str()) == 0 ? ReplaceOutcome::replaced
                                                                              : ReplaceOutcome::refused;
  }
  // Where there was no file, the name is taken only while it is free: a
  // file another process put there meanwhile is not replaced.
  if (renameat2(folder, name.c_str(), folder, target.name().c_str(), RENAME_NOREPLACE) == 0) {
    return ReplaceOutcome::replaced;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return ReplaceOutcome::refused;
  }
  // A file system that renames only plainly (NFS): a second name for the
  // new file, which the system makes only where none is, then its first
  // name removed.
  if (linkat(folder, name.c_str(), folder, target.name().c_str(), 0) == 0) {
    unlinkat(folder, name.c_str(), 0);
    return ReplaceOutcome::replaced;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) {
    return ReplaceOutcome::refused;
  }
  // One that has neither: the name looked at last, right before the rename.
  struct stat there {};
  if (fstatat(folder, target.name().c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
    return ReplaceOutcome::refused;
  }
  return renameat(folder, name.c_str(), folder, target.name().c_str()) == 0 ? ReplaceOutcome::replaced
                                                                            : ReplaceOutcome::refused;
}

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

void syncFolderOf(const SaveTarget& target) {
  const int descriptor =
      openat(target.folderDescriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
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

std::string storedText(const std::string& text, bool /*textMode*/) { return text; }

std::FILE* openFileToRewrite(const SaveTarget& target, std::uint64_t length, std::uint64_t& earlierLength) {
  // Opened as it is: neither emptied nor cut, and not before it is known to
  // be the regular file the save found there.
  struct stat held {};
  if (target.descriptor() < 0 || fstat(target.descriptor(), &held) != 0) {
    return nullptr;
  }
  if (forcedError(FileCall::openInPlace, target.folderDescriptor()) != 0) {
    return nullptr;
  }
  const int descriptor = openWaitingForLease(target.folderDescriptor(), target.name().c_str(),
                                             O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0);
  if (descriptor < 0) {
    return nullptr;
  }
  struct stat opened {};
  bool reserved = fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && sameFile(opened, held) &&
                  clearNonBlocking(descriptor) &&
                  length <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
#if defined(__linux__)
  // The blocks are allocated now, the length kept: a write over them later
  // needs no more room. A file system without the call (ramfs, NFS before
  // version 4.2, some FUSE file systems) is written all the same; the save
  // keeps the earlier text to put back should a write fail.
  if (reserved && length > 0) {
    int error = forcedError(FileCall::reserveRoom, descriptor);
    if (error == 0 && fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)) != 0) {
      error = errno;
    }
    reserved = error == 0 || error == EOPNOTSUPP || error == ENOSYS;
  }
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
