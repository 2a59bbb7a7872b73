// The cases, each beside its floor, on the Ostrel library through its
// exports against the stand-ins. A case's floor does the work that no applet
// can avoid: the same calls into the board software, or the plain operation
// (a lock and a lookup, a string copy) that the case amounts to.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/StandInReplay.h"
#include "tests/applet/AppletHarness.h"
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

// The log grows with every call into the stand-ins; it is emptied between
// timed stretches so that a long run keeps a steady cost per call.
void clearLogUntimed(benchmark::State& state) {
  state.PauseTiming();
  velmsim_clearLog();
  state.ResumeTiming();
}

class LightLogTrim {
 public:
  void operator()(benchmark::State& state) {
    if (++calls % logClearInterval == 0) {
      clearLogUntimed(state);
    }
  }

 private:
  std::uint32_t calls = 0;
};

// Ostrel started on a fresh board, with its ids by name.
class Ostrel {
 public:
  explicit Ostrel(std::uint32_t flags = withDefaults) : session(OSTREL_PATH, flags) { velmsim_clearLog(); }

  bool started() const { return session.object() != nullptr; }
  const test::AppletExports& exports() const { return session.exports(); }
  VelmAppletObject** handle() { return session.handle(); }
  std::int32_t id(const char* name) { return exports().getParameterIdByName(handle(), name); }
  std::int32_t setUInt32(const char* name, std::uint32_t value) {
    return exports().setParameterWithType(handle(), id(name), &value, port0, PARAM_TYPE_UINT32);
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

void getWidthApplet(benchmark::State& state) {
  Ostrel ostrel;
  std::int32_t id = ostrel.id("FG_WIDTH");
  std::uint32_t value = 0;
  if (ostrel.exports().getParameterWithType(ostrel.handle(), id, &value, port0, PARAM_TYPE_UINT32) != 0) {
    state.SkipWithError("get of FG_WIDTH failed");
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(id);
    ostrel.exports().getParameterWithType(ostrel.handle(), id, &value, port0, PARAM_TYPE_UINT32);
    benchmark::DoNotOptimize(value);
  }
}

void getWidthFloor(benchmark::State& state) {
  Ostrel ostrel;
  LockedTable table(ostrel);
  std::int32_t id = ostrel.id("FG_WIDTH");
  std::uint32_t value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(id);
    table.get(id, &value);
    benchmark::DoNotOptimize(value);
  }
}

void setWidthApplet(benchmark::State& state) {
  Ostrel ostrel;
  const std::int32_t id = ostrel.id("FG_WIDTH");
  for (const std::uint32_t width : widths) {
    if (ostrel.exports().setParameterWithType(ostrel.handle(), id, &width, port0, PARAM_TYPE_UINT32) != 0) {
      state.SkipWithError("set of FG_WIDTH failed");
    }
  }
  LightLogTrim trim;
  std::uint32_t turn = 0;
  for (auto _ : state) {
    const std::uint32_t width = widths[++turn & 1u];
    benchmark::DoNotOptimize(
        ostrel.exports().setParameterWithType(ostrel.handle(), id, &width, port0, PARAM_TYPE_UINT32));
    trim(state);
  }
}

// The design writes of both widths as the applet made them, each with the
// floor of the frame around it.
void setWidthFloor(benchmark::State& state) {
  Ostrel ostrel;
  LockedTable table(ostrel);
  std::int32_t id = ostrel.id("FG_WIDTH");
  std::vector<std::unique_ptr<StandInReplay>> writes;
  for (const std::uint32_t width : widths) {
    velmsim_clearLog();
    ostrel.exports().setParameterWithType(ostrel.handle(), id, &width, port0, PARAM_TYPE_UINT32);
    writes.push_back(std::make_unique<StandInReplay>());
    if (writes.back()->size() != 1) {
      state.SkipWithError("a set of FG_WIDTH should make one call into the board software");
    }
  }
  velmsim_clearLog();
  LightLogTrim trim;
  std::uint32_t turn = 0;
  std::uint32_t value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(id);
    table.get(id, &value);
    benchmark::DoNotOptimize(writes[++turn & 1u]->run());
    trim(state);
  }
}

