// Tirsk through its exports beyond the generic suites and what it shares
// with Sablon: a register after the parameters, a failed second buffer, the
// output format, the 12-bit gray curve and file, and files of the other
// applet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/applet/StartedAppletTest.h"
#include "tests/support/ParameterIds.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {
namespace {

// Each case starts the Tirsk library through StartedAppletTest; the three aliases below only group
// the cases by topic.
class TirskTest : public StartedAppletTest {
 protected:
  TirskTest() : StartedAppletTest(TIRSK_PATH) {}
};

using TirskTables = TirskTest;

TEST_F(TirskTables, ARegisterFollowsTheParameters) {
  // VELM_ENABLE_DRA set and VELM_ENABLE_DKELA unset, a written Tirsk.hap holding one register adds
  // one parameter after the others: 94 in all, the last at index 93 named DRA_Word.
  ScopedEnvironment dra("VELM_ENABLE_DRA", "Yes");
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  TemporaryDirectory directory;
  writeWholeFile(directory.path() + "/Tirsk.hap", "VELMHAP 1\nregister Word 0x14 32 rw\nend 1 0 0\n");
  const std::string library = directory.path() + "/" + std::filesystem::path(TIRSK_PATH).filename().string();
  // The copied library, the written Tirsk.hap and the session's working directory all share one
  // temporary directory.
  std::filesystem::copy_file(TIRSK_PATH, library);
  ScopedEnvironment force("__VELM_FORCE_EXTERNAL_HAP", "");
  ScopedWorkingDirectory here(directory.path());
  AppletSession session(library, 1);
  ASSERT_NE(session.object(), nullptr);
  EXPECT_EQ(session.exports().getNrOfParameter(session.handle()), 94);
  EXPECT_STREQ(session.exports().getParameterName(session.handle(), 93), "DRA_Word");
}

// --- Region, format ---------------------------------------------------------------

using TirskSettings = TirskTest;

// Keeps only the hardwareCalls() lines that begin with "set "; rfind with position 0 can match
// only at the start, so it is a prefix test.
std::vector<std::string> sets() {
  std::vector<std::string> lines;
  for (const std::string& line : hardwareCalls()) {
    if (line.rfind("set ", 0) == 0) {
      lines.push_back(line);
    }
  }
  return lines;
}

// The second buffer's refusal puts the first back and keeps the old width.
TEST_F(TirskSettings, AFailedSecondBufferPutsTheFirstBack) {
  StartedApplet& tirsk = start();
  // Only the second buffer's XLength write fails, once, so the first buffer's write has already
  // gone through when the set of 512 fails.
  failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, "Device1_Process0_Buffer_0_DRAM_A_1_XLength");
  EXPECT_EQ(tirsk.set(id::FG_WIDTH, 512, 0), injectedStatus);
  // The width and the first buffer's design value both still read 1024, so the first buffer's
  // write was undone after the second was refused.
  EXPECT_EQ(tirsk.get(id::FG_WIDTH, 0), 1024u);
  EXPECT_EQ(tirsk.designValue("Device1_Process0_Buffer_0_DRAM_A_0_XLength", 0), 1024u);
}

TEST_F(TirskSettings, FormatAndAlignmentSwitchTheDesign) {
  StartedApplet& tirsk = start();
  // By default port 0's format is 3 and port 1's pixel depth is 12.
  EXPECT_EQ(tirsk.get(id::FG_FORMAT, 0), 3u);
  EXPECT_EQ(tirsk.get(id::FG_PIXELDEPTH, 1), 12u);
  EXPECT_EQ(tirsk.set(id::FG_FORMAT, 1, 0), FGE_OK);
  EXPECT_EQ(tirsk.set(id::FG_FORMAT, 3, 1), FGE_OK);
  // Value 2 is not one of Tirsk's gray format values (3 and 1), so it is out of range.
  EXPECT_EQ(tirsk.set(id::FG_FORMAT, 2, 1), FGE_OUT_OF_RANGE);
  EXPECT_EQ(tirsk.set(id::FG_BITALIGNMENT, 0, 1), FGE_OK);
  // The refused set of 2 writes nothing; each accepted format set writes one SelectSource, 0 for
  // format 1 and 1 for format 3, and the alignment switch writes its own value.
  EXPECT_EQ(sets(), (std::vector<std::string>{"set Device1_Process0_OutputFormat_FG_FORMAT_SelectSource := 0 (DMA 0)",
                                              "set Device1_Process1_OutputFormat_FG_FORMAT_SelectSource := 1 (DMA 1)",
                                              "set Device1_Process1_OutputFormat_FG_BITALIGNMENT_Value := 0 (DMA 1)"}));
  EXPECT_EQ(tirsk.get(id::FG_FORMAT, 1), 3u);
  // Tirsk has no Bayer pattern, so the Bayer setting is refused.
  EXPECT_EQ(tirsk.set(id::FG_BAYERINIT, 2, 0), FGE_BAD_ARGUMENT);
}

