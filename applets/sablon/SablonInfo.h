#pragma once

// Info of the Sablon library: identity texts, icon, embedded image, DMA facts,
// last start-up handles and the values of the enum symbols.

#include <array>
#include <cstdint>
#include <span>

#include "applets/common/InfoEngine.h"

namespace velm::sablon {

// Lower case, as the embedded image's identity.
inline constexpr const char* appletGuid = "5a3c9e17-2b84-4f6d-a0c1-7d93e4b2f658";

// The earlier revision's two-port answers over the shared key table, for
// every applet of Sablon's board.
constexpr std::array<kit::InfoKeyRow, 35> twoPortInfoKeys(const kit::InfoIdentity& identity) {
  auto keys = kit::fourPortInfoKeys(identity);
  for (kit::InfoKeyRow& row : keys) {
    switch (row.key) {
      case 0x415:
        row.number = 1;
        break;
      case 0x700:
      case 0x750:
      case 0x760:
      case kit::INFO_DMA_COUNT:
        row.number = 2;
        break;
      case kit::INFO_APPLET_VERSION_CODE:
        row.number = 0x20004;
        break;
      case kit::INFO_VERSION:
        row.text = "2.4.2.2";
        break;
      default:
        break;
    }
  }
  return keys;
}

std::int32_t info(std::int32_t key, std::uint32_t index, std::uint32_t sub, void* value, const char** text);

// The icon's PNG bytes.
std::span<const unsigned char> icon();

}  // namespace velm::sablon
