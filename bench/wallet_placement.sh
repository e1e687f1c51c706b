#!/usr/bin/env bash
# The wallet batch laid out from its content against the same batch in the fixed places: the
# flowing amount is measured and, when it is too wide, shrunk, which the fixed places never do.
# Each round renders both batches, one after the other, with one job and with every core; the
# ratio is the median of the rounds' fixed time over flowing time (1.0: as fast).
# usage: bench/wallet_placement.sh [BUILD_DIR]
# environment: BENCH_SUMMARY (see common.sh), ROUNDS (default 7)
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=$(realpath "${1:-build}")
cli="$build/cli/pictavo-cli"
work=$(mktemp -d "$(bench_tmp)/pictavo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

cores=$(nproc)
lines=$((cores > 2 ? 200 * cores : 1200))
echo "== Wallet batch: $lines pictures, flowing against the fixed places"
# Every fourth amount has twelve digits, the widest the field takes: those shrink while flowing.
for placement in flow fixed; do
    for i in $(seq 1 "$lines"); do
        if ((i % 4 == 0)); then amount=$((999999999000 + i % 1000)); else amount="$i.5"; fi
        printf '{"screen":"wallet","placement":"%s","output":"%s/%s%d.png","amount":"%s"}\n' \
            "$placement" "$work" "$placement" "$i" "$amount"
    done >"$work/$placement.jsonl"
done
python3 - "$cli" "$work" "$lines" "$cores" "${ROUNDS:-7}" >"$work/result.txt" <<'PY'
import statistics, subprocess, sys, time
cli, work, lines, cores, rounds = sys.argv[1:]
lines, rounds = int(lines), int(rounds)

def run(placement, jobs):
    start = time.perf_counter()
    subprocess.run([cli, "render", "--batch", f"{work}/{placement}.jsonl", "--jobs", jobs],
                   check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start

for jobs in ["1", cores]:
    run("flow", jobs), run("fixed", jobs)  # the files exist from here on
    ratios, flows, fixeds = [], [], []
    for _ in range(rounds):
        flow, fixed = run("flow", jobs), run("fixed", jobs)
        flows.append(flow)
        fixeds.append(fixed)
        ratios.append(fixed / flow)
    med = statistics.median
    print(jobs, f"{lines / med(flows):.0f}", f"{lines / med(fixeds):.0f}", f"{med(ratios):.3f}")
PY
while read -r jobs flow fixed ratio; do
    echo "$jobs job(s): $flow pictures per second flowing, $fixed in the fixed places (medians)"
    # Within 10 % of the fixed places' rate.
    report "wallet flowing vs fixed, $jobs job(s)" "$ratio" 0.9
done <"$work/result.txt"
