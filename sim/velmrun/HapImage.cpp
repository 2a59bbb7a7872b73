/*
 * Reads the line-oriented text of a hardware-applet image into a HapImage. parseHapImage cuts the
 * bytes into lines, checks the header line, and skips blank and '#' lines. It hands every other
 * line's tokens to Reader, which picks a handler by the first token and appends registers, events,
 * categories, parameters and enumeration entries to the image. All texts go through
 * HapImage::keep. Every error throws Refusal, and parseHapImage catches it and turns it into "line
 * N: ..." with a null result. Only after a complete parse are each parameter's entries pointer and
 * count wired to its entry vector.
 */
#include "HapImage.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "velm/ParameterNode.h"
#include "velm/parameter_values.h"

namespace velmsim {

// std::deque::push_back never moves the strings already stored, so each pointer handed out here
// stays valid for the image's lifetime while later texts are added.
const char* HapImage::keep(std::string text) {
  texts_.push_back(std::move(text));
  return texts_.back().c_str();
}

namespace {

// The first line must be exactly these two tokens, the magic followed by the version.
constexpr std::string_view kMagic = "VELMHAP";
constexpr std::string_view kVersion = "1";
// Design parameter ids leave room for the applets' offset of 2000000.
constexpr int64_t kMaxDesignId = std::numeric_limits<int32_t>::max() - 2000000;
// The SDK answers these ids itself; a design parameter may not take them.
constexpr int32_t kSdkOwnIds[] = {600, 601, 2050, 3050, 3060, 3070, 3080, 3090, 5210, 24092};
// 1u << 20 is 1048576, the largest element count that count= accepts.
constexpr uint32_t kMaxTableSize = 1u << 20;
// A parameter without category= is put under this top-level category, which is created on its
// first use.
constexpr std::string_view kDefaultCategory = "Design";

// Thrown inside the reader only; becomes the refusal text.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Every reader error leaves through here; the throw unwinds to the catch in parseHapImage, which
// adds the line number.
[[noreturn]] void refuse(const std::string& why) { throw Refusal(why); }

// Yields 0 to 15 for a hex digit of either case, and -1 for anything else.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes the %XX escapes of a token. A NUL byte cannot be part of a text.
std::string decode(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '%') {
      out.push_back(raw[i]);
      continue;
    }
    // Both characters after '%' must exist and be hex. "a%20b" gives "a b", while a token ending
    // in "%4" is refused because i + 2 reaches the size.
    if (i + 2 >= raw.size() || hexDigit(raw[i + 1]) < 0 || hexDigit(raw[i + 2]) < 0) {
      refuse("bad escape in '" + std::string(raw) + "' (use %XX with two hex digits)");
    }
    // The first digit is the high nibble: "%41" gives 4 * 16 + 1 = 65.
    const char byte = static_cast<char>(hexDigit(raw[i + 1]) * 16 + hexDigit(raw[i + 2]));
    // Texts are handed out as C strings, where an embedded 0 would silently cut them short.
    if (byte == '\0') {
      refuse("a text may not hold the byte 0");
    }
    out.push_back(byte);
    // Skips the two hex digits; the loop's ++i then moves past them.
    i += 2;
  }
  return out;
}

// "-" stands for no text at all.
std::optional<std::string> decodeOptional(std::string_view raw) {
  // Only the bare token "-" means absent. The escaped form "%2D" still decodes to a one-character
  // "-" text.
  if (raw == "-") {
    return std::nullopt;
  }
  return decode(raw);
}

