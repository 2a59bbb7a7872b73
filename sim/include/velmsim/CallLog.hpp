// C++ conveniences over the call log of velmsim/velmsim.h for tests.
#ifndef VELMSIM_CALLLOG_HPP
#define VELMSIM_CALLLOG_HPP

#include <cstdint>
#include <cstring>
#include <vector>

#include "velmsim/velmsim.h"

namespace velmsim {

// The logged calls of one function (all calls for VELMSIM_FN_ANY), oldest
// first. The texts and arrays they point to live until the log is cleared.
inline std::vector<VelmsimCall> loggedCalls(int32_t function = VELMSIM_FN_ANY) {
  std::vector<VelmsimCall> calls;
  const uint32_t count = velmsim_logCount();
  for (uint32_t i = 0; i < count; ++i) {
    const VelmsimCall* call = velmsim_logEntry(i);
    if (call != nullptr && (function == VELMSIM_FN_ANY || call->function == function)) calls.push_back(*call);
  }
  return calls;
}

// The logged calls of one function that name this parameter or register.
inline std::vector<VelmsimCall> loggedCalls(int32_t function, const char* name) {
  std::vector<VelmsimCall> calls;
  for (const VelmsimCall& call : loggedCalls(function)) {
    if (std::strcmp(call.name, name) == 0) calls.push_back(call);
  }
  return calls;
}

}  // namespace velmsim

#endif
