// Parameter set and get through the exports: routing by id to the SDK, the
// register library or the applet layer, the register widths, the two
// framework revisions, the last error, and the lock around every request.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/applet/AppletHarness.h"
#include "tests/applet/probe/ProbeKeys.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {
namespace {

using namespace velm::probe;

// Register addresses used by the tests below. A register's parameter id is 1000000 plus its
// address, and each comment gives the width the tests expect at that address.
constexpr std::uint32_t narrowRegister = 0x10;      // 32 bits
constexpr std::uint32_t wideRegister = 0x18;        // 64 bits
constexpr std::uint32_t wide33Register = 0x28;      // 33 bits
// The route for id 2000000 reaches this address, since 1000000 + 1000000 = 2000000. By contrast,
// 2000001 is the first design parameter.
constexpr std::uint32_t highestRegister = 1000000;  // 64 bits

// Resets velmsim before and after each test so nothing it recorded in one test is seen by the
// next.
class ParameterFrame : public ::testing::Test {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override { velmsim_reset(); }
};

// One row of the set routing table. It holds the library and DRA switch, the id and type passed,
// the expected result, and the single call velmsim should log.
struct SetRoute {
  const char* library;
  bool directRegisterAccess;
  std::int32_t id;
  std::int32_t type;
  std::int32_t result;
  std::int32_t function;  // the logged call, or VELMSIM_FN_ANY for none
  std::int32_t loggedId;
  // address is checked only for register writes. loggedId and loggedType are checked only for
  // design parameter calls. written is checked for both.
  std::uint32_t address;
  std::uint64_t written;
  std::int32_t loggedType;  // design parameters: the type the SDK saw
};

TEST_F(ParameterFrame, SetRoutesByIdAndRegisterWidth) {
  // Bit 32 is set in this value. An eight-byte write logs 0x100000005, while a four-byte write
  // logs only 5, so the written column shows which width was used.
  const std::uint64_t value = 0x100000005ull;
  const SetRoute routes[] = {
      // Design parameters: the id less 2000000, with the caller's DMA index and type.
      // The untyped call of the earlier revision moves the parameter's own kind (uint32).
      {PROBE_LATER_PATH, false, 2000001, PARAM_TYPE_INT32, 0, VELMSIM_FN_SET_PARAMETER_WITH_TYPE, 1, 0, 5,
       PARAM_TYPE_INT32},
      {PROBE_EARLIER_PATH, false, 2000001, PARAM_TYPE_INT32, 0, VELMSIM_FN_SET_PARAMETER, 1, 0, 5, PARAM_TYPE_UINT32},
      // Registers: eight bytes above 32 bits wide for any eight-byte type, else four.
      {PROBE_LATER_PATH, true, 2000000, PARAM_TYPE_UINT64, 0, VELMSIM_FN_WRITE_BOARD_REGISTER, 0, highestRegister,
       value, 0},
      {PROBE_LATER_PATH, true, 1000000 + wideRegister, PARAM_TYPE_DOUBLE, 0, VELMSIM_FN_WRITE_BOARD_REGISTER, 0,
       wideRegister, value, 0},
      {PROBE_LATER_PATH, true, 1000000 + narrowRegister, PARAM_TYPE_UINT64, 0, VELMSIM_FN_WRITE_BOARD_REGISTER, 0,
       narrowRegister, 5, 0},
      {PROBE_EARLIER_PATH, true, 1000000 + narrowRegister, PARAM_TYPE_UINT64, 0, VELMSIM_FN_WRITE_BOARD_REGISTER, 0,
       narrowRegister, 5, 0},
      // The layer: 1000000 is no register; without the switch no id is.
      {PROBE_LATER_PATH, true, 1000000, PARAM_TYPE_UINT32, FGE_BAD_ARGUMENT, VELMSIM_FN_ANY, 0, 0, 0, 0},
      {PROBE_LATER_PATH, false, 1000000 + narrowRegister, PARAM_TYPE_UINT32, FGE_BAD_ARGUMENT, VELMSIM_FN_ANY, 0, 0, 0,
       0},
  };
  // Each route gets a fresh reset, environment and session, because the switch is read when the
  // object starts.
  for (const SetRoute& route : routes) {
    SCOPED_TRACE(std::string(route.library) + " id " + std::to_string(route.id));
    velmsim_reset();
    ScopedEnvironment dra("VELM_ENABLE_DRA",
                          route.directRegisterAccess ? std::optional<std::string>("on") : std::nullopt);
    // Starts object 1 of the chosen library.
    AppletSession session(route.library, 1);
    ASSERT_NE(session.object(), nullptr);
    // Clears what the start-up logged, so the log holds only the set under test.
    velmsim_clearLog();

    // DMA index 1 is passed. Design parameter routes expect the SDK to see the same index.
    EXPECT_EQ(session.exports().setParameterWithType(session.handle(), route.id, &value, 1, route.type), route.result);
    // The result, failures included, is kept as the object's last error.
    EXPECT_EQ(session.lastError(), route.result);
    // A route refused by the layer must reach neither the SDK nor the board.
    if (route.function == VELMSIM_FN_ANY) {
      EXPECT_EQ(callCount(), 0u);
      continue;
    }
    ASSERT_EQ(callCount(), 1u);
    const VelmsimCall& logged = call(0);
    EXPECT_EQ(logged.function, route.function);
    EXPECT_EQ(logged.value, route.written);
    if (route.function == VELMSIM_FN_WRITE_BOARD_REGISTER) {
      EXPECT_EQ(logged.address, route.address);
      // The register write must go to the session's own board device.
      EXPECT_EQ(logged.device, session.board());
    } else {
      EXPECT_EQ(logged.id, route.loggedId);
      EXPECT_EQ(logged.dma, 1u);
      EXPECT_EQ(logged.type, route.loggedType);
    }
  }
}

TEST_F(ParameterFrame, GetOfRegistersWritesTheRegistersWidth) {
  // "yes" turns the switch on here; other tests use "on" and "1".
  ScopedEnvironment dra("VELM_ENABLE_DRA", "yes");
  AppletSession session(PROBE_LATER_PATH, 1);
  ASSERT_NE(session.object(), nullptr);
  velmsim_setRegisterValue(session.board(), wideRegister, 0x1122334455667788ull);
  velmsim_setRegisterValue(session.board(), narrowRegister, 0xAABBCCDDull);
  // The caller's eight bytes are seeded with start, so the test can see which bytes the get
  // overwrote.
  const auto get = [&](std::uint32_t address, std::int32_t type, std::uint64_t start) {
    std::uint64_t value = start;
    EXPECT_EQ(session.exports().getParameterWithType(session.handle(), 1000000 + static_cast<std::int32_t>(address),
                                                     &value, 0, type),
              FGE_OK);
    return value;
  };
  // A 64-bit register fills eight bytes for any eight-byte type.
  EXPECT_EQ(get(wideRegister, PARAM_TYPE_DOUBLE, 0), 0x1122334455667788ull);
  // Types 3 and 4 clear eight bytes first; the narrow register fills four.
  EXPECT_EQ(get(narrowRegister, PARAM_TYPE_INT64, ~0ull), 0x00000000AABBCCDDull);
  EXPECT_EQ(get(narrowRegister, PARAM_TYPE_UINT64, ~0ull), 0x00000000AABBCCDDull);
  // Other types leave the upper bytes alone.
  EXPECT_EQ(get(narrowRegister, PARAM_TYPE_UINT32, ~0ull), 0xFFFFFFFFAABBCCDDull);
  // DOUBLE is an eight-byte type, but the 32-bit register still fills only four bytes and clears
  // nothing. The upper FFFFFFFF stays, unlike the 64-bit read above.
  EXPECT_EQ(get(narrowRegister, PARAM_TYPE_DOUBLE, ~0ull), 0xFFFFFFFFAABBCCDDull);
}

TEST_F(ParameterFrame, FourByteTypesOnWiderRegistersAreRefusedBeforeTheBoard) {
  struct Case {
    const char* library;
    std::uint32_t address;
    std::int32_t type;
    std::int32_t result;
    std::uint64_t read;        // the caller's eight bytes after the get
    std::uint64_t registered;  // the register after the set
  };
  // The caller's memory is seeded with this pattern. A refused get must leave it unchanged.
  const std::uint64_t untouched = 0x0102030405060708ull;
  // Bit 32 is set in this value, so a 33-bit or 64-bit register keeps all of it. A 32-bit register
  // keeps only 0xCAFEF00D.
  const std::uint64_t written = 0x00000001CAFEF00Dull;
  // Only INT64 reaches a register wider than 32 bits. On the 32-bit register, a get overwrites the
  // low four bytes of untouched, giving 0x01020304AABBCCDD.
  const Case cases[] = {
      {PROBE_LATER_PATH, wide33Register, PARAM_TYPE_INT32, FGE_BAD_ARGUMENT, untouched, 0x1AABBCCDDull},
      {PROBE_LATER_PATH, wide33Register, PARAM_TYPE_UINT32, FGE_BAD_ARGUMENT, untouched, 0x1AABBCCDDull},
      {PROBE_LATER_PATH, wide33Register, PARAM_TYPE_INT64, FGE_OK, 0x1AABBCCDDull, written},
      {PROBE_LATER_PATH, wideRegister, PARAM_TYPE_INT32, FGE_BAD_ARGUMENT, untouched, 0x1122334455667788ull},
      {PROBE_LATER_PATH, wideRegister, PARAM_TYPE_UINT32, FGE_BAD_ARGUMENT, untouched, 0x1122334455667788ull},
      {PROBE_LATER_PATH, wideRegister, PARAM_TYPE_INT64, FGE_OK, 0x1122334455667788ull, written},
      // The earlier revision's operations carry no type, but the caller
      // still named four bytes at the export.
      {PROBE_EARLIER_PATH, wideRegister, PARAM_TYPE_UINT32, FGE_BAD_ARGUMENT, untouched, 0x1122334455667788ull},
      // Four bytes of a 32-bit register fit any type.
      {PROBE_LATER_PATH, narrowRegister, PARAM_TYPE_UINT32, FGE_OK, 0x01020304AABBCCDDull, 0xCAFEF00Dull},
  };
  // Set once for all cases, before any session starts.
  ScopedEnvironment dra("VELM_ENABLE_DRA", "on");
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.library) + " register " + std::to_string(test.address) + " type " +
                 std::to_string(test.type));
    velmsim_reset();
    AppletSession session(test.library, 1);
    ASSERT_NE(session.object(), nullptr);
    // Registers are written after the reset, so every case starts from the same board contents.
    velmsim_setRegisterValue(session.board(), wide33Register, 0x1AABBCCDDull);
    velmsim_setRegisterValue(session.board(), wideRegister, 0x1122334455667788ull);
    velmsim_setRegisterValue(session.board(), narrowRegister, 0xAABBCCDDull);
    const std::int32_t id = 1000000 + static_cast<std::int32_t>(test.address);
    // A refused request must not reach the board. Only a success logs one board call: the read for
    // the get, or the write for the set.
    const std::uint32_t boardCalls = test.result == FGE_OK ? 1u : 0u;

    velmsim_clearLog();
    std::uint64_t value = untouched;
    EXPECT_EQ(session.exports().getParameterWithType(session.handle(), id, &value, 0, test.type), test.result);
    EXPECT_EQ(session.lastError(), test.result);
    EXPECT_EQ(value, test.read);
    EXPECT_EQ(callCount(), boardCalls);

    velmsim_clearLog();
    EXPECT_EQ(session.exports().setParameterWithType(session.handle(), id, &written, 0, test.type), test.result);
    EXPECT_EQ(callCount(), boardCalls);
    std::uint64_t registered = 0;
    // Reads the register directly to see whether the set reached it.
    velmsim_registerValue(session.board(), test.address, &registered);
    EXPECT_EQ(registered, test.registered);
  }
}

