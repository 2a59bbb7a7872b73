/*
 * Tests the maker of temporary files. A pattern's run of six X's before a suffix of the given
 * length is filled from a shared counter plus the clock's tick count. A name already taken makes
 * the counter step by 7777 and try again, and the pattern is emptied when every try fails. The
 * fixture zeroes the counter and swaps in a fake clock before each test, and restores the real
 * clock after it, so each test can predict its names from the `fakeTicks` it sets.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <direct.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "ScratchSupport.h"
#include "framework/TempFile.h"
#include "framework/os/Platform.h"

namespace {

using velm::createCoefficientTempFile;
using velm::makeTempFile;
using velm::removeTempFile;
using velm::tempNameCounter;
using velm::testing::ScopedVariable;
using velm::testing::ScratchDirectory;
namespace fs = std::filesystem;

// Tick count the fake clock returns. Tests set it before a name is made.
std::uint32_t fakeTicks = 0;

class TempFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter keeps its value from call to call, as the second name in the collision test
    // shows. Zeroing it here makes each test's expected names independent of test order.
    tempNameCounter = 0;
    fakeTicks = 0;
    velm::os::setClockSource({.ticks = [] { return fakeTicks; }});
  }
  // Without this reset, later tests in the binary would still read `fakeTicks` as the clock.
  void TearDown() override { velm::os::resetClockSource(); }

  static std::string inScratch(const ScratchDirectory& scratch, const std::string& name) {
    return (scratch.path() / name).string();
  }
};

TEST_F(TempFile, MalformedPatternIsRefusedAndLeftAlone) {
  struct Case {
    std::string pattern;
    std::int32_t suffixLength;
  };
  // In each case, either the six characters just before the suffix are not all X, the pattern is
  // shorter than that, or the length is negative. For example, with 5, "coef-XXXXXX.tif" has only
  // five X's before "X.tif".
  const std::vector<Case> cases = {
      {"coef-XXXXX.tiff", 5}, {"coef-XXXXXX.tif", 5}, {"coef-XXXXXX.tiff", 4}, {"XXXXX", 0}, {"", 0},
      {"XXXXXX", 1},          {"XXXXXX", -1},         {"abXXXXXXsuf", -3},
  };
  for (const auto& testCase : cases) {
    std::string pattern = testCase.pattern;
    EXPECT_EQ(makeTempFile(pattern, testCase.suffixLength), -1) << testCase.pattern;
    EXPECT_EQ(pattern, testCase.pattern);
  }
  // A refused pattern never advances the counter, so it stays at the zero `SetUp` gave it.
  EXPECT_EQ(tempNameCounter.load(), 0u);
}

TEST_F(TempFile, NamesComeFromCounterAndTicksAndStepOnCollision) {
  ScratchDirectory scratch;
  std::ofstream(inScratch(scratch, "coef-faaaaa.tiff")) << "taken";

  // Tick count 5: "faaaaa" is taken, so the counter steps by 7777 to 7782.
  fakeTicks = 5;
  std::string pattern = inScratch(scratch, "coef-XXXXXX.tiff");
  const int first = makeTempFile(pattern, 5);
  ASSERT_GE(first, 0);
  velm::os::closeFile(first);
  EXPECT_EQ(pattern, inScratch(scratch, "coef-Gbcaaa.tiff"));
  EXPECT_EQ(tempNameCounter.load(), 7782u);
  // The file is created empty.
  EXPECT_EQ(fs::file_size(pattern), 0u);

  // The next call adds the then current tick count first: 7782 + 100.
  fakeTicks = 100;
  pattern = inScratch(scratch, "coef-XXXXXX.tiff");
  const int second = makeTempFile(pattern, 5);
  ASSERT_GE(second, 0);
  velm::os::closeFile(second);
  EXPECT_EQ(pattern, inScratch(scratch, "coef-idcaaa.tiff"));
  EXPECT_EQ(tempNameCounter.load(), 7882u);
}

TEST_F(TempFile, EveryTryFailingEmptiesThePattern) {
  ScratchDirectory scratch;
  std::string pattern = inScratch(scratch, "missing/coef-XXXXXX.tiff");
  // The folder does not exist, so no try can create the file. The pattern is emptied rather than
  // left holding the last name tried.
  EXPECT_EQ(makeTempFile(pattern, 5), -1);
  EXPECT_EQ(pattern, "");
  EXPECT_EQ(tempNameCounter.load(), 254'828'959u);  // 32767 steps of 7777
}

TEST_F(TempFile, CoefficientFileIsCreatedEmptyInTheTemporaryDirectoryAndRemoved) {
  ScratchDirectory scratch;
  // Points the temporary directory at the scratch folder for this test only. `ScopedVariable`
  // restores the earlier value.
  ScopedVariable temporary(velm::testing::temporaryDirectoryVariable, scratch.text());
  // Ticks of 61 lead to the name "coef-9aaaaa.tiff" checked below.
  fakeTicks = 61;

  const auto name = createCoefficientTempFile();
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(fs::path(*name), scratch.path() / "coef-9aaaaa.tiff");
  EXPECT_TRUE(fs::exists(*name));
  EXPECT_EQ(fs::file_size(*name), 0u);

  removeTempFile(*name);
  EXPECT_FALSE(fs::exists(*name));
}

// The temporary directory's name reaches the system as the bytes it is
// given: é is 0xE9 in the Windows ANSI code page 1252, and the file is made
// in the folder of exactly that name.
TEST_F(TempFile, CoefficientFileIsMadeInAFolderNamedWithAByteAbove127) {
  ScratchDirectory scratch;
#ifdef _WIN32
  wchar_t wide = 0;
  // Skip unless the active code page maps byte 0xE9 to é; otherwise the folder name would be
  // another character.
  if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "\xe9", 1, &wide, 1) != 1 || wide != L'\u00e9') {
    GTEST_SKIP() << "the ANSI code page " << GetACP() << " has no \u00e9 at 0xE9";
  }
  const std::string folder = scratch.text() + "\\temp-\xe9";
  ASSERT_EQ(_mkdir(folder.c_str()), 0);
  const std::string expected = folder + "\\coef-9aaaaa.tiff";
#else
  const std::string folder = scratch.text() + "/temp-\xe9";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string expected = folder + "/coef-9aaaaa.tiff";
#endif
  ScopedVariable temporary(velm::testing::temporaryDirectoryVariable, folder);
  fakeTicks = 61;

  const auto name = createCoefficientTempFile();
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(*name, expected);
  // The file is opened by the same bytes, and reading at once gives EOF, so it exists and is
  // empty.
  std::FILE* made = std::fopen(expected.c_str(), "rb");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(std::fgetc(made), EOF);
  std::fclose(made);

  removeTempFile(*name);
  EXPECT_EQ(std::fopen(expected.c_str(), "rb"), nullptr);
}

TEST_F(TempFile, TemporaryDirectoryOf243CharactersIsRefused) {
  ScratchDirectory scratch;
  // Directory texts end with a separator; 242 characters in all still fit.
  const std::size_t prefix = scratch.text().size() + 1;
  // `prefix` counts the scratch text and its separator, so `fits` is 241 characters and `tooLong`
  // 242. With the trailing separator the directory text is 242 and 243.
  const fs::path fits = scratch.path() / std::string(241 - prefix, 'd');
  const fs::path tooLong = scratch.path() / std::string(242 - prefix, 'd');
  fs::create_directory(fits);
  fs::create_directory(tooLong);
  ASSERT_EQ(fits.string().size() + 1, 242u);

  {
    ScopedVariable temporary(velm::testing::temporaryDirectoryVariable, fits.string());
    const auto name = createCoefficientTempFile();
    ASSERT_TRUE(name.has_value());
    // With ticks and counter both zero, the first name is "coef-aaaaaa.tiff".
    EXPECT_EQ(fs::path(*name), fits / "coef-aaaaaa.tiff");
  }
  {
    ScopedVariable temporary(velm::testing::temporaryDirectoryVariable, tooLong.string());
    EXPECT_FALSE(createCoefficientTempFile().has_value());
    // The directory is refused before any file is made, so the folder stays empty.
    EXPECT_TRUE(fs::is_empty(tooLong));
  }
}

}  // namespace
