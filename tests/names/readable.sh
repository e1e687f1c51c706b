#!/usr/bin/env bash
# Every test case of the given GoogleTest programs shows its parameter readably: a parameter
# type without a PrintTo is listed as "N-byte object <..>".
set -uo pipefail
status=0
for program in "$@"; do
    unreadable=$("$program" --gtest_list_tests | grep -B1 -E '[0-9]+-byte object' | grep -v '^--$')
    if [[ -n $unreadable ]]; then
        echo "$(basename "$program"): parameters without a PrintTo:" >&2
        echo "$unreadable" | cut -c1-160 >&2
        status=1
    fi
done
exit $status
