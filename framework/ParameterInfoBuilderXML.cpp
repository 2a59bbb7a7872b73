#include "framework/ParameterInfoBuilderXML.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

#include "framework/Cp1252.h"
#include "framework/ParameterTree.h"
#include "framework/templates/GenericLock.h"
#include "velm/errors.h"

namespace velm {

namespace {

constexpr std::string_view declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
constexpr std::string_view genApiNamespace = "http://www.genicam.org/GenApi/Version_1_0";
constexpr std::string_view schemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr std::string_view closingLines = "<Port Name=\"DevicePort\"></Port>\n</RegisterDescription>\n";
// Parameters of this category are the raw registers; they stay out of the document.
constexpr std::string_view registerAccessCategory = "Direct Register Access";
// writeNode ends every written parameter with these two bytes.
constexpr std::string_view nodeEnd = "\n\r";

constexpr char32_t replacementCharacter = 0xFFFD;

// The document's 12 significant digits of a double, as a text stream of the
// classic locale with precision 12 writes them (printf's %.12g).
std::string twelveDigits(double value) {
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 12);
  return std::string(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

std::optional<double> parsedDouble(std::string_view text) {
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// A Float limit in 12 significant digits. Where the nearest such text lies
// outside the node's range (a maximum of 122.49999999999999 would read
// 122.5), the 12th digit steps inward, so that a host setting the written
// Min or Max sets a value the parameter accepts.
std::string limitText(double value, bool isMaximum) {
  const std::string nearest = twelveDigits(value);
  const std::optional<double> written = parsedDouble(nearest);
  if (!std::isfinite(value) || !written || (isMaximum ? *written <= value : *written >= value)) {
    return nearest;
  }
  // d.ddddddddddde±x: the 12 digits as a whole number, and their exponent.
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 11);
  const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = scientific.find('e');
  std::int64_t digits = 0;
  for (const char c : scientific.substr(0, e)) {
    if (c != '.') {
      digits = digits * 10 + (c - '0');
    }
  }
  int exponent = 0;
  const std::string_view exponentText = scientific.substr(e + 1);
  std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                  exponentText.data() + exponentText.size(), exponent);
  // Inward is down for a maximum, up for a minimum; on a negative value the
  // magnitude moves the other way.
  const bool smaller = isMaximum == (value > 0.0);
  digits += smaller ? -1 : 1;
  if (digits < 100000000000) {
    digits = 999999999999;
    --exponent;
  } else if (digits > 999999999999) {
    digits = 100000000000;
    ++exponent;
  }
  const std::string stepped =
      std::string(value < 0.0 ? "-" : "") + std::to_string(digits) + "e" + std::to_string(exponent - 11);
  const std::optional<double> inward = parsedDouble(stepped);
  return inward ? twelveDigits(*inward) : nearest;
}

std::string_view textOf(const char* text) { return text ? std::string_view(text) : std::string_view(); }

const char* accessMode(std::int32_t access) {
  const bool readable = (access & PARAM_ACCESS_READ) != 0;
  const bool writable = (access & PARAM_ACCESS_WRITE) != 0;
  if (readable && writable) return "RW";
  if (readable) return "RO";
  if (writable) return "WO";
  return "";
}

bool isAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The text as a node name, in `name` (replacing what it held).
void appendSanitized(std::string& name, std::string_view text) {
  name.resize(text.size());
  char* const start = name.data();
  char* at = start;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool digitOrUnderscore = (byte >= '0' && byte <= '9') || byte == '_';
    // A name may not begin with a digit or an underscore.
    if (isAsciiLetter(byte) || (digitOrUnderscore && at != start)) *at++ = c;
  }
  name.resize(static_cast<std::size_t>(at - start));
}

}  // namespace

// --- XmlText ------------------------------------------------------------------

void XmlText::adopt(std::string& storage) {
  bytes.swap(storage);
  bytes.resize(bytes.capacity());
  next = bytes.data();
  end = next + bytes.size();
}

void XmlText::moveTo(std::string& into) {
  bytes.resize(used());
  into.swap(bytes);
  next = bytes.data();
  end = next + bytes.size();
}

