// Runs the benchmarks.
//
// With --table (what scripts/bench.sh passes) each case runs beside its floor
// in alternating short slices of the same length (about a millisecond of the
// calling thread's CPU time each, the order swapped every pair), and a ratio
// is taken per pair: a spike of the machine lands in one pair and moves one
// ratio, not the verdict. The verdict is the median of the pairs' ratios
// against the target; a case misses only when that median exceeds the target
// by more than the tolerance (--tolerance=0.1, a fraction of the target). The
// exit status is 1 when a case misses or cannot run. Times are the calling
// thread's CPU time: on a shared machine wall time mostly counts the slices
// other processes get. --json=FILE writes the results, --chart-data=FILE one
// line per case for the chart, --filter=REGEX runs the cases and figures whose
// name it finds, --machine=TEXT names the machine in the results.
//
// Without --table every case and floor is an ordinary benchmark of the
// benchmark library, timed alone (what scripts/test.sh runs once, to prove
// they work).
//
// The stand-ins run quiet (no call log): cases and floors then time the
// applet and the calls it must make, not the stand-ins' bookkeeping. The heap
// is the C library's default, as hosts have it.
//
// With --second-thread a second thread sleeps in the process for the whole
// run, as hosts have threads: the C library and the runtime take their
// multi-threaded paths (atomic operations in locks) once a thread was started.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

// Without valgrind's headers the program times but cannot count.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#include <valgrind/valgrind.h>
#define VELM_BENCH_COUNTS 1
#else
#define VELM_BENCH_COUNTS 0
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(label)
#endif

#include "bench/Comparisons.h"
#include "velmsim/velmsim.h"

namespace velm::bench {

namespace {

std::map<std::string, Workload>& workloadList() {
  static std::map<std::string, Workload> list;
  return list;
}

std::vector<Comparison>& comparisonList() {
  static std::vector<Comparison> list;
  return list;
}

struct Figure {
  std::string title;
  std::string name;
  std::function<FigureResult()> measure;
};

std::vector<Figure>& figureList() {
  static std::vector<Figure> list;
  return list;
}

}  // namespace

void addWorkload(std::string name, Workload setUp) { workloadList().emplace(std::move(name), std::move(setUp)); }

void addComparison(Comparison comparison) { comparisonList().push_back(std::move(comparison)); }

void addFigure(std::string title, std::string name, std::function<FigureResult()> measure) {
  figureList().push_back({std::move(title), std::move(name), std::move(measure)});
}

}  // namespace velm::bench

namespace {

using velm::bench::Comparison;
using velm::bench::Loop;
using velm::bench::Run;
using velm::bench::Workload;

double threadNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

double quantileOf(std::vector<double> values, double fraction) {
  if (values.empty()) {
    return -1.0;
  }
  std::sort(values.begin(), values.end());
  const double position = fraction * static_cast<double>(values.size() - 1);
  const std::size_t below = static_cast<std::size_t>(position);
  const std::size_t above = std::min(below + 1, values.size() - 1);
  const double weight = position - static_cast<double>(below);
  return values[below] * (1.0 - weight) + values[above] * weight;
}

double medianOf(std::vector<double> values) { return quantileOf(std::move(values), 0.5); }

// How long a slice and a comparison take, in the thread's CPU time.
constexpr double sliceNanoseconds = 1e6;
constexpr double comparisonNanoseconds = 0.8e9;
constexpr std::size_t fewestPairs = 41;
constexpr std::size_t mostPairs = 4001;
// A loaded machine may give the thread a small share: the pairs taken by
// then are enough.
constexpr auto longestComparison = std::chrono::seconds(6);

struct Outcome {
  std::string error;
  double measured = -1.0;  // ns per iteration, medians of the slices
  double floor = -1.0;
  double subtracted = -1.0;
  std::vector<double> ratios;
};

// Sets up the case, the floor and what is subtracted, each inside the one
// before so that all stay alive, then hands their loops to `measure`.
class ChainRun final : public Run {
 public:
  ChainRun(std::vector<std::pair<std::string, const Workload*>> chain,
           std::function<void(const std::vector<Loop*>&)> measure)
      : chain(std::move(chain)), measure(std::move(measure)) {}

