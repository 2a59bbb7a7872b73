// The cases, each beside its floor, on the Ostrel library through its
// exports against the stand-ins. A case's floor does the work that no applet
// can avoid: the same calls into the board software, or the plain operation
// (a lock and a lookup, a string copy) that the case amounts to.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "bench/Comparisons.h"
#include "bench/StandInReplay.h"
#include "framework/InputFile.h"
#include "tests/applet/AppletHarness.h"
#include "velm/errors.h"
#include "velm/parameter_values.h"

namespace velm::bench {

namespace {

// Std_entry's flag that skips the start-up defaults; the cases start with them.
constexpr std::uint32_t withDefaults = 0;
constexpr std::uint32_t port0 = 0;
// Values of the trigger parameters that let a software trigger send pulses.
constexpr std::uint32_t softwareTriggerMode = 4;
constexpr std::uint32_t triggerActive = 0;
constexpr std::uint32_t queueOn = 1;
constexpr std::uint32_t burstPulses = 2040;
// Two widths the port accepts at any offset the defaults leave.
constexpr std::uint32_t widths[2] = {1024, 1028};
// Light cases clear the stand-ins' log this often, outside the timing.
constexpr std::uint32_t logClearInterval = 1024;

std::string fileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The calls that `calls` makes into the stand-ins, recorded with the log on
// and kept as a replay; the stand-ins are quiet again afterwards, as the
// cases and floors run.
template <typename Calls>
std::unique_ptr<StandInReplay> recordCalls(Calls&& calls, std::string image = {}) {
  velmsim_setQuiet(0);
  velmsim_clearLog();
  calls();
  auto replay = std::make_unique<StandInReplay>(std::move(image));
  velmsim_clearLog();
  velmsim_setQuiet(1);
  return replay;
}

// Ostrel started on a fresh board, with its ids by name.
class Ostrel {
 public:
  explicit Ostrel(std::uint32_t flags = withDefaults) : session(OSTREL_PATH, flags) {}

  bool started() const { return session.object() != nullptr; }
  const test::AppletExports& exports() const { return session.exports(); }
  VelmAppletObject** handle() { return session.handle(); }
  std::int32_t id(const char* name) { return exports().getParameterIdByName(handle(), name); }
  std::int32_t setUInt32(const char* name, std::uint32_t value) {
    return exports().setParameterWithType(handle(), id(name), &value, port0, PARAM_TYPE_UINT32);
  }
  std::int32_t getUInt32(std::int32_t id, std::uint32_t& value, std::uint32_t dma = port0) {
    return exports().getParameterWithType(handle(), id, &value, dma, PARAM_TYPE_UINT32);
  }

 private:
  test::AppletSession session;
};

// The floor of a cached get: an uncontended lock, one lookup in a table of
// the applet's ids, four bytes copied out, the unlock.
class LockedTable {
 public:
  explicit LockedTable(Ostrel& ostrel) {
    const std::int32_t count = ostrel.exports().getNrOfParameter(ostrel.handle());
    for (std::int32_t index = 0; index < count; ++index) {
      values.emplace(ostrel.exports().getParameterId(ostrel.handle(), index), static_cast<std::uint32_t>(index));
    }
  }

  void get(std::int32_t id, void* out) {
    std::lock_guard guard(mutex);
    const auto found = values.find(id);
    if (found != values.end()) {
      std::memcpy(out, &found->second, sizeof found->second);
    }
  }

