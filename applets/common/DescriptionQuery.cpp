/*
 * Answers a description query in place: finds the zero-ended name inside the buffer, looks it up
 * in the map and overwrites the buffer with the description.
 */
#include "applets/common/DescriptionQuery.h"

#include <cstring>

#include "velm/errors.h"

namespace velm::kit {

std::int32_t queryDescription(const DescriptionMap& descriptions, char* buffer, std::size_t bufferSize) {
  if (buffer == nullptr) {
    return FGE_BAD_ARGUMENT;
  }
  const auto* end = static_cast<const char*>(std::memchr(buffer, '\0', bufferSize));
  if (end == nullptr) {
    return FGE_BAD_ARGUMENT;
  }
  const auto found = descriptions.find(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
  if (found == descriptions.end()) {
    return FGE_BAD_ARGUMENT;
  }
  const std::string_view text = found->second;
  // The zero byte needs room too, so a 10-byte description needs a buffer of at least 11.
  if (text.size() >= bufferSize) {
    return FGE_BUFFER_TOO_SMALL;
  }
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return FGE_OK;
}

}  // namespace velm::kit