// A hash-map lookup of the string a name lookup is about.
void nameLookupFloor(benchmark::State& state, const std::vector<std::string>& names, std::string name) {
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::int32_t, Hash, std::equal_to<>> map;
  for (const std::string& entry : names) {
    map.emplace(entry, static_cast<std::int32_t>(map.size()));
  }
  const char* text = name.c_str();
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    const auto found = map.find(std::string_view(text));
    benchmark::DoNotOptimize(found);
  }
}

// The names the lookups use: a parameter name and an event alias of usual
// length, longer than what a string keeps without allocating.
constexpr char lookedUpParameter[] = "FG_TRIGGER_FRAMESPERSECOND";
constexpr char lookedUpEvent[] = "FG_START_OF_FRAME_CAM_PORT_0";

std::vector<std::string> parameterNames(Ostrel& ostrel) {
  std::vector<std::string> names;
  const std::int32_t count = ostrel.exports().getNrOfParameter(ostrel.handle());
  for (std::int32_t index = 0; index < count; ++index) {
    names.emplace_back(ostrel.exports().getParameterName(ostrel.handle(), index));
  }
  return names;
}

std::int32_t indexOf(const std::vector<std::string>& names, const char* name) {
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (names[index] == name) {
      return static_cast<std::int32_t>(index);
    }
  }
  return -1;
}

void idByNameApplet(benchmark::State& state) {
  Ostrel ostrel;
  const char* name = lookedUpParameter;
  if (ostrel.id(name) <= 0) {
    state.SkipWithError("no id for the name");
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(ostrel.exports().getParameterIdByName(ostrel.handle(), name));
  }
}

void idByNameFloor(benchmark::State& state) {
  Ostrel ostrel;
  nameLookupFloor(state, parameterNames(ostrel), lookedUpParameter);
}

void parameterNameApplet(benchmark::State& state) {
  Ostrel ostrel;
  std::int32_t index = indexOf(parameterNames(ostrel), lookedUpParameter);
  if (index < 0) {
    state.SkipWithError("no index for the name");
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(index);
    benchmark::DoNotOptimize(ostrel.exports().getParameterName(ostrel.handle(), index));
  }
}

void parameterNameFloor(benchmark::State& state) {
  Ostrel ostrel;
  nameLookupFloor(state, parameterNames(ostrel), lookedUpParameter);
}

void eventMaskApplet(benchmark::State& state) {
  Ostrel ostrel;
  const char* name = lookedUpEvent;
  if (ostrel.exports().getEventMask(ostrel.handle(), name) == 0) {
    state.SkipWithError("no mask for the event");
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(ostrel.exports().getEventMask(ostrel.handle(), name));
  }
}

// The applet's event names: the runtime's and the aliases, as many as it has.
void eventMaskFloor(benchmark::State& state) {
  Ostrel ostrel;
  std::vector<std::string> names;
  for (std::uint32_t bit = 0; bit < 64; ++bit) {
    if (const char* name = ostrel.exports().getEventName(ostrel.handle(), std::uint64_t{1} << bit)) {
      names.emplace_back(name);
    }
  }
  names.emplace_back(lookedUpEvent);
  nameLookupFloor(state, names, lookedUpEvent);
}

