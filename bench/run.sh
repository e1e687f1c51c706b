#!/usr/bin/env bash
# Speed of the picture side: in-process micro-benchmarks, then whole processes side by side
# (batches: batch_scaling.sh).
# usage: bench/run.sh [BUILD_DIR]
# environment: BENCH_SUMMARY (see common.sh)
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=$(realpath "${1:-build}")
cli="$build/cli/pictavo-cli"
app="$build/app/pictavo"
work=$(mktemp -d "$(bench_tmp)/pictavo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
font=$(fc-match -f '%{file}' 'Noto Sans CJK SC')
# ImageMagick's own program: a wrapper script in front of it on PATH would add a shell's
# start to its time.
convert=$(command -v convert-im6.q16 || command -v magick || command -v convert)

echo "== In process (Google Benchmark)"
QT_QPA_PLATFORM=offscreen "$build/bench/core/core_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true

echo
echo "== Editing in the window: Moments detail page flowing, 20 likers and 20 comments, every picture filled; a chat of 40 messages"
QT_QPA_PLATFORM=offscreen "$build/bench/app/app_bench" 2000 | tee "$work/editing.txt"
read -r edit_p99 drag_p99 < <(awk '/^p99 / { print $2, $3 }' "$work/editing.txt")
read -r flow_p50 fixed_p50 < <(awk '/^p50 flow fixed / { print $4, $5 }' "$work/editing.txt")
report "edit p50 in fixed places / flowing" "$(awk -v a="$fixed_p50" -v b="$flow_p50" 'BEGIN { print a / b }')" -
# Goal: the 99th percentile within 8 ms, one frame at 120 Hz; the ratio is 8 ms over it.
report "edit to preview p99 within 8 ms" "$(awk -v p="$edit_p99" 'BEGIN { print 8 / p }')" 1.0
report "drag step p99 within 8 ms" "$(awk -v p="$drag_p99" 'BEGIN { print 8 / p }')" 1.0
chat_p99=$(awk '/^chat p99 / { print $3 }' "$work/editing.txt")
report "chat (40 messages) edit p99 within 8 ms" "$(awk -v p="$chat_p99" 'BEGIN { print 8 / p }')" 1.0

echo
echo "== One render as a whole process, beside ImageMagick drawing the same text"
# The renderer keeps its rendered templates in this cache; the warm-up runs fill it, as a
# user's first render does. The last command shows a render with the cache turned off.
export PICTAVO_CACHE_DIR="$work/cache"
"$cli" render wallet --set amount=0.01 -o "$work/template.png"
hyperfine -N -w 5 -r 40 --export-json "$work/render.json" \
    "$cli render wallet --set amount=1000 -o $work/out.png" \
    "$convert $work/template.png -font $font -density 96 -pointsize 35 -fill rgb(37,37,37) -gravity north -annotate +0+285 ￥1,000.00 $work/im.png" \
    "env PICTAVO_CACHE_DIR= $cli render wallet --set amount=1000 -o $work/uncached.png" \
    "$build/bench/core/qt_gui_floor" \
    "env PICTAVO_FONTS=system $cli render wallet --set amount=1000 -o $work/system.png" \
    "env MAGICK_THREAD_LIMIT=1 $convert $work/template.png -font $font -density 96 -pointsize 35 -fill rgb(37,37,37) -gravity north -annotate +0+285 ￥1,000.00 $work/im1.png"
# ImageMagick starts a thread per core for its pixel loops; on a machine with many cores that
# costs it more than it saves on one small picture. The peer is whichever of its two runs was
# faster.
peer=$(jq -r 'if .results[5].median < .results[1].median then 5 else 1 end' "$work/render.json")
python3 - "$work/render.json" "$peer" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
ours, im, uncached, floor, system, im1 = (r[i]["median"] for i in range(6))
im_threads = im
im = r[int(sys.argv[2])]["median"]
print(f"pictavo-cli render: {ours*1000:.1f} ms median, ImageMagick: {im*1000:.1f} ms median "
      f"(with a thread per core {im_threads*1000:.1f} ms, with one thread {im1*1000:.1f} ms)")
print(f"with the template cache off (through env): {uncached*1000:.1f} ms median, "
      f"ratio {im/uncached:.2f}x")
print(f"a program that only loads Qt Gui and exits: {floor*1000:.1f} ms median, "
      f"{floor/im*100:.0f}% of ImageMagick's render")
print(f"asking fontconfig instead of the face catalog (through env): {system*1000:.1f} ms median, "
      f"ratio {im/system:.2f}x")
PY
# The catalog's render and the one that asks fontconfig must agree byte for byte.
cmp -s "$work/out.png" "$work/system.png" ||
    echo "WARNING: the render from the face catalog differs from the one that asks fontconfig"
report "one render vs ImageMagick convert" \
    "$(jq -r --argjson p "$peer" '.results[$p].median / .results[0].median' "$work/render.json")" 2.0
# The same pair in processor time (user + system), which other load on the machine disturbs less.
report "one render vs convert, processor time" \
    "$(jq -r --argjson p "$peer" '.results | (.[$p].user + .[$p].system) / (.[0].user + .[0].system)' "$work/render.json")" -
# The same for a process that only loads Qt Gui: no render through Qt can beat this ratio.
report "Qt Gui's load alone vs convert" \
    "$(jq -r --argjson p "$peer" '.results[$p].median / .results[3].median' "$work/render.json")" -
# A first render, which draws the template and stores it.
hyperfine -N -w 2 -r 15 --prepare "rm -rf $work/cold" --export-json "$work/first.json" \
    "env PICTAVO_CACHE_DIR=$work/cold $cli render wallet --set amount=1000 -o $work/first.png"
python3 - "$work/first.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
print(f"first render with an empty cache (through env): {r['median']*1000:.1f} ms median")
PY

echo
echo "== Window start: process start to the first paint of the main window"
QT_QPA_PLATFORM=offscreen PICTAVO_STARTUP_PROBE=1 hyperfine -N -w 2 -r 15 \
    --export-json "$work/start.json" "$app"
python3 - "$work/start.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
print(f"window shown after {r['median']*1000:.0f} ms median")
PY
