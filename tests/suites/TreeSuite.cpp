// The tree every port of every applet hands out through Fg_getParameterInfo,
// and the GenICam XML of a port.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/suites/SuiteSupport.h"

namespace velm::test {
namespace {

using TreeSuite = AppletSuite;

const ParameterNode* nodeOf(const ParameterNode* root, std::int32_t id) {
  // The top-level categories are walked through next, and each one is searched with findNode. The
  // first match wins, and nullptr comes back when no category holds the id.
  for (const ParameterNode* category = root; category != nullptr; category = category->next) {
    if (const ParameterNode* node = findNode(category, id)) {
      return node;
    }
  }
  return nullptr;
}

// The category itself, and the categories and parameter nodes below it.
void countBelow(const ParameterNode* category, std::int32_t& nodes, std::int32_t& categories) {
  // The category counts itself, so a root with two empty subcategories gives 3 categories and 0
  // nodes.
  ++categories;
  for (std::int32_t i = 0; i < category->category.childCount; ++i) {
    const ParameterNode* child = category->category.children[i];
    if (child->type == PARAM_NODE_CATEGORY) {
      countBelow(child, nodes, categories);
    } else {
      ++nodes;
    }
  }
}

TEST_P(TreeSuite, EveryPortHandsOutItsOwnTree) {
  // Both ScopedEnvironment objects live until the test ends, so the tree is read with the two
  // variables given no value.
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
      // Each category in the chain must carry the port it was fetched for, not port 0.
      EXPECT_EQ(category->port, port) << at << " " << category->displayName;
      counts.push_back(category->category.childCount);
    }
    // An empty count list, or a nodeCount of 0, means the profile has no expectation, and that
    // check is skipped.
    if (!profile().categoryChildCounts.empty()) {
      EXPECT_EQ(counts, profile().categoryChildCounts) << at;
    }
    if (profile().nodeCount != 0) {
      std::int32_t nodes = 0;
      std::int32_t categories = 0;
      for (const ParameterNode* category = root; category != nullptr; category = category->next) {
        countBelow(category, nodes, categories);
      }
      EXPECT_EQ(nodes, profile().nodeCount) << at << " nodes";
      EXPECT_EQ(categories, profile().categoryCount) << at << " categories";
    }
    for (const auto& [id, name] : profile().withoutNode) {
      EXPECT_EQ(nodeOf(root, id), nullptr) << where(port, name);
    }
    for (const IndexedParameter& parameter : profile().parameters) {
      const bool without = std::any_of(profile().withoutNode.begin(), profile().withoutNode.end(),
                                       [&](const auto& row) { return row.first == parameter.id; });
      // A parameter that is also listed in withoutNode is only checked for absence, never for
      // presence.
      if (!without) {
        EXPECT_NE(nodeOf(root, parameter.id), nullptr) << where(port, parameter.name);
      }
    }
    // Each port's root must differ from the roots of all earlier ports, so no two ports share one
    // tree.
    for (const ParameterNode* other : roots) {
      EXPECT_NE(other, root) << at;
    }
    roots.push_back(root);
  }
}

// The number nodes below the category, categories' own nodes first.
void numberNodesBelow(const ParameterNode* category, std::vector<const ParameterNode*>& nodes) {
  for (std::int32_t i = 0; i < category->category.childCount; ++i) {
    const ParameterNode* child = category->category.children[i];
    if (child->type == PARAM_NODE_CATEGORY) {
      numberNodesBelow(child, nodes);
    } else if (child->type == PARAM_NODE_UINT || child->type == PARAM_NODE_ENUM || child->type == PARAM_NODE_DOUBLE) {
      nodes.push_back(child);
    }
  }
}

// A node a host is shown writable belongs to a parameter that takes a set:
// its own value given back is never refused as read-only (FGE_UNAVAILABLE),
// whatever else the set's checks say.
TEST_P(TreeSuite, ANodePublishedWritableTakesASetOfItsOwnValue) {
  ScopedEnvironment dra("VELM_ENABLE_DRA", std::nullopt);
  ScopedEnvironment dkela("VELM_ENABLE_DKELA", std::nullopt);
  AppletSession& session = start().started();
  for (std::int32_t port = 0; port < profile().portCount; ++port) {
    std::vector<const ParameterNode*> nodes;
    for (const ParameterNode* category = session.exports().getParameterInfo(session.handle(), port);
         category != nullptr; category = category->next) {
      numberNodesBelow(category, nodes);
    }
    ASSERT_FALSE(nodes.empty()) << where(port, "tree");
    // The port number is used as the DMA index for both the read and the write.
    const auto dma = static_cast<std::uint32_t>(port);
    for (const ParameterNode* node : nodes) {
      if ((node->access & PARAM_ACCESS_WRITE) == 0) {
        continue;
      }
      const std::int32_t type = node->type == PARAM_NODE_DOUBLE ? PARAM_TYPE_DOUBLE : PARAM_TYPE_UINT32;
      double real = 0.0;
      std::uint32_t value = 0;
      // Double nodes are read and written as double, and all other nodes as uint32; held points at
      // the variable of the matching type.
      void* held = node->type == PARAM_NODE_DOUBLE ? static_cast<void*>(&real) : static_cast<void*>(&value);
      ASSERT_EQ(session.exports().getParameterWithType(session.handle(), node->id, held, dma, type), FGE_OK)
          << where(port, node->name);
      // The value just read is written back. Only FGE_UNAVAILABLE fails the check, so range or
      // state errors still pass.
      EXPECT_NE(session.exports().setParameterWithType(session.handle(), node->id, held, dma, type), FGE_UNAVAILABLE)
          << where(port, node->name);
    }
  }
}

TEST_P(TreeSuite, TheGenICamXmlOfAPortHoldsItsNodesOnly) {
  AppletSession& session = start().started();
  std::uint64_t length = 0;
  // The first call with a null buffer returns the length, and the second call fills a string of
  // exactly that size.
  ASSERT_EQ(session.exports().getParameterInfoXML(session.handle(), 0, nullptr, &length), FGE_OK) << profile().name;
  std::string xml(length, '\0');
  ASSERT_EQ(session.exports().getParameterInfoXML(session.handle(), 0, xml.data(), &length), FGE_OK) << profile().name;
  for (const std::string& name : profile().namesInXml) {
    // The search is for substrings, so a name counts as present even when it only appears inside a
    // longer name.
    EXPECT_NE(xml.find(name), std::string::npos) << where(0, name);
  }
  for (const auto& [id, name] : profile().withoutNode) {
    EXPECT_EQ(xml.find(name), std::string::npos) << where(0, name);
  }
}

// Only profiles that list root categories get this suite.
VELM_SUITE_OVER_PROFILES(TreeSuite, [](const AppletProfile& p) { return !p.rootCategories.empty(); });

}  // namespace
}  // namespace velm::test