TEST_F(ParameterFrame, FailedRegisterReadLeavesTheCallersMemory) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", "1");
  AppletSession session(PROBE_LATER_PATH, 1);
  ASSERT_NE(session.object(), nullptr);
  VelmsimFailure rule{};
  // The rule makes board register reads fail with status -55.
  rule.function = VELMSIM_FN_READ_BOARD_REGISTER;
  rule.status = -55;
  // A return of 0 means velmsim accepted the failure rule.
  ASSERT_EQ(velmsim_failCall(&rule), 0);
  std::uint64_t value = 0x0102030405060708ull;
  // The board's status is returned as is, not mapped to an FGE code, and the caller's bytes stay
  // as seeded.
  EXPECT_EQ(
      session.exports().getParameterWithType(session.handle(), 1000000 + wideRegister, &value, 0, PARAM_TYPE_DOUBLE),
      -55);
  EXPECT_EQ(value, 0x0102030405060708ull);
  EXPECT_EQ(session.lastError(), -55);
}

TEST_F(ParameterFrame, DesignParameterGetPerRevision) {
  struct Case {
    const char* library;
    std::int32_t function;
    std::int32_t type;
  };
  // The later revision uses the typed get with the caller's INT32. The earlier one uses the
  // untyped get, and the SDK sees the parameter's own UINT32.
  const Case cases[] = {{PROBE_LATER_PATH, VELMSIM_FN_GET_PARAMETER_WITH_TYPE, PARAM_TYPE_INT32},
                        {PROBE_EARLIER_PATH, VELMSIM_FN_GET_PARAMETER, PARAM_TYPE_UINT32}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.library);
    velmsim_reset();
    AppletSession session(test.library, 1);
    ASSERT_NE(session.object(), nullptr);
    const std::uint32_t written = 321;
    // Writes 321 first so the get has a known value to read.
    ASSERT_EQ(session.exports().setParameterWithType(session.handle(), 2000001, &written, 0, PARAM_TYPE_UINT32), 0);
    velmsim_clearLog();
    std::uint32_t read = 0;
    EXPECT_EQ(session.exports().getParameterWithType(session.handle(), 2000001, &read, 0, PARAM_TYPE_INT32), 0);
    EXPECT_EQ(read, 321u);
    // Only the get is logged, because the log was cleared after the set.
    ASSERT_EQ(callCount(), 1u);
    EXPECT_EQ(call(0).function, test.function);
    EXPECT_EQ(call(0).id, 1);
    EXPECT_EQ(call(0).type, test.type);
  }
}

