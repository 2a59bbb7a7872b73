#pragma once

// Info of the Ostrel library: identity texts, icon, embedded image, DMA facts,
// last start-up handles and the values of the enum symbols.

#include <cstdint>
#include <span>

namespace velm::ostrel {

std::int32_t info(std::int32_t key, std::uint32_t index, std::uint32_t sub, void* value, const char** text);

// The icon's PNG bytes.
std::span<const unsigned char> icon();

}  // namespace velm::ostrel