// Takes an optional leading '-' and an optional 0x prefix, then reads the magnitude as an unsigned
// 64-bit value. For example, "-0x10" sets negative, uses base 16 and reads magnitude 16, giving
// -16. "0x" alone stays base 10, and from_chars then stops at 'x', so it is refused. A '+' sign or
// a second '-' is refused by from_chars.
int64_t parseInteger(std::string_view text, int64_t min, int64_t max, const char* what) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && digits.front() == '-') {
    negative = true;
    digits.remove_prefix(1);
  }
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  uint64_t magnitude = 0;
  const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  // Catches an empty number such as "-", a magnitude above UINT64_MAX (out_of_range), and trailing
  // text.
  if (digits.empty() || status != std::errc() || end != digits.data() + digits.size()) {
    refuse(std::string(what) + " '" + std::string(text) + "' is not an integer");
  }
  // Compare in 128 bits so that no magnitude wraps.
  const __int128 value = negative ? -static_cast<__int128>(magnitude) : static_cast<__int128>(magnitude);
  // With 128 bits, "-0x8000000000000000" becomes exactly INT64_MIN, and any larger negative
  // magnitude fails against min instead of wrapping.
  if (value < min || value > max) {
    refuse(std::string(what) + " " + std::string(text) + " is out of range");
  }
  return static_cast<int64_t>(value);
}

// Used for the end-line counts; it accepts no sign and covers the full 64-bit range.
uint64_t parseUnsigned64(std::string_view text, const char* what) {
  std::string_view digits = text;
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  uint64_t value = 0;
  const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (digits.empty() || status != std::errc() || end != digits.data() + digits.size()) {
    refuse(std::string(what) + " '" + std::string(text) + "' is not an unsigned integer");
  }
  return value;
}

// There is no 0x prefix here, so "0x1" stops after "0" and is refused. "inf", "nan" and
// out-of-range values such as "1e400" are refused too.
double parseReal(std::string_view text, const char* what) {
  double value = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || status != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    refuse(std::string(what) + " '" + std::string(text) + "' is not a finite number");
  }
  return value;
}

// Tokens are split on runs of spaces and tabs only. A line that is empty or blank yields no
// tokens.
std::vector<std::string_view> splitTokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

// Maps a value-kind word to its value code and to the node type used when no node= attribute is
// given.
struct ValueKind {
  std::string_view word;
  int32_t code;
  int32_t defaultNode;
};
// "uint64" shares the default node type of "int64", and "table" defaults to the integer-array
// node.
constexpr ValueKind kValueKinds[] = {
    {"int32", PARAM_TYPE_INT32, PARAM_NODE_INT},      {"uint32", PARAM_TYPE_UINT32, PARAM_NODE_UINT},
    {"int64", PARAM_TYPE_INT64, PARAM_NODE_INT64},    {"uint64", PARAM_TYPE_UINT64, PARAM_NODE_INT64},
    {"double", PARAM_TYPE_DOUBLE, PARAM_NODE_DOUBLE}, {"table", PARAM_TYPE_TABLE, PARAM_NODE_INT_ARRAY},
};

// Accepts exactly the ten listed node codes as a node= value.
bool isNodeType(int64_t code) {
  switch (code) {
    case PARAM_NODE_UINT:
    case PARAM_NODE_ENUM:
    case PARAM_NODE_STRING:
    case PARAM_NODE_DOUBLE:
    case PARAM_NODE_INT_ARRAY:
    case PARAM_NODE_TYPE_8:
    case PARAM_NODE_INT64:
    case PARAM_NODE_INT:
    case PARAM_NODE_TYPE_12:
    case PARAM_NODE_TYPE_13:
      return true;
    default:
      return false;
  }
}

// Fills one HapImage line by line and carries the state that links lines together. A new Reader is
// used for each parse.
class Reader {
 public:
  explicit Reader(HapImage& image) : image_(image) {}

  // The caller passes only non-empty token lists. Once the end line is read, any further
  // non-comment line is refused, although blank and '#' lines after it are still skipped earlier.
  void line(const std::vector<std::string_view>& tokens) {
    if (ended_) {
      refuse("text after the end line");
    }
    const std::string_view keyword = tokens[0];
    if (keyword == "register") {
      readRegister(tokens);
    } else if (keyword == "event") {
      readEvent(tokens);
    } else if (keyword == "category") {
      readCategory(tokens);
    } else if (keyword == "param") {
      readParameter(tokens);
    } else if (keyword == "entry") {
      readEntry(tokens);
    } else if (keyword == "end") {
      readEnd(tokens);
    } else {
      refuse("unknown line '" + std::string(keyword) + "'");
    }
  }

  bool ended() const { return ended_; }

