// Std_entry and Fg_FreeGrabber end to end through the stand-ins: what the
// SDK receives, whether the defaults run, the order of the layer's steps,
// and every failure leaving nothing behind.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/applet/AppletHarness.h"
#include "tests/applet/probe/ProbeKeys.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {
namespace {

using namespace velm::probe;

// The later build forwards the start flags unchanged; the earlier one maps them as the flags table
// below shows.
const std::string probeLater = PROBE_LATER_PATH;
const std::string probeEarlier = PROBE_EARLIER_PATH;
// The folder that holds the later build, used as the working directory when the image file must be
// found by its bare name.
const std::string probeDirectory = std::filesystem::path(PROBE_LATER_PATH).parent_path().string();

class StartUp : public ::testing::Test {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override { velmsim_reset(); }

  static std::uint64_t defaultsMark(const AppletSession& session) {
    // 0xFFFF matches neither expected reading, so a read that writes nothing cannot pass as 0 or
    // 1.
    std::uint64_t value = 0xFFFF;
    velmsim_registerValue(session.board(), probeDefaultsMarkAddress, &value);
    return value;
  }
  // The read's status is ignored, so a failed read shows up as -1 rather than as a plausible 0.
  static std::int32_t probeValue(AppletSession& session, std::uint32_t dma) {
    std::int32_t value = -1;
    session.exports().getParameterWithType(session.handle(), probeValueId, &value, dma, PARAM_TYPE_INT32);
    return value;
  }
  // Nothing of a failed start-up may stay: no object, image or SDK handle.
  static void expectNothingLeft(const AppletSession& session) {
    EXPECT_EQ(session.object(), nullptr);
    EXPECT_EQ(session.infoStatus(probeInfoLiveObjects), 0);
    EXPECT_EQ(velmsim_openImageCount(), 0);
    EXPECT_EQ(velmsim_openSdkHandleCount(), 0);
  }
};

// The library to start, the flags given to Std_entry, the flags the SDK's init must receive, and
// whether the defaults step runs.
struct FlagsCase {
  const char* library;
  std::uint32_t flags;
  std::uint32_t sdkFlags;
  bool defaults;
};

TEST_F(StartUp, FlagsReachTheSdkAndDecideTheDefaultsPerRevision) {
  // The later build forwards every value and runs the defaults when bit 0 is clear, so 0 and 2 run
  // them and 1 and 3 do not. The earlier build forwards 1 for any non-zero flags, so 2 and 6 both
  // arrive as 1 and run no defaults.
  const FlagsCase cases[] = {
      {PROBE_LATER_PATH, 0, 0, true},    {PROBE_LATER_PATH, 1, 1, false},   {PROBE_LATER_PATH, 2, 2, true},
      {PROBE_LATER_PATH, 3, 3, false},   {PROBE_EARLIER_PATH, 0, 0, true},  {PROBE_EARLIER_PATH, 1, 1, false},
      {PROBE_EARLIER_PATH, 2, 1, false}, {PROBE_EARLIER_PATH, 6, 1, false},
  };
  for (const FlagsCase& test : cases) {
    SCOPED_TRACE(std::string(test.library) + " flags " + std::to_string(test.flags));
    // The fixture resets only once per test, so each case resets here to make velmsim_lastInit and
    // the open counts report this case alone.
    velmsim_reset();
    AppletSession session(test.library, test.flags);
    ASSERT_NE(session.object(), nullptr);
    EXPECT_EQ(session.startError(), FGE_OK);

    VelmsimCall init{};
    // velmsim_lastInit returns 1 and fills init only when an init call was recorded.
    ASSERT_EQ(velmsim_lastInit(&init), 1);
    EXPECT_EQ(init.function, VELMSIM_FN_INIT_HANDLE_SLAVE_AWARE);
    EXPECT_EQ(init.flags, test.sdkFlags);
    EXPECT_EQ(init.device, session.board());
    EXPECT_NE(init.hap, nullptr);
    // The image name is the library's stem with ".hap" added, so /x/probe.so would be given as
    // probe.hap.
    const std::string hapName = std::filesystem::path(test.library).stem().string() + ".hap";
    EXPECT_STREQ(init.name, hapName.c_str());

    // The defaults step writes 1 to the mark; with no defaults the register reads 0.
    EXPECT_EQ(defaultsMark(session), test.defaults ? 1u : 0u);
    EXPECT_EQ(probeValue(session, 1), test.defaults ? probeDefaultValue : 0);
    // The journal lists the layer's steps in the order they ran; defaults comes last and appears
    // only when it ran.
    EXPECT_EQ(session.infoText(probeInfoJournal), test.defaults ? "construct;registry;resolve;tree;outputs;defaults;"
                                                                : "construct;registry;resolve;tree;outputs;");
  }
}

TEST_F(StartUp, FreeGrabberReleasesTheSdkHandleTheImageAndTheObject) {
  AppletSession session(probeLater, 0);
  ASSERT_NE(session.object(), nullptr);
  VelmsimCall init{};
  ASSERT_EQ(velmsim_lastInit(&init), 1);
  EXPECT_EQ(velmsim_openImageCount(), 1);
  EXPECT_EQ(velmsim_openSdkHandleCount(), 1);
  // The journal and the log are cleared so that the checks below see only what freeGrabber does.
  session.exports().info(probeInfoClearJournal, 0, 0, nullptr, nullptr);
  velmsim_clearLog();

  EXPECT_EQ(session.exports().freeGrabber(session.handle()), FGE_OK);
  EXPECT_EQ(session.object(), nullptr);
  // Exactly one SDK call is made, and its sdk value equals the one init returned, so the handle
  // that is freed is the one that was opened.
  ASSERT_EQ(callCount(), 1u);
  EXPECT_EQ(call(0).function, VELMSIM_FN_FREE_GRABBER);
  EXPECT_EQ(call(0).sdk, init.sdk);
  EXPECT_EQ(session.infoText(probeInfoJournal), "destroy;");
  EXPECT_EQ(session.infoStatus(probeInfoLiveObjects), 0);
  EXPECT_EQ(velmsim_openImageCount(), 0);
  EXPECT_EQ(velmsim_openSdkHandleCount(), 0);

  // The first free cleared the object the handle points at, so the second call returns
  // FGE_BAD_HANDLE without reaching the SDK, and the call count stays at one.
  EXPECT_EQ(session.exports().freeGrabber(session.handle()), FGE_BAD_HANDLE);
  EXPECT_EQ(callCount(), 1u);
}

TEST_F(StartUp, FreeGrabberReturnsTheSdkResultAndStillDestroysTheObject) {
  AppletSession session(probeLater, 0);
  ASSERT_NE(session.object(), nullptr);
  // A last error of our own stays as it was: FreeGrabber writes none.
  session.exports().setParameterWithType(session.handle(), probeFailId, "x", 0, PARAM_TYPE_INT32);
  VelmsimFailure rule{};
  rule.function = VELMSIM_FN_FREE_GRABBER;
  rule.status = -9;
  ASSERT_EQ(velmsim_failCall(&rule), 0);

  // The SDK's status comes back unchanged, yet the object, the image and the SDK handle are all
  // released anyway.
  EXPECT_EQ(session.exports().freeGrabber(session.handle()), -9);
  EXPECT_EQ(session.object(), nullptr);
  EXPECT_EQ(session.infoStatus(probeInfoLiveObjects), 0);
  EXPECT_EQ(velmsim_openImageCount(), 0);
  EXPECT_EQ(velmsim_openSdkHandleCount(), 0);
}

TEST_F(StartUp, NoHandleFromTheSdkReportsItsLastErrorAndLeavesNothing) {
  // The SDK's init is made to return no handle, with -777 as its last error. That value becomes
  // the start error, and the journal shows that no layer step ran.
  velmsim_failInit(-777);
  AppletSession session(probeLater, 0);
  EXPECT_EQ(session.startError(), -777);
  expectNothingLeft(session);
  EXPECT_EQ(session.infoText(probeInfoJournal), "construct;destroy;");
}

TEST_F(StartUp, FailureWithoutAnErrorOutputJustReturnsNull) {
  velmsim_failInit(-777);
  // With no session to do it, the SDK and the library are loaded by hand, so that stdEntry can be
  // called with a null error pointer.
  loadProcessSdk();
  Library library(probeLater);
  AppletExports exports(library);
  VelmDeviceHandle* board = velmsim_createBoard();
  EXPECT_EQ(exports.stdEntry(board, nullptr, 0), nullptr);
  // Info, asked without an object, reports no live object.
  EXPECT_EQ(exports.info(probeInfoLiveObjects, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(velmsim_openImageCount(), 0);
  velmsim_destroyBoard(board);
}

TEST_F(StartUp, ExternalImageIsUsedWhenTheVariableIsSetEvenEmpty) {
  ScopedEnvironment force("__VELM_FORCE_EXTERNAL_HAP", "");
  {
    // The image file is looked up by its bare name; the build puts it beside
    // the library.
    ScopedWorkingDirectory beside(probeDirectory);
    AppletSession session(probeLater, 0);
    EXPECT_EQ(session.startError(), FGE_OK);
    EXPECT_NE(session.object(), nullptr);
  }
  // The reset between the two halves clears the first start's image count and its recorded init.
  velmsim_reset();
  TemporaryDirectory empty;
  ScopedWorkingDirectory elsewhere(empty.path());
  AppletSession session(probeLater, 0);
  // With no image file in the working directory, the start fails before the SDK's init is called,
  // which is why velmsim_lastInit finds nothing.
  EXPECT_EQ(session.startError(), FGE_APPLET_OPEN_FAILED);
  expectNothingLeft(session);
  VelmsimCall init{};
  EXPECT_EQ(velmsim_lastInit(&init), 0);
}

TEST_F(StartUp, AFailingLayerStepLeavesNothingBehind) {
  struct Case {
    const char* request;
    std::int32_t error;
    const char* journal;
  };
  // VELM_PROBE_THROW names the step that fails. The journal runs up to and including that step and
  // then shows destroy, and each request reports the code in its row.
  const Case cases[] = {
      {"registry:int", FGE_OUT_OF_RANGE, "construct;registry;destroy;"},
      {"tree:logic", FGE_APPLET_OPEN_FAILED, "construct;registry;resolve;tree;destroy;"},
      {"defaults:alloc", FGE_OUT_OF_MEMORY, "construct;registry;resolve;tree;outputs;defaults;destroy;"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.request);
    // A reset per case makes callCount and call see only this case's SDK calls.
    velmsim_reset();
    ScopedEnvironment request("VELM_PROBE_THROW", test.request);
    AppletSession session(probeLater, 0);
    EXPECT_EQ(session.startError(), test.error);
    expectNothingLeft(session);
    EXPECT_EQ(session.infoText(probeInfoJournal), test.journal);
    // The SDK handle it had opened is given back.
    ASSERT_GE(callCount(), 1u);
    EXPECT_EQ(call(callCount() - 1).function, VELMSIM_FN_FREE_GRABBER);
  }
}

TEST_F(StartUp, DirectRegisterAccessFollowsTheVariable) {
  struct Case {
    std::optional<std::string> value;
    std::int32_t on;
  };
  // The values that turn access on are YES, yes, True, on and 1. Any surrounding space, other
  // words or numbers, an empty value or an unset variable leave it off.
  const Case cases[] = {{"YES", 1},  {"yes", 1}, {"True", 1}, {"on", 1}, {"1", 1},         {" yes", 0},
                        {"yes ", 0}, {"no", 0},  {"", 0},     {"2", 0},  {std::nullopt, 0}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.value.value_or("(unset)"));
    // std::nullopt unsets the variable for this case.
    ScopedEnvironment variable("VELM_ENABLE_DRA", test.value);
    AppletSession session(probeLater, 0);
    ASSERT_NE(session.object(), nullptr);
    EXPECT_EQ(session.infoStatus(probeInfoDirectRegisterAccess), test.on);
  }
}

TEST_F(StartUp, BaseNameAndKeyFileComeFromTheLibrarysOwnFile) {
  TemporaryDirectory directory;
  // The copy is named Probe.v2 plus the library's extension. The base name drops only the last
  // extension, so the inner dot stays.
  const std::string copy = directory.path() + "/Probe.v2" + std::filesystem::path(probeLater).extension().string();
  std::filesystem::copy_file(probeLater, copy);
  {
    AppletSession session(copy, 0);
    ASSERT_NE(session.object(), nullptr);
    EXPECT_EQ(session.infoText(probeInfoBaseName), "Probe.v2");
    // No key file sits beside the copy, so the key reads as empty.
    EXPECT_EQ(session.infoText(probeInfoKeyValue), "");
  }
  {
    std::FILE* file = std::fopen((directory.path() + "/inspect.conf").c_str(), "w");
    ASSERT_NE(file, nullptr);
    // Sections match case-sensitively: [probe.v2] is passed over, and the value under [Probe.v2]
    // is the one read.
    std::fputs("# design parameters\n[probe.v2]\nProbeKey = lower case section\n[Probe.v2]\nProbeKey = found\n", file);
    std::fclose(file);
    AppletSession session(copy, 0);
    ASSERT_NE(session.object(), nullptr);
    EXPECT_EQ(session.infoText(probeInfoKeyValue), "found");
  }
}

#ifndef _WIN32
// ProbeLink in link/ points at ProbeTarget in target/. The target folder's file would give
// "target" under either name, and the link folder under the target's name would give "target's
// name", so "link" proves that both the name and the folder are the link's.
TEST_F(StartUp, ALibraryReachedThroughALinkIsKnownByTheLinksNameAndFolder) {
  TemporaryDirectory directory;
  const std::filesystem::path root(directory.path());
  const std::string extension = std::filesystem::path(probeLater).extension().string();
  std::filesystem::create_directory(root / "target");
  std::filesystem::create_directory(root / "link");
  std::filesystem::copy_file(probeLater, root / "target" / ("ProbeTarget" + extension));
  std::filesystem::create_symlink(root / "target" / ("ProbeTarget" + extension),
                                  root / "link" / ("ProbeLink" + extension));
  const auto writeKeys = [](const std::filesystem::path& path, const char* text) {
    std::FILE* file = std::fopen(path.string().c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
  };
  writeKeys(root / "target" / "inspect.conf", "[ProbeTarget]\nProbeKey = target\n[ProbeLink]\nProbeKey = target\n");
  writeKeys(root / "link" / "inspect.conf", "[ProbeTarget]\nProbeKey = target's name\n[ProbeLink]\nProbeKey = link\n");

  // Once by the link's full path, once by a path relative to the working
  // directory.
  for (const std::string& path : {(root / "link" / ("ProbeLink" + extension)).string(), "link/ProbeLink" + extension}) {
    SCOPED_TRACE(path);
    // The relative path in the second round resolves against this working directory.
    ScopedWorkingDirectory here(directory.path());
    AppletSession session(path, 0);
    ASSERT_NE(session.object(), nullptr);
    EXPECT_EQ(session.infoText(probeInfoBaseName), "ProbeLink");
    EXPECT_EQ(session.infoText(probeInfoKeyValue), "link");
  }
}
#endif

// --- Rows that need another SDK build: each runs in a child process. -------

TEST(StartUpWithoutSdk, ReportsSdkMissingAndLeavesNothing) {
  // The body runs only inside a child process started by StartUpVariants below, where
  // VELM_TEST_SDK chooses the SDK build.
  if (!inChild("StartUpWithoutSdk.ReportsSdkMissingAndLeavesNothing")) {
    GTEST_SKIP() << "runs in a child process";
  }
  AppletSession session(probeLater, 0);
  // With VELM_TEST_SDK set to none, no SDK is loaded. The object is still constructed and
  // destroyed, but no later step runs.
  EXPECT_EQ(session.startError(), FGE_SDK_MISSING);
  EXPECT_EQ(session.object(), nullptr);
  EXPECT_EQ(session.infoStatus(probeInfoLiveObjects), 0);
  EXPECT_EQ(session.infoText(probeInfoJournal), "construct;destroy;");
  EXPECT_EQ(velmsim_openImageCount(), 0);
}

TEST(StartUpWithoutInit, ReportsSdkMissingAndClosesTheImage) {
  if (!inChild("StartUpWithoutInit.ReportsSdkMissingAndClosesTheImage")) {
    GTEST_SKIP() << "runs in a child process";
  }
  AppletSession session(probeLater, 0);
  // This SDK build has no init function, so the start is refused and the image it had opened is
  // closed again.
  EXPECT_EQ(session.startError(), FGE_SDK_MISSING);
  EXPECT_EQ(session.object(), nullptr);
  EXPECT_EQ(session.infoStatus(probeInfoLiveObjects), 0);
  EXPECT_EQ(velmsim_openImageCount(), 0);
  EXPECT_EQ(velmsim_openSdkHandleCount(), 0);
}

TEST(StartUpWithoutLastError, NoHandleReportsAppletOpenFailed) {
  if (!inChild("StartUpWithoutLastError.*")) {
    GTEST_SKIP() << "runs in a child process";
  }
  // This build has no last-error function, so the -777 cannot be fetched, and
  // FGE_APPLET_OPEN_FAILED is reported instead.
  velmsim_failInit(-777);
  AppletSession session(probeLater, 0);
  EXPECT_EQ(session.startError(), FGE_APPLET_OPEN_FAILED);
  EXPECT_EQ(session.object(), nullptr);
  EXPECT_EQ(session.infoStatus(probeInfoLiveObjects), 0);
  EXPECT_EQ(velmsim_openImageCount(), 0);
  // Both StartUpWithoutLastError tests run in one child, so the armed failure is cleared here
  // before the other one runs.
  velmsim_failInit(0);
}

TEST(StartUpWithoutLastError, ForwardedFailureCannotAskWhy) {
  if (!inChild("StartUpWithoutLastError.*")) {
    GTEST_SKIP() << "runs in a child process";
  }
  AppletSession session(probeLater, 0);
  ASSERT_NE(session.object(), nullptr);
  // GetAppletId is made to return -5. With no last-error function to ask, the -77 never reaches
  // the library, and its last error becomes FGE_UNAVAILABLE.
  velmsim_setForwardedResult(VELMSIM_FN_GET_APPLET_ID, -5, -77);
  EXPECT_EQ(session.exports().getAppletId(session.handle(), nullptr), -5);
  EXPECT_EQ(session.lastError(), FGE_UNAVAILABLE);
  velmsim_reset();
}

TEST(StartUpWithoutParameterInfo, TheTreeIsNotHandedOut) {
  if (!inChild("StartUpWithoutParameterInfo.TheTreeIsNotHandedOut")) {
    GTEST_SKIP() << "runs in a child process";
  }
  AppletSession session(probeLater, 0);
  ASSERT_NE(session.object(), nullptr);
  // When the SDK build lacks the parameter-info function, getParameterInfo returns null.
  EXPECT_EQ(session.exports().getParameterInfo(session.handle(), 0), nullptr);
}

TEST(StartUpWithoutSlaveAware, UsesTheOlderInitWithoutFlags) {
  if (!inChild("StartUpWithoutSlaveAware.UsesTheOlderInitWithoutFlags")) {
    GTEST_SKIP() << "runs in a child process";
  }
  // Flags 1 are asked for, but the older init takes no flags, so the SDK sees 0. The mark stays 0
  // because flags 1 skip the defaults.
  AppletSession session(probeLater, 1);
  ASSERT_NE(session.object(), nullptr);
  VelmsimCall init{};
  ASSERT_EQ(velmsim_lastInit(&init), 1);
  EXPECT_EQ(init.function, VELMSIM_FN_INIT_HANDLE);
  EXPECT_EQ(init.flags, 0u);
  std::uint64_t mark = 0xFFFF;
  velmsim_registerValue(session.board(), probeDefaultsMarkAddress, &mark);
  EXPECT_EQ(mark, 0u);
}

// One applet library, started again after the SDK it found was unloaded and
// another one (same name, other exports) loaded in its place: each start
// binds the SDK that is there, nothing of the one before.
TEST(StartUpAcrossSdkSwap, EachStartBindsTheSdkItFinds) {
  if (!inChild("StartUpAcrossSdkSwap.EachStartBindsTheSdkItFinds")) {
    GTEST_SKIP() << "runs in a child process";
  }
  // The applet library stays loaded for all five starts; only the SDK library is loaded anew in
  // each round.
  Library applet(probeLater);
  ASSERT_TRUE(applet.loaded());
  const AppletExports exports(applet);
  // init 0: the SDK has no init function, the start is refused.
  const struct {
    const char* sdk;
    std::int32_t init;
  } starts[] = {{VELMSDK5_NO_SLAVE_AWARE_PATH, VELMSIM_FN_INIT_HANDLE},
                {VELMSDK5_PATH, VELMSIM_FN_INIT_HANDLE_SLAVE_AWARE},
                {VELMSDK5_NO_SLAVE_AWARE_PATH, VELMSIM_FN_INIT_HANDLE},
                {VELMSDK5_NO_INIT_PATH, 0},
                {VELMSDK5_PATH, VELMSIM_FN_INIT_HANDLE_SLAVE_AWARE}};
  for (const auto& start : starts) {
    SCOPED_TRACE(start.sdk);
    velmsim_reset();
    // Each SDK library lives for one round only and goes out of scope before the next start.
    const Library sdk(start.sdk);
    ASSERT_TRUE(sdk.loaded());
    VelmDeviceHandle* board = velmsim_createBoard();
    std::int32_t error = 1;
    // stdEntry reaches the SDK that is loaded now, not the one a previous round had bound.
    VelmAppletObject* object = exports.stdEntry(board, &error, 0);
    VelmsimCall init{};
    if (start.init == 0) {
      EXPECT_EQ(object, nullptr);
      EXPECT_EQ(error, FGE_SDK_MISSING);
      EXPECT_EQ(velmsim_lastInit(&init), 0);
    } else {
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(error, FGE_OK);
      ASSERT_EQ(velmsim_lastInit(&init), 1);
      EXPECT_EQ(init.function, start.init);
      // freeGrabber takes the address of the object pointer and is called while this round's SDK
      // is still loaded.
      EXPECT_EQ(exports.freeGrabber(&object), FGE_OK);
    }
    velmsim_destroyBoard(board);
  }
}

TEST(StartUpVariants, EachRunsInItsOwnProcess) {
  // Children run with VELM_TEST_CHILD set, so this launcher runs only in the parent.
  if (!os::environmentVariable("VELM_TEST_CHILD").value_or("").empty()) {
    GTEST_SKIP() << "only in the parent process";
  }
  // Each child reruns this binary with the given test filter and SDK choice. The swap test starts
  // with none because it loads its SDK builds itself.
  EXPECT_TRUE(runChild("StartUpWithoutSdk.ReportsSdkMissingAndLeavesNothing", {{"VELM_TEST_SDK", "none"}}));
  EXPECT_TRUE(runChild("StartUpWithoutLastError.*", {{"VELM_TEST_SDK", VELMSDK5_NO_LAST_ERROR_PATH}}));
  EXPECT_TRUE(
      runChild("StartUpWithoutInit.ReportsSdkMissingAndClosesTheImage", {{"VELM_TEST_SDK", VELMSDK5_NO_INIT_PATH}}));
  EXPECT_TRUE(runChild("StartUpWithoutParameterInfo.TheTreeIsNotHandedOut",
                       {{"VELM_TEST_SDK", VELMSDK5_NO_PARAMETER_INFO_PATH}}));
  EXPECT_TRUE(runChild("StartUpWithoutSlaveAware.UsesTheOlderInitWithoutFlags",
                       {{"VELM_TEST_SDK", VELMSDK5_NO_SLAVE_AWARE_PATH}}));
  EXPECT_TRUE(runChild("StartUpAcrossSdkSwap.EachStartBindsTheSdkItFinds", {{"VELM_TEST_SDK", "none"}}));
}

}  // namespace
}  // namespace velm::test
