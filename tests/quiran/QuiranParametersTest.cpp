// Sets and gets of Quiran through its exports: what it refuses and what
// velmsdk5 answers, its own formats, the region's bounds, and the camera
// simulator's lines in pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/quiran/QuiranSupport.h"
#include "velm/ParameterNode.h"

namespace velm::test {
namespace {

using QuiranParameters = QuiranTest;

TEST_F(QuiranParameters, TheLookupTableIsNotQuiransAndReadOnlyIdsRefuseASet) {
  StartedApplet& applet = start();
  std::uint32_t value = 0;
  // Ostrel's lookup table and processing curve.
  for (const std::int32_t id : {110017, 110021, 300000, 300001, 300002, 300003, 300004, 300005, 300006, 300007,
                                300008}) {
    EXPECT_EQ(applet.set(id, 1, 0), FGE_BAD_ARGUMENT) << id;
    EXPECT_EQ(applet.get(id, 0, value), FGE_BAD_ARGUMENT) << id;
  }
  // Read-only, answered by velmsdk5, and the description query.
  for (const std::int32_t id : {4000, 30103, 3050, 24114, 2000, 14010, 30100}) {
    EXPECT_EQ(applet.set(id, 1, 0), FGE_UNAVAILABLE) << id;
  }
  for (const std::uint32_t dma : {4u, 0xFFFFFFFFu}) {
    EXPECT_EQ(applet.set(id::FG_WIDTH, 512, static_cast<std::int32_t>(dma)), FGE_BAD_ARGUMENT) << dma;
    EXPECT_EQ(applet.get(id::FG_WIDTH, static_cast<std::int32_t>(dma), value), FGE_BAD_ARGUMENT) << dma;
  }
  EXPECT_TRUE(hardwareCalls().empty());
  EXPECT_EQ(applet.get(id::FG_PIXELDEPTH, 0), 8u);
  EXPECT_EQ(applet.get(id::FG_GEN_LINE_WIDTH, 0), 1028u);
  for (std::int32_t port = 0; port < 4; ++port) {
    EXPECT_EQ(applet.get(id::FG_FORMAT, port), 2u);
    EXPECT_EQ(applet.get(id::FG_TRIGGERSTATE, port), 2u);
    EXPECT_EQ(applet.get(id::FG_DIGIO_OUTPUT, port), 3u);
    EXPECT_EQ(applet.get(id::FG_GEN_ACTIVE, port), 4u);
    EXPECT_EQ(applet.get(id::FG_GEN_PASSIVE, port), 30u);
  }
}

// velmsdk5's own ids go to it with the caller's DMA index and type, and its
// status comes back as it is.
TEST_F(QuiranParameters, VelmsdksOwnIdsAreForwarded) {
  StartedApplet& applet = start();
  std::uint32_t value = 0;
  EXPECT_EQ(applet.get(id::FG_NR_OF_DMAS, 3, value), FGE_OK);
  const std::vector<VelmsimCall> gets = callsOf(VELMSIM_FN_GET_PARAMETER_WITH_TYPE);
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_EQ(gets[0].id, id::FG_NR_OF_DMAS);
  EXPECT_EQ(gets[0].dma, 3u);

  VelmsimFailure rule{};
  rule.function = VELMSIM_FN_GET_PARAMETER_WITH_TYPE;
  rule.nth = 1;
  rule.times = 1;
  rule.status = -777;
  ASSERT_EQ(velmsim_failCall(&rule), 0);
  EXPECT_EQ(applet.get(id::FG_NR_OF_DMAS, 0, value), -777);
}

// Doubles are read as 8 bytes whatever the type names.
TEST_F(QuiranParameters, TheSimulatorFrequencyReadsAsADoubleUnderAnyType) {
  StartedApplet& applet = start();
  double value = 0.0;
  EXPECT_EQ(applet.started().exports().getParameterWithType(applet.started().handle(), id::FG_GEN_FREQ, &value, 1,
                                                            PARAM_TYPE_UINT64),
            FGE_OK);
  EXPECT_EQ(value, 40.0);
}

TEST_F(QuiranParameters, TheDescriptionQueryAnswersQuiransNamesOnly) {
  StartedApplet& applet = start();
  struct Case {
    const char* name;
    std::int32_t status;
    const char* text;
  };
  const Case cases[] = {
      {"FG_WIDTH", FGE_OK, "Image width of the acquisition ROI."},
      {"FG_MEDIAN", FGE_OK, "Enable or disable the median filter."},
      {"FG_LUT_TYPE", FGE_BAD_ARGUMENT, "FG_LUT_TYPE"},
      {"DRA_CamGenWidth0", FGE_BAD_ARGUMENT, "DRA_CamGenWidth0"},
  };
  for (const Case& c : cases) {
    char buffer[PARAM_DESCRIPTION_BUFFER_SIZE] = {};
    std::strcpy(buffer, c.name);
    EXPECT_EQ(applet.started().exports().getParameterWithType(applet.started().handle(), PARAM_ID_DESCRIPTION, buffer,
                                                              0, PARAM_TYPE_UINT32),
              c.status)
        << c.name;
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST_F(QuiranParameters, FormatsPixelDepthAndImageName) {
  StartedApplet& applet = start();
  for (const std::uint32_t format : {1u, 2u, 3u}) {
    EXPECT_EQ(applet.set(id::FG_FORMAT, format, 2), format == 2 ? FGE_OK : FGE_OUT_OF_RANGE) << format;
  }
  char name[PARAM_HAP_FILE_BUFFER_SIZE] = {};
  EXPECT_EQ(applet.started().exports().getParameterWithType(applet.started().handle(), id::FG_HAP_FILE, name, 1,
                                                            PARAM_TYPE_UINT32),
            FGE_OK);
  EXPECT_STREQ(name, "Quiran.hap");
  EXPECT_EQ(applet.set(id::FG_GBE_CAMTYPE, 3, 1), FGE_OK);
  EXPECT_EQ(applet.set(id::FG_GBE_CAMTYPE, 4, 1), FGE_OUT_OF_RANGE);
  EXPECT_EQ(applet.get(id::FG_GBE_CAMTYPE, 1), 3u);
  EXPECT_EQ(applet.designValue("Device1_Process1_Cam_PixelFormat", 1), 3u);
}

// Width up to 4096 in steps of 4; the x offset's bound follows the width and
// never wraps below 0.
TEST_F(QuiranParameters, TheRegionIsFourThousandNinetySixPixelsWide) {
  StartedApplet& applet = start();
  EXPECT_EQ(applet.set(id::FG_WIDTH, 10, 0), FGE_NOT_MULTIPLE);
  EXPECT_EQ(applet.set(id::FG_WIDTH, 4100, 0), FGE_OUT_OF_RANGE);
  EXPECT_EQ(applet.set(id::FG_WIDTH, 4096, 0), FGE_OK);
  EXPECT_EQ(applet.designValue("Device1_Process0_Buffer_XLength", 0), 4096u);
  EXPECT_EQ(applet.node(0, id::FG_XOFFSET).uintRange.max, 0u);
  EXPECT_EQ(applet.set(id::FG_XOFFSET, 4, 0), FGE_OUT_OF_RANGE);
  EXPECT_EQ(applet.set(id::FG_WIDTH, 1024, 0), FGE_OK);
  EXPECT_EQ(applet.node(0, id::FG_XOFFSET).uintRange.max, 3064u);
  EXPECT_EQ(applet.set(id::FG_XOFFSET, 3068, 0), FGE_OUT_OF_RANGE);
  EXPECT_EQ(applet.set(id::FG_XOFFSET, 3064, 0), FGE_OK);
  EXPECT_EQ(applet.node(0, id::FG_WIDTH).uintRange.max, 1032u);
  EXPECT_EQ(applet.node(1, id::FG_WIDTH).uintRange.max, 4096u);
  EXPECT_EQ(applet.set(id::FG_HEIGHT, 65535, 1), FGE_OK);
  EXPECT_EQ(applet.node(1, id::FG_YOFFSET).uintRange.max, 0u);
}

// The simulator's lines count pixels in every colour format: the width and
// the gap reach the registers as they are.
TEST_F(QuiranParameters, SimulatorLinesArePixelsInEveryFormat) {
  StartedApplet& applet = start();
  for (std::uint32_t type = 0; type < 4; ++type) {
    SCOPED_TRACE(type);
    ASSERT_EQ(applet.set(id::FG_GBE_CAMTYPE, type, 3), FGE_OK);
    velmsim_clearLog();
    EXPECT_EQ(applet.set(id::FG_GEN_WIDTH, 1024, 3), FGE_OK);
    EXPECT_EQ(hardwareCalls(),
              (std::vector<std::string>{"register CamGenWidth3 := 1024", "register CamGenLineWidth3 := 1028"}));
  }
  velmsim_clearLog();
  EXPECT_EQ(applet.set(id::FG_GEN_LINE_GAP, 12, 3), FGE_OK);
  EXPECT_EQ(hardwareCalls(),
            (std::vector<std::string>{"register CamGenWidth3 := 1024", "register CamGenLineWidth3 := 1036"}));
  EXPECT_EQ(applet.get(id::FG_GEN_LINE_WIDTH, 3), 1036u);
  EXPECT_EQ(applet.set(id::FG_GEN_WIDTH, 65535, 3), FGE_OK);
  EXPECT_EQ(applet.set(id::FG_GEN_WIDTH, 65536, 3), FGE_OUT_OF_RANGE);
  velmsim_clearLog();
  EXPECT_EQ(applet.set(id::FG_GEN_WIDTH, 0, 2), FGE_OK);
  EXPECT_EQ(hardwareCalls(),
            (std::vector<std::string>{"register CamGenWidth2 := 0", "register CamGenLineWidth2 := 4"}));
}

TEST_F(QuiranParameters, AFailingLineWidthPutsTheWidthBack) {
  StartedApplet& applet = start();
  failRegisterWriteOnce(reg::lineWidth(0));
  EXPECT_EQ(applet.set(id::FG_GEN_WIDTH, 2000, 0), injectedStatus);
  EXPECT_EQ(hardwareCalls(), (std::vector<std::string>{"register CamGenWidth0 := 2000",
                                                       "register CamGenLineWidth0 := 2004 -> -4711",
                                                       "register CamGenWidth0 := 2048"}));
  EXPECT_EQ(applet.get(id::FG_GEN_WIDTH, 0), 1024u);
}

// 40 MHz over 25 counts: 7 on, 16 off; 125 MHz leaves no count off.
TEST_F(QuiranParameters, TheSimulatorFrequencyRefusesWhatItCannotCount) {
  StartedApplet& applet = start();
  EXPECT_EQ(applet.setDouble(id::FG_GEN_FREQ, 40.0, 1), FGE_OK);
  EXPECT_EQ(hardwareCalls(),
            (std::vector<std::string>{"register CamGenActive1 := 7", "register CamGenPassive1 := 16"}));
  EXPECT_EQ(applet.get(id::FG_GEN_ACTIVE, 1), 8u);
  EXPECT_EQ(applet.get(id::FG_GEN_PASSIVE, 1), 17u);
  velmsim_clearLog();
  EXPECT_EQ(applet.setDouble(id::FG_GEN_FREQ, 125.0, 1), FGE_VALUE_NOT_SUPPORTED);
  for (const double frequency : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(applet.setDouble(id::FG_GEN_FREQ, frequency, 1), FGE_OUT_OF_RANGE);
  }
  EXPECT_TRUE(hardwareCalls().empty());
  EXPECT_EQ(applet.getDouble(id::FG_GEN_FREQ, 1), 40.0);
}

}  // namespace
}  // namespace velm::test
