// The SDK stand-in's behaviour: handles opened for an image, a catalogue of
// the image's design parameters and of the SDK's own parameters, values kept
// per (id, DMA index) and read back as written, and the forwarded
// acquisition calls answering what the test set. Every call is logged.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "StandIn.h"
#include "World.h"
#include "velm/parameter_values.h"
#include "velmsim/hap_catalogue.h"

namespace velmsim {
namespace {

// The SDK's own parameters that the applets read or write, with their
// answers until a test writes or presets them. 3080 and 3090 answer the DMA
// index asked for.
struct OwnParameter {
  // The id as applets pass it; 3080 and 3090 are special-cased by ownStartValue.
  int32_t id;
  const char* name;
  // One of the PARAM_TYPE scalar kinds; an untyped call on this parameter uses it as its type.
  int32_t valueKind;
  // The answer to a read before any write or preset.
  uint64_t start;
};
// Loaded into every catalogue ahead of the image's design parameters, so their definitions take
// the first ten indexes.
constexpr OwnParameter kOwnParameters[] = {
    {600, "FG_TIMEOUT", PARAM_TYPE_INT32, 1000000},        {601, "FG_APC_STOP_TIMEOUT", PARAM_TYPE_INT32, 1000000},
    {2050, "FG_CAMSTATUS_EXTENDED", PARAM_TYPE_UINT32, 0}, {3050, "FG_NR_OF_DMAS", PARAM_TYPE_UINT32, 4},
    {3060, "FG_NR_OF_CAMS", PARAM_TYPE_UINT32, 4},         {3070, "FG_NR_OF_PROCESSES", PARAM_TYPE_UINT32, 5},
    {3080, "FG_DMA_PORT", PARAM_TYPE_UINT32, 0},           {3090, "FG_CAM_PORT", PARAM_TYPE_UINT32, 0},
    {5210, "FG_TRANSFER_LEN", PARAM_TYPE_UINT32, 0},       {24092, "FG_DMASTATUS", PARAM_TYPE_UINT32, 0},
};

// Falls back to 0 for an id not in the table; getScalar calls it only after isOwnParameter has
// confirmed the id.
uint64_t ownStartValue(int32_t id, uint32_t dma) {
  // Answering the DMA index means a read for DMA 2 gives 2, with no stored value per index.
  if (id == 3080 || id == 3090) return dma;
  for (const OwnParameter& own : kOwnParameters) {
    if (own.id == id) return own.start;
  }
  return 0;
}

bool isOwnParameter(int32_t id) {
  for (const OwnParameter& own : kOwnParameters) {
    if (own.id == id) return true;
  }
  return false;
}

// Keeps null apart from any string, so a missing unit, filter or symbol stays absent in the copy.
std::optional<std::string> copyOf(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

// Copies what the SDK needs of the image, so the handle does not depend on
// the image staying open.
std::shared_ptr<const Catalogue> loadCatalogue(VelmHapHandle* hap) {
  // Each definition's index is read as definitions.size() before its push_back, so both lookup
  // maps point at the slot that is about to be filled.
  auto handle = std::make_shared<Catalogue>();
  for (const OwnParameter& own : kOwnParameters) {
    handle->definitionByName.emplace(own.name, handle->definitions.size());
    handle->definitionById.emplace(own.id, handle->definitions.size());
    // Own parameters are scalars with element count 0 and get no node, so they stay out of the
    // image's parameter nodes.
    handle->definitions.push_back(Definition{own.id, own.valueKind, own.name, 0});
  }
  // Categories are copied in index order, so parentIndex values keep pointing at the same
  // positions in the copy.
  const uint32_t categoryCount = velmsim_hapCategoryCount(hap);
  handle->categories.reserve(categoryCount);
  for (uint32_t i = 0; i < categoryCount; ++i) {
    const VelmsimCategory* category = velmsim_hapCategory(hap, i);
    handle->categories.push_back(CategoryCopy{category->displayName, copyOf(category->name), category->parentIndex});
  }
  const uint32_t count = velmsim_hapDesignParameterCount(hap);
  handle->nodes.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const VelmsimDesignParameter* parameter = velmsim_hapDesignParameter(hap, i);
    // Indexes continue after the own parameters: with the ten own entries, the first design
    // parameter lands at index 10.
    const std::size_t index = handle->definitions.size();
    handle->definitions.push_back(
        Definition{parameter->id, parameter->valueKind, parameter->name, parameter->elementCount});
    handle->definitionByName.emplace(parameter->name, index);
    handle->definitionById.emplace(parameter->id, index);
    NodeCopy node;
    // A node refers to its definition by index, not by pointer, so later push_backs that
    // reallocate definitions cannot leave it dangling.
    node.definition = index;
    node.displayName = parameter->displayName;
    node.nodeType = parameter->nodeType;
    node.access = parameter->access;
    node.level = parameter->level;
    node.exported = parameter->exported;
    node.unit = copyOf(parameter->unit);
    node.filter = copyOf(parameter->filter);
    node.intMin = parameter->intMin;
    node.intMax = parameter->intMax;
    node.intIncrement = parameter->intIncrement;
    node.realMin = parameter->realMin;
    node.realMax = parameter->realMax;
    node.realIncrement = parameter->realIncrement;
    node.elementCount = parameter->elementCount;
    node.categoryIndex = parameter->categoryIndex;
    // entries is read for exactly entryCount records, so the image must hold that many.
    for (uint32_t e = 0; e < parameter->entryCount; ++e) {
      const VelmsimEnumEntry& entry = parameter->entries[e];
      node.entries.push_back(EntryCopy{copyOf(entry.displayName), entry.value, copyOf(entry.symbol)});
    }
    handle->nodes.push_back(std::move(node));
  }
  // Returned as const, so handles sharing one catalogue cannot change it.
  return handle;
}

// The catalogue of the image; in quiet mode one per image that velmrun keeps.
std::shared_ptr<const Catalogue> catalogueOf(World& w, VelmHapHandle* hap) {
  // Outside quiet mode each handle gets a private copy.
  if (!w.quiet) return loadCatalogue(hap);
  const void* image = velmsim_hapKeptImage(hap);
  // An image with no kept identity cannot be shared, so it also gets a private copy.
  if (image == nullptr) return loadCatalogue(hap);
  // Keyed by the image's address; operator[] inserts an empty pointer on first use and the next
  // line fills it, so later handles on the same image share one catalogue.
  std::shared_ptr<const Catalogue>& kept = w.keptCatalogues[image];
  if (!kept) kept = loadCatalogue(hap);
  return kept;
}

const Definition* definitionOf(const SdkHandle& handle, int32_t id) {
  const Catalogue& catalogue = *handle.catalogue;
  const auto found = catalogue.definitionById.find(id);
  // Null for an id the catalogue does not define; accessParameter turns that into a bad-argument
  // failure.
  return found == catalogue.definitionById.end() ? nullptr : &catalogue.definitions[found->second];
}

// The typed form an untyped call uses: the width of the parameter's own kind.
int32_t typeOfKind(int32_t valueKind) { return valueKind; }

// Every other kind, double and table included, counts as signed when an unwritten value is read.
bool isUnsignedKind(int32_t valueKind) { return valueKind == PARAM_TYPE_UINT32 || valueKind == PARAM_TYPE_UINT64; }

// Integer reading of a stored double: truncated when it fits, else 0.
uint64_t integerOf(const Cell& cell) {
  // Integer cells give back their bits as written.
  if (!cell.real) return cell.bits;
  // NaN, infinity or a value outside the int64 range cannot be converted without undefined
  // behaviour, so it reads as 0.
  if (!std::isfinite(cell.realValue) || cell.realValue >= 9223372036854775808.0 ||
      cell.realValue < -9223372036854775808.0) {
    return 0;
  }
  // Truncates toward zero through int64: 3.9 reads as 3, and -3.9 reads as the two's-complement
  // bits of -3.
  return static_cast<uint64_t>(static_cast<int64_t>(cell.realValue));
}

double realOf(const Cell& cell) {
  if (cell.real) return cell.realValue;
  // The signed flag decides how the 64 bits read: all ones read as -1.0 when signed and about
  // 1.8e19 when unsigned.
  return cell.isSigned ? static_cast<double>(static_cast<int64_t>(cell.bits)) : static_cast<double>(cell.bits);
}

void setScalarLog(LoggedCall& call, int32_t type, const Cell& cell) {
  switch (type) {
    case PARAM_TYPE_INT32:
      call.record.valueKind = VELMSIM_VALUE_SIGNED;
      // Keeps only the low 32 bits and sign-extends them, so bits 0xFFFFFFFF log as -1 and a
      // written 0x100000002 logs as 2.
      call.record.value = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(integerOf(cell))));
      break;
    case PARAM_TYPE_UINT32:
      call.record.valueKind = VELMSIM_VALUE_UNSIGNED;
      // Low 32 bits, zero-extended.
      call.record.value = static_cast<uint32_t>(integerOf(cell));
      break;
    case PARAM_TYPE_INT64:
      call.record.valueKind = VELMSIM_VALUE_SIGNED;
      call.record.value = integerOf(cell);
      break;
    case PARAM_TYPE_UINT64:
      call.record.valueKind = VELMSIM_VALUE_UNSIGNED;
      call.record.value = integerOf(cell);
      break;
    // Double and any other type log as a real value; getScalar later copies its double reads from
    // this field.
    default:
      call.record.valueKind = VELMSIM_VALUE_DOUBLE;
      call.record.realValue = realOf(cell);
      break;
  }
}

