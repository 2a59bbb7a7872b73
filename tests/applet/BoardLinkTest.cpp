// The board link as the layers and the frame use it: the SDK's own
// parameters in the form of the object's revision (through the probe layers
// and the stand-in SDK's log), an SDK without the entry, and the host
// switches kept from the object's start.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "framework/BoardLink.h"
#include "framework/FgWrapperContext.h"
#include "tests/applet/AppletHarness.h"
#include "tests/applet/probe/ProbeKeys.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {
namespace {

using namespace velm::probe;

class LayerSdkCalls : public ::testing::Test {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override { velmsim_reset(); }
};

struct RevisionForm {
  const char* library;
  std::int32_t setFunction;
  std::int32_t getFunction;
  // The type the SDK saw for FG_TIMEOUT: the layer's in the later revision,
  // the parameter's own kind (signed 32 bits) behind the untyped call.
  std::int32_t timeoutType;
};

TEST_F(LayerSdkCalls, TimeoutAndStatusWordsTakeTheRevisionsForm) {
  const RevisionForm forms[] = {
      {PROBE_LATER_PATH, VELMSIM_FN_SET_PARAMETER_WITH_TYPE, VELMSIM_FN_GET_PARAMETER_WITH_TYPE, PARAM_TYPE_UINT32},
      {PROBE_EARLIER_PATH, VELMSIM_FN_SET_PARAMETER, VELMSIM_FN_GET_PARAMETER, PARAM_TYPE_INT32},
  };
  for (const RevisionForm& form : forms) {
    SCOPED_TRACE(form.library);
    velmsim_reset();
    AppletSession session(form.library, 1);
    ASSERT_NE(session.object(), nullptr);
    velmsim_presetValue("FG_CAMSTATUS_EXTENDED", 1, 0x41);
    velmsim_presetValue("FG_DMASTATUS", 1, 0x7);
    velmsim_clearLog();

    const std::uint32_t timeout = 700;
    EXPECT_EQ(session.exports().setParameterWithType(session.handle(), sdkTimeoutId, &timeout, 1, PARAM_TYPE_UINT32),
              FGE_OK);
    std::uint32_t cameraStatus = 0xFFFFFFFF;
    EXPECT_EQ(session.exports().getParameterWithType(session.handle(), sdkCameraStatusId, &cameraStatus, 1,
                                                     PARAM_TYPE_UINT32),
              FGE_OK);
    std::uint32_t dmaStatus = 0xFFFFFFFF;
    EXPECT_EQ(
        session.exports().getParameterWithType(session.handle(), sdkDmaStatusId, &dmaStatus, 1, PARAM_TYPE_UINT32),
        FGE_OK);
    // The SDK wrote the status words into the caller's own values.
    EXPECT_EQ(cameraStatus, 0x41u);
    EXPECT_EQ(dmaStatus, 0x7u);

    ASSERT_EQ(callCount(), 3u);
    EXPECT_EQ(call(0).function, form.setFunction);
    EXPECT_EQ(call(0).id, 600);
    EXPECT_EQ(call(0).dma, 1u);
    EXPECT_EQ(call(0).value, 700u);
    EXPECT_EQ(call(0).type, form.timeoutType);
    EXPECT_EQ(call(1).function, form.getFunction);
    EXPECT_EQ(call(1).id, 2050);
    EXPECT_EQ(call(1).dma, 1u);
    EXPECT_EQ(call(2).function, form.getFunction);
    EXPECT_EQ(call(2).id, 24092);
    EXPECT_EQ(call(2).dma, 1u);
  }
}

struct AnsweredId {
  std::int32_t id;
  // What the caller finds: the later revision hands the caller's double type
  // on; the earlier one's untyped call writes the parameter's own 32 bits.
  double laterValue;
  std::uint64_t earlierValue;
  std::int32_t earlierType;
};

TEST_F(LayerSdkCalls, IdsTheSdkAnswersGoWithTheCallersDmaAndOnlyTheLaterRevisionsType) {
  // The stand-in SDK's start values; FG_DMA_PORT and FG_CAM_PORT answer the
  // DMA index asked for.
  const AnsweredId ids[] = {
      {601, 1000000.0, 1000000, PARAM_TYPE_INT32}, {3050, 4.0, 4, PARAM_TYPE_UINT32}, {3060, 4.0, 4, PARAM_TYPE_UINT32},
      {3070, 5.0, 5, PARAM_TYPE_UINT32},           {3080, 1.0, 1, PARAM_TYPE_UINT32}, {3090, 1.0, 1, PARAM_TYPE_UINT32},
      {5210, 0.0, 0, PARAM_TYPE_UINT32},
  };
  for (const char* library : {PROBE_LATER_PATH, PROBE_EARLIER_PATH}) {
    velmsim_reset();
    AppletSession session(library, 1);
    ASSERT_NE(session.object(), nullptr);
    const bool later = std::string(library) == PROBE_LATER_PATH;
    for (const AnsweredId& answered : ids) {
      SCOPED_TRACE(std::string(library) + " id " + std::to_string(answered.id));
      velmsim_clearLog();
      std::uint64_t value = 0;
      EXPECT_EQ(session.exports().getParameterWithType(session.handle(), answered.id, &value, 1, PARAM_TYPE_DOUBLE),
                FGE_OK);
      ASSERT_EQ(callCount(), 1u);
      EXPECT_EQ(call(0).id, answered.id);
      EXPECT_EQ(call(0).dma, 1u);
      if (later) {
        double read = -1;
        std::memcpy(&read, &value, sizeof read);
        EXPECT_EQ(read, answered.laterValue);
        EXPECT_EQ(call(0).function, VELMSIM_FN_GET_PARAMETER_WITH_TYPE);
        EXPECT_EQ(call(0).type, PARAM_TYPE_DOUBLE);
      } else {
        EXPECT_EQ(value, answered.earlierValue);
        EXPECT_EQ(call(0).function, VELMSIM_FN_GET_PARAMETER);
        EXPECT_EQ(call(0).type, answered.earlierType);
      }
    }
  }
}

TEST(BoardLink, AnSdkWithoutTheEntryAnswersUnavailableInEitherForm) {
  for (const FrameworkRevision revision : {FrameworkRevision::later, FrameworkRevision::earlier}) {
    FgWrapperContext context;
    context.settle(revision, HostSwitches{});
    HostBoardLink link(context);
    EXPECT_EQ(link.revision(), revision);
    std::uint32_t value = 5;
    EXPECT_EQ(link.setSdkParameter(600, &value, 0, PARAM_TYPE_UINT32), FGE_UNAVAILABLE);
    EXPECT_EQ(link.getSdkParameter(2050, &value, 0, PARAM_TYPE_UINT32), FGE_UNAVAILABLE);
    EXPECT_EQ(link.setDesignParameter(1, &value, 0, PARAM_TYPE_UINT32), FGE_UNAVAILABLE);
    EXPECT_EQ(link.getDesignParameter(1, &value, 0, PARAM_TYPE_UINT32), FGE_UNAVAILABLE);
    EXPECT_EQ(link.setUntypedParameter(1, &value, 0), FGE_UNAVAILABLE);
    EXPECT_EQ(link.getUntypedParameter(1, &value, 0), FGE_UNAVAILABLE);
    EXPECT_EQ(link.designParameterId("Device1_Process0_Cam_PixelFormat"), FGE_UNAVAILABLE);
    EXPECT_EQ(link.sdkParameterTree(), nullptr);
    EXPECT_EQ(value, 5u);
  }
}

class HostSwitchesAtStart : public ::testing::Test {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override { velmsim_reset(); }
};

TEST_F(HostSwitchesAtStart, RegisterAccessKeepsWhatTheObjectFound) {
  constexpr std::int32_t narrowRegisterId = 1000000 + 0x10;
  const std::uint32_t value = 5;
  {
    ScopedEnvironment on("VELM_ENABLE_DRA", "on");
    AppletSession session(PROBE_LATER_PATH, 1);
    ASSERT_NE(session.object(), nullptr);
    ScopedEnvironment gone("VELM_ENABLE_DRA", std::nullopt);
    velmsim_clearLog();
    EXPECT_EQ(session.exports().setParameterWithType(session.handle(), narrowRegisterId, &value, 0, PARAM_TYPE_UINT32),
              FGE_OK);
    ASSERT_EQ(callCount(), 1u);
    EXPECT_EQ(call(0).function, VELMSIM_FN_WRITE_BOARD_REGISTER);
    EXPECT_EQ(call(0).address, 0x10u);
  }
  {
    ScopedEnvironment off("VELM_ENABLE_DRA", std::nullopt);
    AppletSession session(PROBE_LATER_PATH, 1);
    ASSERT_NE(session.object(), nullptr);
    ScopedEnvironment on("VELM_ENABLE_DRA", "on");
    velmsim_clearLog();
    EXPECT_EQ(session.exports().setParameterWithType(session.handle(), narrowRegisterId, &value, 0, PARAM_TYPE_UINT32),
              FGE_BAD_ARGUMENT);
    EXPECT_EQ(callCount(), 0u);
  }
}

TEST_F(HostSwitchesAtStart, TheImageComesFromWhereTheObjectWasToldWhenItWasMade) {
  struct Case {
    std::optional<std::string> variableBefore;
    std::int32_t startError;
  };
  // The probe turns the variable over once the object has read it; in a
  // directory without the image file only the embedded image can start.
  const Case cases[] = {{"", FGE_APPLET_OPEN_FAILED}, {std::nullopt, FGE_OK}};
  TemporaryDirectory empty;
  ScopedWorkingDirectory elsewhere(empty.path());
  for (const Case& test : cases) {
    SCOPED_TRACE(test.variableBefore ? "set" : "unset");
    velmsim_reset();
    ScopedEnvironment flip(probeFlipExternalImage, "1");
    ScopedEnvironment external("__VELM_FORCE_EXTERNAL_HAP", test.variableBefore);
    AppletSession session(PROBE_LATER_PATH, 1);
    EXPECT_EQ(session.startError(), test.startError);
    EXPECT_EQ(session.object() != nullptr, test.startError == FGE_OK);
  }
}

}  // namespace
}  // namespace velm::test
