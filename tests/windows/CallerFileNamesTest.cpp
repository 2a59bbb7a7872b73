// A file name is the caller's bytes, end to end, on every system. On Windows
// the bytes are text of the ANSI code page: a name holding é (0xE9 in code
// page 1252) names the file of exactly that name for a save, a load, a LUT
// save and a LUT load, never one whose name was re-encoded on the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <direct.h>
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

#include "tests/ostrel/ParameterValuesSupport.h"
#include "tests/support/ParameterIds.h"

namespace velm::test {
namespace {

using namespace id;

#if defined(_WIN32)
constexpr const char* separator = "\\";
#else
constexpr const char* separator = "/";
#endif

// The test's own look at the files goes through the C runtime's calls that
// take a name as bytes (the ANSI calls on Windows), as a host's would.
bool fileExists(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

bool makeFolder(const std::string& path) {
#if defined(_WIN32)
  return _mkdir(path.c_str()) == 0;
#else
  return mkdir(path.c_str(), 0755) == 0;
#endif
}

// The names in a folder, as the system's byte-name calls give them.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
#if defined(_WIN32)
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
#else
  if (DIR* directory = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(directory)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(directory);
  }
#endif
  std::sort(names.begin(), names.end());
  return names;
}

std::string text(StartedApplet& applet, std::int32_t id, std::int32_t port) {
  AppletSession& session = applet.started();
  std::vector<char> buffer(1024, 'x');
  EXPECT_EQ(session.exports().getParameterWithType(session.handle(), id, buffer.data(),
                                                   static_cast<std::uint32_t>(port), PARAM_TYPE_UINT32),
            FGE_OK);
  return buffer.data();
}

std::uint32_t lutEntry(StartedApplet& applet, std::uint32_t index, std::int32_t port) {
  AppletSession& session = applet.started();
  TableParameterEntry entry{.value = 0xDEADBEEF, .index = index};
  EXPECT_EQ(session.exports().getParameterWithType(session.handle(), FG_LUT_VALUE, &entry,
                                                   static_cast<std::uint32_t>(port), PARAM_TYPE_TABLE_ENTRY),
            FGE_OK);
  return entry.value;
}

class CallerFileNames : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(_WIN32)
    // 0xE9 must be a character of its own in the ANSI code page.
    wchar_t wide = 0;
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "\xe9", 1, &wide, 1) != 1 || wide != L'\u00e9') {
      GTEST_SKIP() << "the ANSI code page " << GetACP() << " has no \u00e9 at 0xE9";
    }
#endif
    velmsim_reset();
  }
  void TearDown() override { velmsim_reset(); }
};

// In a folder of a plain name and in one whose name holds é too.
TEST_F(CallerFileNames, SavesAndLoadsUseTheNameAsTheCallerGaveIt) {
  constexpr std::uint32_t lutTypeCustom = 0;
  TemporaryDirectory scratch;
  for (const char* folderName : {"plain", "caller-\xe9"}) {
    SCOPED_TRACE(folderName);
    const std::string folder = scratch.path() + separator + folderName;
    ASSERT_TRUE(makeFolder(folder));
    const std::string config = folder + separator + "relD-\xe9.mcf";
    const std::string lut = folder + separator + "gray-\xe9.lut";

    {
      OstrelObject saved;
      ASSERT_EQ(saved.set(FG_WIDTH, 2048, 0), FGE_OK);
      const TableParameterEntry entry{.value = 77, .index = 5};
      AppletSession& session = saved.started();
      ASSERT_EQ(
          session.exports().setParameterWithType(session.handle(), FG_LUT_VALUE, &entry, 0, PARAM_TYPE_TABLE_ENTRY),
          FGE_OK);
      EXPECT_EQ(saved.setText(FG_LUT_SAVE_FILE, lut.c_str(), 0), FGE_OK);
      ASSERT_EQ(saved.set(FG_LUT_TYPE, lutTypeCustom, 1), FGE_OK);
      EXPECT_EQ(saved.setText(FG_LUT_CUSTOM_FILE, lut.c_str(), 1), FGE_OK);
      EXPECT_EQ(text(saved, FG_LUT_CUSTOM_FILE, 1), lut);
      EXPECT_EQ(lutEntry(saved, 5, 1), 77u);
      EXPECT_EQ(saved.save(config), FGE_OK);
      EXPECT_EQ(saved.lastError(), FGE_OK);
    }
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"gray-\xe9.lut", "relD-\xe9.mcf"}));
    EXPECT_TRUE(fileExists(config));
    EXPECT_TRUE(fileExists(lut));
    // The same names re-encoded in UTF-8 name no file.
    EXPECT_FALSE(fileExists(folder + separator + "relD-\xc3\xa9.mcf"));
    EXPECT_FALSE(fileExists(folder + separator + "gray-\xc3\xa9.lut"));

    // The configuration names the LUT file in the caller's bytes; loading it
    // loads that file too.
    OstrelObject loaded;
    EXPECT_EQ(loaded.load(config), FGE_OK);
    EXPECT_EQ(loaded.lastError(), FGE_OK);
    EXPECT_EQ(loaded.get(FG_WIDTH, 0), 2048u);
    EXPECT_EQ(loaded.get(FG_LUT_TYPE, 1), lutTypeCustom);
    EXPECT_EQ(text(loaded, FG_LUT_CUSTOM_FILE, 1), lut);
    EXPECT_EQ(lutEntry(loaded, 5, 1), 77u);
    EXPECT_EQ(namesIn(folder).size(), 2u);
  }
}

}  // namespace
}  // namespace velm::test
