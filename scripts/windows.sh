#!/usr/bin/env bash
# Builds Hurmila for 64-bit Windows on Debian and tests it under Wine.
#
#   bash scripts/windows.sh            set up, build Qt (once), build, pack, test
#   bash scripts/windows.sh --no-test  set up, build, pack
#
# 1. Installs the MinGW-w64 cross compilers, Wine, Xvfb, icoutils, wixl and
#    msitools with apt-get.
# 2. Builds the Qt that Debian ships (its own source package) for Windows, once,
#    into a cache folder that later runs reuse: build-windows/qt, or the folder
#    named by HURMILA_WINDOWS_QT_CACHE, one subfolder per Qt version, compiler
#    version and Qt options (scripts/lib.sh, hurmila_qt). A ready one of the same
#    key in ../shared/cache (HURMILA_SHARED_CACHE) is unpacked instead.
# 3. Cross-builds Hurmila and its tests into build-windows/ (the preset "windows"
#    of CMakePresets.json), and packs build-windows/hurmila-windows-x64.zip and the
#    per-user installer build-windows/hurmila-<version>-x64.msi
#    (dist/windows/pack.sh).
# 4. Runs the CTest suite under Wine (the test preset "windows"): the tests, a
#    smoke test of the real hurmila.exe under Wine on Xvfb beside the Linux build,
#    and the installer's install, upgrade, downgrade and uninstall.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build="$root/build-windows"
# The cache folder of Qt builds: one subfolder per key (scripts/lib.sh, hurmila_qt).
qtcache=${HURMILA_WINDOWS_QT_CACHE:-$build/qt}
jobs=${HURMILA_WINDOWS_JOBS:-${HURMILA_JOBS:-8}}
run_tests=1
for arg in "$@"; do
    case "$arg" in
        --no-test) run_tests=0 ;;
        *) echo "usage: $0 [--no-test]" >&2; exit 2 ;;
    esac
done

# Debian's tarball leaves out the tablet header, so tablet events go; the Windows
# platform plugin of this Qt does not compile with OpenGL off, so it stays on
# (dynamic OpenGL, unused here). Everything Hurmila does not use is off.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_opengl_dynamic=ON
    -DFEATURE_pkg_config=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
)
qt_toolchain_file="$root/cmake/mingw-w64-x86_64.cmake"
qt_machine_args=(-DCMAKE_TOOLCHAIN_FILE="$qt_toolchain_file")

stage "Set up"
hurmila_setup windows
# The cross compiler's upstream version (Debian's package version up to its revision).
mingw_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
mingw_version=${mingw_version%%-*}

# The very Qt this system has, from the same release's source packages: built once
# into the cache folder, or taken from the shared cache (scripts/lib.sh). The
# Windows preset finds it through build-windows/qt-install.
hurmila_qt windows-x64 "mingw-w64-gcc-$mingw_version" "$qtcache"
hurmila_use_qt "$build"

stage "Cross-build Hurmila and pack it in $build"
hurmila_configure "$build" windows >/dev/null
cmake --build "$build" --parallel "$jobs" --target all windows_packages

if [ "$run_tests" = 0 ]; then
    exit 0
fi

stage "The Linux build's program, for the smoke test to compare with"
hurmila_configure "$root/build" default >/dev/null
cmake --build "$root/build" --parallel "$jobs" --target hurmila >/dev/null

wine_run="$build/wine-run.sh"
cleanup() { WINEPREFIX="$build/wineprefix" timeout 30 wineserver -k 2>/dev/null || true; }
trap cleanup EXIT

stage "Wine prefix"
"$wine_run" cmd /c ver

# The suite, hurmila.exe from the zip under Wine on Xvfb beside the Linux build
# (label smoke) and the installer's install, upgrade, downgrade and uninstall (label
# installer); the last two each run alone.
stage "Tests under Wine"
ctest --preset windows --test-dir "$build" --parallel "$jobs"
stage "Done"