void XmlText::grow(std::size_t size) {
  const std::size_t kept = used();
  bytes.resize(std::max(kept + size, bytes.size() * 2));
  next = bytes.data() + kept;
  end = bytes.data() + bytes.size();
}

template <typename Text>
void ParameterInfoBuilderXML::appendEscaped(Text& escaped, std::string_view text) {
  // Most texts are plain ASCII with nothing to escape: they go in whole.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && c != '"' && c != '&' && c != '\'' && c != '<' && c != '>';
  });
  if (plain) {
    escaped += text;
    return;
  }
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        escaped += "&quot;";
        continue;
      case '&':
        escaped += "&amp;";
        continue;
      case '\'':
        escaped += "&apos;";
        continue;
      case '<':
        escaped += "&lt;";
        continue;
      case '>':
        escaped += "&gt;";
        continue;
      default:
        break;
    }
    if (byte >= 0x80 && byte <= 0x9F) {
      appendUtf8(escaped, cp1252CodePoint(byte));
    } else if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
      // Control characters other than these three cannot stand in an XML document.
      appendUtf8(escaped, replacementCharacter);
    } else {
      appendUtf8(escaped, byte);
    }
  }
}

// --- XmlCategory --------------------------------------------------------------

XmlCategory::XmlCategory(std::string name) : name(std::move(name)) {}

XmlCategory::~XmlCategory() = default;

XmlCategory& XmlCategory::addSubCategory(std::unique_ptr<XmlCategory> child) {
  subCategories.push_back(std::move(child));
  return *subCategories.back();
}

XmlCategory& XmlCategory::addSubCategory(std::string childName) {
  return addSubCategory(std::make_unique<XmlCategory>(std::move(childName)));
}

void XmlCategory::addFeature(std::string_view feature) {
  featureTexts += feature;
  featureEnds.push_back(featureTexts.size());
  featureLengths.push_back(feature.size());
}

XmlCategory* XmlCategory::findSubCategory(std::string_view childName) const {
  for (const auto& child : subCategories) {
    if (child->name == childName) return child.get();
  }
  return nullptr;
}

bool XmlCategory::hasSubCategory(std::string_view childName) const { return findSubCategory(childName) != nullptr; }

XmlCategory* XmlCategory::getChild(std::size_t index) const {
  return index < subCategories.size() ? subCategories[index].get() : nullptr;
}

std::string XmlCategory::getFeature(std::size_t index) const {
  return index < featureCount() ? std::string(featureText(index)) : std::string();
}

bool XmlCategory::hasFeature(std::string_view feature) const {
  for (std::size_t i = 0; i < featureCount(); ++i) {
    if (featureText(i) == feature) return true;
  }
  return false;
}

// --- ParameterInfoBuilderXML --------------------------------------------------

ParameterInfoBuilderXML::ParameterInfoBuilderXML(const ParameterTree& tree, std::string modelName, std::int32_t port)
    : tree(tree), modelName(std::move(modelName)), port(port), root(std::make_unique<XmlCategory>("Root")) {}

ParameterInfoBuilderXML::~ParameterInfoBuilderXML() = default;

std::string ParameterInfoBuilderXML::buildXml() {
  std::string document;
  buildXmlInto(document);
  out.clear();
  out += document;
  return document;
}

