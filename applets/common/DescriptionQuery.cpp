#include "applets/common/DescriptionQuery.h"

#include <cstring>

#include "velm/errors.h"

namespace velm::kit {

std::int32_t queryDescription(const std::map<std::string, std::string>& descriptions, char* buffer,
                              std::size_t bufferSize) {
  if (buffer == nullptr) {
    return FGE_BAD_ARGUMENT;
  }
  const auto* end = static_cast<const char*>(std::memchr(buffer, '\0', bufferSize));
  if (end == nullptr) {
    return FGE_BAD_ARGUMENT;
  }
  const auto found = descriptions.find(std::string(buffer, static_cast<std::size_t>(end - buffer)));
  if (found == descriptions.end()) {
    return FGE_BAD_ARGUMENT;
  }
  const std::string& text = found->second;
  if (text.size() >= bufferSize) {
    return FGE_BUFFER_TOO_SMALL;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return FGE_OK;
}

}  // namespace velm::kit
