// The framework's applet object on its own, inside this test program: the
// operations that no export reaches, the DMA lookup, the mapping of
// exceptions to codes and the process-wide handle record.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "framework/ErrorStatus.h"
#include "framework/FgKelWrapperImplBase.h"
#include "framework/FgWrapperContext.h"
#include "velm/errors.h"

namespace velm {
namespace {

// No image, object factory or Info handler: just enough for the base class to name itself, as
// hapFileName and getAppletTypeName show.
const AppletDefinition localDefinition{
    .name = "Local",
    .revision = FrameworkRevision::later,
    .image = nullptr,
    .imageSize = 0,
    .createObject = nullptr,
    .info = nullptr,
};

class LocalObject final : public FgKelWrapperImplBase {
 public:
  // DMA 0 maps to port 0 and DMA 1 to port 1, giving getPortOfDma one known channel and leaving
  // others unknown.
  LocalObject() : FgKelWrapperImplBase(localDefinition) { dmaToPort = {{0, 0}, {1, 1}}; }
  // Each framework hook does nothing and succeeds, so only behaviour of the base class is under
  // test.
  LoadStatus loadParameterValues(Fg_ConfigFileParser&) override { return {FGE_OK}; }
  void saveParameterValues(Fg_ConfigFileParser&) override {}
  void buildParameterInfo() override {}
  void buildParameterRegistry() override {}
  void resolveHardwareParameterIds() override {}
  void initTriggerOutputs(StartUpReport&) override {}
  void setDefaultParameters(StartUpReport&) override {}
  std::int32_t setParameterById(std::int32_t, const void*, std::uint32_t, std::int32_t) override { return 0; }
  std::int32_t getParameterById(std::int32_t, void*, std::uint32_t, std::int32_t) override { return 0; }
};

// Returns the text of a runtime_error thrown by the operation, or "(nothing thrown)" so that a
// missing throw fails with a readable value; other exception types propagate.
template <typename Operation>
std::string runtimeErrorText(Operation operation) {
  try {
    operation();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "(nothing thrown)";
}

TEST(AppletObject, NotImplementedOperationsThrowTheirTexts) {
  LocalObject object;
  EXPECT_EQ(runtimeErrorText([&] { object.processChannelToDma(); }), "processChannelToDma() is not implemented.");
  EXPECT_EQ(runtimeErrorText([&] { object.mapDmaToFormat(); }), "mapDmaToFormat() is not implemented.");
  EXPECT_EQ(runtimeErrorText([&] { object.setDmaAlignment(); }), "setDmaAlignment() is not implemented.");
  EXPECT_EQ(runtimeErrorText([&] { object.getDmaAlignment(); }), "getDmaAlignment() is not implemented.");
}

TEST(AppletObject, IdentityAndBaseName) {
  LocalObject object;
  EXPECT_STREQ(object.getVendorName(), "Velmora GmbH");
  EXPECT_STREQ(object.getAppletTypeName(), "Local");
  EXPECT_STREQ(object.getAppletVersion(), "2.2");
  EXPECT_EQ(object.getLoadAppletId(), 0);
  EXPECT_EQ(object.hapFileName(), "Local.hap");
  // Linked into this program, the framework finds the program's own file.
  EXPECT_EQ(object.libraryBaseName(), "applet_tests");
  EXPECT_EQ(object.context().getLastError(), 0);
}

TEST(AppletObject, PortOfDmaThrowsTheCodeForAnUnknownChannel) {
  LocalObject object;
  EXPECT_EQ(object.getPortOfDma(1), 1);
  // 2 lies past the mapped channels and -1 is negative; each must throw the int code
  // FGE_BAD_ARGUMENT instead of returning a port.
  for (const std::int32_t dma : {2, -1}) {
    try {
      object.getPortOfDma(dma);
      ADD_FAILURE() << "no throw for DMA " << dma;
    } catch (int code) {
      EXPECT_EQ(code, FGE_BAD_ARGUMENT);
    }
  }
}

TEST(AppletObject, ExceptionsMapToCodes) {
  // Calls raise inside a catch block so statusOfCurrentException sees the active exception; 1
  // marks that nothing was thrown.
  const auto status = [](auto raise) {
    try {
      raise();
    } catch (...) {
      return statusOfCurrentException();
    }
    return 1;
  };
  // A thrown int passes through unchanged as the status.
  EXPECT_EQ(status([] { throw -6000; }), -6000);
  // A code travels as an int (throwError); an enumerator thrown as such is none.
  EXPECT_EQ(status([] { throw FGE_NOT_MULTIPLE; }), FGE_NOT_SUPPORTED);
  EXPECT_EQ(status([] { throw 5; }), FGE_NOT_SUPPORTED);
  // Out of memory is the only exception here given its own code; logic and runtime errors,
  // enumerators and doubles all map to FGE_NOT_SUPPORTED.
  EXPECT_EQ(status([] { throw std::bad_alloc(); }), FGE_OUT_OF_MEMORY);
  EXPECT_EQ(status([] { throw std::logic_error("GenericLock object got lock but is already marked as locked"); }),
            FGE_NOT_SUPPORTED);
  EXPECT_EQ(status([] { throw std::runtime_error("mapDmaToFormat() is not implemented."); }), FGE_NOT_SUPPORTED);
  EXPECT_EQ(status([] { throw 2.5; }), FGE_NOT_SUPPORTED);
}

// The record is process-wide: a non-null argument replaces the stored handle, and null only reads
// it back. The addresses are compared, never dereferenced.
TEST(AppletObject, LastHandlesKeepTheNewestNonNullOne) {
  auto* firstDevice = reinterpret_cast<VelmDeviceHandle*>(0x1000);
  auto* secondDevice = reinterpret_cast<VelmDeviceHandle*>(0x2000);
  auto* image = reinterpret_cast<VelmHapHandle*>(0x3000);
  EXPECT_EQ(lastDeviceHandle(firstDevice), firstDevice);
  EXPECT_EQ(lastDeviceHandle(nullptr), firstDevice);
  EXPECT_EQ(lastDeviceHandle(secondDevice), secondDevice);
  EXPECT_EQ(lastDeviceHandle(nullptr), secondDevice);
  EXPECT_EQ(lastHapHandle(image), image);
  EXPECT_EQ(lastHapHandle(nullptr), image);
}

TEST(AppletObject, SdkWrappersWithoutTheSdkAnswerUnavailable) {
  // A context with no SDK bound answers FGE_UNAVAILABLE from each SDK call and null for the
  // parameter info, yet setLastError still returns its argument and stores it in the slot.
  FgWrapperContext context;
  std::int32_t value = 0;
  EXPECT_EQ(context.sdkGetParameterIdByName("x"), FGE_UNAVAILABLE);
  EXPECT_EQ(context.sdkSetParameterWithType(1, &value, 0, 1), FGE_UNAVAILABLE);
  EXPECT_EQ(context.sdkGetParameterWithType(1, &value, 0, 1), FGE_UNAVAILABLE);
  EXPECT_EQ(context.sdkSetParameter(1, &value, 0), FGE_UNAVAILABLE);
  EXPECT_EQ(context.sdkGetParameter(1, &value, 0), FGE_UNAVAILABLE);
  EXPECT_EQ(context.sdkGetParameterInfo(), nullptr);
  EXPECT_EQ(context.getSdkLastError(), FGE_UNAVAILABLE);
  EXPECT_EQ(context.setLastError(-3), -3);
  EXPECT_EQ(*context.getLastErrorSlot(), -3);
}

}  // namespace
}  // namespace velm
