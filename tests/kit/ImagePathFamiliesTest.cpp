// The kit's image-path families with the data of applets other than
// Ostrel, over a two-port layer of the test's own and a link that logs every
// design-parameter call and answers reads from presets: the three fill-level
// sources, the colour pixel sizes of the camera simulator, a median of three
// boxes, and a region side with two buffers and a hook after its writes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "applets/common/AppletLayer.h"
#include "applets/common/HardwareFamilies.h"
#include "applets/common/HardwareLink.h"
#include "applets/common/ImagePath.h"
#include "applets/common/ImagePathRows.h"
#include "applets/common/ParameterEngine.h"
#include "applets/common/ParameterRows.h"
#include "velm/errors.h"

namespace {

using namespace velm::kit;

// Ids are 1 + the position of the name in the list; reads answer the preset
// of the id (0 without one); the calls with the failing numbers answer -4711.
class LoggingLink final : public HardwareLink {
 public:
  explicit LoggingLink(const HardwareNameList<Family>& names) : names(names) {}

  std::int32_t designParameterId(const char* name) override {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names.name(i) == name) {
        return static_cast<std::int32_t>(i) + 1;
      }
    }
    return 0;
  }
  std::uint32_t registerAddress(const char* name) override { return name[0] == 'C' ? 0x2000u : 0u; }
  std::int32_t setDesignParameter(std::int32_t id, const void* value, std::uint32_t, std::int32_t) override {
    std::uint32_t written = 0;
    std::memcpy(&written, value, sizeof written);
    log.push_back("set " + nameOf(id) + " " + std::to_string(written));
    return status();
  }
  std::int32_t getDesignParameter(std::int32_t id, void* value, std::uint32_t, std::int32_t) override {
    log.push_back("get " + nameOf(id));
    if (const std::int32_t code = status(); code != 0) {
      return code;
    }
    const std::uint32_t preset = presets.contains(id) ? presets.at(id) : 0;
    std::memcpy(value, &preset, sizeof preset);
    return 0;
  }
  std::int32_t writeRegister(std::uint32_t, std::uint64_t value) override {
    log.push_back("register " + std::to_string(value));
    return status();
  }

  std::string nameOf(std::int32_t id) const {
    if (id > 0 && static_cast<std::size_t>(id) <= names.size()) {
      return names.name(static_cast<std::size_t>(id - 1));
    }
    return "sdk " + std::to_string(id);
  }
  // The n-th calls from now fail.
  void failCallsAfter(std::initializer_list<std::size_t> numbers) {
    failingCalls.clear();
    for (const std::size_t n : numbers) {
      failingCalls.insert(calls + n);
    }
  }
  void failCallAfter(std::size_t n) { failCallsAfter({n}); }

  const HardwareNameList<Family>& names;
  std::map<std::int32_t, std::uint32_t> presets;
  std::vector<std::string> log;

 private:
  std::int32_t status() { return failingCalls.contains(++calls) ? -4711 : 0; }
  std::size_t calls = 0;
  std::set<std::size_t> failingCalls;
};

constexpr NameRow<Family> buffers[] = {
    {.family = Family::BufferXOffset, .form = NameForm::process, .element = "A0_XOffset"},
    {.family = Family::SecondBufferXOffset, .form = NameForm::process, .element = "A1_XOffset"},
    {.family = Family::BufferOverflow, .form = NameForm::process, .element = "Overflow"},
    {.family = Family::BufferFillLevel, .form = NameForm::process, .element = "A0_FillLevel"},
    {.family = Family::SecondBufferFillLevel, .form = NameForm::process, .element = "A1_FillLevel"},
    {.family = Family::MedianOffRed, .form = NameForm::process, .element = "MedianR"},
    {.family = Family::MedianOffGreen, .form = NameForm::process, .element = "MedianG"},
    {.family = Family::MedianOffBlue, .form = NameForm::process, .element = "MedianB"},
};
constexpr NameBlock<Family> blocks[] = {{.order = NameOrder::portByPort, .rows = buffers}};

const HardwareNameList<Family>& designNames() {
  static const HardwareNameList<Family> list(blocks, 2, 2);
  return list;
}
const HardwareNameList<RegisterFamily>& registerNames() {
  static const HardwareNameList<RegisterFamily> list(cameraSimulatorRegisters, 2, 2);
  return list;
}

struct Cache {
  std::uint32_t width;
  std::uint32_t xOffset;
  std::uint32_t median;
  std::uint32_t gbeCamType;
  std::uint32_t generatorWidth;
  std::uint32_t generatorLineGap;
};

struct Probe : Layer<Cache> {
  using Layer<Cache>::Layer;
  std::vector<std::string> hooks;
};

void patternFollowsOffset(Probe& layer, std::int32_t port, std::uint32_t, std::uint32_t, WriteSequence&) {
  layer.hooks.push_back("pattern " + std::to_string(layer.cache(port).xOffset));
  layer.hardware().write(Family::MedianOffRed, port, layer.cache(port).xOffset & 1u);
}

