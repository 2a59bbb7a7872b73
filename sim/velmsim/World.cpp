#include "World.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "StandIn.h"
#include "velmsim/hap_catalogue.h"

namespace velmsim {

// Turns a borrowed name into an owned copy and then reseals, so the copied record points only into
// this object's own strings and vectors, never into the source's.
LoggedCall& LoggedCall::operator=(const LoggedCall& other) {
  if (this != &other) {
    record = other.record;
    name = other.borrowedName != nullptr ? std::string(other.borrowedName) : other.name;
    borrowedName = nullptr;
    tableValues = other.tableValues;
    tableIndexes = other.tableIndexes;
    seal();
  }
  return *this;
}

// The record holds raw pointers into this object, so this must be rerun after any change to the
// name or the tables. Empty tables are published as null.
void LoggedCall::seal() {
  record.name = borrowedName != nullptr ? borrowedName : name.c_str();
  record.tableValues = tableValues.empty() ? nullptr : tableValues.data();
  record.tableIndexes = tableIndexes.empty() ? nullptr : tableIndexes.data();
}

World& world() {
  // The object is leaked on purpose, as the comment says, so the world outlives static
  // destruction.
  static World* instance = new World;  // never destroyed: stand-ins may be called during exit
  return *instance;
}

Board* World::board(const VelmDeviceHandle* device) {
  const auto found = boards.find(device);
  return found == boards.end() ? nullptr : found->second.get();
}

SdkHandle* World::sdk(const VelmSdkHandle* handle) {
  const auto found = sdkHandles.find(handle);
  return found == sdkHandles.end() ? nullptr : found->second.get();
}

// Scans every handle and returns the one on this device with the highest serial, or null if there
// is none.
SdkHandle* World::newestSdk(const VelmDeviceHandle* device) {
  SdkHandle* newest = nullptr;
  for (const auto& [handle, state] : sdkHandles) {
    if (state->device == device && (newest == nullptr || state->serial > newest->serial)) newest = state.get();
  }
  return newest;
}

// The tally counts every call even in quiet mode; only the log itself is skipped. Log entries sit
// behind unique_ptr, so record addresses handed out by velmsim_logEntry stay put while the log
// grows.
void World::append(const LoggedCall& call) {
  ++tally.calls;
  switch (call.record.function) {
    case VELMSIM_FN_SET_PARAMETER_WITH_TYPE:
    case VELMSIM_FN_SET_PARAMETER:
    case VELMSIM_FN_WRITE_BOARD_REGISTER:
      ++tally.writes;
      break;
    default:
      break;
  }
  if (!quiet) log.push_back(std::make_unique<LoggedCall>(call));
}

// In quiet mode only the pointer is kept, so text has to stay alive while the record is in use. A
// null text leaves the name unset.
void World::name(LoggedCall& call, const char* text) const {
  if (text == nullptr) return;
  if (quiet) {
    call.borrowedName = text;
  } else {
    call.name = text;
  }
}

// Every matching rule advances its own counter, even after an earlier rule has already chosen the
// status; the first firing rule in list order wins. Example: with nth 3 and times 2, the rule
// fires on matches 3 and 4; with nth 0 and times 0, it fires on the first match only. A failing
// call adds 1 to tally.failed.
std::optional<int32_t> World::failureFor(const VelmsimCall& call, std::string_view name) {
  std::optional<int32_t> status;
  for (Rule& entry : rules) {
    const VelmsimFailure& rule = entry.rule;
    if (rule.function != VELMSIM_FN_ANY && rule.function != call.function) continue;
    if (entry.name && *entry.name != name) continue;
    if ((rule.match & VELMSIM_MATCH_ID) != 0 && rule.id != call.id) continue;
    if ((rule.match & VELMSIM_MATCH_DMA) != 0 && rule.dma != call.dma) continue;
    if ((rule.match & VELMSIM_MATCH_ADDRESS) != 0 && rule.address != call.address) continue;
    const uint64_t match = ++entry.matches;
    const uint64_t first = rule.nth == 0 ? 1 : rule.nth;
    const uint64_t times = rule.times == 0 ? 1 : rule.times;
    const bool fires = match >= first && (rule.times == VELMSIM_ALWAYS || match < first + times);
    if (fires && !status) status = rule.status;
  }
  if (status) ++tally.failed;
  return status;
}

// The id preset wins over the name preset; an empty name skips the name lookup.
std::optional<uint64_t> World::presetFor(int32_t id, const std::string& name, uint32_t dma) const {
  if (const auto found = presetsById.find(valueKey(id, dma)); found != presetsById.end()) {
    return found->second;
  }
  if (!name.empty() && !presetsByName.empty()) {
    if (const auto found = presetsByName.find({name, dma}); found != presetsByName.end()) {
      return found->second;
    }
  }
  return std::nullopt;
}

// Clears the test controls, log and tally but keeps boards, SDK handles, the quiet flag and the
// board counter.
void World::reset() {
  log.clear();
  tally = {};
  lastInit.reset();
  rules.clear();
  presetsById.clear();
  presetsByName.clear();
  initFailure = 0;
  forwarded.clear();
  hook = nullptr;
  hookContext = nullptr;
  processLastError = 0;
}

namespace {

// The log record of a board register access, named as the board's image
// names the register at that address; null when the board is unknown.
Board* startRegisterCall(World& w, LoggedCall& call, int32_t function, VelmDeviceHandle* device, uint32_t address) {
  call.record.function = function;
  call.record.type = -1;
  call.record.device = device;
  call.record.address = address;
  Board* board = w.board(device);
  if (board != nullptr && board->hap != nullptr) {
    w.name(call, velmsim_hapRegisterNameAt(board->hap, address));
  }
  return board;
}

// Whether two register memories or two tables answer every read alike: an
// element one of them never stored reads 0.
template <typename Map>
bool sameReads(const Map& a, const Map& b, bool (*zero)(const typename Map::mapped_type&)) {
  // Keys only in a must read 0 in b, and shared keys must be equal. Example: a holding {4: 0}
  // against an empty b counts as the same.
  for (const auto& [key, value] : a) {
    const auto other = b.find(key);
    if (other == b.end() ? !zero(value) : !(other->second == value)) return false;
  }
  // Keys only in b must read 0.
  for (const auto& [key, value] : b) {
    if (a.find(key) == a.end() && !zero(value)) return false;
  }
  return true;
}

// realValue is compared bitwise, so a NaN matches the same NaN, while 0.0 and -0.0 differ.
bool sameCell(const Cell& a, const Cell& b) {
  return a.real == b.real && a.isSigned == b.isSigned && a.bits == b.bits &&
         std::memcmp(&a.realValue, &b.realValue, sizeof a.realValue) == 0;
}

}  // namespace
}  // namespace velmsim

