// The Ostrel parameter trees as the SDK receives them from Fg_getParameterInfo
// of the built library: the plain trees, and the register and design-parameter
// blocks taken from velmrun and the SDK's own tree of a test image.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "tests/applet/AppletSessionSupport.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"

namespace velm::test {
namespace {

// Fetches child number index of a category node, recording a test failure when index is not below
// the category's childCount.
const ParameterNode* child(const ParameterNode* category, int index) {
  EXPECT_LT(index, category->category.childCount);
  return category->category.children[index];
}

// The nine root-level categories in the order the next chain yields them from the root,
// Miscellaneous first and Camera last.
const std::vector<std::string> ostrelCategories = {"Miscellaneous", "Camera Simulator", "Output Format", "Processing",
                                                   "Lookup Table",  "Noise Filter",     "Trigger",       "ROI",
                                                   "Camera"};

class OstrelTreeExports : public ::testing::Test {
 protected:
  // velmsim_reset runs on both construction and destruction, so each test starts and ends from the
  // same reset state.
  OstrelTreeExports() { velmsim_reset(); }
  ~OstrelTreeExports() override { velmsim_reset(); }
};

TEST_F(OstrelTreeExports, EveryPortHandsOutItsOwnTreeFromMiscellaneousToCamera) {
  // With both variables unset, the root chain is expected to hold only the applet's nine
  // categories, with no Direct Register Access or Direct Kel Access block in front.
  ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  AppletSession session(OSTREL_PATH, 0);
  ASSERT_NE(session.object(), nullptr);

  for (std::int32_t port = 0; port < 4; ++port) {
    SCOPED_TRACE(port);
    const ParameterNode* root = session.exports().getParameterInfo(session.handle(), port);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(rootChain(root), ostrelCategories);
    EXPECT_EQ(root->port, port);
    // Port 0 has no synchronized trigger mode.
    const ParameterNode* trigger = root->next->next->next->next->next->next;
    ASSERT_STREQ(trigger->displayName, "Trigger");
    // Child 8 of Trigger must be FG_AREATRIGGERMODE; it has three entries on port 0 and four on
    // ports 1 to 3.
    const ParameterNode* mode = child(trigger, 8);
    EXPECT_STREQ(mode->name, "FG_AREATRIGGERMODE");
    EXPECT_EQ(mode->enumeration.entryCount, port == 0 ? 3 : 4);
  }
  // Different root pointers for ports 0 and 1 show that each port gets a tree of its own.
  EXPECT_NE(session.exports().getParameterInfo(session.handle(), 0),
            session.exports().getParameterInfo(session.handle(), 1));
}

// Registers of 1, 32, 33 and 64 bits, one the registry leaves out, and design
// parameters two categories deep.
constexpr const char* blocksImage =
    "VELMHAP 1\n"
    "register Bit 0x10 1 rw\n"
    "register Word 0x14 32 ro\n"
    "register Wide 0x18 33 rw\n"
    "register Long 0x20 64 ro\n"
    "register Beyond 1000000 8 rw\n"
    "category Outer name=Device1_Outer\n"
    "param 17 Gain uint32 display=Gain%20value min=0 max=15 inc=1 unit= category=Outer/Inner\n"
    "param 18 Mode uint32 node=3 access=3 category=Outer/Inner\n"
    "entry 4 Off OFF\n"
    "entry 9 - -\n"
    "param 19 Offset int32 min=-8 max=8 inc=2 level=2 category=Outer\n"
    "param 20 Table table count=16 category=Outer\n"
    "end 5 0 4\n";

TEST_F(OstrelTreeExports, RegisterAndDesignParameterBlocksComeFirst) {
  TemporaryDirectory directory;
  // The image is written as Ostrel.hap in the temporary directory, which becomes the working
  // directory while the session is built.
  writeWholeFile(directory.path() + "/Ostrel.hap", blocksImage);
  // The three variables stay set for the whole test; they select the external image and turn on
  // both blocks.
  ScopedEnvironment force("__VELM_FORCE_EXTERNAL_HAP", "");
  ScopedEnvironment dra("VELM_ENABLE_DRA", "1");
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", "1");
  std::unique_ptr<AppletSession> session;
  {
    ScopedWorkingDirectory here(directory.path());
    session = std::make_unique<AppletSession>(OSTREL_PATH, 1);
  }
  ASSERT_NE(session->object(), nullptr);

  // Expected chain: Direct Kel Access, then Direct Register Access, then the applet's nine
  // categories.
  std::vector<std::string> chain = {"Direct Kel Access", "Direct Register Access"};
  chain.insert(chain.end(), ostrelCategories.begin(), ostrelCategories.end());
  const ParameterNode* outerOfPort0 = nullptr;
  for (std::int32_t port = 0; port < 4; ++port) {
    SCOPED_TRACE(port);
    const ParameterNode* kel = session->exports().getParameterInfo(session->handle(), port);
    ASSERT_NE(kel, nullptr);
    EXPECT_EQ(rootChain(kel), chain);

    struct Register {
      const char* name;
      const char* displayName;
      std::int32_t id;
      std::int32_t type;
      std::uint64_t max;
      std::int32_t access;
    };
    // Each id is 1000000 plus the register address, so Bit at 0x10 (16) gives 1000016. rw becomes
    // access 7 and ro becomes access 1. Widths up to 32 give UINT with max 2^width-1: 1 for Bit
    // and 0xFFFFFFFF for Word. Wider registers give INT64: 33 bits gives 2^33-1 = 8589934591, and
    // 64 bits stops at the signed maximum.
    const Register registers[] = {
        {"DRA_Bit", "Bit (1)", 1000016, PARAM_NODE_UINT, 1u, 7},
        {"DRA_Word", "Word (32)", 1000020, PARAM_NODE_UINT, 0xFFFFFFFFu, 1},
        {"DRA_Wide", "Wide (33)", 1000024, PARAM_NODE_INT64, 8589934591u, 7},
        {"DRA_Long", "Long (64)", 1000032, PARAM_NODE_INT64, 0x7FFFFFFFFFFFFFFFu, 1},
    };
    const ParameterNode* dra = kel->next;
    // Four children, not five: Beyond, at address 1000000, is in the image but gets no node.
    ASSERT_EQ(dra->category.childCount, 4);
    for (int i = 0; i < 4; ++i) {
      const Register& e = registers[i];
      const ParameterNode* node = child(dra, i);
      SCOPED_TRACE(e.name);
      EXPECT_STREQ(node->name, e.name);
      EXPECT_STREQ(node->displayName, e.displayName);
      EXPECT_EQ(node->id, e.id);
      EXPECT_EQ(node->type, e.type);
      EXPECT_EQ(node->access, e.access);
      // Register nodes sit at level 1, are exported and have a null unit, unlike the applet's own
      // parameters.
      EXPECT_EQ(node->level, 1);
      EXPECT_EQ(node->exported, 1);
      EXPECT_EQ(node->unit, nullptr);
      EXPECT_EQ(node->port, port);
      // UINT registers keep their limit in uintRange and INT64 ones in int64Range; the signed
      // maximum is widened to uint64 so one column of the table serves both.
      const std::uint64_t max =
          e.type == PARAM_NODE_UINT ? node->uintRange.max : static_cast<std::uint64_t>(node->int64Range.max);
      EXPECT_EQ(max, e.max);
    }

    // Outer holds the re-created Inner (Gain, Mode) and Offset; the table
    // parameter has no node.
    ASSERT_EQ(kel->category.childCount, 1);
    const ParameterNode* outer = child(kel, 0);
    EXPECT_STREQ(outer->displayName, "Outer");
    EXPECT_STREQ(outer->name, "Device1_Outer");
    EXPECT_EQ(outer->port, port);
    // Each port's Outer is a separate node. On port 0 outerOfPort0 is still null, so this check
    // only compares against port 0's node from port 1 on.
    EXPECT_NE(outer, outerOfPort0);
    if (port == 0) {
      outerOfPort0 = outer;
    }
    ASSERT_EQ(outer->category.childCount, 2);
    const ParameterNode* inner = child(outer, 0);
    EXPECT_STREQ(inner->displayName, "Inner");
    // Inner comes only from the category=Outer/Inner paths, so it has no name, while Outer takes
    // its name from the category line.
    EXPECT_EQ(inner->name, nullptr);
    EXPECT_EQ(inner->depth, 2);
    ASSERT_EQ(inner->category.childCount, 2);

    const ParameterNode* gain = child(inner, 0);
    EXPECT_STREQ(gain->name, "DKELA_Gain");
    EXPECT_STREQ(gain->displayName, "Gain value");
    // Design-parameter ids are 2000000 plus the image's number, so param 17 gives 2000017; the %20
    // in display= has become a space.
    EXPECT_EQ(gain->id, 2000017);
    EXPECT_EQ(gain->type, PARAM_NODE_UINT);
    EXPECT_EQ(gain->uintRange.max, 15u);
    // An empty unit= gives an empty but non-null unit. Offset, with no unit= at all, gets nullptr.
    ASSERT_NE(gain->unit, nullptr);
    EXPECT_STREQ(gain->unit, "");

    const ParameterNode* mode = child(inner, 1);
    EXPECT_STREQ(mode->name, "DKELA_Mode");
    EXPECT_EQ(mode->type, PARAM_NODE_ENUM);
    EXPECT_EQ(mode->access, 3);
    ASSERT_EQ(mode->enumeration.entryCount, 2);
    EXPECT_STREQ(mode->enumeration.entryNames[0], "Off");
    EXPECT_EQ(mode->enumeration.entryValues[0], 4);
    EXPECT_STREQ(mode->enumeration.entryTexts[0], "OFF");
    // The entry line "9 - -" keeps its value but leaves both name and text null.
    EXPECT_EQ(mode->enumeration.entryNames[1], nullptr);
    EXPECT_EQ(mode->enumeration.entryValues[1], 9);
    EXPECT_EQ(mode->enumeration.entryTexts[1], nullptr);

    const ParameterNode* offset = child(outer, 1);
    EXPECT_STREQ(offset->name, "DKELA_Offset");
    EXPECT_EQ(offset->type, PARAM_NODE_INT);
    EXPECT_EQ(offset->intRange.min, -8);
    EXPECT_EQ(offset->intRange.max, 8);
    EXPECT_EQ(offset->intRange.inc, 2);
    EXPECT_EQ(offset->level, 2);
    EXPECT_EQ(offset->unit, nullptr);
  }
}

}  // namespace
}  // namespace velm::test