constexpr EnumEntry onOff[] = {{.displayName = "On", .value = 1, .symbolName = "FG_ON"},
                               {.displayName = "Off", .value = 0, .symbolName = "FG_OFF"}};
constexpr RegionGeometry region{.widthEdge = 4096,
                                .xOffsetEdge = 4096,
                                .heightEdge = 4096,
                                .yOffsetEdge = 4096,
                                .widthMinimum = 16,
                                .heightMinimum = 2,
                                .horizontalStep = 16};

constexpr Parameter<Probe> written[] = {
    rows::regionXOffset<Probe>(region, 0, {Family::BufferXOffset, Family::SecondBufferXOffset}, &patternFollowsOffset),
    rows::median<Probe>(onOff, {Family::MedianOffRed, Family::MedianOffGreen, Family::MedianOffBlue}),
    rows::simulatorWidth<Probe>(),
};
constexpr auto probeRows = catalogued<Probe>(written);

class ImagePathFamilies : public ::testing::Test {
 protected:
  Probe& with(FillLevelSource fillLevel) {
    data = {.portCount = 2,
            .hapFile = "Probe.hap",
            .designNames = designNames,
            .registerNames = registerNames,
            .pixelSizes = rgbPixelSizes,
            .fillLevel = fillLevel};
    probe = std::make_unique<Probe>(link, data, std::span<const LimitRule<Cache>>{});
    probe->hardware().resolve();
    link.log.clear();
    return *probe;
  }
  static std::int32_t idOf(const std::string& name) {
    for (std::size_t i = 0; i < designNames().size(); ++i) {
      if (designNames().name(i) == name) {
        return static_cast<std::int32_t>(i) + 1;
      }
    }
    return 0;
  }

  LoggingLink link{designNames()};
  AppletData data{};
  std::unique_ptr<Probe> probe;
};

// Overflow exactly 1 reads 100 without a level; otherwise the buffer's
// level, or the larger of two. The extended status classes the level and
// sets bit 5 from the overflow.
TEST_F(ImagePathFamilies, FillLevelFromItsSourceAndTheExtendedStatusFromIt) {
  struct Case {
    FillLevelSource source;
    std::uint32_t overflow;
    std::uint32_t first;
    std::uint32_t second;
    std::uint32_t level;
    std::vector<std::string> reads;
  };
  const std::vector<Case> cases = {
      {FillLevelSource::buffer, 1, 30, 80, 30, {"get Device1_Process1_A0_FillLevel"}},
      {FillLevelSource::overflowOrBuffer, 1, 30, 80, 100, {"get Device1_Process1_Overflow"}},
      {FillLevelSource::overflowOrBuffer,
       2,
       30,
       80,
       30,
       {"get Device1_Process1_Overflow", "get Device1_Process1_A0_FillLevel"}},
      {FillLevelSource::overflowOrLargerBuffer,
       0,
       30,
       80,
       80,
       {"get Device1_Process1_Overflow", "get Device1_Process1_A0_FillLevel", "get Device1_Process1_A1_FillLevel"}},
      {FillLevelSource::overflowOrLargerBuffer,
       0,
       60,
       10,
       60,
       {"get Device1_Process1_Overflow", "get Device1_Process1_A0_FillLevel", "get Device1_Process1_A1_FillLevel"}},
  };
  for (const Case& c : cases) {
    Probe& layer = with(c.source);
    link.presets = {{idOf("Device1_Process1_Overflow"), c.overflow},
                    {idOf("Device1_Process1_A0_FillLevel"), c.first},
                    {idOf("Device1_Process1_A1_FillLevel"), c.second},
                    {fgId("FG_CAMSTATUS_EXTENDED"), 0x1Fu}};
    std::uint32_t level = 0;
    getFillLevel(layer, 1, &level);
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(link.log, c.reads);
  }

  Probe& layer = with(FillLevelSource::overflowOrLargerBuffer);
  link.presets = {{idOf("Device1_Process1_Overflow"), 0},
                  {idOf("Device1_Process1_A0_FillLevel"), 10},
                  {idOf("Device1_Process1_A1_FillLevel"), 55},
                  {fgId("FG_CAMSTATUS_EXTENDED"), 0xFFu}};
  std::uint32_t status = 0;
  getCamStatusExtended(layer, 1, &status);
  EXPECT_EQ(status, 0x9Fu);  // class 2 of 55, no overflow, velmsdk5's low five bits

  // A failed read leaves the caller's value.
  link.failCallAfter(2);
  std::uint32_t kept = 7;
  EXPECT_THROW(getFillLevel(layer, 1, &kept), int);
  EXPECT_EQ(kept, 7u);
}