 private:
  std::mutex mutex;
  std::unordered_map<std::int32_t, std::uint32_t> values;
};

void getWidthApplet(Run& run) {
  Ostrel ostrel;
  std::int32_t id = ostrel.id("FG_WIDTH");
  std::uint32_t value = 0;
  if (ostrel.getUInt32(id, value) != 0 || value == 0) {
    run.fail("get of FG_WIDTH failed");
  }
  run.loop([&] {
    benchmark::DoNotOptimize(id);
    ostrel.exports().getParameterWithType(ostrel.handle(), id, &value, port0, PARAM_TYPE_UINT32);
    benchmark::DoNotOptimize(value);
  });
}

void getWidthFloor(Run& run) {
  Ostrel ostrel;
  LockedTable table(ostrel);
  std::int32_t id = ostrel.id("FG_WIDTH");
  std::uint32_t value = 0;
  run.loop([&] {
    benchmark::DoNotOptimize(id);
    table.get(id, &value);
    benchmark::DoNotOptimize(value);
  });
}

// A get or set the applet refuses, timed against the floor of an accepted
// get: a refusal is answered from what the applet knows, with a code, which
// is also the object's last error.
template <typename Call>
void refusal(Run& run, const char* what, std::int32_t expected, Call call) {
  Ostrel ostrel;
  const std::int32_t widthId = ostrel.id("FG_WIDTH");
  const std::int32_t code = call(ostrel, widthId);
  if (code != expected || ostrel.exports().getLastErrorNumber(ostrel.handle()) != expected) {
    run.fail(std::string(what) + " answered another code");
  }
  run.loop([&] { benchmark::DoNotOptimize(call(ostrel, widthId)); });
}

// A width above every maximum of the port.
constexpr std::uint32_t refusedWidth = 0x7FFFFFF0;
// An id no parameter of the applet has, below the register and SDK ranges.
constexpr std::int32_t unknownId = 999;
// A DMA index past every port.
constexpr std::uint32_t badDma = 64;

void refusedSetApplet(Run& run) {
  refusal(run, "the set of a width out of range", FGE_OUT_OF_RANGE, [](Ostrel& ostrel, std::int32_t widthId) {
    return ostrel.exports().setParameterWithType(ostrel.handle(), widthId, &refusedWidth, port0, PARAM_TYPE_UINT32);
  });
}

void unknownIdApplet(Run& run) {
  refusal(run, "the get of an unknown id", FGE_BAD_ARGUMENT, [](Ostrel& ostrel, std::int32_t) {
    std::uint32_t value = 0;
    return ostrel.getUInt32(unknownId, value);
  });
}

void badDmaApplet(Run& run) {
  refusal(run, "the get at a bad DMA index", FGE_BAD_ARGUMENT, [](Ostrel& ostrel, std::int32_t widthId) {
    std::uint32_t value = 0;
    return ostrel.getUInt32(widthId, value, badDma);
  });
}

void setWidthApplet(Run& run) {
  Ostrel ostrel;
  const std::int32_t id = ostrel.id("FG_WIDTH");
  for (const std::uint32_t width : widths) {
    if (ostrel.exports().setParameterWithType(ostrel.handle(), id, &width, port0, PARAM_TYPE_UINT32) != 0) {
      run.fail("set of FG_WIDTH failed");
    }
  }
  std::uint32_t turn = 0;
  run.loop([&] {
    const std::uint32_t width = widths[++turn & 1u];
    benchmark::DoNotOptimize(
        ostrel.exports().setParameterWithType(ostrel.handle(), id, &width, port0, PARAM_TYPE_UINT32));
  });
}

// The design writes of both widths as the applet made them, each with the
// floor of the frame around it.
void setWidthFloor(Run& run) {
  Ostrel ostrel;
  LockedTable table(ostrel);
  std::int32_t id = ostrel.id("FG_WIDTH");
  std::vector<std::unique_ptr<StandInReplay>> writes;
  for (const std::uint32_t width : widths) {
    writes.push_back(recordCalls(
        [&] { ostrel.exports().setParameterWithType(ostrel.handle(), id, &width, port0, PARAM_TYPE_UINT32); }));
    if (writes.back()->size() != 1) {
      run.fail("a set of FG_WIDTH should make one call into the board software");
    }
  }
  std::uint32_t turn = 0;
  std::uint32_t value = 0;
  run.loop([&] {
    benchmark::DoNotOptimize(id);
    table.get(id, &value);
    benchmark::DoNotOptimize(writes[++turn & 1u]->run());
  });
}

// A get that velmsdk5 answers: the applet reads the port's status words
// there and combines them.
void camStatusApplet(Run& run) {
  Ostrel ostrel;
  const std::int32_t id = ostrel.id("FG_CAMSTATUS_EXTENDED");
  std::uint32_t value = 0;
  if (id <= 0 || ostrel.getUInt32(id, value) != 0) {
    run.fail("no FG_CAMSTATUS_EXTENDED");
  }
  run.loop([&] {
    benchmark::DoNotOptimize(ostrel.getUInt32(id, value));
    benchmark::DoNotOptimize(value);
  });
}

void camStatusFloor(Run& run) {
  Ostrel ostrel;
  const std::int32_t id = ostrel.id("FG_CAMSTATUS_EXTENDED");
  std::uint32_t value = 0;
  const auto reads = recordCalls([&] { ostrel.getUInt32(id, value); });
  if (reads->size() == 0) {
    run.fail("the get made no call into velmsdk5");
  }
  run.loop([&] { benchmark::DoNotOptimize(reads->run()); });
}

// A hash-map lookup of the string a name lookup is about.
void nameLookupFloor(Run& run, const std::vector<std::string>& names, std::string name) {
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::int32_t, Hash, std::equal_to<>> map;
  for (const std::string& entry : names) {
    map.emplace(entry, static_cast<std::int32_t>(map.size()));
  }
  const char* text = name.c_str();
  if (map.find(std::string_view(text)) == map.end()) {
    run.fail("the floor's map lacks the name");
  }
  run.loop([&] {
    benchmark::DoNotOptimize(text);
    const auto found = map.find(std::string_view(text));
    benchmark::DoNotOptimize(found);
  });
}

// The names the lookups use: a parameter name and an event alias of usual
// length, longer than what a string keeps without allocating.
constexpr char lookedUpParameter[] = "FG_TRIGGER_FRAMESPERSECOND";
constexpr char lookedUpEvent[] = "FG_START_OF_FRAME_CAM_PORT_0";

std::vector<std::string> parameterNames(const test::AppletExports& exports, VelmAppletObject** handle) {
  std::vector<std::string> names;
  const std::int32_t count = exports.getNrOfParameter(handle);
  for (std::int32_t index = 0; index < count; ++index) {
    names.emplace_back(exports.getParameterName(handle, index));
  }
  return names;
}

std::vector<std::string> parameterNames(Ostrel& ostrel) { return parameterNames(ostrel.exports(), ostrel.handle()); }

std::int32_t indexOf(const std::vector<std::string>& names, const char* name) {
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (names[index] == name) {
      return static_cast<std::int32_t>(index);
    }
  }
  return -1;
}

void idByName(Run& run, const test::AppletExports& exports, VelmAppletObject** handle, const char* name,
              std::int32_t expected) {
  if (exports.getParameterIdByName(handle, name) != expected || expected <= 0) {
    run.fail("the name gave another id");
  }
  run.loop([&] {
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(exports.getParameterIdByName(handle, name));
  });
}

void idByNameApplet(Run& run) {
  Ostrel ostrel;
  const std::vector<std::string> names = parameterNames(ostrel);
  const std::int32_t index = indexOf(names, lookedUpParameter);
  const std::int32_t expected = index < 0 ? 0 : ostrel.exports().getParameterId(ostrel.handle(), index);
  idByName(run, ostrel.exports(), ostrel.handle(), lookedUpParameter, expected);
}

void idByNameFloor(Run& run) {
  Ostrel ostrel;
  nameLookupFloor(run, parameterNames(ostrel), lookedUpParameter);
}

void parameterNameApplet(Run& run) {
  Ostrel ostrel;
  std::int32_t index = indexOf(parameterNames(ostrel), lookedUpParameter);
  const char* name = index < 0 ? nullptr : ostrel.exports().getParameterName(ostrel.handle(), index);
  if (name == nullptr || std::strcmp(name, lookedUpParameter) != 0) {
    run.fail("the index gave another name");
  }
  run.loop([&] {
    benchmark::DoNotOptimize(index);
    benchmark::DoNotOptimize(ostrel.exports().getParameterName(ostrel.handle(), index));
  });
}

// The applet's names in an array: the bounds check and the index. No lock:
// the applet takes none to answer a name.
void parameterNameFloor(Run& run) {
  Ostrel ostrel;
  const std::vector<std::string> names = parameterNames(ostrel);
  std::vector<const char*> texts;
  for (const std::string& name : names) {
    texts.push_back(name.c_str());
  }
  std::int32_t index = indexOf(names, lookedUpParameter);
  if (index < 0) {
    run.fail("no index for the name");
  }
  run.loop([&] {
    benchmark::DoNotOptimize(index);
    const char* text = index >= 0 && static_cast<std::size_t>(index) < texts.size() ? texts[index] : nullptr;
    benchmark::DoNotOptimize(text);
  });
}

void eventMaskApplet(Run& run) {
  Ostrel ostrel;
  const char* name = lookedUpEvent;
  if (ostrel.exports().getEventMask(ostrel.handle(), name) == 0) {
    run.fail("no mask for the event");
  }
  run.loop([&] {
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(ostrel.exports().getEventMask(ostrel.handle(), name));
  });
}

// The applet's event names: the runtime's and the aliases, as many as it has.
void eventMaskFloor(Run& run) {
  Ostrel ostrel;
  std::vector<std::string> names;
  for (std::uint32_t bit = 0; bit < 64; ++bit) {
    if (const char* name = ostrel.exports().getEventName(ostrel.handle(), std::uint64_t{1} << bit)) {
      names.emplace_back(name);
    }
  }
  names.emplace_back(lookedUpEvent);
  nameLookupFloor(run, names, lookedUpEvent);
}

// An applet library of this build, bound once for the start-up cases.
struct BuiltApplet {
  const char* name;
  const char* library;
  const char* image;
};

constexpr BuiltApplet builtApplets[] = {
#include "BenchApplets.inc"
};

struct AppletLibrary {
  explicit AppletLibrary(const char* path) : library((test::loadProcessSdk(), path)), exports(library) {}
  test::Library library;
  test::AppletExports exports;
};

bool startAndFree(const test::AppletExports& exports, VelmDeviceHandle* board) {
  std::int32_t error = 1;
  VelmAppletObject* object = exports.stdEntry(board, &error, withDefaults);
  if (object == nullptr) {
    return false;
  }
  return exports.freeGrabber(&object) == 0 && error == 0;
}

void startUpApplet(Run& run, const BuiltApplet& applet) {
  AppletLibrary library(applet.library);
  VelmDeviceHandle* board = velmsim_createBoard();
  if (!startAndFree(library.exports, board)) {
    run.fail("Std_entry failed");
  }
  run.loop([&] { benchmark::DoNotOptimize(startAndFree(library.exports, board)); });
  velmsim_destroyBoard(board);
}

// The calls of one start-up and shut-down into velmsdk5 and the registers,
// with the image opened for the SDK as the applet opens it, and the key file
// looked up beside the library as every start-up must (one file-system call,
// which costs as much as a line-scan applet's start-up work on some machines).
void startUpFloor(Run& run, const BuiltApplet& applet) {
  AppletLibrary library(applet.library);
  VelmDeviceHandle* board = velmsim_createBoard();
  const auto replay = recordCalls([&] { startAndFree(library.exports, board); }, fileBytes(applet.image));
  if (!replay->run()) {
    run.fail("the replayed start-up answered differently");
  }
  const std::string keyFile = (std::filesystem::path(applet.library).parent_path() / "inspect.conf").string();
  run.loop([&] {
    benchmark::DoNotOptimize(replay->run());
    benchmark::DoNotOptimize(lookAtInputFile(keyFile));
  });
  velmsim_destroyBoard(board);
}

// The heap an applet object holds after its start-up.
FigureResult heapPerObject(const BuiltApplet& applet) {
#if defined(__GLIBC__)
  AppletLibrary library(applet.library);
  VelmDeviceHandle* board = velmsim_createBoard();
  startAndFree(library.exports, board);
  FigureResult result;
  const struct mallinfo2 before = mallinfo2();
  std::int32_t error = 1;
  VelmAppletObject* object = library.exports.stdEntry(board, &error, withDefaults);
  const struct mallinfo2 after = mallinfo2();
  if (object == nullptr) {
    result.error = "Std_entry failed";
  } else {
    result.bytes =
        static_cast<double>(after.uordblks + after.hblkhd) - static_cast<double>(before.uordblks + before.hblkhd);
    library.exports.freeGrabber(&object);
  }
  velmsim_destroyBoard(board);
  return result;
#else
  (void)applet;
  return {.bytes = -1.0, .error = "the C library tells no heap in use"};
#endif
}

// The heap that fetching every port's document adds to an object: what
// the documents kept for the next request hold.
FigureResult heapOfDocuments(const BuiltApplet& applet) {
#if defined(__GLIBC__)
  AppletLibrary library(applet.library);
  VelmDeviceHandle* board = velmsim_createBoard();
  std::int32_t error = 1;
  VelmAppletObject* object = library.exports.stdEntry(board, &error, withDefaults);
  if (object == nullptr) {
    velmsim_destroyBoard(board);
    return {.bytes = -1.0, .error = "Std_entry failed"};
  }
  const struct mallinfo2 before = mallinfo2();
  for (std::int32_t port = 0; port < 4; ++port) {
    std::uint64_t length = 0;
    library.exports.getParameterInfoXML(&object, port, nullptr, &length);
    std::vector<char> buffer(length);
    library.exports.getParameterInfoXML(&object, port, buffer.data(), &length);
  }
  const struct mallinfo2 after = mallinfo2();
  library.exports.freeGrabber(&object);
  velmsim_destroyBoard(board);
  return {.bytes =
              static_cast<double>(after.uordblks + after.hblkhd) - static_cast<double>(before.uordblks + before.hblkhd),
          .error = {}};
#else
  (void)applet;
  return {.bytes = -1.0, .error = "the C library tells no heap in use"};
#endif
}

std::string documentOf(Ostrel& ostrel, std::int32_t port) {
  std::uint64_t length = 0;
  ostrel.exports().getParameterInfoXML(ostrel.handle(), port, nullptr, &length);
  std::string document(length, '\0');
  if (length == 0 || ostrel.exports().getParameterInfoXML(ostrel.handle(), port, document.data(), &length) != 0) {
    return {};
  }
  document.resize(length - 1);
  return document;
}

// What a host does for a document: asks its length, then fetches it.
std::int32_t fetchDocument(Ostrel& ostrel, std::vector<char>& buffer, std::uint64_t& size) {
  size = 0;
  ostrel.exports().getParameterInfoXML(ostrel.handle(), 0, nullptr, &size);
  return ostrel.exports().getParameterInfoXML(ostrel.handle(), 0, buffer.data(), &size);
}

// Whether `buffer` holds `document` as the applet answers it: result 0, the
// length with its terminating zero, the same bytes.
bool fetched(Ostrel& ostrel, std::vector<char>& buffer, const std::string& document) {
  std::uint64_t size = 0;
  const std::int32_t result = fetchDocument(ostrel, buffer, size);
  return result == 0 && !document.empty() && size == document.size() + 1 && buffer.size() >= size &&
         std::memcmp(buffer.data(), document.data(), document.size()) == 0 && buffer[document.size()] == '\0';
}

void xmlApplet(Run& run) {
  Ostrel ostrel;
  const std::string document = documentOf(ostrel, 0);
  std::vector<char> buffer(document.size() + 1);
  if (!fetched(ostrel, buffer, document)) {
    run.fail("the kept document of port 0 came back otherwise");
  }
  std::uint64_t size = 0;
  run.loop([&] {
    benchmark::DoNotOptimize(fetchDocument(ostrel, buffer, size));
    benchmark::ClobberMemory();
  });
}

void xmlFloor(Run& run) {
  Ostrel ostrel;
  const std::string document = documentOf(ostrel, 0);
  if (document.empty()) {
    run.fail("no XML of port 0");
  }
  std::vector<char> buffer(document.size() + 1);
  run.loop([&] {
    benchmark::DoNotOptimize(document.data());
    std::memcpy(buffer.data(), document.data(), document.size());
    buffer[document.size()] = '\0';
    benchmark::ClobberMemory();
  });
}

// The document of port 0 after a set that moves limits of port 0 (a new
// width moves the offset's maximum): the applet writes it anew. An iteration
// is the set and the document; the set alone (xmlSetOnly) is timed in the
// same slices and taken off.
void xmlColdApplet(Run& run) {
  Ostrel ostrel;
  std::string documents[2];
  for (std::uint32_t turn = 0; turn < 2; ++turn) {
    ostrel.setUInt32("FG_WIDTH", widths[turn]);
    documents[turn] = documentOf(ostrel, 0);
  }
  if (documents[0].empty() || documents[0] == documents[1]) {
    run.fail("a new width should change the document of port 0");
  }
  // The document written anew from the one before is the one a new object
  // with that width writes whole.
  {
    Ostrel fresh;
    fresh.setUInt32("FG_WIDTH", widths[1]);
    if (documentOf(fresh, 0) != documents[1]) {
      run.fail("the document after a set differs from a new object's");
    }
  }
  const std::int32_t id = ostrel.id("FG_WIDTH");
  std::vector<char> buffer(std::max(documents[0].size(), documents[1].size()) + 1);
  std::uint64_t size = 0;
  // The object holds width 1 and its document; the loop sets width 0 first.
  for (std::uint32_t turn = 0; turn < 2; ++turn) {
    if (ostrel.exports().setParameterWithType(ostrel.handle(), id, &widths[turn], port0, PARAM_TYPE_UINT32) != 0 ||
        !fetched(ostrel, buffer, documents[turn])) {
      run.fail("the document after a set came back otherwise");
    }
  }
  std::uint32_t turn = 1;
  run.loop([&] {
    const std::uint32_t& width = widths[++turn & 1u];
    ostrel.exports().setParameterWithType(ostrel.handle(), id, &width, port0, PARAM_TYPE_UINT32);
    benchmark::DoNotOptimize(fetchDocument(ostrel, buffer, size));
    benchmark::ClobberMemory();
  });
}

// The set of the case above without the document: on an object whose
// document was fetched once, the widths set in turn.
void xmlSetOnly(Run& run) {
  Ostrel ostrel;
  const std::int32_t id = ostrel.id("FG_WIDTH");
  if (ostrel.setUInt32("FG_WIDTH", widths[1]) != 0 || documentOf(ostrel, 0).empty()) {
    run.fail("no document after a set");
  }
  std::uint32_t turn = 1;
  run.loop([&] {
    const std::uint32_t& width = widths[++turn & 1u];
    benchmark::DoNotOptimize(
        ostrel.exports().setParameterWithType(ostrel.handle(), id, &width, port0, PARAM_TYPE_UINT32));
  });
}

// A port of non-default values, so that the file and its load are not the
// start-up state again.
bool prepareSoftwareTrigger(Ostrel& ostrel) {
  return ostrel.setUInt32("FG_TRIGGERQUEUE_MODE", queueOn) == 0 &&
         ostrel.setUInt32("FG_AREATRIGGERMODE", softwareTriggerMode) == 0 &&
         ostrel.setUInt32("FG_TRIGGERSTATE", triggerActive) == 0;
}

class ConfigFiles {
 public:
  ConfigFiles() : saved(directory.path() + "/bench.mcf"), copy(directory.path() + "/copy.mcf") {}
  test::TemporaryDirectory directory;
  std::string saved;
  std::string copy;
};

void saveLoadApplet(Run& run) {
  Ostrel ostrel;
  ConfigFiles files;
  if (!prepareSoftwareTrigger(ostrel) || ostrel.setUInt32("FG_WIDTH", widths[1]) != 0) {
    run.fail("the port refused its values");
  }
  if (ostrel.exports().saveConfig(ostrel.handle(), files.saved.c_str()) != 0 ||
      ostrel.exports().loadConfig(ostrel.handle(), files.saved.c_str()) != 0) {
    run.fail("save or load failed");
  }
  run.loop([&] {
    benchmark::DoNotOptimize(ostrel.exports().saveConfig(ostrel.handle(), files.saved.c_str()));
    benchmark::DoNotOptimize(ostrel.exports().loadConfig(ostrel.handle(), files.saved.c_str()));
  });
}

// Each line of the file taken apart once (the key, and the value as a number
// where it is one) and written back once.
std::size_t parseAndFormat(std::string_view bytes, std::string& out) {
  out.clear();
  std::size_t numbers = 0;
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    const std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      out += line;
      out += '\n';
      continue;
    }
    std::string_view value = line.substr(equals + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    std::int64_t number = 0;
    out += line.substr(0, equals + 1);
    const auto parsed = std::from_chars(value.data(), value.data() + value.size(), number);
    if (parsed.ec == std::errc() && !value.empty()) {
      char digits[24];
      const auto written = std::to_chars(digits, digits + sizeof digits, number);
      out.append(digits, written.ptr);
      out.append(parsed.ptr, value.data() + value.size());
      ++numbers;
    } else {
      out += value;
    }
    out += '\n';
  }
  return numbers;
}

