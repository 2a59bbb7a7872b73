# A throw-away Wine prefix for one test run: headless, quiet, booted once.
# velm_wine_start exports WINEPREFIX; velm_wine_stop ends its server and
# removes it with the server's folder (safe to call twice, and from an EXIT
# trap). What these functions write for themselves stays in the prefix.

# Says on stderr that a Wine step failed, with what it printed.
velm_wine_failed() {
  local what=$1 status=$2 log=$3
  {
    echo "$what failed for the prefix $WINEPREFIX (exit $status); its output:"
    if [ -s "$log" ]; then sed 's/^/  /' "$log"; else echo "  (none)"; fi
  } >&2
}

# Readies $WINEPREFIX for test programs: boots it if it has not been booted,
# and starts its server if none runs, kept for $1 seconds without programs
# (empty: until velm_wine_stop). Each program started afterwards only joins.
# Run it without any lock's descriptor and away from any test's output: what
# Wine starts here keeps the descriptors it inherits until its server ends.
velm_wine_ready() {
  local persist=$1 log="$WINEPREFIX/.velm-wineboot.log" status=0
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # wineboot returns before the server has written system.reg: a program
    # started meanwhile would find the prefix half made. The server writes
    # it as it ends, so wait for that end (also after a failed wineboot).
    wineboot -i </dev/null >"$log" 2>&1 || status=$?
    wineserver -w </dev/null >>"$log" 2>&1 || true
    if [ "$status" -eq 0 ] && [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "(Wine's server ended without writing $WINEPREFIX/system.reg)" >>"$log"
      status=1
    fi
    if [ "$status" -ne 0 ]; then
      velm_wine_failed wineboot "$status" "$log"
      rm -f "$log"
      return "$status"
    fi
  fi
  # The first program of a new server starts Wine's own processes (services,
  # devices), and they keep that program's output pipes open as long as the
  # server runs: CTest would wait for them. So they start here, on purpose
  # (wineserver exits 2 when one runs already).
  if wineserver "-p$persist" </dev/null >/dev/null 2>&1; then
    wineboot -i </dev/null >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
      velm_wine_failed "wineboot (starting the server)" "$status" "$log"
    fi
  fi
  rm -f "$log"
  return "$status"
}

# Notes that a program was started twice (scripts/lib/wine-run.sh): on
# stderr, which CTest keeps with the test's output, and in the prefix, for
# velm_wine_report_restarts.
velm_wine_note_restart() {
  echo "($1)" >&2
  echo "$1" >>"$WINEPREFIX/.velm-restarts" || true
}

# Says on stdout which programs were started twice since the last report.
velm_wine_report_restarts() {
  local notes="$WINEPREFIX/.velm-restarts"
  [ -s "$notes" ] || return 0
  echo "== Wine: programs started twice (Wine ended them before they printed anything):"
  sed 's/^/  /' "$notes"
  rm -f "$notes"
}

velm_wine_start() {
  export WINEDEBUG=-all
  unset DISPLAY WAYLAND_DISPLAY
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/velm-wine.XXXXXX")
  export WINEPREFIX
  velm_wine_ready ""
}

velm_wine_stop() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  case "$WINEPREFIX" in
    "${TMPDIR:-/tmp}"/velm-wine.*) ;;
    *) return 0 ;;
  esac
  # The server keeps its socket and lock in a folder of TMPDIR that the
  # prefix names (Debian's Wine: wine-XXXXXX/server-<device>-<inode>).
  local server=""
  if [ -f "$WINEPREFIX/wineserver" ]; then
    server=$(head -c 64 "$WINEPREFIX/wineserver" 2>/dev/null || true)
  fi
  # Waits for the server's end, which would otherwise write the registry
  # into the prefix as it is being removed.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  local device="" inode=""
  read -r device inode < <(stat -c '%d %i' "$WINEPREFIX" 2>/dev/null) || true
  rm -rf "$WINEPREFIX"
  unset WINEPREFIX
  case "$server" in
    wine-*/* | wine-*..* | "") ;;
    wine-*)
      rm -rf "${TMPDIR:-/tmp}/$server/server-$(printf '%x-%x' "$device" "$inode")"
      rmdir "${TMPDIR:-/tmp}/$server" 2>/dev/null || true
      ;;
  esac
}
