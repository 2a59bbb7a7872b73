// Info and the published parameter trees of a started Ostrel, one object
// kept across inputs, as a sequence of requests taken from the input:
//  - Info with any key, index and sub, its outputs given or null: the status
//    is the item, 0 or FGE_BAD_ARGUMENT / FGE_NOT_SUPPORTED; a refusal
//    touches no output; a text handed out is ended (an icon or image is as
//    long as the size beside it); key 0x900 writes four bytes and no more;
//    the device handle is the board of the last start; asking again gives
//    the same answer;
//  - Info's symbol lookup with a symbol of a published enumeration or any
//    text;
//  - a set of any FG_* parameter with any value (file names aside), which
//    may move other nodes' limits and access;
//  - a walk of a port's tree (the first few of each input; one costs as
//    much as a few hundred requests): its structure holds, every FG_* node's
//    name gives its id back, its limits do not cross, every symbol of its
//    enumeration is known to Info with the entry's value, and what it lets
//    a host read reads with a system code;
//  - a port's description into a buffer of the size it asks for.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/applet/AppletHarness.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/OstrelFuzzSupport.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

using velm::fuzz::InputReader;
using velm::fuzz::require;

namespace {

constexpr std::uint32_t portCount = 4;
constexpr std::int32_t enumValueKey = 0x1100;
constexpr std::int32_t fourByteKey = 0x900;
constexpr std::int32_t deviceHandleKey = 0x1030;
constexpr std::int32_t iconKey = 0x411;
constexpr std::int32_t imageKey = 0x412;
// The keys the library answers, and a few around them.
constexpr std::int32_t knownKeys[] = {0x350,  0x410,  0x411,  0x412,  0x413,  0x414,  0x415,  0x700,  0x750,  0x760,
                                      0x800,  0x870,  0x880,  0x890,  0x900,  0xa00,  0xb00,  0xc00,  0xd00,  0x1000,
                                      0x1010, 0x1020, 0x1030, 0x1040, 0x1050, 0x1060, 0x1070, 0x1100, 0x1200, 0x1210,
                                      0x1220, 0x1230, 0x1240, 0x1250, 0x1260, 0x1280, 0,      -1,     0x1101, 0x351};
constexpr std::uintptr_t untouchedValue = 0xA5A5A5A5A5A5A5A5u;
const char* const untouchedText = reinterpret_cast<const char*>(std::uintptr_t{1});

std::unique_ptr<velm::fuzz::ReusedOstrel> ostrel;
Info_t info = nullptr;  // the library's, kept loaded for the whole run
// Symbols of the published enumerations.
std::vector<std::string> symbols;

void touchBytes(const char* bytes, std::size_t size) {
  static volatile unsigned char sink = 0;
  for (std::size_t i = 0; i < size; ++i) sink = sink ^ static_cast<unsigned char>(bytes[i]);
}

struct InfoAnswer {
  std::int32_t status = 0;
  std::uintptr_t value = untouchedValue;
  const char* text = untouchedText;
  unsigned char fourBytes[8];
  bool operator==(const InfoAnswer& other) const {
    return status == other.status && value == other.value && text == other.text &&
           std::memcmp(fourBytes, other.fourBytes, sizeof fourBytes) == 0;
  }
};

InfoAnswer ask(std::int32_t key, std::uint32_t index, std::uint32_t sub, bool withValue, bool withText,
               const std::string& symbol) {
  InfoAnswer answer;
  std::memset(answer.fourBytes, 0xA5, sizeof answer.fourBytes);
  void* value = nullptr;
  if (key == enumValueKey) {
    value = withValue ? const_cast<char*>(symbol.c_str()) : nullptr;
  } else if (key == fourByteKey) {
    value = withValue ? answer.fourBytes : nullptr;
  } else if (withValue) {
    value = &answer.value;
  }
  answer.status = info(key, index, sub, value, withText ? &answer.text : nullptr);
  return answer;
}

void checkInfo(std::int32_t key, std::uint32_t index, std::uint32_t sub, bool withValue, bool withText,
               const std::string& symbol, velm::test::AppletSession& session) {
  const std::string what =
      "Info key " + std::to_string(key) + " index " + std::to_string(index) + " sub " + std::to_string(sub);
  const InfoAnswer answer = ask(key, index, sub, withValue, withText, symbol);
  require(answer.status >= 0 || answer.status == FGE_BAD_ARGUMENT || answer.status == FGE_NOT_SUPPORTED,
          what + ": status " + std::to_string(answer.status));
  require(ask(key, index, sub, withValue, withText, symbol) == answer, what + ": a second request answers otherwise");
  for (std::size_t i = 4; i < sizeof answer.fourBytes; ++i) {
    require(answer.fourBytes[i] == 0xA5, what + ": more than four bytes written at the address given");
  }
  if (answer.status < 0) {
    require(answer.value == untouchedValue && answer.text == untouchedText, what + ": a refusal wrote an output");
    return;
  }
  if (answer.text != untouchedText) {
    require(answer.text != nullptr, what + ": a null text");
    if (key == iconKey || key == imageKey) {
      // Bytes, not a text: as many as the size beside them, when asked for.
      if (answer.value != untouchedValue) touchBytes(answer.text, answer.value);
    } else {
      touchBytes(answer.text, std::strlen(answer.text));
    }
  }
  if (key == deviceHandleKey && answer.value != untouchedValue) {
    require(answer.value == reinterpret_cast<std::uintptr_t>(session.board()),
            what + ": not the board of the last start");
  }
}

std::int32_t valueTypeOf(std::int32_t nodeType) {
  switch (nodeType) {
    case PARAM_NODE_DOUBLE:
      return PARAM_TYPE_DOUBLE;
    case PARAM_NODE_INT64:
    case PARAM_NODE_TYPE_12:
      return PARAM_TYPE_INT64;
    case PARAM_NODE_INT:
      return PARAM_TYPE_INT32;
    default:
      return PARAM_TYPE_UINT32;
  }
}

template <typename T>
void requireOrdered(T min, T max, const std::string& what) {
  require(!(min > max), what + ": its minimum lies above its maximum");
}

void checkNode(velm::test::AppletSession& session, const ParameterNode& node, std::uint32_t port) {
  if (node.type == PARAM_NODE_CATEGORY || std::strncmp(node.name, "FG_", 3) != 0) return;
  const velm::test::AppletExports& exports = session.exports();
  const std::string what = std::string(node.name) + " of port " + std::to_string(port);
  require(exports.getParameterIdByName(session.handle(), node.name) == node.id, what + ": its name gives another id");
  switch (node.type) {
    case PARAM_NODE_UINT:
      requireOrdered(node.uintRange.min, node.uintRange.max, what);
      break;
    case PARAM_NODE_INT:
      requireOrdered(node.intRange.min, node.intRange.max, what);
      break;
    case PARAM_NODE_INT64:
    case PARAM_NODE_TYPE_12:
      requireOrdered(node.int64Range.min, node.int64Range.max, what);
      break;
    case PARAM_NODE_DOUBLE:
      requireOrdered(node.doubleRange.min, node.doubleRange.max, what);
      break;
    case PARAM_NODE_ENUM:
      for (std::int32_t i = 0; i < node.enumeration.entryCount; ++i) {
        const char* symbol = node.enumeration.entryTexts != nullptr ? node.enumeration.entryTexts[i] : nullptr;
        if (symbol == nullptr) continue;
        require(info(enumValueKey, 0, 0, const_cast<char*>(symbol), nullptr) == node.enumeration.entryValues[i],
                what + ": Info does not know its symbol " + symbol + " with the entry's value");
      }
      break;
    default:
      break;
  }
  if ((node.access & PARAM_ACCESS_READ) != 0 && node.type != PARAM_NODE_INT_ARRAY && node.type != PARAM_NODE_STRING) {
    unsigned char value[1024] = {};
    const std::int32_t status =
        exports.getParameterWithType(session.handle(), node.id, value, port, valueTypeOf(node.type));
    require(velm::fuzz::isSystemStatus(status), what + ": a get gives " + std::to_string(status));
  }
}

void walkPort(velm::test::AppletSession& session, std::uint32_t port) {
  const auto port32 = static_cast<std::int32_t>(port);
  const ParameterNode* root = session.exports().getParameterInfo(session.handle(), port32);
  require(root != nullptr, "no tree for port " + std::to_string(port));
  velm::fuzz::walkTree(root, port32, [&](const ParameterNode& node) { checkNode(session, node, port); });
}

// A set of a parameter that is no file name and no table, with any bytes.
void setAny(velm::test::AppletSession& session, InputReader& input) {
  const std::vector<velm::fuzz::PublishedParameter>& parameters = ostrel->published();
  const velm::fuzz::PublishedParameter& parameter = parameters[input.take<std::uint16_t>() % parameters.size()];
  const std::uint32_t port = input.take<std::uint8_t>() % portCount;
  unsigned char value[8] = {};
  const std::string bytes = input.takeBytes(sizeof value);
  std::memcpy(value, bytes.data(), bytes.size());
  if (parameter.nodeType == PARAM_NODE_STRING || parameter.nodeType == PARAM_NODE_INT_ARRAY) return;
  const std::int32_t status = session.exports().setParameterWithType(session.handle(), parameter.id, value, port,
                                                                     valueTypeOf(parameter.nodeType));
  require(velm::fuzz::isSystemStatus(status), "set of " + parameter.name + ": status " + std::to_string(status));
}

constexpr int walksPerInput = 4;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velm::fuzz::keepLoaded(OSTREL_PATH);
  ostrel = std::make_unique<velm::fuzz::ReusedOstrel>(OSTREL_PATH, 0);
  velm::test::AppletSession& session = ostrel->begin();
  info = session.exports().info;
  require(info != nullptr, "no Info export");
  velm::fuzz::walkTree(session.exports().getParameterInfo(session.handle(), 0), 0, [](const ParameterNode& node) {
    if (node.type != PARAM_NODE_ENUM || node.enumeration.entryTexts == nullptr) return;
    for (std::int32_t i = 0; i < node.enumeration.entryCount; ++i) {
      if (node.enumeration.entryTexts[i] != nullptr) symbols.emplace_back(node.enumeration.entryTexts[i]);
    }
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velm::test::AppletSession& session = ostrel->begin();
  InputReader input(data, size);
  int walks = 0;
  while (!input.empty()) {
    switch (input.take<std::uint8_t>() % 5) {
      case 0: {
        const std::uint8_t choice = input.take<std::uint8_t>();
        const std::int32_t key = choice < 0xF0 ? knownKeys[choice % std::size(knownKeys)] : input.take<std::int32_t>();
        const std::uint8_t selectors = input.take<std::uint8_t>();
        const std::uint32_t index = selectors < 0xF0 ? selectors % 6u : input.take<std::uint32_t>();
        const std::uint32_t sub = input.take<std::uint8_t>() < 0xE0 ? 0u : input.take<std::uint32_t>();
        const std::uint8_t outputs = input.take<std::uint8_t>();
        checkInfo(key, index, sub, (outputs & 1) == 0, (outputs & 2) == 0, std::string(), session);
        break;
      }
      case 1: {
        const std::uint8_t choice = input.take<std::uint8_t>();
        std::string symbol;
        if (choice < 0xC0 && !symbols.empty()) {
          symbol = symbols[choice % symbols.size()];
        } else {
          symbol = input.takeBytes(input.take<std::uint8_t>());
          symbol = symbol.substr(0, symbol.find('\0'));
        }
        checkInfo(enumValueKey, 0, 0, true, (choice & 1) == 0, symbol, session);
        break;
      }
      case 2:
        setAny(session, input);
        break;
      case 3: {
        const std::uint32_t port = input.take<std::uint8_t>() % portCount;
        if (walks++ < walksPerInput) walkPort(session, port);
        break;
      }
      default:
        if (walks++ < walksPerInput) velm::fuzz::describeEveryPort(session);
        break;
    }
  }
  return 0;
}
