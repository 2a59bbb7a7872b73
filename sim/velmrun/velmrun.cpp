// The hardware-applet runtime stand-in: opens images of the text format of
// sim/image/FORMAT.md and answers the applets' nine roles from them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "HapImage.h"
#include "velm/velmrun.h"
#include "velmsim/hap_catalogue.h"

namespace {

// Open images by handle. Every role checks its handle here, so a closed or
// foreign handle gets the "nothing" answer instead of touching freed memory.
// Handles are numbers never given out twice, so a stale handle cannot name a
// later image.
struct OpenImages {
  // Guards every field below.
  std::mutex mutex;
  // shared_ptr lets an open handle and the kept cache share one parse, so neither drop frees it
  // while the other still needs it.
  std::unordered_map<const VelmHapHandle*, std::shared_ptr<const velmsim::HapImage>> images;
  // Each open advances this by 0x10. Handles are only map keys and are never dereferenced.
  uintptr_t nextHandle = 0x4841500010;
  // Parses kept by their bytes while velmsim_hapKeepParsed is on.
  bool keepParsed = false;
  // Holds at most 8 entries, as enforced in hapOpenFromMemory.
  std::vector<std::pair<std::string, std::shared_ptr<const velmsim::HapImage>>> kept;
};

OpenImages& openImages() {
  static OpenImages* registry = new OpenImages;  // never destroyed: handles may be closed during exit
  return *registry;
}

// An image stays put until hapClose, so the pointer may be used after the
// lookup; closing an image while another thread reads it is the caller's race.
const velmsim::HapImage* imageOf(VelmHapHandle* hap) {
  if (hap == nullptr) return nullptr;
  OpenImages& registry = openImages();
  // The lock covers only the lookup. The returned pointer stays valid because the map's shared_ptr
  // holds the image until hapClose.
  std::lock_guard lock(registry.mutex);
  const auto found = registry.images.find(hap);
  return found == registry.images.end() ? nullptr : found->second.get();
}

// Per thread; it is cleared at the start of each open. The pointer from velmsim_lastImageError
// stays valid until the same thread opens again.
thread_local std::string lastImageError;

// Files larger than this are no image of ours; refusing them early keeps a
// wrong path from filling memory.
constexpr std::size_t kMaxImageFileSize = 64u * 1024 * 1024;

}  // namespace

extern "C" {

// The mode is ignored. A kept parse with equal bytes is reused, otherwise the bytes are parsed,
// and the image is then registered under a new handle.
VELMRUN_IMPORT VelmHapHandle* hapOpenFromMemory(const void* image, uint64_t size, int32_t /*mode*/) {
  lastImageError.clear();
  if (image == nullptr) {
    lastImageError = "no image bytes";
    return nullptr;
  }
  if (size > static_cast<uint64_t>(kMaxImageFileSize)) {
    lastImageError = "image larger than 64 MiB";
    return nullptr;
  }
  const std::string_view bytes(static_cast<const char*>(image), static_cast<std::size_t>(size));
  OpenImages& registry = openImages();
  std::shared_ptr<const velmsim::HapImage> parsed;
  {
    // Only the cache lookup holds the lock, so a long parse does not block other threads' roles.
    std::lock_guard lock(registry.mutex);
    for (const auto& [keptBytes, keptImage] : registry.kept) {
      if (keptBytes == bytes) parsed = keptImage;
    }
  }
  if (!parsed) {
    std::string error;
    parsed = velmsim::parseHapImage(bytes, error);
    if (!parsed) {
      lastImageError = error;
      return nullptr;
    }
  }
  std::lock_guard lock(registry.mutex);
  // A parse taken from the cache is not added twice.
  if (registry.keepParsed && registry.kept.size() < 8 &&
      std::none_of(registry.kept.begin(), registry.kept.end(), [&](const auto& k) { return k.second == parsed; })) {
    registry.kept.emplace_back(std::string(bytes), parsed);
  }
  auto* handle = reinterpret_cast<VelmHapHandle*>(registry.nextHandle);
  registry.nextHandle += 0x10;
  registry.images.emplace(handle, std::move(parsed));
  return handle;
}

VELMRUN_IMPORT VelmHapHandle* hapOpenFile(const char* fileName, int32_t /*boardType*/, int32_t mode) {
  lastImageError.clear();
  if (fileName == nullptr) {
    lastImageError = "no file name";
    return nullptr;
  }
  std::FILE* file = std::fopen(fileName, "rb");
  if (file == nullptr) {
    lastImageError = std::string("cannot open ") + fileName;
    return nullptr;
  }
  std::string bytes;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
    // Stops reading once the data passes the limit. A larger file is then refused by
    // hapOpenFromMemory's size check with the 64 MiB message, not read in full.
    if (bytes.size() > kMaxImageFileSize) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    lastImageError = std::string("cannot read ") + fileName;
    return nullptr;
  }
  // Through the exported role on purpose: the symbol test checks that this
  // call stays inside this library.
  return hapOpenFromMemory(bytes.data(), bytes.size(), mode);
}

