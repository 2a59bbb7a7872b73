#include "framework/ConfigFile.h"

#include <string>
#include <string_view>

#include "velm/errors.h"

namespace velm {

namespace {

std::string_view textOrEmpty(const char* text) { return text != nullptr ? std::string_view(text) : std::string_view(); }

}  // namespace

std::int32_t saveConfigFile(ConfigFileApplet& applet, const char* path) {
  // A parameter set on another thread must not land between two port
  // sections; the setters and getters called from here take no lock.
  templates::platform::CriticalSectionGuard guard(&applet.objectCriticalSection());
  Fg_ConfigFileParser parser(nullptr, nullptr, false);
  if (!parser.setSaveFile(path)) {
    applet.setLastError(FGE_FILE_WRITE_FAILED);
    return FGE_FILE_WRITE_FAILED;
  }
  parser.writeConfigFileHeader();
  parser.writeConfigFile("Hersteller", textOrEmpty(applet.getVendorName()));
  parser.writeConfigFile("Typ", textOrEmpty(applet.getAppletTypeName()));
  parser.writeConfigFile("Version", textOrEmpty(applet.getAppletVersion()));
  parser.writeConfigFileIntKey("LoadAppletId", applet.getLoadAppletId());
  parser.writeConfigFileIntKey("AktivePort", 0);
  applet.saveParameterValues(parser);
  if (!parser.commitSaveFile()) {
    applet.setLastError(FGE_FILE_WRITE_FAILED);
    return FGE_FILE_WRITE_FAILED;
  }
  applet.setLastError(FGE_OK);
  return FGE_OK;
}

std::int32_t loadConfigFile(ConfigFileApplet& applet, const char* path) {
  // Read before the lock is taken, so that a slow disk holds up no set on
  // another thread. Open, the parser holds a regular file of bounded size.
  Fg_ConfigFileParser parser(nullptr, path, true);
  templates::platform::CriticalSectionGuard guard(&applet.objectCriticalSection());
  if (!parser.isOpen()) {
    // Callers read the rejection from the last error, the open failure from
    // the result.
    applet.setLastError(FGE_CONFIG_REJECTED);
    return FGE_FILE_OPEN_FAILED;
  }
  const auto reject = [&applet] {
    applet.setLastError(FGE_CONFIG_REJECTED);
    return FGE_CONFIG_REJECTED;
  };
  std::string value;
  // Only the vendor key's presence counts: files of other vendors load.
  if (parser.parseKeyFromLine("Hersteller", value) != 0) return reject();
  if (parser.parseKeyFromLine("Typ", value) != 0 || value != textOrEmpty(applet.getAppletTypeName())) return reject();
  std::int32_t activePort = 0;
  if (parser.parseIntKeyFromHeader("AktivePort", activePort) != 0) return reject();
  const LoadStatus loaded = applet.loadParameterValues(parser);
  applet.setLastError(loaded.code);
  return loaded.code;
}

}  // namespace velm
