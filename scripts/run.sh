#!/usr/bin/env bash
# Installs what running needs when it is missing, builds the program alone (not its
# tests and benchmarks: the test command builds those), and starts Hurmila. It runs
# in build/workdir, which holds copies of the greeting's name lists, copied from
# data/ when missing, so that lists edited there stay as they are; the settings file
# hurmila.ini and any tulokset.txt are kept there too. Started from here the program
# keeps its own archive there, apart from the desktop menu's in the data folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
hurmila_setup run
hurmila_configure "$root/build" default
cmake --build "$root/build" --parallel "$jobs" --target hurmila
workdir="$root/build/workdir"
mkdir -p "$workdir"
for list in hurmila1.lst hurmila2.lst; do
    [ -e "$workdir/$list" ] || cp "$root/data/$list" "$workdir/$list"
done
cd "$workdir"
exec "$root/build/src/app/hurmila" "$@"
