#pragma once

// The SDK's parameter tree as the applet layers read it: the design
// parameters a layer takes from it, and one walk over it.

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "velm/ParameterNode.h"

namespace velm::kit {

// The node types of a design parameter that a layer takes from the SDK's
// tree (into its key store and its own tree).
bool isDesignParameterType(std::int32_t type);

// Last in, first out over the SDK's tree, root-level categories before their
// sub-categories. The tree is outside data: every category is expanded once,
// so a cycle ends the walk instead of looping, and missing children are
// passed over. Every node keeps the first category it was met below.
class SdkTreeWalk {
 public:
  // Calls visit(node, category) for every node below a category that is not
  // a category itself, in the order met; a node linked twice is met twice.
  template <typename Visit>
  void run(const ParameterNode* root, Visit visit);

  // The categories above a node met by the walk, from the root level down.
  std::vector<const ParameterNode*> categoriesAbove(const ParameterNode* node) const;

 private:
  static bool isCategory(const ParameterNode* node) { return node != nullptr && node->type == PARAM_NODE_CATEGORY; }
  void meet(const ParameterNode* node, const ParameterNode* parent) { parentOf.try_emplace(node, parent); }

  std::unordered_map<const ParameterNode*, const ParameterNode*> parentOf;
};

template <typename Visit>
void SdkTreeWalk::run(const ParameterNode* root, Visit visit) {
  std::unordered_set<const ParameterNode*> expanded;
  std::vector<const ParameterNode*> stack{root};
  meet(root, nullptr);
  while (!stack.empty()) {
    const ParameterNode* category = stack.back();
    stack.pop_back();
    if (!isCategory(category) || !expanded.insert(category).second) {
      continue;
    }
    const std::int32_t childCount = category->category.children != nullptr ? category->category.childCount : 0;
    for (std::int32_t i = 0; i < childCount; ++i) {
      const ParameterNode* child = category->category.children[i];
      if (child == nullptr) {
        continue;
      }
      meet(child, category);
      if (child->type == PARAM_NODE_CATEGORY) {
        stack.push_back(child);
      } else {
        visit(child, category);
      }
    }
    if (isCategory(category->next)) {
      meet(category->next, parentOf[category]);
      stack.push_back(category->next);
    }
  }
}

}  // namespace velm::kit
