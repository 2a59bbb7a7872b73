#!/usr/bin/env bash
# scripts/lib/test-run.sh, which scripts/test.sh begins its run with: however
# a run ends (its end, a failed step, INT or TERM to its shell or to its
# process group, KILL to its process group), within seconds none of its
# processes runs any more, also one that left the group as Wine's server
# does, and nothing it made is left in TMPDIR: its folder, the Wine prefix
# and the server's folder, the file of a compiler that CMake started in a
# group of its own and that was killed half-way, the folder a test made in
# /tmp under the run's name. Another run, still going, keeps all of its own,
# and a process that holds the run's name only inside a value of its own
# keeps running. A run whose folder cannot be made stops before anything else.
#   TestRunTest.sh <scripts/lib/test-run.sh>
set -uo pipefail
lib=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/velm-test-run-test.XXXXXX")
# Ends only what this test started: its jobs still running (a run, in a
# group of its own), and whatever carries the name of a run it started.
runs=()
cleanup() {
  local job run left
  for job in $(jobs -p); do kill -KILL -- "-$job" "$job" 2>/dev/null; done
  for run in "${runs[@]}"; do
    left=$(running "$run")
    [ -z "$left" ] || kill -KILL $left 2>/dev/null
    rm -rf "/tmp/$(basename "$run")-"*
  done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/tmp"

# A run as scripts/test.sh makes it: a Wine prefix and its server's folder in
# TMPDIR, a server that leaves the run's process group, a compiler CMake
# started in a group of its own that makes and removes a file in TMPDIR, a
# test's folder in /tmp, then a step that says "ready" and does what the case
# asks.
cat >"$work/run.sh" <<'EOF'
set -euo pipefail
. "$1"
step=$2
velm_run_begin
prefix=$(mktemp -d "$TMPDIR/velm-wine.XXXXXX")
mkdir -p "$TMPDIR/wine-stand-in/server-fe00-1234"
echo wine-stand-in >"$prefix/wineserver"
setsid sleep 600 </dev/null >/dev/null 2>&1 &
setsid sh -c 'while :; do : >"$TMPDIR/cc$$.s"; sleep 0.1; rm -f "$TMPDIR/cc$$.s"; done' </dev/null >/dev/null 2>&1 &
mktemp -d "/tmp/$(basename "$VELM_TEST_RUN")-velm-config-XXXXXX" >/dev/null
run_step() {
  echo "ready $VELM_TEST_RUN"
  case $step in
    ends) ;;
    fails) false ;;
    waits) sleep 600 ;;
  esac
}
velm_run_step run_step
EOF

# The waits below end as soon as what they wait for is there; their bound
# (tenths of a second) only stops a run that hangs, and a busy machine may take
# many seconds where a quiet one takes one.
patience=1200

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Starts a run in a process group of its own, taking INT as a shell started
# in the foreground does (a command started with & ignores it); sets `pid`
# and `run`.
start_run() {
  local name=$1 step=$2
  TMPDIR="$work/tmp" setsid env --default-signal=INT,QUIT bash "$work/run.sh" "$lib" "$step" >"$work/$name.out" 2>&1 &
  pid=$!
  run=""
  for _ in $(seq "$patience"); do
    run=$(sed -n 's/^ready //p' "$work/$name.out")
    if [ -n "$run" ]; then
      runs+=("$run")
      return 0
    fi
    sleep 0.1
  done
  fail "$name: the run never got ready: $(cat "$work/$name.out")"
}

running() {
  grep -lzxF "VELM_TEST_RUN=$1" /proc/[0-9]*/environ 2>/dev/null | sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p'
}

# What run $1 left in /tmp.
shared_left() {
  find /tmp -mindepth 1 -maxdepth 1 -name "$(basename "$1")-*"
}

