/*
 * Holds the host context for every applet object and gives defaults for the optional operations:
 * shading and line operations answer with no object or FGE_NOT_SUPPORTED, and event lookups read
 * the hardware applet's event descriptors, where index i has the mask bit 1 << i.
 */
#include "framework/FgKelWrapper.h"

#include <cstring>

#include "framework/BoardLink.h"
#include "framework/FgWrapperContext.h"
#include "velm/errors.h"
#include "velm/velmrun.h"

namespace velm {

namespace {

// The hardware applet numbers its events 0 to 63, one mask bit each.
constexpr std::uint32_t eventSlots = 64;

}  // namespace

FgKelWrapper::FgKelWrapper() : hostContext(std::make_unique<FgWrapperContext>()) {}

FgKelWrapper::~FgKelWrapper() noexcept(false) { hostContext.reset(); }

void* FgKelWrapper::allocShading(void*, void*, void*) { return nullptr; }

std::int32_t FgKelWrapper::freeShading(void*, void*, void*) { return FGE_NOT_SUPPORTED; }

std::int32_t FgKelWrapper::setSubValueLine(void*, void*, void*, float) { return FGE_NOT_SUPPORTED; }

std::int32_t FgKelWrapper::setMultValueLine(void*, void*, void*, float) { return FGE_NOT_SUPPORTED; }

std::int32_t FgKelWrapper::setFixedPatternNoiseLine(void*, void*, void*, std::int32_t) { return FGE_NOT_SUPPORTED; }

std::int32_t FgKelWrapper::getMaxLine(void*, void*, void*) { return FGE_NOT_SUPPORTED; }

std::int32_t FgKelWrapper::getAccess(void*, void*, void*) { return FGE_NOT_SUPPORTED; }

std::int32_t FgKelWrapper::freeAccess(void*, void*, void*) { return FGE_NOT_SUPPORTED; }

std::int32_t FgKelWrapper::writeActLine(void*, void*, void*) { return FGE_NOT_SUPPORTED; }

std::uint64_t FgKelWrapper::getEventMask(const char* name) {
  if (name == nullptr) {
    return 0;
  }
  HostBoardLink board(context());
  // The first descriptor with an equal name wins: a match at index 5 gives 32. A null name or no
  // match gives 0, which no event has.
  for (std::uint32_t index = 0; index < eventSlots; ++index) {
    const HapEventDescriptor* event = board.eventDescriptor(index);
    if (event != nullptr && event->name != nullptr && std::strcmp(event->name, name) == 0) {
      return std::uint64_t{1} << index;
    }
  }
  return 0;
}

const char* FgKelWrapper::getEventName(std::uint64_t mask) {
  for (std::uint32_t index = 0; index < eventSlots; ++index) {
    // Only a one-bit mask equals some 1 << index; 0 or a mask of several bits meets none and gives
    // null.
    if ((std::uint64_t{1} << index) != mask) {
      continue;
    }
    // A board link is made only for the matching index.
    const HapEventDescriptor* event = HostBoardLink(context()).eventDescriptor(index);
    if (event != nullptr && event->name != nullptr) {
      return event->name;
    }
  }
  return nullptr;
}

}  // namespace velm
