#include "framework/WholeFileWriter.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <optional>
#include <utility>

#include "framework/os/Platform.h"

namespace velm {

namespace {

bool writeAndFlush(std::FILE* file, std::string_view text) {
  const std::size_t written = std::fwrite(text.data(), 1, text.size(), file);
  const bool flushed = std::fflush(file) == 0;
  return written == text.size() && flushed;
}

std::atomic<FileWriteFunction> writeFunction{&writeAndFlush};
std::atomic<FileSyncFunction> syncFunction{&os::syncFile};
std::atomic<FileReplaceFunction> replaceFunction{nullptr};

bool syncToDisk(std::FILE* file) { return syncFunction.load()(file); }

// Hands the whole text to the file; true when all of it is there.
bool writeWhole(std::FILE* file, std::string_view text) {
  return writeToFile(file, text) && std::fflush(file) == 0 && std::ferror(file) == 0;
}

// Puts what the file holds on the disk, then closes the stream; true when
// all of it is there.
bool syncAndClose(std::FILE* file) {
  bool complete = syncToDisk(file);
  complete = std::fclose(file) == 0 && complete;
  return complete;
}

}  // namespace

void setFileWriteFunction(FileWriteFunction write) { writeFunction.store(write != nullptr ? write : &writeAndFlush); }

void setFileSyncFunction(FileSyncFunction sync) { syncFunction.store(sync != nullptr ? sync : &os::syncFile); }

void setFileReplaceFunction(FileReplaceFunction replace) { replaceFunction.store(replace); }

bool writeToFile(std::FILE* file, std::string_view text) { return text.empty() || writeFunction.load()(file, text); }

WholeFileWriter::~WholeFileWriter() { abandon(); }

bool WholeFileWriter::begin(const std::string& path, bool textMode) {
  abandon();
  if (path.empty()) return false;
  // Where a plain open of the path for writing goes, as the system's rules
  // let it, and the file it reaches there: the save writes that file, or
  // nothing. Through a link, the file it leads to, the link kept. The path
  // is handed on as the caller's bytes, never re-encoded.
  if (!os::openSaveTarget(path, target_)) return false;
  const bool exists = target_.exists();
  textMode_ = textMode;
  // Beside the target, in its folder, so that the final rename stays on one
  // file system. The new file's name is the target's with a suffix; where
  // that is too long for the system, a short one: any name the system takes
  // is saved whole, a new one or one already there.
  std::string stem = target_.name();
  static std::atomic<std::uint64_t> counter{0};
  for (int attempt = 0; attempt < 16 && newFile_ == nullptr; ++attempt) {
    const std::uint64_t tag =
        static_cast<std::uint64_t>(os::performanceCounter()) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    std::string candidate = stem + ".~" + std::to_string(tag % 0x100000000ull);
    os::NewFileRefusal refusal = os::NewFileRefusal::none;
    // Private until it takes the replaced file's permission bits.
    newFile_ = os::createFileBeside(target_, candidate, exists, textMode, refusal);
    if (newFile_ != nullptr) {
      newName_ = std::move(candidate);
    } else if (refusal == os::NewFileRefusal::nameTooLong && !stem.empty()) {
      stem.clear();
    } else if (refusal != os::NewFileRefusal::nameTaken) {
      // Only a folder that refuses new files leaves the file itself to be
      // written; no space or no inodes fail the save before anything is cut.
      if (refusal != os::NewFileRefusal::folderRefuses || !exists) {
        target_.clear();
        return false;
      }
      break;
    }
  }
  // Every name tried was taken.
  if (newFile_ == nullptr && !exists) {
    target_.clear();
    return false;
  }
  open_ = true;
  return true;
}

bool WholeFileWriter::commit() {
  if (!open_) return false;
  bool complete = false;
  if (newFile_ == nullptr) {
    complete = writeInPlace();
  } else {
    std::FILE* file = std::exchange(newFile_, nullptr);
    // The replaced file's owner, group, flags, attributes and bits go on the
    // disk with the text, so that after a power cut the file does not come
    // back as private as it was made. A file that cannot be given all of
    // them, or that has other names, stays the same file only when it is
    // written where it lies. The flags, owner and group come before the
    // text, the attributes and bits a write clears after it.
    if (target_.exists() && !os::copyFileIdentity(target_, file)) {
      std::fclose(file);
      removeNewFile();
      complete = writeInPlace();
    } else if (!writeWhole(file, text_)) {
      std::fclose(file);
      complete = false;
    } else if (target_.exists() && !os::finishFileIdentity(target_, file)) {
      std::fclose(file);
      removeNewFile();
      complete = writeInPlace();
    } else if (!syncAndClose(file)) {
      complete = false;
    } else if (!os::stillAtItsPath(target_)) {
      // Another process put something else under the name since the save
      // began: that is neither replaced nor written.
      complete = false;
    } else {
      const FileReplaceFunction replace = replaceFunction.load();
      switch (replace != nullptr ? replace(target_.folder() + newName_, target_.path())
                                 : os::replaceWithFileBeside(target_, newName_)) {
        case os::ReplaceOutcome::replaced:
          newName_.clear();
          // The new name, too, should outlast a power cut; the file it names
          // is on the disk whole already, so this is not what the save
          // depends on.
          os::syncFolderOf(target_);
          complete = true;
          break;
        case os::ReplaceOutcome::refused:
          // A name the folder lets us create but not replace (a file mounted
          // on its own, one another program holds open on Windows): the file
          // itself can still be written.
          removeNewFile();
          complete = target_.exists() && writeInPlace();
          break;
        case os::ReplaceOutcome::nameLeftEmpty:
        case os::ReplaceOutcome::nameNotKnown:
          // Neither file could take the name again, or what the name holds
          // cannot be told: the new one stays on the disk under its own
          // name, as the earlier one does under the name or the one the
          // replace gave it, so that neither text is lost.
          newName_.clear();
          complete = false;
          break;
      }
    }
  }
  abandon();
  return complete;
}

void WholeFileWriter::abandon() {
  if (newFile_ != nullptr) {
    std::fclose(newFile_);
    newFile_ = nullptr;
  }
  removeNewFile();
  open_ = false;
  target_.clear();
  text_.clear();
}

bool WholeFileWriter::writeInPlace() {
  // Only the file the save found under the name is written: not a pipe, nor
  // another file, that took the name since begin. Nothing is cut before room
  // for the whole text is reserved, where the file system can reserve it,
  // and the whole earlier file is kept, to be put back should the text not
  // reach the disk.
  const std::string stored = os::storedText(text_, textMode_);
  std::uint64_t earlierLength = 0;
  std::FILE* file = os::openFileToRewrite(target_, stored.size(), earlierLength);
  if (file == nullptr) return false;
  std::string earlier;
  if (earlierLength <= kEarlierFileKeptAtMost) {
    try {
      earlier.resize(static_cast<std::size_t>(earlierLength));
    } catch (const std::bad_alloc&) {
      // Left empty: the file is closed below, untouched.
    }
  }
  if (earlier.size() != earlierLength || std::fread(earlier.data(), 1, earlier.size(), file) != earlier.size() ||
      std::fseek(file, 0, SEEK_SET) != 0) {
    os::endRewrittenFile(file, earlierLength, stored.size());
    std::fclose(file);
    return false;
  }
  // On the disk before a shorter length cuts the earlier bytes past it, and
  // the length on the disk after.
  const bool complete = writeToFile(file, stored) && std::fflush(file) == 0 && std::ferror(file) == 0 &&
                        syncToDisk(file) && os::endRewrittenFile(file, stored.size(), stored.size()) &&
                        syncToDisk(file);
  if (!complete) {
    // Every earlier byte and the earlier length, also where the text's
    // length was already set; on the disk as far as the system lets it.
    std::clearerr(file);
    if (std::fseek(file, 0, SEEK_SET) == 0) {
      std::fwrite(earlier.data(), 1, earlier.size(), file);
    }
    os::endRewrittenFile(file, earlierLength, stored.size());
    syncToDisk(file);
  }
  // The stream holds nothing back: once the text is on the disk, a close
  // that reports an error takes nothing from it.
  std::fclose(file);
  return complete;
}

void WholeFileWriter::removeNewFile() {
  if (!newName_.empty()) {
    os::removeFileBeside(target_, newName_);
    newName_.clear();
  }
}

}  // namespace velm
