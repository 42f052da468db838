#!/usr/bin/env bash
# Renders the program's pictures from their drawings, for committing (a build needs
# no SVG renderer): the icon hurmila.svg at every size of the icon theme and at the
# web page's install sizes (192 and 512 px), and the 99% window's doves.svg at twice
# its size. The 32 px icon is not rendered: it is the
# window's own hand-drawn 32 x 32, 16-colour icon, kept as drawn.
#   bash scripts/icons.sh           renders into src/ui/resources
#   bash scripts/icons.sh --check   fails when a committed rendering is not what the
#                                   drawing renders to now
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
resources="$root/src/ui/resources"

if ! command -v rsvg-convert >/dev/null; then
    echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2
    exit 1
fi

out="$resources"
if [ "${1:-}" = --check ]; then
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
    mkdir -p "$out/icons"
fi

# The sizes are those the build compiles in and installs.
sizes=$(sed -n 's/^set(hurmila_icon_sizes \(.*\))$/\1/p' "$root/src/ui/CMakeLists.txt")
if [ -z "$sizes" ]; then
    echo "src/ui/CMakeLists.txt names no hurmila_icon_sizes" >&2
    exit 1
fi

renderings=()
for size in $sizes; do
    [ "$size" != 32 ] || continue # the hand-drawn one
    rsvg-convert --width "$size" --height "$size" \
        --output "$out/icons/hurmila-$size.png" "$resources/hurmila.svg"
    renderings+=("icons/hurmila-$size.png")
done
rsvg-convert --width 126 --height 130 --output "$out/doves@2x.png" "$resources/doves.svg"
renderings+=("doves@2x.png")
# The web page's install icons (its manifest names them).
for size in 192 512; do
    rsvg-convert --width "$size" --height "$size" \
        --output "$out/icons/hurmila-$size.png" "$resources/hurmila.svg"
    renderings+=("icons/hurmila-$size.png")
done
# And the one for systems that cut an icon to their own shape.
rsvg-convert --width 512 --height 512 \
    --output "$out/icons/hurmila-maskable-512.png" "$resources/hurmila-maskable.svg"
renderings+=("icons/hurmila-maskable-512.png")

if [ "$out" != "$resources" ]; then
    stale=0
    for f in "${renderings[@]}"; do
        if ! cmp -s "$out/$f" "$resources/$f"; then
            echo "src/ui/resources/$f is not the rendering of its drawing: run bash scripts/icons.sh" >&2
            stale=1
        fi
    done
    exit "$stale"
fi
