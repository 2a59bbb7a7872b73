// The Ostrel library as built: what it shows to the dynamic linker, and a
// start-up and shut-down through its exports.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "tests/support/ParameterIds.h"
#include "tests/support/WholeFile.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

#if defined(__linux__)
#include <elf.h>
#endif

namespace velm::test {
namespace {

#if defined(__linux__)
// The defined global and weak symbols of a library's dynamic symbol table.
std::set<std::string> exportedNames(const std::string& path) {
  // Reads the whole library into memory, and every ELF structure below is copied out of this
  // buffer by file offset.
  const std::string bytes = readWholeFile(path);
  // Copies one fixed-size record from a file offset. A record that would run past the end of the
  // file throws std::out_of_range, so a short library fails the test instead of being read beyond
  // the buffer.
  const auto at = [&](std::size_t offset, auto& record) {
    if (offset + sizeof record > bytes.size()) {
      throw std::out_of_range("truncated library");
    }
    std::memcpy(&record, bytes.data() + offset, sizeof record);
  };
  // The 64-bit ELF header gives the section table's offset, entry size and entry count. The walk
  // assumes the library is a 64-bit ELF file.
  Elf64_Ehdr header{};
  at(0, header);
  std::set<std::string> names;
  // Visits every section header in turn and reads each SHT_DYNSYM section it finds.
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr section{};
    at(header.e_shoff + i * header.e_shentsize, section);
    if (section.sh_type != SHT_DYNSYM) {
      continue;
    }
    Elf64_Shdr strings{};
    // The sh_link field of a dynamic symbol section is the index of its string table. That table's
    // header is found with the same offset-plus-stride step as the section itself.
    at(header.e_shoff + section.sh_link * header.e_shentsize, strings);
    // Steps through whole Elf64_Sym records only. A trailing partial record is left out by the
    // loop bound.
    for (std::size_t offset = 0; offset + sizeof(Elf64_Sym) <= section.sh_size; offset += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol{};
      at(section.sh_offset + offset, symbol);
      const unsigned binding = ELF64_ST_BIND(symbol.st_info);
      // Undefined symbols are what the library imports, and local symbols are not visible to the
      // dynamic linker. So only defined global and weak symbols are kept as exports.
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) {
        continue;
      }
      // st_name is an offset into the string table. The name runs from there to its terminating
      // NUL, and the set removes any duplicate names.
      names.insert(bytes.data() + strings.sh_offset + symbol.st_name);
    }
  }
  return names;
}

// The set comparison is exact and ignores order. Any extra exported symbol fails the test just as
// a missing one does.
TEST(OstrelLibrary, ExportsExactlyTheAppletInterface) {
  const std::set<std::string> expected = {"Fg_AcquireEx",
                                          "Fg_AllocShading",
                                          "Fg_FreeGrabber",
                                          "Fg_FreeShading",
                                          "Fg_getAppletId",
                                          "Fg_getEventMask",
                                          "Fg_getEventName",
                                          "Fg_getLastErrorNumber",
                                          "Fg_getLastPicNumberBlockingEx",
                                          "Fg_getLastPicNumberEx",
                                          "Fg_getNrOfParameter",
                                          "Fg_getParameterId",
                                          "Fg_getParameterIdByName",
                                          "Fg_getParameterInfo",
                                          "Fg_getParameterInfoXML",
                                          "Fg_getParameterName",
                                          "Fg_getParameterWithType",
                                          "Fg_getStatusEx",
                                          "Fg_loadConfig",
                                          "Fg_saveConfig",
                                          "Fg_setParameterWithType",
                                          "Fg_stopAcquireEx",
                                          "Info",
                                          "Shad_FreeAccess",
                                          "Shad_GetAccess",
                                          "Shad_GetMaxLine",
                                          "Shad_SetFixedPatternNoiseLine",
                                          "Shad_SetMultValueLine",
                                          "Shad_SetSubValueLine",
                                          "Shad_WriteActLine",
                                          "Std_entry"};
  EXPECT_EQ(exportedNames(OSTREL_PATH), expected);
}
#endif

