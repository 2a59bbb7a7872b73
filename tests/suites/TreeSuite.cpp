// The tree every port of every applet hands out through Fg_getParameterInfo,
// and the GenICam XML of a port.

#include <string>
#include <vector>

#include "tests/suites/SuiteSupport.h"

namespace velm::test {
namespace {

using TreeSuite = AppletSuite;

TEST_P(TreeSuite, EveryPortHandsOutItsOwnTree) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  AppletSession& session = start().started();
  std::vector<const ParameterNode*> roots;
  for (std::int32_t port = 0; port < profile().portCount; ++port) {
    const std::string at = where(port, "tree");
    const ParameterNode* root = session.exports().getParameterInfo(session.handle(), port);
    ASSERT_NE(root, nullptr) << at;
    EXPECT_EQ(rootChain(root), profile().rootCategories) << at;
    std::vector<std::int32_t> counts;
    for (const ParameterNode* category = root; category != nullptr; category = category->next) {
      EXPECT_EQ(category->port, port) << at << " " << category->displayName;
      counts.push_back(category->category.childCount);
    }
    if (!profile().categoryChildCounts.empty()) {
      EXPECT_EQ(counts, profile().categoryChildCounts) << at;
    }
    for (const auto& [id, name] : profile().withoutNode) {
      for (const ParameterNode* category = root; category != nullptr; category = category->next) {
        EXPECT_EQ(findNode(category, id), nullptr) << where(port, name);
      }
    }
    for (const ParameterNode* other : roots) {
      EXPECT_NE(other, root) << at;
    }
    roots.push_back(root);
  }
}

TEST_P(TreeSuite, TheGenICamXmlOfAPortHoldsItsNodesOnly) {
  AppletSession& session = start().started();
  std::uint64_t length = 0;
  ASSERT_EQ(session.exports().getParameterInfoXML(session.handle(), 0, nullptr, &length), FGE_OK) << profile().name;
  std::string xml(length, '\0');
  ASSERT_EQ(session.exports().getParameterInfoXML(session.handle(), 0, xml.data(), &length), FGE_OK)
      << profile().name;
  for (const std::string& name : profile().namesInXml) {
    EXPECT_NE(xml.find(name), std::string::npos) << where(0, name);
  }
  for (const auto& [id, name] : profile().withoutNode) {
    EXPECT_EQ(xml.find(name), std::string::npos) << where(0, name);
  }
}

VELM_SUITE_OVER_PROFILES(TreeSuite, [](const AppletProfile& p) { return !p.rootCategories.empty(); });

}  // namespace
}  // namespace velm::test
