#pragma once

// Saving and loading an applet object's configuration file: the header
// section with the applet's identity, then the port sections that the applet
// layer writes and reads through the parser.

#include <cstdint>

#include "framework/ConfigFileParser.h"
#include "framework/LoadStatus.h"
#include "framework/templates/PlatformLocks.h"

namespace velm {

// What saving and loading a configuration file need of an applet object.
class ConfigFileApplet {
 public:
  virtual const char* getVendorName() = 0;
  virtual const char* getAppletTypeName() = 0;
  virtual const char* getAppletVersion() = 0;
  virtual std::int32_t getLoadAppletId() = 0;
  // Writes every port section through the parser.
  virtual void saveParameterValues(Fg_ConfigFileParser& parser) = 0;
  // Reads and applies every port's values (see LoadStatus).
  virtual LoadStatus loadParameterValues(Fg_ConfigFileParser& parser) = 0;
  virtual void setLastError(std::int32_t code) = 0;
  // Held for the whole save or load, as parameter set and get hold it.
  virtual templates::platform::CriticalSection& objectCriticalSection() = 0;

 protected:
  ~ConfigFileApplet() = default;
};

// 0, or FGE_FILE_WRITE_FAILED (-5001) when the path holds no ".mcf", the file
// cannot be written whole, or a text would break the line form. The outcome
// is recorded as the last error. A file at the path is replaced only by a
// complete file.
std::int32_t saveConfigFile(ConfigFileApplet& applet, const char* path);

// 0; FGE_FILE_OPEN_FAILED (-2076) with the last error FGE_CONFIG_REJECTED
// (-5000) when the file does not exist or the path holds no ".mcf";
// FGE_CONFIG_REJECTED when the header or the applet layer rejects the file;
// the board's status when it failed to take a value (the applet layer's
// result). The last error is the result.
std::int32_t loadConfigFile(ConfigFileApplet& applet, const char* path);

}  // namespace velm
