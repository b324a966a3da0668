#!/usr/bin/env bash
# The real program under a real X server as a person uses it: starts it in an empty directory,
# opens an example through File -> Open (Ctrl+O, the file name typed into the dialog), checks a
# screenshot for the traces in their colours and whole trace captions, then closes the window
# and checks that the program ended and listed the file in its recent-file list.
# usage: open.sh PROGRAM CLOSEWINDOW SCREENSHOT EXAMPLE
set -euo pipefail
program=$1
closer=$2
screenshot=$3
example=$(readlink -f "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

export QT_QPA_PLATFORM=xcb
timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -u
    program=$1 closer=$2 screenshot=$3 example=$4
    "$program" > program.log 2>&1 &
    pid=$!
    fail() {
        echo "FAIL: $*"
        kill "$pid" 2>/dev/null || true
        cat program.log
        exit 1
    }
    main=$(timeout 30 xdotool search --sync --name "^Velkaro\$" | head -n 1) || fail "no main window"
    sleep 0.5
    xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
    xdotool key --clearmodifiers ctrl+o
    # The open dialog takes the focus with its file name field.
    for _ in $(seq 1 100); do
        focused=$(xdotool getwindowfocus 2>/dev/null || true)
        [ -n "$focused" ] && [ "$focused" != "$main" ] && break
        sleep 0.1
    done
    [ "$focused" != "$main" ] || fail "no open dialog"
    sleep 0.5
    xdotool type --delay 10 "$example"
    xdotool key Return
    title="Velkaro (${example^^})"
    for _ in $(seq 1 100); do
        [ "$(xdotool getwindowname "$main")" = "$title" ] && break
        sleep 0.1
    done
    [ "$(xdotool getwindowname "$main")" = "$title" ] || fail "the file was not opened"
    sleep 1
    "$screenshot" "$main" opened.png --check || fail "the screenshot shows something wrong"
    "$closer" "$title" 10 >/dev/null || fail "cannot close the window"
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end after its window was closed"
    wait "$pid"
' run "$program" "$closer" "$screenshot" "$example"

grep -qF "$example" Velkaro.dat || { echo "FAIL: the opened file is not in Velkaro.dat"; exit 1; }
echo "1 passed, 0 failed"