# Waits for nothing of run $2 to run or stay in TMPDIR or /tmp.
expect_gone() {
  local name=$1 run=$2 left
  for _ in $(seq "$patience"); do
    if [ -z "$(running "$run")" ] && [ -z "$(ls -A "$work/tmp")" ] && [ -z "$(shared_left "$run")" ]; then
      return 0
    fi
    sleep 0.1
  done
  left=$(running "$run" | tr '\n' ' ')
  fail "$name: still running: [$left]; left in TMPDIR: [$(ls -A "$work/tmp" | tr '\n' ' ')]; left in /tmp: [$(shared_left "$run" | tr '\n' ' ')]"
  [ -z "$left" ] || kill -KILL $left 2>/dev/null
  rm -rf "${work:?}/tmp/"* "${work:?}/tmp/".[!.]* "/tmp/$(basename "$run")-"* 2>/dev/null
}

# case | step | how it is ended | exit status
for row in "its end|ends||0" "a failed step|fails||1" \
           "TERM to its shell|waits|kill -TERM PID|143" "INT to its shell|waits|kill -INT PID|130" \
           "TERM to its group|waits|kill -TERM -- -PID|143" "INT to its group|waits|kill -INT -- -PID|130" \
           "KILL to its group|waits|kill -KILL -- -PID|137"; do
  IFS='|' read -r name step how expected <<<"$row"
  start_run "$name" "$step"
  [ -n "$run" ] || continue
  [ -z "$how" ] || ${how//PID/$pid}
  wait "$pid"
  status=$?
  [ "$status" = "$expected" ] || fail "$name: exit status $status, expected $expected"
  expect_gone "$name" "$run"
done

# Two runs at once: the one killed takes nothing of the other's, nor of a
# process outside both whose environment holds the killed run's entry only
# inside a value of its own, between two bytes 0x01.
start_run first waits
first_pid=$pid first_run=$run
start_run second waits
second_pid=$pid second_run=$run
if [ -n "$first_run" ] && [ -n "$second_run" ]; then
  env "VELM_NOT_A_RUN=$(printf '\001')VELM_TEST_RUN=$first_run$(printf '\001')" sleep 600 &
  not_a_run=$!
  kill -KILL -- "-$first_pid"
  wait "$first_pid"
  for _ in $(seq "$patience"); do
    [ -z "$(running "$first_run")" ] && [ ! -e "$first_run" ] && [ -z "$(shared_left "$first_run")" ] && break
    sleep 0.1
  done
  [ -z "$(running "$first_run")" ] || fail "the run killed still runs"
  [ ! -e "$first_run" ] || fail "the run killed left its folder"
  [ -z "$(shared_left "$first_run")" ] || fail "the run killed left its folder in /tmp"
  kill -0 "$not_a_run" 2>/dev/null || fail "the process that only holds the run's name inside a value was ended"
  kill -KILL "$not_a_run"
  wait "$not_a_run" 2>/dev/null
  [ "$(running "$second_run" | wc -l)" -ge 4 ] || fail "the other run lost processes: $(running "$second_run")"
  [ -d "$second_run" ] || fail "the other run lost its folder"
  [ -n "$(shared_left "$second_run")" ] || fail "the other run lost its folder in /tmp"
  [ "$(find "$work/tmp" -name 'server-*' | wc -l)" -eq 1 ] || fail "the other run lost its server's folder"
  kill -TERM "$second_pid"
  wait "$second_pid"
  expect_gone "the other run" "$second_run"
fi

# A run whose folder cannot be made returns non-zero having done nothing
# else, with `set -e` off, and with it on (a condition turns it off within
# the function). What it would have done next is recorded instead of done.
for options in "set +e" "set -e"; do
  began=$(TMPDIR="$work/missing" bash -c "$options"'
    . "$1"
    mkdir() { echo "mkdir $*"; }
    chmod() { echo "chmod $*"; }
    setsid() { echo "setsid $*"; }
    traps=$(trap -p EXIT INT TERM)
    if velm_run_begin; then echo began; else echo refused; fi
    [ "$(trap -p EXIT INT TERM)" = "$traps" ] || trap -p EXIT INT TERM
    echo "TMPDIR $TMPDIR"' velm-begin "$lib" 2>"$work/begin.err")
  [ "$began" = "refused"$'\n'"TMPDIR $work/missing" ] || fail "a run without its folder ($options) went on: $began"
  grep -q "no folder for the test run can be made in $work/missing" "$work/begin.err" ||
    fail "a run without its folder ($options) did not say why: $(cat "$work/begin.err")"
done

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "passed: whatever ends a run, nothing of it stays"
