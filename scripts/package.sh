#!/usr/bin/env bash
# Builds the Debian package hurmila_<version>_<arch>.deb into build/ (or
# $HURMILA_BUILD_DIR) and checks it: its control fields, its exact file list, the
# metainfo, desktop entry and manual page inside it, and lintian (the CTest test
# debian_package, tests/package/deb.sh, which the test command runs with the rest).
#
#   bash scripts/package.sh
#
# Installs what is missing and builds the program first when needed. The hardening
# checks need an optimised build (RelWithDebInfo, Release or MinSizeRel).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build=${HURMILA_BUILD_DIR:-$root/build}

hurmila_setup
hurmila_configure "$build" default >/dev/null
cmake --build "$build" --parallel "$jobs"
ctest --preset default --test-dir "$build" -L package --no-tests=error
