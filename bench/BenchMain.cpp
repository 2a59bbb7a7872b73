// Runs the benchmarks. With --table (what scripts/bench.sh passes) the usual
// report is replaced by one table: per case its median time, the median of
// its floor from the same run, their ratio and the target ratio. Absolute
// times on a shared machine are noise; the ratios hold.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// A line of the table: the case's benchmark, the one that is its floor and
// the largest ratio of the two that is acceptable.
struct Comparison {
  const char* title;
  const char* measured;
  const char* floor;
  double target;
};

constexpr Comparison comparisons[] = {
    {"get FG_WIDTH through the export", "get_width/applet", "get_width/floor", 3.0},
    {"set FG_WIDTH (one design write)", "set_width/applet", "set_width/floor", 2.0},
    {"Fg_getParameterIdByName", "id_by_name/applet", "id_by_name/floor", 3.0},
    {"Fg_getParameterName", "parameter_name/applet", "parameter_name/floor", 3.0},
    {"Fg_getEventMask", "event_mask/applet", "event_mask/floor", 3.0},
    {"Std_entry + Fg_FreeGrabber, defaults", "start_up/applet", "start_up/floor", 2.0},
    {"Fg_getParameterInfoXML port 0", "xml_port0/applet", "xml_port0/floor", 20.0},
    {"Fg_saveConfig + Fg_loadConfig", "save_load/applet", "save_load/floor", 3.0},
    {"software trigger, 2040 pulses", "software_trigger/applet", "software_trigger/floor", 1.5},
    {"growth: DRA start-up, 4096 vs 1024 regs", "start_up_dra/4096", "start_up_dra/1024", 4.5},
};

// Collects the time per iteration of every repetition, by benchmark name.
class CollectingReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) {
        continue;
      }
      if (run.error_occurred) {
        errors[run.run_name.str()] = run.error_message;
        continue;
      }
      const double nanoseconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      times[run.run_name.str()].push_back(nanoseconds);
    }
  }

  // The median time in nanoseconds, or a negative number without one.
  double median(const std::string& name) const {
    const auto found = times.find(name);
    if (found == times.end() || found->second.empty()) {
      return -1.0;
    }
    std::vector<double> values = found->second;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
  }

  std::string error(const std::string& name) const {
    const auto found = errors.find(name);
    return found == errors.end() ? std::string() : found->second;
  }

 private:
  std::map<std::string, std::vector<double>> times;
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
int printTable(const CollectingReporter& results) {
  int missed = 0;
  std::printf("%-42s %12s %12s %8s %8s  %s\n", "case", "median", "floor", "ratio", "target", "met");
  for (const Comparison& comparison : comparisons) {
    const double measured = results.median(comparison.measured);
    const double floor = results.median(comparison.floor);
    const bool failed = !results.error(comparison.measured).empty() || !results.error(comparison.floor).empty();
    // Cases a filter left out are not shown.
    if (measured < 0 && floor < 0 && !failed) {
      continue;
    }
    char ratio[32] = "-";
    char target[32];
    std::snprintf(target, sizeof target, "<= %.3g", comparison.target);
    const char* verdict = "not measured";
    if (measured > 0 && floor > 0) {
      const double value = measured / floor;
      std::snprintf(ratio, sizeof ratio, "%.2f", value);
      verdict = value <= comparison.target ? "yes" : "NO";
    }
    if (std::strcmp(verdict, "yes") != 0) {
      ++missed;
    }
    std::printf("%-42s %12s %12s %8s %8s  %s", comparison.title, formatTime(measured).c_str(),
                formatTime(floor).c_str(), ratio, target, verdict);
    for (const char* name : {comparison.measured, comparison.floor}) {
      if (const std::string error = results.error(name); !error.empty()) {
        std::printf(" (%s: %s)", name, error.c_str());
      }
    }
    std::printf("\n");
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

}  // namespace

int main(int argc, char** argv) {
  keepFreedMemory();
  bool table = false;
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--table") == 0) {
      table = true;
    } else {
      arguments.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
    return 2;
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
  return printTable(results) == 0 ? 0 : 1;
}
