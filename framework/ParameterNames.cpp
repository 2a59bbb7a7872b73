/*
 * Out-of-line id lookups: `find` compiled once, and the library map searched after the object's
 * own names miss.
 */
#include "framework/ParameterNames.h"

namespace velm {

// The inline lookup emitted in one place, so callers off the hot path do not each carry a copy of
// it.
const std::int32_t* ParameterIds::findOutOfLine(std::string_view name) const { return find(name); }

// Reached from `find` only when the own names missed and a library is shared; null when the
// library lacks the name too.
const std::int32_t* ParameterIds::findInLibrary(std::string_view name) const {
  const auto found = library->idByName.find(name);
  return found == library->idByName.end() ? nullptr : &found->second;
}

}  // namespace velm
