#pragma once

// The names an applet object publishes: ids by name and names by index. An
// applet library's own names (its rows) are the same for every object of
// the library, so they are built once, never changed afterwards, and shared;
// an object adds only the names the outside world gives it (registers,
// design parameters) after them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/NameMap.h"

namespace velm {

// A map looked up by a caller's text whose keys are texts that outlive it.
template <typename Value>
using NameViewMap = std::unordered_map<std::string_view, Value, NameHash, std::equal_to<>>;

// A library's own names in index order, with their ids. The texts are the
// library's constants; of two equal names the later one's id stands.
struct LibraryNames {
  std::vector<const char*> byIndex;
  NameViewMap<std::int32_t> idByName;
};

// Ids by name. The object's own names are looked up first: one equal to a
// library name replaces it, as if it had been entered after it.
class ParameterIds {
 public:
  using value_type = NameMap<std::int32_t>::value_type;

  ParameterIds() = default;
  ParameterIds(std::initializer_list<value_type> names) : own(names) {}

  void shareLibraryNames(std::shared_ptr<const LibraryNames> names) { library = std::move(names); }

  // Null for a name nobody published.
  const std::int32_t* find(std::string_view name) const {
    if (!own.empty()) {
      if (const auto found = own.find(name); found != own.end()) {
        return &found->second;
      }
    }
    if (library) {
      if (const auto found = library->idByName.find(name); found != library->idByName.end()) {
        return &found->second;
      }
    }
    return nullptr;
  }
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  std::int32_t at(std::string_view name) const {
    const std::int32_t* id = find(name);
    if (id == nullptr) {
      throw std::out_of_range("no parameter of this name");
    }
    return *id;
  }

  // Whether a published name has this id.
  bool containsId(std::int32_t id) const {
    for (const auto& [name, value] : own) {
      if (value == id) {
        return true;
      }
    }
    if (library) {
      for (const auto& [name, value] : library->idByName) {
        if (value == id && !own.contains(name)) {
          return true;
        }
      }
    }
    return false;
  }

  // Distinct names.
  std::size_t size() const {
    std::size_t count = own.size();
    if (library) {
      for (const auto& [name, value] : library->idByName) {
        count += own.contains(name) ? 0 : 1;
      }
    }
    return count;
  }

  void reserve(std::size_t count) { own.reserve(count); }
  void insert_or_assign(std::string name, std::int32_t id) { own.insert_or_assign(std::move(name), id); }

 private:
  std::shared_ptr<const LibraryNames> library;
  NameMap<std::int32_t> own;
};

// Names by index: the library's names, then the object's own.
class ParameterNameList {
 public:
  ParameterNameList() = default;
  ParameterNameList(std::initializer_list<std::string> names) : own(names) {}

  void shareLibraryNames(std::shared_ptr<const LibraryNames> names) {
    library = std::move(names);
    libraryCount = library ? library->byIndex.size() : 0;
  }

  std::size_t size() const { return libraryCount + own.size(); }
  // The index must be below size().
  const char* operator[](std::size_t index) const {
    return index < libraryCount ? library->byIndex[index] : own[index - libraryCount].c_str();
  }
  const char* at(std::size_t index) const {
    if (index >= size()) {
      throw std::out_of_range("no parameter at this index");
    }
    return (*this)[index];
  }

  void reserve(std::size_t count) { own.reserve(count); }
  void push_back(std::string name) { own.push_back(std::move(name)); }

 private:
  std::shared_ptr<const LibraryNames> library;
  std::size_t libraryCount = 0;
  std::vector<std::string> own;
};

}  // namespace velm
