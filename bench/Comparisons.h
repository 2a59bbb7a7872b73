#pragma once

// The workloads and the lines of the table that scripts/bench.sh prints: a
// case beside its floor, run in alternating short slices, and the largest
// acceptable ratio.
//
// A workload is a set-up function: it builds what it needs, checks once that
// the work it times gives the right result (Run::fail otherwise) and hands
// its body to Run::loop, which returns when the timing is over. The body is
// called once per iteration; the set-up's objects stay alive meanwhile.

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

namespace velm::bench {

// A body, made virtual once per slice and not per iteration.
class Loop {
 public:
  virtual ~Loop() = default;
  // Untimed, before each slice (e.g. to enter the workload's directory).
  virtual void enter() = 0;
  virtual void run(std::uint64_t iterations) = 0;
};

template <typename Body, typename Enter>
class LoopOf final : public Loop {
 public:
  LoopOf(Body& body, Enter& enterSlice) : body(body), enterSlice(enterSlice) {}
  void enter() override { enterSlice(); }
  void run(std::uint64_t iterations) override {
    for (std::uint64_t i = 0; i < iterations; ++i) {
      body();
    }
  }

 private:
  Body& body;
  Enter& enterSlice;
};

class Run {
 public:
  virtual ~Run() = default;
  // The workload cannot run or gives a wrong result; its loop then does nothing.
  void fail(const std::string& message) {
    if (!error) error = message;
  }
  bool failed() const { return error.has_value(); }
  const std::optional<std::string>& failure() const { return error; }

  template <typename Body>
  void loop(Body&& body) {
    loop(std::forward<Body>(body), [] {});
  }
  template <typename Body, typename Enter>
  void loop(Body&& body, Enter&& enterSlice) {
    if (failed()) return;
    LoopOf<std::remove_reference_t<Body>, std::remove_reference_t<Enter>> erased(body, enterSlice);
    timeLoop(erased);
  }

 protected:
  virtual void timeLoop(Loop& loop) = 0;

 private:
  std::optional<std::string> error;
};

using Workload = std::function<void(Run&)>;

void addWorkload(std::string name, Workload setUp);

// What decides whether a case meets its target. Time: the median of the
// paired slices' ratios. Instructions: the ratio of the instructions one
// iteration executes, counted under callgrind; exact, so one build always
// gets one verdict, for paths that run in the process (no system calls) and
// whose time is a few nanoseconds, where a machine's state swings the ratio
// of times by more than the tolerance.
enum class Judge { time, instructions };

struct Comparison {
  std::string title;
  std::string measured;   // workload name of the case
  std::string floor;      // workload name of its floor
  std::string floorDoes;  // what the floor does, printed under the line
  double target = 1.0;
  // A workload whose time per iteration is taken off the case's: a part of
  // the case's iteration that is needed to reach its state but not judged.
  std::string subtract;
  Judge judge = Judge::time;
};

void addComparison(Comparison comparison);

// A figure without target: bytes, or the reason there are none.
struct FigureResult {
  double bytes = -1.0;
  std::string error;
};
void addFigure(std::string title, std::string name, std::function<FigureResult()> measure);

}  // namespace velm::bench
