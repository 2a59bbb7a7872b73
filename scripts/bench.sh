#!/usr/bin/env bash
# Builds the benchmarks (preset "bench": optimised, without debug information
# or sanitizers) and prints one table. Each case runs beside its floor in
# alternating short slices: the median of the pairs' ratios of time (with the
# middle half of them, q1-q3). Each case's and floor's instructions per
# iteration are also counted under callgrind, exactly: their ratio (instr).
# The case's judge (instr or time) decides whether it meets its target. Exits
# non-zero only when a case misses its target by more than the tolerance, or
# a case cannot run. A second thread sleeps in the process throughout, as
# hosts have threads: locks are timed on the C library's multi-threaded path.
# Writes the results to build/bench/results.json and a chart of each case's
# ratio against its target to build/bench/results.png. Extra arguments go to
# both runs of the benchmark program (e.g. --filter=start_up). It builds with
# as many jobs as CMAKE_BUILD_PARALLEL_LEVEL says, as CMake takes it, or with
# every core when it is unset.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
velm_ensure_packages "${VELM_BUILD_PACKAGES[@]}" "${VELM_BENCH_PACKAGES[@]}" valgrind

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake --preset bench && cmake --build --preset bench -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"; } >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi

out=$PWD/build/bench
bench=$out/bench/velm_bench
tolerance=0.1
cpu=$(sed -n 's/^model name[[:space:]]*:[[:space:]]*//p' /proc/cpuinfo | head -n 1)
machine="$(nproc) CPUs, ${cpu:-unknown CPU}, load $(cut -d ' ' -f 1 /proc/loadavg) at the start"

# A case that cannot be counted shows in the table as not measured.
rm -rf "$out/callgrind" "$out/counts.tsv" && mkdir -p "$out/callgrind"
if ! valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/callgrind/dump" \
  "$bench" --count --counts="$out/counts.tsv" --callgrind-out="$out/callgrind/dump" --second-thread "$@" \
  >"$log" 2>&1; then
  grep -v '^==[0-9]*==' "$log" >&2 || true
fi
rm -rf "$out/callgrind"

status=0
"$bench" --table --tolerance="$tolerance" --second-thread --counts="$out/counts.tsv" --json="$out/results.json" \
  --chart-data="$out/results.tsv" --machine="$machine" "$@" || status=$?
if [ -s "$out/results.tsv" ]; then
  gnuplot -e "data='$out/results.tsv'; output='$out/results.png'; tolerance=$tolerance" \
    -e "heading='scripts/bench.sh, $(date -u +%F), $machine'" bench/chart.gp
  echo "results: $out/results.json, chart: $out/results.png"
fi
exit "$status"
