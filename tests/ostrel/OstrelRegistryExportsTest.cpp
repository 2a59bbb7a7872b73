// The Ostrel registry and events through the exports of the built library:
// names, ids and indices, register and design-parameter names, event masks.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {
namespace {

void writeFile(const std::string& path, const std::string& content) {
  // Binary mode writes content byte for byte. ASSERT_NE records a fatal failure and returns from
  // this helper only.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fputs(content.c_str(), file);
  std::fclose(file);
}

// Ostrel started with its image taken from `image` (written as Ostrel.hap
// into a scratch directory) and, when given, an inspect.conf beside a copy of
// the library. Defaults are skipped: the test images carry no design.
class OstrelWithImage {
 public:
  // The image is written before the session starts. With inspect.conf, a copy of the library is
  // loaded instead, so that the file sits beside the library actually in use.
  OstrelWithImage(const std::string& image, const std::optional<std::string>& inspectConf = std::nullopt)
      : force("__VELM_FORCE_EXTERNAL_HAP", "") {
    writeFile(directory.path() + "/Ostrel.hap", image);
    std::string library = OSTREL_PATH;
    if (inspectConf) {
      library = directory.path() + "/" + std::filesystem::path(OSTREL_PATH).filename().string();
      std::filesystem::copy_file(OSTREL_PATH, library);
      writeFile(directory.path() + "/inspect.conf", *inspectConf);
    }
    // The working directory is the scratch directory only while the session is constructed.
    ScopedWorkingDirectory here(directory.path());
    session = std::make_unique<AppletSession>(library, 1);
  }

  AppletSession& operator*() { return *session; }
  AppletSession* operator->() { return session.get(); }

 private:
  // directory and force are declared before session, so the session is destroyed first, while its
  // files and environment are still in place.
  TemporaryDirectory directory;
  ScopedEnvironment force;
  std::unique_ptr<AppletSession> session;
};

// Collects names from index first up to the count. A null name becomes "(null)", so it still shows
// in the comparison.
std::vector<std::string> namesFrom(AppletSession& session, std::int32_t first) {
  std::vector<std::string> names;
  const std::int32_t count = session.exports().getNrOfParameter(session.handle());
  for (std::int32_t index = first; index < count; ++index) {
    const char* name = session.exports().getParameterName(session.handle(), index);
    names.push_back(name != nullptr ? name : "(null)");
  }
  return names;
}

class OstrelRegistryExports : public ::testing::Test {
 protected:
  // Resets before and after each test, so logs and injected failures do not carry over between
  // tests.
  OstrelRegistryExports() { velmsim_reset(); }
  ~OstrelRegistryExports() override { velmsim_reset(); }
};

// Beyond at 1000000 and LastBelow at 999999 sit on either side of the register id range checked
// below, and CamGenEnable0 appears twice.
constexpr const char* registersImage =
    "VELMHAP 1\n"
    "register CamGenEnable0 0x2000 32 rw\n"
    "register Status 0x104 33 ro\n"
    "register Beyond 1000000 32 rw\n"
    "register CamGenEnable0 0x2004 32 rw\n"
    "register LastBelow 999999 32 rw\n"
    "param 17 Gain int32\n"
    "param 18 Zeta uint32\n"
    "param 19 Quiet int32\n"
    "end 5 0 3\n";

TEST_F(OstrelRegistryExports, RegistersThenDesignParametersFollowTheFgNames) {
  // DRA is on with "Yes", and DKELA is unset, so only inspect.conf selects design parameters here.
  ScopedEnvironment dra("VELM_ENABLE_DRA", "Yes");
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  // Only Zeta = yes and Gain = TRUE turn parameters on. Unknown names no parameter, Quiet =
  // enabled is not taken, and Quiet = yes in the lowercase [ostrel] section does not count.
  OstrelWithImage ostrel(registersImage,
                         "# design parameters of this library\n"
                         "[Ostrel]\nZeta = yes\nGain = TRUE\nUnknown = 1\nQuiet = enabled\n"
                         "[ostrel]\nQuiet = yes\n");
  ASSERT_NE(ostrel->object(), nullptr);
  const AppletExports& call = ostrel->exports();
  VelmAppletObject** handle = ostrel->handle();

  // A register whose id would leave the register range is left out; one name
  // twice stands twice and names the first register's address (velmrun looks
  // names up from the front).
  EXPECT_EQ(namesFrom(*ostrel, 93), (std::vector<std::string>{"DRA_CamGenEnable0", "DRA_Status", "DRA_CamGenEnable0",
                                                              "DRA_LastBelow", "DKELA_Gain", "DKELA_Zeta"}));
  // A register's id is 1000000 plus its address: Status at 0x104 = 260 gives 1000260,
  // CamGenEnable0 at 0x2000 = 8192 gives 1008192, and LastBelow gives 1999999. Beyond would need
  // 2000000 and has no id.
  EXPECT_EQ(call.getParameterIdByName(handle, "DRA_Status"), 1000260);
  EXPECT_EQ(call.getParameterIdByName(handle, "DRA_CamGenEnable0"), 1008192);
  EXPECT_EQ(call.getParameterIdByName(handle, "DRA_LastBelow"), 1999999);
  EXPECT_EQ(call.getParameterIdByName(handle, "DRA_Beyond"), FGE_BAD_ARGUMENT);
  EXPECT_EQ(call.getParameterId(handle, 94), 1000260);
  // Design parameters are counted and named, their ids only travel through the tree.
  EXPECT_STREQ(call.getParameterName(handle, 97), "DKELA_Gain");
  EXPECT_EQ(call.getParameterId(handle, 97), FGE_BAD_ARGUMENT);
  EXPECT_EQ(call.getParameterIdByName(handle, "DKELA_Gain"), FGE_BAD_ARGUMENT);
  // The 93 names before index 93, four registers and two design parameters make 99.
  EXPECT_EQ(call.getNrOfParameter(handle), 99);
}

TEST_F(OstrelRegistryExports, ARegisterAtAddressZeroIsReachedThroughItsId) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", "on");
  OstrelWithImage ostrel("VELMHAP 1\nregister Origin 0x0 32 rw\nregister Next 0x4 32 rw\nend 2 0 0\n");
  ASSERT_NE(ostrel->object(), nullptr);
  const AppletExports& exports = ostrel->exports();
  VelmAppletObject** handle = ostrel->handle();
  // Address 0 gives id 1000000, the bottom of the range.
  ASSERT_EQ(exports.getParameterIdByName(handle, "DRA_Origin"), 1000000);

