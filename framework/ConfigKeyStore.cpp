/*
 * Keeps text keys and values in one byte-ordered map guarded by a recursive mutex, filled from a
 * key file or by single stores, and read by lookup or section by section. Each public method but
 * the constructor holds the mutex for its whole run and works through private helpers that expect
 * it held. Keys are normalised both when stored and when looked up, so keys stored before a change
 * of setCaseSensitive keep the form they were stored in. With sections enabled, a full key is the
 * section, "::" and the name.
 */
#include "framework/ConfigKeyStore.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/trim.hpp>

#include <locale>
#include <utility>

#include "framework/InputFile.h"

namespace velm {

using templates::platform::RecursiveMutexGuard;

namespace {

// loadFile joins section and name with this; storeChecked and visitSection look only at its first
// occurrence.
const std::string sectionSeparator = "::";

}  // namespace

ConfigKeyStore::ConfigKeyStore(bool sectionsEnabled, bool caseSensitive)
    : sectionsEnabled(sectionsEnabled), caseSensitive(caseSensitive) {}

void ConfigKeyStore::setCaseSensitive(bool caseSensitive) {
  RecursiveMutexGuard guard(&mutex);
  this->caseSensitive = caseSensitive;
}

// Upper-cases with the global locale's classification; the ctype facet takes
// every byte as unsigned, so bytes above 127 are safe.
std::string ConfigKeyStore::normalised(const std::string& text) const {
  return caseSensitive ? text : boost::algorithm::to_upper_copy(text, std::locale());
}

// insert_or_assign replaces a present value; try_emplace leaves it, so without overwrite the first
// value read for a key wins.
void ConfigKeyStore::store(const std::string& fullKey, const std::string& value, bool overwrite) {
  if (overwrite) {
    entries.insert_or_assign(fullKey, value);
  } else {
    entries.try_emplace(fullKey, value);
  }
}

bool ConfigKeyStore::loadFile(const std::string& path, bool append, bool overwrite) {
  RecursiveMutexGuard guard(&mutex);
  // A key file too large, with too long a line, or that is no regular file
  // counts as one that cannot be opened: the applet starts as without it.
  std::string text;
  if (readInputFile(path, kKeyFileLimits, text) != InputFileOutcome::read) {
    return false;
  }
  if (!append) {
    entries.clear();
  }

  std::string section;
  std::string line;
  // Lines end at "\n" only; a CR before it is removed by the trim. The last line may lack "\n",
  // and start = end + 1 then ends the loop.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    line.assign(text, start, end - start);
    start = end + 1;
    // "#" starts a comment anywhere on the line, inside a value too, so no value can hold "#".
    if (const auto comment = line.find('#'); comment != std::string::npos) {
      line.erase(comment);
    }
    boost::algorithm::trim(line, std::locale());
    if (line.empty()) {
      continue;
    }
    if (sectionsEnabled) {
      if (line.front() == '[') {
        // "[" or "[]" alone is skipped. A line that starts with "[" but does not end with "]"
        // falls through and is read as a key line when it holds "=", e.g. "[a=b" gives the name
        // "[a".
        if (line.size() <= 2) {
          continue;
        }
        if (line.back() == ']') {
          // With case sensitivity off, "[ cam ]" becomes "CAM", and a later "gain = 5" is stored
          // as "CAM::GAIN".
          section = normalised(boost::algorithm::trim_copy(line.substr(1, line.size() - 2), std::locale()));
          continue;
        }
      }
      // Key lines outside a named section are ignored.
      if (section.empty()) {
        continue;
      }
    }
    // Split at the first "=": "a=b=c" gives the name "a" and the value "b=c". An empty name passes
    // here, though storeChecked would refuse the key it makes.
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
      continue;
    }
    const std::string name = boost::algorithm::trim_copy(line.substr(0, equals), std::locale());
    const std::string value = boost::algorithm::trim_copy(line.substr(equals + 1), std::locale());
    const std::string fullKey = sectionsEnabled ? section + sectionSeparator + name : name;
    store(normalised(fullKey), value, overwrite);
  }
  return true;
}

bool ConfigKeyStore::setValue(const std::string& fullKey, const std::string& value) {
  RecursiveMutexGuard guard(&mutex);
  return storeChecked(fullKey, value);
}

bool ConfigKeyStore::setValues(const std::vector<std::string>& fullKeys, const std::string& value) {
  RecursiveMutexGuard guard(&mutex);
  bool allStored = true;
  for (const std::string& fullKey : fullKeys) {
    // storeChecked comes first, so every key is stored even after an earlier one failed.
    allStored = storeChecked(fullKey, value) && allStored;
  }
  return allStored;
}

bool ConfigKeyStore::storeChecked(const std::string& fullKey, const std::string& value) {
  if (fullKey.empty()) {
    return false;
  }
  if (sectionsEnabled) {
    const auto separator = fullKey.find(sectionSeparator);
    // Refuses "x" (no separator), "::x" and "A::". Only the first "::" is checked, so "A::B::" is
    // taken.
    if (separator == std::string::npos || separator == 0 || separator + sectionSeparator.size() == fullKey.size()) {
      return false;
    }
  }
  store(normalised(fullKey), value, true);
  return true;
}

std::string ConfigKeyStore::lookupValue(const std::string& fullKey, bool* found) {
  RecursiveMutexGuard guard(&mutex);
  const auto entry = entries.find(normalised(fullKey));
  const bool present = entry != entries.end();
  if (found != nullptr) {
    *found = present;
  }
  return present ? entry->second : std::string();
}

template <typename Visit>
void ConfigKeyStore::visitSection(const std::string& sectionName, Visit visit) const {
  if (!sectionsEnabled) {
    return;
  }
  const std::string wanted = normalised(sectionName);
  for (const auto& [key, value] : entries) {
    const auto separator = key.find(sectionSeparator);
    // Compares the part before the first "::" with the normalised section name; the names passed
    // on keep the stored, normalised form.
    if (separator != std::string::npos && boost::algorithm::equals(key.substr(0, separator), wanted)) {
      visit(key.substr(separator + sectionSeparator.size()), value);
    }
  }
}

std::set<std::string> ConfigKeyStore::listSectionNames(const std::string& sectionName) {
  RecursiveMutexGuard guard(&mutex);
  std::set<std::string> names;
  visitSection(sectionName, [&names](std::string name, const std::string&) { names.insert(std::move(name)); });
  return names;
}

std::map<std::string, std::string> ConfigKeyStore::listSection(const std::string& sectionName) {
  RecursiveMutexGuard guard(&mutex);
  std::map<std::string, std::string> section;
  visitSection(sectionName,
               [&section](std::string name, const std::string& value) { section.emplace(std::move(name), value); });
  return section;
}

}  // namespace velm
