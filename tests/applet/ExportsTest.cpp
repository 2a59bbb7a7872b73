// The exports besides start-up and parameter access: the handle check, the
// forwarded acquisition calls, lookups, events, the parameter tree, shading
// and the last error.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "tests/applet/AppletHarness.h"
#include "tests/applet/probe/ProbeKeys.h"
#include "tests/support/WholeFile.h"
#include "velm/ParameterNode.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {
namespace {

using namespace velm::probe;

class Exports : public ::testing::Test {
 protected:
  void SetUp() override {
    velmsim_reset();
    session = std::make_unique<AppletSession>(PROBE_LATER_PATH, 1);
    ASSERT_NE(session->object(), nullptr);
    // The SDK handle that init received is kept so each forwarded call can be checked to carry
    // that same handle.
    VelmsimCall init{};
    ASSERT_EQ(velmsim_lastInit(&init), 1);
    sdkHandle = init.sdk;
    // The log is cleared after start-up, so callCount() counts only the calls the test itself
    // makes.
    velmsim_clearLog();
  }
  void TearDown() override {
    session.reset();
    velmsim_reset();
  }
  const AppletExports& exports() const { return session->exports(); }
  VelmAppletObject** handle() { return session->handle(); }
  // Puts a recognisable code into the last error.
  void markLastError() {
    const std::int32_t value = 0;
    // Setting probeFailId at DMA 0 always fails with FGE_OUT_OF_RANGE, so afterwards the tests can
    // see whether a call overwrote the last error or left it alone.
    exports().setParameterWithType(handle(), probeFailId, &value, 0, PARAM_TYPE_INT32);
    ASSERT_EQ(session->lastError(), FGE_OUT_OF_RANGE);
  }