TEST_F(ParameterFrame, SdkStatusIsReturnedAndKeptAsLastError) {
  AppletSession session(PROBE_LATER_PATH, 1);
  ASSERT_NE(session.object(), nullptr);
  const std::uint32_t value = 5;
  // The stand-in knows no design parameter 2.
  EXPECT_EQ(session.exports().setParameterWithType(session.handle(), 2000002, &value, 0, PARAM_TYPE_UINT32),
            VELMSIM_ERROR_BAD_ARGUMENT);
  EXPECT_EQ(session.lastError(), VELMSIM_ERROR_BAD_ARGUMENT);
}

TEST_F(ParameterFrame, LayerReceivesTheCallersTypeInBothRevisions) {
  struct Case {
    const char* library;
    std::int32_t typeSeen;
  };
  const Case cases[] = {{PROBE_LATER_PATH, PARAM_TYPE_UINT64}, {PROBE_EARLIER_PATH, PARAM_TYPE_UINT64}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.library);
    AppletSession session(test.library, 1);
    ASSERT_NE(session.object(), nullptr);
    const std::int32_t value = 42;
    // The set names UINT64 while passing a four-byte int. The layer reads 42 back either way.
    EXPECT_EQ(session.exports().setParameterWithType(session.handle(), probeValueId, &value, 1, PARAM_TYPE_UINT64),
              FGE_OK);
    std::int32_t read = 0;
    EXPECT_EQ(session.exports().getParameterWithType(session.handle(), probeValueId, &read, 1, PARAM_TYPE_INT32),
              FGE_OK);
    EXPECT_EQ(read, 42);
    std::int32_t typeSeen = -1;
    session.exports().getParameterWithType(session.handle(), probeLastTypeId, &typeSeen, 0, PARAM_TYPE_INT32);
    // UINT64 is expected even though the get just before used INT32. So the recorded type follows
    // the set, in both revisions.
    EXPECT_EQ(typeSeen, test.typeSeen);
  }
}