  // What kept the chain from being measured, if anything.
  std::string go() {
    setUpNext();
    if (failed()) {
      return chain[running].first + ": " + *failure();
    }
    if (loops.size() < chain.size()) {
      return chain[loops.size()].first + ": no loop";
    }
    return {};
  }

 protected:
  void timeLoop(Loop& loop) override {
    loops.push_back(&loop);
    if (loops.size() < chain.size()) {
      setUpNext();
    } else {
      measure(loops);
    }
  }

 private:
  void setUpNext() {
    running = loops.size();
    (*chain[running].second)(*this);
  }

  std::vector<std::pair<std::string, const Workload*>> chain;
  std::function<void(const std::vector<Loop*>&)> measure;
  std::vector<Loop*> loops;
  std::size_t running = 0;
};

double timeSlice(Loop& loop, std::uint64_t iterations) {
  loop.enter();
  const double start = threadNanoseconds();
  loop.run(iterations);
  return threadNanoseconds() - start;
}

// The iterations that fill a slice; warms the loop up on the way.
std::uint64_t calibrate(Loop& loop) {
  std::uint64_t iterations = 1;
  for (;;) {
    const double spent = std::max(timeSlice(loop, iterations), 1.0);
    if (spent >= sliceNanoseconds / 4 || iterations >= (std::uint64_t{1} << 32)) {
      const double fitting = static_cast<double>(iterations) * sliceNanoseconds / spent;
      return fitting < 1.0 ? 1 : static_cast<std::uint64_t>(fitting);
    }
    iterations *= spent < sliceNanoseconds / 100 ? 10 : 2;
  }
}

// Alternating slices of the loops, the order swapped every pair; a ratio per
// pair.
Outcome alternate(const std::vector<Loop*>& loops) {
  Outcome outcome;
  std::vector<std::uint64_t> iterations;
  for (Loop* loop : loops) {
    iterations.push_back(calibrate(*loop));
  }
  std::vector<std::vector<double>> perIteration(loops.size());
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = threadNanoseconds();
  for (std::size_t pair = 0; pair < mostPairs; ++pair) {
    std::vector<double> times(loops.size());
    for (std::size_t step = 0; step < loops.size(); ++step) {
      const std::size_t which = pair % 2 == 0 ? step : loops.size() - 1 - step;
      times[which] = timeSlice(*loops[which], iterations[which]) / static_cast<double>(iterations[which]);
      perIteration[which].push_back(times[which]);
    }
    const double judged = times[0] - (times.size() > 2 ? times[2] : 0.0);
    outcome.ratios.push_back(judged / times[1]);
    if (pair + 1 >= fewestPairs && (threadNanoseconds() - cpuStart >= comparisonNanoseconds ||
                                    std::chrono::steady_clock::now() - wallStart >= longestComparison)) {
      break;
    }
  }
  outcome.measured = medianOf(perIteration[0]);
  outcome.floor = medianOf(perIteration[1]);
  if (perIteration.size() > 2) {
    outcome.subtracted = medianOf(perIteration[2]);
  }
  return outcome;
}

// Counts instructions under callgrind (started with --collect-atstart=no and
// --callgrind-out-file=<dumps>): each count is a dump, read back at once.
class InstructionCounter {
 public:
  explicit InstructionCounter(std::string dumps) : dumps(std::move(dumps)) {}

  // Instructions per iteration: the difference of two fixed counts of
  // iterations (even, as some bodies take turns), after a warm-up, so that
  // the count is the same every run and the toggling drops out. Negative
  // when a dump cannot be read.
  double perIteration(Loop& loop) {
    loop.enter();
    loop.run(4);
    const double fewer = count(loop, 8);
    const double more = count(loop, 24);
    return fewer < 0 || more < 0 ? -1.0 : (more - fewer) / 16.0;
  }

 private:
  double count(Loop& loop, std::uint64_t iterations) {
    loop.enter();
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    loop.run(iterations);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("velm_bench");
    std::ifstream dump(dumps + "." + std::to_string(++dumpCount));
    std::string line;
    while (std::getline(dump, line)) {
      if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) {
        return std::strtod(line.c_str() + line.find(':') + 1, nullptr);
      }
    }
    return -1.0;
  }

  std::string dumps;
  int dumpCount = 0;
};

