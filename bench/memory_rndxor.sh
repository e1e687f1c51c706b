#!/usr/bin/env bash
# Peak memory (and time) of `pictavo-cli rndxor` encrypting a text file and decrypting the
# result, measured with GNU time. The file operations read their files in pieces, so the peak
# must stay below 32 MiB whatever the size. With BASELINE set to another pictavo-cli (an older
# build), both are also measured side by side on a smaller file, which the older whole-file
# build can still hold.
#
# usage: bench/memory_rndxor.sh [path/to/pictavo-cli]   (default: build/cli/pictavo-cli)
# environment: SIZE_MIB (file size, default 1024), BASELINE (older pictavo-cli, optional),
# BASELINE_MIB (file size for the side-by-side run, default 64), TMPDIR (where the data goes;
# default /dev/shm when writable; a 1 GiB plaintext takes about 8 GiB there)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$here/build/cli/pictavo-cli}
size_mib=${SIZE_MIB:-1024}
baseline_mib=${BASELINE_MIB:-64}
[[ -x $cli ]] || { echo "no pictavo-cli at $cli (build it first)" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "GNU time (/usr/bin/time) is needed" >&2; exit 2; }

if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then
    tmp=/dev/shm
else
    tmp=${TMPDIR:-/tmp}
fi
work=$(mktemp -d "$tmp/pictavo-rndxor-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export PICTAVO_PASSPHRASE=bench-pass-phrase

# Printable lines, as a text file would hold.
make_text() { # MiB FILE
    head -c $(($1 * 1024 * 1024 / 4 * 3)) /dev/urandom | base64 -w 76 >"$2"
    truncate -s $(($1 * 1024 * 1024)) "$2"
}

# Prints "<peak KiB> <seconds>" of one run.
measure() {
    /usr/bin/time -f '%M %e' -o "$work/time" "$@" >/dev/null
    cat "$work/time"
}

# Encrypts and decrypts FILE with CLI; prints the two measurements and checks the round trip.
round_trip() { # CLI FILE LABEL
    local enc dec
    enc=$(measure "$1" rndxor encrypt "$2" "$work/cipher")
    dec=$(measure "$1" rndxor decrypt "$work/back" "$work/cipher")
    cmp -s "$2" "$work/back" || { echo "$3: decrypting gave other bytes" >&2; exit 1; }
    rm -f "$work/cipher" "$work/back"
    read -r enc_kib enc_s <<<"$enc"
    read -r dec_kib dec_s <<<"$dec"
    awk -v l="$3" -v ek="$enc_kib" -v es="$enc_s" -v dk="$dec_kib" -v ds="$dec_s" 'BEGIN {
        printf "%-34s encrypt %8.1f MiB %7.1f s   decrypt %8.1f MiB %7.1f s\n", l, ek / 1024, es, dk / 1024, ds
    }'
    peak_kib=$((enc_kib > dec_kib ? enc_kib : dec_kib))
}

echo "== peak memory of rndxor (encrypt the file, decrypt its cipher text: 6 bytes per byte)"
if [[ -n ${BASELINE:-} ]]; then
    make_text "$baseline_mib" "$work/small"
    round_trip "$BASELINE" "$work/small" "baseline, $baseline_mib MiB"
    round_trip "$cli" "$work/small" "this build, $baseline_mib MiB"
    rm -f "$work/small"
fi
make_text "$size_mib" "$work/plain"
round_trip "$cli" "$work/plain" "this build, $size_mib MiB"
awk -v k="$peak_kib" 'BEGIN {
    printf "%-34s %.1f MiB (goal < 32 MiB) %s\n", "peak memory", k / 1024, (k < 32768 ? "met" : "NOT MET")
}'
