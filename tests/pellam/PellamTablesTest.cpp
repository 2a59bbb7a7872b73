// What Pellam publishes, through its exports, beyond its profile of the
// generic suites: what it refuses, the design parameters of its start-up,
// the tree of every port and Info's icon and image.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/pellam/PellamSupport.h"
#include "velm/ParameterNode.h"

namespace velm::test {
namespace {

using PellamTables = PellamTest;

TEST_F(PellamTables, WhatASetOrGetOfAnotherAppletsOrAReadOnlyIdGives) {
  StartedApplet& applet = start();
  std::uint32_t value = 0;
  // Ostrel's noise filter, lookup table and processing curve.
  for (const std::int32_t ostrelOnly : {12200, 110017, 300001, 300000, 110021, 300002}) {
    EXPECT_EQ(applet.get(ostrelOnly, 1, value), FGE_BAD_ARGUMENT) << ostrelOnly;
    EXPECT_EQ(applet.set(ostrelOnly, 1, 1), FGE_BAD_ARGUMENT) << ostrelOnly;
  }
  // Read-only, answered by velmsdk5, the description query: even a value
  // they would hold.
  for (const std::int32_t readOnly : {id::FG_PIXELDEPTH, id::FG_GEN_ACTIVE, 3050, 24114, 14010}) {
    EXPECT_EQ(applet.set(readOnly, 8, 0), FGE_UNAVAILABLE) << readOnly;
  }
  // No port for DMA 4: velmsdk5 is not asked.
  EXPECT_EQ(applet.get(3050, 4, value), FGE_BAD_ARGUMENT);
  EXPECT_TRUE(callsOf(VELMSIM_FN_GET_PARAMETER_WITH_TYPE).empty());
  EXPECT_EQ(applet.get(3050, 0, value), FGE_OK);
}

// Ostrel's names without the lookup tables and the median switches (the
// names at their positions are in Pellam's profile of the suites); then the
// 32 registers, cleared in their lookup order.
TEST_F(PellamTables, TheStartUpLooksUpTwoHundredFiftyEightDesignNamesInOrder) {
  applet = std::make_unique<StartedApplet>(pellamPath, 0);
  std::vector<std::string> names;
  for (const VelmsimCall& lookup : callsOf(VELMSIM_FN_GET_PARAMETER_ID_BY_NAME)) {
    names.push_back(lookup.name);
    EXPECT_NE(lookup.id, 0) << lookup.name << " is unknown to the image";
  }
  ASSERT_EQ(names.size(), 258u);
  for (const std::string& name : names) {
    EXPECT_EQ(name.find("LookupTable"), std::string::npos) << name;
    EXPECT_EQ(name.find("MedianOff"), std::string::npos) << name;
  }
  const std::vector<VelmsimCall> clears = callsOf(VELMSIM_FN_WRITE_BOARD_REGISTER);
  ASSERT_GE(clears.size(), 32u);
  EXPECT_STREQ(clears[0].name, "CamGenEnable0");
  EXPECT_STREQ(clears[9].name, "CamGenLineWidth0");
  EXPECT_STREQ(clears[31].name, "CamGenRoll3");
}

const ParameterNode& childAt(const ParameterNode* category, int index) {
  EXPECT_LT(index, category->category.childCount);
  return *category->category.children[index];
}

std::vector<std::int32_t> entryValuesOf(const ParameterNode& node) {
  std::vector<std::int32_t> values;
  for (std::int32_t i = 0; i < node.enumeration.entryCount; ++i) {
    values.push_back(node.enumeration.entryValues[i]);
  }
  return values;
}

TEST_F(PellamTables, EveryPortHasSevenRootCategoriesWithTheBayerFilterBeforeTheTrigger) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  AppletSession& session = start().started();
  // The seven parameters velmsdk5 answers and Ostrel's image processing
  // have no node.
  const std::int32_t withoutNode[] = {601, 3050, 3060, 3070, 3080, 3090, 5210, 12200, 110017, 300001, 300002};
  for (std::int32_t port = 0; port < 4; ++port) {
    SCOPED_TRACE(port);
    const ParameterNode* root = session.exports().getParameterInfo(session.handle(), port);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(rootChain(root), (std::vector<std::string>{"Miscellaneous", "Camera Simulator", "Output Format",
                                                         "Bayer Filter", "Trigger", "ROI", "Camera"}));
    const ParameterNode* bayer = root->next->next->next;
    ASSERT_EQ(bayer->category.childCount, 4);
    const ParameterNode& pattern = childAt(bayer, 0);
    EXPECT_STREQ(pattern.displayName, "Bayer Init Value");
    EXPECT_EQ(pattern.type, PARAM_NODE_ENUM);
    EXPECT_EQ(pattern.access, 3);
    EXPECT_EQ(entryValuesOf(pattern), (std::vector<std::int32_t>{3, 0, 2, 1}));
    EXPECT_STREQ(pattern.enumeration.entryNames[0], "Green Followed By Red");
    EXPECT_STREQ(pattern.enumeration.entryTexts[3], "BlueFollowedByGreen");
    const char* const gains[] = {"Blue Gain", "Green Gain", "Red Gain"};
    for (int i = 0; i < 3; ++i) {
      const ParameterNode& gain = childAt(bayer, i + 1);
      EXPECT_STREQ(gain.displayName, gains[i]);
      EXPECT_EQ(gain.type, PARAM_NODE_DOUBLE);
      EXPECT_EQ(gain.access, 7);
      EXPECT_EQ(gain.level, 1);
      EXPECT_STREQ(gain.unit, "");
      EXPECT_EQ(gain.doubleRange.min, 0.0);
      EXPECT_EQ(gain.doubleRange.max, 3.9990234375);
      EXPECT_EQ(gain.doubleRange.inc, 0x1p-52);
    }
    const ParameterNode& format = childAt(root->next->next, 0);
    EXPECT_EQ(format.access, 3);
    EXPECT_EQ(entryValuesOf(format), (std::vector<std::int32_t>{2}));
    EXPECT_STREQ(format.enumeration.entryTexts[0], "FG_COL24");
    // The trigger mode's entries: no synchronized mode on port 0.
    const ParameterNode& mode = publishedNode(session, port, id::FG_AREATRIGGERMODE);
    EXPECT_EQ(entryValuesOf(mode),
              port == 0 ? (std::vector<std::int32_t>{1, 2, 4}) : (std::vector<std::int32_t>{1, 2, 4, 3}));
    std::int32_t nodes = 0;
    for (const ParameterNode* category = root; category != nullptr; category = category->next) {
      for (const std::int32_t id : withoutNode) {
        EXPECT_EQ(findNode(category, id), nullptr) << id;
      }
      nodes += category->category.childCount;
    }
    // Root children: 10 + 11 + 3 + 4 + (8 categories and 3 nodes) + 4 + 1.
    EXPECT_EQ(nodes, 10 + 11 + 3 + 4 + 11 + 4 + 1);
  }
}

// Registers of 32, 33 and 64 bits in Pellam's image, which is read from the
// host's directory.
TEST_F(PellamTables, RegisterNodesShowTheirWidthsLargestValue) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", "1");
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  TemporaryDirectory directory;
  writeWholeFile(directory.path() + "/Pellam.hap",
                 "VELMHAP 1\n"
                 "register Word 0x10 32 rw\n"
                 "register Wide 0x14 33 ro\n"
                 "register Long 0x20 64 rw\n"
                 "end 3 0 0\n");
  const std::string library = directory.path() + "/" + std::filesystem::path(pellamPath).filename().string();
  std::filesystem::copy_file(pellamPath, library);
  ScopedEnvironment force("__VELM_FORCE_EXTERNAL_HAP", "");
  ScopedWorkingDirectory here(directory.path());
  AppletSession session(library, 1);
  ASSERT_NE(session.object(), nullptr);
  EXPECT_EQ(session.exports().getNrOfParameter(session.handle()), 88);
  const std::uint64_t maxima[] = {4294967295u, 8589934591u, 9223372036854775807u};
  for (std::int32_t port = 0; port < 4; ++port) {
    const ParameterNode* root = session.exports().getParameterInfo(session.handle(), port);
    ASSERT_NE(root, nullptr);
    ASSERT_STREQ(root->displayName, "Direct Register Access");
    ASSERT_EQ(root->category.childCount, 3);
    for (int i = 0; i < 3; ++i) {
      const ParameterNode* node = root->category.children[i];
      const std::uint64_t max =
          node->type == PARAM_NODE_UINT ? node->uintRange.max : static_cast<std::uint64_t>(node->int64Range.max);
      EXPECT_EQ(max, maxima[i]) << i;
    }
  }
}

// --- Info -----------------------------------------------------------------------

class PellamInfo : public AppletInfoTest {
 protected:
  PellamInfo() : AppletInfoTest(pellamPath) {}
};

// The icon and the image reported are the bytes linked in; the image is
// Pellam.hap beside the library, with its GUID.
TEST_F(PellamInfo, IconAndImageAreTheLinkedOnes) {
  const Answer icon = ask(0x411, 7, 9);
  ASSERT_EQ(icon.status, FGE_OK);
  ASSERT_GT(icon.value, 0u);
  EXPECT_EQ(std::string(icon.text + 12, 4), "IHDR");
  const std::string hap = readWholeFile((std::filesystem::path(pellamPath).parent_path() / "Pellam.hap").string());
  const Answer image = ask(0x412);
  ASSERT_EQ(image.status, FGE_OK);
  ASSERT_EQ(image.value, hap.size());
  EXPECT_EQ(std::string(image.text, hap.size()), hap);
  EXPECT_NE(hap.find(ask(0x413).text), std::string::npos);
}

}  // namespace
}  // namespace velm::test
