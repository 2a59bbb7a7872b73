#pragma once

// The platform layer: the only code that knows which operating system it runs on.
// Everything above it speaks in these terms; POSIX and Win32 each implement them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

namespace velm::os {

// --- Shared libraries -------------------------------------------------------

// Opaque module handle (HMODULE on Windows, the dlopen handle on POSIX).
using LibraryHandle = void*;
// Generic function address; cast to the real signature with bindFunctionAs.
using FunctionAddress = void (*)();

// Loads a library by file name (the system's search rules apply). Null on failure.
LibraryHandle loadLibrary(const std::string& fileName);

// Takes a reference on a library only when it is already loaded in the process;
// null when it is not. A caller that wants "resident or else load" calls
// loadLibrary itself after a null result. Release with freeLibrary either way.
LibraryHandle loadResidentLibrary(const std::string& fileName);

// The exported function of that name, or null when the library has none.
FunctionAddress bindFunction(LibraryHandle library, const char* name);

template <typename Function>
Function bindFunctionAs(LibraryHandle library, const char* name) {
  return reinterpret_cast<Function>(bindFunction(library, name));
}

// How many libraries the process has unloaded so far, when the system keeps
// that count: while it stands still, a handle still names the library it was
// had for, and what was bound from it still holds. None where the system does
// not tell (Windows): there nothing may be kept across handles.
std::optional<std::uint64_t> libraryUnloadCount();

// Releases one reference taken by loadLibrary / loadResidentLibrary.
// True on success; false for a null handle or when the system refuses.
bool freeLibrary(LibraryHandle library);

// Keeps the library whose code contains the address loaded until the process
// ends; frees that follow leave it in place. A Windows library built with the
// static runtime takes a thread-local storage slot on each load that its
// unload never gives back, and a process has about a thousand of them, so a
// host that starts and frees an applet again and again would run out. POSIX
// systems give the storage back on unload: there it does nothing.
void keepLoadedForProcessLife(const void* codeAddress);

// Full path of the executable or library whose code contains the address
// (no length cap); none when the address lies in no loaded module.
std::optional<std::string> modulePathOf(const void* codeAddress);

// --- Environment ------------------------------------------------------------

// The variable's value, or none when it is not set. A variable set to the
// empty text yields an empty value, not none.
std::optional<std::string> environmentVariable(const std::string& name);

// --- Time -------------------------------------------------------------------

// Ticks per second of the monotonic performance counter; none when the
// system offers no such counter.
std::optional<std::int64_t> performanceFrequency();
// Current value of the monotonic performance counter.
std::int64_t performanceCounter();
// Milliseconds since an arbitrary start, wrapping at 2^32.
std::uint32_t tickCount();
// Blocks the calling thread for at least the given milliseconds.
void sleepMilliseconds(std::uint64_t milliseconds);

// Broken-down local time of a calendar time (thread-safe); none when the
// system cannot convert it.
std::optional<std::tm> localTime(std::time_t time);

// Test seam: replaces the time sources above. A null member keeps the
// system's own source for that function. resetClockSource restores all.
struct ClockSource {
  std::optional<std::int64_t> (*frequency)() = nullptr;
  std::int64_t (*counter)() = nullptr;
  std::uint32_t (*ticks)() = nullptr;
  void (*sleep)(std::uint64_t milliseconds) = nullptr;
};
void setClockSource(const ClockSource& source);
void resetClockSource();

// --- Locks ------------------------------------------------------------------

// A lock that its owning thread may take again; each lock needs one unlock.
// (A critical section on Windows, a recursive mutex on POSIX.)
class RecursiveLock {
 public:
  RecursiveLock();
  ~RecursiveLock();
  RecursiveLock(const RecursiveLock&) = delete;
  RecursiveLock& operator=(const RecursiveLock&) = delete;

  void lock();
  // True when the lock was taken without waiting.
  bool tryLock();
  // Gives back one hold of the calling thread's.
  void unlock();

 private:
  // The system's lock object lives in place; sized for either system.
  alignas(std::max_align_t) std::byte storage[64];
};

// A mutex its owning thread may take again, each wait matched by one release:
// an unnamed, initially unowned mutex object on Windows, a recursive mutex on
// POSIX. The results of waiting and releasing are not reported.
class KernelMutex {
 public:
  KernelMutex();
  ~KernelMutex();
  KernelMutex(const KernelMutex&) = delete;
  KernelMutex& operator=(const KernelMutex&) = delete;

