// .mcf files loaded through Fg_loadConfig on a started Ostrel: any content
// is accepted or rejected with the documented codes and last errors, every
// parameter still reads afterwards, and the values the object then holds,
// saved, load back cleanly and save to the same file again.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/applet/AppletHarness.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/OstrelFuzzSupport.h"
#include "velm/errors.h"

using velm::fuzz::require;

namespace {

std::string contentsOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velm::fuzz::keepLoaded(OSTREL_PATH);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmsim_reset();
  const velm::fuzz::InScratchDirectory workingDirectory;
  velm::fuzz::clearScratchDirectoryExcept({});
  // File names the input gives (LUT files) stay inside the scratch directory.
  const std::string text = velm::fuzz::withoutPathSeparators(data, size);
  const std::string path = velm::fuzz::writeScratchFile(
      "input.mcf", reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  const std::string& scratch = velm::fuzz::scratchDirectory();
  {
    velm::test::AppletSession session(OSTREL_PATH, 0);
    require(session.object() != nullptr && session.startError() == FGE_OK, "Ostrel does not start");
    const velm::test::AppletExports& exports = session.exports();

    const std::int32_t status = exports.loadConfig(session.handle(), path.c_str());
    require(status == FGE_OK || status == FGE_CONFIG_REJECTED, "load gives " + std::to_string(status));
    require(session.lastError() == status, "load: the last error differs from the status");
    velm::fuzz::readEveryParameter(session);

    const std::string first = scratch + "/first.mcf";
    const std::string second = scratch + "/second.mcf";
    require(exports.saveConfig(session.handle(), first.c_str()) == FGE_OK, "the values held cannot be saved");
    require(exports.loadConfig(session.handle(), first.c_str()) == FGE_OK, "a saved file does not load");
    require(exports.saveConfig(session.handle(), second.c_str()) == FGE_OK, "the values held cannot be saved");
    require(contentsOf(first) == contentsOf(second), "saving, loading and saving again changes the file");
  }
  return 0;
}
