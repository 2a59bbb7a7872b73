// Sets and gets only the three line-scan applets have, through their exports
// (the generic suites check the refusals, the region and the simulator's
// lines by camera type): values out of range, their own formats, a failed
// split write, the digital lines, and the colour simulator's lines on one
// port.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/linescan/LineScanSupport.h"
#include "velm/ParameterNode.h"

namespace velm::test {
namespace {

using LineScanParameters = LineScanTest;

// Read-only and unknown ids and DMA indices without a port are the generic
// suites'; here the values out of range.
TEST_F(LineScanParameters, ValuesOutOfRangeNeverReachTheBoard) {
  for (const LineScanProfile& profile : lineScanProfiles) {
    SCOPED_TRACE(profile.name);
    StartedApplet& applet = start(profile);
    EXPECT_EQ(applet.set(id::FG_WIDTH, 16385, 1), FGE_OUT_OF_RANGE);
    EXPECT_EQ(applet.get(id::FG_WIDTH, 1), 1024u);
    // A frequency that is no number never reaches the registers.
    for (const double frequency : {std::nan(""), std::numeric_limits<double>::infinity()}) {
      EXPECT_EQ(applet.setDouble(id::FG_GEN_FREQ, frequency, 0), FGE_OUT_OF_RANGE);
    }
    EXPECT_EQ(applet.getDouble(id::FG_GEN_FREQ, 0), 40.0);
    EXPECT_TRUE(hardwareCalls().empty());
  }
}

TEST_F(LineScanParameters, EachAppletHasItsOwnFormatsPixelDepthAndImageName) {
  struct Expected {
    const LineScanProfile& profile;
    std::uint32_t format;
    std::uint32_t pixelDepth;
    const char* hapFile;
    std::uint32_t lastCameraType;
  };
  const Expected expected[] = {
      {umbrel, 3, 8, "Umbrel.hap", 7}, {varnot, 1, 16, "Varnot.hap", 7}, {wendal, 2, 8, "Wendal.hap", 3}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.profile.name);
    StartedApplet& applet = start(e.profile);
    EXPECT_EQ(applet.get(id::FG_FORMAT, 0), e.format);
    for (const std::uint32_t format : {1u, 2u, 3u}) {
      EXPECT_EQ(applet.set(id::FG_FORMAT, format, 2), format == e.format ? FGE_OK : FGE_OUT_OF_RANGE) << format;
    }
    EXPECT_EQ(applet.get(id::FG_PIXELDEPTH, 3), e.pixelDepth);
    char name[PARAM_HAP_FILE_BUFFER_SIZE] = {};
    EXPECT_EQ(applet.started().exports().getParameterWithType(applet.started().handle(), id::FG_HAP_FILE, name, 1,
                                                              PARAM_TYPE_UINT32),
              FGE_OK);
    EXPECT_STREQ(name, e.hapFile);

    EXPECT_EQ(applet.set(id::FG_GBE_CAMTYPE, e.lastCameraType, 1), FGE_OK);
    EXPECT_EQ(applet.set(id::FG_GBE_CAMTYPE, 8, 1), FGE_OUT_OF_RANGE);
    EXPECT_EQ(applet.get(id::FG_GBE_CAMTYPE, 1), e.lastCameraType);
  }
  EXPECT_EQ(start(wendal).set(id::FG_GBE_CAMTYPE, 4, 0), FGE_OUT_OF_RANGE);
}

// A split that the board refuses keeps the old value and its published
// bound; the status is the board's.
TEST_F(LineScanParameters, AFailedSplitWriteKeepsTheOldValueAndTheBound) {
  struct Case {
    std::int32_t id;
    std::uint32_t value;
    std::uint32_t old;
    std::int32_t boundId;
    std::uint32_t bound;
  };
  const Case cases[] = {{id::FG_HEIGHT, 2000, 1024, id::FG_YOFFSET, 65534},
                        {id::FG_YOFFSET, 60, 0, id::FG_HEIGHT, 65535}};
  for (const LineScanProfile& profile : lineScanProfiles) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(profile.name) + " " + std::to_string(c.id));
      StartedApplet& applet = start(profile);
      failOnce(VELMSIM_FN_SET_PARAMETER_WITH_TYPE, processName(0, "Split_ImageHeight"));
      EXPECT_EQ(applet.set(c.id, c.value, 0), injectedStatus);
      EXPECT_EQ(applet.lastError(), injectedStatus);
      EXPECT_EQ(applet.get(c.id, 0), c.old);
      EXPECT_EQ(applet.node(0, c.boundId).uintRange.max, c.bound);
      // The same set right after goes through.
      EXPECT_EQ(applet.set(c.id, c.value, 0), FGE_OK);
    }
  }
}

