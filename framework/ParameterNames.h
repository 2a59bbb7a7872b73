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
#include <utility>
#include <vector>

#include "framework/NameMap.h"

namespace velm {

// A library's own names in index order, with their ids. The texts are the
// library's constants; of two equal names the later one's id stands.
struct LibraryNames {
  std::vector<const char*> byIndex;
  NameMap<std::int32_t> idByName;
};

// Ids by name. The object's own names are looked up first: one equal to a
// library name replaces it, as if it had been entered after it.
class ParameterIds {
 public:
  using value_type = NameMap<std::int32_t>::value_type;

  ParameterIds() = default;
  ParameterIds(std::initializer_list<value_type> names) : own(names) {}

  void shareLibraryNames(std::shared_ptr<const LibraryNames> names) { library = std::move(names); }

  // Null for a name nobody published. One map is searched here, so that
  // the compiler can inline the search where the lookup is hot: the
  // object's own names, or the library's when the object has none.
  const std::int32_t* find(std::string_view name) const {
    const bool ownFirst = !own.empty() || !library;
    const NameMap<std::int32_t>& first = ownFirst ? own : library->idByName;
    if (const auto found = first.find(name); found != first.end()) {
      return &found->second;
    }
    return ownFirst && library ? findInLibrary(name) : nullptr;
  }
  // The same lookup compiled once, for callers off the hot path.
  const std::int32_t* findOutOfLine(std::string_view name) const;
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
  const std::int32_t* findInLibrary(std::string_view name) const;

  std::shared_ptr<const LibraryNames> library;
  NameMap<std::int32_t> own;
};

// Names by index: the library's names, then the object's own. The texts of
// all of them are kept in one array, so that a name by index is one load.
class ParameterNameList {
 public:
  ParameterNameList() = default;
  ParameterNameList(std::initializer_list<std::string> names) : own(names) { relink(); }
  // A copy points at its own copies of the object's names; a move keeps
  // the strings where they are.
  ParameterNameList(const ParameterNameList& other) : library(other.library), own(other.own) { relink(); }
  ParameterNameList& operator=(const ParameterNameList& other) {
    if (this != &other) {
      library = other.library;
      own = other.own;
      relink();
    }
    return *this;
  }
  ParameterNameList(ParameterNameList&&) noexcept = default;
  ParameterNameList& operator=(ParameterNameList&&) noexcept = default;

  void shareLibraryNames(std::shared_ptr<const LibraryNames> names) {
    library = std::move(names);
    relink();
  }

  std::size_t size() const { return texts.size(); }
  // The index must be below size().
  const char* operator[](std::size_t index) const { return texts[index]; }
  const char* at(std::size_t index) const { return texts.at(index); }

  void reserve(std::size_t count) {
    own.reserve(count);
    relink();
  }
  void push_back(std::string name) {
    const std::string* before = own.data();
    own.push_back(std::move(name));
    if (own.data() != before) {
      relink();
    } else {
      texts.push_back(own.back().c_str());
    }
  }

 private:
  void relink() {
    texts.clear();
    if (library) {
      texts.reserve(library->byIndex.size() + own.capacity());
      texts.assign(library->byIndex.begin(), library->byIndex.end());
    }
    for (const std::string& name : own) {
      texts.push_back(name.c_str());
    }
  }

  std::shared_ptr<const LibraryNames> library;
  std::vector<std::string> own;
  // Every name's text in index order: the library's, then those of `own`.
  std::vector<const char*> texts;
};

}  // namespace velm
