#!/usr/bin/env bash
# Runs one Windows program under Wine, headless and without Wine's own chatter.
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
exec "$wine" "$@"
