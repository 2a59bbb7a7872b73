#!/usr/bin/env bash
# Builds the libraries and runs the example host against the stand-in board software.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "The example host is not built yet: this project cannot start an applet so far." >&2
exit 1