// The range test relies on the scalar type codes running contiguously from INT32 to DOUBLE.
bool isScalarType(int32_t type) { return type >= PARAM_TYPE_INT32 && type <= PARAM_TYPE_DOUBLE; }

// 0 marks an element type a table cannot hold; setTable and getTable reject it before touching the
// caller's memory.
std::size_t elementWidth(int32_t elementType) {
  switch (elementType) {
    case PARAM_TYPE_INT32:
    case PARAM_TYPE_UINT32:
      return 4;
    case PARAM_TYPE_INT64:
    case PARAM_TYPE_UINT64:
    case PARAM_TYPE_DOUBLE:
      return 8;
    default:
      return 0;
  }
}

// INT32 sign-extends and UINT32 zero-extends; every 8-byte type, double included, is taken as raw
// bits. memcpy keeps unaligned caller buffers well-defined.
uint64_t readElement(const unsigned char* at, int32_t elementType) {
  if (elementType == PARAM_TYPE_INT32) {
    int32_t v;
    std::memcpy(&v, at, 4);
    return static_cast<uint64_t>(static_cast<int64_t>(v));
  }
  if (elementType == PARAM_TYPE_UINT32) {
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
  }
  uint64_t v;
  std::memcpy(&v, at, 8);
  return v;
}

