// Export and import tables of the Windows DLLs, read from the loaded images:
// what the SDK and the board libraries see when they meet an applet.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace {

// Skip message for builds other than Windows; on Windows the skip branch is compiled out, hence
// maybe_unused.
[[maybe_unused]] constexpr const char* windowsOnly = "export ordinals and import tables belong to Windows DLLs";

// Splits the comma-separated list the build defines and drops empty pieces, so "A.dll,,B.dll,"
// gives two files; unused on other systems, where every test here skips first.
[[maybe_unused]] std::vector<std::string> appletLibraries() {
  std::vector<std::string> files;
  std::istringstream names(VELM_APPLET_LIBRARIES);
  for (std::string name; std::getline(names, name, ',');) {
    if (!name.empty()) {
      files.push_back(name);
    }
  }
  return files;
}

#if defined(_WIN32)

// Owns one LoadLibraryA handle for its lifetime; copying is deleted so FreeLibrary runs once. When
// the load fails, loaded() is false and at() and directory() must not be called, which each test
// guards with ASSERT_TRUE.
class LoadedDll {
 public:
  explicit LoadedDll(const std::string& file) : module(LoadLibraryA(file.c_str())) {}
  ~LoadedDll() {
    if (module != nullptr) {
      FreeLibrary(module);
    }
  }
  LoadedDll(const LoadedDll&) = delete;
  LoadedDll& operator=(const LoadedDll&) = delete;

  bool loaded() const { return module != nullptr; }
  HMODULE handle() const { return module; }

  // An RVA is an offset from the image base, and a loaded image has its sections at those offsets,
  // so adding the RVA to the module handle gives the address, e.g. base plus 0x1000.
  template <typename T>
  const T* at(std::uint32_t rva) const {
    return reinterpret_cast<const T*>(reinterpret_cast<const std::uint8_t*>(module) + rva);
  }

  // Follows e_lfanew from the DOS header to the NT headers and reads them in the 64-bit layout, so
  // the image must be a 64-bit one; a directory with a zero VirtualAddress is absent.
  const IMAGE_DATA_DIRECTORY& directory(int index) const {
    const auto* dos = at<IMAGE_DOS_HEADER>(0);
    const auto* nt = at<IMAGE_NT_HEADERS64>(static_cast<std::uint32_t>(dos->e_lfanew));
    return nt->OptionalHeader.DataDirectory[index];
  }

 private:
  HMODULE module;
};

// Ordinals count from ordinalBase, and functionCount counts address slots, named or not, so base 1
// with count 31 spans ordinals 1 to 31.
struct ExportTable {
  std::uint32_t ordinalBase = 0;
  std::uint32_t functionCount = 0;
  std::map<std::string, std::uint32_t> ordinalByName;
};

// Pairs the name array with the name-ordinal array entry by entry; each name-ordinal is an index
// from the base, so index 4 with base 1 gives ordinal 5. A DLL with no export directory gives an
// empty table.
ExportTable exportTable(const LoadedDll& dll) {
  ExportTable table;
  const auto& entry = dll.directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
  if (entry.VirtualAddress == 0) {
    return table;
  }
  const auto* exports = dll.at<IMAGE_EXPORT_DIRECTORY>(entry.VirtualAddress);
  table.ordinalBase = exports->Base;
  table.functionCount = exports->NumberOfFunctions;
  const auto* names = dll.at<std::uint32_t>(exports->AddressOfNames);
  const auto* indexes = dll.at<std::uint16_t>(exports->AddressOfNameOrdinals);
  for (std::uint32_t i = 0; i < exports->NumberOfNames; ++i) {
    table.ordinalByName[dll.at<char>(names[i])] = exports->Base + indexes[i];
  }
  return table;
}

// What one DLL takes from another: ordinals, and names for imports by name.
struct Imports {
  std::set<std::uint32_t> ordinals;
  std::set<std::string> names;
};