// An unknown or already closed handle has no effect. closing is declared before the lock, so the
// image is freed after the mutex is released.
VELMRUN_IMPORT void hapClose(VelmHapHandle* hap) {
  if (hap == nullptr) return;
  std::shared_ptr<const velmsim::HapImage> closing;
  OpenImages& registry = openImages();
  std::lock_guard lock(registry.mutex);
  const auto found = registry.images.find(hap);
  if (found != registry.images.end()) {
    closing = std::move(found->second);
    registry.images.erase(found);
  }
}

VELMRUN_IMPORT int32_t hapGetRegisterCount(VelmHapHandle* hap) {
  const velmsim::HapImage* image = imageOf(hap);
  return image == nullptr ? 0 : static_cast<int32_t>(image->registers.size());
}

VELMRUN_IMPORT const char* hapGetRegisterName(VelmHapHandle* hap, uint32_t index) {
  const velmsim::HapImage* image = imageOf(hap);
  // This index is 1-based: index 1 names registers[0], and 0 gives null.
  if (image == nullptr || index < 1 || index > image->registers.size()) return nullptr;
  return image->registers[index - 1].name;
}

VELMRUN_IMPORT uint32_t hapGetRegisterAddress(VelmHapHandle* hap, const char* name) {
  const velmsim::HapImage* image = imageOf(hap);
  // UINT32_MAX means not found. With duplicate names, the first register wins.
  if (image == nullptr || name == nullptr) return UINT32_MAX;
  const auto found = image->registerByName.find(name);
  return found == image->registerByName.end() ? UINT32_MAX : image->registers[found->second].address;
}

VELMRUN_IMPORT uint32_t hapGetRegisterWidth(VelmHapHandle* hap, uint32_t address) {
  const velmsim::HapImage* image = imageOf(hap);
  if (image == nullptr) return 0;
  const auto found = image->registerByAddress.find(address);
  // With duplicate addresses, the answer comes from the first register at that address; here and
  // below, an unknown address gives 0.
  return found == image->registerByAddress.end() ? 0 : image->registers[found->second].width;
}

VELMRUN_IMPORT int32_t hapIsRegisterWritable(VelmHapHandle* hap, uint32_t address) {
  const velmsim::HapImage* image = imageOf(hap);
  if (image == nullptr) return 0;
  const auto found = image->registerByAddress.find(address);
  return found != image->registerByAddress.end() && image->registers[found->second].writable ? 1 : 0;
}

VELMRUN_IMPORT const HapEventDescriptor* hapGetEventDescriptor(VelmHapHandle* hap, uint32_t index) {
  const velmsim::HapImage* image = imageOf(hap);
  // Unlike register names, event indices are 0-based.
  if (image == nullptr || index >= image->events.size()) return nullptr;
  return &image->events[index];
}

VELMSIM_RUN_API uint32_t velmsim_hapDesignParameterCount(VelmHapHandle* hap) {
  const velmsim::HapImage* image = imageOf(hap);
  return image == nullptr ? 0 : static_cast<uint32_t>(image->parameters.size());
}

