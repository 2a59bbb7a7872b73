#pragma once

// GenICam GenApi (schema 1.0) description of one camera port's parameters,
// written from the port's parameter tree: every published parameter becomes a
// register of the port "DevicePort" at its parameter id, with the feature that
// presents it, grouped into flat categories named after the tree's categories.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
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
  void addFeature(std::string_view feature);

  // The first sub-category with exactly that name, or null.
  XmlCategory* findSubCategory(std::string_view childName) const;
  bool hasSubCategory(std::string_view childName) const;
  // The sub-category at the index, or null when the index is out of range.
  XmlCategory* getChild(std::size_t index) const;
  // The feature name at the index, or an empty text when out of range.
  std::string getFeature(std::size_t index) const;
  // The same without a copy; the index must be in range.
  std::string_view featureText(std::size_t index) const {
    return std::string_view(featureTexts).substr(featureEnds[index] - featureLengths[index], featureLengths[index]);
  }
  bool hasFeature(std::string_view feature) const;

  std::size_t subCategoryCount() const { return subCategories.size(); }
  std::size_t featureCount() const { return featureEnds.size(); }

 private:
  std::string name;
  std::vector<std::unique_ptr<XmlCategory>> subCategories;
  // The feature names one after another: a document has hundreds of them.
  std::string featureTexts;
  std::vector<std::size_t> featureEnds;
  std::vector<std::size_t> featureLengths;
};

// The text of a document being written. Appending to a string calls out of
// line for every piece, and a document is thousands of pieces: here a piece
// is a check and a copy.
class XmlText {
 public:
  XmlText& operator+=(std::string_view text) {
    // An empty view may have no address at all, which memcpy must not get.
    if (!text.empty()) std::memcpy(room(text.size()), text.data(), text.size());
    return *this;
  }
  XmlText& operator+=(char c) {
    *room(1) = c;
    return *this;
  }
  // `size` bytes at the end, for the caller to fill.
  char* room(std::size_t size) {
    if (static_cast<std::size_t>(end - next) < size) grow(size);
    char* at = next;
    next += size;
    return at;
  }
  // Gives back `size` bytes of the last room asked for.
  void unused(std::size_t size) { next -= size; }
  std::string_view view() const { return {bytes.data(), used()}; }
  std::size_t size() const { return used(); }
  void clear() { next = bytes.data(); }
  // Writes into the storage of `storage` from now on, from its start.
  void adopt(std::string& storage);
  // The text so far into `into`, whose storage this text takes in exchange.
  void moveTo(std::string& into);

 private:
  std::size_t used() const { return static_cast<std::size_t>(next - bytes.data()); }
  // Out of line, so that the common case stays a compare and an add.
  [[gnu::noinline]] void grow(std::size_t size);

  std::string bytes;
  char* next = bytes.data();
  char* end = bytes.data();
};

// The fields of a parameter node that its part of the document is written
// from; in a layout each is followed by the node's limits, enumeration
// entries or count of children.
struct XmlNodeFields {
  std::int32_t type = 0;
  std::int32_t access = 0;
  std::int32_t exported = 0;
  std::int32_t id = 0;
  const char* displayName = nullptr;
  const char* name = nullptr;
};
static_assert(sizeof(XmlNodeFields) == 32, "no padding: the fields are compared as bytes");

// What a port's document was written from, node by node in the order the
// writer visits them (categories included), and which bytes of the document
// each node's part is: the next document of the port copies the parts of the
// nodes that did not change.
struct XmlDocumentLayout {
  const void* tree = nullptr;
  std::uint64_t treeClears = 0;
  // Each visited node's fields (XmlNodeFields and what follows them), one
  // after another.
  std::vector<unsigned char> nodes;
  std::vector<std::size_t> nodeEnds;
  // Each visited node's part of the document (empty for a category or a node
  // left out), and where the category list begins.
  std::vector<std::pair<std::size_t, std::size_t>> parts;
  std::size_t categoriesStart = 0;

  // The bytes of visit `index` in `nodes`.
  std::string_view nodeBytes(std::size_t index) const;
  bool sameNodes(const XmlDocumentLayout& other) const;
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
  // The same into `document`, whose storage is reused. With a layout (its
  // nodes filled in as the port's tree is now) the parts are noted there;
  // with the previous document and its layout as well, the parts of
  // unchanged nodes are copied from it.
  void buildXmlInto(std::string& document, XmlDocumentLayout* layout = nullptr,
                    const XmlDocumentLayout* previousLayout = nullptr, std::string_view previousDocument = {});

