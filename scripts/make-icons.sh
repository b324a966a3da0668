#!/usr/bin/env bash
# Renders the PNG icons kept beside resources/velkaro.svg, the icon's source. Run after changing
# the SVG (needs rsvg-convert, from librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../resources"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" velkaro.svg -o "icons/velkaro-$size.png"
done
