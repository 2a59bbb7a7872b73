#!/usr/bin/env bash
# Builds the benchmarks (preset "bench": optimised, without debug information
# or sanitizers) and prints one table: each case's median CPU time beside the
# median of its floor measured in the same run, their ratio (with the lowest
# and highest ratio of a single repetition), the target ratio and whether it
# is met. Repetitions run in random order, so that a case and its floor see
# the same machine. Exits non-zero only when a case's median ratio misses its
# target by more than the tolerance, or a case cannot run. A second thread
# sleeps in the process throughout, as hosts have threads: locks are timed on
# the C library's multi-threaded path. Extra arguments go
# to the benchmark program (e.g. --benchmark_filter=start_up,
# --tolerance=0.2, --benchmark_repetitions=15).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
velm_ensure_packages "${VELM_BUILD_PACKAGES[@]}"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake --preset bench && cmake --build --preset bench -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi

build/bench/bench/velm_bench --table --tolerance=0.1 --benchmark_repetitions=9 --benchmark_min_time=0.2 \
  --benchmark_enable_random_interleaving=true --second-thread "$@"
