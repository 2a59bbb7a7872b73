#!/usr/bin/env bash
# Runs one Windows program under Wine, headless and without Wine's own chatter;
# its output passes on as it is printed, and nothing of this runner stays
# behind, also where its process tree is killed (as CTest does at a test's
# time limit).
# scripts/test.sh prepares a temporary prefix and exports WINEPREFIX; without
# one, a prefix beside this build is set up on first use.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
export WINEDEBUG=-all
# A program that crashes ends with its exception's code. Wine's crash
# debugger, which it would start otherwise, at times ends such a program with
# exit status 0, and the crash would pass for success.
export WINEDLLOVERRIDES="winedbg.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
unset DISPLAY WAYLAND_DISPLAY
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="$PWD/.wine-prefix"
fi
wine=wine
command -v wine >/dev/null 2>&1 || wine=/usr/lib/wine/wine64
# The programs CTest starts together ready the prefix once: the first boots
# it and starts its server while the others wait. Wine's processes must not
# inherit the lock (they would hold it until the server ends), hence 9>&-.
mkdir -p "$WINEPREFIX"
exec 9>"$WINEPREFIX/.boot-lock"
flock 9
velm_wine_ready 30 9>&-
exec 9>&-

# Now and then, under load, Wine ends a program it was to start with exit
# status 1 before the program ran, saying nothing (its own messages are
# silenced above). Every test program here prints before it ends, so a start
# that ended so having printed nothing at all is made once more. What the
# program prints passes through pass_on, which marks on the pipe `printed`
# that something came; no file is needed for it.
exec {printed}<> <(:)

# Copies its input to its output as it comes, byte for byte, and marks that
# something came.
pass_on() {
  local first
  LC_ALL=C
  IFS= read -r -d '' -n 1 first || return 0
  printf x >&"$printed"
  # read stops at a zero byte and gives nothing for it.
  if [ -z "$first" ]; then printf '\0'; else printf '%s' "$first"; fi
  exec cat
}

# Whether anything came since the last question.
printed_anything() {
  local mark any=1
  while read -r -t 0 -u "$printed"; do
    read -r -n 1 -u "$printed" mark
    any=0
  done
  return "$any"
}

for attempt in 1 2; do
  set +e
  if [ /dev/stdout -ef /dev/stderr ]; then
    # One destination (CTest's pipe, a terminal): one stream, in the order
    # the program wrote it.
    "$wine" "$@" 2>&1 {printed}>&- | pass_on
    status=${PIPESTATUS[0]}
  else
    { "$wine" "$@" 2>&1 1>&3 3>&- {printed}>&- | pass_on >&2 3>&-; exit "${PIPESTATUS[0]}"; } 3>&1 | pass_on
    status=${PIPESTATUS[0]}
  fi
  set -e
  if [ "$status" -ne 1 ] || printed_anything || [ "$attempt" -eq 2 ]; then
    break
  fi
  velm_wine_note_restart "Wine ended ${1##*[/\\]} with exit status 1 before it printed anything; started once more"
done
exit "$status"
