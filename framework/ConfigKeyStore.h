#pragma once

// A small thread-safe dictionary of text keys and values, filled from a key
// file in the format of inspect.conf (comments, [section] headers, key=value).

#include <map>
#include <set>
#include <string>
#include <vector>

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

  // Stores one value under each full key, as setValue does, holding the
  // mutex once for all of them (where the mutex is a kernel object each hold
  // is a call into the system); false when a key is malformed, which is
  // passed over.
  bool setValues(const std::vector<std::string>& fullKeys, const std::string& value);

  // The value stored under the full key, or the empty text when there is none.
  std::string lookupValue(const std::string& fullKey, bool* found = nullptr);

  // The key names of one section, sorted byte-wise.
  std::set<std::string> listSectionNames(const std::string& sectionName);

  // The key names of one section with their values, sorted byte-wise by
  // name, read under one hold of the mutex.
  std::map<std::string, std::string> listSection(const std::string& sectionName);

 private:
  std::string normalised(const std::string& text) const;
  void store(const std::string& fullKey, const std::string& value, bool overwrite);
  bool storeChecked(const std::string& fullKey, const std::string& value);
  // Calls `visit(name, value)` for each key of the section, in byte order.
  template <typename Visit>
  void visitSection(const std::string& sectionName, Visit visit) const;

  std::map<std::string, std::string> entries;
  bool sectionsEnabled;
  bool caseSensitive;
  templates::platform::RecursiveMutex mutex;
};

}  // namespace velm