// Only the width matters: a 4-byte type keeps the low 32 bits, so reading back right after shows
// what the caller actually received.
void writeElement(unsigned char* at, int32_t elementType, uint64_t value) {
  if (elementWidth(elementType) == 4) {
    const auto v = static_cast<uint32_t>(value);
    std::memcpy(at, &v, 4);
  } else {
    std::memcpy(at, &value, 8);
  }
}

// Creates the table on first write and resets it to elementCount zeros whenever its size differs,
// so an index checked against elementCount is in range.
std::vector<uint64_t>& tableOf(SdkHandle& handle, const Definition& definition, uint32_t dma) {
  auto& table = handle.tables[valueKey(definition.id, dma)];
  if (table.size() != definition.elementCount) table.assign(definition.elementCount, 0);
  return table;
}

// A table as a read sees it: what was written, or null for all zeros. A read
// stores nothing, so reading a table never written leaves the handle as it was.
const std::vector<uint64_t>* storedTable(const SdkHandle& handle, const Definition& definition, uint32_t dma) {
  // A table whose size differs from the definition counts as never written, matching the reset
  // tableOf would apply.
  const auto found = handle.tables.find(valueKey(definition.id, dma));
  return found == handle.tables.end() || found->second.size() != definition.elementCount ? nullptr : &found->second;
}

uint64_t elementOf(const std::vector<uint64_t>* table, uint32_t index) {
  return table != nullptr ? (*table)[index] : 0;
}

// Adds in 64 bits so the sum cannot wrap: start 0xFFFFFFFF with count 2 gives 0x100000001, not 1,
// and is rejected.
bool rangeFits(uint32_t start, uint32_t count, uint32_t size) { return static_cast<uint64_t>(start) + count <= size; }

