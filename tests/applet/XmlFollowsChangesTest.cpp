// A port's GenICam document is kept between requests; every set and every
// configuration load must show in the next document, since they move limits
// and access flags in the tree.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "tests/support/ParameterIds.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::test {
namespace {

class XmlFollowsChanges : public ::testing::Test {
 protected:
  void SetUp() override { velmsim_reset(); }
  void TearDown() override { velmsim_reset(); }

  // Size query, then the document, as a host asks for it.
  std::string document(std::int32_t port) {
    std::uint64_t length = 0;
    EXPECT_EQ(session.exports().getParameterInfoXML(session.handle(), port, nullptr, &length), FGE_OK);
    std::vector<char> buffer(length);
    EXPECT_EQ(session.exports().getParameterInfoXML(session.handle(), port, buffer.data(), &length), FGE_OK);
    return std::string(buffer.data());
  }

  // The text of an element inside the feature of that name, e.g. its Max.
  static std::string featureElement(const std::string& xml, const std::string& feature, const std::string& element) {
    return elementOf(xml, "<Integer Name='" + feature + "'>", "</Integer>", element);
  }
  static std::string floatElement(const std::string& xml, const std::string& feature, const std::string& element) {
    return elementOf(xml, "<Float Name=\"" + feature + "\">", "</Float>", element);
  }
  static std::string elementOf(const std::string& xml, const std::string& opening, const std::string& closing,
                               const std::string& element) {
    const std::size_t at = xml.find(opening);
    const std::size_t end = xml.find(closing, at);
    const std::size_t open = xml.find("<" + element + ">", at);
    if (at == std::string::npos || open == std::string::npos || open > end) {
      return "(none)";
    }
    const std::size_t start = open + element.size() + 2;
    return xml.substr(start, xml.find('<', start) - start);
  }

  std::int32_t setUInt32(std::int32_t id, std::uint32_t value, std::uint32_t dma = 0) {
    return session.exports().setParameterWithType(session.handle(), id, &value, dma, PARAM_TYPE_UINT32);
  }

  std::int32_t setDouble(std::int32_t id, double value, std::uint32_t dma = 0) {
    return session.exports().setParameterWithType(session.handle(), id, &value, dma, PARAM_TYPE_DOUBLE);
  }

  AppletSession session{OSTREL_PATH, 0};
};

TEST_F(XmlFollowsChanges, ASetMovesTheLimitsOfTheNextDocumentAndOnlyOfItsPort) {
  EXPECT_EQ(featureElement(document(0), "FG_XOFFSET", "Max"), "7160");
  EXPECT_EQ(featureElement(document(1), "FG_XOFFSET", "Max"), "7160");

  ASSERT_EQ(setUInt32(id::FG_WIDTH, 4096), FGE_OK);
  EXPECT_EQ(featureElement(document(0), "FG_XOFFSET", "Max"), "4088");
  EXPECT_EQ(featureElement(document(1), "FG_XOFFSET", "Max"), "7160");

  ASSERT_EQ(setUInt32(id::FG_XOFFSET, 4000), FGE_OK);
  EXPECT_EQ(featureElement(document(0), "FG_WIDTH", "Max"), "4192");
  // A refused value changes nothing, and the document stays as it was.
  EXPECT_NE(setUInt32(id::FG_WIDTH, 8192), FGE_OK);
  EXPECT_EQ(featureElement(document(0), "FG_WIDTH", "Max"), "4192");
}

// A host that sets the simulator frequency to the document's Max gets it
// accepted, whatever the accuracy; 125 MHz would leave no passive count.
TEST_F(XmlFollowsChanges, TheFrequencyMaximumIsOneTheSetterAccepts) {
  EXPECT_EQ(floatElement(document(1), "FG_GEN_FREQ", "Max"), "122.499999999");
  EXPECT_EQ(setDouble(id::FG_GEN_FREQ, 122.499999999, 1), FGE_OK);

  ASSERT_EQ(setUInt32(id::FG_GEN_ACCURACY, 100, 1), FGE_OK);
  EXPECT_EQ(floatElement(document(1), "FG_GEN_FREQ", "Max"), "124.374999999");
  EXPECT_EQ(setDouble(id::FG_GEN_FREQ, 124.374999999, 1), FGE_OK);
  EXPECT_EQ(floatElement(document(0), "FG_GEN_FREQ", "Max"), "122.499999999");
}

TEST_F(XmlFollowsChanges, ALoadedConfigurationShowsInTheNextDocument) {
  const TemporaryDirectory directory;
  const std::string file = directory.path() + "/defaults.mcf";
  ASSERT_EQ(session.exports().saveConfig(session.handle(), file.c_str()), FGE_OK);

  ASSERT_EQ(setUInt32(id::FG_WIDTH, 4096, 2), FGE_OK);
  EXPECT_EQ(featureElement(document(2), "FG_XOFFSET", "Max"), "4088");

  ASSERT_EQ(session.exports().loadConfig(session.handle(), file.c_str()), FGE_OK);
  EXPECT_EQ(featureElement(document(2), "FG_XOFFSET", "Max"), "7160");
}

}  // namespace
}  // namespace velm::test
