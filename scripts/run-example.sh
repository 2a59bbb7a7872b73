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
exec build/default/examples/velm_example_host "$@"
