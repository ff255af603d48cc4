#!/usr/bin/env bash
# Runs the fuzz targets of fuzz/ with AFL++ on an instrumented build (GCC's coverage hooks,
# AddressSanitizer and UndefinedBehaviorSanitizer), one engine process at a time.
#
#   scripts/fuzz.sh smoke [SECONDS]         every target for SECONDS (default 5) on its corpus;
#                                           fails when a target does not build or run, or when
#                                           the engine finds a crash or a hang
#   scripts/fuzz.sh long TARGET [SECONDS]   one target for long (default 3600), resuming where
#                                           the last long run of it stopped; its queue and
#                                           findings stay in build/fuzz-runs/TARGET
#   scripts/fuzz.sh build                   only the instrumented build (build/fuzz)
#
# A finding is replayed by the native build's program of the same name:
#   build/native/fuzz/zelkor_fuzz_TARGET build/fuzz-runs/TARGET/default/crashes/id:...
set -euo pipefail
source "$(dirname "$0")/common.sh"

build=${ZELKOR_BUILD_DIR:-$ZELKOR_ROOT/build}
engine_build=$build/fuzz
targets=(snapshot image settings cli capture cells)

usage() {
    sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

build_targets() {
    zelkor_install_packages
    cmake -G Ninja -S "$ZELKOR_ROOT" -B "$engine_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZELKOR_SANITIZE=ON -DZELKOR_FUZZ_ENGINE=ON -DZELKOR_TESTS=OFF >/dev/null
    cmake --build "$engine_build" --target zelkor_fuzz_targets
}

# The environment AFL++ needs on a fresh machine, as root, without a terminal: it must not stop
# over the core pattern, the CPU governor or a busy core, and it reports in plain lines.
engine_environment() {
    export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1
    export AFL_NO_AFFINITY=1 AFL_FAST_CAL=1
    # AFL++ sets the sanitizers' options it needs (abort on error, no leak check per input).
    unset ASAN_OPTIONS UBSAN_OPTIONS
}

stat_of() { sed -n "s/^$2 *: *//p" "$1/default/fuzzer_stats" 2>/dev/null | head -1; }

findings_in() {
    find "$1/default/crashes" "$1/default/hangs" -type f -name 'id:*' 2>/dev/null || true
}

# run TARGET SECONDS OUT [more afl-fuzz options]: one engine run; prints one summary line.
run() {
    local target=$1 seconds=$2 out=$3
    shift 3
    local program=$engine_build/fuzz/zelkor_fuzz_$target input=$ZELKOR_ROOT/fuzz/corpus/$target
    local extra=()
    [ -f "$ZELKOR_ROOT/fuzz/$target.dict" ] && extra+=(-x "$ZELKOR_ROOT/fuzz/$target.dict")
    [ -d "$out/default/queue" ] && input=-
    local log=$out.log
    mkdir -p "$(dirname "$out")"
    if ! afl-fuzz -i "$input" -o "$out" -V "$seconds" -t 2000 -m none "${extra[@]}" "$@" \
        -- "$program" >"$log" 2>&1; then
        echo "fuzz $target: the engine failed; the end of its log ($log):"
        tail -n 25 "$log"
        return 1
    fi
    printf 'fuzz %-8s %10s executions %7s/s  map %7s  edges %6s  crashes %s  hangs %s\n' \
        "$target" "$(stat_of "$out" execs_done)" "$(stat_of "$out" execs_per_sec)" \
        "$(stat_of "$out" bitmap_cvg)" "$(stat_of "$out" edges_found)" \
        "$(stat_of "$out" saved_crashes)" "$(stat_of "$out" saved_hangs)"
    local found
    found=$(findings_in "$out")
    if [ -n "$found" ]; then
        echo "fuzz $target: findings (replay with build/native/fuzz/zelkor_fuzz_$target FILE):"
        echo "$found"
        return 1
    fi
}

command=${1:-}
case "$command" in
    build)
        build_targets
        ;;
    smoke)
        seconds=${2:-5}
        echo "== Fuzzing: each target for ${seconds} s with AFL++"
        build_targets >/dev/null
        engine_environment
        failed=0
        for target in "${targets[@]}"; do
            out=$build/fuzz-smoke/$target
            rm -rf "$out" "$out.log"
            run "$target" "$seconds" "$out" || failed=1
        done
        exit $failed
        ;;
    long)
        target=${2:-}
        [[ " ${targets[*]} " == *" $target "* ]] || usage
        seconds=${3:-3600}
        build_targets
        engine_environment
        export AFL_AUTORESUME=1
        unset AFL_FAST_CAL
        program=$engine_build/fuzz/zelkor_fuzz_$target
        # The same program logs comparisons for AFL++'s input-to-state stage (GCC's trace-cmp).
        run "$target" "$seconds" "$build/fuzz-runs/$target" -c "$program"
        ;;
    *)
        usage
        ;;
esac