// The Ostrel library bound once for the start-up cases.
struct OstrelLibrary {
  OstrelLibrary() : library((test::loadProcessSdk(), OSTREL_PATH)), exports(library) {}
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

void startUpApplet(benchmark::State& state) {
  OstrelLibrary ostrel;
  VelmDeviceHandle* board = velmsim_createBoard();
  if (!startAndFree(ostrel.exports, board)) {
    state.SkipWithError("Std_entry failed");
  }
  velmsim_clearLog();
  for (auto _ : state) {
    benchmark::DoNotOptimize(startAndFree(ostrel.exports, board));
    clearLogUntimed(state);
  }
  velmsim_destroyBoard(board);
}

// The calls of one start-up and shut-down into velmsdk5 and the registers,
// with the image opened for the SDK as the applet opens it.
void startUpFloor(benchmark::State& state) {
  OstrelLibrary ostrel;
  VelmDeviceHandle* board = velmsim_createBoard();
  velmsim_clearLog();
  startAndFree(ostrel.exports, board);
  StandInReplay replay(fileBytes(OSTREL_IMAGE_PATH));
  velmsim_clearLog();
  if (!replay.run()) {
    state.SkipWithError("the replayed start-up answered differently");
  }
  state.counters["calls"] = static_cast<double>(replay.size());
  velmsim_clearLog();
  for (auto _ : state) {
    benchmark::DoNotOptimize(replay.run());
    clearLogUntimed(state);
  }
  velmsim_destroyBoard(board);
}

void xmlApplet(benchmark::State& state) {
  Ostrel ostrel;
  std::uint64_t length = 0;
  ostrel.exports().getParameterInfoXML(ostrel.handle(), 0, nullptr, &length);
  std::vector<char> buffer(length);
  for (auto _ : state) {
    std::uint64_t size = 0;
    ostrel.exports().getParameterInfoXML(ostrel.handle(), 0, nullptr, &size);
    benchmark::DoNotOptimize(ostrel.exports().getParameterInfoXML(ostrel.handle(), 0, buffer.data(), &size));
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(length);
}

void xmlFloor(benchmark::State& state) {
  Ostrel ostrel;
  std::uint64_t length = 0;
  ostrel.exports().getParameterInfoXML(ostrel.handle(), 0, nullptr, &length);
  std::vector<char> buffer(length);
  if (ostrel.exports().getParameterInfoXML(ostrel.handle(), 0, buffer.data(), &length) != 0) {
    state.SkipWithError("no XML of port 0");
  }
  const std::string document(buffer.data());
  for (auto _ : state) {
    benchmark::DoNotOptimize(document.data());
    std::memcpy(buffer.data(), document.data(), document.size());
    buffer[document.size()] = '\0';
    benchmark::ClobberMemory();
  }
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

void saveLoadApplet(benchmark::State& state) {
  Ostrel ostrel;
  ConfigFiles files;
  if (!prepareSoftwareTrigger(ostrel) || ostrel.setUInt32("FG_WIDTH", widths[1]) != 0) {
    state.SkipWithError("the port refused its values");
  }
  if (ostrel.exports().saveConfig(ostrel.handle(), files.saved.c_str()) != 0 ||
      ostrel.exports().loadConfig(ostrel.handle(), files.saved.c_str()) != 0) {
    state.SkipWithError("save or load failed");
  }
  velmsim_clearLog();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ostrel.exports().saveConfig(ostrel.handle(), files.saved.c_str()));
    benchmark::DoNotOptimize(ostrel.exports().loadConfig(ostrel.handle(), files.saved.c_str()));
    clearLogUntimed(state);
  }
}

// The calls of the load into the board software, and the file's bytes read
// and written once.
void saveLoadFloor(benchmark::State& state) {
  Ostrel ostrel;
  ConfigFiles files;
  if (!prepareSoftwareTrigger(ostrel) || ostrel.setUInt32("FG_WIDTH", widths[1]) != 0) {
    state.SkipWithError("the port refused its values");
  }
  ostrel.exports().saveConfig(ostrel.handle(), files.saved.c_str());
  velmsim_clearLog();
  ostrel.exports().loadConfig(ostrel.handle(), files.saved.c_str());
  StandInReplay replay;
  velmsim_clearLog();
  state.counters["calls"] = static_cast<double>(replay.size());
  for (auto _ : state) {
    const std::string bytes = fileBytes(files.saved);
    writeFile(files.copy, bytes);
    benchmark::DoNotOptimize(replay.run());
    clearLogUntimed(state);
  }
}

void softwareTriggerApplet(benchmark::State& state) {
  Ostrel ostrel;
  const std::int32_t id = ostrel.id("FG_SENDSOFTWARETRIGGER");
  if (!prepareSoftwareTrigger(ostrel) ||
      ostrel.exports().setParameterWithType(ostrel.handle(), id, &burstPulses, port0, PARAM_TYPE_UINT32) != 0) {
    state.SkipWithError("the port sends no software trigger");
  }
  velmsim_clearLog();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ostrel.exports().setParameterWithType(ostrel.handle(), id, &burstPulses, port0, PARAM_TYPE_UINT32));
    clearLogUntimed(state);
  }
}

