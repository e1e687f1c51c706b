#!/usr/bin/env bash
# Builds every fuzz/fuzz_*.cpp with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# against the codec library, replays each target's saved inputs in fuzz/regressions/<name>/ and
# then fuzzes each for FUZZ_SECONDS seconds (default 30). Fails on any finding; a crashing input
# is left in build-fuzz/artifacts/<name>/.
#
# environment: FUZZ_SECONDS, FUZZ_CXX (default clang++-14 or clang++), FUZZ_BUILD (build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-30}
out=${FUZZ_BUILD:-build-fuzz}
cxx=${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++ || true)}
[[ -n $cxx ]] || { echo "fuzz.sh: clang++ is needed" >&2; exit 2; }

flags=(-std=c++20 -g -O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -Icodec -Ifileio)

# The library and the file-output layer it writes through, once, instrumented for coverage but
# without libFuzzer's main.
mkdir -p "$out/obj"
objects=()
for src in codec/*.cpp fileio/*.cpp; do
    obj="$out/obj/$(basename "${src%.cpp}").o"
    if [[ ! -f $obj || $src -nt $obj ]] || find codec fileio -name '*.h' -newer "$obj" | grep -q .; then
        "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link -c "$src" -o "$obj"
    fi
    objects+=("$obj")
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
for src in fuzz/fuzz_*.cpp; do
    name=$(basename "${src%.cpp}")
    name=${name#fuzz_}
    bin="$out/fuzz_$name"
    echo "== $name: build"
    "$cxx" "${flags[@]}" -fsanitize=fuzzer "$src" "${objects[@]}" -o "$bin"

    regressions="fuzz/regressions/$name"
    if compgen -G "$regressions/*" >/dev/null; then
        echo "== $name: replay $(ls "$regressions" | wc -l) saved inputs"
        if ! "$bin" "$regressions"/* >"$out/$name.replay.log" 2>&1; then
            tail -n 40 "$out/$name.replay.log" >&2
            echo "== $name: a saved input fails" >&2
            status=1
            continue
        fi
    fi

    echo "== $name: fuzz for ${seconds}s"
    corpus="$out/corpus/$name"
    artifacts="$out/artifacts/$name/"
    mkdir -p "$corpus" "$artifacts"
    if ! "$bin" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" \
        >"$out/$name.fuzz.log" 2>&1; then
        tail -n 40 "$out/$name.fuzz.log" >&2
        echo "== $name: finding, input in $artifacts" >&2
        status=1
        continue
    fi
    grep -E "stat::number_of_executed_units" "$out/$name.fuzz.log" || true
done
exit $status
