#!/usr/bin/env bash
# Batch rendering on 1 job, 2 jobs and every core, and where the threads' time goes with every
# core: each batch leaves its own account (PICTAVO_BATCH_PROFILE). Beside it, the same lines cut
# into one piece per core, each rendered by a process of its own with one job, as a user would
# spread a batch over machines: it shares nothing, so the ratio against it shows what rendering
# in one process costs or saves under whatever else the machine is doing at the time.
# usage: bench/batch_scaling.sh [BUILD_DIR]
# environment: BENCH_SUMMARY (see common.sh), ROUNDS (default 5)
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=$(realpath "${1:-build}")
cli="$build/cli/pictavo-cli"
work=$(mktemp -d "$(bench_tmp)/pictavo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

cores=$(nproc)
# Enough lines that every core renders for a while after the process has started.
lines=$((cores > 2 ? 400 * cores : 1200))
echo "== Batch rendering: $lines wallet pictures as PNG in one process, with 1 job, 2 jobs and every core"
for i in $(seq 1 "$lines"); do
    printf '{"screen":"wallet","output":"%s/b%d.png","amount":"%d.5"}\n' "$work" "$i" "$i"
done >"$work/batch.jsonl"
split -n "l/$cores" -d -a 3 "$work/batch.jsonl" "$work/piece."
job_counts=(1 2)
if ((cores > 2)); then job_counts+=("$cores"); fi
# Rounds take turns, one run of each job count and of the pieces a round, so that a change in
# what the rest of the machine does weighs on every count alike; each ratio is the median of its
# rounds' ratios.
python3 - "$cli" "$work" "$lines" "$cores" "${ROUNDS:-5}" "${job_counts[@]}" \
    >"$work/batch.txt" <<'PY'
import glob, json, os, resource, statistics, subprocess, sys, time
cli, work, lines, cores, rounds, *jobs = sys.argv[1:]
lines, cores, rounds = int(lines), int(cores), int(rounds)
batch = f"{work}/batch.jsonl"
pieces = sorted(glob.glob(f"{work}/piece.*"))

def load():
    return os.getloadavg()[0]

def run(jobs):
    env = dict(os.environ, PICTAVO_BATCH_PROFILE=f"{work}/profile.json")
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([cli, "render", "--batch", batch, "--jobs", jobs], check=True,
                   stdout=subprocess.DEVNULL, env=env)
    wall = time.perf_counter() - start
    now = resource.getrusage(resource.RUSAGE_CHILDREN)
    profile = json.load(open(f"{work}/profile.json"))
    # The whole process's processor time: start, reading and writing included.
    profile["process_cpu"] = (now.ru_utime - used.ru_utime) + (now.ru_stime - used.ru_stime)
    return wall, profile

def run_pieces():
    start = time.perf_counter()
    running = [subprocess.Popen([cli, "render", "--batch", p, "--jobs", "1"],
                                stdout=subprocess.DEVNULL) for p in pieces]
    for p in running:
        if p.wait() != 0:
            raise SystemExit("a piece failed")
    return time.perf_counter() - start

run(jobs[-1])  # the files exist from here on, as in every round
results, peers, loads = [], [], []
for _ in range(rounds):
    loads.append(load())
    results.append([run(j) for j in jobs])
    peers.append(run_pieces())
loads.append(load())

med = statistics.median
for i, j in enumerate(jobs):
    rate = lines / med(r[i][0] for r in results)
    ratio = med(r[0][0] / r[i][0] for r in results)
    print("rate", j, f"{rate:.0f}", f"{ratio:.3f}")
print("peer", f"{med(p / r[-1][0] for p, r in zip(peers, results)):.3f}",
      f"{lines / med(peers):.0f}")
print("load", f"{min(loads):.1f}", f"{med(loads):.1f}", f"{max(loads):.1f}")

# Where the time goes with every core: each cause's share of the rendering threads' time, that
# is of the batch's wall time on each of them.
def share(profile, cause):
    return profile["seconds"][cause] / (profile["threads"] * profile["wall"])
every = [r[-1][1] for r in results]
one = [r[0][1] for r in results]
causes = [
    ("each thread's first line (faces etc.)", lambda p: share(p, "first_line")),
    ("rendering, on a core", lambda p: share(p, "render_cpu")),
    ("rendering, waiting for a core", lambda p: share(p, "render_queue")),
    ("rendering, asleep (locks, page faults)",
     lambda p: share(p, "render") - share(p, "render_cpu") - share(p, "render_queue")),
    ("writing files beside their targets", lambda p: share(p, "stage")),
    ("renames and messages in line order", lambda p: share(p, "commit")),
    ("waiting for a line to be read", lambda p: share(p, "wait_line")),
    ("waiting for an earlier line's file", lambda p: share(p, "earlier")),
    ("kept in memory for the writing", lambda p: share(p, "bytes_room")),
    ("handing outcomes over (lock)", lambda p: share(p, "hand_over")),
    ("thread start (heap, session)", lambda p: share(p, "start")),
    ("done before the last lines", lambda p: share(p, "tail")),
]
measured = ["first_line", "render", "stage", "commit", "wait_line", "earlier", "bytes_room",
            "hand_over", "start", "tail"]
for what, value in causes:
    print("cause", f"{med(value(p) for p in every) * 100:.1f}", what)
print("cause", f"{med(1 - sum(share(p, c) for c in measured) for p in every) * 100:.1f}",
      "the rest (the loop itself)")
# Overlapping the causes above: the time a rendering thread was ready but had no core, which
# other load on the machine takes.
print("queue", f"{med(share(p, 'run_queue') for p in every) * 100:.1f}")
# The thread that reads: its share of the wall time reading (and finding the files a line
# draws) and held back by the writing.
print("reader", f"{med(p['seconds']['read'] / p['wall'] for p in every) * 100:.1f}",
      f"{med(p['seconds']['room'] / p['wall'] for p in every) * 100:.1f}")
# Processor time per picture with every core against one job, of the whole process: what the
# threads cost each other in the memory, the allocator and the kernel shows here.
cpu = med((p["process_cpu"] / p["lines"]) / (q["process_cpu"] / q["lines"])
          for p, q in zip(every, one))
print("cpu", f"{cpu:.3f}")
# The ratio if every rendering thread had had a core whenever it was ready: their time waiting
# for one taken off each batch's wall time, on average over the threads.
def on_core(wall, profile):
    return wall - profile["seconds"]["run_queue"] / profile["threads"]
ready = med(on_core(*r[0]) / on_core(*r[-1]) for r in results)
print("ready", f"{ready:.3f}")
# The process outside the batch: its start and its end.
outside = med(r[-1][0] - r[-1][1]["wall"] for r in results)
print("outside", f"{outside * 1000:.1f}", f"{outside / med(r[-1][0] for r in results) * 100:.1f}")
PY
rate() { awk -v j="$1" '$1 == "rate" && $2 == j { print $3 }' "$work/batch.txt"; }
ratio() { awk -v j="$1" '$1 == "rate" && $2 == j { print $4 }' "$work/batch.txt"; }
field() { awk -v k="$1" -v n="$2" '$1 == k { print $n }' "$work/batch.txt"; }
printf 'batch of %d, %d rounds: %s pictures per second with 1 job, %s with 2 jobs' \
    "$lines" "${ROUNDS:-5}" "$(rate 1)" "$(rate 2)"
if ((cores > 2)); then printf ', %s with %d jobs' "$(rate "$cores")" "$cores"; fi
printf ', %s with %d one-job processes (medians)\n' "$(field peer 3)" "$cores"
note "$(printf 'load average during the batches %s (min), %s (median), %s (max) on %d cores' \
    "$(field load 2)" "$(field load 3)" "$(field load 4)" "$cores")"
# The goal for two cores: the second one must nearly double the rate.
report "batch 2 jobs vs 1 job" "$(ratio 2)" 1.6
if ((cores > 2)); then
    # Four fifths of linear.
    report "batch $cores jobs vs 1 job" "$(ratio "$cores")" "$(awk -v c="$cores" 'BEGIN { print c * 0.8 }')"
    report "batch $cores jobs vs 1 job, on-core time" "$(field ready 2)" -
    report "batch $cores jobs vs $cores one-job processes" "$(field peer 2)" 1.0
    report "processor time a picture, $cores jobs vs 1" "$(field cpu 2)" -
    note "where the rendering threads' time goes with $cores jobs (medians, % of their wall time):"
    awk '$1 == "cause" { v = $2; $1 = ""; $2 = ""; sub(/^ +/, ""); printf "  %-38s %5.1f%%\n", $0, v }' \
        "$work/batch.txt" | tee -a "${BENCH_SUMMARY:-/dev/null}"
    note "$(printf '  %-38s %5.1f%%' "of all that, ready but without a core" "$(field queue 2)")"
    note "$(printf '  %-38s %5.1f%% reading, %.1f%% held back by the writing' \
        "the reading thread" "$(field reader 2)" "$(field reader 3)")"
    note "$(printf '  %-38s %5s ms, %s%% of the whole process' "process start and end" \
        "$(field outside 2)" "$(field outside 3)")"
fi
