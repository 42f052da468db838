#!/usr/bin/env bash
# Builds Hurmila for 64-bit Windows on Debian and tests it under Wine.
#
#   bash scripts/windows.sh            set up, build Qt (once), build, test, pack
#   bash scripts/windows.sh --no-test  set up, build, pack
#
# 1. Installs the MinGW-w64 cross compilers, Wine, Xvfb and icoutils with apt-get.
# 2. Builds the Qt that Debian ships (its own source package) for Windows, once,
#    into a cache folder that later runs reuse: build-windows/qt, or the folder
#    named by HURMILA_WINDOWS_QT_CACHE.
# 3. Cross-builds Hurmila and its tests into build-windows/.
# 4. Runs the CTest suite under Wine, then a smoke test of the real hurmila.exe
#    under Wine on Xvfb.
# 5. Packs build-windows/hurmila-windows-x64.zip.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-windows"
qtcache=${HURMILA_WINDOWS_QT_CACHE:-$build/qt}
jobs=${HURMILA_WINDOWS_JOBS:-8}
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
qt_version=6.4.2+dfsg-10
run_tests=1
for arg in "$@"; do
    case "$arg" in
        --no-test) run_tests=0 ;;
        *) echo "usage: $0 [--no-test]" >&2; exit 2 ;;
    esac
done

stage() { echo "== $* ($(date -u +%H:%M:%S))"; }

stage "Set up"
bash "$root/scripts/setup.sh" windows

stage "Qt for Windows in $qtcache"
qtprefix="$qtcache/install"
qtstamp="$qtprefix/.hurmila-qt-$qt_version"
if [ ! -e "$qtstamp" ]; then
    mkdir -p "$qtcache/apt/lists/partial" "$qtcache/apt/cache" "$qtcache/src"
    # Debian's own source of the Qt installed here, through a private package list
    # so the system's apt sources stay as they are.
    cat >"$qtcache/apt/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
    apt_opts=(-o "Dir::Etc::SourceList=$qtcache/apt/sources.list"
        -o Dir::Etc::SourceParts=/nonexistent
        -o "Dir::State::Lists=$qtcache/apt/lists"
        -o "Dir::Cache=$qtcache/apt/cache")
    if [ ! -d "$qtcache/src/qtbase" ]; then
        apt-get "${apt_opts[@]}" -qq update
        (cd "$qtcache/src" && apt-get "${apt_opts[@]}" -qq source --download-only "qt6-base=$qt_version" \
            && dpkg-source -x --no-check qt6-base_*.dsc qtbase.part >/dev/null \
            && mv qtbase.part qtbase)
    fi
    # Debian's tarball leaves out the tablet header, so tablet events go; the
    # Windows platform plugin of this Qt does not compile with OpenGL off, so it
    # stays on (dynamic OpenGL, unused here). Everything Hurmila does not use is off.
    cmake -S "$qtcache/src/qtbase" -B "$qtcache/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$qtprefix" \
        -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_tabletevent=OFF \
        -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
        -DFEATURE_opengl_dynamic=ON \
        -DFEATURE_pkg_config=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
        >"$qtcache/configure.log" 2>&1 \
        || { tail -40 "$qtcache/configure.log"; exit 1; }
    cmake --build "$qtcache/build" --parallel "$jobs" >"$qtcache/build.log" 2>&1 \
        || { tail -40 "$qtcache/build.log"; exit 1; }
    cmake --install "$qtcache/build" >"$qtcache/install.log" 2>&1 \
        || { tail -40 "$qtcache/install.log"; exit 1; }
    touch "$qtstamp"
fi
