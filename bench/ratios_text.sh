#!/usr/bin/env bash
# Whole-process throughput of `pictavo-cli md5` against md5sum and `openssl dgst -md5` and of
# `pictavo-cli base64` encode/decode against `base64 -w0` / `base64 -d`, on 256 MiB files, and
# the peak memory of the file digest on a 1 GiB file. Checks that the outputs agree, then prints each ratio and whether
# it meets its goal.
#
# usage: bench/ratios_text.sh [path/to/pictavo-cli]   (default: build/cli/pictavo-cli)
# environment: RUNS (hyperfine runs per command, default 10), TMPDIR (where the data goes;
# default /dev/shm when it is writable, else /tmp), BENCH_SUMMARY (see common.sh)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/bench/common.sh"
cli=${1:-$here/build/cli/pictavo-cli}
runs=${RUNS:-10}
[[ -x $cli ]] || { echo "no pictavo-cli at $cli (build it first)" >&2; exit 2; }
for tool in hyperfine jq md5sum base64 openssl; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done

work=$(mktemp -d "$(bench_tmp)/pictavo-text-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
size=$((256 * 1024 * 1024))

# A 256 MiB binary file for the digest, a 256 MiB text file (printable lines) for Base64 and
# the text file's Base64 for decoding.
head -c $size /dev/urandom >"$work/binary"
head -c $((size / 4 * 3)) /dev/urandom | base64 -w 76 >"$work/text"
truncate -s $size "$work/text"
base64 -w0 "$work/text" >"$work/text.b64"

# Same results first.
ours=$("$cli" md5 "$work/binary")
theirs=$(md5sum "$work/binary" | cut -d' ' -f1)
[[ ${ours,,} == "$theirs" ]] || { echo "md5 differs from md5sum: $ours $theirs" >&2; exit 1; }
"$cli" base64 encode "$work/text" "$work/ours.b64"
cmp "$work/ours.b64" "$work/text.b64" >/dev/null || { echo "base64 encode differs" >&2; exit 1; }
"$cli" base64 decode "$work/ours.txt" "$work/text.b64"
cmp "$work/ours.txt" "$work/text" >/dev/null || { echo "base64 decode differs" >&2; exit 1; }
rm -f "$work/ours.b64" "$work/ours.txt"

hyperfine --style basic --warmup 2 --runs "$runs" --export-json "$work/md5.json" \
    -n md5sum "md5sum $work/binary" \
    -n pictavo-md5 "$cli md5 $work/binary" \
    -n openssl-md5 "openssl dgst -md5 $work/binary"
hyperfine --style basic --warmup 2 --runs "$runs" --export-json "$work/enc.json" \
    -n base64-w0 "base64 -w0 $work/text >$work/o1" \
    -n pictavo-encode "$cli base64 encode $work/text $work/o2"
hyperfine --style basic --warmup 2 --runs "$runs" --export-json "$work/dec.json" \
    -n base64-d "base64 -d $work/text.b64 >$work/o1" \
    -n pictavo-decode "$cli base64 decode $work/o2 $work/text.b64"

rm -f "$work/o1" "$work/o2" "$work/binary" "$work/text.b64"

# Peak memory of the digest on a 1 GiB file.
head -c $((1024 * 1024 * 1024)) /dev/urandom >"$work/big"
peak_kib=$(/usr/bin/time -v "$cli" md5 "$work/big" 2>&1 >/dev/null |
    awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')

echo
echo "== results (256 MiB in $(dirname "$work"), $runs runs each; 1 GiB for memory) =="
report "md5 FILE vs md5sum" "$(mean_ratio "$work/md5.json" 0 1)" 1.0
report "md5 FILE vs openssl dgst -md5" "$(mean_ratio "$work/md5.json" 2 1)" 1.0
report "base64 encode vs base64 -w0" "$(mean_ratio "$work/enc.json" 0 1)" 1.5
report "base64 decode vs base64 -d" "$(mean_ratio "$work/dec.json" 0 1)" 1.5
note "$(awk -v k="$peak_kib" 'BEGIN {
    printf "%-40s %.1f MiB (goal < 16 MiB) %s\n", "peak memory md5 of 1 GiB", k / 1024, (k < 16384 ? "met" : "NOT MET")
}')"
