// What Sablon publishes through its exports beyond the generic suites: an
// unknown design name, the event masks, and the register and
// design-parameter blocks.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/sablon/SablonSupport.h"
#include "velm/ParameterNode.h"

namespace velm::test {
namespace {

using SablonTables = SablonTest;

// A name the image does not know keeps velmsdk5's answer: the start-up still
// completes, and only the accesses through that name fail.
TEST_F(SablonTables, AnUnknownDesignNameLeavesTheStartUpWhole) {
  TemporaryDirectory directory;
  // The image is read from the Sablon.hap that lies next to the built library; the edited copy
  // goes only into the scratch directory, so the file beside the library stays as it is.
  std::string image = readWholeFile(std::filesystem::path(sablonPath).parent_path().string() + "/Sablon.hap");
  const std::string name = "Device1_Process0_LAG_Swap_Swap_Value";
  // Only the first occurrence is renamed; if the name were not in the image, find would give npos
  // and replace would throw std::out_of_range, failing the test.
  image.replace(image.find(name), name.size(), "Device1_Process0_LAG_Swop_Swop_Value");
  writeWholeFile(directory.path() + "/Sablon.hap", image);
  const std::string library = directory.path() + "/" + std::filesystem::path(sablonPath).filename().string();
  // The library is copied beside the edited image; copy_file would fail on an existing target,
  // which the fresh directory rules out.
  std::filesystem::copy_file(sablonPath, library);
  // Both guards last to the end of the test, so the session starts with the variable set to an
  // empty value and the scratch directory as working directory, the same setting startWithImage
  // uses for starting from an edited image.
  ScopedEnvironment force("__VELM_FORCE_EXTERNAL_HAP", "");
  ScopedWorkingDirectory here(directory.path());
  AppletSession session(library, 0);
  // A null object would mean the start-up failed; the renamed name must not cause that.
  ASSERT_NE(session.object(), nullptr);
  std::uint32_t swap = 0;
  // The same write of FG_SWAP_CHANNELS is expected to fail with 0 as the fourth argument and to
  // return FGE_OK with 1, so the failure stays with the one renamed name.
  EXPECT_NE(session.exports().setParameterWithType(session.handle(), id::FG_SWAP_CHANNELS, &swap, 0, PARAM_TYPE_UINT32),
            FGE_OK);
  EXPECT_EQ(session.exports().setParameterWithType(session.handle(), id::FG_SWAP_CHANNELS, &swap, 1, PARAM_TYPE_UINT32),
            FGE_OK);
}

// --- Events ---------------------------------------------------------------------

// 70 events: the aliases' runtime events at positions 0 to 31 (kinds as
// given), filler events up to 69; only positions 0 to 63 count.
std::string eventImage(std::int32_t overflowKind) {
  // Builds a text image: a header line, one event line per entry as index, name and kind, and a
  // closing end line whose middle number matches the 70 events; the images further down put their
  // register and parameter counts in the first and third places.
  std::string image = "VELMHAP 1\n";
  const char* aliases[] = {"Device1_Process0_Overflow_Overflow",
                           "Device1_Process1_Overflow_Overflow",
                           "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam0_FrameStart",
                           "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin0",
                           "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1OutputEvent",
                           "Device1_Process2_Trigger_Monitoring_FVAL_CamPort0TransferStart"};
  std::int32_t index = 0;
  for (const char* alias : aliases) {
    // Only the first alias takes the kind under test; every other event, the fillers included, is
    // of kind 1.
    const std::int32_t kind = index == 0 ? overflowKind : 1;
    image += "event " + std::to_string(index++) + " " + alias + " " + std::to_string(kind) + "\n";
  }
  // Fillers run from index 6 to 69, so Filler63 sits on the last bit a 64-bit mask can hold and
  // Filler64 on none.
  while (index < 70) {
    image += "event " + std::to_string(index) + " Filler" + std::to_string(index) + " 1\n";
    ++index;
  }
  return image + "end 0 70 0\n";
}

// Sets up a scratch directory like the first test and starts a session from it. The environment
// and working-directory guards end when this returns, but only after make_unique has built the
// session, so the start-up itself sees both.
std::unique_ptr<AppletSession> startWithImage(const TemporaryDirectory& directory, const std::string& image,
                                              const std::string& inspect = "") {
  writeWholeFile(directory.path() + "/Sablon.hap", image);
  // An empty inspect text writes no inspect.conf at all.
  if (!inspect.empty()) {
    writeWholeFile(directory.path() + "/inspect.conf", inspect);
  }
  const std::string library = directory.path() + "/" + std::filesystem::path(sablonPath).filename().string();
  std::filesystem::copy_file(sablonPath, library);
  ScopedEnvironment force("__VELM_FORCE_EXTERNAL_HAP", "");
  ScopedWorkingDirectory here(directory.path());
  return std::make_unique<AppletSession>(library, 1);
}

TEST_F(SablonTables, EachPortsStepNamesItsAliasesAfterThePass) {
  struct Case {
    std::int32_t overflowKind;
    const char* nameOfBit0;
  };
  // A port-0 alias on a kind-1 event reads back as the runtime name: port
  // 1's pass wrote it again.
  const Case cases[] = {{1, "Device1_Process0_Overflow_Overflow"}, {2, "FG_OVERFLOW_CAM0"}};
  // Each case starts afresh in its own directory, so nothing carries over between the two kinds.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.overflowKind);
    TemporaryDirectory directory;
    const auto session = startWithImage(directory, eventImage(c.overflowKind));
    ASSERT_NE(session->object(), nullptr);
    const AppletExports& call = session->exports();
    VelmAppletObject** handle = session->handle();
    // An event at index n has the mask 1 << n: index 0 gives 1, index 4 gives 16, and getEventName
    // takes that mask back.
    EXPECT_EQ(call.getEventMask(handle, "FG_OVERFLOW_CAM0"), 1u);
    EXPECT_STREQ(call.getEventName(handle, 1), c.nameOfBit0);
    EXPECT_EQ(call.getEventMask(handle, "FG_OVERFLOW_CAM1"), 2u);
    // Bits 1, 3 and 4 read back as the FG_ name, while bit 2 keeps its runtime name.
    EXPECT_STREQ(call.getEventName(handle, 2), "FG_OVERFLOW_CAM1");
    EXPECT_EQ(call.getEventMask(handle, "FG_START_OF_FRAME_CAM_PORT_0"), 4u);
    EXPECT_STREQ(call.getEventName(handle, 4), "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam0_FrameStart");
    EXPECT_EQ(call.getEventMask(handle, "FG_TRIGGER_INPUT0_RISING"), 8u);
    EXPECT_STREQ(call.getEventName(handle, 8), "FG_TRIGGER_INPUT0_RISING");
    EXPECT_EQ(call.getEventMask(handle, "FG_TRIGGER_OUTPUT_CAM1"), 16u);
    EXPECT_STREQ(call.getEventName(handle, 16), "FG_TRIGGER_OUTPUT_CAM1");
    // Not an alias of this applet.
    EXPECT_EQ(call.getEventMask(handle, "FG_START_OF_FRAME_CAM_PORT_A"), 0u);
    // An unknown name yields mask 0 and leaves FGE_BAD_ARGUMENT as the session's last error.
    EXPECT_EQ(session->lastError(), FGE_BAD_ARGUMENT);
    // Index 63 gives the top bit; index 64 is past the mask and yields 0, like an unknown name.
    EXPECT_EQ(call.getEventMask(handle, "Filler63"), std::uint64_t{1} << 63);
    EXPECT_EQ(call.getEventMask(handle, "Filler64"), 0u);
  }
}

// --- Direct register and design-parameter access ---------------------------------

TEST_F(SablonTables, RegistersFollowTheParametersAndDesignParametersThem) {
  // Register access is switched on by the environment and the design-parameter variable left
  // unset, so only inspect.conf turns design parameters on here.
  ScopedEnvironment dra("VELM_ENABLE_DRA", "Yes");
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  TemporaryDirectory directory;
  // Five registers of widths 1, 32, 33, 64 and 8 bits, one of them read-only, and three design
  // parameters in category Outer; inspect.conf switches B and A on and C off.
  const std::string image =
      "VELMHAP 1\n"
      "register Bit 0x10 1 rw\n"
      "register Word 0x14 32 rw\n"
      "register Wide 0x18 33 ro\n"
      "register Long 0x20 64 rw\n"
      "register Last 0x24 8 rw\n"
      "category Outer name=Device1_Outer\n"
      "param 17 B int32 category=Outer\n"
      "param 18 A uint32 category=Outer\n"
      "param 19 C uint32 category=Outer\n"
      "end 5 0 3\n";
  const auto session = startWithImage(directory, image, "[Sablon]\nB = TRUE\nA = yes\nC = no\n");
  ASSERT_NE(session->object(), nullptr);
  const AppletExports& call = session->exports();
  VelmAppletObject** handle = session->handle();
  // The 99 entries at indices 0 to 98 are followed by seven added ones: the five registers in
  // image order, then A and B sorted by name though B is declared first; C stays out.
  ASSERT_EQ(call.getNrOfParameter(handle), 106);
  const char* expected[] = {"DRA_Bit", "DRA_Word", "DRA_Wide", "DRA_Long", "DRA_Last", "DKELA_A", "DKELA_B"};
  for (std::int32_t index = 99; index < 106; ++index) {
    EXPECT_STREQ(call.getParameterName(handle, index), expected[index - 99]);
  }
  // A register's value goes to the board; no text of its own.
  EXPECT_EQ(call.getParameterIdByName(handle, "DRA_Word"), 1000020);
  // The description query takes the parameter name from the buffer; for a register it answers
  // FGE_BAD_ARGUMENT.
  char buffer[PARAM_DESCRIPTION_BUFFER_SIZE] = "DRA_Word";
  EXPECT_EQ(call.getParameterWithType(handle, PARAM_ID_DESCRIPTION, buffer, 0, PARAM_TYPE_UINT32), FGE_BAD_ARGUMENT);

  struct Register {
    std::int32_t type;
    std::uint64_t max;
    std::int32_t access;
  };
  // Widths up to 32 bits are unsigned with max 2^width - 1, for example 8 bits gives 255; wider
  // ones are int64, the 33-bit one with max 2^33 - 1 = 8589934591 and the 64-bit one held at
  // INT64_MAX. The read-only register has access 1, the others 7.
  const Register registers[] = {{PARAM_NODE_UINT, 1, 7},
                                {PARAM_NODE_UINT, 4294967295u, 7},
                                {PARAM_NODE_INT64, 8589934591u, 1},
                                {PARAM_NODE_INT64, 9223372036854775807u, 7},
                                {PARAM_NODE_UINT, 255, 7}};
  // Both ports get the same tree, checked port by port.
  for (std::int32_t port = 0; port < 2; ++port) {
    SCOPED_TRACE(port);
    const ParameterNode* root = call.getParameterInfo(handle, port);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->displayName, "Direct Kel Access");
    // Both design parameters of one category: one copy of it, in name order.
    ASSERT_EQ(root->category.childCount, 1);
    const ParameterNode* outer = root->category.children[0];
    ASSERT_EQ(outer->category.childCount, 2);
    EXPECT_STREQ(outer->category.children[0]->name, "DKELA_A");
    EXPECT_STREQ(outer->category.children[1]->name, "DKELA_B");
    // The register block follows the design-parameter block as the root's next node.
    const ParameterNode* block = root->next;
    EXPECT_STREQ(block->displayName, "Direct Register Access");
    ASSERT_EQ(block->category.childCount, 5);
    for (int i = 0; i < 5; ++i) {
      const ParameterNode* node = block->category.children[i];
      EXPECT_EQ(node->type, registers[i].type) << i;
      EXPECT_EQ(node->access, registers[i].access) << i;
      // The max sits in the range member that matches the node's type, so it is read from
      // uintRange or int64Range accordingly.
      const std::uint64_t max =
          node->type == PARAM_NODE_UINT ? node->uintRange.max : static_cast<std::uint64_t>(node->int64Range.max);
      EXPECT_EQ(max, registers[i].max) << i;
    }
  }
}