// The saved file of a port with the case's values, and the calls into the
// board software its load makes, recorded; the floors of a save and of a load
// replay them. Checks once that the file holds numbers to parse.
std::unique_ptr<StandInReplay> recordLoad(Run& run, Ostrel& ostrel, const ConfigFiles& files) {
  if (!prepareSoftwareTrigger(ostrel) || ostrel.setUInt32("FG_WIDTH", widths[1]) != 0) {
    run.fail("the port refused its values");
  }
  ostrel.exports().saveConfig(ostrel.handle(), files.saved.c_str());
  auto replay = recordCalls([&] { ostrel.exports().loadConfig(ostrel.handle(), files.saved.c_str()); });
  std::string formatted;
  if (parseAndFormat(fileBytes(files.saved), formatted) == 0) {
    run.fail("the saved file has no numbers");
  }
  return replay;
}

// The file read and written once, its lines parsed and formatted once, and
// the load's calls into the board software.
void saveLoadFloor(Run& run) {
  Ostrel ostrel;
  ConfigFiles files;
  const auto replay = recordLoad(run, ostrel, files);
  std::string formatted;
  run.loop([&] {
    const std::string bytes = fileBytes(files.saved);
    benchmark::DoNotOptimize(parseAndFormat(bytes, formatted));
    writeFile(files.copy, formatted);
    benchmark::DoNotOptimize(replay->run());
  });
}

