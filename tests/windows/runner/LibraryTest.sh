#!/usr/bin/env bash
# A Windows program that Wine could not start, or whose library crashed as
# it loaded, printed nothing: the runner says how it ended and which library
# Wine did not find; with its library beside it, the program's output is
# what it printed and nothing of Wine's.
#   LibraryTest.sh <runner> <program> <its library>
set -uo pipefail
runner=$1
program=$2
library=$3
name=$(basename "$program")
work=$(mktemp -d "${TMPDIR:-/tmp}/velm-library-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/alone" "$work/beside"
cp "$program" "$work/alone/"
cp "$program" "$library" "$work/beside/"
failures=0
expect_equal() {
  if [ "$2" != "$3" ]; then
    echo "FAILED: $1: expected [$3], got [$2]"
    failures=$((failures + 1))
  fi
}

out=$(cd "$work" && "$runner" "alone/$name" 2>&1)
expect_equal "status without the library" "$?" 53
expect_equal "output without the library" "$(sed 's/which .* needs/which ... needs/' <<<"$out")" "$(printf '%s\n' \
  "($name ended with exit status 53 having printed nothing)" \
  "(Wine could not start it: the library $(basename "$library"), which ... needs, was not found)")"

out=$(cd "$work" && VELM_CRASH_AT_LOAD=1 "$runner" "beside/$name" 2>&1)
expect_equal "status, the library crashed as it loaded" "$?" 5
expect_equal "output, the library crashed as it loaded" "$out" "($name ended with exit status 5 having printed nothing)"

out=$(cd "$work" && "$runner" "beside/$name" 2>&1)
expect_equal "status with the library" "$?" 0
# The program's lines end in CR LF.
expect_equal "output with the library" "$out" "$(printf 'the library answered 42\r')"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "passed: a program Wine could not start says why"