  // Waits without time limit.
  void lock();
  void unlock();

 private:
  alignas(std::max_align_t) std::byte storage[64];
};

// --- Files ------------------------------------------------------------------

// The user's directory for temporary files, ending with a path separator;
// none when the system cannot name one.
std::optional<std::string> temporaryDirectory();

// Creates the file exclusively (fails when it exists), open for reading and
// writing, readable and writable by its owner only (0600). Returns a C
// runtime file descriptor, or -1.
int createExclusiveFile(const std::string& path);
// Closes a descriptor from createExclusiveFile.
void closeFile(int descriptor);
// Deletes a file; true on success.
bool removeFile(const std::string& path);

// The file a save writes, as a plain open of the caller's path for writing
// reached it (openSaveTarget): the folder it lies in and its name there, the
// links at the path's end followed; whether it was there; and on POSIX that
// file itself, held open by the open that reached it, so that what it
// carries is read from it, and its folder, held, so that every later step of
// the save (the new file beside it, the look at the name, the replace, each
// removal, the open to write it in place) goes there whatever the path's
// folder links lead to meanwhile. Closed when it goes.
class SaveTarget {
 public:
  SaveTarget() = default;
  SaveTarget(std::string folder, std::string name, bool exists, int descriptor, int folderDescriptor)
      : folder_(std::move(folder)),
        name_(std::move(name)),
        path_(folder_ + name_),
        exists_(exists),
        descriptor_(descriptor),
        folderDescriptor_(folderDescriptor) {}
  ~SaveTarget() { clear(); }
  SaveTarget(SaveTarget&& other) noexcept { take(other); }
  SaveTarget& operator=(SaveTarget&& other) noexcept {
    if (this != &other) {
      clear();
      take(other);
    }
    return *this;
  }
  SaveTarget(const SaveTarget&) = delete;
  SaveTarget& operator=(const SaveTarget&) = delete;

  // The folder as the links led to it, ending in a separator (empty for the
  // current folder); the file's name in it; both together.
  const std::string& folder() const { return folder_; }
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  bool exists() const { return exists_; }
  // POSIX: the earlier file, open for writing; -1 where there was none, and
  // on Windows.
  int descriptor() const { return descriptor_; }
  // POSIX: the folder, held without the right to read it; -1 on Windows,
  // where every step goes by the path.
  int folderDescriptor() const { return folderDescriptor_; }
  void clear() {
    closeFile(descriptor_);
    closeFile(folderDescriptor_);
    descriptor_ = -1;
    folderDescriptor_ = -1;
    exists_ = false;
    folder_.clear();
    name_.clear();
    path_.clear();
  }

 private:
  void take(SaveTarget& other) {
    folder_ = std::move(other.folder_);
    name_ = std::move(other.name_);
    path_ = std::move(other.path_);
    exists_ = std::exchange(other.exists_, false);
    descriptor_ = std::exchange(other.descriptor_, -1);
    folderDescriptor_ = std::exchange(other.folderDescriptor_, -1);
  }

