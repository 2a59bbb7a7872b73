// Each stand-in binds its own exported names to its own functions, even
// when a library loaded before it defines the same names (as an applet and
// the SDK do): the interposer library, linked ahead of the stand-ins,
// defines them all.
#include <gtest/gtest.h>

#include "framework/os/Platform.h"
#include "velmsim/hap_catalogue.h"
#include "velmsim/velmsim.h"

// Defined by the interposer library; it counts the calls that reached any of its definitions.
extern "C" int32_t interposerHits();

namespace {

// Owns a loaded module and frees it when it goes out of scope.
struct Library {
  explicit Library(velm::os::LibraryHandle handle) : module(handle) {}
  ~Library() { velm::os::freeLibrary(module); }
  const void* address(const char* name) const {
    return reinterpret_cast<const void*>(velm::os::bindFunction(module, name));
  }
  velm::os::LibraryHandle module;
};

const void* interposed(const char* name) {
  // Load-if-resident only finds the interposer because it is linked into the test program. Being
  // static, it is looked up once and freed at process exit.
  static const Library interposer(velm::os::loadResidentLibrary("libsim_test_interposer.so"));
  return interposer.address(name);
}

// For each role, the interposer must define the name, or the test proves nothing. The address the
// library's own code binds must equal its export, and it must differ from the interposer's.
void expectOwnBinding(const Library& library, const void* (*ownAddress)(const char*),
                      std::initializer_list<const char*> roles) {
  ASSERT_NE(library.module, nullptr);
  for (const char* role : roles) {
    SCOPED_TRACE(role);
    ASSERT_NE(interposed(role), nullptr);
    EXPECT_EQ(ownAddress(role), library.address(role));
    EXPECT_NE(ownAddress(role), interposed(role));
  }
}

// The runtime library is linked into the test program, so load-if-resident finds it.
TEST(SymbolBinding, RuntimeLibrary) {
  const Library velmrun(velm::os::loadResidentLibrary("libvelmrun.so"));
  expectOwnBinding(velmrun, &velmsim_runOwnAddress,
                   {"hapOpenFromMemory", "hapOpenFile", "hapClose", "hapGetRegisterCount", "hapGetRegisterName",
                    "hapGetRegisterAddress", "hapGetRegisterWidth", "hapIsRegisterWritable", "hapGetEventDescriptor"});
  // hapOpenFile passes its bytes on to hapOpenFromMemory by name.
  const int32_t before = interposerHits();
  auto* openFile = reinterpret_cast<VelmHapHandle* (*)(const char*, int32_t, int32_t)>(
      velm::os::bindFunction(velmrun.module, "hapOpenFile"));
  auto* close = reinterpret_cast<void (*)(VelmHapHandle*)>(velm::os::bindFunction(velmrun.module, "hapClose"));
  // The call goes through the pointer bound from velmrun itself, not through the process's global
  // scope.
  VelmHapHandle* hap = openFile(VELMSIM_SAMPLE_SOURCE, 3652, 1);
  EXPECT_NE(hap, nullptr) << velmsim_lastImageError();
  close(hap);
  // An unchanged count shows that hapOpenFile's call to hapOpenFromMemory stayed inside velmrun.
  // The interposer's version would have counted the call and returned null.
  EXPECT_EQ(interposerHits(), before);
}

TEST(SymbolBinding, RegisterLibrary) {
  const Library velmHw(velm::os::loadResidentLibrary("libvelm_hw.so"));
  expectOwnBinding(velmHw, &velmsim_hwOwnAddress, {"writeBoardRegister", "readBoardRegister"});
}

TEST(SymbolBinding, SdkLibrary) {
  // The SDK isn't linked in, so it is loaded by path. Its own-address query is then bound from the
  // module rather than called directly.
  const Library sdk(velm::os::loadLibrary(VELMSDK5_PATH));
  ASSERT_NE(sdk.module, nullptr);
  auto* ownAddress =
      reinterpret_cast<velmsim_sdkOwnAddress_t>(velm::os::bindFunction(sdk.module, "velmsim_sdkOwnAddress"));
  ASSERT_NE(ownAddress, nullptr);
  expectOwnBinding(sdk, ownAddress,
                   {"Fg_InitHandleSlaveAware", "Fg_InitHandle", "Fg_getLastErrorNumber", "Fg_FreeGrabber",
                    "Fg_getAppletId", "Fg_getStatusEx", "Fg_AcquireEx", "Fg_stopAcquireEx", "Fg_getLastPicNumberEx",
                    "Fg_getLastPicNumberBlockingEx", "Fg_setParameterWithType", "Fg_getParameterWithType",
                    "Fg_setParameter", "Fg_getParameter", "Fg_getParameterIdByName", "Fg_getParameterInfo"});
}

}  // namespace
