#!/usr/bin/env bash
# Whole-process throughput of `pictavo-cli aes encrypt` against `openssl enc` on the same data and
# key, with and without the AES instructions, and the peak memory of aes encrypt/decrypt on a
# 1 GiB file. Prints each ratio and whether it meets its goal.
#
# usage: bench/ratios_aes.sh [path/to/pictavo-cli]   (default: build/cli/pictavo-cli)
# environment: RUNS (hyperfine runs per command, default 10), TMPDIR (where the data goes)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$here/build/cli/pictavo-cli}
runs=${RUNS:-10}
[[ -x $cli ]] || { echo "no pictavo-cli at $cli (build it first)" >&2; exit 2; }
for tool in hyperfine openssl jq; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pictavo-aes-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

key=$(openssl rand -hex 16)
export PICTAVO_KEY_HEX=$key
head -c $((256 * 1024 * 1024)) /dev/urandom >"$work/plain"

# Same bytes first: openssl's output is ours without the final padding block.
"$cli" aes encrypt "$work/plain" "$work/ours" --key-hex
openssl enc -aes-128-ecb -nopad -K "$key" -in "$work/plain" -out "$work/theirs"
cmp -n $((256 * 1024 * 1024)) "$work/ours" "$work/theirs" >/dev/null ||
    { echo "outputs differ from openssl" >&2; exit 1; }

mean() { jq -r ".results[$2].mean" "$1"; }

hyperfine --style basic --warmup 2 --runs "$runs" --export-json "$work/hw.json" \
    -n openssl "openssl enc -aes-128-ecb -nopad -K $key -in $work/plain -out $work/c1" \
    -n pictavo "$cli aes encrypt $work/plain $work/c2 --key-hex"
hyperfine --style basic --warmup 2 --runs "$runs" --export-json "$work/sw.json" \
    -n openssl-no-aesni \
    "env OPENSSL_ia32cap=~0x200000200000000 openssl enc -aes-128-ecb -nopad -K $key -in $work/plain -out $work/c1" \
    -n pictavo-no-aesni "env PICTAVO_NO_AESNI=1 $cli aes encrypt $work/plain $work/c2 --key-hex"

ratio() { # throughput of ours / throughput of theirs = their time / our time
    awk -v t="$(mean "$1" 0)" -v o="$(mean "$1" 1)" -v goal="$2" -v what="$3" 'BEGIN {
        r = t / o
        printf "%-34s %.2fx (goal >= %.1fx) %s\n", what, r, goal, (r >= goal ? "met" : "NOT MET")
    }'
}

rm -f "$work/c1" "$work/c2" "$work/ours" "$work/theirs"

# Peak memory on a 1 GiB file.
head -c $((1024 * 1024 * 1024)) /dev/urandom >"$work/plain"
peak_kib() { # command... -> peak resident set in KiB
    if [[ -x /usr/bin/time ]]; then
        /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
    else
        "$@" &
        local pid=$! hwm=0
        while kill -0 "$pid" 2>/dev/null; do
            v=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
            [[ -n $v ]] && hwm=$v
            sleep 0.05
        done
        wait "$pid"
        echo "$hwm"
    fi
}
enc_kib=$(peak_kib "$cli" aes encrypt "$work/plain" "$work/cipher" --key-hex)
dec_kib=$(peak_kib "$cli" aes decrypt "$work/back" "$work/cipher" --key-hex)
cmp "$work/plain" "$work/back" >/dev/null || { echo "1 GiB round trip differs" >&2; exit 1; }

echo
echo "== results (256 MiB, $runs runs each; 1 GiB for memory) =="
ratio "$work/hw.json" 0.7 "aes encrypt vs openssl (AES-NI)"
ratio "$work/sw.json" 0.5 "aes encrypt vs openssl (no AES-NI)"
for pair in "encrypt:$enc_kib" "decrypt:$dec_kib"; do
    name=${pair%%:*} kib=${pair#*:}
    awk -v k="$kib" -v n="$name" 'BEGIN {
        printf "peak memory aes %-18s %.1f MiB (goal < 16 MiB) %s\n", n, k / 1024, (k < 16384 ? "met" : "NOT MET")
    }'
done
