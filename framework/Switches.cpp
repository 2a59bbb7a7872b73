#include "framework/Switches.h"

#include <boost/algorithm/string/predicate.hpp>

namespace velm {

bool isSwitchedOn(std::string_view value) {
  for (std::string_view on : {"yes", "true", "on", "1"}) {
    if (boost::algorithm::iequals(value, on)) {
      return true;
    }
  }
  return false;
}

}  // namespace velm
