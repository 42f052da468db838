#!/usr/bin/env bash
# Installs what is missing, builds, and starts Hurmila with data/ as its working
# directory, where the greeting's name lists are and the settings file is kept.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
cd "$root/data"
exec "$root/build/src/app/hurmila"