// Colour formats take pixel counts; a format without a size refuses with
// FGE_VALUE_NOT_SUPPORTED and writes nothing.
TEST_F(ImagePathFamilies, ColourSimulatorLinesArePixelCounts) {
  Probe& layer = with(FillLevelSource::buffer);
  layer.cache(0).gbeCamType = 2;
  layer.cache(0).generatorLineGap = 4;
  setValue(layer, probeRows[2], 0, 1024u, true);
  EXPECT_EQ(link.log, (std::vector<std::string>{"register 1024", "register 1028"}));

  link.log.clear();
  layer.cache(0).gbeCamType = 4;
  try {
    setValue(layer, probeRows[2], 0, 512u, true);
    ADD_FAILURE() << "no throw";
  } catch (int code) {
    EXPECT_EQ(code, FGE_VALUE_NOT_SUPPORTED);
  }
  EXPECT_TRUE(link.log.empty());
  EXPECT_EQ(layer.cache(0).generatorWidth, 1024u);
}

// The off flag goes to red, green and blue in order. A failure stops there
// and puts back the boxes before it, last first, and the old value comes
// back, unless the board refused every put-back: then the new value, the
// last one it took, stays.
TEST_F(ImagePathFamilies, MedianOfThreeBoxesInOrderPutBackLastFirst) {
  struct Case {
    std::initializer_list<std::size_t> failing;
    std::vector<std::string> writes;
    std::uint32_t median;
  };
  const std::string red = "set Device1_Process1_MedianR ";
  const std::string green = "set Device1_Process1_MedianG ";
  const std::string blue = "set Device1_Process1_MedianB ";
  const Case cases[] = {
      {{2}, {red + "1", green + "1", red + "0"}, 1},
      {{3, 4}, {red + "1", green + "1", blue + "1", green + "0", red + "0"}, 1},
      {{3, 5}, {red + "1", green + "1", blue + "1", green + "0", red + "0"}, 1},
      {{3, 4, 5}, {red + "1", green + "1", blue + "1", green + "0", red + "0"}, 0},
  };
  for (const Case& c : cases) {
    Probe& layer = with(FillLevelSource::buffer);
    setValue(layer, probeRows[1], 1, 1u, true);
    EXPECT_EQ(link.log, (std::vector<std::string>{red + "0", green + "0", blue + "0"}));
    link.log.clear();
    link.failCallsAfter(c.failing);
    setValue(layer, probeRows[1], 1, 0u, false);
    EXPECT_EQ(link.log, c.writes);
    EXPECT_EQ(layer.cache(1).median, c.median);
  }
}

// Both buffers get the offset, then the hook runs with it stored; a failed
// hook puts the old offset back into both buffers, the second first, and
// into the cache.
TEST_F(ImagePathFamilies, RegionSideWritesBothBuffersThenItsHook) {
  Probe& layer = with(FillLevelSource::buffer);
  EXPECT_EQ(refusalOf(layer, probeRows[0], 0, 24u), FGE_NOT_MULTIPLE);
  setValue(layer, probeRows[0], 0, 48u, true);
  EXPECT_EQ(link.log,
            (std::vector<std::string>{"set Device1_Process0_A0_XOffset 48", "set Device1_Process0_A1_XOffset 48",
                                      "set Device1_Process0_MedianR 0"}));
  EXPECT_EQ(layer.hooks, (std::vector<std::string>{"pattern 48"}));

  link.log.clear();
  link.failCallAfter(3);
  setValue(layer, probeRows[0], 0, 64u, false);
  EXPECT_EQ(link.log,
            (std::vector<std::string>{"set Device1_Process0_A0_XOffset 64", "set Device1_Process0_A1_XOffset 64",
                                      "set Device1_Process0_MedianR 0", "set Device1_Process0_A1_XOffset 48",
                                      "set Device1_Process0_A0_XOffset 48"}));
  EXPECT_EQ(layer.cache(0).xOffset, 48u);
  EXPECT_EQ(layer.hooks, (std::vector<std::string>{"pattern 48", "pattern 64"}));
}

// A frequency in a configuration file has 12 significant digits: a number
// written as the highest frequency the accuracy splits (whose own digits run
// further) stands for that maximum; any other number stands for itself.
TEST(SimulatorFrequencyInAFile, ANumberWrittenAsTheMaximumStandsForIt) {
  struct Case {
    std::uint32_t accuracy;
    double inFile;
    double setAs;
  };
  const Case cases[] = {
      {25, 122.5, 122.49999999999999},
      {25, 122.500000000001, 122.49999999999999},
      {25, 122.49999999999999, 122.49999999999999},
      {25, 122.50000001, 122.50000001},
      {25, 122.49999999, 122.49999999},
      {25, 40.0, 40.0},
      {26, 122.5, 122.5},
      {100, 124.375, 124.37499999999999},
      {65535, 124.999046311, 124.999046311},  // below the maximum 124.99904631113144
      {65535, 124.9990463112, 124.99904631113144},
      // One count admits no frequency: nothing stands for a maximum.
      {1, 62.5, 62.5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(simulatorFrequencyOfFileText(c.accuracy, c.inFile), c.setAs) << c.accuracy << " counts, " << c.inFile;
  }
  EXPECT_TRUE(std::isnan(simulatorFrequencyOfFileText(25, std::nan(""))));
}

}  // namespace