// Keyed by the imported DLL's name in lower case.
std::map<std::string, Imports> importTable(const LoadedDll& dll) {
  std::map<std::string, Imports> table;
  const auto& entry = dll.directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
  if (entry.VirtualAddress == 0) {
    return table;
  }
  // Descriptors run until one whose Name is zero, which ends the array; a library named by two
  // descriptors merges into one entry through table[library].
  for (const auto* descriptor = dll.at<IMAGE_IMPORT_DESCRIPTOR>(entry.VirtualAddress); descriptor->Name != 0;
       ++descriptor) {
    std::string library = dll.at<char>(descriptor->Name);
    // Lower-cased so VELMRUN.DLL and velmrun.dll land in one entry and the tests' lookups need no
    // case handling.
    for (char& c : library) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    Imports& imports = table[library];
    // The lookup table stays as linked; the address table is overwritten at load.
    for (const auto* thunk = dll.at<IMAGE_THUNK_DATA64>(descriptor->OriginalFirstThunk); thunk->u1.AddressOfData != 0;
         ++thunk) {
      // A thunk with its top bit set imports by ordinal, held in the low bits; otherwise it is the
      // RVA of a hint-and-name record.
      if (IMAGE_SNAP_BY_ORDINAL64(thunk->u1.Ordinal)) {
        imports.ordinals.insert(static_cast<std::uint32_t>(IMAGE_ORDINAL64(thunk->u1.Ordinal)));
      } else {
        imports.names.insert(dll.at<IMAGE_IMPORT_BY_NAME>(static_cast<std::uint32_t>(thunk->u1.AddressOfData))->Name);
      }
    }
  }
  return table;
}

#endif

TEST(AppletDllTables, ExportTheThirtyOneFunctionsAtOrdinalsOneToThirtyOne) {
#if !defined(_WIN32)
  GTEST_SKIP() << windowsOnly;
#else
  const std::map<std::string, std::uint32_t> expected = {
      {"Fg_AcquireEx", 1},
      {"Fg_AllocShading", 2},
      {"Fg_FreeGrabber", 3},
      {"Fg_FreeShading", 4},
      {"Fg_getAppletId", 5},
      {"Fg_getEventMask", 6},
      {"Fg_getEventName", 7},
      {"Fg_getLastErrorNumber", 8},
      {"Fg_getLastPicNumberBlockingEx", 9},
      {"Fg_getLastPicNumberEx", 10},
      {"Fg_getNrOfParameter", 11},
      {"Fg_getParameterId", 12},
      {"Fg_getParameterIdByName", 13},
      {"Fg_getParameterInfo", 14},
      {"Fg_getParameterInfoXML", 15},
      {"Fg_getParameterName", 16},
      {"Fg_getParameterWithType", 17},
      {"Fg_getStatusEx", 18},
      {"Fg_loadConfig", 19},
      {"Fg_saveConfig", 20},
      {"Fg_setParameterWithType", 21},
      {"Fg_stopAcquireEx", 22},
      {"Info", 23},
      {"Shad_FreeAccess", 24},
      {"Shad_GetAccess", 25},
      {"Shad_GetMaxLine", 26},
      {"Shad_SetFixedPatternNoiseLine", 27},
      {"Shad_SetMultValueLine", 28},
      {"Shad_SetSubValueLine", 29},
      {"Shad_WriteActLine", 30},
      {"Std_entry", 31},
  };
  // An empty list would let the loop below pass with nothing checked.
  ASSERT_FALSE(appletLibraries().empty());
  for (const std::string& file : appletLibraries()) {
    SCOPED_TRACE(file);
    LoadedDll dll(file);
    ASSERT_TRUE(dll.loaded());
    const ExportTable table = exportTable(dll);
    // Base 1, 31 slots and the 31 names at ordinals 1 to 31 together mean every slot is named and
    // no export lies outside the list.
    EXPECT_EQ(table.ordinalBase, 1u);
    EXPECT_EQ(table.functionCount, 31u);
    EXPECT_EQ(table.ordinalByName, expected);
    // The SDK may bind by either; both must reach the same function.
    for (const auto& [name, ordinal] : expected) {
      EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(dll.handle(), name.c_str())),
                reinterpret_cast<void*>(GetProcAddress(dll.handle(), MAKEINTRESOURCEA(ordinal))))
          << name;
    }
  }
