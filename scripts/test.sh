#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: every test under
# CTest (widget tests on the offscreen platform, the Debian package and its checks,
# the style and clang-tidy's findings), then the logic tests and a short run of each fuzz target once more, built with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer. Any failure or
# sanitizer finding fails the run. The builds and their tests are the presets
# "default" and "sanitize" of CMakePresets.json. HURMILA_JOBS sets the number of
# build and test jobs (one a processor by default).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
hurmila_setup

echo "== Build and test"
hurmila_configure "$root/build" default
cmake --build "$root/build" --parallel "$jobs"
ctest --preset default --test-dir "$root/build" --parallel "$jobs"
echo "== clang-tidy over what the build compiles"
ctest --test-dir "$root/build" --label-regex tidy --output-on-failure

echo "== Logic tests and fuzz targets under AddressSanitizer and UndefinedBehaviorSanitizer"
hurmila_configure "$root/build-sanitize" sanitize
cmake --build "$root/build-sanitize" --parallel "$jobs"
ctest --preset sanitize --test-dir "$root/build-sanitize" --parallel "$jobs"