// The environment switches every design parameter of the SDK's tree on,
// also one inspect.conf switched off; " yes" is not a yes.
TEST_F(SablonTables, TheEnvironmentSwitchesDesignParametersOnOnlyWithAWholeWord) {
  struct Case {
    const char* value;
    std::int32_t count;
  };
  // With inspect.conf switching A and B on, the count is 101 even without the variable; the whole
  // word Yes also brings in C for 102, while the padded value brings in nothing more.
  const Case cases[] = {{"Yes", 102}, {" yes", 101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
    ScopedEnvironment dkela("VELM_ENABLE_DKELA", c.value);
    TemporaryDirectory directory;
    const std::string image =
        "VELMHAP 1\n"
        "category Outer name=Device1_Outer\n"
        "param 17 B int32 category=Outer\n"
        "param 18 A uint32 category=Outer\n"
        "param 19 C uint32 category=Outer\n"
        "end 0 0 3\n";
    const auto session = startWithImage(directory, image, "[Sablon]\nB = TRUE\nA = yes\nC = no\n");
    ASSERT_NE(session->object(), nullptr);
    EXPECT_EQ(session->exports().getNrOfParameter(session->handle()), c.count);
    // DKELA_A stays first at index 99 in both cases.
    EXPECT_STREQ(session->exports().getParameterName(session->handle(), 99), "DKELA_A");
  }
}

}  // namespace
}  // namespace velm::test