  velmsim_clearLog();
  const std::uint32_t value = 0xCAFE;
  // A set becomes exactly one board register write, at the register's address and with the given
  // value.
  EXPECT_EQ(exports.setParameterWithType(handle, 1000000, &value, 0, PARAM_TYPE_UINT32), FGE_OK);
  ASSERT_EQ(callCount(), 1u);
  EXPECT_EQ(call(0).function, VELMSIM_FN_WRITE_BOARD_REGISTER);
  EXPECT_EQ(call(0).address, 0u);
  EXPECT_EQ(call(0).value, 0xCAFEu);

  velmsim_setRegisterValue(ostrel->board(), 0x0, 0x1234);
  std::uint32_t read = 0;
  EXPECT_EQ(exports.getParameterWithType(handle, 1000000, &read, 0, PARAM_TYPE_UINT32), FGE_OK);
  EXPECT_EQ(read, 0x1234u);
  EXPECT_EQ(ostrel->lastError(), FGE_OK);
}

TEST_F(OstrelRegistryExports, SdkTreeSwitchesOnEveryDesignParameterWhenAsked) {
  // DRA is unset, so the names from index 93 are design parameters only.
  ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
  // On, TRUE and 1 turn on every design parameter, even Quiet = no. " yes" with its leading space
  // and 0 do not, leaving inspect.conf to decide, where Zeta = On is on and Quiet = no is off.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"On", {"DKELA_Gain", "DKELA_Quiet", "DKELA_Zeta"}},
      {"TRUE", {"DKELA_Gain", "DKELA_Quiet", "DKELA_Zeta"}},
      {"1", {"DKELA_Gain", "DKELA_Quiet", "DKELA_Zeta"}},
      {" yes", {"DKELA_Zeta"}},
      {"0", {"DKELA_Zeta"}}};
  for (const auto& [value, names] : cases) {
    SCOPED_TRACE(value);
    ScopedEnvironment dkela("VELM_ENABLE_DKELA", value);
    OstrelWithImage ostrel(registersImage, "[Ostrel]\nZeta = On\nQuiet = no\n");
    ASSERT_NE(ostrel->object(), nullptr);
    EXPECT_EQ(namesFrom(*ostrel, 93), names);
  }
}

// An SDK without its own parameter tree: the switch finds nothing to walk and
// inspect.conf alone decides.
TEST(OstrelRegistryWithoutSdkTree, InspectConfAloneNamesDesignParameters) {
  if (!inChild("OstrelRegistryWithoutSdkTree.InspectConfAloneNamesDesignParameters")) {
    GTEST_SKIP() << "runs in a child process";
  }
  // The switch is on, yet only Zeta appears.
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", "on");
  OstrelWithImage ostrel(registersImage, "[Ostrel]\nZeta = On\nQuiet = no\n");
  ASSERT_NE(ostrel->object(), nullptr);
  EXPECT_EQ(namesFrom(*ostrel, 93), (std::vector<std::string>{"DKELA_Zeta"}));
}

