#!/usr/bin/env bash
# Traces one parameter set of an applet on the stand-in board software and
# tells how deep the set path is, counting project code only (functions whose
# source lies under framework/, applets/ or include/): function entries,
# distinct functions and files (valgrind's callgrind), the project frames on
# the stack when the SDK stand-in's set function is entered, inlined and
# tail-called ones marked (gdb), the pure forwards on the way, and how often
# each check runs (gdb breakpoints, inlined copies included).
#   scripts/trace-set.sh ostrel FG_WIDTH                 the default value of a known parameter
#   scripts/trace-set.sh ostrel FG_WIDTH 1024            unsigned; 1.5 is a double; 17=200 sets table entry 17
#   scripts/trace-set.sh --o0 pellam FG_WIDTH 512        an unoptimised (-O0) build, for readable frames
#   scripts/trace-set.sh [--o0 | --build DIR] [--quick] [--details] applet parameter [value] [port]
# The default build is the default preset's (RelWithDebInfo, -O2 -g), built
# first; --o0 builds build/trace-o0 (Debug); --build DIR takes an existing
# build as it is. --quick leaves out the check counts; --details lists every
# project function entered and every check looked for. The set is on port 0
# unless named, after an untraced set of the value the port holds. It builds
# with as many jobs as CMAKE_BUILD_PARALLEL_LEVEL says, or with every core
# when it is unset.
# It installs with apt-get what it needs and is missing: valgrind, gdb and
# Python (VELM_TRACE_PACKAGES in scripts/lib/packages.sh), and the build
# packages unless --build is given.
# Exit status: 0; 1 when the build fails (a build folder configured with
# -DVELM_BUILD_TESTS=OFF has no target velm_trace_set_host), a tracer gives
# no output or the set failed; 2 on wrong arguments or when the build named
# by --build has no trace host; 77 when what it needs is missing and cannot
# be installed (not root and no sudo, or apt-get failed).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)

build= mode=default quick=0 details=0
while [ $# -gt 0 ]; do
  case $1 in
    --o0) mode=o0; shift ;;
    --build) build=$(cd "$2" && pwd); mode=given; shift 2 ;;
    --quick) quick=1; shift ;;
    --details) details=1; shift ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 2 ]; then
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
  exit 2
fi
applet=$1 parameter=$2 value=${3:-} port=${4:-0}
if [ -z "$value" ]; then
  case $parameter in
    FG_WIDTH) value=1024 ;;
    FG_TRIGGER_PULSEFORMGEN*_WIDTH) value=20.0 ;;
    FG_PROCESSING_GAMMA) value=1.5 ;;
    FG_LUT_VALUE*) value=17=200 ;;
    *) echo "no default value for $parameter: give one" >&2; exit 2 ;;
  esac
fi

. "$source_dir/scripts/lib/packages.sh"
# A build given with --build is taken as it is: only the tracers are needed.
needed=("${VELM_TRACE_PACKAGES[@]}")
[ "$mode" = given ] || needed+=("${VELM_BUILD_PACKAGES[@]}")
velm_ensure_packages "${needed[@]}" || exit 77

case $mode in
  default)
    build=$source_dir/build/default
    (cd "$source_dir" && cmake --preset default >/dev/null &&
       cmake --build --preset default -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target velm_trace_set_host >/dev/null) ;;
  o0)
    build=$source_dir/build/trace-o0
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELM_WERROR=ON >/dev/null
    cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target velm_trace_set_host >/dev/null ;;
esac
host=$build/tests/trace/velm_trace_set_host
[ -x "$host" ] || { echo "no $host: build the target velm_trace_set_host" >&2; exit 2; }
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")

work=$(mktemp -d "${TMPDIR:-/tmp}/trace-set.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The host's own line tells whether the traced set was taken.
"$host" "$applet" "$parameter" "$value" "$port" >"$work/host.txt" 2>&1 || {
  cat "$work/host.txt" >&2
  exit 1
}

valgrind --tool=callgrind --zero-before=traceTheSet --dump-after=traceTheSet \
  --compress-strings=no --compress-pos=no --callgrind-out-file="$work/callgrind.out" \
  "$host" "$applet" "$parameter" "$value" "$port" >/dev/null 2>"$work/valgrind.txt"
profile=$work/callgrind.out.1
[ -s "$profile" ] || { cat "$work/valgrind.txt" >&2; exit 1; }
TRACE_ROOT=$source_dir TRACE_QUICK=$quick TRACE_GDB_OUT=$work/gdb.txt \
  gdb -batch -nx -x "$source_dir/scripts/lib/trace-set-gdb.py" \
  --args "$host" "$applet" "$parameter" "$value" "$port" >"$work/gdb-log.txt" 2>&1 || true
gdb_out=$work/gdb.txt
[ -s "$gdb_out" ] || { cat "$work/gdb-log.txt" >&2; exit 1; }

echo "trace of one set: $applet $parameter := $value, port $port; $build_type build in $build"
grep '^traced set' "$work/host.txt" | sed 's/^/  host: /'
# A forward's own instructions: a few when optimised, its frame's set-up too in Debug.
forward_instructions=12
[ "$build_type" != Debug ] || forward_instructions=32
python3 "$source_dir/scripts/lib/trace-set-report.py" "$source_dir" "$profile" "$gdb_out" "$details" \
  "$forward_instructions"
