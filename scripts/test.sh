#!/usr/bin/env bash
# Checks the code's format, builds every library and test, runs every test,
# then the Windows x64 build under Wine, then the fuzzing harnesses for a
# bounded time and the concurrency tests under ThreadSanitizer, then every
# test again under AddressSanitizer + UndefinedBehaviorSanitizer. Exits
# non-zero on any failure.
# The default run also checks docs/parameters/ against the built applets
# (label docs; scripts/update-parameter-reference.sh rewrites it).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
velm_ensure_packages "${VELM_BUILD_PACKAGES[@]}"
velm_ensure_comma_locale

jobs=$(nproc)
. scripts/lib/test-run.sh
. scripts/lib/wine.sh
. scripts/lib/fuzz.sh

# What the run makes in TMPDIR lives in $VELM_TEST_RUN, and goes with
# whatever it started, however the run ends.
velm_run_begin

# Each run leaves a configuration file here and loads the one the other
# system left: Linux writes, Windows loads and writes, Linux loads again.
VELM_CONFIG_EXCHANGE_DIR=$VELM_TEST_RUN/exchange
mkdir "$VELM_CONFIG_EXCHANGE_DIR"
export VELM_CONFIG_EXCHANGE_DIR

# The code's format: one .clang-format at the root, which every C++ file
# follows (clang-format -i on a file puts it right).
run_format_check() {
  if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "== format: not a git checkout, not checked"
    return 0
  fi
  echo "== format: clang-format --dry-run --Werror"
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
}

run_preset() {
  local preset=$1
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  ctest --preset "$preset" -j "$jobs"
}

# The Windows x64 build, each test program started once under Wine. It runs
# between the two Linux runs so that CTest's summary stays the last output.
run_windows() {
  velm_ensure_packages "${VELM_WINDOWS_PACKAGES[@]}"
  echo "== mingw: configure and build (Windows x64)"
  cmake --preset mingw >/dev/null
  cmake --build --preset mingw -j "$jobs"
  echo "== mingw: test under Wine"
  velm_wine_start
  local status=0
  ctest --preset mingw -j "$jobs" || status=$?
  velm_wine_report_restarts
  velm_wine_stop
  return "$status"
}

# The fuzzing harnesses (clang), a bounded time each.
run_fuzz() {
  velm_fuzz "$jobs"
}

# The benchmarks are built beside the tests and each case run once with a tiny
# minimum time, to prove they work; no timing is judged here (scripts/bench.sh
# does that, in an optimised build of its own).
run_bench_smoke() {
  echo "== bench: build and run each case once"
  cmake --preset default -DVELM_BUILD_BENCH=ON >/dev/null
  cmake --build --preset default -j "$jobs" --target velm_bench
  build/default/bench/velm_bench --benchmark_min_time=0.000001 >/dev/null
}

# The start/stop endurance loop runs over Ostrel in every test run; each run
# also takes one other built applet, a different one from commit to commit
# (by the number of commits), so that the time stays that of one applet.
run_endurance_turn() {
  local libraries=() library
  for library in build/default/applets/*/*.so; do
    [[ "$(basename "$library")" == Ostrel.so ]] || libraries+=("$library")
  done
  [ ${#libraries[@]} -gt 0 ] || return 0
  local turn
  turn=$(( $(git rev-list --count HEAD 2>/dev/null || echo 0) % ${#libraries[@]} ))
  library=${libraries[$turn]}
  echo "== endurance loop over $(basename "$library" .so)"
  VELM_ENDURANCE_APPLET=$PWD/$library build/default/tests/reliability_tests --gtest_filter='*Endurance*' --gtest_brief=1
}

# Each step says how long it took, so that the whole run can be kept within
# its time on a small machine.
timed() {
  local started=$SECONDS
  velm_run_step "$@"
  echo "== $* took $((SECONDS - started)) s"
}

timed run_format_check
timed run_preset default
timed run_endurance_turn
timed run_bench_smoke
timed run_windows
timed run_fuzz
timed run_preset tsan
timed run_preset asan
echo "== the whole run took $SECONDS s"
