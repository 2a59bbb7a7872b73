// Ostrel started from an external hardware-applet image of any content, with
// direct register and design-parameter access on, as a host does when it
// sets __VELM_FORCE_EXTERNAL_HAP: a refused image fails the start with
// FGE_APPLET_OPEN_FAILED; an accepted one gives an object that publishes the
// image's registers, builds every port's tree and description, answers every
// parameter with a system code, and leaves nothing open when it is freed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/OstrelFuzzSupport.h"
#include "velm/errors.h"
#include "velm/velmrun.h"
#include "velmsim/hap_catalogue.h"

using velm::fuzz::require;

namespace {

constexpr std::int32_t fgParameterCount = 93;

// The registers the image holds, or -1 when the runtime refuses it.
std::int32_t registerCountOf(const std::uint8_t* data, std::size_t size) {
  VelmHapHandle* hap = hapOpenFromMemory(data, size, 0);
  if (hap == nullptr) {
    return -1;
  }
  const std::int32_t count = hapGetRegisterCount(hap);
  hapClose(hap);
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velm::fuzz::keepLoaded(OSTREL_PATH);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmsim_reset();
  const std::int32_t registers = registerCountOf(data, size);
  // The start-up opens the external image by its file name, in the working
  // directory.
  const velm::fuzz::InScratchDirectory workingDirectory;
  velm::fuzz::writeScratchFile("Ostrel.hap", data, size);
  const std::int32_t imagesBefore = velmsim_openImageCount();
  const std::int32_t handlesBefore = velmsim_openSdkHandleCount();
  {
    const velm::test::ScopedEnvironment external("__VELM_FORCE_EXTERNAL_HAP", "");
    const velm::test::ScopedEnvironment registerAccess("VELM_ENABLE_DRA", "1");
    const velm::test::ScopedEnvironment designAccess("VELM_ENABLE_DKELA", "1");
    velm::test::AppletSession session(OSTREL_PATH, 0);
    if (registers < 0) {
      require(session.object() == nullptr && session.startError() == FGE_APPLET_OPEN_FAILED,
              "a refused image gives " + std::to_string(session.startError()));
    } else {
      require(session.object() != nullptr && session.startError() == FGE_OK,
              "an accepted image gives " + std::to_string(session.startError()));
      const velm::test::AppletExports& exports = session.exports();
      require(exports.getNrOfParameter(session.handle()) >= fgParameterCount + registers,
              "fewer parameters than the FG_* ones and the registers");
      for (std::int32_t port = 0; port < 4; ++port) {
        require(exports.getParameterInfo(session.handle(), port) != nullptr,
                "no tree for port " + std::to_string(port));
        std::uint64_t length = 0;
        require(exports.getParameterInfoXML(session.handle(), port, nullptr, &length) == FGE_OK,
                "no description size for port " + std::to_string(port));
        std::vector<char> document(length);
        require(exports.getParameterInfoXML(session.handle(), port, document.data(), &length) == FGE_OK &&
                    document.back() == '\0',
                "no description for port " + std::to_string(port));
      }
      velm::fuzz::readEveryParameter(session);
    }
  }
  require(velmsim_openImageCount() == imagesBefore, "an image stays open");
  require(velmsim_openSdkHandleCount() == handlesBefore, "an SDK handle stays open");
  return 0;
}
