#!/usr/bin/env bash
# scripts/lib/wine-run.sh, the runner CTest starts every Windows test program
# with, against a stand-in `wine` that does what a case asks: what the
# program prints reaches the runner's caller as it is printed and in that
# order, also when the runner's whole process tree is killed; a start that
# Wine ended with status 1 before anything was printed is made once more and
# said so; nothing of the runner stays in TMPDIR.
#   WineRunTest.sh <runner> <case>
set -uo pipefail
runner=$1
case_name=$2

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
    # What was printed is there before the program ends.
    program 'echo "started, now waiting"; sleep 5; echo late'
    "$runner" "$work/program.exe" >"$work/out" 2>&1 &
    runner_pid=$!
    for _ in $(seq 50); do
      grep -q started "$work/out" && break
      sleep 0.1
    done
    expect_equal "output while running" "$(cat "$work/out")" "started, now waiting"
    kill "$runner_pid" 2>/dev/null
    wait "$runner_pid" 2>/dev/null
    ;;
  killed)
    # Killed at a time limit, the whole tree with SIGKILL, children first as
    # CTest does: what was printed stays printed, and no file of the runner's
    # stays in TMPDIR.
    program 'echo "started, now waiting"; echo "on stderr" >&2; exec sleep 60'
    setsid "$runner" "$work/program.exe" >"$work/out" 2>&1 &
    runner_pid=$!
    for _ in $(seq 50); do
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
    # so on stderr and in the prefix's notes.
    program 'if [ "$1" = 1 ]; then exit 1; fi; echo ran'
    out=$("$runner" "$work/program.exe" 2>&1)
    expect_equal "status after a restart" "$?" 0
    expect_equal "starts" "$(starts)" 2
    expect_equal "output" "$out" "$(printf '(Wine ended program.exe with exit status 1 before it printed anything; started once more)\nran')"
    expect_equal "notes" "$(cat "$work/prefix/.velm-restarts")" \
      "Wine ended program.exe with exit status 1 before it printed anything; started once more"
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
  *)
    fail "no case $case_name"
    ;;
esac
if [ "$failures" -ne 0 ]; then exit 1; fi
echo "passed: $case_name"
