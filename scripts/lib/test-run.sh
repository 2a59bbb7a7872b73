# One test run's processes and files (scripts/test.sh). However the run ends
# (its own end, a failure, INT or TERM to its shell or to its process group,
# KILL to its process group), what it started ends and what it made in
# TMPDIR goes, within seconds; another run's are never touched.
#
# Everything the run makes in TMPDIR lives in one folder, $VELM_TEST_RUN: its
# processes get a TMPDIR inside it, so that a compiler or test killed half-way
# leaves its files there too. Every process the run starts carries that name
# in its environment, also those that leave the run's process group: Wine's
# server and Wine's own processes start sessions of their own, CMake starts
# the commands of its scripts in groups of their own. A guard in a session of
# its own waits for the run's shell to end, however it ends, and then does
# what the shell's EXIT trap could not do if it was killed. A folder a test
# made outside TMPDIR carries the run's name, and goes too.
#   velm_run_begin       makes the folder, sets the traps, starts the guard
#   velm_run_step <cmd>  runs a step so that INT or TERM stop it at once
#   velm_run_end         ends every process of the run, removes the folder

velm_run_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/test-run.sh
velm_run_step_pid=""

# Returns non-zero, having done nothing else, where the folder cannot be
# made: each step is checked here, as `set -e` may be off in the caller or
# not act within a function called in a condition.
velm_run_begin() {
  local run
  if ! run=$(mktemp -d "${TMPDIR:-/tmp}/velm-test-run.XXXXXX") || [ -z "$run" ]; then
    echo "no folder for the test run can be made in ${TMPDIR:-/tmp}" >&2
    return 1
  fi
  # Open to others as a folder made with a umask of 022 is: tests that act as
  # another user make their files here where they can.
  if ! mkdir "$run/tmp" || ! chmod 0755 "$run" "$run/tmp"; then
    rm -rf "$run"
    return 1
  fi
  export VELM_TEST_RUN=$run
  export TMPDIR=$VELM_TEST_RUN/tmp
  trap velm_run_end EXIT
  trap 'velm_run_end; trap - EXIT; exit 130' INT
  trap 'velm_run_end; trap - EXIT; exit 143' TERM
  # The guard keeps no descriptor of the run's: whoever reads the run's
  # output sees its end when the run ends.
  setsid bash -c '. "$1"; velm_run_guard "$2" "$3"' velm-run-guard "$velm_run_lib" "$$" \
    "$(velm_run_started "$$")" </dev/null >/dev/null 2>&1 &
  disown
}

# Runs the command in the background and waits for it: a shell that waits
# for a command in the foreground runs its traps only after that command
# ended, so INT or TERM would wait for a whole step.
velm_run_step() {
  local status=0
  "$@" &
  velm_run_step_pid=$!
  wait "$velm_run_step_pid" || status=$?
  velm_run_step_pid=""
  return "$status"
}

velm_run_end() {
  [ -n "${VELM_TEST_RUN:-}" ] || return 0
  # Nothing here may stop the rest from being done.
  set +e
  # The step's shell is a copy of this one, without the run's name in its
  # environment.
  if [ -n "$velm_run_step_pid" ]; then
    disown "$velm_run_step_pid" 2>/dev/null
    kill -KILL "$velm_run_step_pid" 2>/dev/null
  fi
  velm_run_kill_marked
  rm -rf "$VELM_TEST_RUN"
  velm_run_remove_shared
  unset VELM_TEST_RUN
}

# A test that acts as another user makes its folder in a shared place where
# that user cannot reach TMPDIR, named after the run's folder
# (tests/support/ReachableFolder.h): those of the run's user go too.
velm_run_remove_shared() {
  local place
  for place in /tmp /var/tmp /dev/shm; do
    [ -d "$place" ] || continue
    find "$place" -mindepth 1 -maxdepth 1 -type d -user "$(id -u)" -name "$(basename "$VELM_TEST_RUN")-*" \
      -exec rm -rf {} + 2>/dev/null
  done
}

# The processes with the run's name in their environment, but this shell,
# in velm_run_pids. Read by the shell itself: a command it started for it
# would carry the name too. Only a whole entry counts: another process may
# hold the same text inside a value of its own.
velm_run_marked() {
  local environ pid entry IFS=$' \t\n'
  local -a entries
  velm_run_pids=()
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" != "$$" ] && [ "$pid" != "$BASHPID" ] || continue
    mapfile -d '' -t entries 2>/dev/null <"$environ" || continue
    for entry in "${entries[@]}"; do
      if [ "$entry" = "VELM_TEST_RUN=$VELM_TEST_RUN" ]; then
        velm_run_pids+=("$pid")
        break
      fi
    done
  done
}

# Kills them until none is left: a test driver killed between two looks may
# have started one more. KILL, so that no Wine server writes its registry
# into a prefix being removed.
velm_run_kill_marked() {
  local _
  for _ in {1..50}; do
    velm_run_marked
    [ ${#velm_run_pids[@]} -gt 0 ] || return 0
    kill -KILL "${velm_run_pids[@]}" 2>/dev/null
    sleep 0.1
  done
}

# The start time of process $1 ("" once it ended or is a zombie), which tells
# it from a later process given the same number.
velm_run_started() {
  local stat fields
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  read -ra fields <<<"${stat##*) }"
  [ "${fields[0]}" != Z ] || return 0
  echo "${fields[19]}"
}

# Waits until the process $1, started at $2, has ended, then ends the run.
velm_run_guard() {
  local pid=$1 started=$2
  while [ "$(velm_run_started "$pid")" = "$started" ]; do
    sleep 1
  done
  velm_run_end
}
