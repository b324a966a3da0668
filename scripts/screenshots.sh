#!/usr/bin/env bash
# Makes the README's pictures of the real program under a virtual X server: the main window with
# examples/demo.in loaded, the same with the measuring cursors, a stretch selected for editing on
# the traces, and the pin configuration dialog over it. Writes docs/*.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
preset=${PRESET:-default} # any configure preset that builds the tests
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target velkaro screenshot
build=$root/build/$preset
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=xcb
timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -eu
    root=$1 build=$2
    "$build/src/velkaro" "$root/examples/demo.in" > program.log 2>&1 &
    pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    main=$(timeout 30 xdotool search --sync --name "^Velkaro \\(" | head -n 1)
    sleep 1
    "$build/tests/screenshot" "$main" "$root/docs/main-window.png"
    # Cursor A on a rise of A0, cursor B one period later, the pointer over A1.
    xdotool mousemove --window "$main" 129 58 click 1
    xdotool keydown shift mousemove --window "$main" 172 58 click 1 keyup shift
    xdotool mousemove --window "$main" 250 150
    sleep 1
    "$build/tests/screenshot" "$main" "$root/docs/cursors.png"
    xdotool key Escape
    # Editing on the traces: a stretch of A1 selected.
    xdotool key ctrl+e
    xdotool mousemove --window "$main" 200 170 mousedown 1 mousemove --window "$main" 260 170 \
        mousemove --window "$main" 330 170 mouseup 1
    xdotool mousemove --window "$main" 40 250
    sleep 1
    "$build/tests/screenshot" "$main" "$root/docs/editing.png"
    xdotool key ctrl+e
    xdotool windowfocus --sync "$main"
    xdotool key --clearmodifiers alt+g
    sleep 0.5
    xdotool key p
    dialog=$(timeout 30 xdotool search --sync --name "^Velkaro \\(Configurazione Pin\\)$" | head -n 1)
    sleep 1
    "$build/tests/screenshot" "$dialog" "$root/docs/pin-configuration.png"
' run "$root" "$build"
ls -l "$root"/docs/*.png
