#!/usr/bin/env bash
# scripts/lib/wine-run.sh, the runner CTest starts every Windows test program
# with, against a stand-in `wine` that does what a case asks: what the
# program prints reaches the runner's caller as it is printed and in that
# order, also when the runner's whole process tree is killed, and also
# through the scripts of the example and install tests when CTest ends them
# at their time limit; a start that Wine ended with status 1 before anything
# was printed is made once more and said so; a failure that printed nothing
# says how it ended, and names the library Wine did not find; the runner's
# setting of Wine's crash debugger holds over the caller's; nothing of the
# runner stays in TMPDIR.
#   WineRunTest.sh <runner> <case>
set -uo pipefail
runner=$1
case_name=$2
root=$(cd "$(dirname "$runner")/../.." && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/velm-wine-run-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/prefix" "$work/tmp"
# A prefix that is booted, and a server that runs already.
touch "$work/prefix/system.reg"
printf '#!/bin/sh\nexit 2\n' >"$work/bin/wineserver"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/wineboot"
# The stand-in program: the script named as the program's path, run once per
# start with the start's number as $1.
cat >"$work/bin/wine" <<'EOF'
#!/bin/sh
count="$WINE_STAND_IN_STARTS"
n=$(($(cat "$count" 2>/dev/null || echo 0) + 1))
echo "$n" >"$count"
program=$1
shift
exec sh "$program" "$n" "$@"
EOF
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" WINEPREFIX="$work/prefix" TMPDIR="$work/tmp" WINE_STAND_IN_STARTS="$work/starts"

# The waits below end as soon as what they wait for is there; their bound
# (tenths of a second) only stops a runner that hangs or never passes the
# output on, and a busy machine may take many seconds where a quiet one takes
# one.
patience=1200

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
expect_equal() {
  if [ "$2" != "$3" ]; then fail "$1: expected [$3], got [$2]"; fi
}
# The program a case runs: its text is the stand-in's script.
program() {
  printf '%s\n' "$1" >"$work/program.exe"
  rm -f "$work/starts" "$work/prefix/.velm-restarts"
}
starts() { cat "$work/starts" 2>/dev/null || echo 0; }
left_in_tmpdir() { find "$work/tmp" -mindepth 1 | sed "s|$work/tmp/||" | sort | tr '\n' ' '; }

case $case_name in
  order)
    # stdout and stderr into one pipe, as CTest has them: the order written.
    program 'echo one; echo two >&2; echo three; echo four >&2; exit 7'
    out=$("$runner" "$work/program.exe" 2>&1)
    status=$?
    expect_equal "status" "$status" 7
    expect_equal "output" "$out" "$(printf 'one\ntwo\nthree\nfour')"
    # Apart, each stream to its own place.
    "$runner" "$work/program.exe" >"$work/out" 2>"$work/err"
    expect_equal "stdout apart" "$(cat "$work/out")" "$(printf 'one\nthree')"
    expect_equal "stderr apart" "$(cat "$work/err")" "$(printf 'two\nfour')"
    # Byte for byte: a first byte of zero, a first character of two bytes,
    # no line end at the end.
    program 'printf "\000a\000"; printf "\303\251t\303\251" >&2'
    "$runner" "$work/program.exe" >"$work/out" 2>"$work/err"
    expect_equal "zero bytes" "$(od -An -c "$work/out" | tr -s ' ')" " \\0 a \\0"
    expect_equal "two-byte character" "$(od -An -tx1 "$work/err" | tr -s ' ')" " c3 a9 74 c3 a9"
    ;;
  as-printed)
    # What was printed is there before the program ends: it ends only once
    # the test has seen it.
    program "echo 'started, now waiting'; until [ -e '$work/go' ] || [ ! -d '$work' ]; do sleep 0.1; done; echo late"
    "$runner" "$work/program.exe" >"$work/out" 2>&1 &
    runner_pid=$!
    for _ in $(seq "$patience"); do
      grep -q started "$work/out" && break
      sleep 0.1
    done
    expect_equal "output while running" "$(cat "$work/out")" "started, now waiting"
    touch "$work/go"
    kill "$runner_pid" 2>/dev/null
    wait "$runner_pid" 2>/dev/null
    ;;
  killed)
    # Killed at a time limit, the whole tree with SIGKILL, children first as
    # CTest does: what was printed stays printed, and no file of the runner's
    # stays in TMPDIR.
    program 'echo "started, now waiting"; echo "on stderr" >&2; exec sleep 600'
    setsid "$runner" "$work/program.exe" >"$work/out" 2>&1 &
    runner_pid=$!
    for _ in $(seq "$patience"); do
      [ "$(wc -l <"$work/out")" -ge 2 ] && break
      sleep 0.1
    done
    kill -KILL -- "-$runner_pid"
    wait "$runner_pid" 2>/dev/null
    expect_equal "output of a killed program" "$(cat "$work/out")" "$(printf 'started, now waiting\non stderr')"
    expect_equal "left in TMPDIR" "$(left_in_tmpdir)" ""
    ;;
  restart)
    # Wine ended the first start with 1, silent: started once more, and said
    # so on stderr and in the prefix's notes, with the program's arguments.
    program 'if [ "$1" = 1 ]; then exit 1; fi; echo ran'
    out=$("$runner" "$work/program.exe" ostrel 0 "a b.xml" 2>&1)
    expect_equal "status after a restart" "$?" 0
    expect_equal "starts" "$(starts)" 2
    expect_equal "output" "$out" \
      "$(printf '(Wine ended program.exe ostrel 0 a b.xml with exit status 1 before it printed anything; started once more)\nran')"
    expect_equal "notes" "$(cat "$work/prefix/.velm-restarts")" \
      "Wine ended program.exe ostrel 0 a b.xml with exit status 1 before it printed anything; started once more"
    # Silent twice: the second status stands.
    program 'exit 1'
    "$runner" "$work/program.exe" >/dev/null 2>&1
    expect_equal "status, silent twice" "$?" 1
    expect_equal "starts, silent twice" "$(starts)" 2
    # Any output, or another status, is the program's own: one start.
    for text in 'echo failed; exit 1' 'echo failed >&2; exit 1' 'exit 3' 'exit 0'; do
      program "$text"
      "$runner" "$work/program.exe" >/dev/null 2>&1
      expect_equal "starts of [$text]" "$(starts)" 1
      [ -e "$work/prefix/.velm-restarts" ] && fail "[$text] noted as started twice"
    done
    expect_equal "left in TMPDIR" "$(left_in_tmpdir)" ""
    ;;
  silent-failure)
    # A failure that printed nothing gets a line with its exit status; a
    # program that printed, or passed, shows only what it printed.
    silent="program.exe --flag ended with exit status"
    for row in "exit 5|5|($silent 5 having printed nothing)" 'echo failed; exit 5|5|failed' 'exit 0|0|' \
               "echo failed >&2; exit 53|53|failed" "exit 3|3|($silent 3 having printed nothing)"; do
      IFS='|' read -r text status_expected output_expected <<<"$row"
      program "$text"
      out=$("$runner" "$work/program.exe" --flag 2>&1)
      expect_equal "status of [$text]" "$?" "$status_expected"
      expect_equal "output of [$text]" "$out" "$output_expected"
      expect_equal "starts of [$text]" "$(starts)" 1
    done
    # A library missing: Wine ends the start with 53 before the program ran,
    # and names the library only with its loader messages on. The runner's
    # line names it; no message of Wine's reaches the output otherwise.
    cat >"$work/program.exe" <<'EOF'
