#!/usr/bin/env bash
# Installs what is missing, builds, and starts Hurmila. It runs in build/workdir,
# which holds copies of the greeting's name lists; the settings file hurmila.ini
# and any tulokset.txt are kept there too.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
workdir="$root/build/workdir"
mkdir -p "$workdir"
cp "$root"/data/hurmila1.lst "$root"/data/hurmila2.lst "$workdir"/ 2>/dev/null || true
cd "$workdir"
exec "$root/build/src/app/hurmila"