// The Max of the simulator frequency in a port's GenICam document.
std::string documentFrequencyMaximum(StartedApplet& applet, std::int32_t port) {
  AppletSession& session = applet.started();
  std::uint64_t length = 0;
  EXPECT_EQ(session.exports().getParameterInfoXML(session.handle(), port, nullptr, &length), FGE_OK);
  std::string xml(length, '\0');
  EXPECT_EQ(session.exports().getParameterInfoXML(session.handle(), port, xml.data(), &length), FGE_OK);
  const std::size_t feature = xml.find("<Float Name=\"FG_GEN_FREQ\">");
  const std::size_t maximum = xml.find("<Max>", feature);
  if (feature == std::string::npos || maximum == std::string::npos) {
    return "(none)";
  }
  const std::size_t start = maximum + 5;
  return xml.substr(start, xml.find('<', start) - start);
}

// The frequency's published maximum is the highest one the accuracy splits
// with a count left passive, in the tree and in the GenICam document (whose
// twelfth digit steps inward); a set takes it and refuses the next double.
// An accuracy moves the bound of its own port only.
TEST_F(LineScanParameters, TheSimulatorFrequencyMaximumIsTheHighestTheAccuracySplits) {
  struct Case {
    std::uint32_t accuracy;
    double maximum;
    const char* documentMaximum;
    std::uint32_t activeAtMaximum;
    double refused;  // the next double: every count active
  };
  const Case cases[] = {
      {25, 122.49999999999999, "122.499999999", 24, 122.5},
      {100, 124.37499999999999, "124.374999999", 99, 124.375},
      {2, 93.749999999999986, "93.7499999999", 1, 93.75},
  };
  for (const LineScanProfile& profile : lineScanProfiles) {
    SCOPED_TRACE(profile.name);
    StartedApplet& applet = start(profile, 0);
    EXPECT_EQ(applet.node(1, id::FG_GEN_FREQ).doubleRange.max, 122.49999999999999);
    EXPECT_EQ(documentFrequencyMaximum(applet, 1), "122.499999999");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.accuracy);
      ASSERT_EQ(applet.setDouble(id::FG_GEN_FREQ, 40.0, 1), FGE_OK);
      ASSERT_EQ(applet.set(id::FG_GEN_ACCURACY, c.accuracy, 1), FGE_OK);
      EXPECT_EQ(applet.node(1, id::FG_GEN_FREQ).doubleRange.max, c.maximum);
      EXPECT_EQ(documentFrequencyMaximum(applet, 1), c.documentMaximum);
      EXPECT_EQ(applet.setDouble(id::FG_GEN_FREQ, c.maximum, 1), FGE_OK);
      EXPECT_EQ(applet.get(id::FG_GEN_ACTIVE, 1), c.activeAtMaximum);
      EXPECT_EQ(applet.get(id::FG_GEN_PASSIVE, 1), 1u);
      EXPECT_EQ(applet.setDouble(id::FG_GEN_FREQ, c.refused, 1), FGE_VALUE_NOT_SUPPORTED);
      EXPECT_EQ(applet.getDouble(id::FG_GEN_FREQ, 1), c.maximum);
    }
    EXPECT_EQ(applet.node(0, id::FG_GEN_FREQ).doubleRange.max, 122.49999999999999);
    EXPECT_EQ(documentFrequencyMaximum(applet, 0), "122.499999999");
  }
}

TEST_F(LineScanParameters, TheDigitalOutputDrivesLineZeroThenLineOne) {
  struct Case {
    std::uint32_t value;
    std::int32_t status;
    std::vector<std::string> writes;
  };
  const Case cases[] = {
      {2,
       FGE_OK,
       {"set Device1_Process3_StatusOut0_Mode := 0 (DMA 3)", "set Device1_Process3_StatusOut1_Mode := 1 (DMA 3)"}},
      {1,
       FGE_OK,
       {"set Device1_Process3_StatusOut0_Mode := 1 (DMA 3)", "set Device1_Process3_StatusOut1_Mode := 0 (DMA 3)"}},
      {3,
       FGE_OK,
       {"set Device1_Process3_StatusOut0_Mode := 1 (DMA 3)", "set Device1_Process3_StatusOut1_Mode := 1 (DMA 3)"}},
      {4, FGE_OUT_OF_RANGE, {}},
  };
  for (const LineScanProfile& profile : lineScanProfiles) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(profile.name) + " " + std::to_string(c.value));
      StartedApplet& applet = start(profile);
      EXPECT_EQ(applet.set(id::FG_DIGIO_OUTPUT, c.value, 3), c.status);
      EXPECT_EQ(hardwareCalls(), c.writes);
      EXPECT_EQ(applet.get(id::FG_DIGIO_OUTPUT, 3), c.status == FGE_OK ? c.value : 0u);
      EXPECT_EQ(applet.get(id::FG_DIGIO_OUTPUT, 2), 0u);
    }
  }
}