void softwareTriggerFloor(benchmark::State& state) {
  Ostrel ostrel;
  const std::int32_t id = ostrel.id("FG_SENDSOFTWARETRIGGER");
  prepareSoftwareTrigger(ostrel);
  velmsim_clearLog();
  ostrel.exports().setParameterWithType(ostrel.handle(), id, &burstPulses, port0, PARAM_TYPE_UINT32);
  StandInReplay replay;
  velmsim_clearLog();
  if (replay.size() != burstPulses) {
    state.SkipWithError("a burst should make one design write per pulse");
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(replay.run());
    clearLogUntimed(state);
  }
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

void startUpDirectRegisterAccess(benchmark::State& state) {
  OstrelLibrary ostrel;
  test::TemporaryDirectory directory;
  writeFile(directory.path() + "/Ostrel.hap", imageWithRegisters(state.range(0)));
  const test::ScopedWorkingDirectory inDirectory(directory.path());
  const test::ScopedEnvironment externalImage("__VELM_FORCE_EXTERNAL_HAP", "");
  const test::ScopedEnvironment registerAccess("VELM_ENABLE_DRA", "yes");
  VelmDeviceHandle* board = velmsim_createBoard();
  std::int32_t error = 1;
  VelmAppletObject* object = ostrel.exports.stdEntry(board, &error, withDefaults);
  if (object == nullptr ||
      ostrel.exports.getNrOfParameter(&object) < static_cast<std::int32_t>(state.range(0))) {
    state.SkipWithError("the grown image gave no register parameters");
  }
  if (object != nullptr) {
    ostrel.exports.freeGrabber(&object);
  }
  velmsim_clearLog();
  for (auto _ : state) {
    benchmark::DoNotOptimize(startAndFree(ostrel.exports, board));
    clearLogUntimed(state);
  }
  velmsim_destroyBoard(board);
}

void registerAll() {
  benchmark::RegisterBenchmark("get_width/applet", getWidthApplet);
  benchmark::RegisterBenchmark("get_width/floor", getWidthFloor);
  benchmark::RegisterBenchmark("set_width/applet", setWidthApplet);
  benchmark::RegisterBenchmark("set_width/floor", setWidthFloor);
  benchmark::RegisterBenchmark("id_by_name/applet", idByNameApplet);
  benchmark::RegisterBenchmark("id_by_name/floor", idByNameFloor);
  benchmark::RegisterBenchmark("parameter_name/applet", parameterNameApplet);
  benchmark::RegisterBenchmark("parameter_name/floor", parameterNameFloor);
  benchmark::RegisterBenchmark("event_mask/applet", eventMaskApplet);
  benchmark::RegisterBenchmark("event_mask/floor", eventMaskFloor);
  benchmark::RegisterBenchmark("start_up/applet", startUpApplet)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("start_up/floor", startUpFloor)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("xml_port0/applet", xmlApplet)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("xml_port0/floor", xmlFloor)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("save_load/applet", saveLoadApplet)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("save_load/floor", saveLoadFloor)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("software_trigger/applet", softwareTriggerApplet)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("software_trigger/floor", softwareTriggerFloor)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("start_up_dra", startUpDirectRegisterAccess)
      ->Arg(1024)
      ->Arg(4096)
      ->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = (registerAll(), true);

}  // namespace

}  // namespace velm::bench
