#!/usr/bin/env bash
# Builds the libraries and runs the example host against the stand-in board
# software: start-up, parameters, what the applet has of its own (lookup
# table, white balance, median, digital output, link settings) with what
# reached the stand-ins, a configuration saved and loaded into a second
# applet object.
#   scripts/run-example.sh                       runs Ostrel
#   scripts/run-example.sh sablon                runs the applet of that name (any letter case)
#   scripts/run-example.sh --parameters Umbrel   lists every parameter and the tree of port 0 too
#   scripts/run-example.sh build/default/applets/ostrel/Ostrel.so
#                                                runs the library at that path: the applet its Info names
#   scripts/run-example.sh [--parameters] [applet or library] [start flags] [XML file]
#                          [configuration file] [LUT file]
# It may be run from any folder: a library's path is taken from the folder it
# is run in; the files the host writes go to build/example (an absolute path
# goes where it says). The start flags are a decimal number or a hexadecimal
# one after 0x; whether they skip the start-up defaults follows the applet's
# framework revision, as the host's start-up line says.
# It builds with as many jobs as CMAKE_BUILD_PARALLEL_LEVEL says, as CMake
# takes it, or with every core when it is unset.
# Its exit status is the host's: 0 when every step did what it should; 1 when
# one did not, when the library does not load or is no applet, when Std_entry
# returns no object (start-up failed: <status>) or when the folder for the
# files cannot be made (mkdir's own message); 2 when the arguments name no
# applet (the host lists them) or give start flags that are not a whole number
# or a number out of range (the host says which).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The build runs in the project's root; the host starts from the caller's
# folder, so that a relative library path means what it says there.
(
  cd "$root"
  . scripts/lib/packages.sh
  velm_ensure_packages "${VELM_BUILD_PACKAGES[@]}"
  cmake --preset default >/dev/null
  # The host depends on every applet and the SDK stand-in: one target builds them.
  cmake --build --preset default --target velm_example_host -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
)
exec "$root/scripts/lib/run-example-host.sh" "$root/build/example" "$root/build/default/examples/velm_example_host" "$@"
