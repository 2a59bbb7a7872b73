#include "framework/ParameterInfoBuilderXML.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <locale>
#include <map>
#include <optional>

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

// Code points of the bytes 0x80..0x9F in Windows code page 1252; 0 marks the
// five bytes that the code page leaves undefined.
constexpr char32_t cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88..8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98..9F
};
constexpr char32_t replacementCharacter = 0xFFFD;

// The document's 12 significant digits of a double, as the text stream writes them.
std::string twelveDigits(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.precision(12);
  text << value;
  return text.str();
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

void appendUtf8(std::string& text, char32_t codePoint) {
  if (codePoint < 0x80) {
    text += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    text += static_cast<char>(0xC0 | (codePoint >> 6));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (codePoint >> 12));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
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

}  // namespace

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

void XmlCategory::addFeature(std::string feature) { features.push_back(std::move(feature)); }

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
  return index < features.size() ? features[index] : std::string();
}

bool XmlCategory::hasFeature(std::string_view feature) const {
  for (const auto& f : features) {
    if (f == feature) return true;
  }
  return false;
}

// --- ParameterInfoBuilderXML --------------------------------------------------

ParameterInfoBuilderXML::ParameterInfoBuilderXML(const ParameterTree& tree, std::string modelName, std::int32_t port)
    : tree(tree), modelName(std::move(modelName)), port(port), root(std::make_unique<XmlCategory>("Root")) {
  // Numbers are written the same whatever locale the host process has set.
  out.imbue(std::locale::classic());
  out.precision(12);
}

ParameterInfoBuilderXML::~ParameterInfoBuilderXML() = default;

std::string ParameterInfoBuilderXML::buildXml() {
  out.str(std::string());
  out.clear();
  root = std::make_unique<XmlCategory>("Root");

  out << declaration << '\n';
  writeRegisterDescriptionHeader();
  // Root-level categories come newest first along the next chain.
  for (const ParameterNode* node = tree.treeRoot(port); node != nullptr; node = node->next) {
    if (node->type == PARAM_NODE_CATEGORY) {
      walkTree(node);
    } else {
      writeNode(node, nullptr);
    }
  }
  writeCategory(*root);
  out << closingLines;
  return out.str();
}

void ParameterInfoBuilderXML::writeRegisterDescriptionHeader() {
  out << "<RegisterDescription\n";
  const std::pair<std::string_view, std::string> attributes[] = {
      {"ModelName", escapeXml(modelName)},
      {"VendorName", "Velmora"},
      {"StandardNameSpace", "None"},
      {"SchemaMajorVersion", "1"},
      {"SchemaMinorVersion", "0"},
      {"SchemaSubMinorVersion", "1"},
      {"MajorVersion", "1"},
      {"MinorVersion", "0"},
      {"SubMinorVersion", "0"},
      {"ProductGuid", "0"},
      {"VersionGuid", "0"},
      {"xmlns", std::string(genApiNamespace)},
      {"xmlns:xsi", std::string(schemaInstanceNamespace)},
  };
  for (const auto& [attribute, value] : attributes) {
    out << attribute << "=\"" << value << "\"\n";
  }
  out << "xsi:schemaLocation=\"" << genApiNamespace << " GenApiSchema_Version_1_0.xsd\">\n";
}

void ParameterInfoBuilderXML::walkTree(const ParameterNode* category) {
  if (category == nullptr || category->category.children == nullptr) return;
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
  addFeatureToCategory(categoryName, textOf(node->name));
  out << nodeEnd;
}

void ParameterInfoBuilderXML::writeElement(std::string_view element, std::string_view content) {
  out << '<' << element << '>' << content << "</" << element << ">\n";
}

void ParameterInfoBuilderXML::writeNamedOpening(std::string_view element, std::string_view name, char quote) {
  out << '<' << element << " Name=" << quote << name << quote << ">\n";
}

void ParameterInfoBuilderXML::writeDescription(const ParameterNode* node) {
  const std::string_view displayName = textOf(node->displayName);
  if (!displayName.empty()) writeElement("Description", escapeXml(displayName));
}

void ParameterInfoBuilderXML::writeRegisterBlock(const ParameterNode* node, std::uint32_t length) {
  if (node->id != 0) writeElement("Address", std::to_string(node->id));
  writeElement("Length", std::to_string(length));
  writeElement("AccessMode", accessMode(node->access));
  writeElement("pPort", "DevicePort");
}

void ParameterInfoBuilderXML::writeIntegerNode(const ParameterNode* node) {
  const std::string name = escapeXml(textOf(node->name));
  // The transfer length is the one 64-bit integer register.
  const std::uint32_t length = textOf(node->name) == "FG_TRANSFER_LEN" ? 8 : 4;
  writeNamedOpening("IntReg", name + "_Reg", '"');
  writeRegisterBlock(node, length);
  writeElement("Sign", "Signed");
  writeElement("Endianess", "LittleEndian");
  out << "</IntReg>\n";
  writeNamedOpening("Integer", name, '\'');
  writeDescription(node);
  writeElement("pValue", name + "_Reg");
  if (node->type == PARAM_NODE_INT) {
    writeElement("Min", std::to_string(node->intRange.min));
    writeElement("Max", std::to_string(node->intRange.max));
    if (node->intRange.inc != 0) writeElement("Inc", std::to_string(node->intRange.inc));
  } else {
    writeElement("Min", std::to_string(node->uintRange.min));
    writeElement("Max", std::to_string(node->uintRange.max));
    if (node->uintRange.inc != 0) writeElement("Inc", std::to_string(node->uintRange.inc));
  }
  // The line end is the one writeNode adds.
  out << "</Integer>";
}