TEST(OstrelRegistryWithoutSdkTree, RunsInItsOwnProcess) {
  if (!os::environmentVariable("VELM_TEST_CHILD").value_or("").empty()) {
    GTEST_SKIP() << "only in the parent process";
  }
  // The child gets VELM_TEST_SDK pointing at the SDK without parameter info.
  EXPECT_TRUE(runChild("OstrelRegistryWithoutSdkTree.InspectConfAloneNamesDesignParameters",
                       {{"VELM_TEST_SDK", VELMSDK5_NO_PARAMETER_INFO_PATH}}));
}

constexpr const char* eventsImage =
    "VELMHAP 1\n"
    "event 0 Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_Pin0 1\n"
    "event 1 Hidden 2\n"
    "event 2 Twice 1\n"
    "event 3 Device1_Process4_Trigger_Monitoring_FVALEvents_Cam0_FrameStart 5\n"
    "event 4 Plain 1\n"
    "event 5 Twice 1\n"
    "event 6 device1_process4_trigger_monitoring_fvalevents_cam1_framestart 1\n"
    "end 0 7 0\n";

TEST_F(OstrelRegistryExports, EventMasksWithKindsGapsAndRepeatedNames) {
  OstrelWithImage ostrel(eventsImage);
  ASSERT_NE(ostrel->object(), nullptr);
  const AppletExports& call = ostrel->exports();
  VelmAppletObject** handle = ostrel->handle();

  struct Mask {
    const char* name;
    std::uint64_t mask;
  };
  // A mask is 1 shifted left by the event id: id 3 gives 8, id 5 gives 32 and id 6 gives 64. Twice
  // by name gives its later id, 5, and the two FG_ names give the masks of ids 0 and 3.
  const Mask masks[] = {{"Device1_Process4_Trigger_TriggerInput_InputEvents_InputEvents_Pin0", 1},
                        {"FG_TRIGGER_INPUT0_RISING", 1},
                        {"Twice", 32},
                        {"FG_START_OF_FRAME_CAM_PORT_0", 8},
                        {"Plain", 16},
                        {"device1_process4_trigger_monitoring_fvalevents_cam1_framestart", 64}};
  for (const Mask& expected : masks) {
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(call.getEventMask(handle, expected.name), expected.mask);
    EXPECT_EQ(ostrel->lastError(), FGE_OK);
  }
  // Each of these gives 0 and FGE_BAD_ARGUMENT: Hidden, event 3 by its own name, a port-1 alias
  // that the lowercase event 6 does not get, an alias in lowercase, and the empty name.
  for (const char* unknown : {"Hidden", "Device1_Process4_Trigger_Monitoring_FVALEvents_Cam0_FrameStart",
                              "FG_START_OF_FRAME_CAM_PORT_1", "fg_trigger_input0_rising", ""}) {
    SCOPED_TRACE(unknown);
    EXPECT_EQ(call.getEventMask(handle, unknown), 0u);
    EXPECT_EQ(ostrel->lastError(), FGE_BAD_ARGUMENT);
  }

  struct Name {
    std::uint64_t mask;
    const char* name;
  };
  // Names by mask prefer the FG_ name where one exists, and both of Twice's ids, 2 and 5, name
  // Twice.
  const Name names[] = {
      {1, "FG_TRIGGER_INPUT0_RISING"}, {4, "Twice"}, {8, "FG_START_OF_FRAME_CAM_PORT_0"}, {16, "Plain"}, {32, "Twice"}};
  for (const Name& expected : names) {
    SCOPED_TRACE(expected.mask);
    EXPECT_STREQ(call.getEventName(handle, expected.mask), expected.name);
    EXPECT_EQ(ostrel->lastError(), FGE_OK);
  }
  // 0, 2 (Hidden's id 1), 3 (two bits) and 128 (no id 7) each give null with FGE_BAD_ARGUMENT.
  for (const std::uint64_t unknown : {std::uint64_t{0}, std::uint64_t{2}, std::uint64_t{3}, std::uint64_t{128}}) {
    SCOPED_TRACE(unknown);
    EXPECT_EQ(call.getEventName(handle, unknown), nullptr);
    EXPECT_EQ(ostrel->lastError(), FGE_BAD_ARGUMENT);
  }
}

}  // namespace
}  // namespace velm::test
