#!/usr/bin/env bash
# Renders the main window to a PNG without a display (Qt's offscreen platform), so
# the layout can be looked at anywhere:
#
#   bash scripts/screenshot.sh [--sample] [OUTPUT.png]      (default: hurmila.png)
#
# --sample fills in a few names, results and a progress bar first. The program is
# built into build/ (or $HURMILA_BUILD_DIR) if needed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build=${HURMILA_BUILD_DIR:-$root/build}

hurmila_setup
hurmila_configure "$build" default >/dev/null
cmake --build "$build" --parallel "$jobs" --target hurmila_screenshot

QT_QPA_PLATFORM=offscreen "$build/src/app/hurmila_screenshot" "$@"
