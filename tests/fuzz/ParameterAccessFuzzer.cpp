// Set and get through the exports of a started Ostrel (or the applet
// VELM_FUZZ_APPLET names), with direct register
// access on, as a sequence of requests taken from the input: any id, DMA
// index, type and value bytes, the table forms included. Every value handed
// over has the shape the interface documents for that id and type (a text
// where a text is read, exactly `count` elements behind a table), so that
// whatever the sanitizers report is the library's own fault. Every status is
// 0 or a system code and is also the last error; a refused set leaves what a
// get of the same parameter gives as it was, and one refused before it
// reached the board leaves everything a host can read as it was: every
// parameter of every port, every LUT entry, every node's limits and access.
// Between them come the other requests a host makes with its own values: the
// GenICam description into a buffer of any length, names and ids by index or
// text, events by name or mask, and saving the configuration and loading it
// back, which gives back what the object held. In the fault mode the nth
// call into the stand-ins (n from the input) fails during a set, a save or a
// load. One object serves every input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/LutFile.h"
#include "tests/applet/AppletHarness.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/OstrelFuzzSupport.h"
#include "tests/support/WholeFile.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

using velm::fuzz::fail;
using velm::fuzz::InputReader;
using velm::fuzz::require;

namespace {

constexpr std::int32_t FG_HAP_FILE = 24108;
constexpr std::int32_t FG_LUT_CUSTOM_FILE = 300000;
constexpr std::int32_t FG_LUT_SAVE_FILE = 110021;
constexpr std::int32_t FG_LUT_VALUE = 300001;
constexpr std::int32_t FG_APPLET_VERSION = 24020;
// Elements behind one table value at most: as many as the largest table
// of the applet or its image holds (a count within a table is read whole),
// at least 1024. A larger count is sent with no more elements than this,
// which a correct library refuses before it reads them.
std::uint32_t maxTableElements = 1024;
// The buffer the LUT file names are documented with.
constexpr std::size_t lutFileNameBufferSize = 1024;

std::unique_ptr<velm::fuzz::ReusedOstrel> ostrel;
std::vector<std::int32_t> candidateIds;
// The earlier framework revision reaches a design parameter through
// velmsdk5's untyped calls, which read the caller's buffer as the
// parameter's own type: a request there comes in that type, since any
// other buffer is the caller's fault, not the applet's.
bool untypedDesignCalls = false;
// A design parameter or a register written by its id, past the applet: the
// board then runs what the applet's values do not say (a generator width read
// back from the board is saved, the applet's own value is what a refused load
// keeps), so a saved state need not load back as it was read, and a failed
// set puts back what the applet last wrote, not what was written past it.
bool writtenPastTheApplet = false;
std::map<std::int32_t, std::int32_t> designKinds;
std::vector<std::string> parameterNames;
std::vector<std::string> lutFileNames;
// The bytes of the LUT file an input may load, written once.
std::string loadableLut;
// A save or load costs as much as a few hundred other requests: the first
// one of each input is carried out, the later ones only take their bytes.
constexpr int configurationsPerInput = 1;
int configurationsLeft = 0;

enum class Shape { scalar, text, table, entry };

Shape shapeOf(std::int32_t id, std::int32_t type) {
  if (id > PARAM_ID_DKELA_BASE || id == FG_LUT_VALUE) {
    // velmsdk5 and the LUT value read what the type names.
    if (type == PARAM_TYPE_TABLE) return Shape::table;
    if (id == FG_LUT_VALUE || type == PARAM_TYPE_TABLE_ENTRY) return Shape::entry;
    return Shape::scalar;
  }
  if (id == FG_LUT_CUSTOM_FILE || id == FG_LUT_SAVE_FILE || id == FG_HAP_FILE || id == PARAM_ID_DESCRIPTION) {
    return Shape::text;
  }
  return Shape::scalar;
}

// Text results are bounded by the documented buffer of their parameter.
std::size_t textBufferSize(std::int32_t id) {
  switch (id) {
    case FG_HAP_FILE:
      return PARAM_HAP_FILE_BUFFER_SIZE;
    case PARAM_ID_DESCRIPTION:
      return PARAM_DESCRIPTION_BUFFER_SIZE;
    default:
      return lutFileNameBufferSize;
  }
}

std::size_t elementSize(std::int32_t elementType) {
  return elementType == PARAM_TYPE_INT32 || elementType == PARAM_TYPE_UINT32 ? 4 : 8;
}

// One value as a caller hands it over, with what it points to.
struct Value {
  Shape shape = Shape::scalar;
  std::vector<unsigned char> bytes;  // scalar or text
  TableParameterEntry entry{};
  TableParameterValue table{};
  std::vector<unsigned char> elements;