void loadApplet(Run& run) {
  Ostrel ostrel;
  ConfigFiles files;
  if (!prepareSoftwareTrigger(ostrel) || ostrel.setUInt32("FG_WIDTH", widths[1]) != 0 ||
      ostrel.exports().saveConfig(ostrel.handle(), files.saved.c_str()) != 0 ||
      ostrel.exports().loadConfig(ostrel.handle(), files.saved.c_str()) != 0) {
    run.fail("save or load failed");
  }
  run.loop([&] { benchmark::DoNotOptimize(ostrel.exports().loadConfig(ostrel.handle(), files.saved.c_str())); });
}

// The file read once, its lines parsed once, and the load's calls into the
// board software.
void loadFloor(Run& run) {
  Ostrel ostrel;
  ConfigFiles files;
  const auto replay = recordLoad(run, ostrel, files);
  std::string formatted;
  run.loop([&] {
    const std::string bytes = fileBytes(files.saved);
    benchmark::DoNotOptimize(parseAndFormat(bytes, formatted));
    benchmark::DoNotOptimize(replay->run());
  });
}

void softwareTriggerApplet(Run& run) {
  Ostrel ostrel;
  const std::int32_t id = ostrel.id("FG_SENDSOFTWARETRIGGER");
  if (!prepareSoftwareTrigger(ostrel) ||
      ostrel.exports().setParameterWithType(ostrel.handle(), id, &burstPulses, port0, PARAM_TYPE_UINT32) != 0) {
    run.fail("the port sends no software trigger");
  }
  run.loop([&] {
    benchmark::DoNotOptimize(
        ostrel.exports().setParameterWithType(ostrel.handle(), id, &burstPulses, port0, PARAM_TYPE_UINT32));
  });
}

