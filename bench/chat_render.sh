#!/usr/bin/env bash
# A chat conversation of 40 mixed messages drawn and encoded as a 3x PNG in process, beside the
# 3x wallet picture measured in the same run.
# usage: bench/chat_render.sh [BUILD_DIR]
# environment: BENCH_SUMMARY (see common.sh)
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=$(realpath "${1:-build}")
work=$(mktemp -d "$(bench_tmp)/pictavo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "== Chat conversation: 40 messages drawn and encoded as PNG at 3x (in process)"
QT_QPA_PLATFORM=offscreen "$build/bench/core/core_bench" \
    --benchmark_filter='BM_ChatRenderAndEncode/3|BM_ScaledRenderAndEncode/3' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$work/chat.json" --benchmark_out_format=json
median() {
    jq -r --arg name "$1_median" '.benchmarks[] | select(.name == $name) | .real_time' \
        "$work/chat.json"
}
chat=$(median BM_ChatRenderAndEncode/3)
wallet=$(median BM_ScaledRenderAndEncode/3)
note "$(awk -v c="$chat" -v w="$wallet" 'BEGIN {
    printf "chat 3x, 40 messages: %.2f ms median, %.2fx the 3x wallet picture (%.2f ms)\n", c, c / w, w }')"
# Goal: under 15 ms; the ratio is 15 ms over the time.
report "chat 3x render + encode within 15 ms" "$(awk -v c="$chat" 'BEGIN { print 15 / c }')" 1.0