TEST(OstrelLibrary, StartsPublishesItsParametersAndStops) {
  // Resets velmsim so the open image and handle counts checked below start at zero.
  velmsim_reset();
  // Loads the library and starts object 0 through its exports.
  AppletSession session(OSTREL_PATH, 0);
  ASSERT_NE(session.object(), nullptr);
  EXPECT_EQ(session.startError(), FGE_OK);
  VelmsimCall init{};
  // A return of 1 means velmsim recorded an initialisation and filled init with it. The library
  // must have named the Ostrel.hap image there.
  ASSERT_EQ(velmsim_lastInit(&init), 1);
  EXPECT_STREQ(init.name, "Ostrel.hap");
  // One started object opens exactly one image.
  EXPECT_EQ(velmsim_openImageCount(), 1);

  // The count is 93 when VELM_ENABLE_DRA is not set. The next test shows 125 when it is.
  EXPECT_EQ(session.exports().getNrOfParameter(session.handle()), 93);
  const std::int32_t value = 1024;
  // A round trip: 1024 written as INT32 must read back unchanged with the same type.
  EXPECT_EQ(session.exports().setParameterWithType(session.handle(), id::FG_WIDTH, &value, 0, PARAM_TYPE_INT32),
            FGE_OK);
  std::int32_t width = 0;
  EXPECT_EQ(session.exports().getParameterWithType(session.handle(), id::FG_WIDTH, &width, 0, PARAM_TYPE_INT32),
            FGE_OK);
  EXPECT_EQ(width, 1024);

  // Freeing the grabber must close the image and every SDK handle the start opened, so both counts
  // return to zero.
  EXPECT_EQ(session.exports().freeGrabber(session.handle()), FGE_OK);
  EXPECT_EQ(velmsim_openImageCount(), 0);
  EXPECT_EQ(velmsim_openSdkHandleCount(), 0);
  velmsim_reset();
}

TEST(OstrelLibrary, ObjectsOfTheLibraryKeepTheirOwnRegisterNames) {
  velmsim_reset();
  // The guard is held in an optional so it can be replaced in place. The variable is "on" only
  // while the first object starts.
  std::optional<ScopedEnvironment> dra(std::in_place, "VELM_ENABLE_DRA", "on");
  AppletSession withRegisters(OSTREL_PATH, 1);
  ASSERT_NE(withRegisters.object(), nullptr);
  // Re-emplacing the guard with std::nullopt gives the variable no value before the second object
  // starts.
  dra.emplace("VELM_ENABLE_DRA", std::nullopt);
  // The second session is held in an optional so the test can destroy it partway through with
  // reset().
  std::optional<AppletSession> without(std::in_place, OSTREL_PATH, 1);
  ASSERT_NE(without->object(), nullptr);

  // The first session's export table is used for both objects, and the handle passed decides which
  // object answers.
  const AppletExports& call = withRegisters.exports();
  // The rows, then the image's 32 registers.
  EXPECT_EQ(call.getNrOfParameter(withRegisters.handle()), 125);
  // Register names follow the 93 rows directly: 93 + 32 = 125, so indices 93 to 124 are registers.
  EXPECT_STREQ(call.getParameterName(withRegisters.handle(), 93), "DRA_CamGenEnable0");
  EXPECT_STREQ(call.getParameterName(withRegisters.handle(), 124), "DRA_CamGenRoll3");
  EXPECT_EQ(call.getParameterId(withRegisters.handle(), 124), 1008316);
  EXPECT_EQ(call.getParameterIdByName(withRegisters.handle(), "DRA_CamGenEnable0"), 1008192);

  EXPECT_EQ(call.getNrOfParameter(without->handle()), 93);
  // Without the switch, index 93 is one past the last row, and the name lookup returns a null
  // pointer.
  EXPECT_EQ(call.getParameterName(without->handle(), 93), nullptr);
  // An unknown name returns FGE_BAD_ARGUMENT in place of an id.
  EXPECT_EQ(call.getParameterIdByName(without->handle(), "DRA_CamGenEnable0"), FGE_BAD_ARGUMENT);
  // Index 92 is the last row, the same row in both objects.
  EXPECT_STREQ(call.getParameterName(without->handle(), 92), "FG_DIGIO_OUTPUT");
  EXPECT_EQ(call.getParameterIdByName(without->handle(), "FG_TIMEOUT"), 600);

  // The object that stays answers the rows' names as before.
  without.reset();
  // Row names, row ids and register names of the remaining object must all still answer after the
  // other object was destroyed.
  EXPECT_STREQ(call.getParameterName(withRegisters.handle(), 0), "FG_TIMEOUT");
  EXPECT_EQ(call.getParameterId(withRegisters.handle(), 92), 14020);
  EXPECT_EQ(call.getParameterIdByName(withRegisters.handle(), "FG_TRIGGERIN_DEBOUNCE"), 300204);
  EXPECT_EQ(call.getParameterIdByName(withRegisters.handle(), "DRA_CamGenRoll3"), 1008316);
  EXPECT_EQ(call.getNrOfParameter(withRegisters.handle()), 125);
}

}  // namespace
}  // namespace velm::test