#endif
}

TEST(AppletDllTables, ImportTheBoardLibrariesByOrdinalAndNeverLinkTheSdk) {
#if !defined(_WIN32)
  GTEST_SKIP() << windowsOnly;
#else
  // These are the ordinals BoardLibraryDllTables expects the two board libraries to export for
  // their roles.
  const std::set<std::uint32_t> runtimeOrdinals = {37, 38, 42, 43, 45, 46, 49, 143, 150};
  const std::set<std::uint32_t> registerOrdinals = {12, 13};
  ASSERT_FALSE(appletLibraries().empty());
  for (const std::string& file : appletLibraries()) {
    SCOPED_TRACE(file);
    LoadedDll dll(file);
    ASSERT_TRUE(dll.loaded());
    const auto imports = importTable(dll);
    ASSERT_EQ(imports.count("velmrun.dll"), 1u);
    ASSERT_EQ(imports.count("velm_hw.dll"), 1u);
    // No imports by name at all, so binding rests on the ordinals alone and the exported names
    // play no part in it.
    EXPECT_EQ(imports.at("velmrun.dll").names, std::set<std::string>{});
    EXPECT_EQ(imports.at("velm_hw.dll").names, std::set<std::string>{});
    // Every import is one of the roles' ordinals (an applet need not use all).
    EXPECT_FALSE(imports.at("velmrun.dll").ordinals.empty());
    for (const std::uint32_t ordinal : imports.at("velmrun.dll").ordinals) {
      EXPECT_EQ(runtimeOrdinals.count(ordinal), 1u) << ordinal;
    }
    EXPECT_FALSE(imports.at("velm_hw.dll").ordinals.empty());
    for (const std::uint32_t ordinal : imports.at("velm_hw.dll").ordinals) {
      EXPECT_EQ(registerOrdinals.count(ordinal), 1u) << ordinal;
    }
    // The applet loads the SDK by name at start-up; a link-time import would
    // load it before the applet could report it missing.
    EXPECT_EQ(imports.count("velmsdk5.dll"), 0u);
  }
#endif
}

TEST(BoardLibraryDllTables, ExportEveryRoleAtItsOrdinal) {
#if !defined(_WIN32)
  GTEST_SKIP() << windowsOnly;
#else
  const std::map<std::string, std::map<std::string, std::uint32_t> > expected = {
      {"velmrun.dll",
       {{"hapOpenFile", 37},
        {"hapClose", 38},
        {"hapGetRegisterCount", 42},
        {"hapGetRegisterName", 43},
        {"hapGetRegisterAddress", 45},
        {"hapGetRegisterWidth", 46},
        {"hapIsRegisterWritable", 49},
        {"hapOpenFromMemory", 143},
        {"hapGetEventDescriptor", 150}}},
      {"velm_hw.dll", {{"writeBoardRegister", 12}, {"readBoardRegister", 13}}},
  };
  for (const auto& [file, roles] : expected) {
    SCOPED_TRACE(file);
    // Loaded by bare name, so the board libraries must be found through the DLL search order of
    // the test's process.
    LoadedDll dll(file);
    ASSERT_TRUE(dll.loaded());
    const ExportTable table = exportTable(dll);
    for (const auto& [name, ordinal] : roles) {
      // Other exports are allowed; only each role's presence, its ordinal and a non-null address
      // at that ordinal are checked.
      ASSERT_EQ(table.ordinalByName.count(name), 1u) << name;
      EXPECT_EQ(table.ordinalByName.at(name), ordinal) << name;
      EXPECT_NE(GetProcAddress(dll.handle(), MAKEINTRESOURCEA(ordinal)), nullptr) << name;
    }
  }
#endif
}

}  // namespace