// --- Lookup table ---------------------------------------------------------------------

// No colour table; gain 1 and gamma 1 write the identity, one whole table
// of 4096.
TEST_F(TirskSettings, TheGrayCurveTakesNoColourAndWritesTheIdentityWhole) {
  StartedApplet& tirsk = start();
  EXPECT_EQ(tirsk.set(id::FG_LUT_VALUE_RED, 0, 0), FGE_BAD_ARGUMENT);
  // Clearing the log here leaves only the writes of the type switch.
  velmsim_clearLog();
  ASSERT_EQ(tirsk.set(id::FG_LUT_TYPE, 3, 0), FGE_OK);
  const std::vector<VelmsimCall> writes = callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_STREQ(writes[0].name, "Device1_Process0_LookupTable_LookupTable_LUTcontent");
  EXPECT_EQ(writes[0].type, PARAM_TYPE_TABLE);
  ASSERT_EQ(writes[0].tableCount, 4096u);
  // Identity means each entry equals its index, sampled at both ends and the middle.
  for (const std::uint32_t i : {0u, 1u, 2048u, 4095u}) {
    EXPECT_EQ(writes[0].tableValues[i], i);
  }
}

// A gray file's values are 12-bit ones, up to 4095.
TEST_F(TirskSettings, AGrayFileTakesValuesUpTo4095) {
  TemporaryDirectory directory;
  // Each of the 256 rows maps i to 4095 - i, so the values go past 255 up to 4095.
  std::string text = "[gray]\nid=3;\nnrOfElements=256;\nformat=0;\nnumber=0;\n";
  for (int i = 0; i < 256; ++i) {
    text += std::to_string(i) + "," + std::to_string(4095 - i) + ";\n";
  }
  const std::string file = directory.path() + "/short.lut";
  writeWholeFile(file, text);
  StartedApplet& tirsk = start();
  ASSERT_EQ(tirsk.setText(id::FG_LUT_CUSTOM_FILE, file.c_str(), 0), FGE_OK);
  velmsim_clearLog();
  ASSERT_EQ(tirsk.set(id::FG_LUT_TYPE, 0, 0), FGE_OK);
  const std::vector<VelmsimCall> writes = callsOf(VELMSIM_FN_SET_PARAMETER_WITH_TYPE);
  ASSERT_EQ(writes.size(), 1u);
  // The 256-entry file still reaches the board as one whole table of 4096.
  ASSERT_EQ(writes[0].tableCount, 4096u);
  EXPECT_EQ(writes[0].tableValues[0], 4095u);
  // Entry 255 is 4095 - 255 = 3840.
  EXPECT_EQ(writes[0].tableValues[255], 3840u);
}

// --- Start-up and files -----------------------------------------------------------------

using TirskStartUp = TirskTest;

// Neither applet takes the other's file.
TEST_F(TirskStartUp, SablonsFilesAreNotTirsksNorTheReverse) {
  TemporaryDirectory directory;
  const std::string tirskFile = directory.path() + "/tirsk.mcf";
  const std::string sablonFile = directory.path() + "/sablon.mcf";
  {
    StartedApplet sablon(SABLON_PATH, 1);
    ASSERT_EQ(sablon.save(sablonFile), FGE_OK);
  }
  StartedApplet& tirsk = start();
  ASSERT_EQ(tirsk.save(tirskFile), FGE_OK);
  EXPECT_EQ(tirsk.load(sablonFile), FGE_CONFIG_REJECTED);
  applet.reset();
  StartedApplet sablon(SABLON_PATH, 1);
  EXPECT_EQ(sablon.load(tirskFile), FGE_CONFIG_REJECTED);
}

}  // namespace
}  // namespace velm::test
