/*
 * Answers an applet's Info query without an applet object: the key's row in the applet's table
 * picks an answer kind, and that kind decides the status and which outputs get written. The
 * helpers write an output only when its destination is not null, so callers may pass null for
 * outputs they do not want.
 */
#include "applets/common/InfoEngine.h"

#include <cstring>

#include "framework/FgWrapperContext.h"
#include "velm/errors.h"

namespace velm::kit {

namespace {

// value is the address of a pointer-sized output.
void writePointerSized(void* value, std::uint64_t item) {
  if (value != nullptr) {
    // Holds only where pointers are 64 bits wide, so the written size fills exactly the
    // pointer-sized slot.
    static_assert(sizeof(void*) == sizeof item);
    std::memcpy(value, &item, sizeof item);
  }
}

void writePointer(void* value, const void* pointer) {
  if (value != nullptr) {
    // Copies the pointer's own bytes, so the slot at value needs no pointer alignment.
    std::memcpy(value, &pointer, sizeof pointer);
  }
}

void writeText(const char** text, const void* bytes) {
  if (text != nullptr) {
    *text = static_cast<const char*>(bytes);
  }
}

}  // namespace

std::int32_t answerInfo(const AppletInfo& info, std::int32_t key, std::uint32_t index, std::uint32_t sub, void* value,
                        const char** text) {
  // Linear search; if a key appeared twice, the first row would win.
  const InfoKeyRow* row = nullptr;
  for (const InfoKeyRow& candidate : info.keys) {
    if (candidate.key == key) {
      row = &candidate;
      break;
    }
  }
  if (row == nullptr) {
    return FGE_NOT_SUPPORTED;
  }

  // With four DMA codes, index 3 is known and index 4 makes every per-DMA kind answer
  // FGE_BAD_ARGUMENT.
  const bool knownDma = index < info.perDmaCodes.size();
  switch (row->answer) {
    case InfoAnswer::number:
      return row->number;
    case InfoAnswer::icon:
      // Any index and sub: the one icon.
      writePointerSized(value, info.icon.size());
      writeText(text, info.icon.data());
      return FGE_OK;
    case InfoAnswer::appletImage: {
      const std::span<const unsigned char> image = info.appletImage();
      writePointerSized(value, image.size());
      writeText(text, image.data());
      return FGE_OK;
    }
    case InfoAnswer::text:
      writeText(text, row->text);
      return FGE_OK;
    case InfoAnswer::zeroWord:
      if (value != nullptr) {
        const std::int32_t zero = 0;
        std::memcpy(value, &zero, sizeof zero);
      }
      return FGE_OK;
    case InfoAnswer::deviceHandle:
      writePointer(value, lastDeviceHandle(nullptr));
      return FGE_OK;
    case InfoAnswer::hapHandle:
      writePointer(value, lastHapHandle(nullptr));
      return FGE_OK;
    case InfoAnswer::enumValue: {
      if (value == nullptr) {
        return FGE_BAD_ARGUMENT;
      }
      const SymbolMap& symbols = info.symbols();
      // value must point to a NUL-terminated name; a name missing from the map gives
      // FGE_BAD_ARGUMENT.
      const auto found = symbols.find(std::string_view(static_cast<const char*>(value)));
      return found != symbols.end() ? found->second : static_cast<std::int32_t>(FGE_BAD_ARGUMENT);
    }
    case InfoAnswer::perDmaNumber:
      return knownDma ? row->number : static_cast<std::int32_t>(FGE_BAD_ARGUMENT);
    case InfoAnswer::perDmaIndex:
      // Index 2 with sub 0 answers 2; index 2 with sub 1 is refused.
      return knownDma && sub == 0 ? static_cast<std::int32_t>(index) : static_cast<std::int32_t>(FGE_BAD_ARGUMENT);
    case InfoAnswer::perDmaCode:
      return knownDma ? info.perDmaCodes[index] : static_cast<std::int32_t>(FGE_BAD_ARGUMENT);
  }
  // Reached only if a row's answer is outside the enumerators handled above.
  return FGE_NOT_SUPPORTED;
}

}  // namespace velm::kit
