#pragma once

// Info of the Sablon library: identity texts, icon, embedded image, DMA facts,
// last start-up handles and the values of the enum symbols.

#include <cstdint>
#include <span>

namespace velm::sablon {

// Lower case, as the embedded image's identity.
inline constexpr const char* appletGuid = "5a3c9e17-2b84-4f6d-a0c1-7d93e4b2f658";

std::int32_t info(std::int32_t key, std::uint32_t index, std::uint32_t sub, void* value, const char** text);

// The icon's PNG bytes.
std::span<const unsigned char> icon();

}  // namespace velm::sablon