// A copy of what a board and its newest SDK handle store.
struct VelmsimSnapshot {
  std::unordered_map<uint32_t, uint64_t> registers;
  // Records whether the SDK half was captured; restore and compare refuse a snapshot whose answer
  // no longer matches the device.
  bool sdk = false;
  std::unordered_map<uint64_t, velmsim::Cell> values;
  std::unordered_map<uint64_t, std::vector<uint64_t>> tables;
  int32_t lastError = 0;
};

using velmsim::world;

extern "C" {

VELMSIM_API VelmDeviceHandle* velmsim_createBoard(void) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  // The handle is a made-up address that is never dereferenced here. The counter steps by 0x10 and
  // reset leaves it alone, so no two boards share a handle.
  auto* device = reinterpret_cast<VelmDeviceHandle*>(w.nextBoard);
  w.nextBoard += 0x10;
  w.boards.emplace(device, std::make_unique<velmsim::Board>());
  return device;
}

VELMSIM_API int32_t velmsim_destroyBoard(VelmDeviceHandle* device) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  // erase returns the number removed, so an unknown or already destroyed device gives BAD_HANDLE.
  return w.boards.erase(device) == 1 ? 0 : VELMSIM_ERROR_BAD_HANDLE;
}

// Hosts that load velmsim bind these two by the header's pointer types.
static_assert(std::is_same_v<decltype(&velmsim_createBoard), velmsim_createBoard_t>);
static_assert(std::is_same_v<decltype(&velmsim_destroyBoard), velmsim_destroyBoard_t>);

