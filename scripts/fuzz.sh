#!/usr/bin/env bash
# Runs the fuzz targets of fuzz/ with AFL++, one engine process at a time, on a build
# instrumented with GCC's coverage hooks and UndefinedBehaviorSanitizer; what the engine keeps is
# then replayed under AddressSanitizer by the native build's replay programs.
#
#   scripts/fuzz.sh smoke [SECONDS]         every target for SECONDS (default 5), starting from
#                                           its corpus's fixed sample (what ctest replays); fails
#                                           when a target does not build or run, when the engine
#                                           finds a crash or a hang, or when an input it kept
#                                           fails under AddressSanitizer
#   scripts/fuzz.sh replay [TARGET...]      every input of the committed corpora (of all targets,
#                                           or those named) under AddressSanitizer
#   scripts/fuzz.sh long TARGET [SECONDS]   one target for long (default 3600), resuming where
#                                           its last long run stopped; the queue and findings
#                                           stay in build/fuzz-runs/TARGET, and the run adds
#                                           a line to fuzz/runs.txt
#   scripts/fuzz.sh keep TARGET             the long run's queue minimised into fuzz/corpus/TARGET
#                                           (new inputs only, named q-<hash>), replayed there
#   scripts/fuzz.sh total                   the executions on record per target
#   scripts/fuzz.sh build                   only the instrumented build (build/fuzz)
#
# Targets: snapshot image settings cli capture cells diff. ZELKOR_FUZZ_ASAN=1 runs the engine on
# an AddressSanitizer build instead (build/fuzz-asan): every input checked, far fewer per second.
# ZELKOR_FUZZ_CMPLOG=1 adds AFL++'s input-to-state stage to a long run.
# A finding is replayed by the native build's program of the same name:
#   build/native/fuzz/zelkor_fuzz_TARGET build/fuzz-runs/TARGET/default/crashes/id:...
set -euo pipefail
source "$(dirname "$0")/common.sh"

build=${ZELKOR_BUILD_DIR:-$ZELKOR_ROOT/build}
targets=(snapshot image settings cli capture cells diff)
engine_options=(-DZELKOR_SANITIZE=OFF)
engine_build=$build/fuzz
if [ "${ZELKOR_FUZZ_ASAN:-0}" = 1 ]; then
    engine_options=(-DZELKOR_SANITIZE=ON)
    engine_build=$build/fuzz-asan
fi
replay_build=$build/native

usage() {
    # The comment block at the top of this file, without its marks.
    awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0" >&2
    exit 2
}

# The engine's programs, and the replay programs of the native build (as the test command
# configures it: with both sanitizers).
build_targets() {
    zelkor_install_packages
    cmake -G Ninja -S "$ZELKOR_ROOT" -B "$engine_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZELKOR_FUZZ_ENGINE=ON -DZELKOR_TESTS=OFF "${engine_options[@]}" >/dev/null
    cmake --build "$engine_build" --target zelkor_fuzz_targets
    if [ ! -f "$replay_build/CMakeCache.txt" ]; then
        cmake -G Ninja -S "$ZELKOR_ROOT" -B "$replay_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DZELKOR_SANITIZE=ON >/dev/null
    fi
    cmake --build "$replay_build" --target zelkor_fuzz_targets
}

# What AFL++ needs on a fresh machine, as root, without a terminal: it must not stop over the
# core pattern, the CPU governor or a busy core, and it reports in plain lines.
engine_environment() {
    export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1
    export AFL_NO_AFFINITY=1 AFL_FAST_CAL=1
    # AFL++ sets the sanitizers' options it needs (abort on error, no leak check per input).
    unset ASAN_OPTIONS UBSAN_OPTIONS
    # The readers take blocks of megabytes for every refresh; keep them in the heap instead of
    # mapping and unmapping them each time (no effect under AddressSanitizer's allocator).
    export GLIBC_TUNABLES=glibc.malloc.mmap_threshold=67108864:glibc.malloc.trim_threshold=1073741824
}

stat_of() { sed -n "s/^$2 *: *//p" "$1/default/fuzzer_stats" 2>/dev/null | head -1 || true; }

# The record of long runs: one line per run, so that runs on several machines add up.
record=$ZELKOR_ROOT/fuzz/runs.txt

# record_run TARGET OUT EXECUTIONS_BEFORE SECONDS: the line of the run that just ended.
record_run() {
    local target=$1 out=$2 before=$3 seconds=$4 after
    after=$(stat_of "$out" execs_done)
    [ -f "$record" ] || printf '# date       target    executions  edges  crashes  hangs  seconds\n' >"$record"
    printf '%s  %-8s %11s %6s %8s %6s %8s\n' "$(date -u +%F)" "$target" \
        "$(( ${after:-0} - before ))" "$(stat_of "$out" edges_found)" \
        "$(stat_of "$out" saved_crashes)" "$(stat_of "$out" saved_hangs)" "$seconds" >>"$record"
}

# The executions on record per target.
totals() {
    awk '!/^#/ { sum[$2] += $3 } END { for (t in sum) printf "%-8s %11d\n", t, sum[t] }' \
        "$record" | sort
}

findings_in() {
    find "$1/default/crashes" "$1/default/hangs" -type f -name 'id:*' 2>/dev/null || true
}

