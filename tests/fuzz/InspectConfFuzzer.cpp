// inspect.conf as the key store reads it and as Ostrel's registry uses it:
// every key a section lists is found under that section; Ostrel started
// beside any such file publishes, after its 93 FG_* names, exactly the keys
// of its section that are switched on and that velmsdk5 knows, as DKELA_
// names in byte order, and still builds its trees and descriptions.

#include <boost/algorithm/string/predicate.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ConfigKeyStore.h"
#include "framework/os/Platform.h"
#include "tests/applet/AppletHarness.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/OstrelFuzzSupport.h"
#include "velm/errors.h"
#include "velm/velmsdk5.h"

using velm::fuzz::require;

namespace {

constexpr std::int32_t fgParameterCount = 93;
const std::string sectionName = "Ostrel";

// The applet library copied into the scratch directory, so that the
// inspect.conf beside it is the input.
std::string appletCopy;

bool switchedOn(const std::string& value) {
  for (const char* word : {"yes", "true", "on", "1"}) {
    if (boost::algorithm::iequals(value, word)) {
      return true;
    }
  }
  return false;
}

void checkSection(velm::ConfigKeyStore& store, const std::string& section) {
  for (const std::string& name : store.listSectionNames(section)) {
    bool found = false;
    store.lookupValue(section + "::" + name, &found);
    require(found, "key '" + name + "' of section '" + section + "' is listed but not found");
  }
}

// The DKELA_ names Ostrel must publish: the switched-on keys of its section
// that velmsdk5 gives an id, in byte order.
std::vector<std::string> expectedDesignNames(velm::ConfigKeyStore& store, VelmSdkHandle* sdk) {
  static const velm::test::Library sdkLibrary(VELMSDK5_PATH);
  static const auto idByName = sdkLibrary.bind<Fg_getParameterIdByName_t>("Fg_getParameterIdByName");
  require(idByName != nullptr, "the SDK stand-in has no Fg_getParameterIdByName");
  std::vector<std::string> names;
  for (const std::string& key : store.listSectionNames(sectionName)) {
    if (switchedOn(store.lookupValue(sectionName + "::" + key)) && idByName(sdk, key.c_str()) != 0) {
      // A key read with a byte 0 in it reaches velmsdk5 and the host only up
      // to that byte, as every text of the C interface does.
      names.push_back("DKELA_" + std::string(key.c_str()));
    }
  }
  return names;
}

void checkOstrel(velm::ConfigKeyStore& store) {
  const std::int32_t imagesBefore = velmsim_openImageCount();
  const std::int32_t handlesBefore = velmsim_openSdkHandleCount();
  {
    velm::test::AppletSession session(appletCopy, 1);
    require(session.object() != nullptr && session.startError() == FGE_OK, "Ostrel does not start");
    VelmsimCall init{};
    require(velmsim_lastInit(&init) == 1, "no init call");
    const std::vector<std::string> expected = expectedDesignNames(store, init.sdk);

    const velm::test::AppletExports& exports = session.exports();
    const std::int32_t count = exports.getNrOfParameter(session.handle());
    require(count == fgParameterCount + static_cast<std::int32_t>(expected.size()),
            "parameter count " + std::to_string(count) + ", expected " +
                std::to_string(fgParameterCount + expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const std::int32_t index = fgParameterCount + static_cast<std::int32_t>(i);
      const char* name = exports.getParameterName(session.handle(), index);
      require(name != nullptr && expected[i] == name, "name at index " + std::to_string(index));
      require(exports.getParameterId(session.handle(), index) == FGE_BAD_ARGUMENT, "a DKELA_ index gives an id");
    }
    require(exports.getParameterName(session.handle(), count) == nullptr, "a name past the last index");

    for (std::int32_t port = 0; port < 4; ++port) {
      require(exports.getParameterInfo(session.handle(), port) != nullptr, "no tree for port " + std::to_string(port));
      std::uint64_t length = 0;
      require(exports.getParameterInfoXML(session.handle(), port, nullptr, &length) == FGE_OK && length > 1,
              "no description length for port " + std::to_string(port));
      std::vector<char> document(length);
      require(exports.getParameterInfoXML(session.handle(), port, document.data(), &length) == FGE_OK &&
                  document.back() == '\0',
              "no description for port " + std::to_string(port));
    }
  }
  require(velmsim_openImageCount() == imagesBefore, "an image stays open after Fg_FreeGrabber");
  require(velmsim_openSdkHandleCount() == handlesBefore, "an SDK handle stays open after Fg_FreeGrabber");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path source(OSTREL_PATH);
  const std::filesystem::path copy = std::filesystem::path(velm::fuzz::scratchDirectory()) / source.filename();
  std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
  appletCopy = copy.string();
  velm::fuzz::keepLoaded(appletCopy);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmsim_reset();
  const std::string path = velm::fuzz::writeScratchFile("inspect.conf", data, size);

  // As the applet object holds its store: sections on, case-sensitive.
  velm::ConfigKeyStore store(true, false);
  store.setCaseSensitive(true);
  // A key file with a line longer than 4096 characters is refused whole, as
  // one that cannot be opened; inputs stay far below its 512 KiB.
  const bool readable = velm::fuzz::linesWithin(std::string_view(reinterpret_cast<const char*>(data), size), 4096);
  require(store.loadFile(path, true, true) == readable, "a key file read or refused otherwise");
  checkSection(store, sectionName);
  checkSection(store, "");

  velm::ConfigKeyStore upperCased(true, false);
  require(upperCased.loadFile(path, false, false) == readable, "a key file read or refused otherwise");
  checkSection(upperCased, sectionName);

  checkOstrel(store);
  return 0;
}