TEST_F(LineScanParameters, TheDigitalInputIsLineOneTimesTwoOrLineZeroAfterBothReads) {
  struct Case {
    std::uint64_t line0;
    std::uint64_t line1;
    std::uint32_t input;
  };
  // As the lines read, not masked.
  const Case cases[] = {{1, 0, 1}, {1, 1, 3}, {0, 1, 2}, {0, 0, 0}, {4, 0, 4}, {1, 2, 5}};
  for (const LineScanProfile& profile : lineScanProfiles) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(profile.name) + " " + std::to_string(c.line0) + " " + std::to_string(c.line1));
      StartedApplet& applet = start(profile);
      preset(processName(2, "StatusIn0_Status"), 2, c.line0);
      preset(processName(2, "StatusIn1_Status"), 2, c.line1);
      EXPECT_EQ(applet.get(id::FG_DIGIO_INPUT, 2), c.input);
      EXPECT_EQ(hardwareCalls(), (std::vector<std::string>{"get Device1_Process2_StatusIn0_Status (DMA 2)",
                                                           "get Device1_Process2_StatusIn1_Status (DMA 2)"}));
    }
  }
  // A failed second read gives its status and leaves the caller's value.
  StartedApplet& applet = start(umbrel);
  preset(processName(0, "StatusIn0_Status"), 0, 1);
  failOnce(VELMSIM_FN_GET_PARAMETER_WITH_TYPE, processName(0, "StatusIn1_Status"));
  std::uint32_t value = 0;
  EXPECT_EQ(applet.get(id::FG_DIGIO_INPUT, 0, value), injectedStatus);
  EXPECT_EQ(value, 0xDEADBEEFu);
}

TEST_F(LineScanParameters, ColourSimulatorLinesOnOnePort) {
  StartedApplet& applet = start(wendal);
  // No lines: the register's count minus one in 32 bits.
  EXPECT_EQ(applet.set(id::FG_GEN_HEIGHT, 0, 2), FGE_OK);
  EXPECT_EQ(hardwareCalls(), (std::vector<std::string>{"register CamGenHeight2 := 4294967295"}));
  velmsim_clearLog();
  EXPECT_EQ(applet.set(id::FG_GEN_WIDTH, 65536, 2), FGE_OUT_OF_RANGE);
  EXPECT_TRUE(hardwareCalls().empty());
  EXPECT_EQ(applet.set(id::FG_GEN_WIDTH, 65535, 2), FGE_OK);
  EXPECT_EQ(applet.set(id::FG_GEN_WIDTH, 0, 2), FGE_OK);
  // A gap rewrites the width as well; port 2 only.
  EXPECT_EQ(applet.set(id::FG_GEN_LINE_GAP, 8, 2), FGE_OK);
  EXPECT_EQ(hardwareCalls(),
            (std::vector<std::string>{"register CamGenWidth2 := 65535", "register CamGenLineWidth2 := 65539",
                                      "register CamGenWidth2 := 0", "register CamGenLineWidth2 := 4",
                                      "register CamGenWidth2 := 0", "register CamGenLineWidth2 := 8"}));
  EXPECT_EQ(applet.get(id::FG_GEN_WIDTH, 1), 1024u);
  EXPECT_EQ(applet.get(id::FG_GEN_LINE_GAP, 1), 4u);

  // A line width the board refuses keeps the stored width.
  velmsim_clearLog();
  VelmsimFailure rule{};
  rule.function = VELMSIM_FN_WRITE_BOARD_REGISTER;
  rule.name = "CamGenLineWidth2";
  failOnce(rule);
  EXPECT_EQ(applet.set(id::FG_GEN_WIDTH, 640, 2), injectedStatus);
  EXPECT_EQ(applet.get(id::FG_GEN_WIDTH, 2), 0u);
  EXPECT_EQ(applet.get(id::FG_GEN_LINE_WIDTH, 2), 8u);
}

}  // namespace
}  // namespace velm::test
