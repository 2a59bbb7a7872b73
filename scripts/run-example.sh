#!/usr/bin/env bash
# Builds the libraries and runs the example host against the stand-in board
# software: start-up, parameters, a configuration saved and loaded into a
# second applet object. Arguments go to the host: [applet library]
# [start flags] [XML file] [configuration file].
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
velm_ensure_packages "${VELM_BUILD_PACKAGES[@]}"

cmake --preset default >/dev/null
cmake --build --preset default --target velm_example_host -j "$(nproc)"
# The files the host writes (GenICam XML, configuration) go to build/example.
host=$PWD/build/default/examples/velm_example_host
mkdir -p build/example
cd build/example
echo "== example host (files written to build/example)"
exec "$host" "$@"