int32_t setTable(SdkHandle& handle, const Definition& definition, uint32_t dma, const void* value, LoggedCall& call) {
  TableParameterValue table;
  std::memcpy(&table, value, sizeof table);
  // The request is logged before it is validated, so a rejected call still shows its element type,
  // start and count.
  call.record.valueKind = VELMSIM_VALUE_TABLE;
  call.record.elementType = table.elementType;
  call.record.tableStart = table.startIndex;
  call.record.tableCount = table.count;
  // A zero count may pass a null pointer; the table is still created or reset, but no element
  // changes.
  if (table.count > 0 && table.values == nullptr) return VELMSIM_ERROR_BAD_ARGUMENT;
  const auto* bytes = static_cast<const unsigned char*>(table.values);
  if (table.elementType == PARAM_TYPE_TABLE_ENTRY) {
    // Each record names its own index; all are checked before any is stored.
    // No more records than the table has entries are read from the caller.
    if (table.count > definition.elementCount) return VELMSIM_ERROR_BAD_ARGUMENT;
    for (uint32_t i = 0; i < table.count; ++i) {
      TableParameterEntry entry;
      // Records are read from the caller's array at a stride of one record size.
      std::memcpy(&entry, bytes + i * sizeof entry, sizeof entry);
      call.tableValues.push_back(entry.value);
      call.tableIndexes.push_back(entry.index);
      // A bad index stops the loop after that record was logged, so the log shows records up to
      // and including the bad one, and nothing is stored.
      if (entry.index >= definition.elementCount) return VELMSIM_ERROR_BAD_ARGUMENT;
    }
    auto& stored = tableOf(handle, definition, dma);
    // Records are stored in order, so when two name the same index the later one wins.
    for (uint32_t i = 0; i < table.count; ++i) stored[call.tableIndexes[i]] = call.tableValues[i];
    return 0;
  }
  const std::size_t width = elementWidth(table.elementType);
  if (width == 0 || !rangeFits(table.startIndex, table.count, definition.elementCount)) {
    return VELMSIM_ERROR_BAD_ARGUMENT;
  }
  for (uint32_t i = 0; i < table.count; ++i)
    call.tableValues.push_back(readElement(bytes + i * width, table.elementType));
  auto& stored = tableOf(handle, definition, dma);
  // Overwrites only startIndex to startIndex + count - 1; every other element keeps its value.
  std::copy(call.tableValues.begin(), call.tableValues.end(), stored.begin() + table.startIndex);
  return 0;
}

int32_t getTable(SdkHandle& handle, const Definition& definition, uint32_t dma, void* value, LoggedCall& call) {
  TableParameterValue table;
  std::memcpy(&table, value, sizeof table);
  call.record.valueKind = VELMSIM_VALUE_TABLE;
  call.record.elementType = table.elementType;
  call.record.tableStart = table.startIndex;
  call.record.tableCount = table.count;
  if (table.count > 0 && table.values == nullptr) return VELMSIM_ERROR_BAD_ARGUMENT;
  auto* bytes = static_cast<unsigned char*>(table.values);
  // Looked up once; null means every element reads as 0, and the read never creates a table.
  const std::vector<uint64_t>* stored = storedTable(handle, definition, dma);
  if (table.elementType == PARAM_TYPE_TABLE_ENTRY) {
    // Every index is checked before any record is written back, so a rejected call leaves the
    // caller's buffer unchanged.
    if (table.count > definition.elementCount) return VELMSIM_ERROR_BAD_ARGUMENT;
    for (uint32_t i = 0; i < table.count; ++i) {
      TableParameterEntry entry;
      std::memcpy(&entry, bytes + i * sizeof entry, sizeof entry);
      if (entry.index >= definition.elementCount) return VELMSIM_ERROR_BAD_ARGUMENT;
    }
    for (uint32_t i = 0; i < table.count; ++i) {
      TableParameterEntry entry;
      std::memcpy(&entry, bytes + i * sizeof entry, sizeof entry);
      // Only the record's value changes and its index goes back as given; the value is cut to 32
      // bits, so a stored 0x100000007 reads as 7.
      entry.value = static_cast<uint32_t>(elementOf(stored, entry.index));
      std::memcpy(bytes + i * sizeof entry, &entry, sizeof entry);
      call.tableValues.push_back(entry.value);
      call.tableIndexes.push_back(entry.index);
    }
    return 0;
  }
  const std::size_t width = elementWidth(table.elementType);
  if (width == 0 || !rangeFits(table.startIndex, table.count, definition.elementCount)) {
    return VELMSIM_ERROR_BAD_ARGUMENT;
  }
  for (uint32_t i = 0; i < table.count; ++i) {
    const uint64_t element = elementOf(stored, table.startIndex + i);
    // Written, then read back, so the log holds what the caller received after narrowing to the
    // element width.
    writeElement(bytes + i * width, table.elementType, element);
    call.tableValues.push_back(readElement(bytes + i * width, table.elementType));
  }
  return 0;
}

