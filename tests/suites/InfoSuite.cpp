// Info of every applet library through its export, without an object: the
// texts, the numeric and per-DMA keys, the enumeration symbols, the icon and
// the image linked into the library.

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/suites/SuiteSupport.h"

namespace velm::test {
namespace {

void* const untouchedValue = reinterpret_cast<void*>(std::uintptr_t{0x5A5A5A5A5A5A5A5A});
const char untouchedText[] = "untouched";

class InfoSuite : public AppletSuite {
 protected:
  void SetUp() override {
    AppletSuite::SetUp();
    library = std::make_unique<Library>(profile().path);
    exports = std::make_unique<AppletExports>(*library);
  }
  void TearDown() override {
    exports.reset();
    library.reset();
    AppletSuite::TearDown();
  }

  // The status, with both outputs offered and starting from known contents.
  std::int32_t ask(std::int32_t key, std::uint32_t index = 0, std::uint32_t sub = 0) {
    value = untouchedValue;
    text = untouchedText;
    return exports->info(key, index, sub, &value, &text);
  }
  std::string key(std::int32_t number, std::uint32_t index = 0, std::uint32_t sub = 0) const {
    std::ostringstream out;
    out << "Info 0x" << std::hex << number << std::dec << " index " << index << " sub " << sub;
    return where(out.str());
  }

  std::unique_ptr<Library> library;
  std::unique_ptr<AppletExports> exports;
  void* value = nullptr;
  const char* text = nullptr;
};

TEST_P(InfoSuite, TextKeys) {
  for (const InfoText& expected : profile().infoTexts) {
    EXPECT_EQ(ask(expected.key), FGE_OK) << key(expected.key);
    ASSERT_NE(text, nullptr) << key(expected.key);
    EXPECT_STREQ(text, expected.text.c_str()) << key(expected.key);
    EXPECT_EQ(value, untouchedValue) << key(expected.key);
    // Without outputs the status stays.
    EXPECT_EQ(exports->info(expected.key, 0, 0, nullptr, nullptr), FGE_OK) << key(expected.key);
  }
}

TEST_P(InfoSuite, NumericAndPerDmaKeysLeaveBothOutputs) {
  for (const InfoStatus& expected : profile().infoStatuses) {
    const std::string at = key(expected.key, expected.index, expected.sub);
    EXPECT_EQ(ask(expected.key, expected.index, expected.sub), expected.status) << at;
    EXPECT_EQ(value, untouchedValue) << at;
    EXPECT_EQ(text, untouchedText) << at;
  }
}

TEST_P(InfoSuite, SymbolsAreTheValuesOfTheAppletsOwnEntries) {
  for (int round = 0; round < 2; ++round) {
    for (const SymbolValue& expected : profile().symbols) {
      text = untouchedText;
      EXPECT_EQ(exports->info(0x1100, 0, 0, const_cast<char*>(expected.symbol.c_str()), &text), expected.value)
          << where("symbol \"" + expected.symbol + "\"");
      EXPECT_EQ(text, untouchedText) << where(expected.symbol);
    }
  }
  EXPECT_EQ(exports->info(0x1100, 0, 0, nullptr, nullptr), FGE_BAD_ARGUMENT) << profile().name;
}

// A 32 x 32 PNG of 4196 bytes, and the image linked into the library: the
// bytes of <Name>.hap the build writes beside it.
TEST_P(InfoSuite, IconAndImage) {
  ASSERT_EQ(ask(0x411), FGE_OK) << key(0x411);
  ASSERT_EQ(reinterpret_cast<std::uintptr_t>(value), 4196u) << key(0x411);
  EXPECT_EQ(std::string(text + 12, 4), "IHDR") << key(0x411);

  const std::filesystem::path hap = std::filesystem::path(profile().path).parent_path() / (profile().name + ".hap");
  const std::string expected = readWholeFile(hap.string());
  ASSERT_FALSE(expected.empty()) << hap;
  ASSERT_EQ(ask(0x412), FGE_OK) << key(0x412);
  ASSERT_EQ(reinterpret_cast<std::uintptr_t>(value), expected.size()) << key(0x412);
  EXPECT_EQ(std::string(text, expected.size()), expected) << key(0x412);
}

VELM_SUITE_OVER_PROFILES(InfoSuite, [](const AppletProfile& p) { return !p.infoTexts.empty(); });

}  // namespace
}  // namespace velm::test
