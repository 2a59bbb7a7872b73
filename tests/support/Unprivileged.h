#pragma once

// Runs a piece of a test in a child process without root's rights, so that
// file permissions refuse what they refuse a user even where the tests run
// as root. On Windows, where the tests hold no such rights, it runs in place.
// The child is user and group nobody (65534), a member of the given groups
// besides; canActAsAnotherUser tells whether that is so, and not merely the
// tester in a child (tests not run as root).

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#ifndef _WIN32
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace velm::test {

inline constexpr std::uint32_t kNobody = 65534;

inline bool canActAsAnotherUser() {
#ifdef _WIN32
  return false;
#else
  return geteuid() == 0;
#endif
}

// The number the work returned; none when the child could not be run or did
// not come back with one.
inline std::optional<std::int32_t> runUnprivileged(const std::function<std::int32_t()>& work,
                                                   const std::vector<std::uint32_t>& groups = {}) {
#ifdef _WIN32
  (void)groups;
  return work();
#else
  const std::vector<gid_t> memberOf(groups.begin(), groups.end());
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    return std::nullopt;
  }
  if (child == 0) {
    close(channel[0]);
    if (geteuid() == 0 &&
        (setgroups(memberOf.size(), memberOf.data()) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      _exit(2);
    }
    const std::int32_t result = work();
    _exit(write(channel[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result) ? 0 : 3);
  }
  close(channel[1]);
  std::int32_t result = 0;
  const ssize_t got = read(channel[0], &result, sizeof result);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got != static_cast<ssize_t>(sizeof result) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return result;
#endif
}

}  // namespace velm::test
