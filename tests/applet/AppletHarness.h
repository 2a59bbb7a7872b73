#pragma once

// Starting applet libraries for the tests the way the SDK does: load the
// library by path, bind its exports by name, hand Std_entry a simulated
// board. Tests that need another SDK build run in a child process of this
// program (runChild), because a process keeps the first SDK it loads.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/os/Platform.h"
#include "tests/support/ReachableFolder.h"
#include "velm/applet_exports.h"
#include "velmsim/hap_catalogue.h"
#include "velmsim/velmsim.h"

namespace velm::test {

// A library loaded by path, released with the object.
class Library {
 public:
  explicit Library(const std::string& path);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  bool loaded() const { return handle != nullptr; }
  template <typename Function>
  Function bind(const char* name) const {
    return os::bindFunctionAs<Function>(handle, name);
  }

 private:
  os::LibraryHandle handle;
};

// The 31 exports of one applet library.
struct AppletExports {
  explicit AppletExports(const Library& library);

  Std_entry_t stdEntry;
  Info_t info;
  Fg_FreeGrabber_applet_t freeGrabber;
  Fg_getLastErrorNumber_applet_t getLastErrorNumber;
  Fg_AcquireEx_applet_t acquireEx;
  Fg_stopAcquireEx_applet_t stopAcquireEx;
  Fg_getLastPicNumberEx_applet_t getLastPicNumberEx;
  Fg_getLastPicNumberBlockingEx_applet_t getLastPicNumberBlockingEx;
  Fg_getStatusEx_applet_t getStatusEx;
  Fg_getAppletId_applet_t getAppletId;
  Fg_setParameterWithType_applet_t setParameterWithType;
  Fg_getParameterWithType_applet_t getParameterWithType;
  Fg_getNrOfParameter_applet_t getNrOfParameter;
  Fg_getParameterId_applet_t getParameterId;
  Fg_getParameterIdByName_applet_t getParameterIdByName;
  Fg_getParameterName_applet_t getParameterName;
  Fg_getParameterInfo_applet_t getParameterInfo;
  Fg_getParameterInfoXML_applet_t getParameterInfoXML;
  Fg_saveConfig_applet_t saveConfig;
  Fg_loadConfig_applet_t loadConfig;
  Fg_getEventMask_applet_t getEventMask;
  Fg_getEventName_applet_t getEventName;
  Fg_AllocShading_applet_t allocShading;
  Fg_FreeShading_applet_t freeShading;
  Shad_SetSubValueLine_applet_t setSubValueLine;
  Shad_SetMultValueLine_applet_t setMultValueLine;
  Shad_SetFixedPatternNoiseLine_applet_t setFixedPatternNoiseLine;
  Shad_GetMaxLine_applet_t getMaxLine;
  Shad_GetAccess_applet_t getAccess;
  Shad_FreeAccess_applet_t freeAccess;
  Shad_WriteActLine_applet_t writeActLine;
};

// The SDK build this process uses: the one VELM_TEST_SDK names (set for a
// child process), else the standard stand-in. Loaded once, kept until exit.
void loadProcessSdk();

// One applet library started on a fresh simulated board. The destructor frees
// what the test left: the object (Fg_FreeGrabber), the board, the library.
class AppletSession {
 public:
  AppletSession(const std::string& libraryPath, std::uint32_t flags);
  ~AppletSession();
  AppletSession(const AppletSession&) = delete;
  AppletSession& operator=(const AppletSession&) = delete;

  const AppletExports& exports() const { return *entry; }
  // The caller's slot; its address is the handle of every export.
  VelmAppletObject** handle() { return &slot; }
  VelmAppletObject* object() const { return slot; }
  std::int32_t startError() const { return error; }
  VelmDeviceHandle* board() const { return device; }
  std::int32_t lastError() { return entry->getLastErrorNumber(&slot); }
  // Test-only Info items of the probe applets.
  std::string infoText(std::int32_t key) const;
  std::int32_t infoStatus(std::int32_t key) const;

 private:
  std::unique_ptr<Library> library;
  std::unique_ptr<AppletExports> entry;
  VelmDeviceHandle* device = nullptr;
  VelmAppletObject* slot = nullptr;
  std::int32_t error = 1;
};

// Sets or removes an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, std::optional<std::string> value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name;
  std::optional<std::string> previous;
};

// Changes the working directory for the life of the object.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::string& directory);
  ~ScopedWorkingDirectory();
  ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
  ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

 private:
  std::string previous;
};

// A fresh empty directory, removed with the object.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  const std::string& path() const { return directory; }
  // Puts the directory, still empty, where the child of runUnprivileged
  // reaches it; empty, or why no such place was found.
  std::string moveWhereAnotherUserReaches();

 private:
  std::string directory;
  std::optional<ReachableFolder> reachable;
};

// Runs the tests matching `filter` in a child process of this program with
// the given environment; true when they all passed.
bool runChild(const std::string& filter, const std::map<std::string, std::string>& environment);

// True in a child started by runChild for that child's test.
bool inChild(const char* testName);

// The log of the stand-ins since the last clear.
std::uint32_t callCount();
const VelmsimCall& call(std::uint32_t index);

}  // namespace velm::test
