#!/usr/bin/env bash
# Rewrites docs/parameters/ (one file per applet and an index) from what the
# built applet libraries publish: builds them and velm_paramref in the
# default preset and runs it. The test ParameterReference
# (ctest --preset default -L docs) fails while the checked-in files differ
# from what the build writes. It builds with as many jobs as
# CMAKE_BUILD_PARALLEL_LEVEL says, as CMake takes it, or with every core when
# it is unset.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
velm_ensure_packages "${VELM_BUILD_PACKAGES[@]}"

cmake --preset default >/dev/null
cmake --build --preset default --target update_parameter_reference -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
git status --short docs/parameters 2>/dev/null || true