TEST_F(ParameterFrame, ThrownCodesBecomeTheResultAndFreeTheLock) {
  AppletSession session(PROBE_LATER_PATH, 1);
  ASSERT_NE(session.object(), nullptr);
  const std::int32_t value = 9;
  const auto set = [&](std::int32_t id, std::uint32_t dma) {
    return session.exports().setParameterWithType(session.handle(), id, &value, dma, PARAM_TYPE_INT32);
  };
  // probeFailId makes the layer give FGE_OUT_OF_RANGE. It also becomes the last error.
  EXPECT_EQ(set(probeFailId, 0), FGE_OUT_OF_RANGE);
  EXPECT_EQ(session.lastError(), FGE_OUT_OF_RANGE);
  // The lock was given back on the way out.
  EXPECT_EQ(set(probeValueId, 0), FGE_OK);
  EXPECT_EQ(session.lastError(), FGE_OK);
  // A DMA channel without a port.
  EXPECT_EQ(set(probeValueId, 4), FGE_BAD_ARGUMENT);
  // 0xFFFFFFFF is refused like 4. The later revision accepts DMA 0 and 1 here.
  EXPECT_EQ(set(probeValueId, 0xFFFFFFFFu), FGE_BAD_ARGUMENT);
  EXPECT_EQ(session.lastError(), FGE_BAD_ARGUMENT);
}

TEST_F(ParameterFrame, EarlierRevisionKnowsTwoPorts) {
  AppletSession session(PROBE_EARLIER_PATH, 1);
  ASSERT_NE(session.object(), nullptr);
  const std::int32_t value = 9;
  EXPECT_EQ(session.exports().setParameterWithType(session.handle(), probeValueId, &value, 1, PARAM_TYPE_INT32),
            FGE_OK);
  // DMA 1 is accepted but 2 is refused by the earlier revision.
  EXPECT_EQ(session.exports().setParameterWithType(session.handle(), probeValueId, &value, 2, PARAM_TYPE_INT32),
            FGE_BAD_ARGUMENT);
}