int32_t setEntry(SdkHandle& handle, const Definition& definition, uint32_t dma, const void* value, LoggedCall& call) {
  TableParameterEntry entry;
  std::memcpy(&entry, value, sizeof entry);
  call.record.valueKind = VELMSIM_VALUE_TABLE_ENTRY;
  // The value is logged before the index check, so a rejected entry still shows what was offered.
  call.record.value = entry.value;
  call.record.entryIndex = entry.index;
  if (entry.index >= definition.elementCount) return VELMSIM_ERROR_BAD_ARGUMENT;
  tableOf(handle, definition, dma)[entry.index] = entry.value;
  return 0;
}

int32_t getEntry(SdkHandle& handle, const Definition& definition, uint32_t dma, void* value, LoggedCall& call) {
  TableParameterEntry entry;
  std::memcpy(&entry, value, sizeof entry);
  call.record.valueKind = VELMSIM_VALUE_TABLE_ENTRY;
  call.record.entryIndex = entry.index;
  if (entry.index >= definition.elementCount) return VELMSIM_ERROR_BAD_ARGUMENT;
  // An in-range index on a table never written reads 0 without creating the table.
  entry.value = static_cast<uint32_t>(elementOf(storedTable(handle, definition, dma), entry.index));
  std::memcpy(value, &entry, sizeof entry);
  call.record.value = entry.value;
  return 0;
}

int32_t setScalar(SdkHandle& handle, const Definition& definition, uint32_t dma, const void* value, int32_t type,
                  LoggedCall& call) {
  Cell cell;
  switch (type) {
    case PARAM_TYPE_INT32: {
      int32_t v;
      std::memcpy(&v, value, sizeof v);
      // Sign-extended into the 64-bit bits and flagged signed, so a later INT64 read of a written
      // -5 gives -5.
      cell.bits = static_cast<uint64_t>(static_cast<int64_t>(v));
      cell.isSigned = true;
      break;
    }
    case PARAM_TYPE_UINT32: {
      uint32_t v;
      std::memcpy(&v, value, sizeof v);
      cell.bits = v;
      break;
    }
    case PARAM_TYPE_INT64:
    case PARAM_TYPE_UINT64:
      std::memcpy(&cell.bits, value, sizeof cell.bits);
      // Both 64-bit types store raw bits; only the signed flag differs.
      cell.isSigned = type == PARAM_TYPE_INT64;
      break;
    default:
      cell.real = true;
      // Any other type is taken as a double, and its bit pattern is also kept in bits.
      std::memcpy(&cell.realValue, value, sizeof cell.realValue);
      std::memcpy(&cell.bits, &cell.realValue, sizeof cell.bits);
      break;
  }
  setScalarLog(call, type, cell);
  // Replaces the whole cell for this id and DMA index, flags included, so the latest write decides
  // how later reads convert.
  handle.values[valueKey(definition.id, dma)] = cell;
  return 0;
}

int32_t getScalar(World& w, SdkHandle& handle, const Definition& definition, uint32_t dma, void* value, int32_t type,
                  LoggedCall& call) {
  // Values nobody wrote read as their kind says: signed kinds as signed.
  Cell cell;
  // Set first so a preset or an own start value reads with the parameter's sign; a stored cell
  // below brings the flags of its own write instead.
  cell.isSigned = !isUnsignedKind(definition.valueKind);
  // Precedence: a test's preset, taken as raw integer bits, beats a value written on this handle,
  // which beats an own parameter's start value.
  if (const auto preset = w.presetFor(definition.id, definition.name, dma)) {
    cell.bits = *preset;
  } else if (const auto found = handle.values.find(valueKey(definition.id, dma)); found != handle.values.end()) {
    cell = found->second;
  } else if (isOwnParameter(definition.id)) {
    cell.bits = ownStartValue(definition.id, dma);
  }
  // The value handed back is built from the logged form, so what the caller receives and what the
  // log shows cannot differ.
  setScalarLog(call, type, cell);
  switch (type) {
    case PARAM_TYPE_INT32:
    case PARAM_TYPE_UINT32: {
      // Both 32-bit types copy the low 32 bits; setScalarLog has already applied the sign
      // handling.
      const auto v = static_cast<uint32_t>(call.record.value);
      std::memcpy(value, &v, sizeof v);
      break;
    }
    case PARAM_TYPE_INT64:
    case PARAM_TYPE_UINT64:
      std::memcpy(value, &call.record.value, sizeof call.record.value);
      break;
    default:
      std::memcpy(value, &call.record.realValue, sizeof call.record.realValue);
      break;
  }
  return 0;
}

