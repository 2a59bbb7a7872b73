#pragma once

// A small thread-safe dictionary of text keys and values, filled from a key
// file in the format of inspect.conf (comments, [section] headers, key=value).

#include <map>
#include <set>
#include <string>

#include "framework/templates/PlatformLocks.h"

namespace velm {

class ConfigKeyStore {
 public:
  // With sections enabled a full key is "<section>::<name>". Without case
  // sensitivity section names and full keys are kept upper-cased.
  ConfigKeyStore(bool sectionsEnabled, bool caseSensitive);
  ConfigKeyStore(const ConfigKeyStore&) = delete;
  ConfigKeyStore& operator=(const ConfigKeyStore&) = delete;

  // Applies to keys stored and looked up from now on.
  void setCaseSensitive(bool caseSensitive);

  // Reads a key file. Without append the store is emptied first; without
  // overwrite a key already present keeps its value. False when the file
  // cannot be opened or is refused (no regular file, or beyond
  // kKeyFileLimits); the store is then unchanged.
  bool loadFile(const std::string& path, bool append, bool overwrite);

  // Stores one value under a full key; false when the key is malformed.
  bool setValue(const std::string& fullKey, const std::string& value);

  // The value stored under the full key, or the empty text when there is none.
  std::string lookupValue(const std::string& fullKey, bool* found = nullptr);

  // The key names of one section, sorted byte-wise.
  std::set<std::string> listSectionNames(const std::string& sectionName);

 private:
  std::string normalised(const std::string& text) const;
  void store(const std::string& fullKey, const std::string& value, bool overwrite);

  std::map<std::string, std::string> entries;
  bool sectionsEnabled;
  bool caseSensitive;
  templates::platform::RecursiveMutex mutex;
};

}  // namespace velm
