#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "ScratchSupport.h"
#include "framework/os/Platform.h"
#include "tests/support/WholeFile.h"

namespace {

using velm::testing::ScopedVariable;
namespace fs = std::filesystem;

TEST(Platform, EnvironmentVariableTellsUnsetFromEmpty) {
  const std::string name = "VELM_SERVICES_TEST_VARIABLE";
  {
    ScopedVariable variable(name, std::string(" On "));
    EXPECT_EQ(velm::os::environmentVariable(name), std::optional<std::string>(" On "));
  }
#ifndef _WIN32  // Windows cannot hold a variable set to the empty text.
  {
    ScopedVariable variable(name, std::string());
    EXPECT_EQ(velm::os::environmentVariable(name), std::optional<std::string>(""));
  }
#endif
  {
    ScopedVariable variable(name, std::nullopt);
    EXPECT_EQ(velm::os::environmentVariable(name), std::nullopt);
  }
}

void functionInThisExecutable() {}

TEST(Platform, ModulePathOfOwnCodeIsTheTestExecutable) {
  const auto path = velm::os::modulePathOf(reinterpret_cast<const void*>(&functionInThisExecutable));
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(fs::path(*path).is_absolute()) << *path;
#ifdef _WIN32
  EXPECT_EQ(fs::path(*path).filename(), "services_tests.exe");
#else
  EXPECT_EQ(fs::path(*path).filename(), "services_tests");
#endif
}

TEST(Platform, LibraryIsLoadedBoundAndLocatedByItsCode) {
#ifdef _WIN32
  const std::string library = "kernel32.dll";
  const char* function = "GetTickCount";
  const std::string fileName = "kernel32.dll";
#else
  const std::string library = "libm.so.6";
  const char* function = "cos";
  const std::string fileName = "libm.so.6";
#endif
  velm::os::LibraryHandle handle = velm::os::loadLibrary(library);
  ASSERT_NE(handle, nullptr);
  const auto address = velm::os::bindFunction(handle, function);
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(velm::os::bindFunction(handle, "velm_no_such_function"), nullptr);

  const auto path = velm::os::modulePathOf(reinterpret_cast<const void*>(address));
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(fs::path(*path).is_absolute()) << *path;
  // The file found is the library asked for, whatever links lead to it.
  EXPECT_TRUE(fs::equivalent(*path, fs::path(*path).parent_path() / fileName)) << *path;

  // Already resident: a second reference without loading.
  velm::os::LibraryHandle resident = velm::os::loadResidentLibrary(library);
  EXPECT_NE(resident, nullptr);
  EXPECT_TRUE(velm::os::freeLibrary(resident));
  EXPECT_TRUE(velm::os::freeLibrary(handle));

  EXPECT_EQ(velm::os::loadLibrary("velm-no-such-library.so"), nullptr);
  EXPECT_EQ(velm::os::loadResidentLibrary("velm-no-such-library.so"), nullptr);
  EXPECT_FALSE(velm::os::freeLibrary(nullptr));
}

#ifndef _WIN32
TEST(Platform, TemporaryDirectoryFollowsTmpdirAndEndsWithSeparator) {
  {
    ScopedVariable variable("TMPDIR", std::string("/var/velm-scratch"));
    EXPECT_EQ(velm::os::temporaryDirectory(), std::optional<std::string>("/var/velm-scratch/"));
  }
  {
    ScopedVariable variable("TMPDIR", std::string("/var/velm-scratch/"));
    EXPECT_EQ(velm::os::temporaryDirectory(), std::optional<std::string>("/var/velm-scratch/"));
  }
  {
    ScopedVariable variable("TMPDIR", std::nullopt);
    EXPECT_EQ(velm::os::temporaryDirectory(), std::optional<std::string>("/tmp/"));
  }
}
#endif

TEST(Platform, ExclusiveCreationRefusesAnExistingFile) {
  velm::testing::ScratchDirectory scratch;
  const std::string path = (scratch.path() / "exclusive").string();
  const int first = velm::os::createExclusiveFile(path);
  ASSERT_GE(first, 0);
  EXPECT_EQ(velm::os::createExclusiveFile(path), -1);
  velm::os::closeFile(first);
  EXPECT_TRUE(velm::os::removeFile(path));
  EXPECT_FALSE(velm::os::removeFile(path));
}

// The new file of a save, in the folder of the file saved: a name already
// taken (a link planted there too) is refused and says so, and what is at
// the name stays as it was; it is removed from that folder.
TEST(Platform, NewFileBesideTheTargetIsCreatedOnlyUnderAFreeName) {
  using velm::os::NewFileRefusal;
  velm::testing::ScratchDirectory scratch;
  const std::string taken = (scratch.path() / "taken").string();
  {
    std::ofstream out(taken, std::ios::binary);
    out << "kept";
  }
  velm::os::SaveTarget target;
  ASSERT_TRUE(velm::os::openSaveTarget((scratch.path() / "saved").string(), target));
  struct Case {
    std::string name;
    bool created;
    NewFileRefusal refusal;
  };
  std::vector<Case> cases = {
      {"taken", false, NewFileRefusal::nameTaken},
      {"missing/new", false, NewFileRefusal::otherReason},
      {"new", true, NewFileRefusal::none},
  };
#ifndef _WIN32
  // One byte past the longest name a folder entry holds.
  cases.push_back({std::string(256, 'n'), false, NewFileRefusal::nameTooLong});
#endif
  std::error_code error;
  fs::create_symlink(taken, scratch.path() / "link", error);
  if (!error) cases.push_back({"link", false, NewFileRefusal::nameTaken});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewFileRefusal refusal = NewFileRefusal::folderRefuses;
    std::FILE* file = velm::os::createFileBeside(target, c.name, true, false, refusal);
    EXPECT_EQ(file != nullptr, c.created);
    EXPECT_EQ(refusal, c.refusal);
    if (file != nullptr) {
      EXPECT_GE(std::fputs("new", file), 0);
      EXPECT_EQ(std::fclose(file), 0);
    }
  }
  EXPECT_EQ(velm::test::readWholeFile(taken), "kept");
  EXPECT_EQ(velm::test::readWholeFile((scratch.path() / "new").string()), "new");
  EXPECT_TRUE(velm::os::removeFileBeside(target, "new"));
  EXPECT_FALSE(velm::os::removeFileBeside(target, "new"));
  EXPECT_FALSE(fs::exists(scratch.path() / "new"));
}