// Set or get of one parameter value, once the handle, definition and value
// pointer are known good.
int32_t accessValue(World& w, SdkHandle& handle, const Definition& definition, uint32_t dma, void* value, int32_t type,
                    bool writing, LoggedCall& call) {
  // A table definition accepts only the table and table-entry types, and any other definition only
  // scalar types; every other pairing, such as an INT32 read of a table, is a bad argument.
  const bool tableKind = definition.valueKind == PARAM_TYPE_TABLE;
  if (type == PARAM_TYPE_TABLE && tableKind) {
    return writing ? setTable(handle, definition, dma, value, call) : getTable(handle, definition, dma, value, call);
  }
  if (type == PARAM_TYPE_TABLE_ENTRY && tableKind) {
    return writing ? setEntry(handle, definition, dma, value, call) : getEntry(handle, definition, dma, value, call);
  }
  if (isScalarType(type) && !tableKind) {
    return writing ? setScalar(handle, definition, dma, value, type, call)
                   : getScalar(w, handle, definition, dma, value, type, call);
  }
  return VELMSIM_ERROR_BAD_ARGUMENT;
}

// A write from inside the hook does not run the hook again.
thread_local bool insideWriteHook = false;

// Sets both the handle's error and the process-wide one; lastErrorNumber reads the handle's error
// for a handle and the process-wide one for null.
void failWith(World& w, SdkHandle* handle, int32_t status) {
  if (handle != nullptr) handle->lastError = status;
  w.processLastError = status;
}

// The handle a call acts on, once the call is logged against its board and
// no failure a test asked for matches it. Otherwise null, with the failure
// (an unknown handle or the status asked for) made the last error and given
// in status.
SdkHandle* acceptedHandle(World& w, VelmSdkHandle* sdk, LoggedCall& call, int32_t& status) {
  status = 0;
  SdkHandle* handle = w.sdk(sdk);
  if (handle == nullptr) {
    status = VELMSIM_ERROR_BAD_HANDLE;
    failWith(w, nullptr, status);
    return nullptr;
  }
  // The device is logged before failureFor runs, so a failure a test keyed to a board can match
  // this call.
  call.record.device = handle->device;
  if (const auto failure = w.failureFor(call.record, call.nameText())) {
    status = *failure;
    failWith(w, handle, status);
    return nullptr;
  }
  return handle;
}

// A set or get of one parameter value, logged in call: the checks before the
// value (the handle, the id's definition, which gives an untyped call the type
// of the parameter's own kind, a failure a test asked for, a value pointer),
// the access, and a failure made the last error.
int32_t accessParameter(World& w, LoggedCall& call, int32_t function, VelmSdkHandle* sdk, int32_t id, void* value,
                        uint32_t dma, int32_t type, bool writing) {
  // The record is filled before any check, so even a call rejected for a bad handle is logged with
  // everything it asked for.
  call.record.function = function;
  call.record.type = type;
  call.record.sdk = sdk;
  call.record.id = id;
  call.record.dma = dma;
  SdkHandle* handle = w.sdk(sdk);
  const Definition* definition = handle == nullptr ? nullptr : definitionOf(*handle, id);
  if (handle != nullptr) call.record.device = handle->device;
  // Only the untyped functions take the type of the parameter's kind; a typed
  // call keeps whatever type its caller named, -1 included.
  const bool untyped = function == VELMSIM_FN_SET_PARAMETER || function == VELMSIM_FN_GET_PARAMETER;
  if (definition != nullptr) {
    // The name is attached before failureFor runs, so a failure a test keyed to a parameter name
    // can match.
    w.name(call, definition->name.c_str());
    if (untyped) call.record.type = typeOfKind(definition->valueKind);
  }
  int32_t status = 0;
  // Check order: unknown handle, then a requested failure, then an unknown id or null value
  // pointer; the first that applies decides the status.
  if (handle == nullptr) {
    status = VELMSIM_ERROR_BAD_HANDLE;
  } else if (const auto failure = w.failureFor(call.record, call.nameText())) {
    status = *failure;
  } else if (definition == nullptr || value == nullptr) {
    status = VELMSIM_ERROR_BAD_ARGUMENT;
  } else {
    status = accessValue(w, *handle, *definition, dma, value, call.record.type, writing, call);
  }
  // The failure goes on the handle when there is one, and always on the process-wide error.
  if (status != 0) failWith(w, handle, status);
  call.record.result = status;
  return status;
}

}  // namespace
}  // namespace velmsim

