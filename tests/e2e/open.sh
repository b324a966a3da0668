#!/usr/bin/env bash
# The real program under a real X server as a person uses it: starts it in an empty directory,
# opens an example through File -> Open (Ctrl+O, the file name typed into the dialog), checks a
# screenshot for the traces in their colours and whole trace captions, then closes the window
# and checks that the program ended and listed the file in its recent-file list.
# A second file with faulty lines then shows that the load report belongs to the main window.
# usage: open.sh PROGRAM CLOSEWINDOW SCREENSHOT EXAMPLE FAULTY_FILE
set -euo pipefail
program=$1
closer=$2
screenshot=$3
example=$(readlink -f "$4")
faulty=$(readlink -f "$5")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

export QT_QPA_PLATFORM=xcb
timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -u
    program=$1 closer=$2 screenshot=$3 example=$4 faulty=$5
    "$program" > program.log 2>&1 &
    pid=$!
    fail() {
        echo "FAIL: $*"
        # E2E_KEEP names a directory for a picture of the whole screen at the failure.
        if [ -n "${E2E_KEEP:-}" ]; then
            "$screenshot" "$(xwininfo -root | awk "/Window id/{print \$4}")" "$E2E_KEEP/failure.png" || true
        fi
        kill "$pid" 2>/dev/null || true
        cat program.log
        exit 1
    }
    # Only a mapped window takes the focus: on a loaded machine the window may be named before
    # it is shown.
    main=$(timeout 30 xdotool search --sync --onlyvisible --name "^Velkaro\$" | head -n 1) ||
        fail "no main window"
    sleep 0.5
    # Prints the window that takes the focus from the main window (a dialog or a box).
    wait_for_other_focus() {
        for _ in $(seq 1 100); do
            focused=$(xdotool getwindowfocus 2>/dev/null || true)
            if [ -n "$focused" ] && [ "$focused" != "$main" ]; then
                echo "$focused"
                return 0
            fi
            sleep 0.1
        done
        return 1
    }
    # Opens a file through Ctrl+O and the open dialog, as a person does: the dialog takes the
    # focus with its file name field. A completion list that pops up under the typed name may
    # take the first Return; then a second one accepts the dialog.
    open_file() {
        local file=$1 title="Velkaro (${1^^})"
        local tries=0
        until xdotool windowfocus --sync "$main" 2>/dev/null; do
            tries=$((tries + 1))
            [ "$tries" -lt 5 ] || fail "cannot focus the main window"
            sleep 0.5
        done
        xdotool key --clearmodifiers ctrl+o
        wait_for_other_focus >/dev/null || fail "no open dialog"
        sleep 0.5
        xdotool type --delay 10 "$file"
        for attempt in 1 2; do
            xdotool key Return
            for _ in $(seq 1 50); do
                [ "$(xdotool getwindowname "$main")" = "$title" ] && return 0
                sleep 0.1
            done
        done
        fail "$file was not opened"
    }
    open_file "$example"
    sleep 1
    "$screenshot" "$main" opened.png --check || fail "the screenshot shows something wrong"

    # A file with faulty lines: its report belongs to the main window and is centred on it
    # (a box centred on the screen would be some 400 pixels away).
    open_file "$faulty"
    # The caption names the file before the load, so the one window titled "Velkaro" is the
    # report box.
    box=$(timeout 30 xdotool search --sync --onlyvisible --name "^Velkaro\$" | head -n 1) || true
    [ -n "$box" ] || fail "no load report"
    sleep 0.5
    owner=$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n "s/.*# //p")
    [ "$((owner))" = "$((main))" ] || fail "the load report belongs to $owner, not to the main window $main"
    centre() { xwininfo -id "$1" | awk "/Absolute upper-left X/{x=\$4} /Absolute upper-left Y/{y=\$4} /Width/{w=\$2} /Height/{h=\$2} END{print x+w/2, y+h/2}"; }
    read -r mx my < <(centre "$main")
    read -r bx by < <(centre "$box")
    awk -v a="$mx" -v b="$bx" -v c="$my" -v d="$by" "BEGIN{exit !((a-b)^2 + (c-d)^2 < 3600)}" \
        || fail "the load report is not centred on the main window ($bx,$by vs $mx,$my)"
    xdotool key Return
    sleep 0.5
    "$closer" "Velkaro (${faulty^^})" 10 >/dev/null || fail "cannot close the window"
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end after its window was closed"
    wait "$pid"
' run "$program" "$closer" "$screenshot" "$example" "$faulty"

grep -qF "$example" Velkaro.dat && grep -qF "$faulty" Velkaro.dat \
    || { echo "FAIL: the opened files are not in Velkaro.dat"; exit 1; }
echo "1 passed, 0 failed"
