#!/usr/bin/env bash
# Builds the benchmarks (preset "bench": optimised, no sanitizers) and prints
# one table: each case's median time beside the median of its floor measured
# in the same run, their ratio, the target ratio and whether it is met. Exits
# non-zero when a target is missed. Extra arguments go to the benchmark
# program (e.g. --benchmark_filter=start_up).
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

# Repetitions in random order, so that a case and its floor see the same
# machine; the table takes the median of each.
build/bench/bench/velm_bench --table --benchmark_repetitions=9 --benchmark_min_time=0.2 \
  --benchmark_enable_random_interleaving=true "$@"
