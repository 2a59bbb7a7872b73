// .mcf files loaded through Fg_loadConfig on a started Ostrel (or the applet
// VELM_FUZZ_APPLET names), one object
// kept across inputs: any content is accepted or rejected with the
// documented codes and last errors, every parameter still reads afterwards,
// a port (which one, the input decides) still describes itself, and the values the object then holds,
// saved, load back cleanly and save to the same file again (proven once for
// the start values, which most inputs leave as they were).
//
// An input is the file's text, optionally after a line "#fault=<n>" (the
// fault mode: the nth call into the stand-ins during the load fails) and
// followed by a line "%%LUT%%" and the text of a LUT file. The file may
// name that LUT file (input.lut) and the ones written beside it (gray.lut,
// short.lut, wide.lut) as its custom LUT file.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/LutFile.h"
#include "tests/applet/AppletHarness.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/OstrelFuzzSupport.h"
#include "tests/support/WholeFile.h"
#include "velm/errors.h"

using velm::fuzz::require;

namespace {

constexpr std::string_view faultLine = "#fault=";
constexpr std::string_view lutMarker = "\n%%LUT%%\n";

std::unique_ptr<velm::fuzz::ReusedOstrel> ostrel;

// A gray table file of `count` entries, entry i holding (i * step) % modulo.
void writeGrayFile(const std::string& name, std::uint32_t count, std::int32_t step, std::int32_t modulo) {
  velm::LutData record;
  record.id = 3;
  record.nrOfElements = count;
  for (std::uint32_t i = 0; i < count; ++i) {
    record.values.push_back(static_cast<std::int32_t>(i) * step % modulo);
  }
  velm::LutFile file;
  require(velm::writeLut(file, name, record) == 0 && file.close(), "cannot write " + name);
}

// The fault mode's call number, when the text begins with the fault line;
// the text then starts after it.
std::uint32_t takeFaultNumber(std::string_view& text) {
  if (!text.starts_with(faultLine)) return 0;
  text.remove_prefix(faultLine.size());
  std::uint32_t nth = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), nth);
  if (error != std::errc()) nth = 0;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  const std::size_t lineEnd = text.find('\n');
  text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
  return nth;
}

// Saved files proven to load back (by a hash of their text), with how often
// each was met since. Many inputs leave values that save alike; a file met
// again is proven again every provenAgainEvery times only, as loading it
// costs as much as the input's own load.
// The table is made once, before the first input: an input that leaves
// more allocated than it freed is run again by the leak check.
constexpr std::uint32_t provenAgainEvery = 8;
class ProvenSaves {
 public:
  ProvenSaves() : slots(std::size_t{1} << 16) {}
  // How often a file of this hash was met before; a full table proves every
  // file.
  std::uint32_t meet(std::size_t hash) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t probe = 0; probe < slots.size(); ++probe) {
      Slot& slot = slots[(hash + probe) & mask];
      if (slot.met == 0) slot.hash = hash;
      if (slot.hash == hash) return slot.met++;
    }
    return 0;
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    std::uint32_t met = 0;
  };
  std::vector<Slot> slots;
};
ProvenSaves provenSaves;

