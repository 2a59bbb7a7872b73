#pragma once

// Info: what an applet library tells about itself by numeric key, without an
// applet object. Each applet lists its keys as rows (InfoKeyRow) and hands
// them with its icon, image and symbols to answerInfo.

#include <array>
#include <cstdint>
#include <span>

#include "applets/common/EnumTables.h"
#include "velm/info_keys.h"

namespace velm::kit {

// The keys that have a name, as hosts include them: kit::INFO_APPLET_NAME.
using InfoKey = ::VelmInfoKey;
using enum ::VelmInfoKey;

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

// What tells one applet from another in Info; every other key answers the
// same in all applets of one framework revision and port count.
struct InfoIdentity {
  const char* name;
  const char* guid;
  const char* description;
  const char* category;
  const char* tags;
  const char* buildVersion;
  // The numbers velmsdk5 asks under keys 0x350 and 0xb00.
  std::int32_t key350;
  std::int32_t keyB00;
};

// The 35 keys of a four-port applet of the later revision, in the order of
// its key table.
constexpr std::array<InfoKeyRow, 35> fourPortInfoKeys(const InfoIdentity& identity) {
  return {{
      {.key = 0x350, .answer = InfoAnswer::number, .number = identity.key350},
      {.key = 0x410, .answer = InfoAnswer::number, .number = 0},
      {.key = INFO_ICON, .answer = InfoAnswer::icon},
      {.key = INFO_APPLET_IMAGE, .answer = InfoAnswer::appletImage},
      {.key = INFO_APPLET_GUID, .answer = InfoAnswer::text, .text = identity.guid},
      {.key = INFO_EXTRA_TEXT, .answer = InfoAnswer::text, .text = ""},
      {.key = 0x415, .answer = InfoAnswer::number, .number = 0},
      {.key = 0x700, .answer = InfoAnswer::number, .number = 4},
      {.key = 0x750, .answer = InfoAnswer::number, .number = 4},
      {.key = 0x760, .answer = InfoAnswer::number, .number = 4},
      {.key = INFO_APPLET_VERSION_CODE, .answer = InfoAnswer::number, .number = 0x30000},
      {.key = 0x870, .answer = InfoAnswer::number, .number = 0},
      {.key = INFO_BOARD_TYPE, .answer = InfoAnswer::number, .number = 3652},
      {.key = 0x890, .answer = InfoAnswer::number, .number = 0},
      {.key = 0x900, .answer = InfoAnswer::zeroWord},
      {.key = 0xa00, .answer = InfoAnswer::number, .number = 0},
      {.key = 0xb00, .answer = InfoAnswer::number, .number = identity.keyB00},
      {.key = 0xc00, .answer = InfoAnswer::number, .number = 0},
      {.key = 0xd00, .answer = InfoAnswer::number, .number = 0},
      {.key = INFO_DESCRIPTION, .answer = InfoAnswer::text, .text = identity.description},
      {.key = INFO_CATEGORY, .answer = InfoAnswer::text, .text = identity.category},
      {.key = INFO_TAGS, .answer = InfoAnswer::text, .text = identity.tags},
      {.key = INFO_DEVICE_HANDLE, .answer = InfoAnswer::deviceHandle},
      {.key = INFO_APPLET_HANDLE, .answer = InfoAnswer::hapHandle},
      {.key = INFO_APPLET_NAME, .answer = InfoAnswer::text, .text = identity.name},
      {.key = INFO_VERSION, .answer = InfoAnswer::text, .text = "3.0.2.2"},
      {.key = INFO_BUILD_VERSION, .answer = InfoAnswer::text, .text = identity.buildVersion},
      {.key = INFO_ENUM_VALUE, .answer = InfoAnswer::enumValue},
      {.key = INFO_DMA_COUNT, .answer = InfoAnswer::number, .number = 4},
      {.key = 0x1210, .answer = InfoAnswer::perDmaNumber, .number = 1},
      {.key = 0x1220, .answer = InfoAnswer::perDmaNumber, .number = 1},
      {.key = 0x1230, .answer = InfoAnswer::perDmaIndex},
      {.key = 0x1240, .answer = InfoAnswer::perDmaIndex},
      {.key = 0x1250, .answer = InfoAnswer::perDmaNumber, .number = 1},
      {.key = 0x1260, .answer = InfoAnswer::perDmaCode},
  }};
}

// The earlier revision's two-port answers over the same key table: the
// applets of the link-aggregation board.
constexpr std::array<InfoKeyRow, 35> twoPortInfoKeys(const InfoIdentity& identity) {
  auto keys = fourPortInfoKeys(identity);
  for (InfoKeyRow& row : keys) {
    switch (row.key) {
      case 0x415:
        row.number = 1;
        break;
      case 0x700:
      case 0x750:
      case 0x760:
      case INFO_DMA_COUNT:
        row.number = 2;
        break;
      case INFO_APPLET_VERSION_CODE:
        row.number = 0x20004;
        break;
      case INFO_VERSION:
        row.text = "2.4.2.2";
        break;
      default:
        break;
    }
  }
  return keys;
}

// The Info export's body. value and text are written only when not null and
// only where the key's row names them; key INFO_ENUM_VALUE reads value as the
// symbol name instead. Unknown keys give FGE_NOT_SUPPORTED.
std::int32_t answerInfo(const AppletInfo& info, std::int32_t key, std::uint32_t index, std::uint32_t sub, void* value,
                        const char** text);

}  // namespace velm::kit