// A workload alone as an ordinary benchmark.
class StateRun final : public Run {
 public:
  explicit StateRun(benchmark::State& state) : state(state) {}

 protected:
  void timeLoop(Loop& loop) override {
    loop.enter();
    for (auto _ : state) {
      loop.run(1);
    }
  }

 private:
  benchmark::State& state;
};

std::string formatTime(double nanoseconds) {
  char text[32];
  if (nanoseconds < 0) {
    return "-";
  }
  if (nanoseconds < 1e4) {
    std::snprintf(text, sizeof text, "%.1f ns", nanoseconds);
  } else if (nanoseconds < 1e7) {
    std::snprintf(text, sizeof text, "%.1f us", nanoseconds / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.1f ms", nanoseconds / 1e6);
  }
  return text;
}

std::string jsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string jsonNumber(double value) {
  if (!std::isfinite(value) || value < 0) {
    return "null";
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

struct Line {
  const Comparison* comparison;
  Outcome outcome;
  double ratio = -1.0;  // median of the pairs' ratios of time
  double low = -1.0;
  double high = -1.0;
  double instructions = -1.0;  // ratio of instructions, when counted
  std::string verdict = "not measured";

  double judged() const { return comparison->judge == velm::bench::Judge::instructions ? instructions : ratio; }
};

struct FigureLine {
  std::string title;
  velm::bench::FigureResult result;
};

struct Options {
  double tolerance = 0.1;
  std::optional<std::regex> filter;
  std::string json;
  std::string chartData;
  std::string machine;
  std::string counts;  // instruction counts: written with --count, read with --table
  std::string dumps;   // callgrind's output file
};

bool selected(const Options& options, const std::string& name) {
  return !options.filter || std::regex_search(name, *options.filter);
}

const Workload* workloadNamed(const std::string& name) {
  const auto& list = velm::bench::workloadList();
  const auto found = list.find(name);
  return found == list.end() ? nullptr : &found->second;
}

// The case, its floor and what is subtracted, by name; empty with `error`
// set when one is missing.
std::vector<std::pair<std::string, const Workload*>> chainOf(const Comparison& comparison, std::string& error) {
  std::vector<std::pair<std::string, const Workload*>> chain;
  for (const std::string* name : {&comparison.measured, &comparison.floor, &comparison.subtract}) {
    if (name->empty()) continue;
    const Workload* workload = workloadNamed(*name);
    if (workload == nullptr) {
      error = *name + ": no such workload";
      return {};
    }
    chain.emplace_back(*name, workload);
  }
  return chain;
}

// A comparison's key in the file of counts.
std::string keyOf(const Comparison& comparison) {
  return comparison.measured + " " + comparison.floor + " " + comparison.subtract;
}

std::map<std::string, double> readCounts(const std::string& path) {
  std::map<std::string, double> counts;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t tab = line.rfind('\t');
    if (tab != std::string::npos && line[0] != '#') {
      counts[line.substr(0, tab)] = std::strtod(line.c_str() + tab + 1, nullptr);
    }
  }
  return counts;
}

Line compare(const Comparison& comparison, double tolerance, const std::map<std::string, double>& counts) {
  Line line{&comparison, {}};
  auto chain = chainOf(comparison, line.outcome.error);
  if (chain.empty()) {
    return line;
  }
  Outcome timed;
  const std::string error =
      ChainRun(std::move(chain), [&](const std::vector<Loop*>& loops) { timed = alternate(loops); }).go();
  line.outcome = std::move(timed);
  line.outcome.error = error;
  if (const auto found = counts.find(keyOf(comparison)); found != counts.end()) {
    line.instructions = found->second;
  }
  if (!line.outcome.error.empty() || line.outcome.ratios.empty()) {
    return line;
  }
  line.ratio = medianOf(line.outcome.ratios);
  line.low = quantileOf(line.outcome.ratios, 0.25);
  line.high = quantileOf(line.outcome.ratios, 0.75);
  const double judged = line.judged();
  if (judged < 0) {
    line.outcome.error = "no instruction count (scripts/bench.sh counts them under callgrind)";
    return line;
  }
  line.verdict = judged <= comparison.target ? "yes" : judged <= comparison.target * (1.0 + tolerance) ? "near" : "NO";
  return line;
}

bool missed(const Line& line) { return line.verdict != "yes" && line.verdict != "near"; }

std::string formatRatio(double ratio) {
  char text[16] = "-";
  if (ratio >= 0) {
    std::snprintf(text, sizeof text, "%.2f", ratio);
  }
  return text;
}

void printTable(const std::vector<Line>& lines, const std::vector<FigureLine>& figures) {
  std::printf("%-44s %10s %10s %6s %11s %6s %6s %7s %5s  %s\n", "case", "case", "floor", "time", "q1-q3", "pairs",
              "instr", "target", "judge", "met");
  for (const Line& line : lines) {
    const Comparison& comparison = *line.comparison;
    char target[16];
    std::snprintf(target, sizeof target, "<= %.3g", comparison.target);
    const std::string quartiles = line.low < 0 ? "-" : formatRatio(line.low) + "-" + formatRatio(line.high);
    std::printf("%-44s %10s %10s %6s %11s %6zu %6s %7s %5s  %s", comparison.title.c_str(),
                formatTime(line.outcome.measured - std::max(line.outcome.subtracted, 0.0)).c_str(),
                formatTime(line.outcome.floor).c_str(), formatRatio(line.ratio).c_str(), quartiles.c_str(),
                line.outcome.ratios.size(), formatRatio(line.instructions).c_str(), target,
                comparison.judge == velm::bench::Judge::instructions ? "instr" : "time", line.verdict.c_str());
    if (!line.outcome.error.empty()) {
      std::printf(" (%s)", line.outcome.error.c_str());
    }
    std::printf("\n    floor: %s\n", comparison.floorDoes.c_str());
    if (!comparison.subtract.empty()) {
      std::printf("    case: less %s (%s)\n", comparison.subtract.c_str(), formatTime(line.outcome.subtracted).c_str());
    }
  }
  if (!figures.empty()) {
    std::printf("\n%-44s %10s\n", "figure (no target)", "bytes");
  }
  for (const FigureLine& figure : figures) {
    if (!figure.result.error.empty()) {
      std::printf("%-44s %10s  (%s)\n", figure.title.c_str(), "-", figure.result.error.c_str());
    } else {
      std::printf("%-44s %10.0f\n", figure.title.c_str(), figure.result.bytes);
    }
  }
}

bool writeJson(const Options& options, const std::vector<Line>& lines, const std::vector<FigureLine>& figures) {
  std::ofstream out(options.json, std::ios::trunc);
  char date[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (gmtime_r(&now, &utc) != nullptr) {
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc);
  }
  out << "{\n  \"date\": " << jsonString(date) << ",\n  \"machine\": " << jsonString(options.machine)
      << ",\n  \"tolerance\": " << jsonNumber(options.tolerance) << ",\n  \"cases\": [\n";
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const Line& line = lines[index];
    const Comparison& comparison = *line.comparison;
    out << "    {\"title\": " << jsonString(comparison.title) << ", \"case\": " << jsonString(comparison.measured)
        << ", \"floor\": " << jsonString(comparison.floor) << ", \"floor_does\": " << jsonString(comparison.floorDoes);
    if (!comparison.subtract.empty()) {
      out << ", \"subtracted\": " << jsonString(comparison.subtract)
          << ", \"subtracted_ns\": " << jsonNumber(line.outcome.subtracted);
    }
    out << ", \"case_ns\": " << jsonNumber(line.outcome.measured)
        << ", \"floor_ns\": " << jsonNumber(line.outcome.floor) << ", \"time_ratio\": " << jsonNumber(line.ratio)
        << ", \"time_q1\": " << jsonNumber(line.low) << ", \"time_q3\": " << jsonNumber(line.high)
        << ", \"pairs\": " << line.outcome.ratios.size() << ", \"instruction_ratio\": " << jsonNumber(line.instructions)
        << ", \"judge\": " << jsonString(comparison.judge == velm::bench::Judge::instructions ? "instructions" : "time")
        << ", \"target\": " << jsonNumber(comparison.target) << ", \"verdict\": " << jsonString(line.verdict)
        << ", \"met\": " << (missed(line) ? "false" : "true");
    if (!line.outcome.error.empty()) {
      out << ", \"error\": " << jsonString(line.outcome.error);
    }
    out << "}" << (index + 1 < lines.size() ? "," : "") << "\n";
  }
  out << "  ],\n  \"figures\": [\n";
  for (std::size_t index = 0; index < figures.size(); ++index) {
    out << "    {\"title\": " << jsonString(figures[index].title)
        << ", \"bytes\": " << jsonNumber(figures[index].result.bytes);
    if (!figures[index].result.error.empty()) {
      out << ", \"error\": " << jsonString(figures[index].result.error);
    }
    out << "}" << (index + 1 < figures.size() ? "," : "") << "\n";
  }
  out << "  ]\n}\n";
  return static_cast<bool>(out);
}

// One line per case (tab-separated, for bench/chart.gp): its place, the
// ratios over the target (the median of time and its quartiles, and of
// instructions), the verdict, whether instructions judge, and the title.
bool writeChartData(const std::string& path, const std::vector<Line>& lines) {
  std::ofstream out(path, std::ios::trunc);
  out << "# place\ttime/target\tq1/target\tq3/target\tinstructions/target\tmet (2 yes, 1 near, 0 no)\t"
         "instructions judge\ttitle\n";
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const Line& line = lines[index];
    const double target = line.comparison->target;
    const auto share = [&](double value) { return value < 0 ? std::string("NaN") : jsonNumber(value / target); };
    out << index << '\t' << share(line.ratio) << '\t' << share(line.low) << '\t' << share(line.high) << '\t'
        << share(line.instructions) << '\t'
        << (line.verdict == "yes"    ? 2
            : line.verdict == "near" ? 1
                                     : 0)
        << '\t' << (line.comparison->judge == velm::bench::Judge::instructions ? 1 : 0) << '\t'
        << line.comparison->title << '\n';
  }
  return static_cast<bool>(out);
}

