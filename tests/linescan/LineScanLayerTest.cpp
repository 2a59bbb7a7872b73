// The line-scan layer itself, for the one value no export can leave in a
// port's record: a camera type outside the applet's formats. A configuration
// file can name one, and its load puts the type back before it sets the
// simulator's lines; the lines still refuse such a type rather than divide
// by a pixel size it lacks.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "applets/common/AppletLayer.h"
#include "applets/common/ImagePath.h"
#include "applets/common/ParameterEngine.h"
#include "applets/family/linescan/LineScanNames.h"
#include "applets/family/linescan/LineScanLimits.h"
#include "applets/family/linescan/LineScanParameters.h"
#include "velm/errors.h"

namespace velm::test {
namespace {

using linescan::Layer;

// Knows every name, takes every value and counts what reaches the board.
class CountingLink final : public kit::HardwareLink {
 public:
  std::int32_t designParameterId(const char*) override { return 1; }
  std::int32_t setDesignParameter(std::int32_t, const void*, std::uint32_t, std::int32_t) override {
    ++writes;
    return FGE_OK;
  }
  std::int32_t getDesignParameter(std::int32_t, void*, std::uint32_t, std::int32_t) override { return FGE_OK; }
  std::uint32_t registerAddress(const char*) override { return 0x2000; }
  std::int32_t writeRegister(std::uint32_t, std::uint64_t) override {
    ++writes;
    return FGE_OK;
  }

  int writes = 0;
};

constexpr const auto& widthRow = kit::rowNamed<Layer>(linescan::parameterRows, "FG_GEN_WIDTH");
constexpr const auto& gapRow = kit::rowNamed<Layer>(linescan::parameterRows, "FG_GEN_LINE_GAP");

TEST(LineScanLayer, SimulatorLinesOverACameraTypeWithoutAPixelSizeRefuseAndWriteNothing) {
  struct Case {
    const char* applet;
    std::span<const kit::PixelSize> pixelSizes;
    std::uint32_t cameraType;
  };
  const Case cases[] = {
      {"Umbrel", kit::monoPixelSizes, 8}, {"Varnot", kit::monoPixelSizes, 9}, {"Wendal", kit::rgbPixelSizes, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.applet);
    CountingLink link;
    const kit::AppletData data{.portCount = linescan::portCount,
                               .hapFile = "",
                               .designNames = linescan::designNameList,
                               .registerNames = linescan::registerNameList,
                               .registerStarts = kit::cameraSimulatorShadowStarts,
                               .pixelSizes = c.pixelSizes};
    Layer layer(link, data, linescan::limits::rules);
    layer.hardware().resolve();
    layer.cache(1) = kit::startCache<Layer>(linescan::parameterRows);
    layer.cache(1).gbeCamType = c.cameraType;
    for (const kit::Parameter<Layer>* row : {&widthRow, &gapRow}) {
      SCOPED_TRACE(row->name);
      try {
        kit::setValue(layer, *row, 1, 640u, true);
        ADD_FAILURE() << "accepted";
      } catch (int code) {
        EXPECT_EQ(code, FGE_VALUE_NOT_SUPPORTED);
      }
      // With the throw flag clear nothing is reported either.
      kit::setValue(layer, *row, 1, 640u, false);
    }
    EXPECT_EQ(link.writes, 0);
    EXPECT_EQ(layer.cache(1).generatorWidth, 1024u);
    EXPECT_EQ(layer.cache(1).generatorLineGap, 4u);
  }
}

}  // namespace
}  // namespace velm::test