void softwareTriggerFloor(Run& run) {
  Ostrel ostrel;
  const std::int32_t id = ostrel.id("FG_SENDSOFTWARETRIGGER");
  prepareSoftwareTrigger(ostrel);
  const auto replay = recordCalls(
      [&] { ostrel.exports().setParameterWithType(ostrel.handle(), id, &burstPulses, port0, PARAM_TYPE_UINT32); });
  if (replay->size() != burstPulses) {
    run.fail("a burst should make one design write per pulse");
  }
  run.loop([&] { benchmark::DoNotOptimize(replay->run()); });
}

// The Ostrel image with registers added up to `count`, written where the
// applet finds it when told to read its image from the working directory.
std::string imageWithRegisters(std::int64_t count) {
  const std::string image = fileBytes(OSTREL_IMAGE_PATH);
  const std::size_t end = image.rfind("\nend ");
  unsigned registers = 0;
  unsigned events = 0;
  unsigned parameters = 0;
  if (end == std::string::npos ||
      std::sscanf(image.c_str() + end + 1, "end %u %u %u", &registers, &events, &parameters) != 3) {
    return {};
  }
  std::string grown = image.substr(0, end + 1);
  for (std::int64_t number = registers; number < count; ++number) {
    char address[16];
    std::snprintf(address, sizeof address, "0x%x", static_cast<unsigned>(0x10000 + 4 * number));
    grown += "register BenchRegister" + std::to_string(number) + " " + address + " 32 rw\n";
  }
  grown += "end " + std::to_string(count) + " " + std::to_string(events) + " " + std::to_string(parameters) + "\n";
  return grown;
}

