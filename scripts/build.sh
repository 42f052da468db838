#!/usr/bin/env bash
# Configures and builds Hurmila into build/ (after installing what is missing).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
hurmila_setup
hurmila_configure "$root/build" default
cmake --build "$root/build" --parallel "$jobs"
