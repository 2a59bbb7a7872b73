#pragma once

// What a saved file is besides its text, as the tests look at it on Linux:
// owner, group, mode, names, extended attributes (the ACL among them) and
// inode flags; the ACL texts a test gives a file or folder; the inode flags it
// sets; and a kernel setting changed for one test and put back after.

#if defined(__linux__)

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace config_test {

struct FileLook {
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint32_t mode = 0;
  std::uint64_t names = 0;
  std::map<std::string, std::string> attributes;
  // None where the file system keeps no inode flags.
  std::optional<int> flags;

  bool operator==(const FileLook&) const = default;
};

inline std::optional<int> inodeFlagsOf(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  int flags = 0;
  const bool known = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
  close(descriptor);
  return known ? std::optional<int>(flags) : std::nullopt;
}

// Sets the flags as chattr does; false where the file system or the
// process's rights refuse them.
inline bool setInodeFlags(const std::string& path, int flags) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  int now = 0;
  bool set = ioctl(descriptor, FS_IOC_GETFLAGS, &now) == 0;
  now |= flags;
  set = set && ioctl(descriptor, FS_IOC_SETFLAGS, &now) == 0;
  close(descriptor);
  return set && (inodeFlagsOf(path).value_or(0) & flags) == flags;
}

// Read with root's eyes where the tests run as root.
inline FileLook lookAt(const std::string& path) {
  FileLook look;
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return look;
  look.owner = status.st_uid;
  look.group = status.st_gid;
  look.mode = status.st_mode & 07777;
  look.names = status.st_nlink;
  std::vector<char> names(65536);
  const ssize_t length = listxattr(path.c_str(), names.data(), names.size());
  for (ssize_t at = 0; length > 0 && at < length; at += static_cast<ssize_t>(std::strlen(names.data() + at)) + 1) {
    const char* name = names.data() + at;
    std::vector<char> value(65536);
    const ssize_t size = getxattr(path.c_str(), name, value.data(), value.size());
    look.attributes[name] = size < 0 ? "<unreadable>" : std::string(value.data(), static_cast<std::size_t>(size));
  }
  look.flags = inodeFlagsOf(path);
  return look;
}

// One entry of a POSIX ACL as the system stores it in
// system.posix_acl_access and system.posix_acl_default.
struct AclEntry {
  std::uint16_t tag;  // 0x01 owner, 0x02 a user, 0x04 group, 0x08 a group, 0x10 mask, 0x20 others
  std::uint16_t rights;
  std::uint32_t id = 0xffffffffu;
};
inline std::string aclText(const std::vector<AclEntry>& entries) {
  std::string text;
  const auto put = [&](std::uint64_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) text += static_cast<char>((value >> (8 * b)) & 0xff);
  };
  put(2, 4);  // the format's version
  for (const AclEntry& entry : entries) {
    put(entry.tag, 2);
    put(entry.rights, 2);
    put(entry.id, 4);
  }
  return text;
}

// Sets one attribute; false with the reason where it cannot be.
inline bool setAttribute(const std::string& path, const std::string& name, const std::string& value, std::string& why) {
  if (setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0) return true;
  why = "the attribute " + name + " cannot be set here: " + std::strerror(errno);
  return false;
}

// A setting under /proc/sys changed for the length of a test and put back.
// The setting is the machine's: a lock on it, held from the first look to
// the last write, keeps tests run side by side from seeing each other's
// value, and the last to end from putting back another's as the earlier one.
// Tests that take two take them in one order.
class KernelSetting {
 public:
  explicit KernelSetting(std::string name)
      : path_("/proc/sys/" + std::move(name)), lock_(open(path_.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (lock_ < 0 || flock(lock_, LOCK_EX) != 0) return;
    std::ifstream in(path_);
    in >> earlier_;
  }
  ~KernelSetting() {
    if (changed_) write(earlier_);
    if (lock_ >= 0) close(lock_);
  }
  KernelSetting(const KernelSetting&) = delete;
  KernelSetting& operator=(const KernelSetting&) = delete;

  // False where the setting is not there or cannot be changed (not root, or
  // a read-only /proc/sys).
  bool set(const std::string& value) {
    if (earlier_.empty() || !write(value)) return false;
    changed_ = true;
    std::ifstream in(path_);
    std::string now;
    in >> now;
    return now == value;
  }

 private:
  bool write(const std::string& value) {
    std::ofstream out(path_);
    out << value << '\n';
    out.flush();
    return static_cast<bool>(out);
  }

  std::string path_;
  int lock_;
  std::string earlier_;
  bool changed_ = false;
};

}  // namespace config_test

#endif
