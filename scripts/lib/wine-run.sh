#!/usr/bin/env bash
# Runs one Windows program under Wine, headless and without Wine's own chatter.
# scripts/test.sh prepares a temporary prefix and exports WINEPREFIX; without
# one, a prefix beside this build is set up on first use.
set -euo pipefail
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="$PWD/.wine-prefix"
fi
wine=wine
command -v wine >/dev/null 2>&1 || wine=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  flock "$WINEPREFIX/.boot-lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1'
fi
exec "$wine" "$@"
