#pragma once

// The description query of the get path: the caller's buffer holds a
// parameter name ended by a zero byte and receives that parameter's
// description. The interface carries no length, so both directions keep to
// one agreed buffer size.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace velm::kit {

// Parameter name to description, both the rows' own texts: one map that every
// port of an applet object answers from.
using DescriptionMap = std::unordered_map<std::string_view, std::string_view>;

// Reads the name within the first `bufferSize` bytes and looks it up byte for
// byte. FGE_BAD_ARGUMENT for a null buffer, a name without its zero byte
// inside the buffer or a name without a description; FGE_BUFFER_TOO_SMALL for
// a description that would not fit with its zero byte. On every failure the
// buffer stays as it was. Returns FGE_OK after the copy.
std::int32_t queryDescription(const DescriptionMap& descriptions, char* buffer, std::size_t bufferSize);

}  // namespace velm::kit