// Ostrel started with direct register access on an image of `count`
// registers; the object is freed with this.
class OstrelWithRegisters {
 public:
  explicit OstrelWithRegisters(std::int64_t count) : library(OSTREL_PATH), board(velmsim_createBoard()) {
    writeFile(directory.path() + "/Ostrel.hap", imageWithRegisters(count));
    const test::ScopedWorkingDirectory inDirectory(directory.path());
    const test::ScopedEnvironment externalImage("__VELM_FORCE_EXTERNAL_HAP", "");
    const test::ScopedEnvironment registerAccess("VELM_ENABLE_DRA", "yes");
    std::int32_t error = 1;
    object = library.exports.stdEntry(board, &error, withDefaults);
  }
  ~OstrelWithRegisters() {
    if (object != nullptr) library.exports.freeGrabber(&object);
    velmsim_destroyBoard(board);
  }
  bool started(std::int64_t count) {
    return object != nullptr && library.exports.getNrOfParameter(&object) >= static_cast<std::int32_t>(count);
  }

  test::TemporaryDirectory directory;
  AppletLibrary library;
  VelmDeviceHandle* board;
  VelmAppletObject* object = nullptr;
};

void startUpDirectRegisterAccess(Run& run, std::int64_t count) {
  OstrelWithRegisters ostrel(count);
  if (!ostrel.started(count)) {
    run.fail("the grown image gave no register parameters");
  }
  const test::ScopedWorkingDirectory restored(ostrel.directory.path());
  const test::ScopedEnvironment externalImage("__VELM_FORCE_EXTERNAL_HAP", "");
  const test::ScopedEnvironment registerAccess("VELM_ENABLE_DRA", "yes");
  // Each slice starts in this image's directory: the floor has its own.
  const std::filesystem::path directory = ostrel.directory.path();
  run.loop([&] { benchmark::DoNotOptimize(startAndFree(ostrel.library.exports, ostrel.board)); },
           [&] { std::filesystem::current_path(directory); });
}