void ParameterInfoBuilderXML::writeFloatNode(const ParameterNode* node) {
  const std::string name = escapeXml(textOf(node->name));
  writeNamedOpening("FloatReg", name + "_Reg", '"');
  writeRegisterBlock(node, 8);
  writeElement("Endianess", "LittleEndian");
  out << "</FloatReg>\n";
  writeNamedOpening("Float", name, '"');
  writeDescription(node);
  writeElement("pValue", name + "_Reg");
  out << "<Min>" << limitText(node->doubleRange.min, false) << "</Min>\n";
  out << "<Max>" << limitText(node->doubleRange.max, true) << "</Max>\n";
  out << "</Float>\n";
}

void ParameterInfoBuilderXML::writeStringNode(const ParameterNode* node) {
  writeNamedOpening("StringReg", escapeXml(textOf(node->name)), '"');
  writeDescription(node);
  writeRegisterBlock(node, 4096);
  out << "</StringReg>\n";
}

void ParameterInfoBuilderXML::writeEnumerationNode(const ParameterNode* node) {
  const std::string name = escapeXml(textOf(node->name));
  writeNamedOpening("Enumeration", name, '\'');
  writeDescription(node);
  // Ascending by value; of entries with equal values the last one names it.
  std::map<std::int32_t, const char*> symbolByValue;
  const ParameterNodeEnumArea& entries = node->enumeration;
  if (entries.entryTexts != nullptr && entries.entryValues != nullptr) {
    for (std::int32_t i = 0; i < entries.entryCount; ++i) {
      if (entries.entryTexts[i] != nullptr) symbolByValue[entries.entryValues[i]] = entries.entryTexts[i];
    }
  }
  for (const auto& [value, symbol] : symbolByValue) {
    writeNamedOpening("EnumEntry", escapeXml(symbol), '"');
    writeElement("Value", std::to_string(value));
    out << "</EnumEntry>\n";
  }
  writeElement("pValue", name + "_Reg");
  out << "</Enumeration>\n\n";
  writeNamedOpening("IntReg", name + "_Reg", '"');
  writeRegisterBlock(node, 4);
  writeElement("Sign", "Unsigned");
  writeElement("Endianess", "LittleEndian");
  // The line end is the one writeNode adds.
  out << "</IntReg>";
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

void ParameterInfoBuilderXML::writeCategory(const XmlCategory& category) {
  out << "<Category Name='" << category.getName() << "' ";
  if (category.getName() == "Root") out << "NameSpace='Standard'";
  out << " >\n";
  for (std::size_t i = 0; i < category.subCategoryCount(); ++i) {
    writeElement("pFeature", category.getChild(i)->getName());
  }
  for (std::size_t i = 0; i < category.featureCount(); ++i) {
    writeElement("pFeature", category.getFeature(i));
  }
  out << "</Category>\n";
  for (std::size_t i = 0; i < category.subCategoryCount(); ++i) {
    writeCategory(*category.getChild(i));
  }
}

void ParameterInfoBuilderXML::writeProlog() { out << declaration << '\n'; }

void ParameterInfoBuilderXML::writeTrailer() { out << closingLines; }

void ParameterInfoBuilderXML::writeCategories() { writeCategory(*root); }

void ParameterInfoBuilderXML::writeSelector(const ParameterNode* node, const std::string& minimum,
                                            const std::string& maximum, const std::string& increment) {
  const std::string name = escapeXml(textOf(node->name));
  writeNamedOpening("Integer", name + "_Selector", '\'');
  writeElement("Value", minimum);
  writeElement("Min", minimum);
  writeElement("Max", maximum);
  writeElement("Inc", increment);
  writeElement("pSelect", name + "_Reg");
  out << "</Integer>\n";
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
      const char32_t codePoint = cp1252High[byte - 0x80];
      appendUtf8(escaped, codePoint != 0 ? codePoint : replacementCharacter);
    } else if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
      // Control characters other than these three cannot stand in an XML document.
      appendUtf8(escaped, replacementCharacter);
    } else {
      appendUtf8(escaped, byte);
    }
  }
  return escaped;
}

std::string ParameterInfoBuilderXML::sanitizeNodeName(std::string_view text) {
  std::string name;
  name.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool digitOrUnderscore = (byte >= '0' && byte <= '9') || byte == '_';
    // A name may not begin with a digit or an underscore.
    if (isAsciiLetter(byte) || (digitOrUnderscore && !name.empty())) name += c;
  }
  return name;
}

// --- The request ---------------------------------------------------------------

const std::string& ParameterInfoXmlCache::document(const ParameterTree& tree, const std::string& modelName,
                                                   std::int32_t port) {
  std::optional<std::string>& kept = documents.at(static_cast<std::size_t>(port));
  if (!kept) {
    ParameterInfoBuilderXML builder(tree, modelName, port);
    kept = builder.buildXml();
  }
  return *kept;
}

void ParameterInfoXmlCache::forget() {
  for (std::optional<std::string>& kept : documents) {
    kept.reset();
  }
}

std::int32_t getParameterInfoXML(const ParameterTree* tree, templates::patterns::GenericLock* lock,
                                 const std::string& modelName, std::int32_t port, char* buffer,
                                 std::uint64_t* length, ParameterInfoXmlCache* cache) {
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