VELMSIM_API int32_t velmsim_boardCount(void) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  return static_cast<int32_t>(w.boards.size());
}

VELMSIM_API int32_t velmsim_registerValue(VelmDeviceHandle* device, uint32_t address, uint64_t* value) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  velmsim::Board* board = w.board(device);
  if (board == nullptr) return VELMSIM_ERROR_BAD_HANDLE;
  if (value == nullptr) return VELMSIM_ERROR_BAD_ARGUMENT;
  const auto found = board->registers.find(address);
  *value = found == board->registers.end() ? 0 : found->second;
  return 0;
}

VELMSIM_API int32_t velmsim_setRegisterValue(VelmDeviceHandle* device, uint32_t address, uint64_t value) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  velmsim::Board* board = w.board(device);
  if (board == nullptr) return VELMSIM_ERROR_BAD_HANDLE;
  board->registers[address] = value;
  return 0;
}

// The caller owns the result and releases it with velmsim_freeSnapshot; an unknown board gives
// null.
VELMSIM_API VelmsimSnapshot* velmsim_takeSnapshot(VelmDeviceHandle* device) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  const velmsim::Board* board = w.board(device);
  if (board == nullptr) return nullptr;
  auto snapshot = std::make_unique<VelmsimSnapshot>();
  snapshot->registers = board->registers;
  if (const velmsim::SdkHandle* handle = w.newestSdk(device)) {
    snapshot->sdk = true;
    snapshot->values = handle->values;
    snapshot->tables = handle->tables;
    snapshot->lastError = handle->lastError;
  }
  return snapshot.release();
}

VELMSIM_API int32_t velmsim_restoreSnapshot(VelmDeviceHandle* device, const VelmsimSnapshot* snapshot) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  velmsim::Board* board = w.board(device);
  velmsim::SdkHandle* handle = w.newestSdk(device);
  if (board == nullptr || snapshot == nullptr || snapshot->sdk != (handle != nullptr)) {
    return VELMSIM_ERROR_BAD_HANDLE;
  }
  board->registers = snapshot->registers;
  if (handle != nullptr) {
    handle->values = snapshot->values;
    handle->tables = snapshot->tables;
    handle->lastError = snapshot->lastError;
  }
  return 0;
}

// Returns 1 for a match, 0 for a mismatch, or an error. Registers are always compared read for
// read. VELMSIM_SNAPSHOT_LAST_ERROR skips lastError. VELMSIM_SNAPSHOT_NEW_VALUES lets the handle
// hold cells and tables the snapshot lacks, while every snapshot cell must still be present and
// equal.
VELMSIM_API int32_t velmsim_snapshotMatches(VelmDeviceHandle* device, const VelmsimSnapshot* snapshot,
                                            uint32_t leaveOut) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  const velmsim::Board* board = w.board(device);
  const velmsim::SdkHandle* handle = w.newestSdk(device);
  if (board == nullptr || snapshot == nullptr || snapshot->sdk != (handle != nullptr)) {
    return VELMSIM_ERROR_BAD_HANDLE;
  }
  // The unary + turns the captureless lambda into the plain function pointer that sameReads takes.
  const auto zeroRegister = [](const uint64_t& value) { return value == 0; };
  if (!velmsim::sameReads(board->registers, snapshot->registers, +zeroRegister)) return 0;
  if (handle == nullptr) return 1;
  if ((leaveOut & VELMSIM_SNAPSHOT_LAST_ERROR) == 0 && handle->lastError != snapshot->lastError) return 0;
  const bool newValues = (leaveOut & VELMSIM_SNAPSHOT_NEW_VALUES) == 0;
  if (newValues && handle->values.size() != snapshot->values.size()) return 0;
  for (const auto& [key, cell] : snapshot->values) {
    const auto other = handle->values.find(key);
    if (other == handle->values.end() || !velmsim::sameCell(cell, other->second)) return 0;
  }
  const auto zeroTable = [](const std::vector<uint64_t>& table) {
    return std::all_of(table.begin(), table.end(), [](uint64_t value) { return value == 0; });
  };
  if (newValues) return velmsim::sameReads(handle->tables, snapshot->tables, +zeroTable) ? 1 : 0;
  // Only the snapshot's tables are checked here: one the handle lacks must be all zero, and one it
  // has must match exactly.
  for (const auto& [key, table] : snapshot->tables) {
    const auto other = handle->tables.find(key);
    if (other == handle->tables.end() ? !zeroTable(table) : other->second != table) return 0;
  }
  return 1;
}