// The heap of one more object on an image of `count` registers: with
// another object of that image open, or alone.
FigureResult heapDirectRegisterAccess(std::int64_t count, bool anotherOpen) {
#if defined(__GLIBC__)
  OstrelWithRegisters ostrel(count);
  if (!ostrel.started(count)) {
    return {.bytes = -1.0, .error = "the grown image gave no register parameters"};
  }
  if (!anotherOpen) {
    ostrel.library.exports.freeGrabber(&ostrel.object);
    ostrel.object = nullptr;
  }
  const test::ScopedWorkingDirectory inDirectory(ostrel.directory.path());
  const test::ScopedEnvironment externalImage("__VELM_FORCE_EXTERNAL_HAP", "");
  const test::ScopedEnvironment registerAccess("VELM_ENABLE_DRA", "yes");
  const struct mallinfo2 before = mallinfo2();
  std::int32_t error = 1;
  VelmAppletObject* object = ostrel.library.exports.stdEntry(ostrel.board, &error, withDefaults);
  const struct mallinfo2 after = mallinfo2();
  if (object == nullptr) {
    return {.bytes = -1.0, .error = "Std_entry failed"};
  }
  ostrel.library.exports.freeGrabber(&object);
  return {.bytes =
              static_cast<double>(after.uordblks + after.hblkhd) - static_cast<double>(before.uordblks + before.hblkhd),
          .error = {}};
#else
  (void)count;
  (void)anotherOpen;
  return {.bytes = -1.0, .error = "the C library tells no heap in use"};
#endif
}

constexpr std::int64_t manyRegisters = 16384;
// A register name among the many, not at either end.
constexpr char lookedUpRegister[] = "DRA_BenchRegister12345";

void idByNameRegistersApplet(Run& run) {
  OstrelWithRegisters ostrel(manyRegisters);
  if (!ostrel.started(manyRegisters)) {
    run.fail("the grown image gave no register parameters");
    return;
  }
  const std::vector<std::string> names = parameterNames(ostrel.library.exports, &ostrel.object);
  const std::int32_t index = indexOf(names, lookedUpRegister);
  const std::int32_t expected = index < 0 ? 0 : ostrel.library.exports.getParameterId(&ostrel.object, index);
  idByName(run, ostrel.library.exports, &ostrel.object, lookedUpRegister, expected);
}

void idByNameRegistersFloor(Run& run) {
  OstrelWithRegisters ostrel(manyRegisters);
  if (!ostrel.started(manyRegisters)) {
    run.fail("the grown image gave no register parameters");
    return;
  }
  nameLookupFloor(run, parameterNames(ostrel.library.exports, &ostrel.object), lookedUpRegister);
}