using velmsim::world;

extern "C" {

VELMSIM_API VelmSdkHandle* velmsimImpl_initHandle(int32_t function, const char* hapFileName, VelmDeviceHandle* device,
                                                  VelmHapHandle* hap, uint32_t flags) {
  velmsim::World& w = world();
  // The world mutex is held for the whole call, so calls from several threads reach the log one at
  // a time.
  std::lock_guard lock(w.mutex);
  velmsim::LoggedCall call;
  call.record.function = function;
  call.record.type = -1;
  call.record.device = device;
  call.record.hap = hap;
  call.record.flags = flags;
  if (hapFileName != nullptr) call.name = hapFileName;
  int32_t status = 0;
  velmsim::Board* board = w.board(device);
  // A blanket init failure a test set comes before a per-call failure, then an unknown board, then
  // an image that is not open.
  if (w.initFailure != 0) {
    status = w.initFailure;
  } else if (const auto failure = w.failureFor(call.record, call.name)) {
    status = *failure;
  } else if (board == nullptr) {
    status = VELMSIM_ERROR_BAD_HANDLE;
  } else if (velmsim_hapIsOpen(hap) == 0) {
    status = VELMSIM_ERROR_NO_IMAGE;
  }
  VelmSdkHandle* result = nullptr;
  if (status != 0) {
    // A failed init has no handle to hold the error, so only the process-wide error is set.
    w.processLastError = status;
  } else {
    auto state = std::make_unique<velmsim::SdkHandle>();
    state->device = device;
    state->serial = w.nextSdkSerial++;
    // The catalogue is taken now, so later changes to the image do not reach this handle.
    state->catalogue = velmsim::catalogueOf(w, hap);
    // Handles are addresses counted up from nextSdk in steps of 0x10, and here serve only as keys
    // into sdkHandles, so each open gets a distinct value.
    result = reinterpret_cast<VelmSdkHandle*>(w.nextSdk);
    w.nextSdk += 0x10;
    w.sdkHandles.emplace(result, std::move(state));
    // The board remembers the image of its latest successful init.
    board->hap = hap;
  }
  call.record.sdk = result;
  // The pointer result is logged as 1 for a handle and 0 for failure.
  call.record.result = result != nullptr ? 1 : 0;
  // Kept apart from the log so the latest init, failed or not, can be inspected on its own.
  w.lastInit = call;
  w.append(call);
  return result;
}

VELMSIM_API int32_t velmsimImpl_lastErrorNumber(VelmSdkHandle* sdk) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  velmsim::LoggedCall call;
  call.record.function = VELMSIM_FN_GET_LAST_ERROR_NUMBER;
  call.record.type = -1;
  call.record.sdk = sdk;
  // A null handle reads the process-wide error; an unknown non-null handle reads as a bad handle,
  // and no stored error changes.
  int32_t result = w.processLastError;
  if (sdk != nullptr) {
    velmsim::SdkHandle* handle = w.sdk(sdk);
    result = handle == nullptr ? VELMSIM_ERROR_BAD_HANDLE : handle->lastError;
    if (handle != nullptr) call.record.device = handle->device;
  }
  call.record.result = result;
  w.append(call);
  return result;
}

VELMSIM_API int32_t velmsimImpl_freeGrabber(VelmSdkHandle* sdk) {
  // Declared before the lock, so the released state is destroyed after the lock_guard has let go
  // of the mutex.
  std::unique_ptr<velmsim::SdkHandle> released;
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  velmsim::LoggedCall call;
  call.record.function = VELMSIM_FN_FREE_GRABBER;
  call.record.type = -1;
  call.record.sdk = sdk;
  int32_t status = 0;
  const auto found = w.sdkHandles.find(sdk);
  if (found == w.sdkHandles.end()) {
    status = VELMSIM_ERROR_BAD_HANDLE;
    w.processLastError = status;
  } else {
    call.record.device = found->second->device;
    // A requested failure sets the returned status and the process-wide error; the removal below
    // happens in either case.
    if (const auto failure = w.failureFor(call.record, call.name)) {
      status = *failure;
      w.processLastError = status;
    }
    released = std::move(found->second);
    w.sdkHandles.erase(found);
  }
  call.record.result = status;
  w.append(call);
  return status;
}

