#pragma once

// Test fixtures over one applet library. StartedAppletTest: started afresh
// for each case, by default without the start-up defaults so that nothing
// has been written and every value is its start value; the stand-ins' log
// starts empty. StartedAppletFilesTest: the same with a scratch folder for
// the files a case writes and loads. AppletInfoTest: the library's Info,
// asked without an applet object.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "tests/applet/AppletSessionSupport.h"

namespace velm::test {

class StartedAppletTest : public ::testing::Test {
 protected:
  explicit StartedAppletTest(std::string libraryPath) : library(std::move(libraryPath)) {}

  void SetUp() override { velmsim_reset(); }
  void TearDown() override {
    applet.reset();
    velmsim_reset();
  }

  StartedApplet& start(std::uint32_t flags = 1) {
    applet.reset();
    velmsim_reset();
    applet = std::make_unique<StartedApplet>(library, flags);
    velmsim_clearLog();
    return *applet;
  }

  const std::string library;
  std::unique_ptr<StartedApplet> applet;
};

class StartedAppletFilesTest : public StartedAppletTest {
 protected:
  using StartedAppletTest::StartedAppletTest;

  std::string path(const std::string& name) const { return directory.path() + "/" + name; }
  // Loads the text into the applet started with its defaults.
  std::int32_t load(const std::string& text) {
    start(0);
    writeWholeFile(path("load.mcf"), text);
    return applet->load(path("load.mcf"));
  }

  TemporaryDirectory directory;
};

class AppletInfoTest : public ::testing::Test {
 protected:
  explicit AppletInfoTest(const std::string& libraryPath) : library(libraryPath), exports(library) {}

  struct Answer {
    std::int32_t status;
    const char* text;
    std::uintptr_t value;
  };
  Answer ask(std::int32_t key, std::uint32_t index = 0, std::uint32_t sub = 0) {
    void* value = nullptr;
    const char* text = nullptr;
    const std::int32_t status = exports.info(key, index, sub, &value, &text);
    return {status, text, reinterpret_cast<std::uintptr_t>(value)};
  }
  std::int32_t symbol(const char* name) { return exports.info(0x1100, 0, 0, const_cast<char*>(name), nullptr); }

  const Library library;
  const AppletExports exports;
};

}  // namespace velm::test
