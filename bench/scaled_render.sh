#!/usr/bin/env bash
# Time to draw and encode a 2x and a 3x picture in process, beside the 1x one measured in the
# same run.
# usage: bench/scaled_render.sh [BUILD_DIR]
# environment: BENCH_SUMMARY (see common.sh)
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=$(realpath "${1:-build}")
work=$(mktemp -d "$(bench_tmp)/pictavo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "== Scaled pictures: wallet drawn and encoded as PNG at 1x, 2x and 3x (in process)"
QT_QPA_PLATFORM=offscreen "$build/bench/core/core_bench" \
    --benchmark_filter='BM_ScaledRenderAndEncode' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_out="$work/scaled.json" \
    --benchmark_out_format=json
# Medians in ms (the benchmark reports in ms), by scale.
median() {
    jq -r --arg name "BM_ScaledRenderAndEncode/$1_median" \
        '.benchmarks[] | select(.name == $name) | .real_time' "$work/scaled.json"
}
one=$(median 1)
for scale in 2 3; do
    ms=$(median "$scale")
    # Only 3x has a goal: under 15 ms.
    line=$(awk -v s="$scale" -v ms="$ms" -v one="$one" 'BEGIN {
        what = sprintf("%dx render + encode (PNG, in process)", s)
        printf "%-40s %.2f ms, %.1fx the 1x time", what, ms, ms / one
        if (s == 3)
            printf " (goal < 15 ms) %s", (ms < 15 ? "met" : "NOT MET")
        printf "\n"
    }')
    note "$line"
done
