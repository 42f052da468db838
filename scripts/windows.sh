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
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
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
# The very Qt this system has, from the same release's source packages.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qtprefix="$qtcache/install"
qtstamp="$qtprefix/.hurmila-qt-$qt_version"
if [ ! -e "$qtstamp" ]; then
    mkdir -p "$qtcache/apt/lists/partial" "$qtcache/apt/cache" "$qtcache/src"
    # Debian's own source of the Qt installed here, through a private package list
    # so the system's apt sources stay as they are.
    cat >"$qtcache/apt/sources.list" <<EOF
deb-src http://deb.debian.org/debian $suite main
deb-src http://deb.debian.org/debian $suite-updates main
deb-src http://deb.debian.org/debian-security $suite-security main
EOF
    apt_opts=(-o "Dir::Etc::SourceList=$qtcache/apt/sources.list"
        -o Dir::Etc::SourceParts=/nonexistent
        -o "Dir::State::Lists=$qtcache/apt/lists"
        -o "Dir::Cache=$qtcache/apt/cache")
    if [ ! -d "$qtcache/src/qtbase" ]; then
        apt-get "${apt_opts[@]}" -qq update
        rm -rf "$qtcache/src/qtbase.part"
        (cd "$qtcache/src" && apt-get "${apt_opts[@]}" -qq source --download-only "qt6-base=$qt_version" \
            && dpkg-source -x --no-check "qt6-base_${qt_version#*:}.dsc" qtbase.part >/dev/null \
            && mv qtbase.part qtbase)
    fi
    # Debian's tarball leaves out the tablet header, so tablet events go; the
    # Windows platform plugin of this Qt does not compile with OpenGL off, so it
    # stays on (dynamic OpenGL, unused here). Everything Hurmila does not use is off.
    cmake -S "$qtcache/src/qtbase" -B "$qtcache/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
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

stage "Cross-build Hurmila into $build"
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_FIND_ROOT_PATH="$qtprefix" \
    -DCMAKE_PREFIX_PATH="$qtprefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
    -DCMAKE_BUILD_TYPE=Release \
    -DHURMILA_WITH_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs"

stage "Pack hurmila-windows-x64.zip"
objdump=x86_64-w64-mingw32-objdump
stage_dir="$build/zip/hurmila-windows-x64"
rm -rf "$build/zip"
mkdir -p "$stage_dir/platforms"
cp "$build/hurmila.exe" "$stage_dir/"
cp "$qtprefix/plugins/platforms/qwindows.dll" "$stage_dir/platforms/"
# Every DLL the program and its plugin load, followed through their imports, from
# the cross Qt and the compiler's runtime; the system's own DLLs are not packed.
read -r -a runtime_dirs < <(sed -n 's/^HURMILA_RUNTIME_DIRS:INTERNAL=//p' "$build/CMakeCache.txt" | tr ';' ' ')
queue=("$stage_dir/hurmila.exe" "$stage_dir/platforms/qwindows.dll")
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r dll; do
        [ -e "$stage_dir/$dll" ] && continue
        for dir in "${runtime_dirs[@]}"; do
            if [ -e "$dir/$dll" ]; then
                cp "$dir/$dll" "$stage_dir/"
                queue+=("$stage_dir/$dll")
                break
            fi
        done
    done < <("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
x86_64-w64-mingw32-strip "$stage_dir"/*.exe "$stage_dir"/*.dll "$stage_dir"/platforms/*.dll
cp "$root/data/hurmila1.lst" "$root/data/hurmila2.lst" "$stage_dir/"
cp -r "$build/translations" "$stage_dir/" # Qt's Finnish texts (src/app/CMakeLists.txt)
# Notepad reads UTF-8 with a byte-order mark; Windows text files end lines in CR LF.
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' "$root/dist/windows/README.txt"; } >"$stage_dir/README.txt"
(cd "$build/zip" && rm -f ../hurmila-windows-x64.zip && zip -q -r -X ../hurmila-windows-x64.zip hurmila-windows-x64)
echo "$build/hurmila-windows-x64.zip: $(du -h "$build/hurmila-windows-x64.zip" | cut -f1)"
(cd "$stage_dir" && find . -type f | sort)

if [ "$run_tests" = 0 ]; then
    exit 0
fi

wine_run="$build/wine-run.sh"
cleanup() { WINEPREFIX="$build/wineprefix" timeout 30 wineserver -k 2>/dev/null || true; }
trap cleanup EXIT

stage "Wine prefix"
"$wine_run" cmd /c ver

stage "Tests under Wine"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300

stage "hurmila.exe from the zip under Wine on Xvfb, beside the Linux build"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --parallel "$jobs" --target hurmila >/dev/null
bash "$root/tests/windows/smoke.sh" "$build/hurmila-windows-x64.zip" "$root/build/src/app/hurmila" "$build/smoke"
stage "Done"
