// Runs the benchmarks. With --table (what scripts/bench.sh passes) the usual
// report is replaced by one table: per case the median CPU time of its
// repetitions,
// the median of its floor from the same run, their ratio with the smallest
// and largest ratio of a single repetition, and the target ratio. The time is
// the calling thread's CPU time (every case runs on it): on a shared machine
// wall time mostly counts the slices other processes get, and for files the
// disk's. Absolute times are noise there; the ratios of medians hold. A case
// misses only when its median ratio exceeds the target by more than the
// tolerance (--tolerance=0.1, a fraction of the target); the exit status is
// the number of misses and cases that could not run, capped at 1.
//
// The stand-ins run quiet (no call log): cases and floors then time the
// applet and the calls it must make, not the stand-ins' bookkeeping.
//
// With --second-thread a second thread sleeps in the process for the whole
// run, as hosts have threads: the C library and the runtime take their
// multi-threaded paths (atomic operations in locks) once a thread was started.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "bench/Comparisons.h"
#include "velmsim/velmsim.h"

namespace velm::bench {

namespace {

std::vector<Comparison>& comparisonList() {
  static std::vector<Comparison> list;
  return list;
}

std::vector<std::pair<std::string, std::string>>& figureList() {
  static std::vector<std::pair<std::string, std::string>> list;
  return list;
}

}  // namespace

void addComparison(Comparison comparison) { comparisonList().push_back(std::move(comparison)); }

const std::vector<Comparison>& comparisons() { return comparisonList(); }

void addFigure(std::string title, std::string benchmark) {
  figureList().emplace_back(std::move(title), std::move(benchmark));
}

}  // namespace velm::bench

namespace {

using velm::bench::Comparison;

double medianOf(std::vector<double> values) {
  if (values.empty()) {
    return -1.0;
  }
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Collects the CPU time per iteration and the counters of every
// repetition, by benchmark name.
class CollectingReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) {
        continue;
      }
      const std::string name = run.run_name.str();
      if (run.error_occurred) {
        errors[name] = run.error_message;
        continue;
      }
      const double scale = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      cpu[name].push_back(run.GetAdjustedCPUTime() * scale);
      for (const auto& [counter, value] : run.counters) {
        counters[name][counter].push_back(value.value);
      }
    }
  }

  const std::vector<double>& times(const std::string& name) const {
    static const std::vector<double> none;
    const auto found = cpu.find(name);
    return found == cpu.end() ? none : found->second;
  }

  double counter(const std::string& name, const std::string& counterName) const {
    const auto found = counters.find(name);
    if (found == counters.end()) return -1.0;
    const auto values = found->second.find(counterName);
    return values == found->second.end() ? -1.0 : medianOf(values->second);
  }

  std::string error(const std::string& name) const {
    const auto found = errors.find(name);
    return found == errors.end() ? std::string() : found->second;
  }

 private:
  std::map<std::string, std::vector<double>> cpu;
  std::map<std::string, std::map<std::string, std::vector<double>>> counters;
  std::map<std::string, std::string> errors;
};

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

