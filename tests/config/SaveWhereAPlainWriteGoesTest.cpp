// A save goes only where a plain open of the same path for writing would go:
// in a sticky folder everyone may write, with the system's protection of
// links and files there on, another user's link at the end of the path is
// not followed and another user's file not written into. The saver's own
// link there, any link elsewhere, and another user's link to a folder in the
// middle of the path, are saved through and stay links. What the save looks at and
// what it writes are one file, also where another process changes the path
// in between, a folder link on it included, and a save that stops leaves
// nothing where no file was. A lease on the file is waited for, as a plain
// write waits.

#include <gtest/gtest.h>

#if defined(__linux__)

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ConfigTestSupport.h"
#include "FileLook.h"
#include "framework/ConfigFile.h"
#include "framework/LutFile.h"
#include "framework/WholeFileWriter.h"
#include "framework/os/Platform.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WholeFile.h"

namespace {

using config_test::ScratchFolder;
using config_test::TestApplet;
using velm::test::readWholeFile;
namespace fs = std::filesystem;

// Neither root nor the saver: the owner of the links and files a stranger left.
constexpr std::uint32_t kStranger = 1234;

using SaveWhereAPlainWriteGoes = ScratchFolder;

TEST_F(SaveWhereAPlainWriteGoes, NoLinkOrFileThatTheSystemProtectsInASharedFolder) {
  if (!velm::test::canActAsAnotherUser()) {
    GTEST_SKIP() << "the tests run without root's rights: no file of another user can be made, nor the system's "
                    "protection turned on";
  }
  if (const std::string why = moveWhereAnotherUserReaches(); !why.empty()) GTEST_SKIP() << why;
  config_test::KernelSetting links("fs/protected_symlinks");
  config_test::KernelSetting files("fs/protected_regular");
  if (!links.set("1") || !files.set("1")) {
    GTEST_SKIP() << "fs.protected_symlinks and fs.protected_regular cannot be turned on here (no /proc/sys to "
                    "write)";
  }
  const std::string earlier = "earlier text of the saver's own\r\n";
  const std::string strangersText = "a stranger's text\r\n";
  const std::string savedStart = "[Kamerasektion]\r\n";
  const std::string lutStart = "# Lut data file v1.1\n";
  // Where the path leads: the saver's own file in a folder of its own, a
  // stranger's file in the shared folder, or a name where nothing is yet.
  enum Leads { toOwnFile, toStrangersFile, toNothing };
  struct Case {
    const char* what;
    const char* name;  // in the shared folder, or in the plain one
    bool sharedFolder;
    bool link;
    std::uint32_t linkOwner;
    Leads leads;
    std::int32_t result;
    bool lut = false;
    // The saver's own folder reached through a stranger's link to it, "dl",
    // in the shared folder: the path itself passes through it, or the link
    // at the path leads through it.
    bool throughStrangersFolderLink = false;
  };
  const std::vector<Case> cases = {
      {"a stranger's link in the shared folder", "applet.mcf", true, true, kStranger, toOwnFile, -5001},
      {"a stranger's link there leading nowhere yet", "applet.mcf", true, true, kStranger, toNothing, -5001},
      {"a stranger's file in the shared folder", "applet.mcf", true, false, 0, toStrangersFile, -5001},
      {"LUT file: a stranger's link in the shared folder", "gray.lut", true, true, kStranger, toOwnFile, -5001, true},
      {"LUT file: a stranger's file in the shared folder", "gray.lut", true, false, 0, toStrangersFile, -5001, true},
      {"the saver's own link in the shared folder", "applet.mcf", true, true, velm::test::kNobody, toOwnFile, 0},
      {"the saver's own link there leading nowhere yet", "applet.mcf", true, true, velm::test::kNobody, toNothing, 0},
      {"a link of the shared folder's owner", "applet.mcf", true, true, 0, toOwnFile, 0},
      {"a stranger's link in a folder that is not shared", "applet.mcf", false, true, kStranger, toOwnFile, 0},
      {"LUT file: a stranger's link in a folder that is not shared", "gray.lut", false, true, kStranger, toOwnFile, 0,
       true},
      {"a stranger's folder link in the middle of the path", "dl/own.mcf", true, false, 0, toOwnFile, 0, false, true},
      {"a stranger's folder link in the middle of the path to no file yet", "dl/not yet.mcf", true, false, 0, toNothing,
       0, false, true},
      {"LUT file: a stranger's folder link in the middle of the path", "dl/own.mcf", true, false, 0, toOwnFile, 0, true,
       true},
      {"the saver's own link through a stranger's folder link", "applet.mcf", true, true, velm::test::kNobody,
       toOwnFile, 0, false, true},
      {"the saver's own link through a stranger's folder link to no file yet", "applet.mcf", true, true,
       velm::test::kNobody, toNothing, 0, false, true},
      {"a stranger's link through a stranger's folder link", "applet.mcf", true, true, kStranger, toOwnFile, -5001,
       false, true},
  };
  // 1 and 2 (Debian 12's default) judge a sticky folder everyone may write
  // alike.
  for (const Case& c : cases) {
    for (const char* regular : {"1", "2"}) {
      SCOPED_TRACE(std::string(c.what) + ", fs.protected_regular " + regular);
      ASSERT_TRUE(files.set(regular));
      // Root's folder everyone may write, with the sticky bit, as the system's
      // folder for temporary files; a plain folder of root's that everyone may
      // write; the saver's own folder, holding its own file.
      const fs::path shared = folder / "shared";
      const fs::path plain = folder / "plain";
      const fs::path own = folder / "own";
      for (const fs::path& made : {shared, plain, own}) fs::create_directory(made);
      fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
      fs::permissions(plain, fs::perms::all);
      const std::string ownFile = (own / "own.mcf").string();
      writeBytes(ownFile, earlier);
      ASSERT_EQ(chown(own.c_str(), velm::test::kNobody, velm::test::kNobody), 0);
      ASSERT_EQ(chown(ownFile.c_str(), velm::test::kNobody, velm::test::kNobody), 0);
      const fs::path path = (c.sharedFolder ? shared : plain) / c.name;
      const std::string nothingYet = (own / "not yet.mcf").string();
      if (c.throughStrangersFolderLink) {
        const fs::path folderLink = shared / "dl";
        fs::create_directory_symlink(own, folderLink);
        ASSERT_EQ(lchown(folderLink.c_str(), kStranger, kStranger), 0);
      }
      if (c.link) {
        const char* leadsTo = c.leads == toNothing ? "not yet.mcf" : "own.mcf";
        fs::create_symlink(c.throughStrangersFolderLink ? fs::path("dl") / leadsTo : own / leadsTo, path);
        ASSERT_EQ(lchown(path.c_str(), c.linkOwner, c.linkOwner), 0);
      } else if (c.throughStrangersFolderLink) {
        // The path itself leads into the saver's folder.
      } else {
        writeBytes(path.string(), strangersText);
        ASSERT_EQ(chown(path.c_str(), kStranger, kStranger), 0);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
      }
      const config_test::FileLook ownBefore = config_test::lookAt(ownFile);
      struct stat ownStatBefore {};
      stat(ownFile.c_str(), &ownStatBefore);

      const auto result = velm::test::runUnprivileged([&] {
        if (c.lut) {
          velm::LutFile file;
          return velm::writeLut(file, path.string(), velm::LutData{{1, 2}, 3, 2, 0, 0}) == 0 && file.close() ? 0
                                                                                                             : -5001;
        }
        TestApplet applet;
        applet.ports[0].width = 1024;
        const std::int32_t saved = velm::saveConfigFile(applet, path.c_str());
        return saved == applet.lastError ? saved : 1;
      });
      ASSERT_TRUE(result.has_value());
      EXPECT_EQ(*result, c.result);
      // The link stays a link, whatever the save did.
      EXPECT_EQ(fs::is_symlink(path), c.link);
      const std::string start = c.lut ? lutStart : savedStart;
      if (c.result == 0) {
        const std::string savedAt = c.leads == toNothing ? nothingYet : ownFile;
        const std::string written = fs::exists(savedAt) ? readWholeFile(savedAt) : std::string();
        EXPECT_EQ(written.substr(0, start.size()), start) << "the saved text is where the link leads";
      } else {
        // Nothing anywhere changed: the file the link leads to, the stranger's
        // file, and no file made in any of the folders.
        EXPECT_EQ(readWholeFile(ownFile), earlier);
        EXPECT_EQ(config_test::lookAt(ownFile), ownBefore);
        struct stat ownStatAfter {};
        stat(ownFile.c_str(), &ownStatAfter);
        EXPECT_EQ(ownStatAfter.st_ino, ownStatBefore.st_ino);
        EXPECT_EQ(ownStatAfter.st_mtim.tv_sec, ownStatBefore.st_mtim.tv_sec);
        EXPECT_EQ(ownStatAfter.st_mtim.tv_nsec, ownStatBefore.st_mtim.tv_nsec);
        if (!c.link) {
          EXPECT_EQ(readWholeFile(path.string()), strangersText);
        }
        EXPECT_FALSE(fs::exists(nothingYet));
        for (const fs::path& looked : {shared, plain, own}) {
          const auto entries = std::distance(fs::directory_iterator(looked), fs::directory_iterator());
          const auto links =
              (looked == path.parent_path() ? 1 : 0) + (looked == shared && c.throughStrangersFolderLink);
          EXPECT_EQ(entries, looked == own ? 1 : links) << looked;
        }
      }
      for (const fs::path& made : {shared, plain, own}) fs::remove_all(made);
    }
  }
}

// What another process does to the path while a save looks at its links.
std::function<void()> changeOfThePath;
void changeThePath(const std::string&) {
  if (changeOfThePath) changeOfThePath();
}

// A link removed, pointed elsewhere, or a file replaced by a link, after the
// save followed the path's links and before it opened the path: the save
// writes neither the file the path led to before nor the one it leads to
// now, and makes no file anywhere (-5001), as no plain open at one moment
// writes where the save looked and the path since leads.
TEST_F(SaveWhereAPlainWriteGoes, ALinkOrFileChangedBetweenTheLookAndTheOpenLeadsNowhereElse) {
  const fs::path links = folder / "links";
  const fs::path own = folder / "own";
  const std::string ownText = "the saver's own text\r\n";
  const std::string secondText = "another file of the saver's\r\n";
  const std::string atThePath = "a file at the path\r\n";
  const auto removeAt = [](const fs::path& at) { return [at] { fs::remove(at); }; };
  const auto linkAt = [](const fs::path& at, const fs::path& to) {
    return [at, to] {
      fs::remove(at);
      fs::create_symlink(to, at);
    };
  };
  struct Case {
    const char* what;
    const char* name;
    // At the path before the save: a link to this name in the saver's
    // folder, or where empty a file of the saver's.
    const char* linkedName;
    std::function<void()> change;
    // The name in the saver's folder that the link at the path leads to
    // afterwards; null where nothing is at the path.
    const char* pathLeadsAfter;
    bool lut = false;
  };
  const fs::path path = links / "applet.mcf";
  const fs::path lutPath = links / "gray.lut";
  const std::vector<Case> cases = {
      {"a link to a file, removed", "applet.mcf", "own.txt", removeAt(path), nullptr},
      {"a link to no file yet, removed", "applet.mcf", "not yet.txt", removeAt(path), nullptr},
      {"a link to a file, pointed at another file", "applet.mcf", "own.txt", linkAt(path, own / "second.txt"),
       "second.txt"},
      {"a link to no file yet, pointed at another name", "applet.mcf", "not yet.txt",
       linkAt(path, own / "other name.txt"), "other name.txt"},
      {"a file, replaced by a link to a file", "applet.mcf", "", linkAt(path, own / "own.txt"), "own.txt"},
      {"a file, replaced by a link to no file yet", "applet.mcf", "", linkAt(path, own / "not yet.txt"), "not yet.txt"},
      // The open makes a new file, which ext4 gives the number the removed
      // one had.
      {"a file, removed", "applet.mcf", "", removeAt(path), nullptr},
      {"LUT file: a link to a file, removed", "gray.lut", "own.txt", removeAt(lutPath), nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::path& made : {links, own}) fs::create_directory(made);
    writeBytes((own / "own.txt").string(), ownText);
    writeBytes((own / "second.txt").string(), secondText);
    const fs::path at = links / c.name;
    if (*c.linkedName != '\0') {
      fs::create_symlink(own / c.linkedName, at);
    } else {
      writeBytes(at.string(), atThePath);
    }
    struct stat ownBefore {};
    ASSERT_EQ(stat((own / "own.txt").c_str(), &ownBefore), 0);

    changeOfThePath = c.change;
    velm::os::setLinkWalkPause(&changeThePath);
    std::int32_t result = 0;
    if (c.lut) {
      velm::LutFile file;
      result = velm::writeLut(file, at.string(), velm::LutData{{1, 2}, 3, 2, 0, 0}) == 0 && file.close() ? 0 : -5001;
    } else {
      TestApplet applet;
      applet.ports[0].width = 1024;
      result = velm::saveConfigFile(applet, at.c_str());
      EXPECT_EQ(applet.lastError, result);
    }
    velm::os::setLinkWalkPause(nullptr);
    changeOfThePath = nullptr;

    EXPECT_EQ(result, -5001);
    std::map<std::string, std::string> ownAfter;
    for (const auto& entry : fs::directory_iterator(own)) {
      ownAfter[entry.path().filename().string()] = readWholeFile(entry.path().string());
    }
    const std::map<std::string, std::string> bothFiles = {{"own.txt", ownText}, {"second.txt", secondText}};
    EXPECT_EQ(ownAfter, bothFiles) << "no file of the saver's written, and none made";
    struct stat ownNow {};
    EXPECT_EQ(stat((own / "own.txt").c_str(), &ownNow), 0);
    EXPECT_EQ(ownNow.st_ino, ownBefore.st_ino);
    EXPECT_EQ(ownNow.st_mtim.tv_nsec, ownBefore.st_mtim.tv_nsec);
    const auto entries = std::distance(fs::directory_iterator(links), fs::directory_iterator());
    if (c.pathLeadsAfter == nullptr) {
      EXPECT_EQ(entries, 0) << "no file made at the path";
    } else {
      EXPECT_EQ(entries, 1);
      EXPECT_TRUE(fs::is_symlink(at)) << "the link stays a link";
      if (fs::is_symlink(at)) {
        EXPECT_EQ(fs::read_symlink(at), own / c.pathLeadsAfter);
      }
    }
    for (const fs::path& made : {links, own}) fs::remove_all(made);
  }
}

// A folder link on the path that another process points elsewhere at one
// step of the save, and the error number the system gives at that step.
velm::os::FileCall stepOfTheChange = velm::os::FileCall::newFile;
std::function<void()> changeAtTheStep;
int failingStepError = 0;
int changeBeforeTheStep(velm::os::FileCall call, int) {
  if (call != stepOfTheChange) return 0;
  if (changeAtTheStep) std::exchange(changeAtTheStep, nullptr)();
  return failingStepError;
}
bool refuseSync(std::FILE*) { return false; }

// Every step after the open goes through the folder that holds the file the
// open reached (or, for a file yet to be made, the folder the links led to):
// the folder link pointed at the saver's other folder before the new file,
// the look at the name, the replace, the removal of the new file or the
// open in place moves none of them there. The save writes the one file the
// path led to, or nothing, and leaves no file of its own anywhere.
TEST_F(SaveWhereAPlainWriteGoes, AFolderLinkPointedElsewhereDuringTheSaveMovesNoStep) {
  using velm::os::FileCall;
  const fs::path links = folder / "links";
  const fs::path real = folder / "real";
  const fs::path own = folder / "own";
  const std::string earlier = "earlier text\r\n";
  const std::string ownText = "the saver's file in its other folder\r\n";
  const std::string savedStart = "[Kamerasektion]\r\n";
  struct Case {
    const char* what;
    bool fileThere;
    FileCall step;
    std::int32_t result;
    // A second name of the file beside it, so that it is written in place.
    bool secondName = false;
    // Its sync refused, so that the new file is removed again.
    bool syncRefused = false;
  };
  const std::vector<Case> cases = {
      {"file there, before the new file", true, FileCall::newFile, 0},
      {"file there, before the look at the name", true, FileCall::checkName, 0},
      {"file there, before the replace", true, FileCall::replace, 0},
      {"file there, before the removal of the new file", true, FileCall::removal, -5001, false, true},
      {"file there with a second name, before the open in place", true, FileCall::openInPlace, 0, true},
      {"no file yet, before the new file", false, FileCall::newFile, 0},
      {"no file yet, before the look at the name", false, FileCall::checkName, 0},
      {"no file yet, before the replace", false, FileCall::replace, 0},
      {"no file yet, before the removal of the new file", false, FileCall::removal, -5001, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::path& made : {links, real, own}) fs::create_directory(made);
    writeBytes((own / "x.mcf").string(), ownText);
    if (c.fileThere) writeBytes((real / "x.mcf").string(), earlier);
    if (c.secondName) fs::create_hard_link(real / "x.mcf", real / "second name");
    fs::create_directory_symlink(real, links / "d");
    fs::create_symlink("d/x.mcf", links / "t.mcf");
    struct stat ownBefore {};
    ASSERT_EQ(stat((own / "x.mcf").c_str(), &ownBefore), 0);

    stepOfTheChange = c.step;
    changeAtTheStep = [&] {
      fs::remove(links / "d");
      fs::create_directory_symlink(own, links / "d");
    };
    failingStepError = 0;
    velm::os::setFileCallFault(&changeBeforeTheStep);
    if (c.syncRefused) velm::setFileSyncFunction(&refuseSync);
    TestApplet applet;
    applet.ports[0].width = 1024;
    const std::int32_t result = velm::saveConfigFile(applet, (links / "t.mcf").c_str());
    velm::setFileSyncFunction(nullptr);
    velm::os::setFileCallFault(nullptr);
    EXPECT_FALSE(changeAtTheStep) << "the step was not taken";
    changeAtTheStep = nullptr;

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(readWholeFile((own / "x.mcf").string()), ownText);
    struct stat ownNow {};
    EXPECT_EQ(stat((own / "x.mcf").c_str(), &ownNow), 0);
    EXPECT_EQ(ownNow.st_ino, ownBefore.st_ino);
    EXPECT_EQ(ownNow.st_mtim.tv_nsec, ownBefore.st_mtim.tv_nsec);
    std::map<std::string, std::string> realAfter;
    for (const auto& entry : fs::directory_iterator(real)) {
      realAfter[entry.path().filename().string()] = readWholeFile(entry.path().string());
    }
    std::map<std::string, std::string> expected;
    if (c.result == 0) {
      const std::string saved = realAfter.count("x.mcf") != 0 ? realAfter["x.mcf"] : "";
      EXPECT_EQ(saved.substr(0, savedStart.size()), savedStart) << "the saved text is where the link led";
      expected["x.mcf"] = saved;
    } else if (c.fileThere) {
      expected["x.mcf"] = earlier;
    }
    if (c.secondName) expected["second name"] = expected["x.mcf"];
    EXPECT_EQ(realAfter, expected) << "no file of the save's own left beside the saved one";
    const auto entries = [](const fs::path& at) {
      return std::distance(fs::directory_iterator(at), fs::directory_iterator());
    };
    EXPECT_EQ(entries(own), 1) << "no file made in the folder the link points at now";
    EXPECT_EQ(entries(links), 2);
    for (const fs::path& made : {links, real, own}) fs::remove_all(made);
  }
}

// Where the path's links lead to no file yet, nothing is made there to ask
// the system where the path goes: a save that stops after that question
// leaves nothing at the name, and no file without permission bits.
TEST_F(SaveWhereAPlainWriteGoes, ALinkToNoFileYetLeavesNothingThereWhereACallAfterTheOpenFails) {
  const fs::path links = folder / "links";
  const fs::path own = folder / "own";
  for (const fs::path& made : {links, own}) fs::create_directory(made);
  fs::create_symlink(own / "not yet.mcf", links / "applet.mcf");
  stepOfTheChange = velm::os::FileCall::lookAgain;
  failingStepError = EIO;
  velm::os::setFileCallFault(&changeBeforeTheStep);
  TestApplet applet;
  applet.ports[0].width = 1024;
  const std::int32_t result = velm::saveConfigFile(applet, (links / "applet.mcf").c_str());
  velm::os::setFileCallFault(nullptr);
  failingStepError = 0;
  EXPECT_EQ(result, -5001);
  EXPECT_EQ(std::distance(fs::directory_iterator(own), fs::directory_iterator()), 0) << "no file left at the name";
  EXPECT_TRUE(fs::is_symlink(links / "applet.mcf"));
  EXPECT_EQ(std::distance(fs::directory_iterator(links), fs::directory_iterator()), 1);
}

// A file another process holds a lease on (as file servers do): the save
// waits, as a plain write does, until the holder, asked by the system, gives
// the lease up, and then saves.
TEST_F(SaveWhereAPlainWriteGoes, AFileUnderALeaseIsSavedOnceItsHolderGivesItUp) {
  const std::string path = pathOf("leased.mcf");
  const std::string savedStart = "[Kamerasektion]\r\n";
  writeBytes(path, "earlier text\r\n");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // The holder: a read lease, given up once the system asks for it (the
    // signal it sends is waited for, not delivered).
    sigset_t asked;
    sigemptyset(&asked);
    sigaddset(&asked, SIGIO);
    sigprocmask(SIG_BLOCK, &asked, nullptr);
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const char taken = file >= 0 && fcntl(file, F_SETLEASE, F_RDLCK) == 0 ? 'y' : 'n';
    if (write(ready[1], &taken, 1) != 1 || taken != 'y') _exit(2);
    const timespec longest{30, 0};
    const bool wasAsked = sigtimedwait(&asked, nullptr, &longest) == SIGIO;
    fcntl(file, F_SETLEASE, F_UNLCK);
    _exit(wasAsked ? 0 : 1);
  }
  close(ready[1]);
  char taken = 'n';
  const bool told = read(ready[0], &taken, 1) == 1;
  close(ready[0]);
  if (!told || taken != 'y') {
    int ignored = 0;
    waitpid(holder, &ignored, 0);
    GTEST_SKIP() << "no lease can be taken here (fs.leases-enable is 0, or the file system has none)";
  }
  TestApplet applet;
  applet.ports[0].width = 1024;
  const std::int32_t result = velm::saveConfigFile(applet, path.c_str());
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the holder was asked to give its lease up";
  EXPECT_EQ(readWholeFile(path).substr(0, savedStart.size()), savedStart);
  EXPECT_EQ(entriesInFolder(), 1u);
}

}  // namespace

#endif
