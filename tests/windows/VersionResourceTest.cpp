// The version resource of each applet DLL, as Windows reads it from the file:
// the project's version as file and product version, the applet's name.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace {

struct AppletDll {
  const char* file;
  const char* name;
};

// maybe_unused because only the Windows branch reads this table; file is passed to the version
// calls as it stands, and name is the text expected inside the resource.
[[maybe_unused]] constexpr AppletDll appletDlls[] = {
    {"Ostrel.dll", "Ostrel"}, {"Pellam.dll", "Pellam"}, {"Quiran.dll", "Quiran"},
    {"Rostev.dll", "Rostev"}, {"Umbrel.dll", "Umbrel"}, {"Varnot.dll", "Varnot"},
    {"Wendal.dll", "Wendal"}, {"Sablon.dll", "Sablon"}, {"Tirsk.dll", "Tirsk"},
};

#if defined(_WIN32)

// The file's version resource; empty when it has none.
std::vector<char> versionResource(const char* file) {
  // A size of zero means the file has no version resource or could not be read; that case and a
  // failed read both leave an empty vector, the one signal callers check.
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
  std::vector<char> data(size);
  if (size == 0 || !GetFileVersionInfoA(file, 0, size, data.data())) {
    data.clear();
  }
  return data;
}

// A text of the US English, Unicode block.
std::string versionText(std::vector<char>& data, const char* key) {
  void* value = nullptr;
  UINT length = 0;
  const std::string path = std::string("\\StringFileInfo\\040904B0\\") + key;
  // A missing key gives "(none)", so the comparison fails with a readable value instead of reading
  // a null pointer.
  if (!VerQueryValueA(data.data(), path.c_str(), &value, &length) || value == nullptr || length == 0) {
    return "(none)";
  }
  return std::string(static_cast<const char*>(value));
}

std::string dotted(DWORD high, DWORD low) {
  return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." + std::to_string(HIWORD(low)) + "." +
         std::to_string(LOWORD(low));
}

#endif

TEST(AppletDllVersion, EachAppletCarriesTheProjectVersionAndItsName) {
#if !defined(_WIN32)
  GTEST_SKIP() << "version resources belong to Windows DLLs";
#else
  const std::string version = VELM_PROJECT_VERSION;
  for (const AppletDll& dll : appletDlls) {
    SCOPED_TRACE(dll.file);
    std::vector<char> data = versionResource(dll.file);
    ASSERT_FALSE(data.empty()) << "no version resource";
    void* fixed = nullptr;
    UINT length = 0;
    // The root query path yields the fixed-size VS_FIXEDFILEINFO block, and the length check below
    // keeps the read inside it.
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", &fixed, &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(dotted(info->dwFileVersionMS, info->dwFileVersionLS), version + ".0");
    EXPECT_EQ(dotted(info->dwProductVersionMS, info->dwProductVersionLS), version + ".0");
    EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_DLL));
    EXPECT_EQ(versionText(data, "FileVersion"), version);
    EXPECT_EQ(versionText(data, "ProductVersion"), version);
    EXPECT_EQ(versionText(data, "InternalName"), dll.name);
    EXPECT_EQ(versionText(data, "OriginalFilename"), dll.file);
    EXPECT_EQ(versionText(data, "FileDescription"), std::string(dll.name) + " acquisition applet");
    EXPECT_EQ(versionText(data, "ProductName"), "Acquisition applets");
  }
#endif
}

}  // namespace
