/*
 * The raising paths of GenericLock: the destructor's held check, and the refusals that markEntered
 * and markLeft call on a nested enter or an unheld leave.
 */
#include "framework/templates/GenericLock.h"

#include <stdexcept>

namespace velm::templates::patterns {

GenericLock::~GenericLock() noexcept(false) {
  if (held) {
    throw std::logic_error("GenericLock object destroyed with lock still held");
  }
}

void GenericLock::refuseNestedEnter() {
  // Gives back only the nested hold that the recursive lock granted, so the outer hold and held
  // stay as they were.
  unlock();
  throw std::logic_error("GenericLock object got lock but is already marked as locked");
}

void GenericLock::refuseLeaveWithoutHold() { throw std::logic_error("GenericLock::leave() called with lock not held"); }

}  // namespace velm::templates::patterns