namespace {

XmlNodeFields fieldsIn(std::string_view bytes) {
  XmlNodeFields fields;
  std::memcpy(&fields, bytes.data(), sizeof fields);
  return fields;
}

// Whether the parts of `now` may be copied from the document written for
// `before`: the same visits, and every category unchanged (which nodes are
// written and under which category depends on them).
bool sameStructure(const XmlDocumentLayout& before, const XmlDocumentLayout& now) {
  if (before.tree != now.tree || before.treeClears != now.treeClears || before.nodeEnds.size() != now.nodeEnds.size() ||
      before.parts.size() != before.nodeEnds.size()) {
    return false;
  }
  for (std::size_t i = 0; i < now.nodeEnds.size(); ++i) {
    const std::string_view bytes = now.nodeBytes(i);
    if (bytes.size() < sizeof(XmlNodeFields)) return false;
    if (fieldsIn(bytes).type == PARAM_NODE_CATEGORY && bytes != before.nodeBytes(i)) return false;
  }
  return true;
}

// Whether the category list stays as it was: every changed node keeps the
// name, type and export flag that decide whether and as what it is listed.
bool sameCategoryList(const XmlDocumentLayout& before, const XmlDocumentLayout& now) {
  for (std::size_t i = 0; i < now.nodeEnds.size(); ++i) {
    const std::string_view bytes = now.nodeBytes(i);
    const std::string_view old = before.nodeBytes(i);
    if (bytes == old) continue;
    const XmlNodeFields node = fieldsIn(bytes);
    const XmlNodeFields oldNode = fieldsIn(old);
    if (node.name != oldNode.name || node.type != oldNode.type || node.exported != oldNode.exported) return false;
  }
  return true;
}

}  // namespace

std::string_view XmlDocumentLayout::nodeBytes(std::size_t index) const {
  const std::size_t start = index == 0 ? 0 : nodeEnds[index - 1];
  return {reinterpret_cast<const char*>(nodes.data()) + start, nodeEnds[index] - start};
}

bool XmlDocumentLayout::sameNodes(const XmlDocumentLayout& other) const {
  return tree == other.tree && treeClears == other.treeClears && nodeEnds == other.nodeEnds && nodes == other.nodes;
}

void ParameterInfoBuilderXML::buildXmlInto(std::string& document, XmlDocumentLayout* noted,
                                           const XmlDocumentLayout* previous, std::string_view previousText) {
  // About the size of a port's document: most of it is written without
  // growing. A document written anew is about as long as the one before (a
  // set moves a few limits), and is kept until the next set: room for a few
  // longer numbers, not a buffer of the largest size.
  document.reserve(previousText.empty() ? 64 * 1024 : previousText.size() + 256);
  out.adopt(document);
  root = std::make_unique<XmlCategory>("Root");
  lastCategoryNode = nullptr;
  lastCategory = nullptr;
  layout = noted;
  previousLayout = nullptr;
  previousDocument = {};
  sameCategories = false;
  visit = 0;
  pendingStart = pendingEnd = pendingSize = 0;
  if (layout != nullptr) {
    layout->parts.clear();
    if (previous != nullptr && sameStructure(*previous, *layout)) {
      previousLayout = previous;
      previousDocument = previousText;
      sameCategories = sameCategoryList(*previous, *layout);
    }
  }

  out += declaration;
  out += '\n';
  writeRegisterDescriptionHeader();
  // Root-level categories come newest first along the next chain.
  for (const ParameterNode* node = tree.treeRoot(port); node != nullptr; node = node->next) {
    if (node->type == PARAM_NODE_CATEGORY) {
      walkTree(node);
    } else {
      writeNode(node, nullptr);
    }
  }
  flushPending();
  if (layout != nullptr) layout->categoriesStart = out.size();
  if (sameCategories) {
    out += previousDocument.substr(previousLayout->categoriesStart);
  } else {
    writeCategory(*root);
    out += closingLines;
  }
  out.moveTo(document);
  // The first document of a port, or one that outgrew its room: kept at its
  // size, since a host's object keeps one per port.
  if (document.capacity() - document.size() > document.size() / 8) document.shrink_to_fit();
  layout = nullptr;
  previousLayout = nullptr;
  previousDocument = {};
}

void ParameterInfoBuilderXML::writeRegisterDescriptionHeader() {
  out += "<RegisterDescription\n";
  out += "ModelName=\"";
  appendEscaped(out, modelName);
  out += "\"\n";
  constexpr std::string_view attributes[][2] = {
      {"VendorName", "Velmora"},   {"StandardNameSpace", "None"},  {"SchemaMajorVersion", "1"},
      {"SchemaMinorVersion", "0"}, {"SchemaSubMinorVersion", "1"}, {"MajorVersion", "1"},
      {"MinorVersion", "0"},       {"SubMinorVersion", "0"},       {"ProductGuid", "0"},
      {"VersionGuid", "0"},        {"xmlns", genApiNamespace},     {"xmlns:xsi", schemaInstanceNamespace},
  };
  for (const auto& [attribute, value] : attributes) {
    out += attribute;
    out += "=\"";
    out += value;
    out += "\"\n";
  }
  out += "xsi:schemaLocation=\"";
  out += genApiNamespace;
  out += " GenApiSchema_Version_1_0.xsd\">\n";
}