VELMSIM_API void velmsim_freeSnapshot(VelmsimSnapshot* snapshot) { delete snapshot; }

VELMSIM_API void velmsim_clearLog(void) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  w.log.clear();
  w.tally = {};
}

VELMSIM_API void velmsim_tally(VelmsimTally* tally) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  if (tally != nullptr) *tally = w.tally;
}

VELMSIM_API uint32_t velmsim_logCount(void) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  return static_cast<uint32_t>(w.log.size());
}

VELMSIM_API const VelmsimCall* velmsim_logEntry(uint32_t index) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  // The pointer stays valid until velmsim_clearLog or velmsim_reset frees the entry.
  return index < w.log.size() ? &w.log[index]->record : nullptr;
}

VELMSIM_API int32_t velmsim_presetValue(const char* name, uint32_t dma, uint64_t value) {
  if (name == nullptr) return VELMSIM_ERROR_BAD_ARGUMENT;
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  // The name is copied into the key, and a second preset for the same name and dma replaces the
  // first.
  w.presetsByName[{name, dma}] = value;
  return 0;
}

VELMSIM_API int32_t velmsim_presetValueById(int32_t id, uint32_t dma, uint64_t value) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  w.presetsById[velmsim::valueKey(id, dma)] = value;
  return 0;
}

VELMSIM_API void velmsim_clearPresets(void) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  w.presetsById.clear();
  w.presetsByName.clear();
}

// Reads the newest handle's stored cell for the named parameter. An unknown name, or a parameter
// never stored at that dma, gives BAD_ARGUMENT.
VELMSIM_API int32_t velmsim_designValue(VelmDeviceHandle* device, const char* name, uint32_t dma, uint64_t* value,
                                        double* realValue) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  const velmsim::SdkHandle* newest = w.newestSdk(device);
  if (newest == nullptr) return VELMSIM_ERROR_BAD_HANDLE;
  if (name == nullptr) return VELMSIM_ERROR_BAD_ARGUMENT;
  const velmsim::Catalogue& catalogue = *newest->catalogue;
  const auto definition = catalogue.definitionByName.find(std::string_view(name));
  if (definition == catalogue.definitionByName.end()) return VELMSIM_ERROR_BAD_ARGUMENT;
  const auto cell = newest->values.find(velmsim::valueKey(catalogue.definitions[definition->second].id, dma));
  if (cell == newest->values.end()) return VELMSIM_ERROR_BAD_ARGUMENT;
  if (value != nullptr) *value = cell->second.bits;
  if (realValue != nullptr) *realValue = cell->second.realValue;
  return 0;
}

VELMSIM_API int32_t velmsim_failCall(const VelmsimFailure* rule) {
  if (rule == nullptr) return VELMSIM_ERROR_BAD_ARGUMENT;
  velmsim::Rule entry;
  entry.rule = *rule;
  // The caller's name is copied into an owned string and the copied pointer is cleared, so the
  // caller's text need not outlive the call.
  entry.rule.name = nullptr;
  if (rule->name != nullptr) entry.name = std::string(rule->name);
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  w.rules.push_back(std::move(entry));
  return 0;
}