 private:
  // The counts include the keyword token, and form is the text shown in the refusal.
  static void expectTokens(const std::vector<std::string_view>& tokens, std::size_t min, std::size_t max,
                           const char* form) {
    if (tokens.size() < min || tokens.size() > max) {
      refuse(std::string("expected '") + form + "'");
    }
  }

  // Register names and addresses may repeat. Every register is stored, but try_emplace leaves each
  // lookup map pointing at the first register with that name or address.
  void readRegister(const std::vector<std::string_view>& tokens) {
    expectTokens(tokens, 5, 5, "register <name> <address> <width> <ro|rw>");
    HapRegister reg{};
    reg.name = image_.keep(decode(tokens[1]));
    reg.address = static_cast<uint32_t>(parseInteger(tokens[2], 0, UINT32_MAX, "register address"));
    reg.width = static_cast<uint32_t>(parseInteger(tokens[3], 0, UINT32_MAX, "register width"));
    if (tokens[4] == "rw") {
      reg.writable = true;
    } else if (tokens[4] != "ro") {
      refuse("register access must be ro or rw, not '" + std::string(tokens[4]) + "'");
    }
    const std::size_t index = image_.registers.size();
    image_.registers.push_back(reg);
    image_.registerByName.try_emplace(std::string_view(reg.name), index);
    image_.registerByAddress.try_emplace(reg.address, index);
    // Clears the link to the last parameter, so an entry line after this register is refused.
    lastParameter_ = -1;
  }

  void readEvent(const std::vector<std::string_view>& tokens) {
    expectTokens(tokens, 4, 4, "event <index> <name> <kind>");
    const int64_t index = parseInteger(tokens[1], 0, UINT32_MAX, "event index");
    // Events must be numbered 0, 1, 2 … in file order, so each index equals its vector position.
    // After two events, the next must be 2.
    if (index != static_cast<int64_t>(image_.events.size())) {
      refuse("event index " + std::string(tokens[1]) + " out of order, expected " +
             std::to_string(image_.events.size()));
    }
    HapEventDescriptor event{};
    event.index = static_cast<uint32_t>(index);
    event.name = image_.keep(decode(tokens[2]));
    event.kind = static_cast<int32_t>(parseInteger(tokens[3], INT32_MIN, INT32_MAX, "event kind"));
    image_.events.push_back(event);
    lastParameter_ = -1;
  }