int runTable(const Options& options) {
  const std::map<std::string, double> counts =
      options.counts.empty() ? std::map<std::string, double>() : readCounts(options.counts);
  std::vector<Line> lines;
  for (const Comparison& comparison : velm::bench::comparisonList()) {
    if (selected(options, comparison.measured)) {
      lines.push_back(compare(comparison, options.tolerance, counts));
    }
  }
  std::vector<FigureLine> figures;
  for (const auto& figure : velm::bench::figureList()) {
    if (selected(options, figure.name)) {
      figures.push_back({figure.title, figure.measure()});
    }
  }
  printTable(lines, figures);
  bool ok =
      std::none_of(lines.begin(), lines.end(), missed) &&
      std::all_of(figures.begin(), figures.end(), [](const FigureLine& figure) { return figure.result.error.empty(); });
  if (!options.json.empty() && !writeJson(options, lines, figures)) {
    std::fprintf(stderr, "cannot write %s\n", options.json.c_str());
    ok = false;
  }
  if (!options.chartData.empty() && !writeChartData(options.chartData, lines)) {
    std::fprintf(stderr, "cannot write %s\n", options.chartData.c_str());
    ok = false;
  }
  return ok ? 0 : 1;
}

// Under callgrind: the ratio of instructions per iteration of each
// comparison, one line each to options.counts.
int runCount(const Options& options) {
  if (!VELM_BENCH_COUNTS) {
    std::fprintf(stderr, "--count: built without valgrind's headers\n");
    return 2;
  }
  if (!RUNNING_ON_VALGRIND) {
    std::fprintf(stderr, "--count runs under valgrind --tool=callgrind --collect-atstart=no\n");
    return 2;
  }
  std::ofstream out(options.counts, std::ios::trunc);
  out << "# case floor subtracted\tinstructions per iteration over the floor's\n";
  InstructionCounter counter(options.dumps);
  int failures = 0;
  for (const Comparison& comparison : velm::bench::comparisonList()) {
    if (!selected(options, comparison.measured)) {
      continue;
    }
    std::string error;
    auto chain = chainOf(comparison, error);
    double ratio = -1.0;
    if (!chain.empty()) {
      error = ChainRun(std::move(chain), [&](const std::vector<Loop*>& loops) {
                std::vector<double> counts;
                for (Loop* loop : loops) {
                  counts.push_back(counter.perIteration(*loop));
                }
                if (std::all_of(counts.begin(), counts.end(), [](double count) { return count > 0; })) {
                  ratio = (counts[0] - (counts.size() > 2 ? counts[2] : 0.0)) / counts[1];
                }
              }).go();
    }
    if (ratio < 0) {
      ++failures;
      std::fprintf(stderr, "%s: no count%s%s\n", comparison.title.c_str(), error.empty() ? "" : ": ", error.c_str());
      continue;
    }
    out << keyOf(comparison) << '\t' << jsonNumber(ratio) << '\n';
  }
  return failures == 0 && out ? 0 : 1;
}