// A file written over where it lies: opening it changes nothing, room for
// the new length is reserved before any byte is written (a file system that
// has no such reservation is written all the same), and the end is set only
// when asked; what is no regular file is never a target, and a file that
// took the target's name since is not opened.
TEST(Platform, AFileToRewriteIsOpenedUntouchedAndEndedWhereAsked) {
  velm::testing::ScratchDirectory scratch;
  const std::string path = (scratch.path() / "kept").string();
  struct Case {
    const char* what;
    std::string earlier;
    std::string written;
    std::uint64_t end;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"longer text", "earlier", "0123456789abcdef", 16, "0123456789abcdef"},
      {"shorter text", "earlier text of some length", "new", 3, "new"},
      {"text as long", "earlier", "EARLIER", 7, "EARLIER"},
      {"nothing written, the earlier length set again", "earlier", "", 7, "earlier"},
      {"empty text", "earlier", "", 0, ""},
  };
  const auto write = [](const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(path, c.earlier);
    velm::os::SaveTarget target;
    ASSERT_TRUE(velm::os::openSaveTarget(path, target));
    EXPECT_TRUE(target.exists());
    std::uint64_t earlierLength = 0;
    std::FILE* file = velm::os::openFileToRewrite(target, c.written.size(), earlierLength);
    EXPECT_EQ(velm::test::readWholeFile(path), c.earlier) << "opening changes nothing";
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(earlierLength, c.earlier.size());
    EXPECT_EQ(std::fwrite(c.written.data(), 1, c.written.size(), file), c.written.size());
    EXPECT_TRUE(velm::os::endRewrittenFile(file, c.end, c.written.size()));
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(velm::test::readWholeFile(path), c.after);
  }

  std::uint64_t earlierLength = 7;
  velm::os::SaveTarget target;
  ASSERT_TRUE(velm::os::openSaveTarget((scratch.path() / "missing").string(), target));
  EXPECT_FALSE(target.exists());
  EXPECT_EQ(velm::os::openFileToRewrite(target, 1, earlierLength), nullptr);
  EXPECT_FALSE(velm::os::openSaveTarget(scratch.text(), target)) << "a folder";
#ifndef _WIN32
  const std::string pipe = (scratch.path() / "pipe").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(velm::os::openSaveTarget(pipe, target)) << "a pipe, and it does not wait for a writer";
  // Another file, or a pipe, under the name since the target was found.
  const std::string other = (scratch.path() / "other").string();
  for (const std::string& taker : {other, pipe}) {
    SCOPED_TRACE(taker);
    write(path, "earlier");
    if (taker == other) write(other, "another file");
    ASSERT_TRUE(velm::os::openSaveTarget(path, target));
    fs::rename(taker, path);
    EXPECT_EQ(velm::os::openFileToRewrite(target, 1, earlierLength), nullptr);
    EXPECT_FALSE(velm::os::stillAtItsPath(target));
    if (taker == other) {
      EXPECT_EQ(velm::test::readWholeFile(path), "another file");
    }
    fs::remove(path);
    if (taker == pipe) {
      ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    }
  }
#endif
  EXPECT_EQ(earlierLength, 7u);
}

// Text as a stream of this system stores it: Windows' text mode stores CR LF
// for each line end.
TEST(Platform, StoredTextHasTheSystemsLineEndsInTextMode) {
  EXPECT_EQ(velm::os::storedText("a\nb\r\n\n", false), "a\nb\r\n\n");
#ifdef _WIN32
  EXPECT_EQ(velm::os::storedText("a\nb\r\n\n", true), "a\r\nb\r\r\n\r\n");
#else
  EXPECT_EQ(velm::os::storedText("a\nb\r\n\n", true), "a\nb\r\n\n");
#endif
}

// The resident size counts memory once it is touched: 64 MiB written show.
TEST(Platform, ResidentMemoryGrowsWithMemoryTouched) {
  const std::optional<std::uint64_t> before = velm::os::residentMemoryBytes();
  ASSERT_TRUE(before.has_value());
  std::vector<char> block(64 * 1024 * 1024, 1);
  const std::optional<std::uint64_t> after = velm::os::residentMemoryBytes();
  ASSERT_TRUE(after.has_value());
  EXPECT_GE(*after, *before + 48 * 1024 * 1024);
  EXPECT_EQ(block[block.size() / 2], 1);
}

}  // namespace
