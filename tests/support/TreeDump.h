#pragma once

// A port's tree written out whole, for tests that compare two trees built in
// different ways: every byte of every node except the pointers, and in their
// place what they point to (texts, entries, children), root chain first.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/ParameterTree.h"
#include "velm/ParameterNode.h"

namespace velm::test {

inline void dumpText(std::string& out, const char* text) {
  out += text == nullptr ? std::string("<null>") : "\"" + std::string(text) + "\"";
  out += ' ';
}

inline void dumpNode(std::string& out, const ParameterNode& node, int depth) {
  // The pointers differ between two trees: zeroed here, followed below.
  ParameterNode bare = node;
  bare.displayName = nullptr;
  bare.name = nullptr;
  bare.parentName = nullptr;
  bare.unit = nullptr;
  bare.next = nullptr;
  bare.previous = nullptr;
  if (node.type == PARAM_NODE_CATEGORY) {
    bare.category.children = nullptr;
  } else if (node.type == PARAM_NODE_ENUM) {
    bare.enumeration.entryNames = nullptr;
    bare.enumeration.entryTexts = nullptr;
    bare.enumeration.entryValues = nullptr;
  } else if (node.type == PARAM_NODE_STRING) {
    bare.string.filter = nullptr;
  }
  out.append(static_cast<std::size_t>(2 * depth), ' ');
  unsigned char bytes[sizeof(ParameterNode)];
  std::memcpy(bytes, &bare, sizeof bytes);
  for (unsigned char byte : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    out += hex;
  }
  out += ' ';
  dumpText(out, node.displayName);
  dumpText(out, node.name);
  dumpText(out, node.parentName);
  dumpText(out, node.unit);
  if (node.type == PARAM_NODE_ENUM) {
    for (std::int32_t i = 0; i < node.enumeration.entryCount; ++i) {
      dumpText(out, node.enumeration.entryNames[i]);
      out += std::to_string(node.enumeration.entryValues[i]) + ' ';
      dumpText(out, node.enumeration.entryTexts[i]);
    }
  } else if (node.type == PARAM_NODE_STRING) {
    dumpText(out, node.string.filter);
  }
  out += '\n';
  if (node.type == PARAM_NODE_CATEGORY) {
    for (std::int32_t i = 0; i < node.category.childCount; ++i) {
      dumpNode(out, *node.category.children[i], depth + 1);
    }
  }
}

// What a host walking the port from its root reaches.
inline std::string walkPort(const ParameterTree& tree, std::int32_t port) {
  std::string out;
  for (const ParameterNode* root = tree.treeRoot(port); root != nullptr; root = root->next) {
    dumpNode(out, *root, 0);
  }
  return out;
}

// The walk and the count of nodes the port owns.
inline std::string dumpPort(const ParameterTree& tree, std::int32_t port) {
  return walkPort(tree, port) + "nodes " + std::to_string(tree.nodeCount(port)) + '\n';
}

}  // namespace velm::test