  std::string folder_;
  std::string name_;
  std::string path_;
  bool exists_ = false;
  int descriptor_ = -1;
  int folderDescriptor_ = -1;
};

// Finds the file a save of the path writes, where a plain open of the path
// for writing (what fopen's "w" asks, less the emptying) would go: the links
// at its end followed, and a file there opened, by the system's own rules,
// which on Linux include fs.protected_symlinks and fs.protected_regular in
// sticky folders everyone may write. What the system is asked and what the
// save writes are one file. On POSIX the system is first asked where the
// path leads without making anything (the file it reaches is held, so that
// its number names no other file meanwhile); where a link or file on the
// path changed since the save looked at its links, false. Where the links
// lead to a file, that file is opened for writing in its folder, as a plain
// write opens it (waiting, as that open does, for another process's lease
// on it to be given up, for at most the system's lease-break time); where
// that file was removed just before and the open made a new one, the new
// one, with the permissions a plain write gives, is the file saved. Where
// they lead to no file yet, nothing is made: the save makes that file whole
// itself. False also where a folder, pipe, device or anything but a regular
// file is there. Nothing is written or emptied.
bool openSaveTarget(const std::string& path, SaveTarget& target);
// True while the target's name in its folder holds the file found there,
// or still nothing where there was none (on Windows, where no file is held,
// always).
bool stillAtItsPath(const SaveTarget& target);
// Test seam: called with the path after its links were looked at and before
// it is opened, where another process may change it. Null: nothing is.
using LinkWalkPause = void (*)(const std::string& path);
void setLinkWalkPause(LinkWalkPause pause);

// Why a new file could not be made.
enum class NewFileRefusal {
  none,
  nameTaken,      // something is there by that name (a link included)
  folderRefuses,  // the folder's rights do not let the process make a file in it
  nameTooLong,    // the name, or the whole path, is longer than the system takes
  otherReason,    // no space, no inodes, too many files open, ...
};

// Creates a new file under `name` in the target's folder, exclusively
// (fails when the name exists, a link there included), and opens it as a
// stream for writing, in text mode ("\n" stored as the system's line end) or
// binary. ownerOnly: readable and writable by its owner alone; else with the
// permissions a plain create gives (0666 less the umask). Null on failure,
// with refusal telling why.
std::FILE* createFileBeside(const SaveTarget& target, const std::string& name, bool ownerOnly, bool textMode,
                            NewFileRefusal& refusal);
// Removes the file of that name in the target's folder; true on success.
bool removeFileBeside(const SaveTarget& target, const std::string& name);

// The calls of a save whose answer decides its route (POSIX): the earlier
// file's inode flags, the list of its extended attributes, the reservation
// of room for a write in place; and the steps in the target's folder after
// the target was found, where another process may change the path: the
// second look at a path whose links lead to no file yet, making the new
// file, the look at the name before the replace, the replace, a removal of
// the new file, and the open to write in place.
enum class FileCall {
  inodeFlags,
  attributeNames,
  reserveRoom,
  lookAgain,
  newFile,
  checkName,
  replace,
  removal,
  openInPlace,
};
// Test seam: called before each such call, with the descriptor it concerns
// (the folder's for the steps in it); it returns the error number the
// system is to give for that call, or 0 to ask the system. Null: the system
// always answers.
using FileCallFault = int (*)(FileCall call, int descriptor);
void setFileCallFault(FileCallFault fault);

// Makes the open new file `to`, before its text is written, able to stand in
// for the earlier file `from` once it takes that name, so that everyone who
// shared the earlier file shares the new one: on POSIX its owner and group
// (where they differ and the process may give them: root both, a member of
// the group the group) and, on Linux, the inode flags its owner sets
// (chattr); on Windows its read-only and hidden attributes (the replace
// carries its access rights). What the earlier file carries is read from the
// file itself (its descriptor). False when it cannot: the owner, group or a
// flag may not be given, the system says the earlier file keeps no flags
// while it keeps them for the new one, or the earlier file has more names
// than one, which a replace would leave holding the earlier text. Then the
// earlier file is to be written where it lies.
bool copyFileIdentity(const SaveTarget& from, std::FILE* to);
// The rest of that, once the text is written and before it is put on the
// disk: on Linux the extended attributes the process can see, the ACL among
// them, then on POSIX the mode bits, set-user and set-group bits included
// where the system lets the process give them. False when an attribute or
// the mode cannot be given, or the system says the earlier file keeps no
// attributes while it keeps them for the new one; the earlier file is then
// to be written where it lies. Nothing on Windows, whose replace carries
// them.
bool finishFileIdentity(const SaveTarget& from, std::FILE* to);
// What a replace did.
enum class ReplaceOutcome {
  replaced,       // the new file has the name; the earlier one is gone
  refused,        // both as they were
  nameLeftEmpty,  // the earlier file lies under a name of the save's own, the
                  // new one under its own, and the name is free (Windows)
  nameNotKnown,   // the new file lies under its own name, and what the name
                  // holds cannot be told, or is neither file: the earlier
                  // file lies there or under the name of the save's own
                  // (Windows)
};
// Moves the file `name` in the target's folder onto the target's name,
// replacing the earlier file there. POSIX renames in one step, in the
// folder held; where there was no file, the name is taken only while it is
// still free (a file that another process put there meanwhile is refused,
// not replaced). On Windows an existing file is replaced by the system's
// replace call, which keeps its access rights and attributes, and a new
// name is moved through to the disk before it returns; a replace that
// fails part-way is refused where the earlier file is known to be back
// under its name. Where the name is free, the earlier file is put back
// under it, or where that fails the new one moved there, and only where
// both fail is the name left free: the earlier file then lies under the new
// file's name with `k` for its last digit. Where what the name holds cannot
// be read, or it is neither file, nothing more is moved.
ReplaceOutcome replaceWithFileBeside(const SaveTarget& target, const std::string& name);
#if defined(_WIN32)
// Test seam: the system's replace call that replaceWithFileBeside makes (the
// file `to` kept under `kept` until the new file `from` has its name); true
// when it replaced. Null restores the system's.
using SystemReplaceFunction = bool (*)(const std::string& to, const std::string& from, const std::string& kept);
void setSystemReplaceFunction(SystemReplaceFunction replace);
#endif
// Flushes the stream and has the system put the file on its disk, its bytes,
// length and permission bits (fsync, tried again when a signal interrupts
// it; FlushFileBuffers on Windows). False when either fails: the file may
// not survive a power cut as it is.
bool syncFile(std::FILE* file);
// Has the system put the target's folder on its disk, so that a name just
// made or moved there survives a power cut, where the system allows it (a
// POSIX folder opened and synced); best effort. Windows has no such call for
// a process: there a new name is moved through to the disk, and the
// system's replace call puts its names on the disk in its own time.
void syncFolderOf(const SaveTarget& target);

// What a look at a file from outside found before anything was read.
enum class InputFileStatus {
  opened,          // a regular file within the size limit, now open
  missing,         // nothing by that name (a link that leads nowhere included)
  unopenable,      // something is there, but the process may not open it
  notRegularFile,  // a folder, pipe, device or socket: never opened
  tooLarge,        // a regular file larger than the limit
};

// Opens an existing regular file for reading, binary, or with forUpdate for
// reading and writing (textMode: "\n" written is stored as the system's
// line end). A link is followed. It never waits: the kind and size are asked
// first, a pipe or device is never opened, and the file itself is opened
// without blocking and checked once more before it is handed out. Null
// unless status is opened.
std::FILE* openInputFile(const std::string& path, bool forUpdate, bool textMode, std::uint64_t sizeLimit,
                         InputFileStatus& status);

// The bytes a stream of this system stores for the text: in text mode on
// Windows each "\n" becomes CR LF; otherwise the text as it is.
std::string storedText(const std::string& text, bool textMode);

// Opens the target, an existing regular file, to be written over where it
// lies, binary and unbuffered, at its start, by its name in the folder held
// on POSIX, without waiting but for a lease as openSaveTarget waits: a
// pipe, device or folder at its name is refused, untouched, and on POSIX so
// is a file that is not the one the target holds. Nothing of the file is emptied
// or cut: room for `length` bytes from its start is reserved first, so that
// writing that many bytes over it does not run out of space part-way; a file
// system that has no such reservation (ramfs, NFS before version 4.2, some
// FUSE file systems; a Windows one without allocation sizes) is opened all
// the same. Null, the file as it was, when it cannot be opened or the room
// cannot be reserved for another reason. earlierLength: the file's length
// when opened.
std::FILE* openFileToRewrite(const SaveTarget& target, std::uint64_t length, std::uint64_t& earlierLength);
// Ends a file from openFileToRewrite at `length` bytes, cut or extended,
// and gives back room reserved past that end up to `reserved` bytes (best
// effort). True when the length is set.
bool endRewrittenFile(std::FILE* file, std::uint64_t length, std::uint64_t reserved);

// Opens a text file for appending, created (0666 less the umask) when
// missing, without waiting: a pipe, device or folder at the path is refused
// untouched, and so is a file that already holds `sizeLimit` bytes or more.
// Null on failure.
std::FILE* openFileForAppend(const std::string& path, std::uint64_t sizeLimit);

// --- Process ------------------------------------------------------------------

// Bytes of the process's memory resident in physical memory now; none when
// the system does not tell.
std::optional<std::uint64_t> residentMemoryBytes();

}  // namespace velm::os