VELMSIM_API void velmsim_clearFailures(void) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  w.rules.clear();
}

VELMSIM_API void velmsim_failInit(int32_t error) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  w.initFailure = error;
}

VELMSIM_API int32_t velmsim_setForwardedResult(int32_t function, int64_t result, int32_t lastError) {
  // Accepts only function numbers from VELMSIM_FN_GET_APPLET_ID through
  // VELMSIM_FN_GET_LAST_PIC_NUMBER_BLOCKING_EX.
  if (function < VELMSIM_FN_GET_APPLET_ID || function > VELMSIM_FN_GET_LAST_PIC_NUMBER_BLOCKING_EX) {
    return VELMSIM_ERROR_BAD_ARGUMENT;
  }
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  w.forwarded[function] = velmsim::ForwardedResult{true, result, lastError};
  return 0;
}

VELMSIM_API int32_t velmsim_lastInit(VelmsimCall* record) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  // Returns 0 when no init has been recorded; otherwise it returns 1 and copies the record when
  // given somewhere to put it.
  if (!w.lastInit) return 0;
  if (record != nullptr) *record = w.lastInit->record;
  return 1;
}

VELMSIM_API void velmsim_setWriteHook(VelmsimWriteHook hook, void* context) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  w.hook = hook;
  w.hookContext = context;
}

VELMSIM_API int32_t velmsim_openSdkHandleCount(void) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  return static_cast<int32_t>(w.sdkHandles.size());
}

VELMSIM_API void velmsim_setQuiet(int32_t quiet) {
  // The flag also goes to the catalogue parser, and kept catalogues are dropped on every change.
  velmsim_hapKeepParsed(quiet);
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  w.quiet = quiet != 0;
  w.keptCatalogues.clear();
}

VELMSIM_API void velmsim_reset(void) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  w.reset();
}

// --- velm_hw ------------------------------------------------------------------

VELMSIM_API int32_t velmsimImpl_writeRegister(VelmDeviceHandle* device, uint32_t address, uint64_t value) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  velmsim::LoggedCall call;
  velmsim::Board* board = velmsim::startRegisterCall(w, call, VELMSIM_FN_WRITE_BOARD_REGISTER, device, address);
  call.record.valueKind = VELMSIM_VALUE_UNSIGNED;
  call.record.value = value;
  // Checks run in a fixed order: unknown board, then failure rules, then the store. A rule-failed
  // write leaves memory unchanged, yet it is logged with its status and still counts as a write.
  int32_t status = 0;
  if (board == nullptr) {
    status = VELMSIM_ERROR_BAD_HANDLE;
  } else if (const auto failure = w.failureFor(call.record, call.nameText())) {
    status = *failure;
  } else {
    board->registers[address] = value;
  }
  call.record.result = status;
  w.append(call);
  return status;
}

VELMSIM_API int32_t velmsimImpl_readRegister(VelmDeviceHandle* device, uint32_t address, uint64_t* value) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  velmsim::LoggedCall call;
  velmsim::Board* board = velmsim::startRegisterCall(w, call, VELMSIM_FN_READ_BOARD_REGISTER, device, address);
  // The value and its kind are recorded only on success; a null value pointer is rejected before
  // the failure rules, so it advances no rule counter.
  int32_t status = 0;
  if (board == nullptr) {
    status = VELMSIM_ERROR_BAD_HANDLE;
  } else if (value == nullptr) {
    status = VELMSIM_ERROR_BAD_ARGUMENT;
  } else if (const auto failure = w.failureFor(call.record, call.nameText())) {
    status = *failure;
  } else {
    const auto found = board->registers.find(address);
    *value = found == board->registers.end() ? 0 : found->second;
    call.record.valueKind = VELMSIM_VALUE_UNSIGNED;
    call.record.value = *value;
  }
  call.record.result = status;
  w.append(call);
  return status;
}

}  // extern "C"
