# The fuzzing step of scripts/test.sh: builds the harnesses of tests/fuzz with
# clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer and runs
# each for a bounded time, starting from its committed seed corpus (copied,
# so the committed one stays as it is). An input that breaks a harness is kept
# in the build's findings folder; put it into the harness's corpus folder with
# the fix, so that every build replays it as a test.
#
# VELM_FUZZ_SECONDS sets the time per harness (default 60), VELM_FUZZ_BUILD_DIR
# the build directory (default build/fuzz); up to $1 harnesses run at once.
# Inputs grow up to 64 KiB.
# VELM_FUZZ_SEED is libFuzzer's random seed (default 1, so that a run of the
# same commit walks the same inputs first; 0 lets libFuzzer pick one, which is
# what longer searches on a workstation should use).
# It installs what it needs and is missing (clang with its libFuzzer and
# sanitizer run-time libraries, and what the build needs) with apt-get.

. "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

# The harnesses that take any applet: each run gives them one built applet,
# a different one from commit to commit (by the number of commits), so that
# every applet is fuzzed in turn within the same time; VELM_FUZZ_APPLET, the
# path of a built applet library, gives them that one instead. Such a harness
# starts from the files of its corpus folder and those of the applet's own
# subfolder there (its name in lower case), when it has one.
VELM_FUZZERS_ANY_APPLET=(fuzz_load_config fuzz_parameter_access)

VELM_FUZZERS=(fuzz_hap_image fuzz_applet_image fuzz_lut_file fuzz_inspect_conf fuzz_load_config
  fuzz_parameter_access fuzz_info_tree)

velm_fuzz_configure() {
  local runtime
  runtime=$(dirname "$(clang++ -print-file-name=libclang_rt.asan-x86_64.so)")
  # Everything is instrumented (fuzzer-no-link) and the applet libraries the
  # harnesses load share one sanitizer runtime with them (-shared-libasan,
  # found through the run path), since an applet links with --no-undefined.
  # Optimised as hosts build it (-O2): inlined accessors then cost no call,
  # while the sanitizers and the coverage still see every access and branch.
  CC=clang CXX=clang++ cmake -S . -B "$VELM_FUZZ_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-g -O2" -DCMAKE_CXX_FLAGS_DEBUG="-g -O2" \
    -DCMAKE_C_FLAGS=-shared-libasan -DCMAKE_CXX_FLAGS=-shared-libasan \
    -DCMAKE_EXE_LINKER_FLAGS="-Wl,-rpath,$runtime" -DCMAKE_SHARED_LINKER_FLAGS="-Wl,-rpath,$runtime" \
    -DVELM_SANITIZE=fuzzer-no-link,address,undefined -DVELM_FUZZING=ON >/dev/null
}

# Runs one harness; its log is <build>/logs/<harness>.log. As it ends it
# prints one line: the harness, the inputs it ran, their rate and the result.
velm_fuzz_one() {
  local harness=$1 seconds=$2
  local root=$PWD/$VELM_FUZZ_BUILD_DIR
  local corpus=$root/corpus/$harness
  rm -rf "$corpus" && mkdir -p "$corpus" "$root/logs" "$root/findings" "$root/run/$harness"
  local seeds=tests/fuzz/corpus/$harness
  find "$seeds" -maxdepth 1 -type f -exec cp -t "$corpus" {} +
  local applet="" over=""
  if [[ " ${VELM_FUZZERS_ANY_APPLET[*]} " == *" $harness "* ]]; then
    if [ -n "${VELM_FUZZ_APPLET:-}" ]; then
      applet=$VELM_FUZZ_APPLET
    else
      local libraries=("$root"/applets/*/*.so)
      local turn=$(( $(git rev-list --count HEAD 2>/dev/null || echo 0) % ${#libraries[@]} ))
      applet=${libraries[$turn]}
    fi
    local name
    name=$(basename "$applet" .so)
    over=" over $name"
    if [ -d "$seeds/${name,,}" ]; then
      find "$seeds/${name,,}" -maxdepth 1 -type f -exec cp -t "$corpus" {} +
    fi
  fi
  # libFuzzer's own link order puts the C++ runtime first; the sanitizer
  # runtime still comes before the C library, which is what counts.
  # Each input reads back everything a host can read, so it covers some ten
  # thousand features: the entropic schedule's bookkeeping of each feature's
  # frequency would take a quarter of the run. The plain schedule is used.
  local status=0
  (cd "$root/run/$harness" &&
    VELM_FUZZ_APPLET=${applet:-${VELM_FUZZ_APPLET:-}} \
    ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1:max_malloc_fill_size=0:quarantine_size_mb=64 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$root/tests/fuzz/$harness" -max_total_time="$seconds" -seed="${VELM_FUZZ_SEED:-1}" -entropic=0 -timeout=60 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$root/findings/$harness-" "$corpus") >"$root/logs/$harness.log" 2>&1 ||
    status=$?
  local log=$root/logs/$harness.log executions rate result=ok
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  if [ "$status" -ne 0 ] || ! grep -qE '^#[0-9]+[[:space:]]+DONE' "$log"; then
    result="FAILED ($VELM_FUZZ_BUILD_DIR/logs/$harness.log, the input in $VELM_FUZZ_BUILD_DIR/findings)"
    status=1
  fi
  echo "$harness$over: ${executions:-?} inputs, ${rate:-?} exec/s, $result"
  return "$status"
}

velm_fuzz() {
  local parallel=${1:-1}
  local seconds=${VELM_FUZZ_SECONDS:-60}
  VELM_FUZZ_BUILD_DIR=${VELM_FUZZ_BUILD_DIR:-build/fuzz}
  velm_ensure_packages "${VELM_BUILD_PACKAGES[@]}" "${VELM_FUZZ_PACKAGES[@]}"
  echo "== fuzz: configure and build (clang, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer)"
  velm_fuzz_configure
  cmake --build "$VELM_FUZZ_BUILD_DIR" -j "$parallel" --target velm_fuzzers
  echo "== fuzz: ${#VELM_FUZZERS[@]} harnesses, ${seconds} s each, $parallel at a time"
  rm -rf "$VELM_FUZZ_BUILD_DIR/findings"
  # Each harness's own status, asked by its process id: a shell started with
  # -c forgets a background job that ended while it started the next one, so
  # counting the jobs `wait -n` returns can miss one and end in a wait for
  # no job at all (status 127) after every harness passed. `wait -n` only
  # paces the start of the next harness here.
  local harness pid pids=() failed=0
  for harness in "${VELM_FUZZERS[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
      wait -n || true
    done
    velm_fuzz_one "$harness" "$seconds" &
    pids+=("$!")
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
  done
  # What a failed harness printed last, after every harness's line.
  for harness in "${VELM_FUZZERS[@]}"; do
    local log=$VELM_FUZZ_BUILD_DIR/logs/$harness.log
    if ! grep -qE '^#[0-9]+[[:space:]]+DONE' "$log"; then
      echo "== $harness: the end of its log"
      tail -n 60 "$log"
      failed=1
    fi
  done
  return "$failed"
}
