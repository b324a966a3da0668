#!/usr/bin/env bash
# Builds the fuzz targets (fuzz preset, clang) and runs each for the given number of seconds
# (default 60), starting from its seed corpus and kept findings. New inputs go to
# build/fuzz/corpus/<target>; an input that breaks an invariant or crashes is written to
# build/fuzz/findings/<target>/ and fails the run: keep it in fuzz/regressions/<target>/.
# Usage: fuzz/run.sh [seconds] [target ...]   (targets: pinfile recentlist numbertext)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(pinfile recentlist numbertext)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

status=0
for target in "${targets[@]}"; do
    echo "== fuzz $target (${seconds} s)"
    work=build/fuzz/corpus/$target
    findings=build/fuzz/findings/$target
    mkdir -p "$work" "$findings" "fuzz/regressions/$target"
    # Pin files get room for a few hundred lines. Larger inputs (a full pin needs 5001 lines)
    # slow every run down a hundredfold; the tests replay the full-pin seed whole.
    max_len=4096
    [ "$target" = pinfile ] && max_len=16384
    if ! build/fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 \
            -rss_limit_mb=4096 -max_len="$max_len" -print_final_stats=1 \
            -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target" \
            "fuzz/regressions/$target" 2>build/fuzz/"$target".log; then
        tail -n 60 build/fuzz/"$target".log
        echo "fuzz $target found a failing input in $findings" >&2
        status=1
    else
        grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' build/fuzz/"$target".log || true
    fi
done
exit $status
