#!/usr/bin/env bash
# Builds every fuzz target with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer,
# replays each target's saved inputs in fuzz/regressions/<name>/ and then fuzzes each for
# FUZZ_SECONDS seconds (default 30), starting from its seeds in fuzz/corpus/<name>/. Fails on
# any finding; a crashing input is left in build-fuzz/artifacts/<name>/.
#
# fuzz/fuzz_*.cpp are built here against the codec library; fuzz/qt/fuzz_*.cpp (the composition
# reader, the picture loader) need Qt and the composers, so CMake builds them in
# build-fuzz/qt with the same sanitizers.
#
# environment: FUZZ_SECONDS, FUZZ_CXX (default clang++-14 or clang++), FUZZ_BUILD (build-fuzz),
# FUZZ_JOBS (compile jobs for the Qt targets, default all cores)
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

# The Qt targets: everything they link is built by CMake, instrumented the same way.
qt_targets=()
for src in fuzz/qt/fuzz_*.cpp; do
    qt_targets+=("$(basename "${src%.cpp}")")
done
qt_build="$out/qt"
echo "== Qt targets: build ${qt_targets[*]}"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if ! { cmake -S . -B "$qt_build" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-g -O1" \
           -DCMAKE_CXX_COMPILER="$cxx" "${launcher[@]}" -DPICTAVO_FUZZ=ON \
           -DPICTAVO_BUILD_TESTS=OFF -DPICTAVO_BUILD_BENCH=OFF &&
       cmake --build "$qt_build" -j "${FUZZ_JOBS:-$(nproc)}" --target "${qt_targets[@]}"; } \
    >"$out/qt.build.log" 2>&1; then
    tail -n 40 "$out/qt.build.log" >&2
    echo "== Qt targets: build failed" >&2
    exit 2
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0

# Replays the saved inputs of target `name` (binary `bin`), then fuzzes it with inputs up to
# `max_len` bytes. Sets status to 1 on a finding.
run_target() {
    local name=$1 bin=$2 max_len=$3
    local regressions="fuzz/regressions/$name"
    if compgen -G "$regressions/*" >/dev/null; then
        echo "== $name: replay $(ls "$regressions" | wc -l) saved inputs"
        if ! "$bin" "$regressions"/* >"$out/$name.replay.log" 2>&1; then
            tail -n 40 "$out/$name.replay.log" >&2
            echo "== $name: a saved input fails" >&2
            status=1
            return
        fi
    fi

    echo "== $name: fuzz for ${seconds}s"
    local corpus="$out/corpus/$name"
    local artifacts="$out/artifacts/$name/"
    local seeds=()
    [[ -d fuzz/corpus/$name ]] && seeds=("fuzz/corpus/$name")
    mkdir -p "$corpus" "$artifacts"
    if ! "$bin" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "${seeds[@]}" \
        >"$out/$name.fuzz.log" 2>&1; then
        tail -n 40 "$out/$name.fuzz.log" >&2
        echo "== $name: finding, input in $artifacts" >&2
        status=1
        return
    fi
    grep -E "stat::number_of_executed_units" "$out/$name.fuzz.log" || true
}

for src in fuzz/fuzz_*.cpp; do
    name=$(basename "${src%.cpp}")
    name=${name#fuzz_}
    bin="$out/fuzz_$name"
    echo "== $name: build"
    "$cxx" "${flags[@]}" -fsanitize=fuzzer "$src" "${objects[@]}" -o "$bin"
    run_target "$name" "$bin" 4096
done
# Compositions and pictures worth fuzzing are larger: a composition carries its pictures.
for target in "${qt_targets[@]}"; do
    run_target "${target#fuzz_}" "$qt_build/fuzz/$target" 16384
done
exit $status
