#!/usr/bin/env bash
# Runs one Windows program under Wine, headless and without Wine's own chatter;
# its output is passed on when it ends.
# scripts/test.sh prepares a temporary prefix and exports WINEPREFIX; without
# one, a prefix beside this build is set up on first use.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
export WINEDEBUG=-all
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
# silenced above). Every test program here prints before it ends, so a run
# that failed so and printed nothing at all is started once more, and says
# so on stderr. The output is kept aside to tell that, then passed on.
out=$(mktemp "${TMPDIR:-/tmp}/velm-wine-out.XXXXXX")
err=$(mktemp "${TMPDIR:-/tmp}/velm-wine-err.XXXXXX")
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
  status=0
  "$wine" "$@" >"$out" 2>"$err" || status=$?
  if [ "$status" -ne 1 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$attempt" -eq 2 ]; then
    break
  fi
  echo "(Wine ended ${1##*[/\\]} with exit status 1 before it printed anything; started once more)" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