  // The category of a path, creating missing ones in order; `declared` marks
  // a category line, which may not name an existing category.
  int32_t categoryOf(std::string_view rawPath, bool declared) {
    // A parent of -1 means top level. Path "A/B" resolves "A" under -1, then "B" under A's index.
    // Keys pair the parent with the decoded name, so equal names under different parents are
    // distinct. The split happens before decoding, so "%2F" keeps a slash inside a single part.
    int32_t parent = -1;
    std::size_t start = 0;
    bool created = false;
    for (;;) {
      const std::size_t slash = rawPath.find('/', start);
      const std::string_view rawPart =
          rawPath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
      // A leading, trailing or doubled slash produces an empty part and is refused.
      if (rawPart.empty()) {
        refuse("empty category name in path '" + std::string(rawPath) + "'");
      }
      std::string part = decode(rawPart);
      const auto key = std::make_pair(parent, part);
      auto found = categoryByPath_.find(key);
      if (found == categoryByPath_.end()) {
        VelmsimCategory category{};
        category.displayName = image_.keep(part);
        category.parentIndex = parent;
        category.depth = parent < 0 ? 0 : image_.categories[static_cast<std::size_t>(parent)].depth + 1;
        image_.categories.push_back(category);
        found = categoryByPath_.emplace(key, static_cast<int32_t>(image_.categories.size() - 1)).first;
        created = true;
      } else {
        created = false;
      }
      parent = found->second;
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    // Only the last part counts here. "category A/B" is accepted when A exists but B does not, and
    // it is refused once A/B exists, including after a param's category= has created A/B
    // implicitly.
    if (declared && !created) {
      refuse("category '" + std::string(rawPath) + "' already exists");
    }
    return parent;
  }

  // The optional name= sets the category's name field; displayName always comes from the path
  // part.
  void readCategory(const std::vector<std::string_view>& tokens) {
    expectTokens(tokens, 2, 3, "category <path> [name=<name>]");
    const int32_t index = categoryOf(tokens[1], true);
    if (tokens.size() == 3) {
      const std::string_view attribute = tokens[2];
      if (attribute.substr(0, 5) != "name=") {
        refuse("unknown category attribute '" + std::string(attribute) + "'");
      }
      image_.categories[static_cast<std::size_t>(index)].name = image_.keep(decode(attribute.substr(5)));
    }
    lastParameter_ = -1;
  }

  void readParameter(const std::vector<std::string_view>& tokens) {
    if (tokens.size() < 4) {
      refuse("expected 'param <id> <name> <kind> [key=value ...]'");
    }
    VelmsimDesignParameter parameter{};
    // Ids range from 1 to kMaxDesignId, and the SDK's own ids are refused next.
    const int64_t id = parseInteger(tokens[1], 1, kMaxDesignId, "parameter id");
    for (const int32_t own : kSdkOwnIds) {
      if (id == own) {
        refuse("parameter id " + std::to_string(id) + " belongs to the SDK's own parameters");
      }
    }
    parameter.id = static_cast<int32_t>(id);
    std::string name = decode(tokens[2]);
    // Names must be unique by their decoded text across the whole image.
    if (!parameterNames_.emplace(name).second) {
      refuse("parameter name '" + name + "' given twice");
    }
    parameter.name = image_.keep(name);
    parameter.displayName = parameter.name;
    const ValueKind* kind = nullptr;
    for (const ValueKind& candidate : kValueKinds) {
      if (candidate.word == tokens[3]) kind = &candidate;
    }
    if (kind == nullptr) {
      refuse("unknown value kind '" + std::string(tokens[3]) + "'");
    }
    parameter.valueKind = kind->code;
    parameter.nodeType = kind->defaultNode;
    // These are the defaults, and each one can be overridden by the attributes read below.
    parameter.access = PARAM_ACCESS_READ | PARAM_ACCESS_WRITE | PARAM_ACCESS_BIT2;
    parameter.level = 1;
    parameter.exported = 1;
    parameter.intIncrement = 1;
    parameter.categoryIndex = -1;

    // Limits are read once the node type is known, whatever the order.
    std::optional<std::string_view> min, max, inc;
    std::optional<std::string_view> category;
    bool countGiven = false;
    std::unordered_set<std::string_view> seen;
    // Attributes may come in any order. Each must be key=value with a non-empty key, while an
    // empty value such as "unit=" is allowed.
    for (std::size_t i = 4; i < tokens.size(); ++i) {
      const std::string_view token = tokens[i];
      const std::size_t equals = token.find('=');
      if (equals == std::string_view::npos || equals == 0) {
        refuse("expected key=value, not '" + std::string(token) + "'");
      }
      const std::string_view key = token.substr(0, equals);
      const std::string_view value = token.substr(equals + 1);
      // The stored keys are views into tokens, which outlive this loop.
      if (!seen.insert(key).second) {
        refuse("attribute '" + std::string(key) + "' given twice");
      }
      if (key == "display") {
        parameter.displayName = image_.keep(decode(value));
      } else if (key == "node") {
        const int64_t node = parseInteger(value, INT32_MIN, INT32_MAX, "node type");
        if (!isNodeType(node)) {
          refuse("node type " + std::string(value) + " cannot describe a parameter");
        }
        parameter.nodeType = static_cast<int32_t>(node);
      } else if (key == "min") {
        min = value;
      } else if (key == "max") {
        max = value;
      } else if (key == "inc") {
        inc = value;
      } else if (key == "access") {
        parameter.access = static_cast<int32_t>(parseInteger(value, INT32_MIN, INT32_MAX, "access"));
      } else if (key == "level") {
        parameter.level = static_cast<int32_t>(parseInteger(value, INT32_MIN, INT32_MAX, "level"));
      } else if (key == "exported") {
        parameter.exported = static_cast<int32_t>(parseInteger(value, INT32_MIN, INT32_MAX, "exported"));
      } else if (key == "unit") {
        parameter.unit = image_.keep(decode(value));
      } else if (key == "filter") {
        parameter.filter = image_.keep(decode(value));
      } else if (key == "count") {
        // Any kind may carry count=, but only a table requires it, and a table needs at least 1.
        parameter.elementCount = static_cast<uint32_t>(parseInteger(value, 0, kMaxTableSize, "count"));
        countGiven = true;
      } else if (key == "category") {
        category = value;
      } else {
        refuse("unknown parameter attribute '" + std::string(key) + "'");
      }
    }
    if (parameter.valueKind == PARAM_TYPE_TABLE && (!countGiven || parameter.elementCount == 0)) {
      refuse("a table needs count=<elements> (1 to " + std::to_string(kMaxTableSize) + ")");
    }
    // filter= is allowed only when the final node type, possibly set by node=, is
    // PARAM_NODE_STRING.
    if (parameter.filter != nullptr && parameter.nodeType != PARAM_NODE_STRING) {
      refuse("filter= belongs to node type 5 only");
    }
    // Runs after the attribute loop, so a node= given after min= still decides how min= is parsed.
    readLimits(parameter, min, max, inc);
    // Resolved last, which creates the category path if it is new.
    parameter.categoryIndex = categoryOf(category ? *category : kDefaultCategory, false);

    image_.parameters.push_back(parameter);
    // Keeps entries index-aligned with parameters, even for parameters that never get entry lines.
    image_.entries.emplace_back();
    // Points following entry lines at this parameter.
    lastParameter_ = static_cast<int64_t>(image_.parameters.size() - 1);
  }

  // The integer range comes from the node type, and min, max and inc must all fall inside it.
  // Under PARAM_NODE_UINT, min=-1 is refused because low is 0. The double node types parse reals
  // with no range. Any other node type refuses all three limits.
  static void readLimits(VelmsimDesignParameter& parameter, std::optional<std::string_view> min,
                         std::optional<std::string_view> max, std::optional<std::string_view> inc) {
    int64_t low = 0;
    int64_t high = 0;
    switch (parameter.nodeType) {
      case PARAM_NODE_UINT:
        high = UINT32_MAX;
        break;
      case PARAM_NODE_INT:
      case PARAM_NODE_INT_ARRAY:
      case PARAM_NODE_TYPE_13:
        low = INT32_MIN;
        high = INT32_MAX;
        break;
      case PARAM_NODE_INT64:
      case PARAM_NODE_TYPE_12:
        low = INT64_MIN;
        high = INT64_MAX;
        break;
      case PARAM_NODE_DOUBLE:
      case PARAM_NODE_TYPE_8:
        if (min) parameter.realMin = parseReal(*min, "min");
        if (max) parameter.realMax = parseReal(*max, "max");
        if (inc) parameter.realIncrement = parseReal(*inc, "inc");
        return;
      default:
        if (min || max || inc) {
          refuse("node type " + std::to_string(parameter.nodeType) + " has no limits");
        }
        return;
    }
    if (min) parameter.intMin = parseInteger(*min, low, high, "min");
    if (max) parameter.intMax = parseInteger(*max, low, high, "max");
    if (inc) parameter.intIncrement = parseInteger(*inc, low, high, "inc");
  }

  // lastParameter_ is not reset by entries, so any number of entry lines may follow an enumeration
  // parameter.
  void readEntry(const std::vector<std::string_view>& tokens) {
    expectTokens(tokens, 3, 4, "entry <value> <display name|-> [<symbol>|-]");
    if (lastParameter_ < 0 || image_.parameters[static_cast<std::size_t>(lastParameter_)].nodeType != PARAM_NODE_ENUM) {
      refuse("an entry line must follow a parameter of node type 3 or another entry");
    }
    VelmsimEnumEntry entry{};
    entry.value = static_cast<int32_t>(parseInteger(tokens[1], INT32_MIN, INT32_MAX, "entry value"));
    // "-" leaves displayName null; the same holds for the symbol.
    if (auto text = decodeOptional(tokens[2])) entry.displayName = image_.keep(std::move(*text));
    if (tokens.size() == 4) {
      if (auto symbol = decodeOptional(tokens[3])) entry.symbol = image_.keep(std::move(*symbol));
    }
    image_.entries[static_cast<std::size_t>(lastParameter_)].push_back(entry);
  }

  void readEnd(const std::vector<std::string_view>& tokens) {
    expectTokens(tokens, 4, 4, "end <registers> <events> <parameters>");
    // Parsed as 64-bit values, so an absurdly large count is reported as a mismatch rather than as
    // a syntax error.
    const uint64_t registers = parseUnsigned64(tokens[1], "register count");
    const uint64_t events = parseUnsigned64(tokens[2], "event count");
    const uint64_t parameters = parseUnsigned64(tokens[3], "parameter count");
    if (registers != image_.registers.size() || events != image_.events.size() ||
        parameters != image_.parameters.size()) {
      refuse("end line counts " + std::to_string(registers) + " " + std::to_string(events) + " " +
             std::to_string(parameters) + " but the image holds " + std::to_string(image_.registers.size()) + " " +
             std::to_string(image_.events.size()) + " " + std::to_string(image_.parameters.size()));
    }
    ended_ = true;
  }

  HapImage& image_;
  bool ended_ = false;
  // Index of the parameter that entry lines attach to, or -1 when the previous line was not a
  // parameter or entry.
  int64_t lastParameter_ = -1;
  // Maps (parent index, decoded name) to a category index, which keeps categoryOf from creating
  // duplicates.
  std::map<std::pair<int32_t, std::string>, int32_t> categoryByPath_;
  std::unordered_set<std::string> parameterNames_;
};

}  // namespace

