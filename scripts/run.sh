#!/usr/bin/env bash
# Installs what is missing, builds, and starts Hurmila. It runs in build/workdir,
# which holds copies of the greeting's name lists, copied from data/ when missing,
# so that lists edited there stay as they are; the settings file hurmila.ini and any
# tulokset.txt are kept there too.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
bash "$root/scripts/build.sh"
workdir="$root/build/workdir"
mkdir -p "$workdir"
for list in hurmila1.lst hurmila2.lst; do
    [ -e "$workdir/$list" ] || cp "$root/data/$list" "$workdir/$list"
done
cd "$workdir"
exec "$root/build/src/app/hurmila"