  std::unique_ptr<AppletSession> session;
  VelmSdkHandle* sdkHandle = nullptr;
};

TEST_F(Exports, RejectNullHandleAndEmptySlot) {
  VelmAppletObject* empty = nullptr;
  // There are two kinds of bad handle: a null pointer-to-pointer, and a valid slot that holds
  // null. Both must be refused.
  for (VelmAppletObject** bad : {static_cast<VelmAppletObject**>(nullptr), &empty}) {
    const AppletExports& e = exports();
    std::int32_t value = 0;
    std::uint64_t length = 0;
    EXPECT_EQ(e.freeGrabber(bad), FGE_BAD_HANDLE);
    EXPECT_EQ(e.getLastErrorNumber(bad), FGE_BAD_HANDLE);
    EXPECT_EQ(e.acquireEx(bad, 0, 0, 0, 0), FGE_BAD_HANDLE);
    EXPECT_EQ(e.stopAcquireEx(bad, 0, 0, 0), FGE_BAD_HANDLE);
    EXPECT_EQ(e.getLastPicNumberEx(bad, 0, 0), FGE_BAD_HANDLE);
    EXPECT_EQ(e.getLastPicNumberBlockingEx(bad, 0, 0, 0, 0), FGE_BAD_HANDLE);
    EXPECT_EQ(e.getStatusEx(bad, 0, 0, 0, 0), FGE_BAD_HANDLE);
    EXPECT_EQ(e.getAppletId(bad, nullptr), FGE_BAD_HANDLE);
    EXPECT_EQ(e.setParameterWithType(bad, probeValueId, &value, 0, PARAM_TYPE_INT32), FGE_BAD_HANDLE);
    EXPECT_EQ(e.getParameterWithType(bad, probeValueId, &value, 0, PARAM_TYPE_INT32), FGE_BAD_HANDLE);
    EXPECT_EQ(e.getNrOfParameter(bad), FGE_BAD_HANDLE);
    EXPECT_EQ(e.getParameterId(bad, 0), FGE_BAD_HANDLE);
    EXPECT_EQ(e.getParameterIdByName(bad, "PROBE_VALUE"), FGE_BAD_HANDLE);
    // Exports that return a pointer or a mask report a bad handle as nullptr or 0, because they
    // have no room for an error code.
    EXPECT_EQ(e.getParameterName(bad, 0), nullptr);
    EXPECT_EQ(e.getParameterInfo(bad, 0), nullptr);
    EXPECT_EQ(e.getParameterInfoXML(bad, 0, nullptr, &length), FGE_BAD_HANDLE);
    EXPECT_EQ(e.saveConfig(bad, "x.mcf"), FGE_BAD_HANDLE);
    EXPECT_EQ(e.loadConfig(bad, "x.mcf"), FGE_BAD_HANDLE);
    EXPECT_EQ(e.getEventMask(bad, "ProbeEvent0"), 0u);
    EXPECT_EQ(e.getEventName(bad, 1), nullptr);
    EXPECT_EQ(e.allocShading(bad, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(e.freeShading(bad, nullptr, nullptr, nullptr), FGE_BAD_HANDLE);
    EXPECT_EQ(e.setSubValueLine(bad, nullptr, nullptr, nullptr, 1.0f), FGE_BAD_HANDLE);
    EXPECT_EQ(e.setMultValueLine(bad, nullptr, nullptr, nullptr, 1.0f), FGE_BAD_HANDLE);
    EXPECT_EQ(e.setFixedPatternNoiseLine(bad, nullptr, nullptr, nullptr, 1), FGE_BAD_HANDLE);
    EXPECT_EQ(e.getMaxLine(bad, nullptr, nullptr, nullptr), FGE_BAD_HANDLE);
    EXPECT_EQ(e.getAccess(bad, nullptr, nullptr, nullptr), FGE_BAD_HANDLE);
    EXPECT_EQ(e.freeAccess(bad, nullptr, nullptr, nullptr), FGE_BAD_HANDLE);
    EXPECT_EQ(e.writeActLine(bad, nullptr, nullptr, nullptr), FGE_BAD_HANDLE);
  }
  EXPECT_EQ(callCount(), 0u);
}

struct ForwardCase {
  const char* name;
  std::int32_t function;
  std::int64_t sdkResult;
  std::int32_t sdkLastError;
  std::int32_t lastError;
  std::function<std::int64_t(const AppletExports&, VelmAppletObject**)> call;
  std::int64_t arguments[4];
};

TEST_F(Exports, ForwardedCallsPassArgumentsAndResultsWhole) {
  // The marker is static so the capture-less lambda can take its address; the forwarded pointer is
  // then compared by identity.
  static int marker = 0;
  // Only a negative result copies the SDK's last error into the session. The -5 and -3 cases give
  // -77 and -33, while 0x80000000 stays positive in 64 bits and gives 0. 3000000000 and 5000000000
  // check that results and arguments are passed whole, with no cut to 32 bits.
  const ForwardCase cases[] = {
      {"getAppletId negative",
       VELMSIM_FN_GET_APPLET_ID,
       -5,
       -77,
       -77,
       [](const AppletExports& e, VelmAppletObject** h) { return e.getAppletId(h, &marker); },
       {0, 0, 0, 0}},
      {"getLastPicNumberEx above 2^31",
       VELMSIM_FN_GET_LAST_PIC_NUMBER_EX,
       3000000000ll,
       -77,
       0,
       [](const AppletExports& e, VelmAppletObject** h) { return e.getLastPicNumberEx(h, 3, 5000000000ll); },
       {3, 5000000000ll, 0, 0}},
      {"getStatusEx 2^31 is no failure",
       VELMSIM_FN_GET_STATUS_EX,
       0x80000000ll,
       -77,
       0,
       [](const AppletExports& e, VelmAppletObject** h) { return e.getStatusEx(h, -1, -2, 7, 1ll << 40); },
       {-1, -2, 7, 1ll << 40}},
      {"acquireEx",
       VELMSIM_FN_ACQUIRE_EX,
       0,
       -77,
       0,
       [](const AppletExports& e, VelmAppletObject** h) { return e.acquireEx(h, 1, 2, 3, 4); },
       {1, 2, 3, 4}},
      {"stopAcquireEx negative",
       VELMSIM_FN_STOP_ACQUIRE_EX,
       -3,
       -33,
       -33,
       [](const AppletExports& e, VelmAppletObject** h) { return e.stopAcquireEx(h, 9, -8, 7); },
       {9, -8, 7, 0}},
      {"getLastPicNumberBlockingEx negative 64-bit",
       VELMSIM_FN_GET_LAST_PIC_NUMBER_BLOCKING_EX,
       -(1ll << 40),
       -44,
       -44,
       [](const AppletExports& e, VelmAppletObject** h) { return e.getLastPicNumberBlockingEx(h, 1ll << 33, 2, 3, 4); },
       {1ll << 33, 2, 3, 4}},
  };
  for (const ForwardCase& test : cases) {
    SCOPED_TRACE(test.name);
    // The last error is marked before each case, so a forwarded success must clear it to 0 rather
    // than leave FGE_OUT_OF_RANGE behind.
    markLastError();
    ASSERT_EQ(velmsim_setForwardedResult(test.function, test.sdkResult, test.sdkLastError), 0);
    velmsim_clearLog();
    EXPECT_EQ(test.call(exports(), handle()), test.sdkResult);
    EXPECT_EQ(session->lastError(), test.lastError);
    ASSERT_GE(callCount(), 1u);
    const VelmsimCall& forwarded = call(0);
    EXPECT_EQ(forwarded.function, test.function);
    EXPECT_EQ(forwarded.sdk, sdkHandle);
    // getAppletId forwards a pointer instead of integers, so only that pointer is compared.
    if (test.function == VELMSIM_FN_GET_APPLET_ID) {
      EXPECT_EQ(forwarded.pointerArgument, &marker);
    } else {
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(forwarded.arguments[i], test.arguments[i]) << "argument " << i;
      }
    }
  }
}

TEST_F(Exports, ShadingIsNotAvailable) {
  markLastError();
  // allocShading returns a pointer and so can only report through the last error, which it sets to
  // FGE_SHADING_UNAVAILABLE.
  EXPECT_EQ(exports().allocShading(handle(), nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(session->lastError(), FGE_SHADING_UNAVAILABLE);

  const std::function<std::int32_t()> calls[] = {
      [&] { return exports().freeShading(handle(), nullptr, nullptr, nullptr); },
      [&] { return exports().setSubValueLine(handle(), nullptr, nullptr, nullptr, 0.5f); },
      [&] { return exports().setMultValueLine(handle(), nullptr, nullptr, nullptr, 0.5f); },
      [&] { return exports().setFixedPatternNoiseLine(handle(), nullptr, nullptr, nullptr, 3); },
      [&] { return exports().getMaxLine(handle(), nullptr, nullptr, nullptr); },
      [&] { return exports().getAccess(handle(), nullptr, nullptr, nullptr); },
      [&] { return exports().freeAccess(handle(), nullptr, nullptr, nullptr); },
      [&] { return exports().writeActLine(handle(), nullptr, nullptr, nullptr); },
  };
  for (const auto& shading : calls) {
    markLastError();
    // Every other shading call returns FGE_NOT_SUPPORTED and also stores that code as the last
    // error.
    EXPECT_EQ(shading(), FGE_NOT_SUPPORTED);
    EXPECT_EQ(session->lastError(), FGE_NOT_SUPPORTED);
  }
  EXPECT_EQ(callCount(), 0u);
}

TEST_F(Exports, LookupsByNameAndIndex) {
  const AppletExports& e = exports();
  // The four parameters have indices 0 to 3, so index 4 and index -1 both fall outside the list.
  EXPECT_EQ(e.getNrOfParameter(handle()), 4);
  EXPECT_STREQ(e.getParameterName(handle(), 0), "PROBE_VALUE");
  EXPECT_EQ(session->lastError(), FGE_OK);
  EXPECT_STREQ(e.getParameterName(handle(), 3), "DKELA_ProbeDesignOne");
  EXPECT_EQ(e.getParameterName(handle(), 4), nullptr);
  EXPECT_EQ(session->lastError(), FGE_BAD_ARGUMENT);
  EXPECT_EQ(e.getParameterName(handle(), -1), nullptr);

  EXPECT_EQ(e.getParameterIdByName(handle(), "PROBE_FAIL"), probeFailId);
  EXPECT_EQ(session->lastError(), FGE_OK);
  // The name lookup is case-sensitive and refuses an empty name and null. It also refuses a design
  // parameter's name, even though that name is listed by index.
  for (const char* unknown : {"probe_fail", "", static_cast<const char*>(nullptr), "DKELA_ProbeDesignOne"}) {
    markLastError();
    EXPECT_EQ(e.getParameterIdByName(handle(), unknown), FGE_BAD_ARGUMENT);
    EXPECT_EQ(session->lastError(), FGE_BAD_ARGUMENT);
  }

  EXPECT_EQ(e.getParameterId(handle(), 2), probeLastTypeId);
  EXPECT_EQ(session->lastError(), FGE_OK);
  // A design parameter has an index but no id by index.
  EXPECT_EQ(e.getParameterId(handle(), 3), FGE_BAD_ARGUMENT);
  EXPECT_EQ(e.getParameterId(handle(), 4), FGE_BAD_ARGUMENT);
}

TEST_F(Exports, EventsOfTheHardwareAppletUseAllSixtyFourBits) {
  const AppletExports& e = exports();
  markLastError();
  // Each event mask is 1 << bit: ProbeEvent40 gives 2^40, which is 0x10000000000.
  EXPECT_EQ(e.getEventMask(handle(), "ProbeEvent0"), 1ull);
  EXPECT_EQ(e.getEventMask(handle(), "ProbeEvent1"), 2ull);
  EXPECT_EQ(e.getEventMask(handle(), "ProbeEvent40"), 0x10000000000ull);
  EXPECT_EQ(e.getEventMask(handle(), "probeevent40"), 0ull);
  EXPECT_EQ(e.getEventMask(handle(), nullptr), 0ull);
  EXPECT_STREQ(e.getEventName(handle(), 0x10000000000ull), "ProbeEvent40");
  // Mask 4 is bit 2, so it names ProbeEvent2. Mask 3 has two bits set, and 0x20000000000 is bit
  // 41, which has no event name.
  EXPECT_STREQ(e.getEventName(handle(), 4), "ProbeEvent2");
  EXPECT_EQ(e.getEventName(handle(), 3), nullptr);
  EXPECT_EQ(e.getEventName(handle(), 0x20000000000ull), nullptr);
  EXPECT_EQ(e.getEventName(handle(), 0), nullptr);
  // The base lookups leave the last error alone.
  EXPECT_EQ(session->lastError(), FGE_OUT_OF_RANGE);
}

TEST_F(Exports, ParameterInfoIsThePortsOwnRoot) {
  markLastError();
  // Each of the four ports has its own root, and the root's port field equals the index asked for.
  for (std::int32_t port = 0; port < 4; ++port) {
    const ParameterNode* root = exports().getParameterInfo(handle(), port);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->port, port);
    EXPECT_STREQ(root->displayName, "Probe");
  }
  EXPECT_EQ(exports().getParameterInfo(handle(), 4), nullptr);
  EXPECT_EQ(exports().getParameterInfo(handle(), -1), nullptr);
  // Ports outside 0 to 3 return nullptr without touching the last error, and the tree is answered
  // without any SDK call.
  EXPECT_EQ(session->lastError(), FGE_OUT_OF_RANGE);
  EXPECT_EQ(callCount(), 0u);
}

TEST_F(Exports, EightByteIntegerReadsClearTheUpperHalf) {
  // The value is written as a signed 32-bit number, then read back through four different types.
  const std::int32_t value = 0x01020304;
  ASSERT_EQ(exports().setParameterWithType(handle(), probeValueId, &value, 0, PARAM_TYPE_INT32), FGE_OK);
  struct Case {
    std::int32_t type;
    std::uint64_t read;
  };
  // INT64 and UINT64 reads clear all eight bytes before writing 0x01020304. DOUBLE and UINT32
  // reads write only the low four bytes, so the 0xFFFFFFFF from the ~0 fill stays in the upper
  // half.
  const Case cases[] = {{PARAM_TYPE_INT64, 0x0000000001020304ull},
                        {PARAM_TYPE_UINT64, 0x0000000001020304ull},
                        {PARAM_TYPE_DOUBLE, 0xFFFFFFFF01020304ull},
                        {PARAM_TYPE_UINT32, 0xFFFFFFFF01020304ull}};
  for (const Case& test : cases) {
    std::uint64_t read = ~0ull;
    EXPECT_EQ(exports().getParameterWithType(handle(), probeValueId, &read, 0, test.type), FGE_OK);
    EXPECT_EQ(read, test.read) << "type " << test.type;
  }
  // The bytes are cleared before the operation runs, so a refused read
  // leaves them cleared too; the other types leave them as they were.
  const Case refused[] = {
      {PARAM_TYPE_INT64, 0}, {PARAM_TYPE_UINT64, 0}, {PARAM_TYPE_DOUBLE, ~0ull}, {PARAM_TYPE_UINT32, ~0ull}};
  for (const Case& test : refused) {
    std::uint64_t read = ~0ull;
    // DMA index 7 is refused for every type.
    EXPECT_EQ(exports().getParameterWithType(handle(), probeValueId, &read, 7, test.type), FGE_BAD_ARGUMENT);
    EXPECT_EQ(read, test.read) << "type " << test.type;
  }
}

TEST_F(Exports, ConfigurationFileCarriesTheAppletsIdentity) {
  TemporaryDirectory directory;
  const std::string path = directory.path() + "/probe.mcf";
  EXPECT_EQ(exports().saveConfig(handle(), path.c_str()), FGE_OK);
  EXPECT_EQ(session->lastError(), FGE_OK);
  const std::string text = readWholeFile(path);
  // rfind with position 0 checks that the file begins with the section header.
  EXPECT_EQ(text.rfind("[Kamerasektion]", 0), 0u);
  EXPECT_NE(text.find("Typ='ProbeLater';"), std::string::npos);
  EXPECT_EQ(exports().loadConfig(handle(), path.c_str()), FGE_OK);
  // Loading a missing file returns FGE_FILE_OPEN_FAILED, yet the last error holds
  // FGE_CONFIG_REJECTED, so the return value and the last error differ here.
  EXPECT_EQ(exports().loadConfig(handle(), (directory.path() + "/missing.mcf").c_str()), FGE_FILE_OPEN_FAILED);
  EXPECT_EQ(session->lastError(), FGE_CONFIG_REJECTED);
}

TEST_F(Exports, XmlDescriptionAnswersItsSize) {
  std::uint64_t length = 0;
  // A null buffer asks only for the size; the size reported must be more than one byte.
  EXPECT_EQ(exports().getParameterInfoXML(handle(), 0, nullptr, &length), FGE_OK);
  EXPECT_GT(length, 1u);
  // Port 7 is refused with FGE_VALUE_NOT_SUPPORTED, and the same code is stored as the last error.
  EXPECT_EQ(exports().getParameterInfoXML(handle(), 7, nullptr, &length), FGE_VALUE_NOT_SUPPORTED);
  EXPECT_EQ(session->lastError(), FGE_VALUE_NOT_SUPPORTED);
}

}  // namespace
}  // namespace velm::test