// Prints the table; the number of comparisons that missed their target or
// could not be made.
int printTable(const CollectingReporter& results, double tolerance) {
  int missed = 0;
  std::printf("%-44s %11s %11s %7s %7s %7s %8s  %s\n", "case", "median", "floor", "ratio", "min", "max",
              "target", "met");
  for (const Comparison& comparison : velm::bench::comparisons()) {
    const std::vector<double>& measuredTimes = results.times(comparison.measured);
    const double measured = medianOf(measuredTimes);
    const double floor = medianOf(results.times(comparison.floor));
    const bool failed = !results.error(comparison.measured).empty() || !results.error(comparison.floor).empty();
    // Cases a filter left out are not shown.
    if (measured < 0 && floor < 0 && !failed) {
      continue;
    }
    char ratio[16] = "-";
    char lowest[16] = "-";
    char highest[16] = "-";
    char target[16];
    std::snprintf(target, sizeof target, "<= %.3g", comparison.target);
    const char* verdict = "not measured";
    if (!failed && measured > 0 && floor > 0) {
      const double value = measured / floor;
      const auto [least, most] = std::minmax_element(measuredTimes.begin(), measuredTimes.end());
      std::snprintf(ratio, sizeof ratio, "%.2f", value);
      std::snprintf(lowest, sizeof lowest, "%.2f", *least / floor);
      std::snprintf(highest, sizeof highest, "%.2f", *most / floor);
      verdict = value <= comparison.target ? "yes" : value <= comparison.target * (1.0 + tolerance) ? "near" : "NO";
    }
    if (std::strcmp(verdict, "yes") != 0 && std::strcmp(verdict, "near") != 0) {
      ++missed;
    }
    std::printf("%-44s %11s %11s %7s %7s %7s %8s  %s", comparison.title.c_str(), formatTime(measured).c_str(),
                formatTime(floor).c_str(), ratio, lowest, highest, target, verdict);
    for (const std::string& name : {comparison.measured, comparison.floor}) {
      if (const std::string error = results.error(name); !error.empty()) {
        std::printf(" (%s: %s)", name.c_str(), error.c_str());
      }
    }
    std::printf("\n    floor: %s\n", comparison.floorDoes.c_str());
  }
  bool heading = false;
  for (const auto& [title, benchmarkName] : velm::bench::figureList()) {
    const double bytes = results.counter(benchmarkName, "bytes");
    if (bytes < 0 && results.error(benchmarkName).empty()) {
      continue;
    }
    if (!heading) {
      std::printf("\n%-44s %11s\n", "figure (no target)", "bytes");
      heading = true;
    }
    if (const std::string error = results.error(benchmarkName); !error.empty()) {
      ++missed;
      std::printf("%-44s %11s  (%s)\n", title.c_str(), "-", error.c_str());
    } else {
      std::printf("%-44s %11.0f\n", title.c_str(), bytes);
    }
  }
  return missed;
}

// The process keeps the memory it frees, as a host with a warm heap does.
// Otherwise the C library hands the pages of a shut-down applet back to the
// system and the next start-up faults them in again: the cases would measure
// the library's trim policy and the machine's page-fault cost, which jump
// once a start-up needs a few MB, rather than the applet.
void keepFreedMemory() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}

// A thread that sleeps until the object is destroyed.
class SleepingThread {
 public:
  SleepingThread() : thread([this] {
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

}  // namespace

int main(int argc, char** argv) {
  // --default-heap: the C library's own trim policy, as a host that does
  // not tune its heap has it.
  if (std::none_of(argv, argv + argc, [](const char* argument) { return std::strcmp(argument, "--default-heap") == 0; })) {
    keepFreedMemory();
  }
  velmsim_setQuiet(1);
  bool table = false;
  bool secondThread = false;
  double tolerance = 0.1;
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--default-heap") == 0) {
      continue;
    }
    if (std::strcmp(argv[i], "--table") == 0) {
      table = true;
    } else if (std::strcmp(argv[i], "--second-thread") == 0) {
      secondThread = true;
    } else if (std::strncmp(argv[i], "--tolerance=", 12) == 0) {
      tolerance = std::strtod(argv[i] + 12, nullptr);
    } else {
      arguments.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
    return 2;
  }
  std::optional<SleepingThread> sleeper;
  if (secondThread) {
    sleeper.emplace();
  }
  if (!table) {
    CheckingReporter console;
    benchmark::RunSpecifiedBenchmarks(&console);
    benchmark::Shutdown();
    return console.failures == 0 ? 0 : 1;
  }
  CollectingReporter results;
  benchmark::RunSpecifiedBenchmarks(&results);
  benchmark::Shutdown();
  return printTable(results, tolerance) == 0 ? 0 : 1;
}