  void writeRegisterDescriptionHeader();
  // Visits a category's children depth first; parameters go to writeNode.
  void walkTree(const ParameterNode* category);
  void writeNode(const ParameterNode* node, const ParameterNode* category);
  void writeNodeText(const ParameterNode* node, const ParameterNode* category);
  void writeRegisterBlock(const ParameterNode* node, std::uint32_t length);
  void writeIntegerNode(const ParameterNode* node);
  void writeFloatNode(const ParameterNode* node);
  void writeStringNode(const ParameterNode* node);
  void writeEnumerationNode(const ParameterNode* node);
  void addFeatureToCategory(std::string_view categoryName, std::string_view featureName);
  void addFeatureToCategory(const ParameterNode* category, std::string_view featureName);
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

  // What the writers have produced so far.
  std::string text() const { return std::string(out.view()); }

 private:
  void writeElement(std::string_view element, std::string_view content, std::string_view suffix = {});
  template <typename Number>
  void writeNumberElement(std::string_view element, Number value);
  void writeNamedOpening(std::string_view element, std::string_view name, char quote, std::string_view suffix = {});
  void writeDescription(const ParameterNode* node);
  template <typename Number>
  void writeNumber(Number value);
  void writeSelector(const ParameterNode* node, std::string_view minimum, std::string_view maximum,
                     std::string_view increment);
  // The node's name escaped, in `escapedName` until the next call.
  std::string_view escapedNameOf(const ParameterNode* node);
  template <typename Text>
  static void appendEscaped(Text& into, std::string_view text);

  const ParameterTree& tree;
  std::string modelName;
  std::int32_t port;
  std::unique_ptr<XmlCategory> root;
  // The document is written by appending to one buffer: no stream, and no
  // text of its own per element.
  XmlText out;
  std::string escapedName;
  std::string sanitized;
  // The category the last feature went to, by the tree node it stands for.
  const ParameterNode* lastCategoryNode = nullptr;
  XmlCategory* lastCategory = nullptr;
  std::vector<std::pair<std::int64_t, const char*>> enumEntries;
  // Set while a layout is noted: see buildXmlInto.
  XmlDocumentLayout* layout = nullptr;
  const XmlDocumentLayout* previousLayout = nullptr;
  std::string_view previousDocument;
  bool sameCategories = false;
  std::size_t visit = 0;
  // Bytes of the previous document still to be copied, and their size.
  std::size_t pendingStart = 0;
  std::size_t pendingEnd = 0;
  std::size_t pendingSize = 0;
  void flushPending();
};

// The documents of a tree's ports as last written. A host asks for the size
// and then for the document, and asks again whenever it connects, while the
// tree changes only when parameters are set: the owner forgets the documents
// whenever its tree may have changed, under the lock that guards the tree.
// A forgotten document is written again only when what it was written from
// (the port's nodes, their limits, access flags, texts and entries) differs:
// a set usually moves the limits of one port only.
class ParameterInfoXmlCache {
 public:
  // The port's document, written from the tree when none is kept or the
  // port's nodes changed since.
  const std::string& document(const ParameterTree& tree, const std::string& modelName, std::int32_t port);
  // Every set calls it: one count, beside the lock it runs under.
  void forget() { ++forgotten; }

 private:
  // A document and what it was written from. Ports whose nodes are alike
  // (an applet's ports at their defaults) share one.
  struct Written {
    std::string document;
    XmlDocumentLayout layout;
  };
  struct Kept {
    std::shared_ptr<const Written> written;
    // The count of forget calls when it was last written or compared:
    // nothing may have changed while it is the current count.
    std::uint64_t checkedAt = ~std::uint64_t{0};
  };
  // Another port's document written from the nodes now in `scratch`, or null.
  std::shared_ptr<const Written> alike(const ParameterTree& tree, std::int32_t port) const;

  std::array<Kept, 4> documents;
  std::uint64_t forgotten = 0;
  // The port's nodes as they are now; its room is reused by the next request.
  XmlDocumentLayout scratch;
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
                                 const std::string& modelName, std::int32_t port, char* buffer, std::uint64_t* length,
                                 ParameterInfoXmlCache* cache = nullptr);

}  // namespace velm
