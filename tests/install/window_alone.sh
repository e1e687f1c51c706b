#!/usr/bin/env bash
# `make run` builds the window's target alone: nothing it needs may be compiled from the
# command line, the codec library, the tests, the benchmarks or the fuzz targets, or a first
# start waits for them again.
# usage: window_alone.sh BUILD_DIR TARGET
set -euo pipefail
build=$1
target=$2
commands=$(ninja -C "$build" -t commands "$target")
[ -n "$commands" ] || { echo "ninja lists no commands for $target"; exit 1; }
foreign=$(grep -oE '(^| )(cli|codec|tests|bench|fuzz)/[^ ]*CMakeFiles/[^ /]+\.dir' <<<"$commands" |
    sed 's/^ //; s|/CMakeFiles/| |' | sort -u || true)
if [ -n "$foreign" ]; then
    echo "building $target also compiles:"
    echo "$foreign"
    exit 1
fi
