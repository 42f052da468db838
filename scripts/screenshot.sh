#!/usr/bin/env bash
# Renders the main window to a PNG without a display (Qt's offscreen platform), so
# the layout can be looked at anywhere:
#
#   bash scripts/screenshot.sh [--sample] [OUTPUT.png]      (default: hurmila.png)
#
# --sample fills in a few names, results and a progress bar first. The program is
# built into build/ (or $HURMILA_BUILD_DIR) if needed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${HURMILA_BUILD_DIR:-$root/build}

bash "$root/scripts/setup.sh"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target hurmila_screenshot

QT_QPA_PLATFORM=offscreen "$build/src/app/hurmila_screenshot" "$@"
