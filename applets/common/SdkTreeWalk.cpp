/*
 * Decides which SDK node types count as design parameters, and rebuilds a node's category path
 * from the parent links a walk recorded.
 */
#include "applets/common/SdkTreeWalk.h"

namespace velm::kit {

bool isDesignParameterType(std::int32_t type) {
  switch (type) {
    case PARAM_NODE_UINT:
    case PARAM_NODE_ENUM:
    case PARAM_NODE_STRING:
    case PARAM_NODE_DOUBLE:
    case PARAM_NODE_INT64:
    case PARAM_NODE_INT:
    case PARAM_NODE_TYPE_12:
      return true;
    default:
      return false;
  }
}

std::vector<const ParameterNode*> SdkTreeWalk::categoriesAbove(const ParameterNode* node) const {
  std::vector<const ParameterNode*> path;
  // Parents are always met before their children, so following them up ends.
  for (auto up = parentOf.find(node); up != parentOf.end() && up->second != nullptr; up = parentOf.find(up->second)) {
    // Front insertion puts the root-level category first; a node never met gives an empty path.
    path.insert(path.begin(), up->second);
  }
  return path;
}

}  // namespace velm::kit