void ParameterInfoBuilderXML::walkTree(const ParameterNode* category) {
  if (category == nullptr) return;
  if (layout != nullptr) {
    // A category has no part of its own.
    const std::size_t at = out.size() + pendingSize;
    layout->parts.emplace_back(at, at);
    ++visit;
  }
  if (category->category.children == nullptr) return;
  for (std::int32_t i = 0; i < category->category.childCount; ++i) {
    const ParameterNode* child = category->category.children[i];
    if (child == nullptr) continue;
    if (child->type == PARAM_NODE_CATEGORY) {
      walkTree(child);
    } else {
      writeNode(child, category);
    }
  }
}

void ParameterInfoBuilderXML::writeNode(const ParameterNode* node, const ParameterNode* category) {
  if (layout == nullptr || node == nullptr) {
    writeNodeText(node, category);
    return;
  }
  const std::size_t index = visit++;
  if (previousLayout != nullptr && layout->nodeBytes(index) == previousLayout->nodeBytes(index)) {
    // The node is as it was: so is its part. Parts of consecutive unchanged
    // nodes are copied in one go.
    const auto [oldStart, oldEnd] = previousLayout->parts[index];
    if (oldStart != pendingEnd) flushPending();
    if (pendingStart == pendingEnd) pendingStart = oldStart;
    // Where the part lands once the bytes waiting to be copied are written.
    const std::size_t start = out.size() + pendingSize;
    pendingEnd = oldEnd;
    pendingSize += oldEnd - oldStart;
    if (oldEnd != oldStart && !sameCategories) addFeatureToCategory(category, textOf(node->name));
    layout->parts.emplace_back(start, start + (oldEnd - oldStart));
    return;
  }
  flushPending();
  const std::size_t written = out.size();
  writeNodeText(node, category);
  layout->parts.emplace_back(written, out.size());
}

void ParameterInfoBuilderXML::flushPending() {
  if (pendingEnd != pendingStart) out += previousDocument.substr(pendingStart, pendingEnd - pendingStart);
  pendingStart = pendingEnd = 0;
  pendingSize = 0;
}

void ParameterInfoBuilderXML::writeNodeText(const ParameterNode* node, const ParameterNode* category) {
  if (node == nullptr || node->exported == 0) return;
  const std::string_view categoryName = category ? textOf(category->displayName) : std::string_view();
  if (categoryName == registerAccessCategory) return;
  switch (node->type) {
    case PARAM_NODE_UINT:
    case PARAM_NODE_INT:
      writeIntegerNode(node);
      break;
    case PARAM_NODE_DOUBLE:
      writeFloatNode(node);
      break;
    case PARAM_NODE_STRING:
      writeStringNode(node);
      break;
    case PARAM_NODE_ENUM:
      writeEnumerationNode(node);
      break;
    default:
      return;
  }
  if (!sameCategories) addFeatureToCategory(category, textOf(node->name));
  out += nodeEnd;
}

// The element writers are inlined where they are called: their element names
// are then constants, copied without a call.
[[gnu::always_inline]] inline void ParameterInfoBuilderXML::writeElement(std::string_view element,
                                                                         std::string_view content,
                                                                         std::string_view suffix) {
  out += '<';
  out += element;
  out += '>';
  out += content;
  out += suffix;
  out += "</";
  out += element;
  out += ">\n";
}

template <typename Number>
[[gnu::always_inline]] inline void ParameterInfoBuilderXML::writeNumber(Number value) {
  constexpr std::size_t most = 24;
  char* at = out.room(most);
  const auto result = std::to_chars(at, at + most, value);
  out.unused(most - static_cast<std::size_t>(result.ptr - at));
}