# run TARGET SECONDS OUT [more afl-fuzz options]: one engine run, a summary line, then every
# input the engine kept replayed under AddressSanitizer. The targets' scratch files go with the
# run, also those of the processes the engine kills.
run() {
    local scratch status=0
    scratch=$(mktemp -d /dev/shm/zelkor-fuzz-run.XXXXXX 2>/dev/null || mktemp -d)
    ZELKOR_FUZZ_SCRATCH=$scratch run_in_scratch "$@" || status=$?
    rm -rf "$scratch"
    return $status
}

run_in_scratch() {
    local target=$1 seconds=$2 out=$3
    shift 3
    local program=$engine_build/fuzz/zelkor_fuzz_$target input=${ZELKOR_FUZZ_INPUT:-$ZELKOR_ROOT/fuzz/corpus/$target}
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
    printf 'fuzz %-8s %10s executions %8s/s  map %7s  edges %6s  crashes %s  hangs %s\n' \
        "$target" "$(stat_of "$out" execs_done)" "$(stat_of "$out" execs_per_sec)" \
        "$(stat_of "$out" bitmap_cvg)" "$(stat_of "$out" edges_found)" \
        "$(stat_of "$out" saved_crashes)" "$(stat_of "$out" saved_hangs)"
    local found
    found=$(findings_in "$out")
    if [ -n "$found" ]; then
        echo "fuzz $target: findings (replay with $replay_build/fuzz/zelkor_fuzz_$target FILE):"
        echo "$found"
        return 1
    fi
    local replay=$replay_build/fuzz/zelkor_fuzz_$target
    if ! "$replay" "$out/default/queue" >"$out.replay.log" 2>&1; then
        echo "fuzz $target: an input the engine kept fails under AddressSanitizer" \
            "(the last one named in $out.replay.log):"
        tail -n 30 "$out.replay.log"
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
            rm -rf "$out" "$out.log" "$out.replay.log" "$out.sample"
            # The engine's dry run goes over every input it starts from: the sample, not the
            # whole corpus, which grows with every long run.
            mkdir -p "$out.sample"
            "$replay_build/fuzz/zelkor_fuzz_$target" --list-sample "$ZELKOR_ROOT/fuzz/corpus/$target" |
                while IFS= read -r file; do cp "$file" "$out.sample/"; done
            ZELKOR_FUZZ_INPUT=$out.sample run "$target" "$seconds" "$out" || failed=1
        done
        exit $failed
        ;;
    replay)
        shift
        [ $# -gt 0 ] || set -- "${targets[@]}"
        build_targets >/dev/null
        failed=0
        for target in "$@"; do
            [[ " ${targets[*]} " == *" $target "* ]] || usage
            log=$build/fuzz-replay-$target.log
            started=$SECONDS
            if "$replay_build/fuzz/zelkor_fuzz_$target" "$ZELKOR_ROOT/fuzz/corpus/$target" >"$log" 2>&1; then
                echo "fuzz $target: $(tail -n 1 "$log") in $((SECONDS - started)) s"
            else
                echo "fuzz $target: an input fails under AddressSanitizer (the last one named in $log):"
                tail -n 30 "$log"
                failed=1
            fi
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
        # ZELKOR_FUZZ_CMPLOG=1 adds AFL++'s input-to-state stage (the same program logs its
        # comparisons through GCC's trace-cmp). It pays on small inputs only: on an image or a
        # snapshot of kilobytes, whose refresh compares thousands of records, one queue entry
        # takes it a quarter of an hour.
        cmplog=()
        [ "${ZELKOR_FUZZ_CMPLOG:-0}" = 1 ] && cmplog=(-c "$engine_build/fuzz/zelkor_fuzz_$target")
        out=$build/fuzz-runs/$target
        before=$(stat_of "$out" execs_done)
        status=0 started=$SECONDS
        run "$target" "$seconds" "$out" "${cmplog[@]}" || status=$?
        record_run "$target" "$out" "${before:-0}" "$((SECONDS - started))"
        totals | grep "^$target "
        exit $status
        ;;
    keep)
        target=${2:-}
        [[ " ${targets[*]} " == *" $target "* ]] || usage
        queue=$build/fuzz-runs/$target/default/queue
        [ -d "$queue" ] || { echo "fuzz $target: no long run's queue in $queue" >&2; exit 1; }
        build_targets >/dev/null
        engine_environment
        # afl-cmin keeps the smallest inputs that together reach every edge the queue reached.
        minimised=$build/fuzz-cmin/$target
        rm -rf "$minimised"
        mkdir -p "$(dirname "$minimised")"
        afl-cmin -i "$queue" -o "$minimised" -t 5000 -m none \
            -- "$engine_build/fuzz/zelkor_fuzz_$target" >"$minimised.log" 2>&1 ||
            { tail -n 20 "$minimised.log"; exit 1; }
        corpus=$ZELKOR_ROOT/fuzz/corpus/$target
        added=0
        for input in "$minimised"/*; do
            name=q-$(sha1sum "$input" | cut -c1-12)
            # The name is the content's: an input kept by an earlier run is not added again.
            if [ ! -e "$corpus/$name" ]; then
                cp "$input" "$corpus/$name"
                added=$((added + 1))
            fi
        done
        echo "fuzz $target: $(ls "$minimised" | wc -l) inputs after minimising, $added new in $corpus"
        if ! "$replay_build/fuzz/zelkor_fuzz_$target" "$corpus" >"$minimised.replay.log" 2>&1; then
            echo "fuzz $target: an input of the corpus fails under AddressSanitizer:"
            tail -n 30 "$minimised.replay.log"
            exit 1
        fi
        ;;
    total)
        totals
        ;;
    *)
        usage
        ;;
esac
