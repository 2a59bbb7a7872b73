/*
 * Starts applet libraries inside this test process and supports the tests around them.
 * loadProcessSdk loads the SDK build once per process, before any AppletSession loads its applet
 * library. AppletExports binds each export by name and throws when one is missing. The session
 * then creates a simulated board, hands it to Std_entry, and its destructor frees the object
 * before the board. Scoped helpers set and later restore environment variables and the working
 * directory, while runChild reruns this program under a gtest filter and inChild, in that child,
 * writes the marker file that proves the test really ran.
 */
#include "tests/applet/AppletHarness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace velm::test {

namespace {

// On POSIX an absent value unsets the variable, so restoring a variable that was unset before
// removes it rather than leaving it set to empty; the last argument 1 of setenv overwrites an
// existing value.
void setVariable(const std::string& name, const std::optional<std::string>& value) {
#if defined(_WIN32)
  // The process environment itself, where an empty value stays set.
  SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
#else
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
#endif
}

// Binds one export by name and throws with that name when it is missing, so no AppletExports is
// ever built with a null member.
template <typename Function>
Function required(const Library& library, const char* name) {
  const auto function = library.bind<Function>(name);
  if (function == nullptr) {
    throw std::runtime_error(std::string("applet library lacks ") + name);
  }
  return function;
}

// Its address lies in this program's own image, which lets os::modulePathOf find the program file
// for runChild; its value is never read.
const char programAnchor = 0;

}  // namespace

Library::Library(const std::string& path) : handle(os::loadLibrary(path)) {}

// Only a successful load is freed; a failed one leaves a null handle and loaded() false.
Library::~Library() {
  if (handle != nullptr) {
    os::freeLibrary(handle);
  }
}

// The members are bound in declaration order, and the first missing export throws, which aborts
// the whole construction.
AppletExports::AppletExports(const Library& library)
    : stdEntry(required<Std_entry_t>(library, "Std_entry")),
      info(required<Info_t>(library, "Info")),
      freeGrabber(required<Fg_FreeGrabber_applet_t>(library, "Fg_FreeGrabber")),
      getLastErrorNumber(required<Fg_getLastErrorNumber_applet_t>(library, "Fg_getLastErrorNumber")),
      acquireEx(required<Fg_AcquireEx_applet_t>(library, "Fg_AcquireEx")),
      stopAcquireEx(required<Fg_stopAcquireEx_applet_t>(library, "Fg_stopAcquireEx")),
      getLastPicNumberEx(required<Fg_getLastPicNumberEx_applet_t>(library, "Fg_getLastPicNumberEx")),
      getLastPicNumberBlockingEx(
          required<Fg_getLastPicNumberBlockingEx_applet_t>(library, "Fg_getLastPicNumberBlockingEx")),
      getStatusEx(required<Fg_getStatusEx_applet_t>(library, "Fg_getStatusEx")),
      getAppletId(required<Fg_getAppletId_applet_t>(library, "Fg_getAppletId")),
      setParameterWithType(required<Fg_setParameterWithType_applet_t>(library, "Fg_setParameterWithType")),
      getParameterWithType(required<Fg_getParameterWithType_applet_t>(library, "Fg_getParameterWithType")),
      getNrOfParameter(required<Fg_getNrOfParameter_applet_t>(library, "Fg_getNrOfParameter")),
      getParameterId(required<Fg_getParameterId_applet_t>(library, "Fg_getParameterId")),
      getParameterIdByName(required<Fg_getParameterIdByName_applet_t>(library, "Fg_getParameterIdByName")),
      getParameterName(required<Fg_getParameterName_applet_t>(library, "Fg_getParameterName")),
      getParameterInfo(required<Fg_getParameterInfo_applet_t>(library, "Fg_getParameterInfo")),
      getParameterInfoXML(required<Fg_getParameterInfoXML_applet_t>(library, "Fg_getParameterInfoXML")),
      saveConfig(required<Fg_saveConfig_applet_t>(library, "Fg_saveConfig")),
      loadConfig(required<Fg_loadConfig_applet_t>(library, "Fg_loadConfig")),
      getEventMask(required<Fg_getEventMask_applet_t>(library, "Fg_getEventMask")),
      getEventName(required<Fg_getEventName_applet_t>(library, "Fg_getEventName")),
      allocShading(required<Fg_AllocShading_applet_t>(library, "Fg_AllocShading")),
      freeShading(required<Fg_FreeShading_applet_t>(library, "Fg_FreeShading")),
      setSubValueLine(required<Shad_SetSubValueLine_applet_t>(library, "Shad_SetSubValueLine")),
      setMultValueLine(required<Shad_SetMultValueLine_applet_t>(library, "Shad_SetMultValueLine")),
      setFixedPatternNoiseLine(
          required<Shad_SetFixedPatternNoiseLine_applet_t>(library, "Shad_SetFixedPatternNoiseLine")),
      getMaxLine(required<Shad_GetMaxLine_applet_t>(library, "Shad_GetMaxLine")),
      getAccess(required<Shad_GetAccess_applet_t>(library, "Shad_GetAccess")),
      freeAccess(required<Shad_FreeAccess_applet_t>(library, "Shad_FreeAccess")),
      writeActLine(required<Shad_WriteActLine_applet_t>(library, "Shad_WriteActLine")) {}

