#!/usr/bin/env bash
# Builds the libraries and runs the example host against the stand-in board
# software: start-up, parameters, a configuration saved and loaded into a
# second applet object.
#   scripts/run-example.sh                runs Ostrel
#   scripts/run-example.sh Umbrel [...]   runs the applet of that name (any built applet)
#   scripts/run-example.sh [library] [start flags] [XML file] [configuration file]
# Arguments after an applet name go to the host as [start flags] [XML file]
# [configuration file].
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
velm_ensure_packages "${VELM_BUILD_PACKAGES[@]}"

cmake --preset default >/dev/null
targets=(velm_example_host)
args=("$@")
# A first argument of letters only names an applet: its library is the one
# the build makes in applets/<name in lower case>/.
if [[ $# -gt 0 && "$1" =~ ^[A-Za-z]+$ ]]; then
  name=$1
  folder=applets/${name,,}
  if [[ ! -f "$folder/CMakeLists.txt" ]]; then
    echo "no applet named $name (no $folder/CMakeLists.txt)" >&2
    exit 2
  fi
  targets+=("$name")
  args=("$PWD/build/default/$folder/$name.so" "${@:2}")
fi
cmake --build --preset default --target "${targets[@]}" -j "$(nproc)"
# The files the host writes (GenICam XML, configuration) go to build/example.
host=$PWD/build/default/examples/velm_example_host
mkdir -p build/example
cd build/example
echo "== example host (files written to build/example)"
exec "$host" "${args[@]}"
