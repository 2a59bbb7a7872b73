// The hardware-applet image reader of the runtime stand-in: any bytes are
// either refused with a reason or give an image whose records agree with each
// other, and closing it leaves no image open.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "velm/velmrun.h"
#include "velmsim/hap_catalogue.h"

using velm::fuzz::require;

namespace {

// Reads a text whole, so that a record pointing outside its storage shows.
void touch(const char* text) {
  // The sink is volatile, so the strlen reads cannot be optimized away. Those reads are what let a
  // sanitizer catch a text that runs outside its storage.
  static volatile std::size_t sink = 0;
  if (text != nullptr) {
    sink = sink + std::strlen(text);
  }
}

void checkRegisters(VelmHapHandle* hap) {
  const std::int32_t count = hapGetRegisterCount(hap);
  require(count >= 0, "negative register count");
  // Register indices run from 1 to count. For example, with count 3, indices 0 and 4 must give
  // null, and 1 to 3 must give names.
  require(hapGetRegisterName(hap, 0) == nullptr, "a register at index 0");
  require(hapGetRegisterName(hap, static_cast<std::uint32_t>(count) + 1) == nullptr, "a register past the last");
  for (std::int32_t i = 1; i <= count; ++i) {
    const char* name = hapGetRegisterName(hap, static_cast<std::uint32_t>(i));
    require(name != nullptr, "register " + std::to_string(i) + " has no name");
    // Lookups answer from the first register of a name or an address, so
    // every name has an address and every such address a name.
    const std::uint32_t address = hapGetRegisterAddress(hap, name);
    // Only non-null is checked here. The address can answer with an earlier register that has the
    // same address, so the returned name need not match.
    require(velmsim_hapRegisterNameAt(hap, address) != nullptr,
            "the address of '" + std::string(name) + "' is unknown");
    // The results are not used; these calls exist only so a sanitizer sees what they read.
    hapGetRegisterWidth(hap, address);
    hapIsRegisterWritable(hap, address);
  }
}

void checkEvents(VelmHapHandle* hap) {
  // Events are listed from index 0 up to the first null. Each event's own index must equal its
  // position.
  for (std::uint32_t i = 0;; ++i) {
    const HapEventDescriptor* event = hapGetEventDescriptor(hap, i);
    if (event == nullptr) {
      break;
    }
    require(event->index == i && event->name != nullptr, "event " + std::to_string(i) + " is malformed");
  }
}

void checkDesignParameters(VelmHapHandle* hap) {
  const std::uint32_t categories = velmsim_hapCategoryCount(hap);
  for (std::uint32_t i = 0; i < categories; ++i) {
    const VelmsimCategory* category = velmsim_hapCategory(hap, i);
    require(category != nullptr && category->displayName != nullptr, "category without a name");
    touch(category->displayName);
    touch(category->name);
    // A parent must come earlier in the list. A negative parentIndex also passes, so category 0
    // must have one.
    require(category->parentIndex < static_cast<std::int32_t>(i), "a category before its parent");
  }
  const std::uint32_t count = velmsim_hapDesignParameterCount(hap);
  for (std::uint32_t i = 0; i < count; ++i) {
    const VelmsimDesignParameter* parameter = velmsim_hapDesignParameter(hap, i);
    require(parameter != nullptr && parameter->name != nullptr && parameter->displayName != nullptr,
            "design parameter without a name");
    require(parameter->categoryIndex >= 0 && static_cast<std::uint32_t>(parameter->categoryIndex) < categories,
            "design parameter outside every category");
    // Either there are no entries and the pointer is null, or there are entries and the pointer is
    // set.
    require((parameter->entryCount == 0) == (parameter->entries == nullptr), "entry count and entries disagree");
    touch(parameter->name);
    touch(parameter->displayName);
    touch(parameter->unit);
    touch(parameter->filter);
    for (std::uint32_t e = 0; e < parameter->entryCount; ++e) {
      touch(parameter->entries[e].displayName);
      touch(parameter->entries[e].symbol);
    }
  }
  require(velmsim_hapDesignParameter(hap, count) == nullptr, "a design parameter past the last");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The count is taken before opening, so a refusal or a close must bring it back to this same
  // value.
  const std::int32_t openBefore = velmsim_openImageCount();
  VelmHapHandle* hap = hapOpenFromMemory(data, size, 0);
  if (hap == nullptr) {
    // A refusal must leave a non-empty reason, and the check at 428 requires an accepted image to
    // leave none.
    require(velmsim_lastImageError()[0] != '\0', "an image refused without a reason");
    require(velmsim_openImageCount() == openBefore, "a refused image stays open");
    return 0;
  }
  require(velmsim_lastImageError()[0] == '\0', "an accepted image with a refusal text");
  require(velmsim_hapIsOpen(hap) == 1, "the new image is not open");
  checkRegisters(hap);
  checkEvents(hap);
  checkDesignParameters(hap);
  hapClose(hap);
  // After hapClose the handle is only passed to these two queries, which must report it closed and
  // with no registers.
  require(velmsim_hapIsOpen(hap) == 0, "a closed image still answers");
  require(hapGetRegisterCount(hap) == 0, "a closed image still has registers");
  require(velmsim_openImageCount() == openBefore, "closing left the image open");
  return 0;
}
