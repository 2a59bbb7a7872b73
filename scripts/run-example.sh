#!/usr/bin/env bash
# Builds the libraries and runs the example host against the stand-in board
# software: start-up, parameters, what the applet has of its own (lookup
# table, white balance, median, digital output, link settings), a
# configuration saved and loaded into a second applet object.
#   scripts/run-example.sh                       runs Ostrel
#   scripts/run-example.sh sablon                runs the applet of that name (any letter case)
#   scripts/run-example.sh --parameters Umbrel   lists every parameter and the tree of port 0 too
#   scripts/run-example.sh [--parameters] [applet or library] [start flags] [XML file]
#                          [configuration file] [LUT file]
# The start flags are a decimal number or a hexadecimal one after 0x.
# Its exit status is the host's: 0 when every step did what it should, 1 when
# one did not, 2 when the arguments name no applet (the host lists them) or
# give start flags that are no number.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
velm_ensure_packages "${VELM_BUILD_PACKAGES[@]}"

cmake --preset default >/dev/null
# The host depends on every applet and the SDK stand-in: one target builds them,
# with as many jobs as CMAKE_BUILD_PARALLEL_LEVEL says, as CMake takes it, or
# with every core when it is unset.
cmake --build --preset default --target velm_example_host -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# The files the host writes (GenICam XML, LUT file, configuration) go to build/example.
host=$PWD/build/default/examples/velm_example_host
mkdir -p build/example
cd build/example
echo "== example host (files written to build/example)"
exec "$host" "$@"
