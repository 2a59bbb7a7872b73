// A host that starts and frees applets again and again, loading and freeing
// the library each time, must not use up the process's thread-local storage.
#include <gtest/gtest.h>

#include <string>

#include "tests/applet/AppletSessionSupport.h"
#include "tests/support/ParameterIds.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace velm::test {
namespace {

#if defined(_WIN32)
// The next slot the process would hand out; it climbs when a slot leaks.
DWORD nextStorageSlot() {
  const DWORD slot = TlsAlloc();
  TlsFree(slot);
  return slot;
}
#endif

TEST(RepeatedStart, EachStartAndFreeOfAnAppletLeavesTheThreadStorageAsItWas) {
#if defined(_WIN32)
  // A set that is refused throws inside the applet, which is what first
  // reaches the runtime's thread-local storage.
  const auto startSetAndFree = [] {
    StartedApplet applet(OSTREL_PATH);
    EXPECT_NE(applet.set(id::FG_WIDTH, 1u << 30, 0), FGE_OK);
    EXPECT_EQ(applet.set(id::FG_WIDTH, 1024, 0), FGE_OK);
  };
  startSetAndFree();
  const DWORD before = nextStorageSlot();
  for (int start = 0; start < 8; ++start) {
    startSetAndFree();
  }
  EXPECT_EQ(nextStorageSlot(), before);
#else
  GTEST_SKIP() << "a POSIX system gives a library's thread storage back when it is unloaded";
#endif
}

}  // namespace
}  // namespace velm::test
