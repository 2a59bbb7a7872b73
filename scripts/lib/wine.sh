# A throw-away Wine prefix for one test run: headless, quiet, booted once.
# velm_wine_start exports WINEPREFIX; velm_wine_stop ends its server and
# removes it (safe to call twice, and from an EXIT trap).

velm_wine_start() {
  export WINEDEBUG=-all
  unset DISPLAY WAYLAND_DISPLAY
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/velm-wine.XXXXXX")
  export WINEPREFIX
  if ! wineboot -i >/dev/null 2>&1; then
    echo "wineboot failed for the prefix $WINEPREFIX" >&2
    return 1
  fi
}

velm_wine_stop() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  case "$WINEPREFIX" in
    "${TMPDIR:-/tmp}"/velm-wine.*) ;;
    *) return 0 ;;
  esac
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  unset WINEPREFIX
}
