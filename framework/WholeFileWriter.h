#pragma once

// Saves a file as a whole, so that a save that fails leaves the earlier file
// as it was: the text is collected, written into a new file beside the
// target, put on the disk and then in the target's place in one step. The
// saved file stays the same file for everyone who shares it: its owner,
// group and mode, its ACL, extended attributes and inode flags, and its other
// names, which see the new text. A save goes only where a plain open of the
// path for writing would go. Configuration files and LUT files are both
// saved through it.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "framework/os/Platform.h"

namespace velm {

// Test seam: hands one text to the file and flushes it; false when not all of
// it reached the file. Every saved file's text goes through it. Null
// restores the standard writer.
using FileWriteFunction = bool (*)(std::FILE* file, std::string_view text);
void setFileWriteFunction(FileWriteFunction write);
// Writes through the seam.
bool writeToFile(std::FILE* file, std::string_view text);
// Test seam: puts what was written to the file on the disk (os::syncFile);
// false when it did not get there. Null restores the system's.
using FileSyncFunction = bool (*)(std::FILE* file);
void setFileSyncFunction(FileSyncFunction sync);
// Test seam: moves the new file onto the target's name, both given by their
// paths, and tells what it did. Null restores the system's
// (os::replaceWithFileBeside, through the target's folder).
using FileReplaceFunction = os::ReplaceOutcome (*)(const std::string& from, const std::string& to);
void setFileReplaceFunction(FileReplaceFunction replace);

// The longest earlier file that a save written in place keeps in memory to
// put back; a longer one is not written over (far beyond any configuration
// or LUT file).
inline constexpr std::uint64_t kEarlierFileKeptAtMost = 16 * 1024 * 1024;

class WholeFileWriter {
 public:
  WholeFileWriter() = default;
  // A save that was begun but not committed is abandoned.
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // Starts a save to the path; through a link, to the file it leads to (made
  // when it does not exist yet), the link kept. False, with nothing created,
  // when the path names a folder, pipe, device or anything else but a regular
  // file, a file the process may not write, a link or a file that the system's
  // rules keep a plain open for writing from, a link or file that another
  // process changed while the save looked at it (os::openSaveTarget), or a
  // new file in a folder where none can be made, and also when the new file
  // beside the target cannot be made for want of space, inodes or the like.
  // A file another process holds a lease on is waited for, as a plain write
  // waits. The new file is created here, exclusively, in the target's folder
  // as the open found it (every later step goes there too), under the
  // target's name with a suffix, or under a short name where that name would
  // be too long; where the folder's rights refuse it, an existing writable
  // target is later written in place. The path's bytes reach the system as
  // the caller gave them. In text mode "\n" is stored as the system's line
  // end.
  bool begin(const std::string& path, bool textMode);
  bool isOpen() const { return open_; }

  void append(std::string_view text) { text_.append(text); }
  const std::string& text() const { return text_; }

  // Puts the collected text at the path: the new file takes the inode flags,
  // owner and group of the one it replaces (os::copyFileIdentity), its text,
  // then the extended attributes and permission bits (os::finishFileIdentity),
  // is put on the disk and then takes its name (and the folder is put on the
  // disk after, where the system allows), where the name still holds the file
  // the save found there. The target is written in place instead where the
  // folder takes no new file, where the new file cannot take the target's
  // owner, group, flags, attributes or bits, where the target has other names
  // (hard links), and where the new file cannot take the target's name. In
  // place, room for the whole text is reserved first where the file system
  // can reserve it, and the whole earlier file (at most
  // kEarlierFileKeptAtMost bytes) is kept in memory; the text is put on the
  // disk before its length is set and again after. A write, sync or length
  // that fails puts every earlier byte and the earlier length back. True
  // when the text is whole on the disk; false when it is not, and the
  // earlier file then keeps its bytes and length.
  // The new file beside the target is removed on every path but one. A new
  // file (or on Windows the earlier file kept during the replace, named like
  // the new one with a letter for its last digit) stays behind when the
  // process ends during a save or the system refuses its removal; it holds
  // no text the target needs and may be deleted. The one path: a Windows
  // replace that stops part-way and can put neither file under the name
  // again, or after which what the name holds cannot be told
  // (os::ReplaceOutcome::nameLeftEmpty, nameNotKnown), leaves both, the
  // earlier text under the kept name or the name, the new one under the new
  // file's, and fails.
  bool commit();
  // Drops the text and removes the new file.
  void abandon();

 private:
  bool writeInPlace();
  void removeNewFile();

  bool open_ = false;
  // The file the save writes, as the open of the path found it.
  os::SaveTarget target_;
  bool textMode_ = false;
  // The new file's name in the target's folder; none when the target is
  // written in place.
  std::string newName_;
  std::FILE* newFile_ = nullptr;
  std::string text_;
};

}  // namespace velm
