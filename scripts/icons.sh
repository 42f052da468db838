#!/usr/bin/env bash
# Renders the program's pictures from their drawings, for committing (a build needs
# no SVG renderer): the icon hurmila.svg at every size of the icon theme, and the 99%
# window's doves.svg at twice its size. The 32 px icon is not rendered: it is the
# window's own hand-drawn 32 x 32, 16-colour icon, kept as drawn.
#   bash scripts/icons.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
resources="$root/src/ui/resources"

if ! command -v rsvg-convert >/dev/null; then
    echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2
    exit 1
fi

for size in 16 22 24 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" \
        --output "$resources/icons/hurmila-$size.png" "$resources/hurmila.svg"
done
rsvg-convert --width 126 --height 130 --output "$resources/doves@2x.png" "$resources/doves.svg"