void loadProcessSdk() {
  // The flag is set before the load is tried, so a load that throws is reported once and later
  // calls return without retrying.
  static bool done = false;
  if (done) {
    return;
  }
  done = true;
  const std::string path = os::environmentVariable("VELM_TEST_SDK").value_or(VELMSDK5_PATH);
  // The value "none" loads no SDK build at all; on Windows it also narrows the DLL search so that
  // a name without a folder no longer finds the SDK lying beside the program.
  if (path == "none") {
#if defined(_WIN32)
    // The SDK lies beside this program, where a library named without a
    // folder is found first; from now on such names are looked for only in
    // the system's folder. The board libraries are already loaded.
    if (SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) == 0) {
      throw std::runtime_error("cannot hide the SDK beside this program");
    }
#endif
    return;
  }
  // Kept for the life of the process: the applets find it resident.
  static Library sdk(path);
  if (!sdk.loaded()) {
    throw std::runtime_error("cannot load the SDK stand-in " + path);
  }
}

AppletSession::AppletSession(const std::string& libraryPath, std::uint32_t flags) {
  // This must come before the applet library loads, because the applet expects the SDK to be
  // resident.
  loadProcessSdk();
  library = std::make_unique<Library>(libraryPath);
  if (!library->loaded()) {
    throw std::runtime_error("cannot load the applet library " + libraryPath);
  }
  entry = std::make_unique<AppletExports>(*library);
  device = velmsim_createBoard();
  // Std_entry writes its status into error and returns the object or null; StartedApplet relies on
  // a null slot to report startError.
  slot = entry->stdEntry(device, &error, flags);
}

AppletSession::~AppletSession() {
  // The object is freed only when Std_entry made one, and before its board is destroyed. The
  // members then go in reverse order, the export table before the library, so no bound pointer
  // outlives its library.
  if (slot != nullptr) {
    entry->freeGrabber(&slot);
  }
  velmsim_destroyBoard(device);
}

std::string AppletSession::infoText(std::int32_t key) const {
  const char* text = nullptr;
  // Info hands back its text through the last argument; a null text becomes an empty string.
  entry->info(key, 0, 0, nullptr, &text);
  return text != nullptr ? text : "";
}

// A null out-argument asks Info for its status only.
std::int32_t AppletSession::infoStatus(std::int32_t key) const { return entry->info(key, 0, 0, nullptr, nullptr); }

// previous reads the variable through name, which works because name is declared first; capturing
// it before setVariable lets the destructor restore even an unset state.
ScopedEnvironment::ScopedEnvironment(std::string variable, std::optional<std::string> value)
    : name(std::move(variable)), previous(os::environmentVariable(name)) {
  setVariable(name, value);
}

ScopedEnvironment::~ScopedEnvironment() { setVariable(name, previous); }

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& directory)
    : previous(std::filesystem::current_path().string()) {
  std::filesystem::current_path(directory);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() { std::filesystem::current_path(previous); }

TemporaryDirectory::TemporaryDirectory() {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  // create_directory returns false for a name that already exists, so the loop tries new random
  // names until it makes a new directory.
  for (;;) {
    const std::filesystem::path candidate = base / ("velm-applet-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) {
      directory = candidate.string();
      return;
    }
  }
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  // The error_code form keeps the destructor from throwing; a failed removal leaves the directory
  // behind.
  std::filesystem::remove_all(directory, ignored);
}

std::string TemporaryDirectory::moveWhereAnotherUserReaches() {
  std::filesystem::path folder = directory;
  // The helper may move the folder and fill reachable; directory follows the move, so path() and
  // the destructor use the new place.
  const std::string why = velm::test::moveWhereAnotherUserReaches(folder, reachable, "velm-applet-test-");
  directory = folder.string();
  return why;
}

bool runChild(const std::string& filter, const std::map<std::string, std::string>& environment) {
  const std::optional<std::string> program = os::modulePathOf(&programAnchor);
  // Without the program's own path no child can start, which counts as failure.
  if (!program) {
    return false;
  }
  // The variables stay set until return, so the child started by std::system inherits them; each
  // is restored when its object is destroyed.
  std::vector<std::unique_ptr<ScopedEnvironment>> settings;
  for (const auto& [name, value] : environment) {
    settings.push_back(std::make_unique<ScopedEnvironment>(name, value));
  }
  settings.push_back(std::make_unique<ScopedEnvironment>("VELM_TEST_CHILD", filter));
  // The child leaves this file behind when its test really ran, so a filter
  // that matches nothing cannot pass unnoticed.
  const TemporaryDirectory markers;
  const std::string marker = markers.path() + "/ran";
  settings.push_back(std::make_unique<ScopedEnvironment>("VELM_TEST_CHILD_MARKER", marker));
  const std::string command = "\"" + *program + "\" --gtest_filter=" + filter;
  // Both conditions are needed: a filter matching no test exits with 0 but leaves no marker, so
  // the result is false.
  return std::system(command.c_str()) == 0 && std::filesystem::exists(marker);
}

bool inChild(const char* testName) {
  // Only the child whose VELM_TEST_CHILD equals this test's name runs the body; where the variable
  // is unset, value_or gives an empty text that matches no non-empty name.
  if (os::environmentVariable("VELM_TEST_CHILD").value_or("") != testName) {
    return false;
  }
  if (const std::optional<std::string> marker = os::environmentVariable("VELM_TEST_CHILD_MARKER")) {
    // A failed open is ignored here; runChild then finds no marker and reports failure.
    if (std::FILE* file = std::fopen(marker->c_str(), "w")) {
      std::fclose(file);
    }
  }
  return true;
}

std::uint32_t callCount() { return velmsim_logCount(); }

const VelmsimCall& call(std::uint32_t index) {
  const VelmsimCall* entry = velmsim_logEntry(index);
  // An index past the log throws instead of producing a reference from a null pointer.
  if (entry == nullptr) {
    throw std::out_of_range("no log entry " + std::to_string(index));
  }
  return *entry;
}

}  // namespace velm::test
