#!/usr/bin/env bash
# Runs the built example host in the folder its files go to: what
# scripts/run-example.sh does after the build, apart so that a test can run
# it with a host of its own build.
#   scripts/lib/run-example-host.sh FOLDER HOST [host arguments]
# A library's path given relative is taken from the folder the caller is in,
# where a shell completes it; the files the host writes, when named relative
# or not named, go to FOLDER, made when missing.
set -euo pipefail
folder=$1 host=$2
shift 2
args=("$@")
# The host takes its first argument after --parameters for a library's path
# when it has a folder or a file extension, else for an applet's name.
at=0
[ "${args[0]:-}" = --parameters ] && at=1
case ${args[at]:-} in
  /*) ;;
  *[/\\.]*) args[at]=$PWD/${args[at]} ;;
esac
mkdir -p "$folder"
cd "$folder"
echo "== example host (files written to $folder)"
exec "$host" "${args[@]}"
