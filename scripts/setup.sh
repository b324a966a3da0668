#!/usr/bin/env bash
# Installs what building, testing and benchmarking need on a fresh Debian machine (run as root).
set -euo pipefail
packages=(cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins libgl-dev libx11-dev libbenchmark-dev xvfb xauth
          clang-format qt6-translations-l10n xdotool appstream desktop-file-utils shared-mime-info
          x11-utils clang libclang-rt-dev)
packages+=(lintian dpkg-dev) # the Debian package: dpkg-shlibdeps for its dependencies, and its checks
packages+=(qt6-svg-dev) # the picture export's SVG writer
packages+=(gtkwave) # vcd2fst and fst2vcd: an independent reader of the value change dumps
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
fi