// The values the object holds, saved, load back cleanly and save to the
// same file again.
void checkSavedValuesLoadBack(velm::test::AppletSession& session) {
  const velm::test::AppletExports& exports = session.exports();
  const std::string first = velm::fuzz::scratchDirectory() + "/first.mcf";
  const std::string second = velm::fuzz::scratchDirectory() + "/second.mcf";
  require(exports.saveConfig(session.handle(), first.c_str()) == FGE_OK, "the values held cannot be saved");
  if (provenSaves.meet(std::hash<std::string>{}(velm::test::readWholeFileOrEmpty(first))) % provenAgainEvery != 0)
    return;
  require(exports.loadConfig(session.handle(), first.c_str()) == FGE_OK, "a saved file does not load");
  require(exports.saveConfig(session.handle(), second.c_str()) == FGE_OK, "the values held cannot be saved");
  require(velm::test::readWholeFileOrEmpty(first) == velm::test::readWholeFileOrEmpty(second),
          "saving, loading and saving again changes the file");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string applet = velm::fuzz::appletLibrary(OSTREL_PATH);
  velm::fuzz::keepLoaded(applet);
  ostrel = std::make_unique<velm::fuzz::ReusedOstrel>(applet, 0);
  ostrel->checkPutBackIsFresh();
  checkSavedValuesLoadBack(ostrel->begin());
  ostrel->finish();
  // A table that fills Ostrel's, one that fills a part, and one wider and
  // deeper than the applet's (twice its entries and values: a load reads
  // every row a file has, so more would only slow the inputs that name it);
  // kept for every input.
  std::int32_t entries = 256;
  for (const velm::fuzz::PublishedParameter& parameter : ostrel->published()) {
    if (parameter.name.starts_with("FG_LUT_VALUE")) entries = std::max(entries, parameter.tableSize);
  }
  const velm::fuzz::InScratchDirectory workingDirectory;
  writeGrayFile("gray.lut", 256, 255, 256);
  writeGrayFile("short.lut", 16, 7, 256);
  writeGrayFile("wide.lut", static_cast<std::uint32_t>(2 * entries), 1, 2 * entries);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velm::test::AppletSession& session = ostrel->begin();
  // A load may change any value.
  ostrel->touchAll();
  const velm::fuzz::InScratchDirectory workingDirectory;
  velm::fuzz::clearScratchDirectoryExcept({"gray.lut", "short.lut", "wide.lut"});
  // File names the input gives (LUT files) stay inside the scratch directory.
  const std::string input = velm::fuzz::withoutPathSeparators(data, size);
  std::string_view text(input);
  const std::uint32_t faultAt = takeFaultNumber(text);
  const std::size_t marker = text.find(lutMarker);
  const std::string_view configuration = text.substr(0, marker);
  const std::string_view lut =
      marker == std::string_view::npos ? std::string_view() : text.substr(marker + lutMarker.size());
  const auto bytes = [](std::string_view part) { return reinterpret_cast<const std::uint8_t*>(part.data()); };
  const std::string path = velm::fuzz::writeScratchFile("input.mcf", bytes(configuration), configuration.size());
  velm::fuzz::writeScratchFile("input.lut", bytes(lut), lut.size());
  const velm::test::AppletExports& exports = session.exports();

  const bool faults = faultAt > 0;
  if (faults) velm::fuzz::failNthHardwareCall(faultAt);
  const std::int32_t status = exports.loadConfig(session.handle(), path.c_str());
  velm::fuzz::clearHardwareFaults();
  if (faults) {
    require(velm::fuzz::isKnownStatus(status, true), "load with a fault gives " + std::to_string(status));
    if constexpr (velm::fuzz::checkAfterFaults) {
      require(status != FGE_OK || !velm::fuzz::injectedFaultHit(), "a load that met a failure reports success");
    }
  } else if (!velm::fuzz::linesWithin(configuration, 4096)) {
    // Refused whole, as a file that cannot be opened; inputs stay far below
    // its 512 KiB.
    require(status == FGE_FILE_OPEN_FAILED, "a file with too long a line gives " + std::to_string(status));
  } else {
    // A LUT file that the custom type cannot load is refused with the code
    // a set of its name gives.
    require(status == FGE_OK || status == FGE_CONFIG_REJECTED || status == FGE_FILE_OPEN_FAILED ||
                status == FGE_FILE_WRITE_FAILED,
            "load gives " + std::to_string(status));
  }
  // An open failure of the file itself is read from the status, the
  // rejection from the last error.
  const bool fileRefused = !velm::fuzz::linesWithin(configuration, 4096);
  require(session.lastError() == (fileRefused ? FGE_CONFIG_REJECTED : status),
          "load: the last error differs from the status");
  // Every parameter still reads.
  const bool asStarted = ostrel->readsAsStarted();
  velm::fuzz::describePort(session, static_cast<std::int32_t>(size % velm::fuzz::appletPortCount()));
  // Saving the start values and loading them back was proven at the start.
  if (!asStarted) checkSavedValuesLoadBack(session);
  ostrel->finish();
  return 0;
}