case "$WINEDEBUG" in
  *err+module*)
    echo '0024:err:module:import_dll Library needed.dll (which is needed by L"Z:\\work\\program.exe") not found' >&2
    echo '0024:err:module:LdrInitializeThunk Importing dlls for L"Z:\\work\\program.exe" failed, status c0000135' >&2
    ;;
esac
exit 53
EOF
    rm -f "$work/starts"
    out=$("$runner" "$work/program.exe" 2>&1)
    expect_equal "status, a library missing" "$?" 53
    expect_equal "output, a library missing" "$out" "$(printf '%s\n' \
      "(program.exe ended with exit status 53 having printed nothing)" \
      '(Wine could not start it: the library needed.dll, which Z:\work\program.exe needs, was not found)')"
    expect_equal "left in TMPDIR" "$(left_in_tmpdir)" ""
    ;;
  crash-debugger)
    # The runner's setting of Wine's crash debugger holds over the caller's;
    # the caller's other settings stay.
    program 'printf "%s" "$WINEDLLOVERRIDES"'
    for row in '|winedbg.exe=d' 'winedbg.exe=b|winedbg.exe=d' \
               'mscoree=n;WINEDBG.EXE,ole32=b|mscoree=n;ole32=b;winedbg.exe=d' \
               'c:\windows\system32\winedbg.exe=n,b|winedbg.exe=d' 'winedbg=b|winedbg=b;winedbg.exe=d'; do
      IFS='|' read -r given expected <<<"$row"
      if [ -z "$given" ]; then
        out=$(env -u WINEDLLOVERRIDES "$runner" "$work/program.exe")
      else
        out=$(WINEDLLOVERRIDES=$given "$runner" "$work/program.exe")
      fi
      expect_equal "overrides from [$given]" "$out" "$expected"
    done
    ;;
  time-limit)
    # The example and install tests run their program through CMake
    # scripts. Ended by CTest at its time limit, such a test shows what the
    # program printed, and nothing of it keeps running. The program notes
    # when it has printed, and a run is judged only where that came within
    # the first half of the limit, the rest being the runner's to pass the
    # output on: on a machine too busy for that, the run is made again with a
    # longer limit.
    program "echo 'started, now waiting'; echo 'on stderr' >&2; date +%s.%N >'$work/printed'; exec sleep 600"
    mkdir -p "$work/project"
    printf '%s\n' "include($root/tests/install/HostRun.cmake)" \
      'run_host("the host" ${EMULATOR} ${HOST})' 'expect_output("the host")' >"$work/project/host.cmake"
    printf '%s\n' 'cmake_minimum_required(VERSION 3.25)' 'project(time_limit NONE)' 'enable_testing()' \
      "add_test(NAME example COMMAND \${CMAKE_COMMAND} -DHOST=$work/program.exe -DEMULATOR=$runner -DARGS=ostrel
               -DSTATUS=0 -DEXPECT=done -P $root/tests/example/RunExample.cmake)" \
      "add_test(NAME install COMMAND \${CMAKE_COMMAND} -DHOST=$work/program.exe -DEMULATOR=$runner -DEXPECT=done
               -P $work/project/host.cmake)" \
      'set_tests_properties(example install PROPERTIES TIMEOUT ${LIMIT})' >"$work/project/CMakeLists.txt"
    for test in example install; do
      judged=""
      for limit in 3 12 48; do
        cmake -S "$work/project" -B "$work/project/build" -DLIMIT=$limit >/dev/null || fail "configuring the project"
        rm -f "$work/printed"
        began=$(date +%s.%N)
        out=$(cd "$work/project/build" && ctest -R "^$test\$" --output-on-failure 2>&1)
        expect_equal "[$test] left running" "$(pgrep -f "$work/program.exe")" ""
        awk -v began="$began" -v limit="$limit" '{ within = $1 - began <= limit / 2 } END { exit !within }' \
          "$work/printed" 2>/dev/null ||
          continue
        judged=$limit
        expect_equal "[$test] ended at its time limit" "$(grep -c '\*\*\*Timeout' <<<"$out")" 1
        # Each stream on its own pipe: whole lines, in either order.
        expect_equal "[$test] shows what was printed" "$(grep -e 'started, now waiting' -e 'on stderr' <<<"$out" | sort)" \
          "$(printf 'on stderr\nstarted, now waiting')"
        break
      done
      [ -n "$judged" ] || fail "[$test] the program had not printed within half of the longest time limit, $limit s"
    done
    ;;
  *)
    fail "no case $case_name"
    ;;
esac
if [ "$failures" -ne 0 ]; then exit 1; fi
echo "passed: $case_name"