TEST_F(ParameterFrame, OtherExceptionsBecomeACodeAndKeepTheLastError) {
  AppletSession session(PROBE_LATER_PATH, 1);
  ASSERT_NE(session.object(), nullptr);
  const std::int32_t value = 9;
  ASSERT_EQ(session.exports().setParameterWithType(session.handle(), probeFailId, &value, 0, PARAM_TYPE_INT32),
            FGE_OUT_OF_RANGE);
  // The allocation failure returns FGE_OUT_OF_MEMORY, yet the last error still holds
  // FGE_OUT_OF_RANGE from the set before it.
  EXPECT_EQ(session.exports().setParameterWithType(session.handle(), probeAllocFailId, &value, 0, PARAM_TYPE_INT32),
            FGE_OUT_OF_MEMORY);
  EXPECT_EQ(session.lastError(), FGE_OUT_OF_RANGE);
  // A normal set still succeeds, so the failure left the object usable.
  EXPECT_EQ(session.exports().setParameterWithType(session.handle(), probeValueId, &value, 0, PARAM_TYPE_INT32),
            FGE_OK);
}

TEST_F(ParameterFrame, NullValueTouchesNothing) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", "on");
  AppletSession session(PROBE_LATER_PATH, 1);
  ASSERT_NE(session.object(), nullptr);
  // One id for each route: a design parameter, a register and the layer.
  const std::int32_t ids[] = {2000001, 1000000 + narrowRegister, probeValueId};
  for (const std::int32_t id : ids) {
    SCOPED_TRACE(id);
    velmsim_clearLog();
    EXPECT_EQ(session.exports().setParameterWithType(session.handle(), id, nullptr, 0, PARAM_TYPE_UINT32),
              FGE_BAD_ARGUMENT);
    EXPECT_EQ(session.lastError(), FGE_BAD_ARGUMENT);
    EXPECT_EQ(session.exports().getParameterWithType(session.handle(), id, nullptr, 0, PARAM_TYPE_INT64),
              FGE_BAD_ARGUMENT);
    // A null value is refused before any SDK or board call, for both set and get.
    EXPECT_EQ(callCount(), 0u);
  }
  // The layer never saw a request.
  std::int32_t typeSeen = 0;
  session.exports().getParameterWithType(session.handle(), probeLastTypeId, &typeSeen, 0, PARAM_TYPE_INT32);
  // -1 is what the probe reports when no set has reached the layer.
  EXPECT_EQ(typeSeen, -1);
}

// result starts at 1 and calls at 0, so the test can see whether the hook ran, how often, and what
// the nested set returned.
struct NestedRequest {
  AppletSession* session;
  std::int32_t result = 1;
  int calls = 0;
};

// velmsim runs this while the outer set is writing, so it tries a second set on the same object
// from inside the first.
void setFromWriteHook(const VelmsimCall*, void* context) {
  auto* request = static_cast<NestedRequest*>(context);
  ++request->calls;
  const std::int32_t value = 99;
  request->result = request->session->exports().setParameterWithType(request->session->handle(), probeValueId, &value,
                                                                     0, PARAM_TYPE_INT32);
}

TEST_F(ParameterFrame, NestedSetFromTheSdkIsRefusedAndTheOuterSetCompletes) {
  AppletSession session(PROBE_LATER_PATH, 0);
  ASSERT_NE(session.object(), nullptr);
  NestedRequest request{&session};
  // From here, velmsim calls the hook on each write.
  velmsim_setWriteHook(setFromWriteHook, &request);
  const std::uint32_t value = 5;
  EXPECT_EQ(session.exports().setParameterWithType(session.handle(), 2000001, &value, 0, PARAM_TYPE_UINT32), FGE_OK);
  // The hook is removed before the checks, so no later write triggers it.
  velmsim_setWriteHook(nullptr, nullptr);
  EXPECT_EQ(request.calls, 1);
  // The nested set is refused with FGE_NOT_SUPPORTED, while the outer set still returns FGE_OK.
  EXPECT_EQ(request.result, FGE_NOT_SUPPORTED);
  // The refused nested set does not overwrite the outer request's last error.
  EXPECT_EQ(session.lastError(), FGE_OK);
  std::int32_t read = 0;
  EXPECT_EQ(session.exports().getParameterWithType(session.handle(), probeValueId, &read, 0, PARAM_TYPE_INT32), FGE_OK);
  // The layer still holds its default value, so the nested set of 99 never reached it.
  EXPECT_EQ(read, probeDefaultValue);
}

}  // namespace
}  // namespace velm::test
