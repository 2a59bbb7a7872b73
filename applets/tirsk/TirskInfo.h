#pragma once

// Info of the Tirsk library: identity texts, icon, embedded image, DMA facts,
// last start-up handles and the values of the enum symbols.

#include <cstdint>
#include <span>

namespace velm::tirsk {

// Lower case, as the embedded image's identity.
inline constexpr const char* appletGuid = "8e1f47c2-6d3b-4a95-b720-c54e09d1a3f6";

std::int32_t info(std::int32_t key, std::uint32_t index, std::uint32_t sub, void* value, const char** text);

// The icon's PNG bytes.
std::span<const unsigned char> icon();

}  // namespace velm::tirsk
