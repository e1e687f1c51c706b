# Shared by the bench scripts (sourced, not run).

# The data goes to tmpfs when there is one, so that the figures measure the tools rather than
# the disk's write-back; TMPDIR chooses another place.
bench_tmp() {
    if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then
        echo /dev/shm
    else
        echo "${TMPDIR:-/tmp}"
    fi
}

# report WHAT RATIO GOAL: prints "WHAT  RATIOx (goal >= GOALx) met|NOT MET" (GOAL "-" for a
# figure without a goal) and adds the line to the file $BENCH_SUMMARY when that is set.
report() {
    local line
    line=$(awk -v what="$1" -v r="$2" -v goal="$3" 'BEGIN {
        if (goal == "-")
            printf "%-40s %.2fx\n", what, r
        else {
            # A figure just short of its goal shows the digit that tells them apart.
            shown = sprintf("%.2f", r)
            if (r < goal && shown + 0 >= goal) shown = sprintf("%.3f", r)
            printf "%-40s %sx (goal >= %.1fx) %s\n", what, shown, goal, (r >= goal ? "met" : "NOT MET")
        }
    }')
    echo "$line"
    if [[ -n ${BENCH_SUMMARY:-} ]]; then echo "$line" >>"$BENCH_SUMMARY"; fi
}

# note TEXT: a line for the summary that is not a ratio.
note() {
    echo "$1"
    if [[ -n ${BENCH_SUMMARY:-} ]]; then echo "$1" >>"$BENCH_SUMMARY"; fi
}

# mean_ratio JSON THEIRS OURS: their mean time over ours (how many times faster we are), for
# hyperfine's results number THEIRS and OURS.
mean_ratio() {
    jq -r --argjson t "$2" --argjson o "$3" '.results[$t].mean / .results[$o].mean' "$1"
}
