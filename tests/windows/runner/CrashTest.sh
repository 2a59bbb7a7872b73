#!/usr/bin/env bash
# Every crash of a Windows program started through the runner is a failure,
# every time: each way of crashing is started several times (Wine's crash
# debugger, where it runs, ended such a program with status 0 in about one
# start of three), a few at once, also where the caller asks for that
# debugger. The same program ending normally passes.
#   CrashTest.sh <runner> <crash program>
set -uo pipefail
runner=$1
program=$2
failures=0
# <how>[/<the caller's WINEDLLOVERRIDES>]
check() {
  local how=${1%%/*} expected=$2 overrides="" status
  [[ "$1" != */* ]] || overrides=${1#*/}
  WINEDLLOVERRIDES=$overrides "$runner" "$program" "$how" >/dev/null 2>&1
  status=$?
  if [ "$expected" = fails ] && [ "$status" -eq 0 ]; then
    echo "FAILED: a crash ($1) ended with exit status 0"
    return 1
  fi
  if [ "$expected" = passes ] && [ "$status" -ne 0 ]; then
    echo "FAILED: the program ended normally ($1) and the runner gave exit status $status"
    return 1
  fi
}
starts=()
for _ in 1 2 3 4; do
  starts+=(access access access thread throw raise pass access/winedbg.exe=b thread/winedbg.exe=b)
done
pids=()
for how in "${starts[@]}"; do
  expected=fails
  [ "${how%%/*}" = pass ] && expected=passes
  check "$how" "$expected" &
  pids+=($!)
  if [ ${#pids[@]} -ge 4 ]; then
    wait "${pids[0]}" || failures=$((failures + 1))
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || failures=$((failures + 1))
done
if [ "$failures" -ne 0 ]; then exit 1; fi
echo "passed: ${#starts[@]} starts, every crash a failure"