VELMSIM_RUN_API const VelmsimDesignParameter* velmsim_hapDesignParameter(VelmHapHandle* hap, uint32_t index) {
  const velmsim::HapImage* image = imageOf(hap);
  if (image == nullptr || index >= image->parameters.size()) return nullptr;
  return &image->parameters[index];
}

VELMSIM_RUN_API uint32_t velmsim_hapCategoryCount(VelmHapHandle* hap) {
  const velmsim::HapImage* image = imageOf(hap);
  return image == nullptr ? 0 : static_cast<uint32_t>(image->categories.size());
}

VELMSIM_RUN_API const VelmsimCategory* velmsim_hapCategory(VelmHapHandle* hap, uint32_t index) {
  const velmsim::HapImage* image = imageOf(hap);
  if (image == nullptr || index >= image->categories.size()) return nullptr;
  return &image->categories[index];
}

VELMSIM_RUN_API const char* velmsim_hapRegisterNameAt(VelmHapHandle* hap, uint32_t address) {
  const velmsim::HapImage* image = imageOf(hap);
  if (image == nullptr) return nullptr;
  const auto found = image->registerByAddress.find(address);
  return found == image->registerByAddress.end() ? nullptr : image->registers[found->second].name;
}

VELMSIM_RUN_API int32_t velmsim_hapIsOpen(VelmHapHandle* hap) { return imageOf(hap) != nullptr ? 1 : 0; }

// Turning caching on keeps the cached entries, and turning it off empties the cache. Images still
// open stay alive through their handles. dropped is freed after the lock is released.
VELMSIM_RUN_API void velmsim_hapKeepParsed(int32_t keep) {
  std::vector<std::pair<std::string, std::shared_ptr<const velmsim::HapImage>>> dropped;
  OpenImages& registry = openImages();
  std::lock_guard lock(registry.mutex);
  registry.keepParsed = keep != 0;
  if (!registry.keepParsed) dropped.swap(registry.kept);
}

// Returns the image only if this handle's parse is also held in the kept cache.
VELMSIM_RUN_API const void* velmsim_hapKeptImage(VelmHapHandle* hap) {
  OpenImages& registry = openImages();
  std::lock_guard lock(registry.mutex);
  const auto found = registry.images.find(hap);
  if (found == registry.images.end()) return nullptr;
  for (const auto& entry : registry.kept) {
    if (entry.second == found->second) return entry.second.get();
  }
  return nullptr;
}

VELMSIM_RUN_API int32_t velmsim_openImageCount(void) {
  OpenImages& registry = openImages();
  std::lock_guard lock(registry.mutex);
  return static_cast<int32_t>(registry.images.size());
}

VELMSIM_RUN_API const char* velmsim_lastImageError(void) { return lastImageError.c_str(); }

// Matches role names exactly with strcmp and returns this library's own function addresses. An
// unknown role or a null role gives null.
VELMSIM_RUN_API const void* velmsim_runOwnAddress(const char* role) {
  if (role == nullptr) return nullptr;
  struct Role {
    const char* name;
    const void* address;
  };
  const Role roles[] = {
      {"hapOpenFromMemory", reinterpret_cast<const void*>(&hapOpenFromMemory)},
      {"hapOpenFile", reinterpret_cast<const void*>(&hapOpenFile)},
      {"hapClose", reinterpret_cast<const void*>(&hapClose)},
      {"hapGetRegisterCount", reinterpret_cast<const void*>(&hapGetRegisterCount)},
      {"hapGetRegisterName", reinterpret_cast<const void*>(&hapGetRegisterName)},
      {"hapGetRegisterAddress", reinterpret_cast<const void*>(&hapGetRegisterAddress)},
      {"hapGetRegisterWidth", reinterpret_cast<const void*>(&hapGetRegisterWidth)},
      {"hapIsRegisterWritable", reinterpret_cast<const void*>(&hapIsRegisterWritable)},
      {"hapGetEventDescriptor", reinterpret_cast<const void*>(&hapGetEventDescriptor)},
  };
  for (const Role& candidate : roles) {
    if (std::strcmp(candidate.name, role) == 0) return candidate.address;
  }
  return nullptr;
}

}  // extern "C"