void registerWithLibrary() {
  for (const auto& [name, setUp] : velm::bench::workloadList()) {
    const Workload* workload = &setUp;
    benchmark::RegisterBenchmark(name.c_str(), [workload](benchmark::State& state) {
      StateRun run(state);
      (*workload)(run);
      if (run.failed()) {
        state.SkipWithError(run.failure()->c_str());
      }
    });
  }
  for (const auto& figure : velm::bench::figureList()) {
    const auto* measure = &figure.measure;
    benchmark::RegisterBenchmark(figure.name.c_str(), [measure](benchmark::State& state) {
      velm::bench::FigureResult result;
      for (auto _ : state) {
        result = (*measure)();
      }
      if (!result.error.empty()) {
        state.SkipWithError(result.error.c_str());
      }
      state.counters["bytes"] = result.bytes;
    })->Iterations(1);
  }
}

// The usual console report; counts the benchmarks that failed to run.
class CheckingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      failures += run.error_occurred ? 1 : 0;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  int failures = 0;
};

// A thread that sleeps until the object is destroyed.
class SleepingThread {
 public:
  SleepingThread()
      : thread([this] {
          std::unique_lock hold(mutex);
          wake.wait(hold, [this] { return stop; });
        }) {}
  SleepingThread(const SleepingThread&) = delete;
  SleepingThread& operator=(const SleepingThread&) = delete;
  ~SleepingThread() {
    {
      std::lock_guard hold(mutex);
      stop = true;
    }
    wake.notify_one();
    thread.join();
  }

