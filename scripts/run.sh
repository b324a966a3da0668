#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. The program keeps its recent-file
# list "Velkaro.dat" in the directory it starts in: that is the user's data directory for
# Velkaro (VELKARO_HOME overrides it), never the checkout. A pin file may be named to open it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target velkaro
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Velkaro is a desktop program and needs a display: start it from a desktop session," >&2
    echo "or under a virtual X server: xvfb-run scripts/run.sh" >&2
    exit 1
fi
files=()
for f in "$@"; do
    files+=("$(realpath -m -- "$f")")
done
home=${VELKARO_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/velkaro}
mkdir -p "$home"
cd "$home"
exec "$root/build/default/src/velkaro" "${files[@]}"
