#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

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

// The new file of a save: a name already taken (a link planted there too)
// is refused and says so, and what is at the name stays as it was.
TEST(Platform, NewFileStreamIsCreatedOnlyUnderAFreeName) {
  velm::testing::ScratchDirectory scratch;
  const std::string taken = (scratch.path() / "taken").string();
  {
    std::ofstream out(taken, std::ios::binary);
    out << "kept";
  }
  struct Case {
    std::string path;
    bool created;
    bool nameTaken;
  };
  std::vector<Case> cases = {
      {taken, false, true},
      {(scratch.path() / "missing" / "new").string(), false, false},
      {(scratch.path() / "new").string(), true, false},
  };
  std::error_code error;
  fs::create_symlink(taken, scratch.path() / "link", error);
  if (!error) cases.push_back({(scratch.path() / "link").string(), false, true});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    bool nameTaken = !c.nameTaken;
    std::FILE* file = velm::os::createNewFileStream(c.path, true, false, nameTaken);
    EXPECT_EQ(file != nullptr, c.created);
    EXPECT_EQ(nameTaken, c.nameTaken);
    if (file != nullptr) {
      EXPECT_GE(std::fputs("new", file), 0);
      EXPECT_EQ(std::fclose(file), 0);
    }
  }
  EXPECT_EQ(velm::test::readWholeFile(taken), "kept");
  EXPECT_EQ(velm::test::readWholeFile((scratch.path() / "new").string()), "new");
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