 private:
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  std::thread thread;
};

std::optional<std::string> valueOf(const char* argument, const char* option) {
  const std::size_t length = std::strlen(option);
  if (std::strncmp(argument, option, length) == 0 && argument[length] == '=') {
    return std::string(argument + length + 1);
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  velmsim_setQuiet(1);
  bool table = false;
  bool secondThread = false;
  bool count = false;
  Options options;
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--table") == 0) {
      table = true;
    } else if (std::strcmp(argv[i], "--second-thread") == 0) {
      secondThread = true;
    } else if (const auto tolerance = valueOf(argv[i], "--tolerance")) {
      options.tolerance = std::strtod(tolerance->c_str(), nullptr);
    } else if (const auto filter = valueOf(argv[i], "--filter")) {
      options.filter.emplace(*filter);
    } else if (const auto json = valueOf(argv[i], "--json")) {
      options.json = *json;
    } else if (const auto chartData = valueOf(argv[i], "--chart-data")) {
      options.chartData = *chartData;
    } else if (const auto counts = valueOf(argv[i], "--counts")) {
      options.counts = *counts;
    } else if (const auto dumps = valueOf(argv[i], "--callgrind-out")) {
      options.dumps = *dumps;
    } else if (std::strcmp(argv[i], "--count") == 0) {
      count = true;
    } else if (const auto machine = valueOf(argv[i], "--machine")) {
      options.machine = *machine;
    } else {
      arguments.push_back(argv[i]);
    }
  }
  std::optional<SleepingThread> sleeper;
  if (secondThread) {
    sleeper.emplace();
  }
  if (table || count) {
    if (arguments.size() > 1) {
      std::fprintf(stderr, "unknown argument: %s\n", arguments[1]);
      return 2;
    }
    return count ? runCount(options) : runTable(options);
  }
  registerWithLibrary();
  int argumentCount = static_cast<int>(arguments.size());
  benchmark::Initialize(&argumentCount, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(argumentCount, arguments.data())) {
    return 2;
  }
  CheckingReporter console;
  benchmark::RunSpecifiedBenchmarks(&console);
  benchmark::Shutdown();
  return console.failures == 0 ? 0 : 1;
}
