#pragma once

// GenICam GenApi (schema 1.0) description of one camera port's parameters,
// written from the port's parameter tree: every published parameter becomes a
// register of the port "DevicePort" at its parameter id, with the feature that
// presents it, grouped into flat categories named after the tree's categories.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "velm/ParameterNode.h"

namespace velm {

class ParameterTree;

namespace templates::patterns {
class GenericLock;
}

// A category collected while the document is written: its name, its
// sub-categories (owned, in order) and the names of its features (in order).
class XmlCategory {
 public:
  explicit XmlCategory(std::string name);
  XmlCategory(const XmlCategory&) = delete;
  XmlCategory& operator=(const XmlCategory&) = delete;
  ~XmlCategory();

  const std::string& getName() const { return name; }

  // Appends a category made elsewhere; this category owns it from now on.
  XmlCategory& addSubCategory(std::unique_ptr<XmlCategory> child);
  // Creates a category with this one as its parent; it appends itself here.
  XmlCategory& addSubCategory(std::string childName);
  // Appends a feature name; duplicates are kept.
  void addFeature(std::string feature);

  // The first sub-category with exactly that name, or null.
  XmlCategory* findSubCategory(std::string_view childName) const;
  bool hasSubCategory(std::string_view childName) const;
  // The sub-category at the index, or null when the index is out of range.
  XmlCategory* getChild(std::size_t index) const;
  // The feature name at the index, or an empty text when out of range.
  std::string getFeature(std::size_t index) const;
  bool hasFeature(std::string_view feature) const;

  std::size_t subCategoryCount() const { return subCategories.size(); }
  std::size_t featureCount() const { return features.size(); }

 private:
  std::string name;
  std::vector<std::unique_ptr<XmlCategory>> subCategories;
  std::vector<std::string> features;
};

// Builds the document of one port for one request. Owns "Root" and every
// category created below it.
class ParameterInfoBuilderXML {
 public:
  // The model name is the applet's type name ("Ostrel"); it is escaped here.
  ParameterInfoBuilderXML(const ParameterTree& tree, std::string modelName, std::int32_t port);
  ParameterInfoBuilderXML(const ParameterInfoBuilderXML&) = delete;
  ParameterInfoBuilderXML& operator=(const ParameterInfoBuilderXML&) = delete;
  virtual ~ParameterInfoBuilderXML();

  // The whole document of the port.
  std::string buildXml();

  void writeRegisterDescriptionHeader();
  // Visits a category's children depth first; parameters go to writeNode.
  void walkTree(const ParameterNode* category);
  void writeNode(const ParameterNode* node, const ParameterNode* category);
  void writeRegisterBlock(const ParameterNode* node, std::uint32_t length);
  void writeIntegerNode(const ParameterNode* node);
  void writeFloatNode(const ParameterNode* node);
  void writeStringNode(const ParameterNode* node);
  void writeEnumerationNode(const ParameterNode* node);
  void addFeatureToCategory(std::string_view categoryName, std::string_view featureName);
  void writeCategory(const XmlCategory& category);

  // Writers that the document itself does not use.
  void writeProlog();
  void writeTrailer();
  void writeCategories();
  void writeIntegerSelectorNode(const ParameterNode* node);
  void writeFloatSelectorNode(const ParameterNode* node);

  // Node texts are Windows code page 1252; the document is UTF-8.
  static std::string escapeXml(std::string_view text);
  static std::string sanitizeNodeName(std::string_view text);

  const XmlCategory& getRootCategory() const { return *root; }
  // What the writers have produced so far.
  std::string text() const { return out.str(); }

 private:
  void writeElement(std::string_view element, std::string_view content);
  void writeNamedOpening(std::string_view element, std::string_view name, char quote);
  void writeDescription(const ParameterNode* node);
  void writeSelector(const ParameterNode* node, const std::string& minimum, const std::string& maximum,
                     const std::string& increment);

  const ParameterTree& tree;
  std::string modelName;
  std::int32_t port;
  std::unique_ptr<XmlCategory> root;
  std::ostringstream out;
};

// The documents of a tree's ports as last written. A host asks for the size
// and then for the document, and asks again whenever it connects, while the
// tree changes only when parameters are set: the owner forgets the documents
// whenever its tree may have changed, under the lock that guards the tree.
class ParameterInfoXmlCache {
 public:
  // The port's document, written from the tree when none is kept.
  const std::string& document(const ParameterTree& tree, const std::string& modelName, std::int32_t port);
  void forget();

 private:
  std::array<std::optional<std::string>, 4> documents;
};

// The request of one port's document into a caller's buffer. Without a buffer
// it only asks for the size: *length becomes the document's size plus 1 (room
// for the terminating zero). With a buffer the document is copied and the rest
// of the *length bytes is zeroed. Results: 0; FGE_BUFFER_TOO_SMALL for a given
// buffer with *length 0 or not larger than the document (nothing written,
// *length unchanged); FGE_VALUE_NOT_SUPPORTED for a port outside 0..3, a
// missing tree or a port without a tree; FGE_BAD_ARGUMENT without length.
// The lock, when given, is held while the tree is read, since set calls change
// limits and access flags in place.
// With a cache the document comes from it (and is kept there); the copy into
// the buffer is made while the lock is held.
std::int32_t getParameterInfoXML(const ParameterTree* tree, templates::patterns::GenericLock* lock,
                                 const std::string& modelName, std::int32_t port, char* buffer,
                                 std::uint64_t* length, ParameterInfoXmlCache* cache = nullptr);

}  // namespace velm