template <typename Number>
[[gnu::always_inline]] inline void ParameterInfoBuilderXML::writeNumberElement(std::string_view element, Number value) {
  out += '<';
  out += element;
  out += '>';
  writeNumber(value);
  out += "</";
  out += element;
  out += ">\n";
}

[[gnu::always_inline]] inline void ParameterInfoBuilderXML::writeNamedOpening(std::string_view element,
                                                                              std::string_view name, char quote,
                                                                              std::string_view suffix) {
  out += '<';
  out += element;
  out += " Name=";
  out += quote;
  out += name;
  out += suffix;
  out += quote;
  out += ">\n";
}

std::string_view ParameterInfoBuilderXML::escapedNameOf(const ParameterNode* node) {
  escapedName.clear();
  appendEscaped(escapedName, textOf(node->name));
  return escapedName;
}

void ParameterInfoBuilderXML::writeDescription(const ParameterNode* node) {
  const std::string_view displayName = textOf(node->displayName);
  if (displayName.empty()) return;
  out += "<Description>";
  appendEscaped(out, displayName);
  out += "</Description>\n";
}

void ParameterInfoBuilderXML::writeRegisterBlock(const ParameterNode* node, std::uint32_t length) {
  if (node->id != 0) writeNumberElement("Address", node->id);
  writeNumberElement("Length", length);
  writeElement("AccessMode", accessMode(node->access));
  writeElement("pPort", "DevicePort");
}

void ParameterInfoBuilderXML::writeIntegerNode(const ParameterNode* node) {
  const std::string_view name = escapedNameOf(node);
  // The transfer length is the one 64-bit integer register.
  const std::uint32_t length = textOf(node->name) == "FG_TRANSFER_LEN" ? 8 : 4;
  writeNamedOpening("IntReg", name, '"', "_Reg");
  writeRegisterBlock(node, length);
  writeElement("Sign", "Signed");
  writeElement("Endianess", "LittleEndian");
  out += "</IntReg>\n";
  writeNamedOpening("Integer", name, '\'');
  writeDescription(node);
  writeElement("pValue", name, "_Reg");
  if (node->type == PARAM_NODE_INT) {
    writeNumberElement("Min", node->intRange.min);
    writeNumberElement("Max", node->intRange.max);
    if (node->intRange.inc != 0) writeNumberElement("Inc", node->intRange.inc);
  } else {
    writeNumberElement("Min", node->uintRange.min);
    writeNumberElement("Max", node->uintRange.max);
    if (node->uintRange.inc != 0) writeNumberElement("Inc", node->uintRange.inc);
  }
  // The line end is the one writeNode adds.
  out += "</Integer>";
}

void ParameterInfoBuilderXML::writeFloatNode(const ParameterNode* node) {
  const std::string_view name = escapedNameOf(node);
  writeNamedOpening("FloatReg", name, '"', "_Reg");
  writeRegisterBlock(node, 8);
  writeElement("Endianess", "LittleEndian");
  out += "</FloatReg>\n";
  writeNamedOpening("Float", name, '"');
  writeDescription(node);
  writeElement("pValue", name, "_Reg");
  writeElement("Min", limitText(node->doubleRange.min, false));
  writeElement("Max", limitText(node->doubleRange.max, true));
  out += "</Float>\n";
}

void ParameterInfoBuilderXML::writeStringNode(const ParameterNode* node) {
  writeNamedOpening("StringReg", escapedNameOf(node), '"');
  writeDescription(node);
  writeRegisterBlock(node, 4096);
  out += "</StringReg>\n";
}

