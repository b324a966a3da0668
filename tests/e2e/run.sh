#!/usr/bin/env bash
# Starts the real program under a real X server in an empty directory, waits for its main
# window, closes the window from outside and checks that the program ended cleanly and saved
# its (empty) recent-file list.
# usage: run.sh PROGRAM CLOSEWINDOW
set -euo pipefail
program=$1
closer=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1" > program.log 2>&1 &
    pid=$!
    if ! "$2" Velkaro 30; then
        kill "$pid" 2>/dev/null || true
        cat program.log
        exit 1
    fi
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "the program did not end after its window was closed"
        kill "$pid"
        exit 1
    fi
    wait "$pid"
' run "$program" "$closer"

if [ "$(od -An -c Velkaro.dat | tr -s " ")" != " 0 \r \n" ]; then
    echo "Velkaro.dat is missing or wrong:"
    od -c Velkaro.dat || true
    exit 1
fi
echo "1 passed, 0 failed"
