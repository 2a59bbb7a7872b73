#pragma once

// A small applet layer for configuration file tests, and a scratch folder.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "framework/ConfigFile.h"
#include "tests/support/ReachableFolder.h"
#include "velm/errors.h"

namespace config_test {

// Two ports with one value of each form the parser offers.
class TestApplet : public velm::ConfigFileApplet {
 public:
  struct Port {
    std::int32_t width = 0;
    double gamma = 0.0;
    std::string lutFile;
    std::uint64_t count = 0;
  };

  std::array<Port, 2> ports{};
  std::string typeName = "Ostrel";
  std::int32_t lastError = 12345;
  bool lockHeldInLayer = false;
  velm::templates::platform::CriticalSection section;

  const char* getVendorName() override { return "Velmora GmbH"; }
  const char* getAppletTypeName() override { return typeName.c_str(); }
  const char* getAppletVersion() override { return "2.2"; }
  std::int32_t getLoadAppletId() override { return 0; }
  void setLastError(std::int32_t code) override { lastError = code; }
  velm::templates::platform::CriticalSection& objectCriticalSection() override { return section; }

  void saveParameterValues(velm::Fg_ConfigFileParser& parser) override {
    lockHeldInLayer = section.isHeld();
    for (std::int32_t p = 0; p < 2; ++p) {
      const Port& port = ports[static_cast<std::size_t>(p)];
      parser.writePortSection(p);
      parser.writeConfigFileIntKey("FG_WIDTH", port.width);
      parser.wrtiteConfigFileDoubleKey("FG_PROCESSING_GAMMA", port.gamma);
      parser.writeConfigFile("FG_LUT_CUSTOM_FILE", port.lutFile);
      parser.writeConfigFileUInt64Key("FG_TEST_COUNT", port.count);
    }
  }

  velm::LoadStatus loadParameterValues(velm::Fg_ConfigFileParser& parser) override {
    lockHeldInLayer = section.isHeld();
    for (std::int32_t p = 0; p < 2; ++p) {
      Port& port = ports[static_cast<std::size_t>(p)];
      if (parser.parsePortIntKey(p, "FG_WIDTH", port.width) != 0) return {FGE_CONFIG_REJECTED};
      if (parser.parsePortDoubleKey(p, "FG_PROCESSING_GAMMA", port.gamma) != 0) return {FGE_CONFIG_REJECTED};
      if (parser.parsePortKey(p, "FG_LUT_CUSTOM_FILE", port.lutFile) != 0) return {FGE_CONFIG_REJECTED};
      if (parser.parsePortUInt64Key(p, "FG_TEST_COUNT", port.count) != 0) return {FGE_CONFIG_REJECTED};
    }
    return {FGE_OK};
  }
};

// A fresh folder per test, removed afterwards. Its name is one this test
// made: runs side by side share the temporary folder, and a name fixed in
// advance there may be another run's or another user's.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    do {
      folder = base / ("velm-config-" + std::to_string(random()) + std::to_string(random()));
    } while (!std::filesystem::create_directory(folder));
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // Puts the folder, still empty, where the child of runUnprivileged reaches
  // it; empty, or why no such place was found.
  std::string moveWhereAnotherUserReaches() {
    return velm::test::moveWhereAnotherUserReaches(folder, reachable, "velm-config-");
  }

  std::string pathOf(const std::string& name) const { return (folder / name).string(); }

  static void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::size_t entriesInFolder() const {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
  }

  std::filesystem::path folder;
  std::optional<velm::test::ReachableFolder> reachable;
};

}  // namespace config_test