void ParameterInfoBuilderXML::writeEnumerationNode(const ParameterNode* node) {
  const std::string_view name = escapedNameOf(node);
  writeNamedOpening("Enumeration", name, '\'');
  writeDescription(node);
  // Ascending by value; of entries with equal values the last one names it.
  // Sorted by value and then position, the last of each run of equal values.
  enumEntries.clear();
  const ParameterNodeEnumArea& entries = node->enumeration;
  if (entries.entryTexts != nullptr && entries.entryValues != nullptr) {
    for (std::int32_t i = 0; i < entries.entryCount; ++i) {
      if (entries.entryTexts[i] != nullptr) {
        enumEntries.emplace_back(static_cast<std::int64_t>(entries.entryValues[i]) * (std::int64_t{1} << 32) + i,
                                 entries.entryTexts[i]);
      }
    }
  }
  std::sort(enumEntries.begin(), enumEntries.end(),
            [](const auto& left, const auto& right) { return left.first < right.first; });
  const auto valueOf = [](std::int64_t key) { return static_cast<std::int32_t>(key >> 32); };
  for (std::size_t i = 0; i < enumEntries.size(); ++i) {
    const std::int32_t value = valueOf(enumEntries[i].first);
    if (i + 1 < enumEntries.size() && valueOf(enumEntries[i + 1].first) == value) continue;
    out += "<EnumEntry Name=\"";
    appendEscaped(out, enumEntries[i].second);
    out += "\">\n";
    writeNumberElement("Value", value);
    out += "</EnumEntry>\n";
  }
  writeElement("pValue", name, "_Reg");
  out += "</Enumeration>\n\n";
  writeNamedOpening("IntReg", name, '"', "_Reg");
  writeRegisterBlock(node, 4);
  writeElement("Sign", "Unsigned");
  writeElement("Endianess", "LittleEndian");
  // The line end is the one writeNode adds.
  out += "</IntReg>";
}

void ParameterInfoBuilderXML::addFeatureToCategory(std::string_view categoryName, std::string_view featureName) {
  const std::string category = sanitizeNodeName(categoryName);
  std::string feature = sanitizeNodeName(featureName);
  XmlCategory* target = root.get();
  if (!category.empty()) {
    target = root->findSubCategory(category);
    if (target == nullptr) target = &root->addSubCategory(category);
  }
  target->addFeature(std::move(feature));
}

void ParameterInfoBuilderXML::addFeatureToCategory(const ParameterNode* category, std::string_view featureName) {
  // A category's parameters come one after another: its target is looked up once.
  if (category == nullptr || category != lastCategoryNode) {
    addFeatureToCategory(category ? textOf(category->displayName) : std::string_view(), featureName);
    lastCategoryNode = category;
    lastCategory = nullptr;
    if (category != nullptr) {
      appendSanitized(sanitized, textOf(category->displayName));
      lastCategory = sanitized.empty() ? root.get() : root->findSubCategory(sanitized);
    }
    return;
  }
  appendSanitized(sanitized, featureName);
  lastCategory->addFeature(sanitized);
}

void ParameterInfoBuilderXML::writeCategory(const XmlCategory& category) {
  out += "<Category Name='";
  out += category.getName();
  out += "' ";
  if (category.getName() == "Root") out += "NameSpace='Standard'";
  out += " >\n";
  for (std::size_t i = 0; i < category.subCategoryCount(); ++i) {
    writeElement("pFeature", category.getChild(i)->getName());
  }
  for (std::size_t i = 0; i < category.featureCount(); ++i) {
    writeElement("pFeature", category.featureText(i));
  }
  out += "</Category>\n";
  for (std::size_t i = 0; i < category.subCategoryCount(); ++i) {
    writeCategory(*category.getChild(i));
  }
}

void ParameterInfoBuilderXML::writeProlog() {
  out += declaration;
  out += '\n';
}

void ParameterInfoBuilderXML::writeTrailer() { out += closingLines; }

void ParameterInfoBuilderXML::writeCategories() { writeCategory(*root); }

void ParameterInfoBuilderXML::writeSelector(const ParameterNode* node, std::string_view minimum,
                                            std::string_view maximum, std::string_view increment) {
  const std::string_view name = escapedNameOf(node);
  writeNamedOpening("Integer", name, '\'', "_Selector");
  writeElement("Value", minimum);
  writeElement("Min", minimum);
  writeElement("Max", maximum);
  writeElement("Inc", increment);
  writeElement("pSelect", name, "_Reg");
  out += "</Integer>\n";
}

