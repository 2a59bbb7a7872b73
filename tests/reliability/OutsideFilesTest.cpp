// Ostrel handed, wherever it takes a file name, something that is no file
// of its kind: a pipe without a writer, an endless device, a folder, a file
// of 2 MiB in one line. Each request comes back with the code the operation
// gives for a file it cannot open (a pipe or device read would never end,
// so the request returning is the proof), nothing of the object changes, and
// the object answers another thread afterwards (the lock was given back).
// Saves go into regular files only; through a link they write its target.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include "framework/os/Platform.h"
#include "tests/reliability/ReliabilitySupport.h"
#include "tests/support/ParameterIds.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WholeFile.h"
#include "velm/errors.h"

namespace velm::test {
namespace {

namespace fs = std::filesystem;

using namespace id;
constexpr std::uint32_t lutTypeCustom = 0;
constexpr std::int32_t fgParameterCount = 93;

void writeFile(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// One thing that is no file of bounded size, made at `path`; false where this
// system cannot make it.
struct Hostile {
  const char* what;
  bool (*make)(const fs::path& path);
};

const Hostile hostiles[] = {
    {"pipe without a writer",
     [](const fs::path& path) {
#ifdef _WIN32
       (void)path;
       return false;
#else
       return mkfifo(path.c_str(), 0600) == 0;
#endif
     }},
    {"endless device",
     [](const fs::path& path) {
       std::error_code error;
       fs::create_symlink("/dev/zero", path, error);
       return !error && fs::exists("/dev/zero");
     }},
    {"folder", [](const fs::path& path) { return fs::create_directory(path); }},
    {"2 MiB in one line",
     [](const fs::path& path) {
       writeFile(path, std::string(2 * 1024 * 1024, '#'));
       return true;
     }},
};

std::uint32_t width(AppletSession& session, std::uint32_t dma) {
  std::uint32_t value = 0;
  EXPECT_EQ(session.exports().getParameterWithType(session.handle(), FG_WIDTH, &value, dma, PARAM_TYPE_UINT32), FGE_OK);
  return value;
}

// The object answers a get on a thread of its own.
void answersAnotherThread(AppletSession& session) {
  std::int32_t status = 1;
  std::uint32_t value = 0;
  std::thread other([&] {
    status = session.exports().getParameterWithType(session.handle(), FG_WIDTH, &value, 0, PARAM_TYPE_UINT32);
  });
  other.join();
  EXPECT_EQ(status, FGE_OK);
  EXPECT_EQ(value, 1024u);
}

std::string text(AppletSession& session, std::int32_t id) {
  std::vector<char> buffer(1024, 'x');
  EXPECT_EQ(session.exports().getParameterWithType(session.handle(), id, buffer.data(), 0, PARAM_TYPE_UINT32), FGE_OK);
  return buffer.data();
}

std::int32_t setText(AppletSession& session, std::int32_t id, const std::string& value) {
  return session.exports().setParameterWithType(session.handle(), id, value.c_str(), 0, PARAM_TYPE_UINT32);
}

std::vector<std::uint32_t> lutTable(AppletSession& session) {
  std::vector<std::uint32_t> values(256, 0xDEADBEEF);
  TableParameterValue range{
      .elementType = PARAM_TYPE_UINT32, .startIndex = 0, .count = 256, .padding12 = 0, .values = values.data()};
  EXPECT_EQ(session.exports().getParameterWithType(session.handle(), FG_LUT_VALUE, &range, 0, PARAM_TYPE_TABLE),
            FGE_OK);
  return values;
}

class OutsideFiles : public ::testing::Test {
 protected:
  OutsideFiles() { velmsim_reset(); }
  ~OutsideFiles() override { velmsim_reset(); }

  fs::path path(const std::string& name) const { return fs::path(directory.path()) / name; }

  TemporaryDirectory directory;
};

TEST_F(OutsideFiles, LoadsAndSavesRefuseWhatIsNoFileOfTheirKind) {
  AppletSession session(OSTREL_PATH, 0);
  ASSERT_EQ(session.startError(), FGE_OK);
  const AppletExports& exports = session.exports();
  const std::uint32_t custom = lutTypeCustom;
  ASSERT_EQ(exports.setParameterWithType(session.handle(), FG_LUT_TYPE, &custom, 0, PARAM_TYPE_UINT32), FGE_OK);
  const std::vector<std::uint32_t> table = lutTable(session);
  // The state saved, to name each thing as port A's custom LUT file.
  ASSERT_EQ(exports.saveConfig(session.handle(), path("state.mcf").string().c_str()), FGE_OK);
  const std::string state = readWholeFile(path("state.mcf").string());
  const std::string noName = "FG_LUT_CUSTOM_FILE='';";
  ASSERT_NE(state.find(noName), std::string::npos);
  const std::uint64_t residentBefore = os::residentMemoryBytes().value_or(0);

  for (const Hostile& hostile : hostiles) {
    SCOPED_TRACE(hostile.what);
    // ".mcf" in the name, as a configuration file's path must hold.
    const fs::path target = path(std::string(hostile.what) + ".mcf");
    if (!hostile.make(target)) continue;
    const fs::file_type kind = fs::symlink_status(target).type();
    const bool regularFile = kind == fs::file_type::regular;

    EXPECT_EQ(exports.loadConfig(session.handle(), target.string().c_str()), FGE_FILE_OPEN_FAILED);
    EXPECT_EQ(session.lastError(), FGE_CONFIG_REJECTED);
    answersAnotherThread(session);

    EXPECT_EQ(setText(session, FG_LUT_CUSTOM_FILE, target.string()), FGE_FILE_WRITE_FAILED);
    EXPECT_EQ(session.lastError(), FGE_FILE_WRITE_FAILED);
    EXPECT_EQ(text(session, FG_LUT_CUSTOM_FILE), "");
    EXPECT_EQ(lutTable(session), table);
    answersAnotherThread(session);

    // Named by a configuration file, it is refused as the set refuses it.
    std::string naming = state;
    naming.replace(naming.find(noName), noName.size(), "FG_LUT_CUSTOM_FILE='" + target.string() + "';");
    writeFile(path("naming.mcf"), naming);
    EXPECT_EQ(exports.loadConfig(session.handle(), path("naming.mcf").string().c_str()), FGE_FILE_WRITE_FAILED);
    EXPECT_EQ(session.lastError(), FGE_FILE_WRITE_FAILED);
    EXPECT_EQ(text(session, FG_LUT_CUSTOM_FILE), "");
    EXPECT_EQ(lutTable(session), table);
    answersAnotherThread(session);

    // A regular file, however large, is replaced by what is saved.
    EXPECT_EQ(setText(session, FG_LUT_SAVE_FILE, target.string()), regularFile ? FGE_OK : FGE_FILE_WRITE_FAILED);
    EXPECT_EQ(text(session, FG_LUT_SAVE_FILE), regularFile ? target.string() : "");
    if (regularFile) {
      EXPECT_EQ(readWholeFile(target.string()).substr(0, 20), "# Lut data file v1.1");
      ASSERT_EQ(setText(session, FG_LUT_SAVE_FILE, ""), FGE_OK);
    }
    answersAnotherThread(session);

    EXPECT_EQ(exports.saveConfig(session.handle(), target.string().c_str()),
              regularFile ? FGE_OK : FGE_FILE_WRITE_FAILED);
    if (regularFile) {
      EXPECT_EQ(readWholeFile(target.string()).substr(0, 15), "[Kamerasektion]");
    }
    answersAnotherThread(session);
    EXPECT_EQ(fs::symlink_status(target).type(), kind);
  }
  // Nothing read from an endless device stays behind either.
  if (const auto residentAfter = os::residentMemoryBytes(); residentAfter && residentBefore > 0) {
    EXPECT_LT(*residentAfter, residentBefore + 64 * 1024 * 1024);
  }
}

TEST_F(OutsideFiles, AnInspectConfThatIsNoFileIsTakenAsAbsent) {
  // One copy of the library serves every case: on Windows a started applet
  // stays loaded, so its file cannot be removed before the process ends.
  const fs::path folder = path("beside");
  fs::create_directory(folder);
  const fs::path library = folder / fs::path(OSTREL_PATH).filename();
  fs::copy_file(OSTREL_PATH, library);
  for (const Hostile& hostile : hostiles) {
    SCOPED_TRACE(hostile.what);
    if (!hostile.make(folder / "inspect.conf")) continue;
    {
      const ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
      const ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
      AppletSession session(library.string(), 0);
      ASSERT_EQ(session.startError(), FGE_OK);
      EXPECT_EQ(session.exports().getNrOfParameter(session.handle()), fgParameterCount);
      answersAnotherThread(session);
    }
    fs::remove_all(folder / "inspect.conf");
  }
}

// A start-up whose write fails, with VELM_LOG_FILE naming something that is
// no file to append to: the host still gets the object, its last error
// tells the failure, and nothing is written there. A regular file below the
// log's bound gets the lines at its end; one that holds the bound already is
// left as it is.
TEST_F(OutsideFiles, ALogThatIsNoFileToAppendToIsNotWritten) {
  const std::string line = "norvaneIV::Error >> Ostrel start-up write failed >> FG_TIMEOUT port 1 >> -4711;\n";
  const auto start = [](const fs::path& log) {
    const ScopedEnvironment variable("VELM_LOG_FILE", log.string());
    velmsim_reset();
    VelmsimFailure rule{};
    rule.function = VELMSIM_FN_SET_PARAMETER_WITH_TYPE;
    rule.name = "FG_TIMEOUT";
    rule.dma = 1;
    rule.match = VELMSIM_MATCH_DMA;
    rule.status = -4711;
    ASSERT_EQ(velmsim_failCall(&rule), 0);
    AppletSession session(OSTREL_PATH, 0);
    ASSERT_EQ(session.startError(), FGE_OK);
    EXPECT_EQ(session.lastError(), -4711);
    answersAnotherThread(session);
  };
  for (const Hostile& hostile : hostiles) {
    SCOPED_TRACE(hostile.what);
    const fs::path target = path(std::string(hostile.what) + ".log");
    if (!hostile.make(target)) continue;
    const fs::file_type kind = fs::symlink_status(target).type();
    start(target);
    EXPECT_EQ(fs::symlink_status(target).type(), kind);
    if (kind == fs::file_type::regular) {
      EXPECT_TRUE(readTextFile(target.string()).ends_with(line));
    }
  }
  const fs::path full = path("full.log");
  writeFile(full, std::string(4 * 1024 * 1024, '#'));
  start(full);
  EXPECT_EQ(fs::file_size(full), 4u * 1024 * 1024);
  const fs::path missing = path("made.log");
  start(missing);
  EXPECT_TRUE(readTextFile(missing.string()).ends_with(line));
}

TEST_F(OutsideFiles, SavesThroughADanglingLinkWriteItsTargetAndKeepTheLink) {
  std::error_code error;
  fs::create_symlink("made.mcf", path("link.mcf"), error);
  if (error) GTEST_SKIP() << "links cannot be made here: " << error.message();
  fs::create_symlink("made.lut", path("link.lut"));
  AppletSession session(OSTREL_PATH, 0);
  ASSERT_EQ(session.startError(), FGE_OK);

  EXPECT_EQ(session.exports().saveConfig(session.handle(), path("link.mcf").string().c_str()), FGE_OK);
  EXPECT_TRUE(fs::is_symlink(path("link.mcf")));
  EXPECT_EQ(readWholeFile(path("made.mcf").string()).substr(0, 17), "[Kamerasektion]\r\n");
  EXPECT_EQ(session.exports().loadConfig(session.handle(), path("link.mcf").string().c_str()), FGE_OK);

  EXPECT_EQ(setText(session, FG_LUT_SAVE_FILE, path("link.lut").string()), FGE_OK);
  EXPECT_TRUE(fs::is_symlink(path("link.lut")));
  EXPECT_EQ(readWholeFile(path("made.lut").string()).substr(0, 20), "# Lut data file v1.1");
  EXPECT_EQ(width(session, 0), 1024u);
}

#ifndef _WIN32
// A file system of 64 KiB and 64 inodes mounted on a new folder for the life
// of the object, for a case to fill up. Only root may mount one. The mount
// is seen by this process alone where it can have mounts of its own, so that
// it goes with the process however that ends.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(fs::path at) : at_(std::move(at)) {
    static const bool ownMounts =
        unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    (void)ownMounts;
    fs::create_directory(at_);
    mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,nr_inodes=64,mode=0755") == 0;
    error_ = mounted_ ? 0 : errno;
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  std::string whyNot() const { return std::strerror(error_); }

 private:
  fs::path at_;
  bool mounted_ = false;
  int error_ = 0;
};

enum class Exhausted { space, inodes };

// Takes what is left of the file system: every block with one file, or
// every inode with empty files.
void takeTheRest(const fs::path& folder, Exhausted what) {
  if (what == Exhausted::space) {
    const int file = open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(file, 0);
    const std::string block(4096, '\0');
    while (write(file, block.data(), block.size()) > 0) {
    }
    close(file);
    return;
  }
  for (int made = 0;; ++made) {
    const int file = open((folder / ("empty-" + std::to_string(made))).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (file < 0) break;
    close(file);
  }
}

// Saves of whole files by applets, each into a file of a full file system
// that the process may write: where the save cannot be made whole the
// earlier file keeps every byte and its length, and no file of the save's
// own stays behind. The saves run without root's rights, as hosts do.
TEST_F(OutsideFiles, SavesIntoAFullFileSystemNeverCutTheEarlierFile) {
  if (const std::string why = directory.moveWhereAnotherUserReaches(); !why.empty()) GTEST_SKIP() << why;
  struct Save {
    const char* what;
    const char* library;
    const char* fileName;
    std::int32_t (*save)(AppletSession& session, const std::string& path);
    const char* head;  // how the saved file begins
  };
  const Save saves[] = {
      {"Pellam configuration", PELLAM_PATH, "camera.mcf",
       [](AppletSession& session, const std::string& target) {
         return session.exports().saveConfig(session.handle(), target.c_str());
       },
       "[Kamerasektion]\r\n\r\nConfigFileVersion=2.0;\r\n"},
      {"Sablon LUT", SABLON_PATH, "colour.lut",
       [](AppletSession& session, const std::string& target) { return setText(session, FG_LUT_SAVE_FILE, target); },
       "# Lut data file v1.1\n\n[red]\n"},
      {"Tirsk LUT", TIRSK_PATH, "gray.lut",
       [](AppletSession& session, const std::string& target) { return setText(session, FG_LUT_SAVE_FILE, target); },
       "# Lut data file v1.1\n\n\n\n[gray]\n"},
  };
  struct State {
    const char* what;
    bool folderTakesNewFiles;
    Exhausted exhausted;
    std::size_t earlierBytes;  // of the byte 0x01, which no saved file holds
    std::int32_t result;
  };
  const State states[] = {
      {"read-only folder, no room left", false, Exhausted::space, 9, FGE_FILE_WRITE_FAILED},
      {"read-only folder, no room left, earlier file of 4 KiB", false, Exhausted::space, 4096, FGE_FILE_WRITE_FAILED},
      {"writable folder, no inode left", true, Exhausted::inodes, 9, FGE_FILE_WRITE_FAILED},
      {"writable folder, no room left", true, Exhausted::space, 9, FGE_FILE_WRITE_FAILED},
      // The new text fits in the blocks the earlier file holds.
      {"read-only folder, no room left, earlier file longer than the new one", false, Exhausted::space, 56 * 1024,
       FGE_OK},
  };
  int mounts = 0;
  for (const Save& save : saves) {
    SCOPED_TRACE(save.what);
    AppletSession session(save.library, 0);
    ASSERT_EQ(session.startError(), FGE_OK);
    for (const State& state : states) {
      SCOPED_TRACE(state.what);
      const fs::path mountPoint = path("small-" + std::to_string(mounts++));
      const SmallFileSystem small(mountPoint);
      if (!small.mounted()) GTEST_SKIP() << "no small file system can be mounted here: " << small.whyNot();
      const fs::path folder = mountPoint / "folder";
      const fs::path target = folder / save.fileName;
      const std::string earlier(state.earlierBytes, '\x01');
      fs::create_directory(folder);
      writeFile(target, earlier);
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
      fs::permissions(folder, state.folderTakesNewFiles
                                  ? fs::perms::all
                                  : fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
      takeTheRest(mountPoint, state.exhausted);

      const auto result = runUnprivileged([&] { return save.save(session, target.string()); });
      ASSERT_TRUE(result.has_value());
      EXPECT_EQ(*result, state.result);
      const std::string now = readWholeFile(target.string());
      if (state.result == FGE_OK) {
        EXPECT_EQ(now.substr(0, std::strlen(save.head)), save.head);
        EXPECT_EQ(now.find('\x01'), std::string::npos) << "nothing of the earlier file stays after the new text";
      } else {
        EXPECT_TRUE(now == earlier) << "the earlier file now holds " << now.size() << " bytes, beginning "
                                    << now.substr(0, 20);
      }
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
  }
}
#endif

}  // namespace
}  // namespace velm::test
