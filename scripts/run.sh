#!/usr/bin/env bash
# Installs what running needs when it is missing, builds the program alone (not its
# tests and benchmarks: the test command builds those), and starts Hurmila in the
# user's data folder, as the desktop menu's entry does (--data-folder): the archive
# is the menu's, kept outside build/, so removing build/ loses no couples. The
# greeting's name lists are copied from data/ to where the built program looks for
# the installed ones; lists of your own in the data folder are read first.
#
#   bash scripts/run.sh [--workdir] [arguments for the program]
#
# --workdir starts it in build/workdir instead, as a program of its own with its own
# archive there, beside copies of the lists (copied when missing, so edits stay).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
in_workdir=false
if [ "${1:-}" = --workdir ]; then
    in_workdir=true
    shift
fi
hurmila_setup run
hurmila_configure "$root/build" default
cmake --build "$root/build" --parallel "$jobs" --target hurmila
program="$root/build/src/app/hurmila"
if $in_workdir; then
    workdir="$root/build/workdir"
    mkdir -p "$workdir"
    for list in hurmila1.lst hurmila2.lst; do
        [ -e "$workdir/$list" ] || cp "$root/data/$list" "$workdir/$list"
    done
    echo "Starting Hurmila in $workdir, with the archive kept there."
    cd "$workdir"
    exec "$program" "$@"
fi
# Where the program looks for the installed lists: ../share/hurmila beside its folder.
lists="$(dirname "$program")/../share/hurmila"
mkdir -p "$lists"
cp "$root/data/hurmila1.lst" "$root/data/hurmila2.lst" "$lists/"
# The folder as the program finds it: XDG_DATA_HOME only when it is an absolute path.
data_home="$HOME/.local/share"
case "${XDG_DATA_HOME:-}" in /*) data_home="$XDG_DATA_HOME" ;; esac
echo "Starting Hurmila in your data folder $data_home/hurmila, the desktop menu's; 'bash scripts/run.sh --workdir' starts it in build/workdir instead."
exec "$program" --data-folder "$@"