void ParameterInfoBuilderXML::writeIntegerSelectorNode(const ParameterNode* node) {
  if (node->type == PARAM_NODE_INT) {
    writeSelector(node, std::to_string(node->intRange.min), std::to_string(node->intRange.max),
                  std::to_string(node->intRange.inc));
  } else {
    writeSelector(node, std::to_string(node->uintRange.min), std::to_string(node->uintRange.max),
                  std::to_string(node->uintRange.inc));
  }
  writeIntegerNode(node);
}

void ParameterInfoBuilderXML::writeFloatSelectorNode(const ParameterNode* node) {
  // A float has no integer range of its own: the selector offers the one index 0.
  writeSelector(node, "0", "0", "1");
  writeFloatNode(node);
}

std::string ParameterInfoBuilderXML::escapeXml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  appendEscaped(escaped, text);
  return escaped;
}

std::string ParameterInfoBuilderXML::sanitizeNodeName(std::string_view text) {
  std::string name;
  appendSanitized(name, text);
  return name;
}

// --- The request ---------------------------------------------------------------

namespace {

template <typename Value>
void appendBytes(std::vector<unsigned char>& bytes, const Value* values, std::size_t count) {
  if (values == nullptr || count == 0) return;
  const auto* at = reinterpret_cast<const unsigned char*>(values);
  bytes.insert(bytes.end(), at, at + count * sizeof(Value));
}

// What the port's document is written from: every node reached from the
// port's root, with the fields the writers read (type, access flags, export
// flag, id, the addresses of its texts), the limits of a number, the entries
// of an enumeration and a category's count of children, so that the visits
// give the tree's shape. A field a writer starts to read belongs here too, or
// a changed node would keep its old part. The tree's texts are never written
// in place: a new text is a new copy at a new address.
void appendNodes(XmlDocumentLayout& layout, const ParameterNode* node) {
  const bool isCategory = node->type == PARAM_NODE_CATEGORY;
  std::int32_t children = 0;
  if (isCategory && node->category.children != nullptr) {
    for (std::int32_t i = 0; i < node->category.childCount; ++i) {
      if (node->category.children[i] != nullptr) ++children;
    }
  }
  const XmlNodeFields fields{.type = node->type,
                             .access = node->access,
                             .exported = node->exported,
                             .id = node->id,
                             .displayName = node->displayName,
                             .name = node->name};
  appendBytes(layout.nodes, &fields, 1);
  switch (node->type) {
    case PARAM_NODE_CATEGORY:
      appendBytes(layout.nodes, &children, 1);
      break;
    case PARAM_NODE_UINT: {
      const std::uint32_t range[] = {node->uintRange.min, node->uintRange.max, node->uintRange.inc};
      appendBytes(layout.nodes, range, std::size(range));
      break;
    }
    case PARAM_NODE_INT: {
      const std::int32_t range[] = {node->intRange.min, node->intRange.max, node->intRange.inc};
      appendBytes(layout.nodes, range, std::size(range));
      break;
    }
    case PARAM_NODE_DOUBLE: {
      const double range[] = {node->doubleRange.min, node->doubleRange.max};
      appendBytes(layout.nodes, range, std::size(range));
      break;
    }
    case PARAM_NODE_ENUM: {
      const ParameterNodeEnumArea& entries = node->enumeration;
      // The writer lists entries only when it has both arrays.
      if (entries.entryCount > 0 && entries.entryValues != nullptr && entries.entryTexts != nullptr) {
        const auto count = static_cast<std::size_t>(entries.entryCount);
        appendBytes(layout.nodes, entries.entryValues, count);
        appendBytes(layout.nodes, entries.entryTexts, count);
      }
      break;
    }
    default:
      break;
  }
  layout.nodeEnds.push_back(layout.nodes.size());
  if (children > 0) {
    for (std::int32_t i = 0; i < node->category.childCount; ++i) {
      if (const ParameterNode* child = node->category.children[i]) appendNodes(layout, child);
    }
  }
}

// The nodes of the port in the order the writer visits them.
void snapshotPort(const ParameterTree& tree, std::int32_t port, XmlDocumentLayout& layout) {
  layout.tree = &tree;
  layout.treeClears = tree.clearCount(port);
  layout.nodes.clear();
  layout.nodeEnds.clear();
  layout.parts.clear();
  for (const ParameterNode* node = tree.treeRoot(port); node != nullptr; node = node->next) {
    appendNodes(layout, node);
  }
}

}  // namespace

