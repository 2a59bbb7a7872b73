// Starts the Ostrel applet library on a simulated board of the stand-in board
// software, the way the SDK does, and writes the GenICam documents of its four
// camera ports into a folder, for the outside checks.
// Usage: genapi_ostrel_xml SDK_LIBRARY APPLET_LIBRARY OUTPUT_FOLDER [ROOT_CATEGORY [PORT_COUNT]]
// With ROOT_CATEGORY, every port's root category must carry that name; an
// empty one checks nothing. PORT_COUNT is 4 unless given.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/os/Platform.h"
#include "velm/ParameterNode.h"
#include "velm/applet_exports.h"
#include "velm/errors.h"
#include "velmsim/velmsim.h"

namespace {

// Reports a missing export but still returns null, so main can name every missing function before
// it gives up.
template <typename Function>
Function bind(velm::os::LibraryHandle library, const char* name) {
  const auto function = velm::os::bindFunctionAs<Function>(library, name);
  if (function == nullptr) {
    std::fprintf(stderr, "the applet library does not export %s\n", name);
  }
  return function;
}

bool writePort(Fg_getParameterInfoXML_applet_t getXml, VelmAppletObject** handle, std::int32_t port,
               const std::filesystem::path& file) {
  std::uint64_t length = 0;
  // A null buffer asks only for the needed length; the second call then fills a buffer of exactly
  // that size.
  std::int32_t status = getXml(handle, port, nullptr, &length);
  std::vector<char> document(static_cast<std::size_t>(length));
  if (status == FGE_OK) {
    status = getXml(handle, port, document.data(), &length);
  }
  // A length of 0 is rejected here, before length - 1 below could wrap.
  if (status != FGE_OK || length == 0) {
    std::fprintf(stderr, "port %d: Fg_getParameterInfoXML gave %d\n", port, status);
    return false;
  }
  std::FILE* out = std::fopen(file.string().c_str(), "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
    return false;
  }
  // The last of the length bytes is the string's terminator and is left out of the file.
  const auto size = static_cast<std::size_t>(length - 1);
  const bool written = std::fwrite(document.data(), 1, size, out) == size;
  return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s SDK_LIBRARY APPLET_LIBRARY OUTPUT_FOLDER [ROOT_CATEGORY]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[3];
  const std::string expectedRoot = argc > 4 ? argv[4] : "";
  const std::int32_t portCount = argc > 5 ? std::atoi(argv[5]) : 4;
  std::error_code error;
  // A failure here is not checked; it shows up later when a port file cannot be opened.
  std::filesystem::create_directories(folder, error);

  velm::os::LibraryHandle sdk = velm::os::loadLibrary(argv[1]);
  // The applet library is loaded only once the SDK library is, and is freed before it at the end.
  velm::os::LibraryHandle applet = sdk != nullptr ? velm::os::loadLibrary(argv[2]) : nullptr;
  if (applet == nullptr) {
    std::fprintf(stderr, "cannot load %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  const auto stdEntry = bind<Std_entry_t>(applet, "Std_entry");
  const auto getInfo = bind<Fg_getParameterInfo_applet_t>(applet, "Fg_getParameterInfo");
  const auto getXml = bind<Fg_getParameterInfoXML_applet_t>(applet, "Fg_getParameterInfoXML");
  const auto freeGrabber = bind<Fg_FreeGrabber_applet_t>(applet, "Fg_FreeGrabber");
  if (stdEntry == nullptr || getInfo == nullptr || getXml == nullptr || freeGrabber == nullptr) {
    return 1;
  }

  VelmDeviceHandle* board = velmsim_createBoard();
  std::int32_t startError = 0;
  // startError is reported only if no object comes back.
  VelmAppletObject* object = stdEntry(board, &startError, 0);
  if (object == nullptr) {
    std::fprintf(stderr, "start-up failed: %d\n", startError);
    return 1;
  }
  // The applet functions take the address of the object, not the object itself.
  VelmAppletObject** handle = &object;

  bool good = true;
  for (std::int32_t port = 0; port < portCount; ++port) {
    const ParameterNode* root = getInfo(handle, port);
    const std::string rootName = root != nullptr && root->displayName != nullptr ? root->displayName : "";
    std::printf("port %d: root category \"%s\"\n", port, rootName.c_str());
    if (!expectedRoot.empty() && rootName != expectedRoot) {
      std::fprintf(stderr, "port %d: root category \"%s\", expected \"%s\"\n", port, rootName.c_str(),
                   expectedRoot.c_str());
      good = false;
    }
    // writePort runs before the && so that a bad root name does not skip writing the port's file.
    good = writePort(getXml, handle, port, folder / ("port" + std::to_string(port) + ".xml")) && good;
  }

  // The grabber is freed even after failures, and its result is kept in the verdict.
  good = freeGrabber(handle) == FGE_OK && good;
  // Torn down in the reverse order of set-up: board, then applet, then SDK.
  velmsim_destroyBoard(board);
  velm::os::freeLibrary(applet);
  velm::os::freeLibrary(sdk);
  return good ? 0 : 1;
}
