# Installs the Debian packages named as arguments that are not installed yet.
# Needs root (or passwordless sudo) only when something is missing.
velm_ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "== installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
      echo "missing packages (${missing[*]}) and not root: install them and run again" >&2
      return 1
    fi
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# What building and testing the Linux libraries needs.
VELM_BUILD_PACKAGES=(cmake ninja-build g++ make pkg-config libgtest-dev libgmock-dev libboost-dev
  libaravis-dev libusb-1.0-0-dev libxml2-utils libbenchmark-dev clang-format)

# What scripts/bench.sh needs besides: gnuplot for the chart.
VELM_BENCH_PACKAGES=(gnuplot-nox)

# What scripts/trace-set.sh needs besides: valgrind (callgrind) and gdb to
# trace the set, Python to write the report.
VELM_TRACE_PACKAGES=(valgrind gdb python3)

# What the fuzzing step of scripts/test.sh needs: clang with its libFuzzer and
# sanitizer runtimes.
VELM_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# What building the Windows x64 libraries and running their tests under Wine
# needs (used by the Windows step of scripts/test.sh only).
VELM_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix mingw-w64 googletest wine wine64)

# A locale with a decimal comma, so that the tests of files written and read
# under such a locale run instead of skipping.
velm_ensure_comma_locale() {
  if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    return 0
  fi
  velm_ensure_packages locales
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
      echo "no de_DE.UTF-8 locale and not root: generate it (locale-gen de_DE.UTF-8) and run again" >&2
      return 1
    fi
  fi
  echo "== generating the de_DE.UTF-8 locale"
  if [ -f /etc/locale.gen ]; then
    "${sudo[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  fi
  "${sudo[@]}" locale-gen de_DE.UTF-8 >/dev/null
}