  void* pointer() {
    switch (shape) {
      case Shape::table:
        table.values = elements.data();
        return &table;
      case Shape::entry:
        return &entry;
      default:
        return bytes.data();
    }
  }
  // What a get wrote, for comparing two gets.
  std::string contents() const {
    std::string text(bytes.begin(), bytes.end());
    text.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    text.append(elements.begin(), elements.end());
    return text;
  }
};

struct Request {
  bool set = false;
  std::int32_t id = 0;
  std::uint32_t dma = 0;
  std::int32_t type = 0;
  Value value;
};

std::uint32_t takeCount(InputReader& input, std::uint32_t small) {
  const std::uint8_t choice = input.take<std::uint8_t>();
  return choice < 0xF0 ? input.take<std::uint16_t>() % small : input.take<std::uint32_t>();
}

// A file name for the LUT file parameters: one of a few names inside the
// scratch directory, so that the library never writes elsewhere.
std::string takeLutFileName(InputReader& input) {
  return lutFileNames[input.take<std::uint8_t>() % lutFileNames.size()];
}

Request takeRequest(InputReader& input, bool set) {
  Request request;
  request.set = set;
  const std::uint16_t idChoice = input.take<std::uint16_t>();
  request.id = idChoice < 0xFF00 ? candidateIds[idChoice % candidateIds.size()] : input.take<std::int32_t>();
  const std::uint8_t dmaChoice = input.take<std::uint8_t>();
  request.dma = dmaChoice < 0xF0 ? dmaChoice % 5u : input.take<std::uint32_t>();
  static constexpr std::int32_t types[] = {
      PARAM_TYPE_INT32,  PARAM_TYPE_UINT32, PARAM_TYPE_INT64,       PARAM_TYPE_UINT64,
      PARAM_TYPE_DOUBLE, PARAM_TYPE_TABLE,  PARAM_TYPE_TABLE_ENTRY, 0};
  const std::uint8_t typeChoice = input.take<std::uint8_t>() % (std::size(types) + 1);
  request.type = typeChoice < std::size(types) ? types[typeChoice] : input.take<std::int32_t>();
  if (untypedDesignCalls && designKinds.count(request.id) == 1) {
    request.type = designKinds.at(request.id);
  }

  Value& value = request.value;
  value.shape = shapeOf(request.id, request.type);
  switch (value.shape) {
    case Shape::scalar: {
      const std::string raw = input.takeBytes(8);
      value.bytes.assign(8, 0);
      std::copy(raw.begin(), raw.end(), value.bytes.begin());
      break;
    }
    case Shape::entry:
      value.entry.value =
          input.take<std::uint8_t>() < 0xF0 ? input.take<std::uint16_t>() % 300 : input.take<std::uint32_t>();
      value.entry.index = takeCount(input, 300);
      break;
    case Shape::table: {
      static constexpr std::int32_t elementTypes[] = {PARAM_TYPE_INT32,  PARAM_TYPE_UINT32, PARAM_TYPE_INT64,
                                                      PARAM_TYPE_UINT64, PARAM_TYPE_DOUBLE, PARAM_TYPE_TABLE_ENTRY};
      const std::uint8_t elementChoice = input.take<std::uint8_t>() % (std::size(elementTypes) + 1);
      value.table.elementType =
          elementChoice < std::size(elementTypes) ? elementTypes[elementChoice] : input.take<std::int32_t>();
      value.table.startIndex = takeCount(input, 300);
      value.table.count = takeCount(input, 300);
      const std::size_t size =
          std::size_t{std::min(value.table.count, maxTableElements)} * elementSize(value.table.elementType);
      const std::string raw = input.takeBytes(size);
      value.elements.assign(size, 0);
      std::copy(raw.begin(), raw.end(), value.elements.begin());
      break;
    }
    case Shape::text: {
      const std::size_t size = textBufferSize(request.id);
      value.bytes.assign(size, 0);
      std::string text;
      if (request.id == PARAM_ID_DESCRIPTION) {
        // A name, or raw bytes that may fill the whole buffer without an end.
        const std::uint8_t choice = input.take<std::uint8_t>();
        text = choice < 0xE0 ? parameterNames[choice % parameterNames.size()] : input.takeBytes(size);
      } else if (request.set) {
        text = takeLutFileName(input);
      }
      std::copy_n(text.begin(), std::min(text.size(), size), value.bytes.begin());
      if (request.set) {
        value.bytes.back() = 0;  // a text to set always ends inside its buffer
      }
      break;
    }
  }
  return request;
}

// A get of the request's parameter in the request's form, into fresh buffers.
Value getOf(const Request& request) {
  Value value;
  value.shape = request.value.shape;
  value.bytes.assign(request.value.bytes.size(), 0);
  if (request.id == PARAM_ID_DESCRIPTION) {
    value.bytes = request.value.bytes;  // the name asked about
  }
  value.entry.index = request.value.entry.index;
  value.table = request.value.table;
  value.elements.assign(request.value.elements.size(), 0);
  return value;
}

std::string describe(const Request& request) {
  return std::string(request.set ? "set" : "get") + " id " + std::to_string(request.id) + " dma " +
         std::to_string(request.dma) + " type " + std::to_string(request.type);
}

std::int32_t perform(velm::test::AppletSession& session, const Request& request, Value& value, bool set,
                     bool faults = false) {
  const std::int32_t status = set ? session.exports().setParameterWithType(session.handle(), request.id,
                                                                           value.pointer(), request.dma, request.type)
                                  : session.exports().getParameterWithType(session.handle(), request.id,
                                                                           value.pointer(), request.dma, request.type);
  if (!velm::fuzz::isKnownStatus(status, faults)) fail(describe(request) + ": status " + std::to_string(status));
  if (session.lastError() != status) fail(describe(request) + ": the last error differs from the status");
  return status;
}

// A gray table of 256 falling entries.
void writeLoadableLut(const std::string& path) {
  velm::LutData record;
  record.id = 3;
  record.nrOfElements = 256;
  for (std::int32_t i = 0; i < 256; ++i) {
    record.values.push_back(255 - i);
  }
  velm::LutFile file;
  require(velm::writeLut(file, path, record) == 0 && file.close(), "cannot write " + path);
}

// The description of a port into a buffer of exactly the length named: the
// size query, then a buffer of that size or one byte less, or of some other
// length.
void describePort(velm::test::AppletSession& session, InputReader& input) {
  const std::uint8_t portChoice = input.take<std::uint8_t>();
  const std::int32_t port = portChoice < 0xF0 ? portChoice % 6 - 1 : input.take<std::int32_t>();
  const std::string what = "description of port " + std::to_string(port);
  const auto request = [&](char* buffer, std::uint64_t& length) {
    const std::int32_t status = session.exports().getParameterInfoXML(session.handle(), port, buffer, &length);
    if (!velm::fuzz::isSystemStatus(status)) fail(what + ": status " + std::to_string(status));
    if (session.lastError() != status) fail(what + ": the last error differs from the status");
    return status;
  };
  std::uint64_t needed = 0;
  if (request(nullptr, needed) != FGE_OK) {
    return;
  }
  if (needed <= 1) fail(what + ": an empty document");
  std::uint64_t length = 0;
  switch (input.take<std::uint8_t>() % 4) {
    case 0:
      length = needed;
      break;
    case 1:
      length = needed - 1;
      break;
    case 2:
      length = input.take<std::uint16_t>() % 64;
      break;
    default:
      length = input.take<std::uint32_t>() % (needed + 4096);
      break;
  }
  const std::unique_ptr<char[]> buffer(new char[length]);
  std::uint64_t given = length;
  const std::int32_t status = request(buffer.get(), given);
  if (length >= needed) {
    require(status == FGE_OK && given == needed && buffer[needed - 1] == '\0',
            what + ": a buffer of " + std::to_string(length) + " bytes, " + std::to_string(needed) + " needed");
  } else {
    require(status == FGE_BUFFER_TOO_SMALL && given == length,
            what + ": a buffer of " + std::to_string(length) + " bytes, " + std::to_string(needed) + " needed");
  }
}

// A text of the input, ended inside its buffer.
std::string takeText(InputReader& input) {
  const std::uint8_t choice = input.take<std::uint8_t>();
  if (choice < 0xC0) {
    return parameterNames[choice % parameterNames.size()];
  }
  std::string text = input.takeBytes(input.take<std::uint8_t>());
  return text.substr(0, text.find('\0'));
}

// Names and ids by index or text, events by name or mask; each answer the
// other way round gives back what was asked.
void lookUp(velm::test::AppletSession& session, InputReader& input) {
  const velm::test::AppletExports& exports = session.exports();
  VelmAppletObject** handle = session.handle();
  const auto takeIndex = [&input] {
    const std::uint8_t choice = input.take<std::uint8_t>();
    return choice < 0xF0 ? static_cast<std::int32_t>(input.take<std::uint16_t>() % 512) - 1
                         : input.take<std::int32_t>();
  };
  switch (input.take<std::uint8_t>() % 4) {
    case 0: {
      const std::int32_t index = takeIndex();
      const char* name = exports.getParameterName(handle, index);
      require(session.lastError() == (name != nullptr ? FGE_OK : FGE_BAD_ARGUMENT), "name of an index");
      const std::int32_t id = exports.getParameterId(handle, index);
      if (id < 0 && id != FGE_BAD_ARGUMENT) fail("id of an index: " + std::to_string(id));
      if (name != nullptr && id >= 0) {
        require(exports.getParameterIdByName(handle, name) == id, "the id of a name differs from that of its index");
      }
      break;
    }
    case 1: {
      const std::string text = takeText(input);
      const std::int32_t id = exports.getParameterIdByName(handle, text.c_str());
      if (id < 0 && id != FGE_BAD_ARGUMENT) fail("id of a name: " + std::to_string(id));
      break;
    }
    case 2: {
      const std::string text = takeText(input);
      const std::uint64_t mask = exports.getEventMask(handle, text.c_str());
      if (mask != 0) {
        const char* name = exports.getEventName(handle, mask);
        require(name != nullptr && exports.getEventMask(handle, name) == mask, "the event of a mask");
      }
      break;
    }
    default: {
      const std::uint64_t mask = input.take<std::uint8_t>() < 0xC0
                                     ? std::uint64_t{1} << (input.take<std::uint8_t>() % 64)
                                     : input.take<std::uint64_t>();
      if (const char* name = exports.getEventName(handle, mask)) {
        require(exports.getEventMask(handle, name) == mask, "the mask of an event name");
      }
      break;
    }
  }
}

// Whether the calls since the log was last cleared wrote to the board (the
// stand-ins count them, with or without a log).
bool wroteToBoard() {
  VelmsimTally tally{};
  velmsim_tally(&tally);
  return tally.writes > 0;
}

// What a host can read of the parameters the input touched (the one a
// request names is touched before it is read), of the input's sample of the
// others and of every node, taken when a check needs it and kept until a
// request may have changed it or touches another parameter. Reading it costs
// as much as some tens of requests: the first refusal of each input gets the
// whole check, the later ones the check of their own parameter, and so do
// those that would need a read once an input has spent its reads (a set
// that is taken needs the state read again).
class KnownState {
 public:
  static constexpr int wholeChecksPerInput = 1;
  static constexpr int readsPerInput = 2 * wholeChecksPerInput;