std::unique_ptr<HapImage> parseHapImage(std::string_view bytes, std::string& error) {
  auto image = std::make_unique<HapImage>();
  std::size_t lineNumber = 0;
  try {
    // This check runs while lineNumber is still 0, so its message carries no "line" prefix.
    if (bytes.find('\0') != std::string_view::npos) {
      refuse("the image holds a byte 0");
    }
    Reader reader(*image);
    std::size_t position = 0;
    bool first = true;
    while (position < bytes.size()) {
      const std::size_t newline = bytes.find('\n', position);
      // A final line with no trailing newline is still read, and one trailing '\r' is dropped
      // below so CRLF files work.
      std::string_view line = bytes.substr(position, newline == std::string_view::npos ? newline : newline - position);
      position = newline == std::string_view::npos ? bytes.size() : newline + 1;
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // The very first line is always the header, even if it is blank or a comment.
      if (first) {
        first = false;
        const auto tokens = splitTokens(line);
        if (tokens.size() != 2 || tokens[0] != kMagic || tokens[1] != kVersion) {
          if (!tokens.empty() && tokens[0] == kMagic) {
            refuse("unsupported image version '" + std::string(tokens.size() > 1 ? tokens[1] : "") + "'");
          }
          refuse("not a hardware-applet image (the first line must be 'VELMHAP 1')");
        }
        continue;
      }
      const auto tokens = splitTokens(line);
      // Checking front() is safe because tokens is non-empty. A line whose first token starts with
      // '#' is a comment.
      if (tokens.empty() || tokens[0].front() == '#') continue;
      reader.line(tokens);
    }
    // Still true only when bytes was empty.
    if (first) {
      refuse("empty image");
    }
    if (!reader.ended()) {
      ++lineNumber;
      refuse("the image stops before its end line");
    }
  } catch (const Refusal& refusal) {
    error =
        lineNumber == 0 ? std::string(refusal.what()) : "line " + std::to_string(lineNumber) + ": " + refusal.what();
    return nullptr;
  } catch (const std::bad_alloc&) {
    error = "out of memory at line " + std::to_string(lineNumber);
    return nullptr;
  }
  // The entry vectors no longer grow at this point, so their data() pointers stay put. An
  // enumeration with no entries gets a null pointer and a count of 0.
  for (std::size_t i = 0; i < image->parameters.size(); ++i) {
    image->parameters[i].entryCount = static_cast<uint32_t>(image->entries[i].size());
    image->parameters[i].entries = image->entries[i].empty() ? nullptr : image->entries[i].data();
  }
  return image;
}

}  // namespace velmsim
