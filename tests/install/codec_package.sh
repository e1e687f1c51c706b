#!/usr/bin/env bash
# Installs the codec component into a scratch prefix, then builds and runs the consumer program
# against it twice: through find_package(PictavoCodec) and through pkg-config.
set -euo pipefail
build_dir=$1
consumer_dir=$2
# A sanitizer build's library needs the same instrumentation in the program that links it.
read -r -a extra_flags <<<"${3:-}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

cmake --install "$build_dir" --component codec --prefix "$prefix" >/dev/null

echo "== find_package"
cmake -S "$consumer_dir" -B "$scratch/cmake-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="${extra_flags[*]}" >/dev/null
cmake --build "$scratch/cmake-build" >/dev/null
"$scratch/cmake-build/consumer"

echo "== pkg-config"
pc_dir=$(dirname "$(find "$prefix" -name pictavo-codec.pc -print -quit)")
read -r -a flags <<<"$(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs pictavo-codec)"
c++ "${extra_flags[@]}" "$consumer_dir/main.cpp" "${flags[@]}" -o "$scratch/pkg-config-consumer"
"$scratch/pkg-config-consumer"
