#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: every test under
# CTest (widget tests on the offscreen platform), the Debian package and its checks
# (scripts/package.sh), then the logic tests and a short
# run of each fuzz target once more, built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer. Any failure or sanitizer finding fails the run.
# HURMILA_JOBS sets the number of build and test jobs (one a processor by default).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
hurmila_setup

export QT_QPA_PLATFORM=offscreen

echo "== Build and test"
hurmila_configure "$root/build" RelWithDebInfo
cmake --build "$root/build" --parallel "$jobs"
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs"

echo "== Debian package"
HURMILA_BUILD_DIR="$root/build" HURMILA_JOBS="$jobs" bash "$root/scripts/package.sh"

echo "== Logic tests and fuzz targets under AddressSanitizer and UndefinedBehaviorSanitizer"
hurmila_configure "$root/build-sanitize" Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DHURMILA_SANITIZE=ON -DHURMILA_FUZZ=ON \
    -DHURMILA_WITH_UI=OFF -DHURMILA_WITH_BENCH=OFF
cmake --build "$root/build-sanitize" --parallel "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$root/build-sanitize" --output-on-failure --parallel "$jobs" -L 'logic|fuzz'
