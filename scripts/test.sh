#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test, then does the
# same under the address and undefined-behaviour sanitizers, then runs each fuzz target for a
# bounded time (FUZZ_SECONDS, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
for preset in ci asan; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
echo "== fuzz"
fuzz/run.sh "${FUZZ_SECONDS:-60}"
