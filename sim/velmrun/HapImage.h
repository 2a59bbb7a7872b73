// A hardware-applet image as the runtime stand-in holds it after reading the
// text format of sim/image/FORMAT.md. Everything is read up front; the C
// records handed out point into the image's own storage and live as long as
// the image.
#ifndef VELMSIM_VELMRUN_HAPIMAGE_H
#define VELMSIM_VELMRUN_HAPIMAGE_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "velm/velmrun.h"
#include "velmsim/hap_catalogue.h"

namespace velmsim {

struct HapRegister {
  const char* name;
  uint32_t address;
  uint32_t width;
  bool writable;
};

class HapImage {
 public:
  std::vector<HapRegister> registers;
  // First register of each name and of each address.
  std::unordered_map<std::string_view, std::size_t> registerByName;
  std::unordered_map<uint32_t, std::size_t> registerByAddress;
  std::vector<HapEventDescriptor> events;
  std::vector<VelmsimCategory> categories;
  std::vector<VelmsimDesignParameter> parameters;

  // Stable storage for every text the records point to.
  const char* keep(std::string text);
  // Entries of each enumeration parameter, indexed like `parameters`.
  std::vector<std::vector<VelmsimEnumEntry>> entries;

 private:
  std::deque<std::string> texts_;
};

// The image, or null with the reason in `error` ("line 3: ..."). Nothing of a
// refused image is kept.
std::unique_ptr<HapImage> parseHapImage(std::string_view bytes, std::string& error);

}  // namespace velmsim

#endif
