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
#    named by HURMILA_WINDOWS_QT_CACHE. A ready one of the same version in
#    ../shared/cache (HURMILA_SHARED_CACHE) is unpacked instead.
# 3. Cross-builds Hurmila and its tests into build-windows/.
# 4. Packs build-windows/hurmila-windows-x64.zip and the per-user installer
#    build-windows/hurmila-<version>-x64.msi.
# 5. Runs the CTest suite under Wine, a smoke test of the real hurmila.exe under
#    Wine on Xvfb, and the installer's install, upgrade, downgrade and uninstall.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build="$root/build-windows"
qtcache=${HURMILA_WINDOWS_QT_CACHE:-$build/qt}
jobs=${HURMILA_WINDOWS_JOBS:-${HURMILA_JOBS:-8}}
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake
# Ready builds of Qt shared between clones of this repository (CI): see windows_qt.
shared_cache=${HURMILA_SHARED_CACHE:-$root/../shared/cache}
run_tests=1
for arg in "$@"; do
    case "$arg" in
        --no-test) run_tests=0 ;;
        *) echo "usage: $0 [--no-test]" >&2; exit 2 ;;
    esac
done

stage() { echo "== $* ($(date -u +%H:%M:%S))"; }

# Debian's own source of the Qt installed here (scripts/lib.sh).
qt_source() {
    qt_debian_source "$qtcache/src/qtbase" "$qtcache/apt" "$qt_version"
}

qt_build() {
    qt_source
    # Debian's tarball leaves out the tablet header, so tablet events go; the
    # Windows platform plugin of this Qt does not compile with OpenGL off, so it
    # stays on (dynamic OpenGL, unused here). Everything Hurmila does not use is off.
    logged "$qtcache/configure.log" cmake -S "$qtcache/src/qtbase" -B "$qtcache/build" -G Ninja \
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
        || exit 1
    logged "$qtcache/build.log" cmake --build "$qtcache/build" --parallel "$jobs" || exit 1
    logged "$qtcache/install.log" cmake --install "$qtcache/build" || exit 1
    touch "$qtstamp"
}

# A Qt for Windows that this script built elsewhere, packed as its install folder
# (stamp file included) in the shared cache folder, is unpacked instead of building
# Qt, when it is of the very version installed here.
qt_from_shared_cache() {
    local archive="$shared_cache/qt6-windows-x64-$qt_version.tar.gz"
    [ -f "$archive" ] || return 1
    echo "unpacking $archive"
    local part="$qtcache/install.part"
    rm -rf "$part"
    mkdir -p "$part"
    if ! tar -xzf "$archive" -C "$part" --no-same-owner --strip-components=1 install/ \
        || [ ! -e "$part/$(basename "$qtstamp")" ]; then
        echo "warning: $archive holds no Qt $qt_version; building Qt" >&2
        rm -rf "$part"
        return 1
    fi
    rm -rf "$qtprefix"
    mv "$part" "$qtprefix"
}

# The per-user installer: dist/windows/hurmila.wxs, with the file list that
# wixl-heat makes from the zip's staged folder, so that the two never differ.
# wixl finds source files only by relative paths, so it runs in the build folder.
pack_msi() { # pack_msi VERSION MSI_FILE
    local version=$1 msi=$2
    local work="msi/$version" staged=${stage_dir#"$build/"}
    stage "Pack $(basename "$msi")"
    (
        cd "$build"
        rm -rf "$work"
        mkdir -p "$work" "$(dirname "$msi")"
        # Each file's component also removes its folder on uninstall, once empty:
        # Wine leaves the installation folder otherwise.
        find "$staged" -type f | LC_ALL=C sort \
            | wixl-heat -p "$staged/" --directory-ref INSTALLDIR --component-group ProgramFiles \
                --var var.StageDir --win64 \
            | sed -E 's#^( *)<File Id="fil([0-9A-F]+)".*/>$#&\n\1<RemoveFolder Id="rmd\2" On="uninstall"/>#' \
            >"$work/files.wxs"
        grep -q '<RemoveFolder ' "$work/files.wxs" || { echo "wixl-heat wrote an unknown file list" >&2; exit 1; }
        wixl -a x64 -D Version="$version" -D StageDir="$staged" -D Win64=yes \
            -D Icon=src/app/hurmila.ico -o "$work/hurmila.msi" "$root/dist/windows/hurmila.wxs" "$work/files.wxs"
        # What this wixl leaves out: the code page of the package's strings (the
        # Finnish letters are Windows-1252), the newest version in the upgrade range
        # (IncludeMaximum), and the package's language in its summary.
        printf '\r\n\r\n1252\t_ForceCodepage\r\n' >"$work/_ForceCodepage.idt"
        msibuild "$work/hurmila.msi" -i "$work/_ForceCodepage.idt"
        local upgrade_code
        upgrade_code=$(msiinfo export "$work/hurmila.msi" Property | tr -d '\r' | sed -n 's/^UpgradeCode\t//p')
        msibuild "$work/hurmila.msi" \
            -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'" \
            -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMin\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`) VALUES ('$upgrade_code', '0.0.0', '$version', 768, 'WIX_UPGRADE_DETECTED')"
        msibuild "$work/hurmila.msi" -s "Hurmila $version" muLoTech "x64;1035"
        mv "$work/hurmila.msi" "$msi"
    )
    echo "$msi: $(du -h "$msi" | cut -f1)"
}

# The version of the project (CMake's project()), and the next one for the
# upgrade test.
project_version() { sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt"; }
next_version() { # next_version VERSION: its last number plus one
    local head=${1%.*} last=${1##*.}
    echo "$head.$((last + 1))"
}

# The very Qt this system has, from the same release's source packages: built
# once into the cache folder, or taken from the shared cache.
windows_qt() {
    stage "Qt for Windows in $qtcache"
    qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    qtprefix="$qtcache/install"
    qtstamp="$qtprefix/.hurmila-qt-$qt_version"
    [ -e "$qtstamp" ] && return 0
    mkdir -p "$qtcache"
    qt_from_shared_cache || qt_build
}

stage "Set up"
hurmila_setup windows

windows_qt

stage "Cross-build Hurmila into $build"
hurmila_configure "$build" Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_FIND_ROOT_PATH="$qtprefix" \
    -DCMAKE_PREFIX_PATH="$qtprefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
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

version=$(project_version)
pack_msi "$version" "$build/hurmila-$version-x64.msi"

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
hurmila_configure "$root/build" RelWithDebInfo >/dev/null
cmake --build "$root/build" --parallel "$jobs" --target hurmila >/dev/null
bash "$root/tests/windows/smoke.sh" "$build/hurmila-windows-x64.zip" "$root/build/src/app/hurmila" "$build/smoke"

# Packages of the next version with the same files, twice (two product codes),
# for the upgrade, the same version's replacement and the refused downgrade.
newer=$(next_version "$version")
pack_msi "$newer" "$build/msi-test/hurmila-$newer-x64.msi"
pack_msi "$newer" "$build/msi-test/hurmila-$newer-x64-rebuilt.msi"
stage "The installer under Wine: install, upgrade, downgrade, uninstall"
bash "$root/tests/windows/msi.sh" "$build/hurmila-windows-x64.zip" "$build/hurmila-$version-x64.msi" \
    "$build/msi-test/hurmila-$newer-x64.msi" "$build/msi-test/hurmila-$newer-x64-rebuilt.msi" "$build/msi-test/run"
stage "Done"
