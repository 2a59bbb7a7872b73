#pragma once

// Info: what an applet library tells about itself by numeric key, without an
// applet object. Each applet lists its keys as rows (InfoKeyRow) and hands
// them with its icon, image and symbols to answerInfo.

#include <cstdint>
#include <span>

#include "applets/common/EnumTables.h"

namespace velm::kit {

// The keys that have a name.
enum InfoKey : std::int32_t {
  INFO_ICON = 0x411,
  INFO_APPLET_IMAGE = 0x412,
  INFO_APPLET_GUID = 0x413,
  INFO_EXTRA_TEXT = 0x414,
  INFO_APPLET_VERSION_CODE = 0x800,
  INFO_BOARD_TYPE = 0x880,
  INFO_DESCRIPTION = 0x1000,
  INFO_CATEGORY = 0x1010,
  INFO_TAGS = 0x1020,
  INFO_DEVICE_HANDLE = 0x1030,
  INFO_APPLET_HANDLE = 0x1040,
  INFO_APPLET_NAME = 0x1050,
  INFO_VERSION = 0x1060,
  INFO_BUILD_VERSION = 0x1070,
  INFO_ENUM_VALUE = 0x1100,
  INFO_DMA_COUNT = 0x1200,
};

// How a key is answered.
enum class InfoAnswer {
  // Status `number`; no output.
  number,
  // value: the icon's size in bytes; text: its first byte.
  icon,
  // value: the embedded image's size in bytes; text: its first byte.
  appletImage,
  // text: the row's `text`.
  text,
  // A 32-bit 0 written at the address in value (four bytes only).
  zeroWord,
  // value: the device or image handle of the last successful start-up.
  deviceHandle,
  hapHandle,
  // value is the input: a symbol name; status its value.
  enumValue,
  // Per DMA channel (index below the DMA count, else FGE_BAD_ARGUMENT):
  // status `number`,
  perDmaNumber,
  // status the index itself, only with sub 0,
  perDmaIndex,
  // status the channel's code.
  perDmaCode,
};

struct InfoKeyRow {
  std::int32_t key;
  InfoAnswer answer;
  std::int32_t number = 0;
  const char* text = nullptr;
};

struct AppletInfo {
  std::span<const InfoKeyRow> keys;
  // One code per DMA channel; their number bounds the per-DMA keys.
  std::span<const std::int32_t> perDmaCodes;
  std::span<const unsigned char> icon;
  // The embedded hardware-applet image, handed out whole.
  std::span<const unsigned char> (*appletImage)();
  // The applet's symbol map, built on first use and kept for the library's
  // life (a function-local static of the applet).
  const SymbolMap& (*symbols)();
};

// The Info export's body. value and text are written only when not null and
// only where the key's row names them; key INFO_ENUM_VALUE reads value as the
// symbol name instead. Unknown keys give FGE_NOT_SUPPORTED.
std::int32_t answerInfo(const AppletInfo& info, std::int32_t key, std::uint32_t index, std::uint32_t sub, void* value,
                        const char** text);

}  // namespace velm::kit
