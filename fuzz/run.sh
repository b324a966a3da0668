#!/usr/bin/env bash
# Builds the fuzz targets (fuzz preset, clang) and runs each for the given number of seconds
# (default 60), starting from its seed corpus and kept findings. New inputs go to
# build/fuzz/corpus/<target>; an input that breaks an invariant, crashes or hangs is written to
# build/fuzz/findings/<target>/, copied into fuzz/regressions/<target>/ (where test_files replays
# it; give it a name that says what it broke) and fails the run.
# Usage: fuzz/run.sh [seconds] [target ...]   (targets: pinfile recentlist numbertext vcdimport)
#        fuzz/run.sh --long [target ...]      a campaign of FUZZ_LONG_SECONDS (default 3600) per
#                                             target that goes on past a finding and keeps all
set -euo pipefail
cd "$(dirname "$0")/.."
long=0
if [ "${1:-}" = --long ]; then
    long=1
    seconds=${FUZZ_LONG_SECONDS:-3600}
    shift
else
    seconds=${1:-60}
    shift || true
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(pinfile recentlist numbertext vcdimport)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

status=0
for target in "${targets[@]}"; do
    echo "== fuzz $target (${seconds} s)"
    work=build/fuzz/corpus/$target
    findings=build/fuzz/findings/$target
    kept=fuzz/regressions/$target
    mkdir -p "$work" "$findings" "$kept"
    # Pin files get room for a few hundred lines. Larger inputs (a full pin needs 5001 lines)
    # slow every run down a hundredfold; the tests replay the full-pin seed whole.
    max_len=4096
    [ "$target" = pinfile ] && max_len=16384
    # A dump's import must keep its memory near what it keeps: a few kB of input that make it
    # grow past these limits are a finding (an out-of-memory), as a crash is.
    rss_limit=4096
    malloc_limit=4096
    if [ "$target" = vcdimport ]; then
        max_len=16384
        rss_limit=1024
        malloc_limit=32
    fi
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb="$rss_limit"
             -malloc_limit_mb="$malloc_limit" -max_len="$max_len" -print_final_stats=1
             -artifact_prefix="$findings/")
    # A long campaign runs the target in a child process that is started again after each
    # finding, so one fault does not end the search for others.
    [ $long = 1 ] && options+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
    before=$(find "$findings" -type f | wc -l)
    ran=0
    build/fuzz/fuzz/fuzz_"$target" "${options[@]}" "$work" "fuzz/corpus/$target" "$kept" \
        2>build/fuzz/"$target".log || ran=$?
    for input in "$findings"/*; do
        if [ -f "$input" ] && [ ! -e "$kept/$(basename "$input")" ]; then
            cp "$input" "$kept/"
        fi
    done
    if [ $ran != 0 ] || [ "$(find "$findings" -type f | wc -l)" != "$before" ]; then
        tail -n 60 build/fuzz/"$target".log
        echo "fuzz $target found failing inputs, kept in $kept: fix the fault, name them" >&2
        status=1
    else
        grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' build/fuzz/"$target".log || true
    fi
done
exit $status
