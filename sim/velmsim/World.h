// The simulated world of one test process: boards with their register
// memory, the SDK handles with their parameter values, and the test
// controls (log, presets, failure rules, forwarded results, hook). One lock
// guards it all; nothing here calls out while holding it.
#ifndef VELMSIM_WORLD_H
#define VELMSIM_WORLD_H

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "velm/ParameterNode.h"
#include "velmsim/velmsim.h"

namespace velmsim {

// A log record with the texts and arrays it points to.
struct LoggedCall {
  VelmsimCall record{};
  std::string name;
  // In quiet mode a call names itself by a text that outlives it (a
  // definition's or the image's) instead of copying it into `name`.
  const char* borrowedName = nullptr;
  std::vector<uint64_t> tableValues;
  std::vector<uint32_t> tableIndexes;

  LoggedCall() = default;
  LoggedCall(const LoggedCall& other) { *this = other; }
  // The copy owns its name, borrowed or not.
  LoggedCall& operator=(const LoggedCall& other);
  std::string_view nameText() const { return borrowedName != nullptr ? std::string_view(borrowedName) : name; }
  // Points the record's texts and arrays at this object's own copies (or
  // at the borrowed name).
  void seal();
};

// Hashes strings and the texts compared with them alike, so a lookup by a
// C string makes no copy of it.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct Board {
  std::unordered_map<uint32_t, uint64_t> registers;
  // The image of the newest SDK handle opened on this board: names registers in the log.
  VelmHapHandle* hap = nullptr;
};

// A design or SDK parameter as one SDK handle knows it.
struct Definition {
  int32_t id = 0;
  int32_t valueKind = 0;  // ParameterValueType code
  std::string name;
  uint32_t elementCount = 0;
};

struct CategoryCopy {
  std::string displayName;
  std::optional<std::string> name;
  int32_t parentIndex = -1;
};

struct EntryCopy {
  std::optional<std::string> displayName;
  int32_t value = 0;
  std::optional<std::string> symbol;
};

// What the SDK's own tree shows of a design parameter.
struct NodeCopy {
  std::size_t definition = 0;
  std::string displayName;
  int32_t nodeType = 0;
  int32_t access = 0;
  int32_t level = 0;
  int32_t exported = 0;
  std::optional<std::string> unit;
  std::optional<std::string> filter;
  int64_t intMin = 0, intMax = 0, intIncrement = 0;
  double realMin = 0, realMax = 0, realIncrement = 0;
  uint32_t elementCount = 0;
  int32_t categoryIndex = -1;
  std::vector<EntryCopy> entries;
};

// The SDK's own tree of one port in the shared node layout: the nodes and
// everything they point to, at fixed addresses until the handle is released.
struct NodeStore {
  ParameterNode* root = nullptr;  // newest root-level category
  std::deque<ParameterNode> nodes;
  std::deque<std::string> texts;
  std::map<const ParameterNode*, std::vector<ParameterNode*>> children;
  std::deque<std::vector<char*>> entryTexts;
  std::deque<std::vector<int32_t>> entryValues;
};

// The SDK serves a tree for ports 0..3.
constexpr int32_t kTreePorts = 4;

// A scalar value as stored: an integer (signed ones sign-extended) or a double.
struct Cell {
  bool real = false;
  bool isSigned = false;
  uint64_t bits = 0;
  double realValue = 0;
};

// What an SDK handle knows of its image's parameters and its own. Read
// only once built; in quiet mode the handles of one kept image share it.
struct Catalogue {
  std::vector<Definition> definitions;
  std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> definitionByName;
  std::unordered_map<int32_t, std::size_t> definitionById;
  std::vector<CategoryCopy> categories;
  std::vector<NodeCopy> nodes;
};

struct SdkHandle {
  VelmDeviceHandle* device = nullptr;
  int32_t lastError = 0;
  uint64_t serial = 0;  // order of opening, newest highest
  std::shared_ptr<const Catalogue> catalogue;
  std::unordered_map<uint64_t, Cell> values;                   // key: id, DMA index
  std::unordered_map<uint64_t, std::vector<uint64_t>> tables;  // key: id, DMA index
  std::array<std::unique_ptr<NodeStore>, kTreePorts> trees;
};

inline uint64_t valueKey(int32_t id, uint32_t dma) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(id)) << 32) | dma;
}

struct Rule {
  VelmsimFailure rule{};
  std::optional<std::string> name;
  uint64_t matches = 0;
};

struct ForwardedResult {
  bool set = false;
  int64_t result = 0;
  int32_t lastError = 0;
};

class World {
 public:
  std::mutex mutex;

  std::unordered_map<const VelmDeviceHandle*, std::unique_ptr<Board>> boards;
  std::unordered_map<const VelmSdkHandle*, std::unique_ptr<SdkHandle>> sdkHandles;
  // Handles are numbers never given out twice, so a stale handle names nothing.
  uintptr_t nextBoard = 0x424f415244000010;
  uintptr_t nextSdk = 0x53444b0000000010;
  uint64_t nextSdkSerial = 1;

  std::vector<std::unique_ptr<LoggedCall>> log;
  VelmsimTally tally{};
  std::optional<LoggedCall> lastInit;
  std::vector<Rule> rules;
  std::unordered_map<uint64_t, uint64_t> presetsById;  // key: id, DMA index
  std::map<std::pair<std::string, uint32_t>, uint64_t> presetsByName;
  int32_t initFailure = 0;
  std::map<int32_t, ForwardedResult> forwarded;
  VelmsimWriteHook hook = nullptr;
  void* hookContext = nullptr;
  int32_t processLastError = 0;
  // Quiet mode: no log, and catalogues kept by the identity of the image
  // that velmrun keeps parsed, until quiet mode ends.
  bool quiet = false;
  std::unordered_map<const void*, std::shared_ptr<const Catalogue>> keptCatalogues;

  Board* board(const VelmDeviceHandle* device);
  SdkHandle* sdk(const VelmSdkHandle* handle);
  // The newest SDK handle opened on the board; null when it has none.
  SdkHandle* newestSdk(const VelmDeviceHandle* device);
  // Counts the call and appends a sealed copy (none in quiet mode).
  void append(const LoggedCall& call);
  // Names the call: a copy of the text, or in quiet mode the text itself,
  // which must outlive the call.
  void name(LoggedCall& call, const char* text) const;
  // The status of the first rule that fires for this call, counting the
  // call as a match of every rule it matches (and as failed when one fires).
  std::optional<int32_t> failureFor(const VelmsimCall& call, std::string_view name);
  // The preset for this parameter and DMA index, if any.
  std::optional<uint64_t> presetFor(int32_t id, const std::string& name, uint32_t dma) const;
  void reset();
};

World& world();

// Builds (once per port) and returns the root of the SDK handle's own tree of
// design parameters for that port; null for a port outside 0..3.
ParameterNode* sdkTreeRoot(SdkHandle& handle, int32_t port);

}  // namespace velmsim

#endif
