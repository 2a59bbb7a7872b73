#pragma once

// A fresh folder for a test whose child of runUnprivileged (Unprivileged.h)
// opens the files in it, removed with the object. A private temporary folder
// (mode 0700, as mktemp -d and per-login temporary folders make it) keeps
// that child out before any rule the test means to try, so the folder goes
// into the temporary folder only where the child can pass every folder on
// its path, and otherwise into the first shared one it can (/tmp, /var/tmp,
// /dev/shm). A place is taken only where no other user can move the folder
// away and put one of their own there: one that others may not write, or a
// sticky one. The folder itself is the tester's, of mode 0755 and not
// sticky, so that the rules of a sticky folder everyone writes (the system's
// protection of links and files there) reach nothing inside it; its name is
// made fresh, never one a stranger could have put a link at first. Within a
// test run of scripts/test.sh (VELM_TEST_RUN names the run's folder) the
// name begins with the run's folder's name, so that the run's end finds and
// removes a folder a killed test left in a shared place.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include "tests/support/Unprivileged.h"

namespace velm::test {

class ReachableFolder {
 public:
  // `prefix` begins the folder's name.
  explicit ReachableFolder(std::string prefix) {
    if (const char* run = std::getenv("VELM_TEST_RUN"); run != nullptr && *run != '\0') {
      prefix = std::filesystem::path(run).filename().string() + "-" + prefix;
    }
    std::error_code error;
    std::vector<std::filesystem::path> places;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (!error) places.push_back(temporary);
#ifndef _WIN32
    for (const char* shared : {"/tmp", "/var/tmp", "/dev/shm"}) {
      if (std::find(places.begin(), places.end(), shared) == places.end()) places.emplace_back(shared);
    }
#endif
    std::string refusals;
    for (const std::filesystem::path& place : places) {
      const std::string why = makeIn(place, prefix);
      if (why.empty()) return;
      refusals += (refusals.empty() ? "" : "; ") + place.string() + ": " + why;
    }
    whyNone_ = "no folder can be made where user " + std::to_string(kNobody) + " reaches it (" + refusals + ")";
  }
  ~ReachableFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ReachableFolder(const ReachableFolder&) = delete;
  ReachableFolder& operator=(const ReachableFolder&) = delete;

  // Empty where no folder was made; whyNone() then says why.
  const std::filesystem::path& path() const { return path_; }
  const std::string& whyNone() const { return whyNone_; }

 private:
  // Empty once the folder is made in `place`, otherwise why not.
  std::string makeIn(const std::filesystem::path& place, const std::string& prefix) {
#ifdef _WIN32
    // The child runs in place here: any fresh folder serves.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::error_code error;
      const std::filesystem::path made = place / (prefix + std::to_string(random()));
      if (std::filesystem::create_directory(made, error)) {
        path_ = made;
        return {};
      }
      if (error) return error.message();
    }
    return "no fresh name";
#else
    struct stat status {};
    if (stat(place.c_str(), &status) != 0) return std::strerror(errno);
    if (!S_ISDIR(status.st_mode)) return "no folder";
    if ((status.st_mode & S_IWOTH) != 0 && (status.st_mode & S_ISVTX) == 0) {
      return "others may write there, and it is not sticky";
    }
    std::string made = (place / (prefix + "XXXXXX")).string();
    if (mkdtemp(made.data()) == nullptr) return std::strerror(errno);
    // mkdtemp gives 0700; the tests want a folder as a umask of 022 makes it.
    if (chmod(made.c_str(), 0755) != 0) {
      const int why = errno;
      rmdir(made.c_str());
      return std::strerror(why);
    }
    if (runUnprivileged([&made] { return access(made.c_str(), R_OK | X_OK) == 0 ? 1 : 0; }) != 1) {
      rmdir(made.c_str());
      return "user " + std::to_string(kNobody) + " cannot pass a folder on its path";
    }
    path_ = made;
    return {};
#endif
  }

  std::filesystem::path path_;
  std::string whyNone_;
};

// Puts a test's folder, still empty, where the child of runUnprivileged
// reaches it: `folder` becomes the one made in `reachable`. Empty, or why no
// such place was found (the folder then stays where it was).
inline std::string moveWhereAnotherUserReaches(std::filesystem::path& folder, std::optional<ReachableFolder>& reachable,
                                               const std::string& prefix) {
  reachable.emplace(prefix);
  if (reachable->path().empty()) return reachable->whyNone();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  folder = reachable->path();
  return {};
}

}  // namespace velm::test