VELMSIM_API int64_t velmsimImpl_forward(int32_t function, VelmSdkHandle* sdk, const int64_t arguments[4],
                                        const void* pointerArgument) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  velmsim::LoggedCall call;
  call.record.function = function;
  call.record.type = -1;
  call.record.sdk = sdk;
  // Copied into the record so the log does not depend on the caller's array.
  for (int i = 0; i < 4; ++i) call.record.arguments[i] = arguments[i];
  call.record.pointerArgument = pointerArgument;
  int32_t status = 0;
  int64_t result = 0;
  if (velmsim::SdkHandle* handle = velmsim::acceptedHandle(w, sdk, call, status)) {
    // A test configures, per function code, the result and the handle's last error; for an
    // unconfigured function the result stays 0 and the last error is left as it was.
    if (const auto configured = w.forwarded.find(function); configured != w.forwarded.end()) {
      result = configured->second.result;
      handle->lastError = configured->second.lastError;
    }
  } else {
    // A rejected call returns its status as the result, for example the bad-handle code for an
    // unknown handle.
    result = status;
  }
  call.record.result = result;
  w.append(call);
  return result;
}

VELMSIM_API int32_t velmsimImpl_setParameter(int32_t function, VelmSdkHandle* sdk, int32_t id, const void* value,
                                             uint32_t dma, int32_t type) {
  velmsim::World& w = world();
  // A unique_lock, because it is released before the hook runs.
  std::unique_lock lock(w.mutex);
  velmsim::LoggedCall call;
  const int32_t status =
      velmsim::accessParameter(w, call, function, sdk, id, const_cast<void*>(value), dma, type, true);
  call.seal();
  w.append(call);
  // The hook and its context are read under the lock; the hook runs only after a successful write
  // and never for a write the hook itself makes on this thread.
  const VelmsimWriteHook hook = status == 0 && !velmsim::insideWriteHook ? w.hook : nullptr;
  void* const context = w.hookContext;
  // Unlocked before the hook, so the hook can call back into the SDK without deadlocking on the
  // mutex.
  lock.unlock();
  if (hook != nullptr) {
    velmsim::insideWriteHook = true;
    // The hook receives this call's record, which lives in call until the function returns.
    hook(&call.record, context);
    velmsim::insideWriteHook = false;
  }
  return status;
}

VELMSIM_API int32_t velmsimImpl_getParameter(int32_t function, VelmSdkHandle* sdk, int32_t id, void* value,
                                             uint32_t dma, int32_t type) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  velmsim::LoggedCall call;
  const int32_t status = velmsim::accessParameter(w, call, function, sdk, id, value, dma, type, false);
  w.append(call);
  return status;
}

VELMSIM_API int32_t velmsimImpl_parameterIdByName(VelmSdkHandle* sdk, const char* name) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  velmsim::LoggedCall call;
  call.record.function = VELMSIM_FN_GET_PARAMETER_ID_BY_NAME;
  call.record.type = -1;
  call.record.sdk = sdk;
  w.name(call, name);
  // 0 answers a rejected handle, a null name or a name not in the catalogue, and is both returned
  // and logged as the id.
  int32_t id = 0;
  int32_t status = 0;
  // The name is attached before acceptedHandle runs, so a failure keyed to the name can match.
  velmsim::SdkHandle* handle = velmsim::acceptedHandle(w, sdk, call, status);
  if (handle != nullptr && name != nullptr) {
    const velmsim::Catalogue& catalogue = *handle->catalogue;
    const auto found = catalogue.definitionByName.find(std::string_view(name));
    if (found != catalogue.definitionByName.end()) id = catalogue.definitions[found->second].id;
  }
  call.record.id = id;
  call.record.result = id;
  w.append(call);
  return id;
}

VELMSIM_API struct ParameterNode* velmsimImpl_parameterInfo(VelmSdkHandle* sdk, int32_t port) {
  velmsim::World& w = world();
  std::lock_guard lock(w.mutex);
  velmsim::LoggedCall call;
  call.record.function = VELMSIM_FN_GET_PARAMETER_INFO;
  call.record.type = -1;
  call.record.sdk = sdk;
  // The port is logged in the first argument slot.
  call.record.arguments[0] = port;
  ParameterNode* root = nullptr;
  int32_t status = 0;
  if (velmsim::SdkHandle* handle = velmsim::acceptedHandle(w, sdk, call, status)) {
    root = velmsim::sdkTreeRoot(*handle, port);
  }
  // The tree pointer is logged as 1 when a root was found and 0 otherwise.
  call.record.result = root != nullptr ? 1 : 0;
  w.append(call);
  return root;
}

}  // extern "C"