void registerAll() {
  const auto pair = [](const std::string& name, void (*applet)(Run&), void (*floor)(Run&)) {
    addWorkload(name + "/applet", applet);
    addWorkload(name + "/floor", floor);
  };
  // Instructions judge the paths whose time ratio moves with the machine by
  // as much as the tolerance; time judges the start-ups, whose file-system
  // calls are a real share of the cost and whose paired ratios hold still.
  const auto compare = [](std::string title, const std::string& name, std::string floorDoes, double target,
                          std::string floor = {}, Judge judge = Judge::instructions) {
    addComparison({.title = std::move(title),
                   .measured = name + "/applet",
                   .floor = floor.empty() ? name + "/floor" : std::move(floor),
                   .floorDoes = std::move(floorDoes),
                   .target = target,
                   .subtract = {},
                   .judge = judge});
  };
  const char* lockedGet = "an uncontended lock, a hash lookup of the id, 4 bytes copied";

  pair("get_width", getWidthApplet, getWidthFloor);
  compare("get FG_WIDTH through the export", "get_width", lockedGet, 2.0);
  pair("set_width", setWidthApplet, setWidthFloor);
  compare("set FG_WIDTH (one design write)", "set_width",
          "the floor of a get, and the applet's one design write replayed on the stand-ins", 1.5);
  addWorkload("refused_set/applet", refusedSetApplet);
  compare("refused set (FG_WIDTH out of range)", "refused_set", lockedGet, 2.0, "get_width/floor");
  addWorkload("unknown_id/applet", unknownIdApplet);
  compare("get of an unknown id", "unknown_id", lockedGet, 2.0, "get_width/floor");
  addWorkload("bad_dma/applet", badDmaApplet);
  compare("get FG_WIDTH at a bad DMA index", "bad_dma", lockedGet, 2.0, "get_width/floor");
  pair("cam_status", camStatusApplet, camStatusFloor);
  compare("get FG_CAMSTATUS_EXTENDED (velmsdk5 reads)", "cam_status",
          "the applet's reads of velmsdk5 replayed on the stand-ins", 1.5);
  pair("id_by_name", idByNameApplet, idByNameFloor);
  compare("Fg_getParameterIdByName", "id_by_name", "a hash lookup of the name among the applet's names", 3.0);
  pair("id_by_name_16k_registers", idByNameRegistersApplet, idByNameRegistersFloor);
  compare("Fg_getParameterIdByName, 16384 DRA_ names", "id_by_name_16k_registers",
          "a hash lookup of the name among the applet's names", 2.0);
  pair("parameter_name", parameterNameApplet, parameterNameFloor);
  compare("Fg_getParameterName", "parameter_name", "a bounds check, an array index", 3.0);
  pair("event_mask", eventMaskApplet, eventMaskFloor);
  compare("Fg_getEventMask", "event_mask", "a hash lookup of the name among the applet's event names", 3.0);
  for (const BuiltApplet& applet : builtApplets) {
    const std::string name = std::string("start_up/") + applet.name;
    addWorkload(name + "/applet", [&applet](Run& run) { startUpApplet(run, applet); });
    addWorkload(name + "/floor", [&applet](Run& run) { startUpFloor(run, applet); });
    compare(std::string("Std_entry + Fg_FreeGrabber, ") + applet.name, name,
            "the start-up's and shut-down's calls into velmsdk5 and the registers replayed, the key file looked up",
            2.0, {}, Judge::time);
  }
  pair("xml_port0", xmlApplet, xmlFloor);
  compare("Fg_getParameterInfoXML port 0, kept", "xml_port0", "the document's bytes copied", 3.0);
  addWorkload("xml_port0_after_set/applet", xmlColdApplet);
  addWorkload("xml_port0_after_set/set", xmlSetOnly);
  addComparison({.title = "Fg_getParameterInfoXML port 0 after a set",
                 .measured = "xml_port0_after_set/applet",
                 .floor = "xml_port0/floor",
                 .floorDoes = "the document's bytes copied",
                 .target = 20.0,
                 .subtract = "xml_port0_after_set/set",
                 .judge = Judge::instructions});
  pair("save_load", saveLoadApplet, saveLoadFloor);
  compare("Fg_saveConfig + Fg_loadConfig", "save_load",
          "the file read and written, each line parsed and formatted once, the load's calls replayed", 3.0);
  pair("load", loadApplet, loadFloor);
  compare("Fg_loadConfig", "load", "the file read, each line parsed once, the load's calls replayed", 2.0);
  pair("software_trigger", softwareTriggerApplet, softwareTriggerFloor);
  compare("software trigger, 2040 pulses", "software_trigger",
          "the applet's 2040 design writes replayed on the stand-ins", 1.5);
  for (const std::int64_t count : {1024, 4096}) {
    addWorkload("start_up_dra/" + std::to_string(count),
                [count](Run& run) { startUpDirectRegisterAccess(run, count); });
  }
  addComparison({.title = "growth: DRA start-up, 4096 vs 1024 regs",
                 .measured = "start_up_dra/4096",
                 .floor = "start_up_dra/1024",
                 .floorDoes = "the same start-up with 1024 registers",
                 .target = 4.5,
                 .subtract = {},
                 .judge = Judge::time});
  for (const std::int64_t count : {1024, 4096}) {
    for (const bool anotherOpen : {false, true}) {
      addFigure(
          "heap per object, DRA " + std::to_string(count) + " regs" + (anotherOpen ? ", another open" : ", alone"),
          "heap_dra/" + std::to_string(count) + (anotherOpen ? "/another_open" : "/alone"),
          [count, anotherOpen] { return heapDirectRegisterAccess(count, anotherOpen); });
    }
  }
  for (const BuiltApplet& applet : builtApplets) {
    addFigure(std::string("heap per applet object, ") + applet.name, std::string("heap/") + applet.name,
              [&applet] { return heapPerObject(applet); });
  }
  for (const BuiltApplet& applet : builtApplets) {
    addFigure(std::string("heap added by all ports' XML, ") + applet.name, std::string("heap_xml/") + applet.name,
              [&applet] { return heapOfDocuments(applet); });
  }
}

[[maybe_unused]] const bool registered = (registerAll(), true);

}  // namespace

}  // namespace velm::bench
