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
# exit status 0, and the crash would pass for success. Of two settings for
# one module Wine takes either, so a caller's setting of the debugger goes.
without_crash_debugger() {
  local entry name lower
  local -a entries names kept out=()
  IFS=';' read -ra entries <<<"$1"
  for entry in "${entries[@]}"; do
    if [[ "$entry" != *=* ]]; then
      [ -z "$entry" ] || out+=("$entry")
      continue
    fi
    IFS=',' read -ra names <<<"${entry%%=*}"
    kept=()
    for name in "${names[@]}"; do
      lower=${name,,}
      [ "${lower##*[/\\]}" = winedbg.exe ] || kept+=("$name")
    done
    [ ${#kept[@]} -eq 0 ] || out+=("$(IFS=','; echo "${kept[*]}")=${entry#*=}")
  done
  (IFS=';'; echo "${out[*]}")
}
overrides=$(without_crash_debugger "${WINEDLLOVERRIDES:-}")
export WINEDLLOVERRIDES="${overrides:+$overrides;}winedbg.exe=d"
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

# Copies its input to its output as it comes, byte for byte and in the
# pieces it came in, and marks that something came. The first piece goes on
# whole, by one read and one write: split, its line could be cut by a line of
# the other stream where the caller joins the two (as CMake's scripts do).
pass_on() {
  local records
  { records=$(LC_ALL=C dd bs=65536 count=1 status=noxfer 2>&1 1>&3); } 3>&1
  case "$records" in 0+0*) return 0 ;; esac
  printf x >&"$printed"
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

# The program as the notes show it: its name and its arguments.
shown="${1##*[/\\]}"
for argument in "${@:2}"; do shown+=" $argument"; done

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
  silent=yes
  if printed_anything; then silent=no; fi
  if [ "$status" -ne 1 ] || [ "$silent" = no ] || [ "$attempt" -eq 2 ]; then
    break
  fi
  velm_wine_note_restart "Wine ended $shown with exit status 1 before it printed anything; started once more"
done

# A failure that printed nothing says how it ended. Wine ends a program with
# status 53 when a library it imports is missing, before any of its code ran:
# started once more with Wine's loader messages on, apart from the output,
# it is refused again, and the messages name the library.
if [ "$status" -ne 0 ] && [ "$silent" = yes ]; then
  echo "($shown ended with exit status $status having printed nothing)" >&2
  if [ "$status" -eq 53 ]; then
    WINEDEBUG=-all,err+module "$wine" "$@" </dev/null 2>&1 >/dev/null {printed}>&- |
      sed -n 's/^[0-9a-f]*:err:module:import_dll Library \(.*\) (which is needed by L"\(.*\)") not found$/(Wine could not start it: the library \1, which \2 needs, was not found)/p' |
      sed 's/\\\\/\\/g' | uniq >&2 || true
  fi
fi
exit "$status"
