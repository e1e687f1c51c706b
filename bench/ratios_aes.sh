#!/usr/bin/env bash
# Whole-process throughput of `pictavo-cli aes encrypt` and `aes decrypt` against `openssl enc`
# on the same data and key, with and without the AES instructions, what the vector AES
# instructions add over the one-block ones, and the peak memory of aes encrypt/decrypt on a
# 1 GiB file. Prints each ratio and whether it meets its goal.
#
# usage: bench/ratios_aes.sh [path/to/pictavo-cli]   (default: build/cli/pictavo-cli)
# environment: RUNS (hyperfine runs per command, default 10), TMPDIR (where the data goes;
# default /dev/shm when it is writable, else /tmp), BENCH_SUMMARY (see common.sh)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/bench/common.sh"
cli=${1:-$here/build/cli/pictavo-cli}
runs=${RUNS:-10}
[[ -x $cli ]] || { echo "no pictavo-cli at $cli (build it first)" >&2; exit 2; }
for tool in hyperfine openssl jq; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done

work=$(mktemp -d "$(bench_tmp)/pictavo-aes-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
size=$((256 * 1024 * 1024))

key=$(openssl rand -hex 16)
export PICTAVO_KEY_HEX=$key
head -c $size /dev/urandom >"$work/plain"

# Same bytes first: openssl's output is ours without the final padding block.
"$cli" aes encrypt "$work/plain" "$work/ours" --key-hex
openssl enc -aes-128-ecb -nopad -K "$key" -in "$work/plain" -out "$work/theirs"
cmp -n $size "$work/ours" "$work/theirs" >/dev/null ||
    { echo "outputs differ from openssl" >&2; exit 1; }
"$cli" aes decrypt "$work/back" "$work/ours" --key-hex
cmp "$work/back" "$work/plain" >/dev/null || { echo "decrypt does not give the data back" >&2; exit 1; }
rm -f "$work/back"

openssl_enc="openssl enc -aes-128-ecb -nopad -K $key"
hyperfine --style basic --warmup 2 --runs "$runs" --export-json "$work/enc.json" \
    -n openssl "$openssl_enc -in $work/plain -out $work/c1" \
    -n pictavo "$cli aes encrypt $work/plain $work/c2 --key-hex" \
    -n pictavo-one-block "env PICTAVO_NO_VAES=1 $cli aes encrypt $work/plain $work/c3 --key-hex"
rm -f "$work/c1" "$work/c2" "$work/c3"
hyperfine --style basic --warmup 2 --runs "$runs" --export-json "$work/dec.json" \
    -n openssl "$openssl_enc -d -in $work/theirs -out $work/p1" \
    -n pictavo "$cli aes decrypt $work/p2 $work/ours --key-hex"
rm -f "$work/p1" "$work/p2"
hyperfine --style basic --warmup 2 --runs "$runs" --export-json "$work/sw.json" \
    -n openssl-no-aesni \
    "env OPENSSL_ia32cap=~0x200000200000000 $openssl_enc -in $work/plain -out $work/c1" \
    -n pictavo-no-aesni "env PICTAVO_NO_AESNI=1 $cli aes encrypt $work/plain $work/c2 --key-hex"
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
echo "== results (256 MiB in $(dirname "$work"), $runs runs each; 1 GiB for memory) =="
report "aes encrypt vs openssl enc" "$(mean_ratio "$work/enc.json" 0 1)" 1.0
report "aes decrypt vs openssl enc -d" "$(mean_ratio "$work/dec.json" 0 1)" 1.0
if grep -qw vaes /proc/cpuinfo 2>/dev/null; then
    report "aes encrypt, vector AES vs one-block" "$(mean_ratio "$work/enc.json" 2 1)" -
else
    note "aes encrypt, vector AES vs one-block     - (this processor has no vector AES)"
fi
report "aes encrypt vs openssl, no AES-NI" "$(mean_ratio "$work/sw.json" 0 1)" 0.5
for pair in "encrypt:$enc_kib" "decrypt:$dec_kib"; do
    name=${pair%%:*} kib=${pair#*:}
    note "$(awk -v k="$kib" -v n="$name" 'BEGIN {
        printf "%-40s %.1f MiB (goal < 16 MiB) %s\n", "peak memory aes " n " of 1 GiB", k / 1024, (k < 16384 ? "met" : "NOT MET")
    }')"
done