std::shared_ptr<const ParameterInfoXmlCache::Written> ParameterInfoXmlCache::alike(const ParameterTree& tree,
                                                                                   std::int32_t port) const {
  for (std::size_t other = 0; other < documents.size(); ++other) {
    const std::shared_ptr<const Written>& written = documents[other].written;
    // Only a document its own port has not been cleared since: after a clear
    // the addresses in its layout may name other texts.
    if (static_cast<std::int32_t>(other) == port || written == nullptr ||
        written->layout.treeClears != tree.clearCount(static_cast<std::int32_t>(other))) {
      continue;
    }
    if (scratch.sameNodes(written->layout)) return written;
  }
  return nullptr;
}

const std::string& ParameterInfoXmlCache::document(const ParameterTree& tree, const std::string& modelName,
                                                   std::int32_t port) {
  Kept& kept = documents.at(static_cast<std::size_t>(port));
  if (kept.written != nullptr && kept.checkedAt == forgotten) return kept.written->document;
  if (kept.written != nullptr) {
    // Room for the nodes as they were: a set rarely adds any.
    const XmlDocumentLayout& before = kept.written->layout;
    scratch.nodes.reserve(before.nodes.size());
    scratch.nodeEnds.reserve(before.nodeEnds.size());
    scratch.parts.reserve(before.parts.size());
  }
  snapshotPort(tree, port, scratch);
  if (kept.written == nullptr || !scratch.sameNodes(kept.written->layout)) {
    std::shared_ptr<const Written> written = alike(tree, port);
    if (written == nullptr) {
      ParameterInfoBuilderXML builder(tree, modelName, port);
      // The document before is read while the new one is written, and freed
      // after unless another port shares it.
      const Written* before = kept.written.get();
      std::string document;
      builder.buildXmlInto(document, &scratch, before != nullptr ? &before->layout : nullptr,
                           before != nullptr ? std::string_view(before->document) : std::string_view());
      // The layout is kept at its size, and the scratch's room given back.
      written = std::make_shared<const Written>(Written{std::move(document), scratch});
      scratch = XmlDocumentLayout{};
    }
    kept.written = std::move(written);
  }
  kept.checkedAt = forgotten;
  return kept.written->document;
}

std::int32_t getParameterInfoXML(const ParameterTree* tree, templates::patterns::GenericLock* lock,
                                 const std::string& modelName, std::int32_t port, char* buffer, std::uint64_t* length,
                                 ParameterInfoXmlCache* cache) {
  if (length == nullptr) return FGE_BAD_ARGUMENT;
  if (*length == 0 && buffer != nullptr) return FGE_BUFFER_TOO_SMALL;
  if (tree == nullptr || port < 0 || port > 3) return FGE_VALUE_NOT_SUPPORTED;

  std::optional<templates::patterns::GenericLockGuard> guard;
  if (lock != nullptr) guard.emplace(lock, false);
  if (tree->treeRoot(port) == nullptr) return FGE_VALUE_NOT_SUPPORTED;
  std::string written;
  const std::string* document = &written;
  if (cache != nullptr) {
    document = &cache->document(*tree, modelName, port);
  } else {
    ParameterInfoBuilderXML builder(*tree, modelName, port);
    written = builder.buildXml();
  }

  if (buffer != nullptr) {
    if (document->size() >= *length) return FGE_BUFFER_TOO_SMALL;
    std::memcpy(buffer, document->data(), document->size());
    std::memset(buffer + document->size(), 0, static_cast<std::size_t>(*length - document->size()));
  }
  *length = document->size() + 1;
  return FGE_OK;
}

}  // namespace velm