  bool checksLeft() const { return wholeChecks < wholeChecksPerInput && (state || reads < readsPerInput); }
  void touch(std::int32_t id) {
    if (touchedIds.insert(id).second) {
      ostrel->touch(id);
      state.reset();
    }
  }
  const std::string& get() {
    if (!state) {
      state = ostrel->watchedState();
      ++reads;
    }
    return *state;
  }
  void forget() { state.reset(); }
  void countCheck() { ++wholeChecks; }

 private:
  std::optional<std::string> state;
  std::set<std::int32_t> touchedIds;
  int wholeChecks = 0;
  int reads = 0;
};

// A set as the input asks for it: a refusal leaves the parameter as a get
// read it before; one that wrote nothing to the board leaves everything.
void setAndCheck(velm::test::AppletSession& session, InputReader& input, std::uint8_t kind, KnownState& known) {
  Request request = takeRequest(input, (kind & 1) != 0);
  if (!request.set) {
    perform(session, request, request.value, false);
    return;
  }
  known.touch(request.id);
  Value before = getOf(request);
  const std::int32_t beforeStatus = perform(session, request, before, false);
  const bool wholeCheck = known.checksLeft();
  const std::string stateBefore = wholeCheck ? known.get() : std::string();
  velmsim_clearLog();
  if (perform(session, request, request.value, true) == FGE_OK) {
    writtenPastTheApplet = writtenPastTheApplet || request.id >= PARAM_ID_DRA_BASE;
    known.forget();
    return;
  }
  Value after = getOf(request);
  const std::int32_t afterStatus = perform(session, request, after, false);
  require(afterStatus == beforeStatus && after.contents() == before.contents(),
          describe(request) + " was refused but a get of it changed");
  known.forget();
  // What a set that fails part-way leaves is for the fault mode to judge.
  if (wholeCheck && !wroteToBoard()) {
    known.countCheck();
    if (known.get() != stateBefore) {
      fail(describe(request) + " was refused before it reached the board but changed what a host reads: " +
           ostrel->difference(stateBefore));
    }
  }
}

// Whether a failed set of the parameter keeps the steps it took before the
// failure, as trigger mode and state transitions, the queue switch and the
// software trigger (pulses sent stay sent) do.
bool keepsEarlierSteps(std::int32_t id) {
  for (const velm::fuzz::PublishedParameter& parameter : ostrel->published()) {
    if (parameter.id == id) {
      return parameter.name == "FG_AREATRIGGERMODE" || parameter.name == "FG_TRIGGERSTATE" ||
             parameter.name == "FG_TRIGGERQUEUE_MODE" || parameter.name == "FG_SENDSOFTWARETRIGGER";
    }
  }
  return false;
}

// The requests of the fault mode and of saving and loading: the configuration
// saved and loaded back (everything but the tables, which a file does not
// hold, reads as before), and a set, a save or a load whose nth call into the
// stand-ins fails.
void configurationOrFault(velm::test::AppletSession& session, InputReader& input, std::uint8_t kind,
                          KnownState& known) {
  const velm::test::AppletExports& exports = session.exports();
  const std::string saved = velm::fuzz::scratchDirectory() + "/saved.mcf";
  constexpr bool strict = velm::fuzz::checkAfterFaults;
  if (kind / 4 != 1 && configurationsLeft-- <= 0) {
    if (kind / 4 == 2) input.take<std::uint8_t>();
    if (kind / 4 == 3) input.take<std::uint16_t>();
    return;
  }
  // A load may change any value, and so may a save that fails part-way.
  if (kind / 4 != 1) ostrel->touchAll();
  switch (kind / 4) {
    case 0: {
      known.forget();
      const std::string before = velm::fuzz::savedObjectState(session, ostrel->published());
      require(exports.saveConfig(session.handle(), saved.c_str()) == FGE_OK, "the values held cannot be saved");
      require(exports.loadConfig(session.handle(), saved.c_str()) == FGE_OK, "a saved file does not load");
      require(writtenPastTheApplet || velm::fuzz::savedObjectState(session, ostrel->published()) == before,
              "a saved configuration loads back otherwise");
      return;
    }
    case 1: {
      const std::uint32_t nth = input.take<std::uint8_t>() + 1u;
      Request request = takeRequest(input, true);
      known.touch(request.id);
      const std::string stateBefore = strict ? known.get() : "";
      const std::unique_ptr<VelmsimSnapshot, void (*)(VelmsimSnapshot*)> boardBefore(
          strict ? velmsim_takeSnapshot(session.board()) : nullptr, &velmsim_freeSnapshot);
      known.forget();
      velmsim_clearLog();
      velm::fuzz::failNthHardwareCall(nth);
      const std::int32_t status = perform(session, request, request.value, true, true);
      velm::fuzz::clearHardwareFaults();
      if (strict && velm::fuzz::injectedFaultHit() && !keepsEarlierSteps(request.id)) {
        require(status != FGE_OK, describe(request) + " met a failure but reports success");
      }
      writtenPastTheApplet = writtenPastTheApplet || (status == FGE_OK && request.id >= PARAM_ID_DRA_BASE);
      if (strict && velm::fuzz::injectedFaultHit() && !keepsEarlierSteps(request.id) && !writtenPastTheApplet) {
        if (known.get() != stateBefore) {
          fail(describe(request) + " failed but changed what a host reads: " + ostrel->difference(stateBefore));
        }
        // The failed call itself leaves its status as the SDK's last error.
        require(velmsim_snapshotMatches(session.board(), boardBefore.get(), VELMSIM_SNAPSHOT_LAST_ERROR) == 1,
                describe(request) + " failed but left writes on the board");
      }
      return;
    }
    case 2: {
      known.forget();
      const std::string earlier = velm::test::readWholeFileOrEmpty(saved);
      velmsim_clearLog();
      velm::fuzz::failNthHardwareCall(input.take<std::uint8_t>() + 1u);
      const std::int32_t status = exports.saveConfig(session.handle(), saved.c_str());
      velm::fuzz::clearHardwareFaults();
      require(status == FGE_OK || status == FGE_FILE_WRITE_FAILED, "save with a fault gives " + std::to_string(status));
      require(session.lastError() == status, "save with a fault: the last error differs from the status");
      if (strict && velm::fuzz::injectedFaultHit()) {
        require(status == FGE_FILE_WRITE_FAILED && velm::test::readWholeFileOrEmpty(saved) == earlier,
                "a save that met a failure reports success or replaced the earlier file");
      }
      return;
    }
    default: {
      known.forget();
      if (exports.saveConfig(session.handle(), saved.c_str()) != FGE_OK) return;
      velmsim_clearLog();
      velm::fuzz::failNthHardwareCall(input.take<std::uint16_t>() % 1024 + 1u);
      const std::int32_t status = exports.loadConfig(session.handle(), saved.c_str());
      velm::fuzz::clearHardwareFaults();
      require(velm::fuzz::isKnownStatus(status, true), "load with a fault gives " + std::to_string(status));
      require(session.lastError() == status, "load with a fault: the last error differs from the status");
      if (strict && velm::fuzz::injectedFaultHit()) {
        require(status != FGE_OK, "a load that met a failure reports success");
      }
      return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string applet = velm::fuzz::appletLibrary(OSTREL_PATH);
  velm::fuzz::keepLoaded(applet);
  ostrel = std::make_unique<velm::fuzz::ReusedOstrel>(
      applet, 0, std::vector<std::pair<std::string, std::string>>{{"VELM_ENABLE_DRA", "1"}});
  ostrel->checkPutBackIsFresh();
  for (const velm::fuzz::PublishedParameter& parameter : ostrel->published()) {
    candidateIds.push_back(parameter.id);
    parameterNames.push_back(parameter.name);
  }
  candidateIds.push_back(PARAM_ID_DESCRIPTION);
  for (const std::uint32_t address : ostrel->imageIds().registerAddresses) {
    candidateIds.push_back(static_cast<std::int32_t>(address) + PARAM_ID_DRA_BASE);
  }
  const velm::fuzz::ImageIds& image = ostrel->imageIds();
  for (const std::uint32_t count : image.designCounts) maxTableElements = std::max(maxTableElements, count);
  for (const velm::fuzz::PublishedParameter& parameter : ostrel->published()) {
    maxTableElements = std::max(maxTableElements, static_cast<std::uint32_t>(std::max(parameter.tableSize, 0)));
  }
  for (std::size_t i = 0; i < image.designIds.size(); ++i) {
    candidateIds.push_back(image.designIds[i] + PARAM_ID_DKELA_BASE);
    designKinds[image.designIds[i] + PARAM_ID_DKELA_BASE] = image.designKinds[i];
  }
  {
    // The earlier revision's applets give 2 as their version.
    velm::test::AppletSession& session = ostrel->begin();
    std::uint32_t version = 0;
    untypedDesignCalls = session.exports().getParameterWithType(session.handle(), FG_APPLET_VERSION, &version, 0,
                                                                PARAM_TYPE_UINT32) == FGE_OK &&
                         version == 2;
  }
  // Ids no route knows.
  for (const std::int32_t id : {-1, 0, 1, PARAM_ID_DRA_BASE, PARAM_ID_DKELA_BASE, 999999, 1999999, 2147483647}) {
    candidateIds.push_back(id);
  }
  parameterNames.push_back("DRA_CamGenEnable0");
  parameterNames.push_back("");
  const std::string scratch = velm::fuzz::scratchDirectory();
  // A LUT file to load, one that is not there, a folder, the empty name
  // (nothing to load or save) and the longest name the library accepts.
  lutFileNames = {scratch + "/a.lut", scratch + "/missing.lut", scratch, "",
                  scratch + "/" + std::string(lutFileNameBufferSize - scratch.size() - 2, 'n')};
  writeLoadableLut(lutFileNames[0]);
  loadableLut = velm::test::readWholeFileOrEmpty(lutFileNames[0]);
  require(!loadableLut.empty(), "the LUT file to load is empty");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velm::test::AppletSession& session = ostrel->begin();
  writtenPastTheApplet = false;
  const velm::fuzz::InScratchDirectory workingDirectory;
  configurationsLeft = configurationsPerInput;
  velm::fuzz::clearScratchDirectoryExcept({});
  velm::fuzz::writeScratchFile("a.lut", reinterpret_cast<const std::uint8_t*>(loadableLut.data()), loadableLut.size());
  KnownState known;
  InputReader input(data, size);
  while (!input.empty()) {
    // Requests 0 to 5 of each eight are sets (odd) and gets (even); from
    // 0xF0 on they save and load, or inject a fault.
    const std::uint8_t kind = input.take<std::uint8_t>();
    if (kind >= 0xF0) {
      configurationOrFault(session, input, kind & 0x0F, known);
    } else if (kind % 8 == 6) {
      describePort(session, input);
    } else if (kind % 8 == 7) {
      lookUp(session, input);
    } else {
      setAndCheck(session, input, kind, known);
    }
    velmsim_clearLog();
  }
  // Every parameter still reads; the object and the board are put back.
  ostrel->finish();
  return 0;
}
