#!/usr/bin/env bash
# Every benchmark, then each ratio beside its goal.
# usage: bench/all.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
BENCH_SUMMARY=$(mktemp)
export BENCH_SUMMARY
trap 'rm -f "$BENCH_SUMMARY"' EXIT

bash "$here/run.sh" "$build"
bash "$here/batch_scaling.sh" "$build"
bash "$here/ratios_text.sh" "$build/cli/pictavo-cli"
bash "$here/ratios_aes.sh" "$build/cli/pictavo-cli"
bash "$here/scaled_render.sh" "$build"
bash "$here/chat_render.sh" "$build"
bash "$here/wallet_placement.sh" "$build"

echo
echo "== Summary: each ratio beside its goal (ours against the peer measured in the same run)"
cat "$BENCH_SUMMARY"
