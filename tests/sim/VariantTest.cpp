// The SDK variants: the same library file name and soname, each lacking its
// chosen exports; a process that loaded one by path finds it by soname.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkLibrary.h"

namespace {

struct Variant {
  const char* path;
  std::vector<std::string> missing;
};

const char* const kAllExports[] = {
    "Fg_InitHandleSlaveAware",
    "Fg_InitHandle",
    "Fg_getLastErrorNumber",
    "Fg_FreeGrabber",
    "Fg_getAppletId",
    "Fg_getStatusEx",
    "Fg_AcquireEx",
    "Fg_stopAcquireEx",
    "Fg_getLastPicNumberEx",
    "Fg_getLastPicNumberBlockingEx",
    "Fg_setParameterWithType",
    "Fg_getParameterWithType",
    "Fg_setParameter",
    "Fg_getParameter",
    "Fg_getParameterIdByName",
    "Fg_getParameterInfo",
};

bool contains(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& candidate : names) {
    if (candidate == name) return true;
  }
  return false;
}

TEST(SdkVariants, LackExactlyTheirChosenExports) {
  const Variant variants[] = {
      {VELMSDK5_PATH, {}},
      {VELMSDK5_NO_SLAVE_AWARE_PATH, {"Fg_InitHandleSlaveAware"}},
      {VELMSDK5_NO_INIT_PATH, {"Fg_InitHandleSlaveAware", "Fg_InitHandle"}},
      {VELMSDK5_NO_PARAMETER_INFO_PATH, {"Fg_getParameterInfo"}},
  };
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.path);
    EXPECT_NE(std::string(variant.path).find(VELMSDK5_LIBRARY_NAME), std::string::npos);
    SdkLibrary sdk(variant.path);
    ASSERT_NE(sdk.module, nullptr);
    for (const char* name : kAllExports) {
      EXPECT_EQ(sdk.bind<void (*)()>(name) == nullptr, contains(variant.missing, name)) << name;
      // The library's own code binds the same function it exports.
      EXPECT_EQ(sdk.ownAddress(name), reinterpret_cast<const void*>(sdk.bind<void (*)()>(name))) << name;
    }
  }
}

// What an applet does: "load if resident" by the bare file name finds the
// variant that the test loaded by its full path (by soname, or on Windows by
// module name).
TEST(SdkVariants, ResidentVariantIsFoundBySoname) {
  ASSERT_EQ(velm::os::loadResidentLibrary(VELMSDK5_LIBRARY_NAME), nullptr) << "an SDK is still loaded";
  SdkLibrary variant(VELMSDK5_NO_INIT_PATH);
  ASSERT_NE(variant.module, nullptr);
  velm::os::LibraryHandle resident = velm::os::loadResidentLibrary(VELMSDK5_LIBRARY_NAME);
  ASSERT_NE(resident, nullptr);
  EXPECT_EQ(velm::os::bindFunction(resident, "Fg_InitHandle"), nullptr);
  EXPECT_EQ(velm::os::bindFunction(resident, "Fg_FreeGrabber"),
            reinterpret_cast<velm::os::FunctionAddress>(variant.freeGrabber));
  velm::os::freeLibrary(resident);
}

}  // namespace
